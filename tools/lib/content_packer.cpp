/*
 * Checks a folder of game content (tables, asset policies, localization, event scripts, pictures)
 * and turns it into the asset files the game loads. Check reads the files into _sources, checks
 * their shape, loads the tables through the game's own loader and then follows the references
 * between files; what is wrong goes through Report into _problems. The steps that read loaded
 * tables run only once _tablesLoaded is set. CheckPictures leaves _pictures for CheckScripts, and
 * CheckLocalization leaves _overlaidFields for BuildOutputs, so their order matters. With no
 * problem left, BuildOutputs fills _outputs in memory, and Pack then has WriteOutputs stage them
 * on disk and swap the folder in.
 */
#include "content_packer.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <system_error>
#include <tuple>
#include <utility>

#include "base/format.h"
#include "base/parse.h"
#include "base/utf16.h"
#include "core/aes_encryptor.h"
#include "core/language_code.h"
#include "core/translation_table.h"
#include "data/achievement.h"
#include "data/character.h"
#include "detail/content_checker.h"
#include "data/emblem.h"
#include "data/fate_level.h"
#include "data/game_data_loader.h"
#include "data/game_rule.h"
#include "data/item.h"
#include "data/localization_info.h"
#include "data/monster.h"
#include "data/pellan_support/difficulty.h"
#include "data/pellan_support/discount_promotion.h"
#include "data/pellan_support/fate_level.h"
#include "data/pellan_support/game_rule.h"
#include "data/pellan_support/rewarded_ad.h"
#include "data/pellan_support/shop_product.h"
#include "data/post_load_check.h"
#include "data/record_type.h"
#include "data/reward.h"
#include "data/scenario.h"
#include "data/skill.h"
#include "data/stage_event.h"
#include "data/stage_event_flag.h"
#include "data/status_effect.h"
#include "data/table_list.h"
#include "data/value.h"
#include "adventure/stage_event_system/stage_event_script_reader.h"
#include "battle/view/combat_entry_bone_container.h"
#include "platform/assets/asset_loader.h"

namespace qel {

namespace Client = GameCommon::Data;
namespace Shared = Vrel::PellanSupport::GameCommon::Data;
namespace fs = std::filesystem;
using detail::ContentChecker;

namespace {

// The folder names end in '/' so that folder + name gives exactly the text kept in Source::File,
// which FindSource compares byte for byte.
constexpr const char* TablesDir = "tables/";
constexpr const char* PolicyDir = "asset_policy/";
constexpr const char* LocalizationDir = "localization/";
constexpr const char* ScriptsDir = "scripts/";
constexpr const char* PicturesFile = "pictures/IllustContainerMap.json";
// The fighter pictures' effect anchors, packed as a data asset of the battle screen.
constexpr const char* BonesFile = "pictures/CombatEntryBoneContainer.json";
// Files are named NlsStageEvent@{KeyCode}.json; ReadSources accepts no other JSON in
// localization/.
constexpr const char* ScriptTextPrefix = "NlsStageEvent@";
// The picture list is packed as this asset of the stage-event screens.
constexpr const char* PicturesAssetName = "IllustContainerMap";
constexpr const char* NormalPolicyFile = "asset_policy/AssetPolicyTable.json";
// This smaller table must have rows for App and Localization, and their key prefixes and suffixes
// must equal those of the normal table; CheckPolicies holds both rules.
constexpr const char* ElementaryPolicyFile = "asset_policy/AppAssetPolicyTable.json";
constexpr const char* GameRuleName = "GameRule";
constexpr const char* WordCheckListName = "WordCheckList";
// Files NlsString@{KeyCode}.txt hold key and translation pairs. Other .txt files in localization/
// are overlays named after a loaded table and go through CheckOverlay.
constexpr const char* TranslationPrefix = "NlsString@";

// The asset categories of the game, by number. The policy table needs a row for each.
constexpr std::array<const char*, 27> AssetCategories{"App",
                                                      "Localization",
                                                      "Table",
                                                      "EventScript",
                                                      "Atlas",
                                                      "Effect",
                                                      "Materials",
                                                      "SObject",
                                                      "Bgm",
                                                      "Sfx",
                                                      "UiCommon",
                                                      "IconCommon",
                                                      "IconCharacter",
                                                      "IconEmblem",
                                                      "IconItem",
                                                      "IconSkill",
                                                      "IconStatusEffect",
                                                      "IllustBg",
                                                      "IllustCharacter",
                                                      "IllustMonster",
                                                      "IllustScenario",
                                                      "IllustStageEvent",
                                                      "UiPrefabBattle",
                                                      "UiPrefabDefault",
                                                      "UiPrefabDialogs",
                                                      "UiPrefabGame",
                                                      "UiPrefabStageEvent"};
// Member names are matched without regard to case; CheckPolicies reports a name outside this list
// as unknown.
constexpr std::array<const char*, 6> PolicyMembers{"Category", "KeyPrefix", "KeySuffix",
                                                   "Path",     "IsLocal",   "AddressableGroup"};

// The record types behind the table list, in its order: the checker needs them at compile time. The
// packer refuses to run when this list and TableList disagree.
using TableRecords =
    std::tuple<Client::Reward, Client::Achievement, Client::Character, Client::Emblem, Client::FateLevel, Client::Item,
               Client::LocalizationInfo, Client::Monster, Client::Scenario, Client::Skill, Client::StageEvent,
               Client::StageEventFlag, Client::StatusEffect, Client::Value, Shared::Difficulty,
               Shared::DiscountPromotion, Shared::FateLevel, Shared::RewardedAd, Shared::ShopProduct>;

// Folds A-Z only, so bytes of multi-byte UTF-8 characters must match exactly and the result does
// not depend on the locale.
bool EqualsIgnoreCaseAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    // substr clamps the length, so a text shorter than the prefix simply compares unequal.
    return text.substr(0, prefix.size()) == prefix;
}
bool EndsWith(std::string_view text, std::string_view suffix) {
    // The size test must come first: without it the subtraction would wrap around for a text
    // shorter than the suffix and substr would throw.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Lines as the translation readers see them: split at CR and LF, empty ones dropped, with their
// 1-based line numbers in the file.
std::vector<std::pair<int, std::string>> TextLines(std::string_view text) {
    // Numbers count the dropped empty lines too, so a report points at the line an editor shows.
    // For "a\n\nb" the result is (1, "a") and (3, "b").
    std::vector<std::pair<int, std::string>> lines;
    int number = 1;
    size_t start = 0;
    // Runs one step past the last character so that a final line without a line break is still
    // stored.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n' || text[i] == '\r') {
            if (i > start) lines.emplace_back(number, std::string(text.substr(start, i - start)));
            if (i < text.size() && text[i] == '\n') ++number;
            // A CR counts as a line end only when no LF follows; in a CR LF pair the LF does the
            // counting, so the pair adds one and not two.
            if (i < text.size() && text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')) ++number;
            start = i + 1;
        }
    }
    return lines;
}

// Turns a line feed into the two characters \n, because the overlay files BuildOutputs writes hold
// one text per line and a raw line feed would split it.
std::string Escape(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out;
}

std::string LineOf(int number) {
    return "line " + std::to_string(number);
}

}  // namespace

namespace detail {

// Gives ContentChecker the same case rule the packer uses for policy members, so both treat member
// names alike.
bool ContentChecker::SameIgnoringCase(std::string_view a, std::string_view b) {
    return EqualsIgnoreCaseAscii(a, b);
}

bool ContentChecker::Declares(const std::vector<std::string_view>& names, std::string_view key) {
    return std::any_of(names.begin(), names.end(),
                       [key](std::string_view name) { return SameIgnoringCase(name, key); });
}

const Json* ContentChecker::FindMember(const Json& object, std::string_view name) {
    // An exact match wins over one that differs in case, so an object holding both "id" and "Id"
    // yields "Id" when asked for "Id". Null means the member is absent in any spelling.
    if (auto it = object.find(name); it != object.end()) return &*it;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (SameIgnoringCase(it.key(), name)) return &it.value();
    }
    return nullptr;
}

}  // namespace detail

// One content file as read by ReadSources. Goods and SkillIds are collected while CheckTables
// walks the rows and are resolved later by CheckReferences, because the tables they point into are
// not loaded yet at that time.
struct ContentPacker::Source {
    std::string File;  // "tables/SkillTable.json"
    std::string Text;
    // Empty for .txt files and for JSON that did not parse. The parse error is already reported,
    // so later checks pass over an empty Document without a second report.
    std::optional<Json> Document;
    std::vector<ContentChecker::GoodsReference> Goods;
    std::vector<ContentChecker::IdReference> SkillIds;
};

