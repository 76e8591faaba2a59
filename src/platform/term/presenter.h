#pragma once

// The terminal front end: draws a scene after every frame of its loop and feeds key
// presses to it. Game code starts it and never sees curses:
//
//   Presenter presenter(Scene::Current());
//   presenter.Run();   // until the player quits (q, y) or SIGINT/SIGTERM/SIGHUP
//
// Keys are read in the Callbacks phase, one a frame, so that a key acts on what the
// frame before it drew; the drawing happens in the ScreenLoad phase, after the frame's
// destroys and screen loads.

#include <functional>

#include "platform/task/frame_loop.h"
#include "platform/term/renderer.h"
#include "platform/term/screen.h"
#include "platform/term/terminal.h"

namespace qel::platform::ui {
class Scene;
}

namespace qel::platform::term {

class Presenter {
  public:
    struct Options {
        Terminal::Options terminal;
        Renderer::Options renderer;
        double framesPerSecond = 60;
    };

    // Opens the terminal (see Terminal for what can fail); refused with std::runtime_error
    // when the output or the input is not a terminal.
    explicit Presenter(ui::Scene& scene) : Presenter(scene, Options{}) {}
    Presenter(ui::Scene& scene, Options options);
    ~Presenter();
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    // Runs the scene's loop in real time until the player quits, a stop signal arrives
    // or keepRunning (when given) returns false.
    void Run(const std::function<bool()>& keepRunning = {});

    // Reads at most one key into the scene, and draws the scene now.
    void PollInput();
    void Draw();

    Renderer& GetRenderer() noexcept { return _renderer; }
    Terminal& GetTerminal() noexcept { return _terminal; }

  private:
    ui::Scene& _scene;
    Options _options;
    Terminal _terminal;
    Renderer _renderer;
    Screen _screen;
};

}  // namespace qel::platform::term
