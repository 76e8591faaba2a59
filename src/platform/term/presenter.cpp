/*
 * Runs a scene on a terminal by hooking two phases of its frame loop: one passes a key to the
 * renderer, the other has it paint the cell screen and hands that to the terminal.
 */
#include "platform/term/presenter.h"

#include <stdexcept>

#include <unistd.h>

#include "platform/ui/scene.h"

namespace qel::platform::term {
namespace {

// Drawing a game into a file or a pipe helps nobody, and nothing would read its keys.
const Terminal::Options& RequireTerminal(const Terminal::Options& options) {
    if (!isatty(fileno(options.output)) || !isatty(fileno(options.input)))
        throw std::runtime_error("Presenter: the game needs a terminal to draw on and read keys from");
    return options;
}

}  // namespace

// RequireTerminal runs inside the initializer, so a refused stream throws before _terminal is
// constructed.
Presenter::Presenter(ui::Scene& scene, Options options)
    : _scene(scene), _options(options), _terminal(RequireTerminal(options.terminal)), _renderer(options.renderer) {}

Presenter::~Presenter() = default;

void Presenter::Run(const std::function<bool()>& keepRunning) {
    FrameLoop& loop = _scene.Loop();
    Subscription input = loop.OnPhase(Phase::Callbacks, [this] { PollInput(); });
    Subscription draw = loop.OnPhase(Phase::ScreenLoad, [this] { Draw(); });
    // HandleKey works from what the last Render recorded, so one has to happen before the first
    // key is read.
    Draw();
    loop.RunRealTime(
        [&] { return !_renderer.QuitRequested() && !Terminal::StopRequested() && (!keepRunning || keepRunning()); },
        _options.framesPerSecond);
}

void Presenter::PollInput() {
    while (auto key = _terminal.ReadKey()) {
        // A resize does not use up the frame's key; Draw compares the sizes itself.
        if (key->code == KeyCode::Resize) continue;
        _renderer.HandleKey(*key, _scene);
        return;
    }
}

void Presenter::Draw() {
    if (_screen.Width() != _terminal.Width() || _screen.Height() != _terminal.Height())
        _screen.Resize(_terminal.Width(), _terminal.Height());
    _renderer.Render(_scene, _screen);
    _terminal.Draw(_screen);
}

}  // namespace qel::platform::term