std::string ContentProblem::ToString() const {
    // An empty File stands for a problem of the content as a whole. With a file and a path the
    // result reads "tables/SkillTable.json: [3].Id: the Id is not an integer"; an empty Path drops
    // the middle part.
    std::string text = File.empty() ? std::string("content") : File;
    if (!Path.empty()) text += ": " + Path;
    return text + ": " + Message;
}

ContentPacker::ContentPacker(Options options) : _options(std::move(options)) {}
// Defined here and not inline because Source is complete only in this file, and destroying the
// owned sources needs the full type.
ContentPacker::~ContentPacker() = default;

void ContentPacker::Report(std::string file, std::string path, std::string message) {
    _problems.push_back({std::move(file), std::move(path), std::move(message)});
}

// Returns a pointer owned by _sources, good until the next Check clears the list. Null covers a
// file that does not exist as well as one that ReadSources refused as unreadable or not UTF-8.
ContentPacker::Source* ContentPacker::FindSource(const std::string& file) const {
    for (const auto& source : _sources) {
        if (source->File == file) return source.get();
    }
    return nullptr;
}

std::vector<ContentProblem> ContentPacker::Pack() {
    // Nothing is written while a single problem remains, so the asset folder from an earlier run
    // stays as it was. WriteOutputs also relies on _problems being empty when it starts.
    auto problems = Check();
    if (!problems.empty()) return problems;
    WriteOutputs();
    return _problems;
}

std::vector<ContentProblem> ContentPacker::Check() {
    // Resets what an earlier run left behind, so the same packer can check again after the content
    // has changed.
    _sources.clear();
    _problems.clear();
    _overlaidFields.clear();
    _outputs.clear();
    _tablesLoaded = false;

    // The compile-time list must be the loader's.
    std::vector<std::string> names;
    // The fold visits the types in tuple order. The records are taken by value so that
    // decltype(record) is the plain record type; their contents are not read.
    std::apply([&names](auto... record) { (names.push_back(TableType::Of<decltype(record)>().DataName()), ...); },
               TableRecords{});
    std::vector<std::string> listed;
    for (const TableType* type : TableList::TableTypes()) listed.push_back(type->DataName());
    // Compares count, order and names. On a difference nothing else runs, since the checks would
    // cover other tables than the game loads.
    if (names != listed) {
        Report("", "", "the packer's table records differ from the game's table list");
        return _problems;
    }

    ReadSources();
    CheckTables();
    // The game's load stops at the first error; loading over broken sources would only repeat them.
    if (_problems.empty()) LoadTables();
    // From here on the order carries data: CheckReferences uses the goods CheckTables collected,
    // and CheckScripts looks images up in what CheckPictures gathered. The steps without a
    // _tablesLoaded test look at the JSON alone and so still report when the load failed.
    if (_tablesLoaded) CheckReferences();
    if (_tablesLoaded) CheckMonsters();
    if (_tablesLoaded) CheckEventConditions();
    CheckPolicies();
    CheckPictures();
    if (_tablesLoaded) CheckBones();
    if (_tablesLoaded) CheckLocalization();
    if (_tablesLoaded) CheckScripts();

    // The two readers of a shared datum may report the same value twice.
    std::vector<ContentProblem> unique;
    for (auto& problem : _problems) {
        // Keeps the first of equal problems and the order of the rest. The scan is quadratic in
        // the number of problems, which stays small in practice for content that nearly passes.
        if (std::find(unique.begin(), unique.end(), problem) == unique.end()) unique.push_back(std::move(problem));
    }
    _problems = std::move(unique);
    // BuildOutputs dereferences sources and documents without testing them; it depends on the
    // checks having found them present and well formed. It can itself report, for example when two
    // assets get one key, so _problems is returned after it.
    if (_problems.empty()) BuildOutputs();
    return _problems;
}

// Loads the regular files that lie directly in the five content folders; subfolders are not
// entered. A file that is refused for its name or its JSON is still kept in _sources, so that
// later checks do not call it missing as well.
void ContentPacker::ReadSources() {
    const fs::path& root = _options.ContentDir;
    std::error_code error;
    if (!fs::is_directory(root, error)) {
        Report("", "", "the content directory " + root.string() + " does not exist");
        return;
    }
    std::vector<fs::path> files;
    for (const char* dir : {TablesDir, PolicyDir, LocalizationDir, ScriptsDir, "pictures/"}) {
        const fs::path folder = root / dir;
        if (!fs::is_directory(folder, error)) {
            Report(dir, "", "the folder is missing");
            // Goes on with the other folders, so one run tells as much as possible.
            continue;
        }
        for (const auto& entry : fs::directory_iterator(folder, error)) {
            if (entry.is_regular_file()) files.push_back(entry.path());
        }
    }
    // Directory order differs between file systems; sorting makes the order of sources, and with
    // it the order of reports, repeatable.
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        auto source = std::make_unique<Source>();
        // Relative to the content root and with forward slashes on every platform, for example
        // "tables/SkillTable.json". The lookups by name depend on this form.
        source->File = fs::relative(path, root, error).generic_string();
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A file that cannot be opened has the fail bit set without the end-of-file bit, which is
        // the case caught here.
        if (!in.good() && !in.eof()) {
            Report(source->File, "", "cannot be read");
            continue;
        }
        // The byte order mark is dropped before anything is stored, so it reaches neither the
        // parsers nor the packed assets.
        const std::string_view text = StripUtf8Bom(bytes);
        // Text that sanitizing would alter is refused instead of repaired; otherwise the packed
        // text would silently differ from the file.
        if (SanitizeUtf8(text) != text) {
            Report(source->File, "", "is not UTF-8 text");
            continue;
        }
        source->Text = std::string(text);
        if (EndsWith(source->File, ".json")) {
            try {
                source->Document = platform::json::Parse(source->Text);
            } catch (const std::exception& e) {
                // The source stays in the list with an empty Document; only its contents are out
                // of reach for the later checks.
                Report(source->File, "", e.what());
            }
        } else if (!EndsWith(source->File, ".txt") || !StartsWith(source->File, LocalizationDir)) {
            Report(source->File, "",
                   "is not a content file (JSON in tables/, asset_policy/, scripts/ and pictures/, .txt or "
                   "NlsStageEvent JSON in localization/)");
        }
        if (StartsWith(source->File, LocalizationDir) && EndsWith(source->File, ".json") &&
            !StartsWith(source->File, std::string(LocalizationDir) + ScriptTextPrefix)) {
            Report(source->File, "", "the only JSON files in localization/ are the stage-event texts NlsStageEvent@{KeyCode}.json");
        }
        _sources.push_back(std::move(source));
    }
}

