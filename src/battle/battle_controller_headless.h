#pragma once

// One battle without a screen: the fighters built from a character row and a monster row of the loaded
// tables, a screen that only collects the battle-log lines, prompts that decline every box and dialog,
// and a bot that picks the cards. Zero pacing, so a battle costs only its frames. Used to balance content
// (qel-tool battle) and to measure the controller (the battle benchmark).
//
//   HeadlessBattle battle(HeadlessBattle::Options{seed, characterId, monsterId, difficultyId, Bot::First});
//   const auto result = battle.Run();

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/battle_controller.h"
#include "core/random_generator.h"
#include "platform/task/frame_loop.h"

namespace qel {

class HeadlessBattle {
  public:
    enum class Bot { First, Random };

    struct Options {
        uint64_t Seed = 0;
        int32_t CharacterId = 0;
        int32_t MonsterId = 0;
        std::optional<int32_t> DifficultyId;
        Bot CardBot = Bot::First;
        // A battle still running after this many turns is stopped and reported as unfinished.
        int32_t MaxTurns = 500;
        // Each battle-log line as it is shown; may be empty.
        std::function<void(const std::string&)> OnLine;
    };

    struct Result {
        bool Finished = false;
        BattleOutcome Outcome = BattleOutcome::Defeat;
        int32_t Turns = 0;
        int32_t PlayerHp = 0;
        int32_t PlayerMaxHp = 0;
        int32_t MonsterHp = 0;
        int32_t MonsterMaxHp = 0;
        int64_t Frames = 0;
    };

    // KeyNotFoundError for a character, monster or difficulty the tables do not hold.
    explicit HeadlessBattle(Options options);
    ~HeadlessBattle();
    HeadlessBattle(const HeadlessBattle&) = delete;
    HeadlessBattle& operator=(const HeadlessBattle&) = delete;

    // Fights the battle on a frame loop of its own.
    Result Run();

    // The same in steps: Start prepares a fresh battle (and ends one still running), each Step runs one
    // frame and says whether the fight goes on, Finish reports and cleans up.
    void Start();
    bool Step();
    Result Finish();
    const std::shared_ptr<BattleContext>& Context() const { return _context; }

    // A fresh context of the two fighters, as the fight element builds one (the character's supplies
    // stand in for the run's skills and emblems).
    std::shared_ptr<BattleContext> BuildContext();

    static const char* OutcomeName(BattleOutcome outcome);

  private:
    class Screen;
    class Prompts;

    Options _options;
    std::shared_ptr<IRandomGenerator> _random;
    std::unique_ptr<Screen> _screen;
    std::unique_ptr<Prompts> _prompts;
    std::unique_ptr<BattleController> _controller;
    std::unique_ptr<platform::FrameLoop> _loop;
    std::unique_ptr<platform::FrameLoop::Scope> _scope;
    std::shared_ptr<IRandomGenerator> _previousRandom;
    std::shared_ptr<IRandomGenerator> _previousPlainRandom;
    std::shared_ptr<BattleContext> _context;
    platform::Task<> _fight;
};

}  // namespace qel
