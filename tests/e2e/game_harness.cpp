/*
 * Runs a private server and the real game in tmux, each harness with its own temporary home, and
 * lets a test look at both sides. Launch starts the game with an environment that points it at
 * that server and home; the stored settings, the encrypted saved run and the server's database and
 * log are then read directly. The saved run's key comes from the server's account, so those
 * helpers work only once exactly one account exists. PlayUntil drives the game by capturing the
 * screen and choosing keys from the buttons it shows.
 */
#include "game_harness.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <sstream>

#include <nlohmann/json.hpp>

#include "adventure/saved_adventure.h"
#include "core/aes_encryptor.h"
#include "platform/settings/stored_settings.h"
#include "server/database_peek.h"

namespace qel::testing {
namespace {

namespace fs = std::filesystem;

const fs::path& Build() {
    static const fs::path build(QEL_BINARY_DIR);
    return build;
}

// The application ships with the App group only; everything else comes as the download.
void CopyClientAssets(const fs::path& to) {
    const fs::path app = Build() / "assets" / "Assets" / "AssetDatabase" / "App";
    // The recursive copy creates App itself but not its missing parents, so these come first.
    fs::create_directories(to / "Assets" / "AssetDatabase");
    fs::copy(app, to / "Assets" / "AssetDatabase" / "App", fs::copy_options::recursive);
}

test::ServerProcess::Options ServerOptions(const std::string& faults) {
    test::ServerProcess::Options options;
    options.WithAssets(Build() / "assets");
    if (!faults.empty()) options.WithFaults(faults);
    return options;
}

// mkdtemp replaces the XXXXXX in the buffer with a unique suffix, which is why a mutable string is
// passed and then returned.
fs::path MakeHome() {
    std::string pattern = (fs::temp_directory_path() / "qel-e2e-game-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("GameHarness: cannot make a temporary directory");
    return pattern;
}

}  // namespace

// Returns the reason the tests cannot run, or nullopt when they can, so that a caller can skip
// before constructing a harness.
std::optional<std::string> GameHarness::Unavailable() {
    if (!TmuxSession::Available()) return "tmux is not installed";
    for (const fs::path& needed : {Build() / "bin" / "qel", Build() / "bin" / "qel-server",
                                   Build() / "assets" / "Assets" / "AssetDatabase" / "App"}) {
        if (!fs::exists(needed)) return needed.string() + " is missing: build qel_exe, qel-server and qel_content";
    }
    return std::nullopt;
}

// _data is the directory "qel" under the XDG_DATA_HOME that Launch sets, which is how the settings
// helpers here and the game meet in the same file.
GameHarness::GameHarness(Options options)
    : _options(std::move(options)), _home(MakeHome()), _data(_home / "data" / "qel"),
      _server(ServerOptions(_options.faults)) {
    CopyClientAssets(_home / "client-assets");
}

GameHarness::~GameHarness() {
    // The session goes first, before the directory its game was given is removed. The error_code
    // overload keeps a failed removal from throwing out of the destructor.
    _session.reset();
    std::error_code ec;
    if (!std::getenv("QEL_KEEP_TEST_FILES")) fs::remove_all(_home, ec);
}

// Ends the previous session, so a reference returned by an earlier call dangles after this one.
// The home is kept, which lets a second launch find what the first one stored.
TmuxSession& GameHarness::Launch(int width, int height, const std::vector<std::string>& environment) {
    _session.reset();
    std::vector<std::string> env = {
        "XDG_DATA_HOME=" + (_home / "data").string(),
        "XDG_STATE_HOME=" + (_home / "state").string(),
        "QEL_PATHS_LOG=",
        "LANG=ko_KR.UTF-8",
        "QEL_BUILD_TARGET=Localhost",
        "QEL_SERVERENDPOINTS_LOCALHOST_HOST=127.0.0.1",
        "QEL_SERVERENDPOINTS_LOCALHOST_PORT=" + std::to_string(_server.Port()),
        "QEL_ASSETS_ROOT=" + (_home / "client-assets").string(),
        "QEL_PLAY_RANDOMSEED=" + _options.seed,
        "QEL_PLAY_FASTPACE=true",
        "QEL_ADS_COUNTDOWNSECONDS=0.2",
        // The sanitizers report to files, not over the screen.
        "ASAN_OPTIONS=log_path=" + (_home / "state" / "asan").string(),
        "UBSAN_OPTIONS=log_path=" + (_home / "state" / "ubsan").string(),
    };
    env.insert(env.end(), environment.begin(), environment.end());
    // "$0" is the game's path, the first argument after the script. The trap keeps the shell alive
    // through Ctrl-C, the echo puts the exit status on the screen for WaitFor, and the final sleep
    // holds the pane open so it can still be read.
    const std::string script = "ulimit -c 0; trap : INT; \"$0\"; echo \"exit $?\"; exec sleep 600";
    _session = std::make_unique<TmuxSession>(width, height,
                                             std::vector<std::string>{"sh", "-c", script,
                                                                      (Build() / "bin" / "qel").string()},
                                             env);
    return *_session;
}

int GameHarness::GamePid() {
    if (!_session) return 0;
    // The pane's shell has one child while the game runs: the game; afterwards the shell is sleep.
    for (int pid : _session->PaneChildren()) {
        std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
        std::string name;
        comm >> name;
        // The process name is checked as well, so another child of the pane is not mistaken for
        // the game.
        if (name == "qel") return pid;
    }
    return 0;
}

bool GameHarness::KillGame() {
    const int pid = GamePid();
    if (pid == 0) return false;
    if (kill(pid, SIGKILL) != 0) return false;
    // The shell reports death by a signal as 128 plus its number, so SIGKILL gives 137. Waiting
    // for that line means the game is gone before the caller reads its files.
    return !_session->WaitFor("exit 137", 100).empty();
}

void GameHarness::RestartServer(const std::string& faults) {
    _server.Stop();
    // An empty argument becomes a rule set without rules. The faults are set between Stop and
    // Start, so the new server process begins with them.
    _server.SetFaults(faults.empty() ? R"({"rules": []})" : faults);
    _server.Start();
}

std::shared_ptr<GameHarness::Account> GameHarness::StoredAccount() const {
    // The query below has no WHERE clause, so it is unambiguous only with a single account; none
    // or several give null.
    if (AccountCount() != 1) return nullptr;
    const std::vector<uint8_t> snapshot = test::QueryBlob(_server.Database(), "SELECT snapshot FROM accounts");
    return Vrel::UserExtensions::LoadFromSnapshot(snapshot, /*withTracker=*/false);
}

int64_t GameHarness::AccountCount() const {
    return test::QueryInt(_server.Database(), "SELECT COUNT(*) FROM accounts");
}

int GameHarness::CountRequests(const std::string& message, int code) const {
    // The surrounding spaces make whole words match: " code=1 " does not count a line holding
    // "code=12", nor does a message name match inside a longer one.
    const std::string method = " " + message + " ";
    const std::string result = " code=" + std::to_string(code) + " ";
    int count = 0;
    for (const std::string& line : _server.LogLines()) {
        if (line.find(method) != std::string::npos && line.find(result) != std::string::npos) ++count;
    }
    return count;
}

std::string GameHarness::StoredSetting(const std::string& key) const {
    platform::StoredSettings settings(_data);
    return settings.GetString(key);
}

void GameHarness::SetStoredSetting(const std::string& key, const std::string& value) {
    platform::StoredSettings settings(_data);
    settings.SetString(key, value);
    if (!settings.Save()) throw std::runtime_error("GameHarness: cannot write " + settings.File().string());
}

std::vector<std::string> GameHarness::StoredKeys(const std::string& prefix) const {
    std::ifstream in(_data / std::string(platform::StoredSettings::FileName));
    std::vector<std::string> keys;
    if (!in) return keys;
    // With exceptions off, broken text yields a discarded value, which is no object, so it gives
    // an empty list just like a missing file.
    const nlohmann::json json = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    if (!json.is_object()) return keys;
    for (const auto& [key, value] : json.items()) {
        if (key.starts_with(prefix)) keys.push_back(key);
    }
    return keys;
}

// The key depends on the tag of the account's user and is derived anew for each call. Throws when
// StoredAccount returns null, which includes the case of several accounts.
std::string GameHarness::SavedRunPassPhrase() const {
    auto account = StoredAccount();
    if (!account) throw std::runtime_error("GameHarness: the server holds no account");
    return Vrel::Game::SavedAdventure::MakeContextEncryptorKey(account->User()->Tag());
}

std::optional<nlohmann::ordered_json> GameHarness::SavedRun() const {
    const std::string cipher = StoredSetting(kGameContextKey);
    // Checked before the key is derived, so asking for a run that is not there needs no account.
    // Past this point a missing account throws, while text that does not decrypt or parse gives
    // nullopt.
    if (cipher.empty()) return std::nullopt;
    const AesEncryptor encryptor(SavedRunPassPhrase(), AesEncryptor::KeySize::KeySize128);
    const auto text = encryptor.Decrypt(cipher);
    if (!text) return std::nullopt;
    auto json = nlohmann::ordered_json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) return std::nullopt;
    return json;
}

// Uses the same key and key size as SavedRun, so the two must change together. Nothing is stored
// if encryption fails.
void GameHarness::WriteSavedRun(const nlohmann::ordered_json& run) {
    const AesEncryptor encryptor(SavedRunPassPhrase(), AesEncryptor::KeySize::KeySize128);
    const auto cipher = encryptor.Encrypt(run.dump());
    if (!cipher) throw std::runtime_error("GameHarness: the saved run does not encrypt");
    SetStoredSetting(kGameContextKey, *cipher);
}

bool Shows(const std::string& screen, const std::string& text) {
    return screen.find(text) != std::string::npos;
}

namespace {

// The keys of live buttons the screen shows as "[1]" … "[9]", in screen order.
std::vector<std::string> NumberKeys(const std::string& screen) {
    std::vector<std::string> keys;
    for (size_t at = screen.find('['); at != std::string::npos; at = screen.find('[', at + 1)) {
        // Takes a single digit between brackets only, so "[Enter]" and "[12]" are passed over.
        // Searching by bytes is fine with Korean text, as UTF-8 never uses ASCII bytes inside a
        // longer character.
        if (at + 2 < screen.size() && screen[at + 1] >= '1' && screen[at + 1] <= '9' && screen[at + 2] == ']')
            keys.emplace_back(1, screen[at + 1]);
    }
    return keys;
}

std::string NextKey(const std::string& screen, int unchanged) {
    // The order of the rules matters: this one must precede the y/n rule, which would answer "y"
    // on a screen that shows both keys.
    if (Shows(screen, "[n] 포기") || Shows(screen, "3막 진입 성공")) return "n";
    if (Shows(screen, "[y]") && Shows(screen, "[n]")) return "y";
    if (Shows(screen, "[Enter] 확인") || Shows(screen, "[Enter] 닫기") || Shows(screen, "[Enter] 다음")) return "Enter";
    const std::vector<std::string> numbers = NumberKeys(screen);
    // On the knight's turn each unchanged screen moves on one button: with keys 1, 2, 3 the
    // presses go 1, 2, 3, 1. The rule below tries each twice, 1, 1, 2, 2, so a key that had no
    // effect at first gets a second chance.
    if (Shows(screen, "▸ 차례") && !numbers.empty()) return numbers[static_cast<size_t>(unchanged) % numbers.size()];
    if (!numbers.empty()) return numbers[static_cast<size_t>(unchanged / 2) % numbers.size()];
    return "Space";
}

}  // namespace

std::string PlayUntil(TmuxSession& session, const std::function<bool(const std::string&)>& stop, int maxKeys) {
    std::string last;
    int unchanged = 0;
    int moving = 0;
    // The limit counts keys sent, not captures. A key is chosen only when two captures in a row
    // are equal, and stop is asked before that, so a screen that already matches costs no key.
    for (int keys = 0; keys < maxKeys;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        const std::string screen = session.Capture();
        if (stop(screen)) return screen;
        if (screen != last) {
            last = screen;
            unchanged = 0;
            // Still moving (text typing, a turn playing out): let it settle, or tap when it goes on.
            if (++moving < 20) continue;
            session.SendKeys("Space");
            moving = 0;
            ++keys;
            continue;
        }
        moving = 0;
        // The count starts at 0 for a newly settled screen and grows while keys change nothing,
        // which makes NextKey move on to other buttons.
        session.SendKeys(NextKey(screen, unchanged++));
        ++keys;
    }
    // An empty result means the keys ran out before stop accepted a screen.
    return {};
}

std::string PlayUntil(TmuxSession& session, const std::string& text, int maxKeys) {
    return PlayUntil(session, [&text](const std::string& screen) { return Shows(screen, text); }, maxKeys);
}

std::vector<std::string> ScreenRows(const std::string& screen) {
    std::vector<std::string> rows;
    std::istringstream in(screen);
    // Blank rows inside the screen are kept, so indexes match screen lines; a final newline adds
    // no extra row.
    for (std::string row; std::getline(in, row);) rows.push_back(row);
    return rows;
}

}  // namespace qel::testing