// Checks the tables as raw JSON before the game's loader sees them, so that it can name the row
// and member of each problem and go on after the first. It walks the record types twice: once to
// gather the member names per datum, once to check the rows against each type.
void ContentPacker::CheckTables() {
    // Which record types read each datum, in load order.
    std::vector<std::string> dataNames;
    // Two record types may read the same datum, a client one and a shared one. The union of their
    // member names per datum keeps a member that only one of them declares from being called
    // unknown while the other is checked.
    std::map<std::string, std::set<std::string, std::less<>>> topNames;
    std::apply(
        [&](auto... record) {
            (
                [&]<class T>(std::type_identity<T>) {
                    const std::string& name = TableType::Of<T>().DataName();
                    if (std::find(dataNames.begin(), dataNames.end(), name) == dataNames.end())
                        dataNames.push_back(name);
                    ForEachMember<T>([&](const auto& decl) { topNames[name].insert(std::string(decl.Name())); });
                }(std::type_identity<decltype(record)>{}),
                ...);
        },
        TableRecords{});

    // Files in tables/ that no datum reads.
    for (const auto& source : _sources) {
        if (!StartsWith(source->File, TablesDir)) continue;
        const std::string name = source->File.substr(std::string(TablesDir).size());
        // Cuts the 5 characters of ".json": "SkillTable.json" has 15, which leaves the 10 of
        // "SkillTable".
        const std::string dataName = name.substr(0, name.size() - std::string(".json").size());
        // The game rules and the word list are not in TableRecords, so they have to be let through
        // by name.
        if (std::find(dataNames.begin(), dataNames.end(), dataName) == dataNames.end() && dataName != GameRuleName &&
            dataName != WordCheckListName) {
            Report(source->File, "", "no datum of the game has this name");
        }
    }

    // Data names already visited. When a second record type reads the same file, the problems of
    // the file itself (missing, not an array, bad or duplicate ids) are not told again.
    std::set<std::string> checked;
    std::apply(
        [&](auto... record) {
            (
                [&]<class T>(std::type_identity<T>) {
                    const std::string& dataName = TableType::Of<T>().DataName();
                    const std::string file = TablesDir + dataName + ".json";
                    Source* source = FindSource(file);
                    const bool first = checked.insert(dataName).second;
                    if (source == nullptr) {
                        if (first) Report(file, "", "is missing");
                        return;
                    }
                    // The file is there but did not parse, which ReadSources has reported.
                    if (!source->Document) return;
                    const Json& rows = *source->Document;
                    if (!rows.is_array()) {
                        if (first) Report(file, "", "expected a JSON array of rows");
                        return;
                    }
                    // Writes into _problems directly, so what it finds appears in the same list as
                    // the packer's own reports.
                    ContentChecker checker(file, _problems);
                    checker.AllowAtTop(topNames[dataName]);
                    // Unknown members are judged once per file, by the first record type, against
                    // the union of names allowed on the line above.
                    checker.ReportUnknownMembers(first);
                    // Id to the index of the row that used it first, so a duplicate can name both
                    // places.
                    std::map<int64_t, size_t> seen;
                    for (size_t i = 0; i < rows.size(); ++i) {
                        const std::string path = "[" + std::to_string(i) + "]";
                        const Json& row = rows[i];
                        if (!row.is_object()) {
                            if (first) checker.Report(path, "expected a row object");
                            continue;
                        }
                        if (first) {
                            const auto id = row.find("Id");
                            if (id == row.end()) {
                                checker.Report(path, "the row has no Id");
                            } else if (!id->is_number_integer()) {
                                checker.Report(path + ".Id", "the Id is not an integer");
                            } else if (auto [it, added] = seen.emplace(id->get<int64_t>(), i); !added) {
                                // emplace leaves the first entry in place. With Id 40 in rows 2
                                // and 7 the report is at "[7].Id" and reads "duplicate id 40
                                // (first at [2])"; a third row with 40 would name [2] again.
                                checker.Report(path + ".Id", Format("duplicate id {0} (first at [{1}])",
                                                                    id->get<int64_t>(), it->second));
                            }
                        }
                        // Runs for every record type of the datum, not just the first, because
                        // each type has its own members and value rules.
                        checker.template CheckRecord<T>(row, path);
                    }
                    // Appends instead of assigning: a second record type reading this file would
                    // otherwise wipe out the references the first one collected.
                    source->Goods.insert(source->Goods.end(), checker.Goods().begin(), checker.Goods().end());
                    source->SkillIds.insert(source->SkillIds.end(), checker.SkillIds().begin(),
                                            checker.SkillIds().end());
                }(std::type_identity<decltype(record)>{}),
                ...);
        },
        TableRecords{});

    // The game rules: the client's rules declare every member the shared ones read.
    const std::string ruleFile = std::string(TablesDir) + GameRuleName + ".json";
    if (Source* rules = FindSource(ruleFile); rules == nullptr) {
        Report(ruleFile, "", "is missing");
    } else if (rules->Document) {
        if (!rules->Document->is_object()) {
            Report(ruleFile, "", "expected a JSON object");
        } else {
            ContentChecker client(ruleFile, _problems);
            client.CheckRecord<Client::GameRule>(*rules->Document, "");
            ContentChecker shared(ruleFile, _problems);
            // The client pass above already reports unknown members; the shared rules read fewer
            // members and would report the rest of the file as unknown.
            shared.ReportUnknownMembers(false);
            shared.CheckRecord<Shared::GameRule>(*rules->Document, "");
            rules->Goods = client.Goods();
        }
    }

    const std::string wordFile = std::string(TablesDir) + WordCheckListName + ".json";
    if (const Source* words = FindSource(wordFile); words == nullptr) {
        Report(wordFile, "", "is missing");
    } else if (words->Document) {
        if (!words->Document->is_array()) {
            Report(wordFile, "", "expected a JSON array of words");
        } else {
            for (size_t i = 0; i < words->Document->size(); ++i) {
                const Json& word = (*words->Document)[i];
                // The type test stands first because get<std::string> throws on any value that is
                // not a text.
                if (!word.is_string() || word.get<std::string>().empty()) {
                    Report(wordFile, "[" + std::to_string(i) + "]", "expected a word (a non-empty text)");
                }
            }
        }
    }
}

// Runs the game's own loader over the texts held in _sources, so the tables that later checks
// query are built by the same code the game uses. On failure _tablesLoaded stays false and the
// checks that query tables are skipped.
void ContentPacker::LoadTables() {
    // The process-wide tables are the loader's output; start from none so nothing stale counts.
    for (const TableType* type : TableList::TableTypes()) type->StoreTable(nullptr);
    _loader = std::make_unique<GameDataLoader>();
    // The loader reads nothing from disk here. It gets the text ReadSources has already checked,
    // so the content that is checked and the content that is packed are the same. The callback
    // looks files up in _sources, which must stay filled while the loader works.
    _loader->OnLoad = [this](const std::string& dataName) -> DataLoader::Datum {
        const Source* source = FindSource(TablesDir + dataName + ".json");
        if (source == nullptr) return {};
        return std::string(source->Text);
    };
    _loader->OnError = [this](const std::string& dataName, const std::exception& error) {
        // An error without a data name belongs to the load as a whole and is reported without a
        // file.
        Report(dataName.empty() ? std::string() : TablesDir + dataName + ".json", "", error.what());
    };
    if (!_loader->Load(/*delayedLoad=*/false)) return;
    _tablesLoaded = true;

    for (const auto& unresolved : _loader->UnresolvedAliases()) {
        Report(TablesDir + unresolved.DataName + ".json", unresolved.Alias.Path,
               "the alias '" + unresolved.Alias.Text + "' names no row");
    }
    // The check reports the unresolved aliases first, already told above with their files.
    const auto warnings = PostLoadCheck::Run(*_loader);
    // Starts behind the unresolved aliases. With 2 aliases and 5 warnings, the warnings at 2, 3
    // and 4 are reported.
    for (size_t i = _loader->UnresolvedAliases().size(); i < warnings.size(); ++i) {
        const std::string& warning = warnings[i];
        // Splits "{DataName}: {message}" so the problem names its file: in "SkillTable: text" the
        // colon is at 10, and the message starts at 12, past the blank. A warning without a colon
        // is reported whole and without a file.
        const size_t colon = warning.find(':');
        const std::string dataName = colon == std::string::npos ? std::string() : warning.substr(0, colon);
        const std::string message = colon == std::string::npos ? warning : warning.substr(colon + 2);
        Report(dataName.empty() ? std::string() : TablesDir + dataName + ".json", "", message);
    }
}

