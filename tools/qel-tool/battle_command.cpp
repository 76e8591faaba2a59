// qel-tool battle: one headless battle over the packed sample content with zero pacing, so content can be
// balanced without playing. Prints every battle-log line and the outcome.

#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>

#include "base/parse.h"
#include "battle/battle_controller_headless.h"
#include "command.h"
#include "packed_tables.h"
#include "core/language_code.h"
#include "core/nls.h"

namespace qel::tool {
namespace {

constexpr const char* kUsage =
    "battle [--assets DIR] --seed N --character ID --monster ID [--difficulty ID] [--bot first|random]";

// The packed assets of the build tree the tool was built in (bin/ sits beside assets/).
std::filesystem::path DefaultAssets() {
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    for (const auto& dir : {self.parent_path(), self.parent_path().parent_path()}) {
        if (std::filesystem::is_directory(dir / "assets", error)) return dir / "assets";
    }
    return self.parent_path().parent_path() / "assets";
}

// The Korean texts with their particles; without the file the keys show as they are.
void LoadKorean(const std::filesystem::path& root) {
    std::ifstream in(root / "Assets/AssetDatabase/Localization/NlsString@ko.txt", std::ios::binary);
    if (!in) return;
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Nls::LoadTableFromText(LanguageCode::Korean, text, /*forceReload=*/true);
    Nls::SetLanguage(LanguageCode::Korean);
}

int RunBattle(CommandContext& context) {
    HeadlessBattle::Options options;
    std::optional<uint64_t> seed;
    std::optional<int32_t> character;
    std::optional<int32_t> monster;
    std::filesystem::path root;
    const auto& args = context.args;
    try {
        for (size_t i = 0; i < args.size(); ++i) {
            const std::string& name = args[i];
            if (i + 1 >= args.size()) throw ArgumentError(name + " needs a value");
            const std::string& value = args[++i];
            if (name == "--seed") {
                const int64_t parsed = ParseInt64(value);
                if (parsed < 0) throw ArgumentError("--seed must not be negative");
                seed = static_cast<uint64_t>(parsed);
            } else if (name == "--character") {
                character = ParseInt32(value);
            } else if (name == "--monster") {
                monster = ParseInt32(value);
            } else if (name == "--difficulty") {
                options.DifficultyId = ParseInt32(value);
            } else if (name == "--bot") {
                if (value == "first") {
                    options.CardBot = HeadlessBattle::Bot::First;
                } else if (value == "random") {
                    options.CardBot = HeadlessBattle::Bot::Random;
                } else {
                    throw ArgumentError("--bot is first or random, not " + value);
                }
            } else if (name == "--assets") {
                root = value;
            } else {
                throw ArgumentError("unknown option " + name);
            }
        }
    } catch (const std::exception& e) {
        context.err << "qel-tool battle: " << e.what() << "\nusage: qel-tool " << kUsage << "\n";
        return kExitBadInput;
    }
    if (!seed || !character || !monster) {
        context.err << "qel-tool battle: --seed, --character and --monster are required\nusage: qel-tool " << kUsage
                    << "\n";
        return kExitBadInput;
    }
    if (root.empty()) root = context.config.GetString("assets.root", "");
    if (root.empty()) root = DefaultAssets();
    std::error_code error;
    if (!std::filesystem::is_directory(root, error)) {
        context.err << "qel-tool battle: no packed assets at " << root.string() << " (give --assets DIR)\n";
        return kExitBadInput;
    }
    if (!LoadPackedTables(root, context, "battle")) return kExitFailed;
    LoadKorean(root);

    options.Seed = *seed;
    options.CharacterId = *character;
    options.MonsterId = *monster;
    options.OnLine = [&context](const std::string& line) { context.out << line << "\n"; };
    try {
        HeadlessBattle battle(options);
        const HeadlessBattle::Result result = battle.Run();
        if (!result.Finished) {
            context.out << "outcome: unfinished after " << result.Turns << " turns\n";
            return kExitFailed;
        }
        context.out << "outcome: " << HeadlessBattle::OutcomeName(result.Outcome) << " in " << result.Turns
                    << " turns; player " << result.PlayerHp << "/" << result.PlayerMaxHp << ", monster "
                    << result.MonsterHp << "/" << result.MonsterMaxHp << "\n";
    } catch (const KeyNotFoundError& e) {
        context.err << "qel-tool battle: the tables hold no such row (" << e.what() << ")\n";
        return kExitBadInput;
    }
    return context.out ? kExitOk : kExitFailed;
}

const CommandRegistration registration("battle", kUsage, &RunBattle);

}  // namespace
}  // namespace qel::tool
