#pragma once

// The test interface of the UI: drives a scene and its frame loop the way a player would,
// without a terminal. Every action is one frame: the input is set for that frame (a click
// is delivered in its Callbacks phase) and the frame is run.
//
//   HeadlessDriver ui;                    // own loop and scene, current while it lives
//   … build or load a screen …
//   EXPECT_TRUE(ui.Click("Screen/Dialog/Ok").clicked);
//   ui.StepSeconds(0.5);
//   EXPECT_EQ(ui.ReadText("Screen/Dialog/Title"), "알림");

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/task/frame_loop.h"
#include "platform/ui/input.h"
#include "platform/ui/node.h"
#include "platform/ui/scene.h"

namespace qel::platform::ui {

struct ClickResult {
    bool clicked = false;
    // Why not: "no node at 'Screen/Ok'", "'Screen/Ok' has no button", "'Screen/Ok' is
    // inactive", "'Screen/Ok' is not interactable", "'Screen/Ok' is covered by
    // 'Screen/Modal'".
    std::string reason;
};

class HeadlessDriver {
  public:
    // Makes its own loop and scene and makes them current until it is destroyed.
    HeadlessDriver();
    // Drives a given loop and scene (they stay the caller's; nothing is made current).
    HeadlessDriver(FrameLoop& loop, Scene& scene);
    ~HeadlessDriver();
    HeadlessDriver(const HeadlessDriver&) = delete;
    HeadlessDriver& operator=(const HeadlessDriver&) = delete;

    FrameLoop& Loop() const noexcept { return *_loop; }
    Scene& GetScene() const noexcept { return *_scene; }

    // The frame step of every action and of StepFrames (game and real time alike).
    double FrameSeconds() const noexcept { return _frameSeconds; }
    void SetFrameSeconds(double seconds) noexcept { _frameSeconds = seconds; }

    // A node by its full path ("Screen/Panel/Ok", "List/Item[2]"); nullptr when absent.
    Node* Find(std::string_view path) const;

    // Clicks the button on the node at path. Refused clicks run no frame.
    ClickResult Click(std::string_view path);
    // The back key (Escape) for one frame, routed in its Callbacks phase (input.h); whether
    // a receiver took it.
    bool Back();
    // A tap (the primary pointer goes down) for one frame, routed the same way.
    bool Tap();
    // A tap on the character of the text at path (for rich-text links). False when there
    // is no text there.
    bool TapText(std::string_view path, size_t character);

    void StepFrames(int frames = 1);
    // Frames of FrameSeconds until at least seconds have passed.
    void StepSeconds(double seconds);
    // Steps until pred holds, at most maxFrames frames; whether it holds.
    bool StepUntil(const std::function<bool()>& pred, int maxFrames = 600);

    // The visible text (typewriter-hidden characters excluded) of the Text at path.
    std::optional<std::string> ReadText(std::string_view path) const;
    // The whole plain text, hidden characters included.
    std::optional<std::string> ReadFullText(std::string_view path) const;

    // The visible tree (tree_dump.h).
    std::string Dump() const;

  private:
    void RunFrame();

    std::unique_ptr<FrameLoop> _ownLoop;
    std::unique_ptr<Scene> _ownScene;
    std::optional<FrameLoop::Scope> _loopScope;
    std::optional<Scene::Scope> _sceneScope;
    FrameLoop* _loop;
    Scene* _scene;
    double _frameSeconds = 1.0 / 60;
};

}  // namespace qel::platform::ui