// Looks up the goods and skill ids that CheckTables collected. It has to run after LoadTables,
// since a row of one table may name a row of any other and can be judged only when all of them are
// loaded.
void ContentPacker::CheckReferences() {
    const auto has = []<class T>(std::type_identity<T>, int32_t id) { return T::Table()->ContainsKey(id); };
    for (const auto& source : _sources) {
        for (const auto& reference : source->Goods) {
            // Starts as found, so a goods type without a test below counts as resolved and is not
            // reported.
            bool found = true;
            std::string text;
            if (reference.Client) {
                const Client::Goods& goods = *reference.Client;
                const Client::GoodsType* kind = goods.Type;
                text = goods.ToString();
                if (kind == &Client::GoodsType::Value) found = has(std::type_identity<Client::Value>{}, goods.Id);
                if (kind == &Client::GoodsType::StatusEffect)
                    found = has(std::type_identity<Client::StatusEffect>{}, goods.Id);
                if (kind == &Client::GoodsType::Skill) found = has(std::type_identity<Client::Skill>{}, goods.Id);
                // Id 0 is allowed for a skill recovery and needs no row; any other id must be a
                // skill.
                if (kind == &Client::GoodsType::SkillRecovery)
                    found = goods.Id == 0 || has(std::type_identity<Client::Skill>{}, goods.Id);
                if (kind == &Client::GoodsType::Emblem)
                    // Id 0 in an item's Replacing stands for the held emblem that sorts last.
                    found = (goods.Id == 0 && reference.Path.find(".Replacing[") != std::string::npos) ||
                            has(std::type_identity<Client::Emblem>{}, goods.Id);
                if (kind == &Client::GoodsType::Item) found = has(std::type_identity<Client::Item>{}, goods.Id);
                if (kind == &Client::GoodsType::Character)
                    found = has(std::type_identity<Client::Character>{}, goods.Id);
                if (kind == &Client::GoodsType::StageEventFlag)
                    found = has(std::type_identity<Client::StageEventFlag>{}, goods.Id);
                if (kind == &Client::GoodsType::Scenario) found = has(std::type_identity<Client::Scenario>{}, goods.Id);
            } else if (reference.Shared) {
                const Shared::Goods& goods = *reference.Shared;
                text = goods.ToString();
                switch (goods.Type) {
                    // The shared value table is not loaded by the game; the client's holds the same ids.
                    case Shared::GoodsType::Value:
                        found = has(std::type_identity<Client::Value>{}, goods.Value);
                        break;
                    case Shared::GoodsType::StatusEffect:
                        found = has(std::type_identity<Client::StatusEffect>{}, goods.Value);
                        break;
                    case Shared::GoodsType::Skill:
                        found = has(std::type_identity<Client::Skill>{}, goods.Value);
                        break;
                    // Same rule as for the client's goods: 0 passes without a lookup.
                    case Shared::GoodsType::SkillRecovery:
                        found = goods.Value == 0 || has(std::type_identity<Client::Skill>{}, goods.Value);
                        break;
                    case Shared::GoodsType::Emblem:
                        found = has(std::type_identity<Client::Emblem>{}, goods.Value);
                        break;
                    case Shared::GoodsType::Item:
                        found = has(std::type_identity<Client::Item>{}, goods.Value);
                        break;
                    case Shared::GoodsType::Character:
                        found = has(std::type_identity<Client::Character>{}, goods.Value);
                        break;
                    case Shared::GoodsType::Scenario:
                        found = has(std::type_identity<Client::Scenario>{}, goods.Value);
                        break;
                    // Types without a table to look in keep found at true.
                    default:
                        break;
                }
            }
            if (!found) Report(source->File, reference.Path, "the goods '" + text + "' names no row");
        }
        // Plain skill ids, given as numbers and not as goods text. They are kept apart from Goods
        // because they name a skill without a type.
        for (const auto& reference : source->SkillIds) {
            if (!has(std::type_identity<Client::Skill>{}, reference.Id)) {
                Report(source->File, reference.Path, Format("the skill {0} does not exist", reference.Id));
            }
        }
    }
}

// Checks the two policy tables row by row, then that each has the categories it needs, and last
// that the two agree on the keys they share. BuildOutputs takes the prefix and suffix of the asset
// keys from these rows, so a wrong row would put assets under keys nobody asks for.
void ContentPacker::CheckPolicies() {
    std::map<std::string, std::map<std::string, Json>> rowsByFile;  // file -> category -> row
    for (const char* file : {NormalPolicyFile, ElementaryPolicyFile}) {
        const Source* source = FindSource(file);
        if (source == nullptr) {
            Report(file, "", "is missing");
            continue;
        }
        if (!source->Document) continue;
        if (!source->Document->is_array()) {
            Report(file, "", "expected a JSON array of policy rows");
            continue;
        }
        // Creating the entry marks the file as readable. A file that is missing or not an array
        // gets none, and the later comparisons skip it instead of reporting each category as
        // absent.
        auto& byCategory = rowsByFile[file];
        for (size_t i = 0; i < source->Document->size(); ++i) {
            const Json& row = (*source->Document)[i];
            const std::string path = "[" + std::to_string(i) + "]";
            if (!row.is_object()) {
                Report(file, path, "expected a policy row object");
                continue;
            }
            std::string category;
            // Turns false once a member of the row has been reported, so that a row with a bad
            // Category is not also said to have none.
            bool valid = true;
            for (const auto& item : row.items()) {
                // Named references, not structured bindings: clang 14 cannot capture those in lambdas.
                const std::string& key = item.key();
                const Json& value = item.value();
                const auto member = std::find_if(PolicyMembers.begin(), PolicyMembers.end(),
                                                 [&key](const char* name) { return EqualsIgnoreCaseAscii(name, key); });
                if (member == PolicyMembers.end()) {
                    Report(file, path + "." + key, "unknown member '" + key + "'");
                    // An unknown member does not make the row invalid; its category still counts
                    // for the checks below.
                    continue;
                }
                const std::string name = *member;
                if (name == "Category") {
                    if (value.is_string()) {
                        const auto found = std::find_if(
                            AssetCategories.begin(), AssetCategories.end(),
                            [&](const char* c) { return EqualsIgnoreCaseAscii(c, value.get<std::string>()); });
                        // Stores the spelling of the list, not that of the file, so "table" and
                        // "Table" meet as one category and a second row for it is noticed.
                        if (found != AssetCategories.end()) category = *found;
                    } else if (value.is_number_integer() && value.get<int64_t>() >= 0 &&
                               value.get<int64_t>() < static_cast<int64_t>(AssetCategories.size())) {
                        // A category may also be given by its position in the list: 2 is "Table".
                        // The range test above keeps the index inside the array.
                        category = AssetCategories[value.get<size_t>()];
                    }
                    if (category.empty()) {
                        Report(file, path + "." + key, "not an asset category: " + value.dump());
                        valid = false;
                    }
                } else if (name == "IsLocal" ? !value.is_boolean() : !value.is_string()) {
                    Report(file, path + "." + key, name == "IsLocal" ? "expected true or false" : "expected a text");
                    valid = false;
                }
            }
            if (category.empty()) {
                if (valid) Report(file, path, "the row has no Category");
                // Without a category the row cannot be filed, and so cannot be compared with the
                // other table either.
                continue;
            }
            // The first row of a category is kept and the second reported, in line with
            // BuildOutputs, which also takes the first match.
            if (!byCategory.emplace(category, row).second) {
                Report(file, path + ".Category", "a second row for " + category);
            }
        }
    }
    const auto required = [&](const char* file, std::vector<std::string> categories) {
        // A file that could not be read as a policy table has been reported already; listing its
        // absent categories would only add noise.
        if (!rowsByFile.count(file)) return;
        for (const auto& category : categories) {
            if (!rowsByFile[file].count(category)) Report(file, "", "has no row for the category " + category);
        }
    };
    required(NormalPolicyFile, std::vector<std::string>(AssetCategories.begin(), AssetCategories.end()));
    required(ElementaryPolicyFile, {"App", "Localization"});
    // The title screen reads the elementary table and the ready sequence the full one; both must find
    // the same assets.
    if (rowsByFile.count(NormalPolicyFile) && rowsByFile.count(ElementaryPolicyFile)) {
        for (const auto& [category, row] : rowsByFile[ElementaryPolicyFile]) {
            auto other = rowsByFile[NormalPolicyFile].find(category);
            // The category is missing from the normal table, which the check for required rows has
            // told.
            if (other == rowsByFile[NormalPolicyFile].end()) continue;
            const auto text = [](const Json& r, const char* member) {
                // Gives an empty text when the member is absent or not a text, so a row without
                // KeySuffix equals one whose KeySuffix is "".
                for (const auto& [key, value] : r.items()) {
                    if (EqualsIgnoreCaseAscii(key, member) && value.is_string()) return value.get<std::string>();
                }
                return std::string();
            };
            if (text(row, "KeyPrefix") != text(other->second, "KeyPrefix") ||
                text(row, "KeySuffix") != text(other->second, "KeySuffix")) {
                Report(ElementaryPolicyFile, "", "the keys of " + category + " differ from " + NormalPolicyFile);
            }
        }
    }
}

