/*
 * Drives a scene frame by frame and reads back what it shows. Input actions post a callback to the
 * loop and then run one frame, so routing happens inside the frame rather than in the caller. The
 * driver works through _loop and _scene, which point either at objects it owns or at the caller's.
 */
#include "platform/ui/headless_driver.h"

#include <cmath>

#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/tree_dump.h"

namespace qel::platform::ui {

// _ownLoop is declared before _loop, so it already exists when its pointer is taken. The loop is
// made current before the scene is built on it.
HeadlessDriver::HeadlessDriver() : _ownLoop(std::make_unique<FrameLoop>()), _loop(_ownLoop.get()) {
    _loopScope.emplace(*_loop);
    _ownScene = std::make_unique<Scene>(*_loop);
    _scene = _ownScene.get();
    _sceneScope.emplace(*_scene);
}

// The owning members stay empty, so the destructor leaves the caller's loop and scene alone.
HeadlessDriver::HeadlessDriver(FrameLoop& loop, Scene& scene) : _loop(&loop), _scene(&scene) {}

HeadlessDriver::~HeadlessDriver() {
    // The scene goes before its loop, each after its Scope.
    _sceneScope.reset();
    _ownScene.reset();
    _loopScope.reset();
    _ownLoop.reset();
}

Node* HeadlessDriver::Find(std::string_view path) const {
    return _scene->Find(path);
}

ClickResult HeadlessDriver::Click(std::string_view path) {
    Node* node = Find(path);
    if (node == nullptr) return {false, "no node at '" + std::string(path) + "'"};
    auto* button = node->GetComponent<Button>();
    if (button == nullptr) {
        std::string reason(1, '\'');
        reason += node->Path();
        reason += "' has no button";
        return {false, std::move(reason)};
    }
    ClickCheck check = CheckClick(*button);
    if (!check.Clickable()) return {false, check.reason};
    // The button may be destroyed earlier in the frame, before the callback runs; the weak
    // reference then gives null and the click is dropped.
    WeakRef<Button> target(button);
    _loop->Post([target] {
        if (Button* b = target.Get()) RouteClick(*b);
    });
    RunFrame();
    // Reports the check made before the frame; RouteClick checks again when the callback runs.
    return {true, {}};
}

bool HeadlessDriver::Back() {
    // Shared with the callback, so the flag stays valid for as long as the callback exists.
    auto taken = std::make_shared<bool>(false);
    _loop->Post([this, taken] { *taken = RouteBack(*_scene); });
    RunFrame();
    return *taken;
}

bool HeadlessDriver::Tap() {
    auto taken = std::make_shared<bool>(false);
    _loop->Post([this, taken] { *taken = RouteTap(*_scene); });
    RunFrame();
    return *taken;
}

bool HeadlessDriver::TapText(std::string_view path, size_t character) {
    Node* node = Find(path);
    if (node == nullptr || node->GetComponent<Text>() == nullptr) return false;
    // Set only around this tap, so a later Tap does not see an old character.
    _scene->Pointer() = {node, character};
    Tap();
    _scene->Pointer() = {};
    // Means that the text was found, whether or not a receiver took the tap.
    return true;
}

void HeadlessDriver::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) RunFrame();
}

void HeadlessDriver::StepSeconds(double seconds) {
    // A small tolerance keeps 0.5 s at 1/60 from taking a 31st frame for rounding.
    const double frames = std::ceil(seconds / _frameSeconds - 1e-9);
    // At 1/60 s a frame, 0.51 s is 30.6 frames and runs 31; zero or negative time runs none.
    StepFrames(frames > 0 ? static_cast<int>(frames) : 0);
}

bool HeadlessDriver::StepUntil(const std::function<bool()>& pred, int maxFrames) {
    return _loop->RunUntil(pred, maxFrames, _frameSeconds);
}

std::optional<std::string> HeadlessDriver::ReadText(std::string_view path) const {
    Node* node = Find(path);
    Text* text = node != nullptr ? node->GetComponent<Text>() : nullptr;
    if (text == nullptr) return std::nullopt;
    return text->VisibleText();
}

std::optional<std::string> HeadlessDriver::ReadFullText(std::string_view path) const {
    Node* node = Find(path);
    Text* text = node != nullptr ? node->GetComponent<Text>() : nullptr;
    if (text == nullptr) return std::nullopt;
    return text->PlainText();
}

std::string HeadlessDriver::Dump() const {
    return DumpTree(*_scene);
}

void HeadlessDriver::RunFrame() {
    _loop->Tick(_frameSeconds, _frameSeconds);
}

}  // namespace qel::platform::ui
