#pragma once

// The result word of one played stage event: what the run loop does next.
//
//   if (PlayResultExtensions::IsBreak(result)) …          // the script stopped here
//   if (PlayResultExtensions::IsContinuable(result)) …    // the stage counts as played

#include <cstdint>

namespace qel::Vrel::Game::Data::StageEventSystem {

enum class PlayResult : uint32_t {
    None = 0,
    Error = 1,
    Exit = 0x10,
    WillBeOver = 0x200,
    Break = 0x10000,
    ContinuePlay = 0x80000,
    Retreat = 0x90000,
    WithNextButton = 0x80000000u,
    Continue = 0x80080000u,
    GameOver = 0x80000100u,
    GameClear = 0x80100000u,
};

class PlayResultExtensions {
  public:
    PlayResultExtensions() = delete;

    static constexpr bool IsContinuable(PlayResult r) { return (Bits(r) & Bits(PlayResult::ContinuePlay)) != 0; }
    // Only a result with ContinuePlay set and Break clear lets the next element play.
    static constexpr bool IsBreak(PlayResult r) {
        return (Bits(r) & Bits(PlayResult::Retreat)) != Bits(PlayResult::ContinuePlay);
    }
    static constexpr bool ShowNextButton(PlayResult r) { return (Bits(r) & Bits(PlayResult::WithNextButton)) != 0; }

  private:
    static constexpr uint32_t Bits(PlayResult r) { return static_cast<uint32_t>(r); }
};

}  // namespace qel::Vrel::Game::Data::StageEventSystem