// Checks the translation files against the language table, then hands the other text files to
// CheckOverlay. It needs the loaded tables, first for the languages and later for the rows the
// overlays address.
void ContentPacker::CheckLocalization() {
    const auto languages = Client::LocalizationInfo::Table()->Values();
    std::string sourceCode;
    std::map<std::string, bool> codes;  // key code -> offered
    for (const auto& info : languages) {
        if (!info) continue;
        // Languages that are not offered are kept with false: their files may be absent, but a
        // file that exists is still checked and its key code is still known.
        codes[info->KeyCode] = info->IsEnable;
        if (info->Language == LanguageCode::Korean) sourceCode = info->KeyCode;
    }
    if (sourceCode.empty()) {
        Report(std::string(TablesDir) + "LocalizationInfoTable.json", "",
               "there is no row for Korean, the source language");
    }

    // Symbolic keys need a text in every offered language.
    std::map<std::string, std::set<std::string>> symbolsByCode;
    for (const auto& [code, offered] : codes) {
        const std::string file = std::string(LocalizationDir) + TranslationPrefix + code + ".txt";
        const Source* source = FindSource(file);
        if (source == nullptr) {
            if (offered) Report(file, "", "is missing (the language is offered)");
            continue;
        }
        // Keys are stored by hash: a key used twice, or two keys of one hash, reject the whole file.
        std::map<int32_t, std::pair<int, std::string>> keys;
        bool duplicate = false;
        for (const auto& [number, line] : TextLines(source->Text)) {
            // The columns are key, translation and an optional marker.
            const auto fields = Split(line, '\t');
            if (fields.size() < 2) {
                Report(file, LineOf(number), "no TAB between the source text and its translation");
                continue;
            }
            // The key is hashed after its escapes are resolved, so two spellings of the same key
            // in the file count as one.
            const std::string key = TranslationTable::UnescapeString(fields[0]);
            if (fields[1].empty() && (fields.size() < 3 || fields[2] != "ignore")) {
                // Skipped by the reader, so it takes no key either.
            } else if (auto [it, added] = keys.emplace(TranslationTable::GetKeyHash(key), std::pair(number, key));
                       !added) {
                // Remembered for the trial load below, which would refuse the file for the same
                // reason and tell it a second time without a line number.
                duplicate = true;
                Report(file, LineOf(number),
                       it->second.second == key
                           ? Format("the key is already translated at line {0}", it->second.first)
                           : Format("the key has the same hash as the key at line {0}", it->second.first));
            }
            if (fields[1].empty() && (fields.size() < 3 || fields[2] != "ignore")) {
                // A deliberately empty translation carries "ignore" in the third column; without
                // it the empty text is taken for an unfinished line.
                Report(file, LineOf(number), "an empty translation without the marker 'ignore' is skipped");
            }
            // Keys starting with "@" are symbols and not source texts, so there is no readable
            // text to fall back on. The key counts even if its translation is empty, because that
            // line has been reported just above.
            if (offered && StartsWith(fields[0], "@")) symbolsByCode[code].insert(fields[0]);
        }
        if (!duplicate) {
            TranslationTable table;
            try {
                // The table is a throwaway. The load shows whether the game's own reader accepts
                // the file, beyond what the checks above look for.
                table.LoadTableFromText(source->Text);
            } catch (const std::exception& e) {
                Report(file, "", e.what());
            }
        }
    }
    std::set<std::string> symbols;
    // The union over the offered languages: a symbol that one of them has is demanded of each of
    // the others.
    for (const auto& [code, keys] : symbolsByCode) symbols.insert(keys.begin(), keys.end());
    for (const auto& [code, offered] : codes) {
        // A missing file of an offered language has been reported above, so its symbols are not
        // listed one by one.
        if (!offered || !FindSource(std::string(LocalizationDir) + TranslationPrefix + code + ".txt")) continue;
        for (const auto& key : symbols) {
            if (!symbolsByCode[code].count(key)) {
                Report(std::string(LocalizationDir) + TranslationPrefix + code + ".txt", "", "no text for " + key);
            }
        }
    }

    for (const auto& source : _sources) {
        if (!StartsWith(source->File, LocalizationDir) || !EndsWith(source->File, ".txt")) continue;
        const std::string name = source->File.substr(std::string(LocalizationDir).size(),
                                                     source->File.size() - std::string(LocalizationDir).size() - 4);
        const size_t at = name.find('@');
        const std::string dataName = at == std::string::npos ? std::string() : name.substr(0, at);
        const std::string code = at == std::string::npos ? std::string() : name.substr(at + 1);
        if (at == std::string::npos || !codes.count(code)) {
            Report(source->File, "", "expected {Name}@{KeyCode}.txt with a key code of the language table");
            continue;
        }
        // The translation files have been checked line by line above; what follows concerns
        // overlays.
        if (dataName + "@" == TranslationPrefix) continue;
        // CheckOverlay fetches the table by this name without testing again, so an unknown name
        // must stop here.
        if (!_loader->DataTables().ContainsKey(dataName)) {
            Report(source->File, "", "no loaded table has the data name " + dataName);
            continue;
        }
        if (code == sourceCode) {
            // BuildOutputs creates the file of this very name when another language replaces texts
            // of the table; one in the content folder would collide with it.
            Report(source->File, "",
                   "the source language's table texts are the tables themselves (the packer writes this file)");
            continue;
        }
        CheckOverlay(source->File, dataName, code);
    }
}

// Checks one overlay file, whose lines read {DataName}.{Id}.{Field}, TAB, source text, TAB,
// replacement. Each line must address an existing row and text field and quote the table's present
// text. The fields that are replaced are noted for BuildOutputs.
void ContentPacker::CheckOverlay(const std::string& file, const std::string& dataName, const std::string&) {
    const Source* source = FindSource(file);
    const auto& table = *_loader->DataTables().At(dataName);
    const RecordType& record = table.ValueType();
    std::map<std::pair<int32_t, std::string>, size_t> lines;  // (row, field) -> lines so far
    for (const auto& [number, line] : TextLines(source->Text)) {
        const std::string where = LineOf(number);
        const auto columns = Split(line, '\t');
        if (columns.size() < 3 || columns[2].empty()) {
            Report(file, where, "expected address, TAB, source text, TAB, text (the game skips this line)");
            continue;
        }
        const auto address = Split(columns[0], '.');
        if (address.size() != 3) {
            Report(file, where, "expected the address {DataName}.{Id}.{Field}");
            continue;
        }
        // Reported without leaving the line, so its id and field are still checked, against the
        // table named by the file.
        if (address[0] != dataName) Report(file, where, "the address names " + address[0] + ", not " + dataName);
        const auto id = TryParseInt32(address[1]);
        // The row comes back untyped; it is read only through the TextField of the same table's
        // record type.
        const std::shared_ptr<void> row = id ? table.TryGetValue(*id) : nullptr;
        if (!row) {
            Report(file, where, "no row with the id " + address[1]);
            continue;
        }
        const TextField* field = record.FindTextField(address[2]);
        if (field == nullptr) {
            Report(file, where, std::string(record.Name()) + " has no text field " + address[2]);
            continue;
        }
        const std::string original = TranslationTable::UnescapeString(columns[1]);
        // Counts the lines for this field of this row and yields the number before this one. A
        // list field has one line per text, in order, so its first line compares with text 0, its
        // second with text 1.
        const size_t index = lines[{*id, address[2]}]++;
        if (field->FieldKind == TextField::Kind::Text) {
            if (index > 0) Report(file, where, "the field is set twice");
            // A field that holds no text at all counts as empty here, so the line must then quote
            // an empty source text.
            if (field->GetText(row.get()).value_or("") != original) {
                Report(file, where, "the source text differs from the table's; the translation may be stale");
            }
        } else {
            const auto texts = field->GetTexts(row.get());
            // With two texts in the table, a third line has the index 2 and is reported.
            if (index >= texts.size()) {
                Report(file, where, Format("the table's {0} has only {1} texts", address[2], texts.size()));
            } else if (texts[index] != original) {
                Report(file, where, "the source text differs from the table's; the translation may be stale");
            }
        }
        // Reached only for an existing row and field. BuildOutputs looks both up again by these
        // keys without testing, so nothing unresolved may be entered here.
        auto& count = _overlaidFields[dataName][*id][address[2]];
        count = std::max(count, lines[{*id, address[2]}]);
    }
}

void ContentPacker::CheckMonsters() {
    const std::string file = std::string(TablesDir) + "MonsterTable.json";
    const Source* source = FindSource(file);
    // No report: a missing or malformed table has been told by CheckTables.
    if (source == nullptr || !source->Document || !source->Document->is_array()) return;
    for (size_t i = 0; i < source->Document->size(); ++i) {
        const Json& row = (*source->Document)[i];
        if (!row.is_object()) continue;
        const Json* skills = nullptr;
        for (auto it = row.begin(); it != row.end(); ++it) {
            if (EqualsIgnoreCaseAscii(it.key(), "Skill")) skills = &it.value();
        }
        // A monster without a skill has nothing to do in a fight.
        if (skills == nullptr || (skills->is_array() && skills->empty())) {
            // A missing member is reported at the row, for example "[4]", and an empty list at
            // "[4].Skill".
            Report(file, "[" + std::to_string(i) + "]" + (skills == nullptr ? "" : ".Skill"),
                   "a monster needs at least one skill");
        }
    }
}

