#pragma once

// Reveals the Text on its node letter by letter: code points of the visible text, never
// tag text. Speed s reveals s x kCharactersPerSpeed characters per second of real time
// (the game's paces 2 and 50 give 20 and 500), advanced in the Update phase while the
// component is enabled and its node active.
//
// Events: one per revealed character, in order, and one when the last character shows
// (also when Start finds nothing left to reveal, and after ShowAll). ShowAll reveals the
// rest without per-character events.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/ui/component.h"
#include "platform/ui/listener_list.h"

namespace qel::platform::ui {

class Text;

class Typewriter : public Component {
  public:
    static constexpr double kCharactersPerSpeed = 10;

    // Sets the text with every character hidden; typing stops.
    void SetTextHidden(std::string text);
    // Sets the text with every character shown; typing stops.
    void SetTextShown(std::string text);
    // Starts (or resumes) revealing at the given speed.
    void Start(double speed);
    void SetSpeed(double speed) noexcept { _speed = speed; }
    double Speed() const noexcept { return _speed; }
    // Stops revealing; what shows stays.
    void Stop() noexcept { _typing = false; }
    void ShowAll();

    bool IsTyping() const noexcept { return _typing; }
    // Every character shows.
    bool IsFinished() const;
    size_t RevealedCount() const noexcept { return _revealed; }

    ListenerId AddCharacterListener(std::function<void(char32_t)> listener) {
        return _onCharacter.Add(std::move(listener));
    }
    bool RemoveCharacterListener(ListenerId id) { return _onCharacter.Remove(id); }
    ListenerId AddFinishedListener(std::function<void()> listener) { return _onFinished.Add(std::move(listener)); }
    bool RemoveFinishedListener(ListenerId id) { return _onFinished.Remove(id); }

    void Describe(std::string& out) const override;

  protected:
    void OnUpdate() override;

  private:
    Text* GetText() const;
    void Reveal(size_t count);
    void Finish();

    double _speed = 1;
    double _budget = 0;
    size_t _revealed = 0;
    bool _typing = false;
    // Changes with every new text, so listeners that replace the text end the reveal loop.
    uint64_t _generation = 0;
    ListenerList<char32_t> _onCharacter;
    ListenerList<> _onFinished;
};

}  // namespace qel::platform::ui
