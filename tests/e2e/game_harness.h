#pragma once

// The whole game for a test: qel-server started on a free port with a database and fault plan of
// its own, and the real qel in tmux pointed at it (as scripts/play does), with its own data home,
// fixed random seeds, the fast pace and a short ad countdown. The server outlives the game, so a
// test can kill the game, start it again and read what the server kept.
//
//   GameHarness game;
//   TmuxSession& screen = game.Launch();
//   screen.WaitFor("화면을 누르면 시작합니다");
//   ...
//   auto account = game.StoredAccount();   // the server's copy, read from its database

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/server_process.h"
#include "tmux_session.h"
#include "userdata/vrel_user_extensions.h"

namespace qel::testing {

class GameHarness {
  public:
    using Account = Vrel::UserExtensions::Context;

    struct Options {
        // The server's fault plan (see server/fault_plan.h); empty: none.
        std::string faults;
        // play.randomSeed for the game.
        std::string seed = "20261229";
    };

    // The programs the harness runs: false (with the reason) when the build lacks them or tmux
    // is missing, so the test can skip.
    static std::optional<std::string> Unavailable();

    explicit GameHarness(Options options);
    GameHarness() : GameHarness(Options{}) {}
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // Starts the game in a new tmux session of that size (the previous session goes first),
    // with extra NAME=value settings in its environment. When the game ends, the pane shows
    // "exit N" and stays.
    TmuxSession& Launch(int width = 80, int height = 24, const std::vector<std::string>& environment = {});
    TmuxSession& Screen() { return *_session; }
    // SIGKILL to the game: a crash at an arbitrary moment. True when it was running.
    bool KillGame();
    // The game's process id; 0 when it is not running.
    int GamePid();

    test::ServerProcess& Server() { return _server; }
    // Stops the server and starts it again on the same database with another fault plan (the
    // port changes: the next Launch uses the new one).
    void RestartServer(const std::string& faults);

    // The server's copy of the one account it holds, read from its database; null when it holds
    // none or the snapshot does not read.
    std::shared_ptr<Account> StoredAccount() const;
    int64_t AccountCount() const;
    // How many requests of that message the server answered with that result code.
    int CountRequests(const std::string& message, int code) const;

    // The player's data directory, and a value of the game's stored settings as the next start
    // reads it (the file on disk).
    const std::filesystem::path& DataDirectory() const { return _data; }
    std::string StoredSetting(const std::string& key) const;
    void SetStoredSetting(const std::string& key, const std::string& value);
    // Every stored key that starts with prefix.
    std::vector<std::string> StoredKeys(const std::string& prefix) const;
    // The saved run of the server's account, decrypted: its JSON, or none when there is no saved
    // run or it does not decrypt. Writing puts it back encrypted, as the game would have.
    std::optional<nlohmann::ordered_json> SavedRun() const;
    void WriteSavedRun(const nlohmann::ordered_json& run);
    // The game's log file.
    std::filesystem::path LogFile() const { return _home / "state" / "qel" / "qel.log"; }

    static constexpr const char* kGameContextKey = "Qel:Localhost:GameContext";

  private:
    std::string SavedRunPassPhrase() const;

    Options _options;
    std::filesystem::path _home;
    std::filesystem::path _data;
    test::ServerProcess _server;
    std::unique_ptr<TmuxSession> _session;
};

// A player that presses what the screen offers until stop holds for the screen: it declines the
// last-chance advert and the rating prompt, answers other questions yes, goes on where the text
// asks, uses the character's skills in turn, takes the first offered choice (the next one when a
// key changed nothing) and taps through typing text. The screen where stop held, or empty after
// maxKeys keys.
std::string PlayUntil(TmuxSession& screen, const std::function<bool(const std::string&)>& stop, int maxKeys = 2000);
std::string PlayUntil(TmuxSession& screen, const std::string& text, int maxKeys = 2000);
bool Shows(const std::string& screen, const std::string& text);

// Rows of a screen capture.
std::vector<std::string> ScreenRows(const std::string& screen);

}  // namespace qel::testing