// Looks for conditions of stage events that have an operator but none of the known subjects. It
// works on the raw JSON, because what it reports are member names that were written but not
// understood.
void ContentPacker::CheckEventConditions() {
    const std::string file = std::string(TablesDir) + "StageEventTable.json";
    const Source* source = FindSource(file);
    if (source == nullptr || !source->Document || !source->Document->is_array()) return;
    static constexpr std::array<const char*, 6> Operators{"==", "!=", ">=", "<=", "Contains", "NotContain"};
    static constexpr std::array<const char*, 7> Subjects{"PlayCount", "Act",       "Progress", "Hp",
                                                         "Gold",      "Character", "Flag"};
    for (size_t i = 0; i < source->Document->size(); ++i) {
        const Json& row = (*source->Document)[i];
        if (!row.is_object()) continue;
        const auto conditions = row.find("Conditions");
        if (conditions == row.end() || !conditions->is_array()) continue;
        for (size_t j = 0; j < conditions->size(); ++j) {
            const Json& condition = (*conditions)[j];
            const std::string path = "[" + std::to_string(i) + "].Conditions[" + std::to_string(j) + "]";
            if (!condition.is_object()) continue;
            // Takes the first operator of the list that the condition contains, in the order of
            // the list and not of the file.
            const auto op = std::find_if(Operators.begin(), Operators.end(),
                                         [&](const char* name) { return condition.contains(name); });
            // No operator at all is told by the first round.
            if (op == Operators.end()) continue;
            const Json& operand = condition[*op];
            // For example {"==": {"Gld": 5}} has an operator, but "Gld" is no subject, so the
            // report is at "[0].Conditions[0].==" for the first condition of the first event. An
            // operand that is not an object is passed over here.
            if (operand.is_object() && std::none_of(Subjects.begin(), Subjects.end(),
                                                    [&](const char* name) { return operand.contains(name); })) {
                Report(file, path + "." + *op, "the condition names no subject; it never holds");
            }
        }
    }
}

// Reads the picture list and fills _pictures with container to sprite names, which CheckScripts
// uses to resolve the images of the scripts.
void ContentPacker::CheckPictures() {
    _pictures.clear();
    const Source* source = FindSource(PicturesFile);
    if (source == nullptr) {
        Report(PicturesFile, "", "is missing");
        return;
    }
    if (!source->Document) return;
    if (!source->Document->is_object()) {
        Report(PicturesFile, "", "expected a JSON object of picture containers, each an array of sprite names");
        return;
    }
    for (const auto& [container, sprites] : source->Document->items()) {
        // Scripts write an image as {container}/{sprite} and CheckScripts cuts it at the first
        // '/'. A container with a slash in its name could never be found that way.
        if (container.empty() || container.find('/') != std::string::npos) {
            Report(PicturesFile, container, "a container name is a word without '/'");
            continue;
        }
        if (!sprites.is_array()) {
            Report(PicturesFile, container, "expected an array of sprite names");
            continue;
        }
        // Creates the container even if its list is empty, so an image in it is reported as a
        // missing sprite and not as a missing container.
        auto& names = _pictures[container];
        for (size_t i = 0; i < sprites.size(); ++i) {
            const std::string path = container + "[" + std::to_string(i) + "]";
            if (!sprites[i].is_string() || sprites[i].get<std::string>().empty()) {
                Report(PicturesFile, path, "expected a sprite name (a non-empty text)");
            } else if (!names.insert(sprites[i].get<std::string>()).second) {
                Report(PicturesFile, path, "the sprite is listed twice");
            }
        }
    }
}

// Checks the anchor file twice over: with the game's own parser, and then against the pictures of
// the loaded characters and monsters.
void ContentPacker::CheckBones() {
    const Source* source = FindSource(BonesFile);
    if (source == nullptr) {
        Report(BonesFile, "", "is missing");
        return;
    }
    if (!source->Document) return;
    try {
        // The result is dropped; only whether the parser throws matters. It must run before the
        // loop below, which reads each Key without a test of its own.
        CombatEntryBoneContainer::FromJson(source->Text);
    } catch (const std::exception& e) {
        Report(BonesFile, "", e.what());
        return;
    }
    // A bone is looked up by the fighter's picture key: one no fighter has is never used.
    std::set<std::string> pictures;
    for (const auto& row : Client::Character::Table()->Values())
        if (row) pictures.insert(row->GetImage());
    for (const auto& row : Client::Monster::Table()->Values())
        if (row) pictures.insert(row->GetImage());
    std::set<std::string> keys;
    // Binding to the result extends its lifetime to the end of the function, which also covers the
    // empty array used when there is no "Bones" member.
    const Json& bones = source->Document->contains("Bones") ? (*source->Document)["Bones"] : Json::array();
    for (size_t i = 0; bones.is_array() && i < bones.size(); ++i) {
        const std::string key = bones[i]["Key"].get<std::string>();
        const std::string path = "Bones[" + std::to_string(i) + "]";
        if (!keys.insert(key).second) Report(BonesFile, path, "the key '" + key + "' is given twice");
        if (!pictures.count(key)) Report(BonesFile, path, "'" + key + "' is the picture of no character or monster");
    }
}

