/*
 * Checks that ContentPacker accepts the sample content, packs it under the expected keys and
 * reports a broken file by name and path. A test makes a ContentCopy, may damage it, and only then
 * has a packer Check or Pack it; Outputs is read after Check has run. The parameterized test does
 * this once for each entry of Breakages and expects Pack to write nothing. Loaded tables outlive a
 * packer, so the copy clears them when it goes away, along with its directory.
 */
#include "content_packer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/aes_encryptor.h"
#include "data/table_list.h"
#include "platform/json/json.h"

namespace qel {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

constexpr const char* Phrase = "test-phrase-of-27-character";

// A copy of the real sample content in a temporary directory, for one test to break.
class ContentCopy {
  public:
    // mkdtemp writes the name it picked over the six X characters, so root can be set only after
    // the call. The content is copied and not used in place because the tests overwrite and delete
    // files.
    ContentCopy() {
        std::string pattern = (fs::temp_directory_path() / "qel-content-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        root = pattern;
        fs::copy(fs::path(QEL_SOURCE_DIR) / "content", root / "content", fs::copy_options::recursive);
    }
    // Tables are stored per type and not per packer; without this reset the rows of one test would
    // still be there for the next. The removal takes an error code so that a failure to delete
    // doesn't throw from the destructor.
    ~ContentCopy() {
        for (const TableType* type : TableList::TableTypes()) type->StoreTable(nullptr);
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    // Two copies would own the same directory, and the first one destroyed would delete it under
    // the other.
    ContentCopy(const ContentCopy&) = delete;
    ContentCopy& operator=(const ContentCopy&) = delete;

    fs::path Content() const { return root / "content"; }
    fs::path Assets() const { return root / "assets"; }

    // A file that can't be opened reads as an empty string, without an error.
    std::string Read(const std::string& file) const {
        std::ifstream in(Content() / file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Creates the file if it isn't there, which the cases for stray files rely on, but not a
    // missing directory. Binary mode keeps line ends as given, as packed bytes are compared with
    // the source.
    void Write(const std::string& file, const std::string& text) const {
        std::ofstream(Content() / file, std::ios::binary | std::ios::trunc) << text;
    }
    // Rewrites a JSON file after changing its document (comments are not kept).
    void Edit(const std::string& file, const std::function<void(Json&)>& change) const {
        Json document = platform::json::Parse(Read(file));
        change(document);
        Write(file, platform::json::Dump(document, platform::json::Formatting::Indented));
    }

    // Each call gives a new packer with no results of an earlier one. Damage has to be done to the
    // copy before Check or Pack is called.
    ContentPacker Packer() const { return ContentPacker({Content(), Assets(), Phrase}); }

    fs::path root;
};

TEST(ContentPackerTest, TheSampleContentChecksCleanAndEncryptsItsTables) {
    ContentCopy copy;
    ContentPacker packer = copy.Packer();
    const auto problems = packer.Check();
    // Each problem becomes a failure of its own, so the log names them all when the sample content
    // is at fault.
    for (const auto& problem : problems) ADD_FAILURE() << problem.ToString();

    const auto& outputs = packer.Outputs();
    const AesEncryptor decryptor(Phrase, AesEncryptor::KeySize::KeySize128);
    for (const std::string name : {"SkillTable", "GameRule", "WordCheckList", "FateLevelTable"}) {
        const auto it = outputs.find("Assets/AssetDatabase/Tables/" + name + ".json.txt");
        ASSERT_NE(it, outputs.end()) << name;
        // The packed text is the source byte for byte, with its layout and any comments. A failed
        // decryption gives an empty optional, which is unequal to any text.
        EXPECT_EQ(decryptor.Decrypt(it->second), copy.Read("tables/" + name + ".json")) << name;
    }
    for (const char* key : {ContentPacker::NormalPolicyKey, ContentPacker::ElementaryPolicyKey,
                            "Assets/AssetDatabase/App/Tables/LocalizationInfoTable.json.txt"}) {
        // The lookup with at throws for a missing key, so the test stops here first. These three
        // are only checked to decrypt, not for their text.
        ASSERT_TRUE(outputs.count(key)) << key;
        EXPECT_TRUE(decryptor.Decrypt(outputs.at(key)).has_value()) << key;
    }
    // Translations stay plain, once for the first start and once for a language change.
    EXPECT_EQ(outputs.at("Assets/AssetDatabase/App/Localization/NlsString@en.txt"),
              copy.Read("localization/NlsString@en.txt"));
    EXPECT_EQ(outputs.at("Assets/AssetDatabase/Localization/NlsString@en.txt"),
              copy.Read("localization/NlsString@en.txt"));
}

TEST(ContentPackerTest, TheSourceLanguageOverlayRestoresWhatOthersReplace) {
    ContentCopy copy;
    ContentPacker packer = copy.Packer();
    ASSERT_TRUE(packer.Check().empty());
    // This file isn't in the content: the packer makes it from the tables' own text. Source text
    // and translation are the same, so applying it after another language puts the original back.
    const std::string& skills = packer.Outputs().at("Assets/AssetDatabase/Localization/SkillTable@ko.txt");
    EXPECT_THAT(skills, HasSubstr("SkillTable.1030001.Name\t베기\t베기\n"));
    // An array field gets one line per element, in order.
    const std::string& difficulties = packer.Outputs().at("Assets/AssetDatabase/Localization/DifficultyTable@ko.txt");
    // Both lines have the same key, so only their order tells which element each text belongs to.
    const size_t first = difficulties.find("DifficultyTable.2030002.Text\t기본 난이도입니다.");
    const size_t second = difficulties.find("DifficultyTable.2030002.Text\t언제든 선택할 수 있습니다.");
    EXPECT_NE(first, std::string::npos);
    EXPECT_LT(first, second);
    // Only tables another language overlays get one.
    EXPECT_FALSE(packer.Outputs().count("Assets/AssetDatabase/Localization/LocalizationInfoTable@ko.txt"));
}

// One way to damage the content and the problem it must cause. The path is given as the packer
// reports it: from the root of a JSON document, as in [0].Effects[0].Tagret or Stats.AtackLimit,
// as a line number for a text file, or empty for a problem of the whole file. The message is a
// part of the expected one.
struct Breakage {
    const char* name;
    const char* file;
    std::function<void(const ContentCopy&)> apply;
    const char* path;
    const char* message;
};

// The test list shows a case by its name, not as the bytes of the struct.
void PrintTo(const Breakage& breakage, std::ostream* out) {
    *out << breakage.name;
}

class ContentPackerProblemTest : public ::testing::TestWithParam<Breakage> {};

TEST_P(ContentPackerProblemTest, NamesTheFileAndThePath) {
    const Breakage& breakage = GetParam();
    ContentCopy copy;
    breakage.apply(copy);
    ContentPacker packer = copy.Packer();
    // This calls Pack and not Check, because the last expectation is that problems keep it from
    // writing.
    const auto problems = packer.Pack();
    ASSERT_FALSE(problems.empty());
    bool found = false;
    for (const auto& problem : problems) {
        // File and path must match exactly, the message only in part. Further problems are
        // allowed, since one damage can cause several.
        if (problem.File == breakage.file && problem.Path == breakage.path &&
            problem.Message.find(breakage.message) != std::string::npos) {
            found = true;
        }
    }
    std::string all;
    for (const auto& problem : problems) all += problem.ToString() + "\n";
    EXPECT_TRUE(found) << all;
    EXPECT_FALSE(fs::exists(copy.Assets())) << "nothing is written while a problem remains";
}

// Rows and elements are named by their index in the sample content, so inserting or reordering
// rows there can break cases here. DuplicateId, for example, needs the row at index 1 to have the
// id 1040002.
const Breakage Breakages[] = {
    {"UnknownMember", "tables/SkillTable.json",
     [](const ContentCopy& c) { c.Edit("tables/SkillTable.json", [](Json& d) { d[2]["Prerequsite"] = 1; }); },
     "[2].Prerequsite", "unknown member 'Prerequsite'"},
    {"NestedUnknownMember", "tables/SkillTable.json",
     [](const ContentCopy& c) {
         c.Edit("tables/SkillTable.json", [](Json& d) { d[0]["Effects"][0]["Tagret"] = "Ally"; });
     },
     "[0].Effects[0].Tagret", "unknown member"},
    {"BadGoodsText", "tables/CharacterTable.json",
     [](const ContentCopy& c) {
         c.Edit("tables/CharacterTable.json", [](Json& d) { d[0]["Supplies"][1] = "k:1030002"; });
     },
     "[0].Supplies[1]", "GoodsJsonConverter:k:1030002"},
    {"BadGoodsInAWeightedEntry", "tables/RewardTable.json",
     [](const ContentCopy& c) { c.Edit("tables/RewardTable.json", [](Json& d) {
                                    // A weighted entry is a pair of value and weight. Bad goods in
                                    // it are reported at the entry, [0].Rewards[3], and not at its
                                    // first element.
                                    d[0]["Rewards"][3] = {"Q:1", 2};
                                }); },
     "[0].Rewards[3]", "GoodsJsonConverter:Q:1"},
    {"WeightedEntryOfThree", "tables/MonsterTable.json",
     [](const ContentCopy& c) {
         c.Edit("tables/MonsterTable.json", [](Json& d) { d[1]["Skill"][0] = {1030024, 2, 1}; });
     },
     "[1].Skill[0]", "ProbItem<ProbInt>"},
    {"BadSharedGoods", "tables/ShopProductTable.json",
     [](const ContentCopy& c) {
         // The message has a PellanSupport prefix that BadGoodsText doesn't expect, so the case
         // also shows which converter read the shop goods.
         c.Edit("tables/ShopProductTable.json", [](Json& d) { d[0]["Goods"][0] = "F:1070001"; });
     },
     "[0].Goods[0]", "PellanSupport.GoodsJsonConverter:F:1070001"},
    {"BadEnumerationName", "tables/SkillTable.json",
     [](const ContentCopy& c) { c.Edit("tables/SkillTable.json", [](Json& d) { d[4]["Grade"] = "Legend"; }); },
     "[4].Grade", "Legend"},
    {"DuplicateId", "tables/EmblemTable.json",
     [](const ContentCopy& c) { c.Edit("tables/EmblemTable.json", [](Json& d) { d[3]["Id"] = d[1]["Id"]; }); },
     "[3].Id", "duplicate id 1040002 (first at [1])"},
    {"RowWithoutId", "tables/ItemTable.json",
     [](const ContentCopy& c) { c.Edit("tables/ItemTable.json", [](Json& d) { d[2].erase("Id"); }); }, "[2]", "no Id"},
    {"BrokenAlias", "tables/MonsterTable.json",
     [](const ContentCopy& c) {
         c.Edit("tables/MonsterTable.json", [](Json& d) { d[5]["Reward"] = "Reward:2020003:보스의 보믈"; });
     },
     "[5].Reward", "the alias 'Reward:2020003:보스의 보믈' names no row"},
    {"GoodsWithoutARow", "tables/ItemTable.json",
     [](const ContentCopy& c) {
         c.Edit("tables/ItemTable.json", [](Json& d) { d[0]["Effects"][0] = "V:1019999:30"; });
     },
     "[0].Effects[0]", "the goods 'V:1019999:30' names no row"},
    {"MonsterSkillWithoutARow", "tables/MonsterTable.json",
     [](const ContentCopy& c) { c.Edit("tables/MonsterTable.json", [](Json& d) { d[0]["Skill"][1][0] = 1039999; }); },
     "[0].Skill[1][0]", "the skill 1039999 does not exist"},
    {"ConditionWithoutOperator", "tables/StageEventTable.json",
     [](const ContentCopy& c) {
         // One equals sign is not an operator, so the condition itself is reported and not what is
         // inside it.
         c.Edit("tables/StageEventTable.json", [](Json& d) { d[1]["Conditions"][0] = {{"=", {{"Act", 1}}}}; });
     },
     "[1].Conditions[0]", "names no operator"},
    {"SubjectThatRefusesItsOperator", "tables/StageEventTable.json",
     [](const ContentCopy& c) {
         // The expected message is empty, and find locates an empty text at 0 in any message, so
         // only file and path decide here.
         c.Edit("tables/StageEventTable.json", [](Json& d) { d[1]["Conditions"][0] = {{"==", {{"Hp", 1}}}}; });
     },
     "[1].Conditions[0]", ""},
    {"GameRuleUnknownMember", "tables/GameRule.json",
     [](const ContentCopy& c) { c.Edit("tables/GameRule.json", [](Json& d) { d["Stats"]["AtackLimit"] = 9; }); },
     "Stats.AtackLimit", "unknown member"},
    {"GameRuleBadMapKey", "tables/GameRule.json",
     [](const ContentCopy& c) {
         // The map is keyed by event id, so a key that is no number is refused; the path ends in
         // the key itself.
         c.Edit("tables/GameRule.json", [](Json& d) { d["PlayLog"]["EarningPointByEventId"]["ten"] = 1; });
     },
     "PlayLog.EarningPointByEventId.ten", "bad key"},
    {"EmptyForbiddenWord", "tables/WordCheckList.json",
     [](const ContentCopy& c) { c.Write("tables/WordCheckList.json", R"(["admin", ""])"); }, "[1]", "non-empty"},
    {"MissingTable", "tables/RewardedAdTable.json",
     [](const ContentCopy& c) { fs::remove(c.Content() / "tables/RewardedAdTable.json"); }, "", "is missing"},
    {"MalformedJson", "tables/ValueTable.json",
     [](const ContentCopy& c) { c.Write("tables/ValueTable.json", R"([{"Id": 1010001,}])"); }, "", "JSON"},
    {"PolicyWithoutTableRow", "asset_policy/AssetPolicyTable.json",
     [](const ContentCopy& c) { c.Edit("asset_policy/AssetPolicyTable.json", [](Json& d) { d.erase(2); }); }, "",
     "no row for the category Table"},
    {"PolicyWithTwoRowsOfACategory", "asset_policy/AssetPolicyTable.json",
     [](const ContentCopy& c) {
         // Row 2 is the one for Table, as PolicyWithoutTableRow shows, so row 4 is now the second
         // and is the one reported.
         c.Edit("asset_policy/AssetPolicyTable.json", [](Json& d) { d[4]["Category"] = "Table"; });
     },
     "[4].Category", "a second row for Table"},
    {"PolicyKeysThatDiffer", "asset_policy/AppAssetPolicyTable.json",
     [](const ContentCopy& c) {
         // Only the app policy gets the new suffix. The two policy tables then give different keys
         // for Localization, which is no fault of a single row, so the path is empty.
         c.Edit("asset_policy/AppAssetPolicyTable.json", [](Json& d) { d[1]["KeySuffix"] = ".text"; });
     },
     "", "the keys of Localization differ"},
    {"StaleTranslation", "localization/SkillTable@en.txt",
     [](const ContentCopy& c) {
         std::string text = c.Read("localization/SkillTable@en.txt");
         text.replace(text.find("\t베기\t"), std::string("\t베기\t").size(), "\t베기기\t");
         c.Write("localization/SkillTable@en.txt", text);
     },
     "line 1", "stale"},
    {"OverlayOfAFieldThatIsNotText", "localization/ItemTable@en.txt",
     [](const ContentCopy& c) { c.Write("localization/ItemTable@en.txt", "ItemTable.1050001.Grade\tCommon\tX\n"); },
     "line 1", "has no text field Grade"},
    {"OverlayOfAMissingRow", "localization/ItemTable@en.txt",
     [](const ContentCopy& c) { c.Write("localization/ItemTable@en.txt", "ItemTable.1050999.Name\t없음\tNothing\n"); },
     "line 1", "no row with the id 1050999"},
    {"OverlayLineWithoutText", "localization/ItemTable@en.txt",
     [](const ContentCopy& c) { c.Write("localization/ItemTable@en.txt", "ItemTable.1050001.Name\t치유 물약\n"); },
     "line 1", "the game skips this line"},
    {"OverlayOfAnUnknownTable", "localization/SpellTable@en.txt",
     [](const ContentCopy& c) { c.Write("localization/SpellTable@en.txt", "SpellTable.1.Name\ta\tb\n"); }, "",
     "no loaded table has the data name SpellTable"},
    {"HandWrittenSourceOverlay", "localization/SkillTable@ko.txt",
     [](const ContentCopy& c) { c.Write("localization/SkillTable@ko.txt", "SkillTable.1030001.Name\t베기\t베기\n"); },
     "", "the packer writes this file"},
    {"TranslationKeyTwice", "localization/NlsString@en.txt",
     [](const ContentCopy& c) {
         // Put first, so the table's own first line is the second translation whatever the table's length.
         c.Write("localization/NlsString@en.txt", "알림\tNotice again\n" + c.Read("localization/NlsString@en.txt"));
     },
     "line 2", "the key is already translated at line 1"},
    {"SymbolicKeyMissingInALanguage", "localization/NlsString@ko.txt",
     [](const ContentCopy& c) {
         // The key is added to the English file, but the problem is expected at the Korean one,
         // which lacks it.
         c.Write("localization/NlsString@en.txt", c.Read("localization/NlsString@en.txt") + "@Extra.Key\tExtra\n");
     },
     "", "no text for @Extra.Key"},
    {"TranslationLineWithoutTab", "localization/NlsString@en.txt",
     [](const ContentCopy& c) {
         c.Write("localization/NlsString@en.txt", "알림 Notice\n" + c.Read("localization/NlsString@en.txt"));
     },
     "line 1", "no TAB"},
    {"StrayFile", "tables/notes.txt", [](const ContentCopy& c) { c.Write("tables/notes.txt", "todo"); }, "",
     "not a content file"},
    {"MonsterWithoutSkills", "tables/MonsterTable.json",
     [](const ContentCopy& c) { c.Edit("tables/MonsterTable.json", [](Json& d) { d[0]["Skill"] = Json::array(); }); },
     "[0].Skill", "at least one skill"},
    {"PriceInTheEventTable", "tables/StageEventTable.json",
     [](const ContentCopy& c) {
         // Spend is accepted in the choices of a script, but here it doesn't count as an operator.
         c.Edit("tables/StageEventTable.json",
                [](Json& d) { d[0]["Conditions"] = platform::json::Parse(R"([{"Spend": {"Hp": 1}}])"); });
     },
     "[0].Conditions[0]", "the condition names no operator"},
    {"EventConditionWithoutSubject", "tables/StageEventTable.json",
     [](const ContentCopy& c) {
         // The operator is known and only its subject is missing, so the path goes one step
         // further, to ==.
         c.Edit("tables/StageEventTable.json", [](Json& d) { d[0]["Conditions"] = platform::json::Parse(R"([{"==": {}}])"); });
     },
     "[0].Conditions[0].==", "names no subject"},
    {"ScriptMissing", "scripts/10100001.json",
     [](const ContentCopy& c) { fs::remove(c.Content() / "scripts/10100001.json"); }, "", "every stage event needs a script"},
    {"ScriptOfNoEvent", "scripts/10109999.json",
     [](const ContentCopy& c) { c.Write("scripts/10109999.json", R"({"Contents": []})"); }, "", "named {id}.json"},
    {"ScriptAliasOfNoRow", "scripts/10100001.json",
     [](const ContentCopy& c) {
         c.Write("scripts/10100001.json", R"({"Contents": [{"Do": {"Fight": "Monster:2010001:없는 이름"}}]})");
     },
     "Contents[0].Do.Fight", "names no row"},
    {"ScriptTextMissing", "scripts/10100001.json",
     [](const ContentCopy& c) { c.Write("scripts/10100001.json", R"({"Contents": [{"Text": "", "NlsOrder": 999}]})"); },
     "Contents[0]", "no text 10100001.999 in NlsStageEvent@en.json"},
    {"ScriptPictureOfNoSprite", "scripts/10100001.json",
     [](const ContentCopy& c) { c.Write("scripts/10100001.json", R"({"Contents": [{"Image": "Mine/nothing"}]})"); },
     "Contents[0].Image", "has no sprite 'nothing'"},
    {"ScriptOperatorTheSubjectRefuses", "scripts/10100001.json",
     [](const ContentCopy& c) {
         // An operator that Gold refuses is a fault of the whole condition; the path stops there,
         // while the one for a negative price leads down to Spend.Hp.
         c.Write("scripts/10100001.json", R"({"Contents": [{"Choice": [{"Conditions": [{"==": {"Gold": 1}}]}]}]})");
     },
     "Contents[0].Choice[0].Conditions[0]", "does not allow the operator"},
    {"ScriptNegativePrice", "scripts/10100001.json",
     [](const ContentCopy& c) {
         c.Write("scripts/10100001.json", R"({"Contents": [{"Choice": [{"Conditions": [{"Spend": {"Hp": -4}}]}]}]})");
     },
     "Contents[0].Choice[0].Conditions[0].Spend.Hp", "a price below 0"},
    {"ScriptFlagOfNoRow", "scripts/10100001.json",
     [](const ContentCopy& c) { c.Write("scripts/10100001.json", R"({"Contents": [{"Do": {"Flag": "F:1079999"}}]})"); },
     "Contents[0].Do.Flag", "names no row"},
    {"BonesMissing", "pictures/CombatEntryBoneContainer.json",
     [](const ContentCopy& c) { fs::remove(c.Content() / "pictures/CombatEntryBoneContainer.json"); }, "",
     "is missing"},
    {"BonesNotTheStoredForm", "pictures/CombatEntryBoneContainer.json",
     [](const ContentCopy& c) {
         // A position of two numbers keeps the whole file from being read, so there is no path to
         // a bone.
         c.Write("pictures/CombatEntryBoneContainer.json",
                 R"({"Bones": [{"Key": "1060001", "Head": {"Position": [1, 2]}}]})");
     },
     "", "needs three numbers"},
    {"BoneOfNoPicture", "pictures/CombatEntryBoneContainer.json",
     [](const ContentCopy& c) {
         c.Write("pictures/CombatEntryBoneContainer.json", R"({"Bones": [{"Key": "2010001_bat"}]})");
     },
     "Bones[0]", "the picture of no character or monster"},
    {"BoneKeyTwice", "pictures/CombatEntryBoneContainer.json",
     [](const ContentCopy& c) {
         // The first entry with a key is accepted and the second one reported, as for duplicate
         // ids.
         c.Write("pictures/CombatEntryBoneContainer.json", R"({"Bones": [{"Key": "1060001"}, {"Key": "1060001"}]})");
     },
     "Bones[1]", "given twice"},
    {"StageEventTextsOfNoEvent", "localization/NlsStageEvent@en.json",
     [](const ContentCopy& c) {
         c.Edit("localization/NlsStageEvent@en.json", [](Json& d) { d["10109999"] = platform::json::Parse(R"({"1": "x"})"); });
     },
     "10109999", "no stage event"},
};

// Test names may hold only letters, digits and underscores and must differ, so a new case needs a
// name of that form that no other case has.
INSTANTIATE_TEST_SUITE_P(Breakages, ContentPackerProblemTest, ::testing::ValuesIn(Breakages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ContentPackerTest, ScriptsAndTheirTextsArePackedUnderTheirCategories) {
    ContentCopy copy;
    ContentPacker packer = copy.Packer();
    ASSERT_TRUE(packer.Check().empty());
    const auto& outputs = packer.Outputs();
    ASSERT_TRUE(outputs.count("Assets/AssetDatabase/EventScripts/10100001.json"));
    // Scripts are compared without decrypting: unlike tables they are packed as plain text.
    EXPECT_EQ(outputs.at("Assets/AssetDatabase/EventScripts/10100001.json"), copy.Read("scripts/10100001.json"));
    EXPECT_TRUE(outputs.count("Assets/AssetDatabase/Localization/NlsStageEvent@ko.json.txt"));
    EXPECT_TRUE(outputs.count("Assets/AssetDatabase/Localization/NlsStageEvent@en.json.txt"));
    EXPECT_TRUE(outputs.count("UI/StageEvent/IllustContainerMap"));
    ASSERT_TRUE(outputs.count("Assets/Vrel/UI/SObjects/Battle/CombatEntryBoneContainer.asset"));
    EXPECT_EQ(outputs.at("Assets/Vrel/UI/SObjects/Battle/CombatEntryBoneContainer.asset"),
              copy.Read("pictures/CombatEntryBoneContainer.json"));
}

TEST(ContentPackerTest, ReplacesOnlyADirectoryItWrote) {
    ContentCopy copy;
    // The directory exists without the packer's marker file, so Pack must refuse it and leave its
    // content alone.
    fs::create_directories(copy.Assets());
    std::ofstream(copy.Assets() / "precious.txt") << "keep me";
    auto problems = copy.Packer().Pack();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_THAT(problems[0].Message, HasSubstr("was not written by the packer"));
    EXPECT_TRUE(fs::exists(copy.Assets() / "precious.txt"));

    fs::remove_all(copy.Assets());
    // With the directory gone, Pack makes it and leaves the marker, by which the later calls may
    // replace it.
    ASSERT_TRUE(copy.Packer().Pack().empty());
    EXPECT_TRUE(fs::exists(copy.Assets() / ContentPacker::MarkerFile));
    // A later pack replaces the whole directory: what the content no longer holds is gone.
    std::ofstream(copy.Assets() / "stale.txt") << "from an older pack";
    ASSERT_TRUE(copy.Packer().Pack().empty());
    EXPECT_FALSE(fs::exists(copy.Assets() / "stale.txt"));
    EXPECT_TRUE(fs::exists(copy.Assets() / "Assets/AssetDatabase/Tables/SkillTable.json.txt"));

    // A directory named with a trailing separator is the same directory.
    ContentPacker slash({copy.Content(), copy.Assets().string() + "/", Phrase});
    // A path that ends in a separator has an empty file name in std::filesystem, so a neighbour's
    // name made by appending to it would land inside the directory.
    ASSERT_TRUE(slash.Pack().empty());
    EXPECT_TRUE(fs::exists(copy.Assets() / "Assets/AssetDatabase/Tables/SkillTable.json.txt"));
}

}  // namespace
}  // namespace qel