// Checks the event scripts together with their texts and pictures. It first gathers the text
// numbers each language has, then walks each script and looks up the texts, flags, images and
// phases it names, and finally reports events without a script. It needs the loaded tables and the
// _pictures of CheckPictures.
void ContentPacker::CheckScripts() {
    namespace Events = Vrel::Game::Data::StageEventSystem;
    // Texts of every language the game offers (the source language included), by event and order.
    std::map<std::string, std::set<std::pair<int32_t, int32_t>>> textsByCode;
    std::set<std::string> codes;
    for (const auto& info : Client::LocalizationInfo::Table()->Values()) {
        if (info && (info->IsEnable || info->Language == LanguageCode::Korean)) codes.insert(info->KeyCode);
    }
    const auto eventOf = [](const std::string& text) -> std::shared_ptr<const Client::StageEvent> {
        const auto id = TryParseInt32(text);
        // Accepts only the plain spelling of the id: "007" parses to 7, but "7" differs from
        // "007", so it is refused. The game builds names from the number, and a file under another
        // spelling would not be found.
        if (!id || std::to_string(*id) != text) return nullptr;
        return Client::StageEvent::Table()->TryGet(*id);
    };
    for (const auto& code : codes) {
        const std::string file = std::string(LocalizationDir) + ScriptTextPrefix + code + ".json";
        const Source* source = FindSource(file);
        if (source == nullptr) {
            Report(file, "", "is missing (the stage-event texts of an offered language)");
            continue;
        }
        if (!source->Document) continue;
        if (!source->Document->is_object()) {
            Report(file, "", "expected a JSON object of event ids, each an object of text numbers");
            continue;
        }
        // Created only for a language whose file could be read. A missing file is thus reported
        // once and not again for each text of each script.
        auto& texts = textsByCode[code];
        for (const auto& [event, orders] : source->Document->items()) {
            if (!eventOf(event)) {
                Report(file, event, "no stage event has the id " + event);
                continue;
            }
            if (!orders.is_object()) {
                Report(file, event, "expected an object of text numbers");
                continue;
            }
            for (const auto& [order, text] : orders.items()) {
                const auto number = TryParseInt32(order);
                if (!number || std::to_string(*number) != order) {
                    Report(file, event + "." + order, "a text number is a decimal integer");
                } else if (!text.is_string()) {
                    Report(file, event + "." + order, "expected a text");
                } else {
                    // The conversion cannot fail here, since eventOf has already accepted this key
                    // as an id in range.
                    texts.emplace(std::stoi(event), *number);
                }
            }
        }
    }

    std::set<int32_t> scripted;
    for (const auto& source : _sources) {
        if (!StartsWith(source->File, ScriptsDir)) continue;
        const std::string& file = source->File;
        const std::string name = file.substr(std::string(ScriptsDir).size());
        // Null for a name without ".json" and for one that is not the id of an existing event;
        // both get the same report.
        const auto event = EndsWith(name, ".json") ? eventOf(name.substr(0, name.size() - 5)) : nullptr;
        if (!event) {
            Report(file, "", "a script is named {id}.json after a row of the stage-event table");
            continue;
        }
        // Entered before the document is looked at, so a script that did not parse is not also
        // reported as missing at the end.
        scripted.insert(event->Id);
        if (!source->Document) continue;
        std::vector<Events::ScriptNote> notes;
        try {
            // Notes are remarks the reader collects without throwing. Those gathered before an
            // exception are still reported below.
            Events::StageEventScriptReader::ReadDocument(*source->Document, &notes);
        } catch (const std::exception& e) {
            // The reader's message is "{path}: {what}".
            const std::string message = e.what();
            // "Contents[2].Do: text" becomes the path "Contents[2].Do" and the message "text".
            // With the path "script", or with no path at all, the problem concerns the whole file
            // and is reported without a path.
            const size_t colon = message.find(": ");
            if (colon == std::string::npos || message.compare(0, colon, "script") == 0) {
                Report(file, "", colon == std::string::npos ? message : message.substr(colon + 2));
            } else {
                Report(file, message.substr(0, colon), message.substr(colon + 2));
            }
        }
        for (const auto& note : notes) Report(file, note.Path, note.Message);

        // Checks that the text an element names exists in each language read above. The walk goes
        // on even when the reader has refused the script, which is why the helpers here test the
        // JSON type before they use a value.
        const auto text = [&](const Json& object, const std::string& path) {
            int32_t order = 0;
            // Without an integer NlsOrder the number stays 0, so the text {event id}.0 is looked
            // up.
            if (const auto value = object.find("NlsOrder"); value != object.end() && value->is_number_integer()) {
                order = value->get<int32_t>();
            }
            for (const auto& [code, texts] : textsByCode) {
                if (!texts.count({event->Id, order})) {
                    Report(file, path, Format("no text {0}.{1} in {2}{3}.json", event->Id, order, ScriptTextPrefix, code));
                }
            }
        };
        const auto flag = [&](const Json& value, const std::string& path) {
            if (!value.is_string()) return;
            std::optional<Client::Goods> goods;
            try {
                // The parser may throw on malformed goods; the exception is dropped and goods
                // stays empty, which ends the check two lines on.
                goods = Client::GoodsConverter::TryParse(value.get<std::string>());
            } catch (const std::exception&) {
            }
            if (!goods) return;  // the reader has said why
            if (goods->Type != &Client::GoodsType::StageEventFlag) {
                Report(file, path, "expected a stage-event flag goods (F:{id}[:{count}])");
            } else if (!Client::StageEventFlag::Table()->ContainsKey(goods->Id)) {
                Report(file, path, "the flag '" + goods->ToString() + "' names no row");
            }
        };
        // Elements hold actions, and an action's Details hold elements again. The function is
        // declared before the lambda that calls it and gets its body afterwards, so it must be
        // assigned before the first walk starts.
        std::function<void(const Json&, const std::string&)> elements;
        const auto conditions = [&](const Json& list, const std::string& path) {
            if (!list.is_array()) return;
            for (size_t i = 0; i < list.size(); ++i) {
                const Json& entry = list[i];
                const std::string at = path + "[" + std::to_string(i) + "]";
                if (!entry.is_object()) continue;
                // Of the operators, these two are the ones looked at for a flag; their subject
                // "Flag" is checked against the flag table.
                for (const char* op : {"Contains", "NotContain"}) {
                    if (const auto it = entry.find(op); it != entry.end() && it->is_object()) {
                        if (const auto subject = it->find("Flag"); subject != it->end()) {
                            flag(*subject, at + "." + op + ".Flag");
                        }
                    }
                }
                if (const auto spend = entry.find("Spend"); spend != entry.end() && spend->is_object()) {
                    // Spending subtracts, so a price of -10 would add 10 hp.
                    if (const auto hp = spend->find("Hp"); hp != spend->end() && hp->is_number_integer() &&
                                                           hp->get<int64_t>() < 0) {
                        Report(file, at + ".Spend.Hp", "a price below 0 would give hp instead of costing it");
                    }
                }
            }
        };
        const auto action = [&](const Json& object, const std::string& path) {
            if (!object.is_object()) return;
            text(object, path);
            if (const auto it = object.find("Conditions"); it != object.end()) conditions(*it, path + ".Conditions");
            // Goes down into the nested elements, so the path grows along with the depth, as in
            // "Contents[1].Choice[0].Details[2]".
            if (const auto it = object.find("Details"); it != object.end()) elements(*it, path + ".Details");
        };
        elements = [&](const Json& list, const std::string& path) {
            if (!list.is_array()) return;
            for (size_t i = 0; i < list.size(); ++i) {
                const Json& element = list[i];
                const std::string at = path + "[" + std::to_string(i) + "]";
                if (!element.is_object()) continue;
                // An element is treated by the first kind that matches in this chain, so the order
                // of the tests decides for an element holding several of these members.
                if (element.contains("Text")) {
                    text(element, at);
                } else if (const auto image = element.find("Image"); image != element.end()) {
                    // A value that is not a text becomes an empty name, which has no slash and is
                    // therefore reported as naming no container.
                    const std::string picture = image->is_string() ? image->get<std::string>() : std::string();
                    // Cut at the first slash: "A/b/c" means the container "A" and the sprite
                    // "b/c". A container cannot hold a slash, while a sprite name may.
                    const size_t slash = picture.find('/');
                    const auto container =
                        slash == std::string::npos ? _pictures.end() : _pictures.find(picture.substr(0, slash));
                    if (container == _pictures.end()) {
                        Report(file, at + ".Image",
                               "'" + picture + "' names no picture container of " + PicturesFile +
                                   " (expected {container}/{sprite})");
                    } else if (!container->second.count(picture.substr(slash + 1))) {
                        Report(file, at + ".Image",
                               "the container " + container->first + " of " + PicturesFile + " has no sprite '" +
                                   picture.substr(slash + 1) + "'");
                    }
                } else if (element.contains("Next")) {
                } else if (const auto choice = element.find("Choice"); choice != element.end()) {
                    if (!choice->is_array()) continue;
                    for (size_t j = 0; j < choice->size(); ++j) {
                        action((*choice)[j], at + ".Choice[" + std::to_string(j) + "]");
                    }
                } else if (element.contains("Action")) {
                    action(element, at);
                } else if (const auto doable = element.find("Do"); doable != element.end() && doable->is_object()) {
                    // Neither member is looked up in this walk.
                    if (doable->contains("Fight") || doable->contains("Reward")) continue;
                    if (const auto phase = doable->find("FateReward"); phase != doable->end()) {
                        bool found = false;
                        for (const auto& level : Client::FateLevel::Table()->Values()) {
                            // The phase is worked out from the id by integer division: an Id of
                            // 9010305 gives 305 / 100 = 3, so the last two digits do not count.
                            // One level with the phase is enough.
                            if (level && phase->is_number_integer() &&
                                (level->Id - 9010000) / 100 == phase->get<int64_t>()) {
                                found = true;
                            }
                        }
                        if (!found) Report(file, at + ".Do.FateReward", "no fate level has this phase");
                    } else if (doable->contains("Benefit")) {
                    } else if (const auto goods = doable->find("Flag"); goods != doable->end()) {
                        flag(*goods, at + ".Do.Flag");
                    }
                }
            }
        };
        if (source->Document->is_object()) {
            if (const auto contents = source->Document->find("Contents"); contents != source->Document->end()) {
                elements(*contents, "Contents");
            }
        }
    }
    // Goes the other way round, from the table to the files, since the loop above sees only
    // scripts that exist.
    for (const auto& event : Client::StageEvent::Table()->Values()) {
        if (event && !scripted.count(event->Id)) {
            Report(std::string(ScriptsDir) + std::to_string(event->Id) + ".json", "",
                   "is missing: every stage event needs a script");
        }
    }
}

// Fills _outputs with key to bytes, in memory. Tables and policies are encrypted; scripts,
// pictures, anchors and localization are stored as text. Keys are built from the prefix and suffix
// of the category's policy row, so the game finds the assets through the same table.
void ContentPacker::BuildOutputs() {
    const AesEncryptor encryptor(_options.TablePhrase, AesEncryptor::KeySize::KeySize128);
    // Looks up a category's key prefix and suffix. The unchecked reads hold because Check gets
    // here only without problems: CheckPolicies has by then refused missing files, categories out
    // of range and prefixes that are not texts.
    const auto policyRow = [this](const char* file, std::string_view category) -> std::pair<std::string, std::string> {
        const Source* source = FindSource(file);
        for (const auto& row : *source->Document) {
            std::string name, prefix, suffix;
            for (const auto& [key, value] : row.items()) {
                if (EqualsIgnoreCaseAscii(key, "Category")) {
                    // A category written as a number is turned into its name first, so both ways
                    // of writing it match.
                    name = value.is_string() ? value.get<std::string>() : AssetCategories[value.get<size_t>()];
                }
                if (EqualsIgnoreCaseAscii(key, "KeyPrefix")) prefix = value.get<std::string>();
                if (EqualsIgnoreCaseAscii(key, "KeySuffix")) suffix = value.get<std::string>();
            }
            if (EqualsIgnoreCaseAscii(name, category)) return {prefix, suffix};
        }
        return {};
    };
    const auto [tablePrefix, tableSuffix] = policyRow(NormalPolicyFile, "Table");
    const auto [localizationPrefix, localizationSuffix] = policyRow(NormalPolicyFile, "Localization");
    const auto [appPrefix, appSuffix] = policyRow(ElementaryPolicyFile, "App");

    const auto put = [this](const std::string& key, std::string bytes) {
        // Uses the game loader's own rule for addresses, so a key it would refuse is noticed while
        // packing and not when the game runs.
        if (auto refused = platform::AssetLoader::CheckAddress(key)) {
            Report("", key, "the asset key is refused: " + *refused);
            return;
        }
        // emplace keeps the first asset; a second one under the same key is reported instead of
        // silently replacing it.
        if (!_outputs.emplace(key, std::move(bytes)).second) Report("", key, "two assets have this key");
    };
    const auto encrypted = [&](const std::string& key, const std::string& file) {
        // Encrypts the text as read, without the byte order mark and without reformatting the
        // JSON.
        auto cipher = encryptor.Encrypt(FindSource(file)->Text);
        if (!cipher) {
            Report(file, "", "encryption failed (is the table pass phrase set?)");
            return;
        }
        put(key, std::move(*cipher));
    };

    std::vector<std::string> data{WordCheckListName, GameRuleName};
    for (const TableType* type : TableList::TableTypes()) {
        // Record types that share a datum give the same name twice; packing it twice would be
        // reported as two assets with one key.
        if (std::find(data.begin(), data.end(), type->DataName()) == data.end()) data.push_back(type->DataName());
    }
    for (const auto& name : data) encrypted(tablePrefix + name + tableSuffix, TablesDir + name + ".json");
    // The policy tables have fixed keys, because a key built from a policy row could not be known
    // before the policy table is read.
    encrypted(NormalPolicyKey, NormalPolicyFile);
    encrypted(ElementaryPolicyKey, ElementaryPolicyFile);
    // The title screen loads the language table alone, as an application asset.
    const std::string languages = "LocalizationInfoTable";
    // This is the same table as above, under a second key that starts with the prefix of the
    // elementary table's App row.
    encrypted(appPrefix + "Tables/" + languages + ".json.txt" + appSuffix, TablesDir + languages + ".json");

    std::string sourceCode;
    for (const auto& info : Client::LocalizationInfo::Table()->Values()) {
        if (info && info->Language == LanguageCode::Korean) sourceCode = info->KeyCode;
    }
    const auto [scriptPrefix, scriptSuffix] = policyRow(NormalPolicyFile, "EventScript");
    const auto [stageUiPrefix, stageUiSuffix] = policyRow(NormalPolicyFile, "UiPrefabStageEvent");
    const auto [objectPrefix, objectSuffix] = policyRow(NormalPolicyFile, "SObject");
    for (const auto& source : _sources) {
        if (StartsWith(source->File, ScriptsDir)) {
            // Scripts are named by the event id alone.
            const std::string name = source->File.substr(std::string(ScriptsDir).size(),
                                                         source->File.size() - std::string(ScriptsDir).size() - 5);
            put(scriptPrefix + name + scriptSuffix, source->Text);
        }
        if (source->File == PicturesFile) put(stageUiPrefix + PicturesAssetName + stageUiSuffix, source->Text);
        if (source->File == BonesFile) put(objectPrefix + CombatEntryBoneContainer::kAssetName + objectSuffix, source->Text);
    }
    for (const auto& source : _sources) {
        if (!StartsWith(source->File, LocalizationDir)) continue;
        // The stage-event texts keep ".json" in their asset name.
        const std::string name = EndsWith(source->File, ".json")
                                     ? source->File.substr(std::string(LocalizationDir).size())
                                     : source->File.substr(std::string(LocalizationDir).size(),
                                                           source->File.size() - std::string(LocalizationDir).size() - 4);
        // The texts go in unchanged, whether they are translations, overlays or stage-event texts.
        put(localizationPrefix + name + localizationSuffix, source->Text);
        // The translation tables are also read at first start, from the application's own assets.
        if (StartsWith(name, TranslationPrefix))
            put(appPrefix + "Localization/" + name + ".txt" + appSuffix, source->Text);
    }
    // Switching back to the source language must restore every text another language replaced.
    for (const auto& [dataName, rows] : _overlaidFields) {
        const auto& table = *_loader->DataTables().At(dataName);
        std::string text;
        for (const auto& [id, fields] : rows) {
            const std::shared_ptr<void> row = table.TryGetValue(id);
            for (const auto& [fieldName, count] : fields) {
                const TextField* field = table.ValueType().FindTextField(fieldName);
                std::vector<std::string> values;
                if (field->FieldKind == TextField::Kind::Text) {
                    values.push_back(field->GetText(row.get()).value_or(""));
                } else {
                    // Takes the whole list in its order, since the position of a line decides
                    // which text of the field it sets.
                    values = field->GetTexts(row.get());
                }
                for (const auto& value : values) {
                    // An empty text cannot be written (the game skips such lines).
                    if (value.empty()) continue;
                    const std::string escaped = Escape(value);
                    // The source column and the text column are the same here, so the line puts
                    // the table's own text back: {DataName}.{Id}.{Field}, TAB, text, TAB, text.
                    text += Format("{0}.{1}.{2}\t{3}\t{3}\n", dataName, id, fieldName, escaped);
                }
            }
        }
        put(localizationPrefix + dataName + "@" + sourceCode + localizationSuffix, std::move(text));
    }
}

// Writes _outputs to a folder beside the target and then puts it in the target's place, so a
// failure while writing leaves the earlier assets untouched. Pack calls it only when _problems is
// empty.
void ContentPacker::WriteOutputs() {
    std::error_code error;
    // "assets/" must not stage inside itself.
    fs::path target = fs::absolute(_options.AssetDir, error).lexically_normal();
    // "assets/" becomes an absolute path ending in a slash, which has no file name. Appending to
    // it would give "assets/.packing", a folder inside the target; with the slash gone it becomes
    // "assets.packing" beside it.
    if (!target.has_filename()) target = target.parent_path();
    // Only a directory this packer wrote (or an empty or missing one) is replaced.
    if (fs::exists(target, error)) {
        if (!fs::is_directory(target, error)) {
            Report("", "", target.string() + " exists and is not a directory");
            return;
        }
        // The marker file is what tells the packer's own folder from any other; without it a
        // mistyped path could cost the user a whole directory.
        if (!fs::is_empty(target, error) && !fs::exists(target / MarkerFile, error)) {
            Report("", "", target.string() + " is not empty and was not written by the packer; it is left alone");
            return;
        }
    }
    fs::path staging = target;
    staging += ".packing";
    // Removes what an interrupted or failed run left, so no stale file gets into the new set.
    fs::remove_all(staging, error);
    fs::create_directories(staging, error);
    if (error) {
        Report("", "", "cannot create " + staging.string() + ": " + error.message());
        return;
    }
    const auto write = [&](const fs::path& path, const std::string& bytes) {
        // Asset keys may contain '/', so the folders are made as needed. If that fails, the stream
        // cannot open and the test below reports it.
        fs::create_directories(path.parent_path(), error);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) Report("", "", "cannot write " + path.string());
    };
    // Written along with the assets, so the next run recognizes the folder as its own and may
    // replace it.
    write(staging / MarkerFile, "Written by qel-tool pack; replaced as a whole by the next pack.\n");
    for (const auto& [key, bytes] : _outputs) write(staging / key, bytes);
    // Any failed write ends here with the target still in place; the staging folder remains until
    // the next run clears it.
    if (!_problems.empty()) return;
    // A directory cannot be renamed onto one that has contents, so the old target has to go first.
    // This is the step from which the earlier assets no longer exist.
    fs::remove_all(target, error);
    if (error) {
        Report("", "", "cannot replace " + target.string() + ": " + error.message());
        return;
    }
    // Staging lies beside the target under the same parent, so the move is normally a plain rename
    // and copies no files.
    fs::rename(staging, target, error);
    if (error) Report("", "", "cannot move " + staging.string() + " to " + target.string() + ": " + error.message());
}

}  // namespace qel
