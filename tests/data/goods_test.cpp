/*
 * Checks the text form of goods, a kind letter, an id and a count joined by colons, both when it
 * is parsed directly or from JSON and when it is written back. The later tests read the grade,
 * class and display of goods, which are looked up by id in the table of their kind, first with no
 * rows and then with rows loaded through testing::DesignTables. The last test pins the letters and
 * the order of the kinds.
 */
#include "data/goods.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/errors.h"
#include "core/json_helper.h"
#include "data/character.h"
#include "data/design_tables.h"
#include "data/skill.h"
#include "data/value.h"

namespace qel::GameCommon::Data {
namespace {

// Holds goods as a single member and as list elements, so the converter is run in both places.
struct Holder {
    std::optional<Goods> Reward;
    std::vector<std::optional<Goods>> List;

    static auto Members() {
        return DeclareRecord<Holder>("Test.GoodsHolder", Member("Reward", &Holder::Reward),
                                     Member("List", &Holder::List));
    }
};

TEST(GoodsTest, ParsesKindIdAndOptionalCount) {
    struct Case {
        const char* text;
        const GoodsType* kind;
        int32_t id;
        int32_t count;
    };
    // A missing count reads as 1, a part after the count, such as the 7, is ignored, and spaces
    // around the count are skipped, so " -3 " gives -3.
    for (const Case& c :
         {Case{"V:1010003", &GoodsType::Value, 1010003, 1}, Case{"V:1010003:50", &GoodsType::Value, 1010003, 50},
          Case{"V:1010003:50:7", &GoodsType::Value, 1010003, 50}, Case{"R:0:2", &GoodsType::SkillRecovery, 0, 2},
          Case{"F:1070001: -3 ", &GoodsType::StageEventFlag, 1070001, -3},
          Case{"O:1080002", &GoodsType::Scenario, 1080002, 1}}) {
        const auto goods = GoodsConverter::TryParse(c.text);
        ASSERT_TRUE(goods) << c.text;
        // Kinds are compared by address, as each one is a single static object of GoodsType.
        EXPECT_EQ(goods->Type, c.kind) << c.text;
        EXPECT_EQ(goods->Id, c.id) << c.text;
        EXPECT_EQ(goods->Count, c.count) << c.text;
    }
}

TEST(GoodsTest, BadTextsFailWithTheConverterMessageAndBadCountsWithTheNumberError) {
    // Kind letters are case sensitive, so "v" is unknown. A wrong kind, a missing id and an id
    // that is no number all give no goods without a throw.
    for (const char* text : {"v:1010003:5", "X:1:1", "V", "V:abc", ""}) {
        EXPECT_FALSE(GoodsConverter::TryParse(text)) << text;
    }
    // The empty text is left out of this list because JSON reads it as no goods, not as an error.
    for (const char* text : {"v:1010003:5", "X:1:1", "V", "V:abc"}) {
        try {
            JsonHelper::DeserializeObject<Holder>(std::string(R"({"Reward": ")") + text + "\"}");
            ADD_FAILURE() << text;
        } catch (const JsonSerializationError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("GoodsJsonConverter:") + text);
        }
    }
    // The count is parsed before the kind is looked at, and its error is the parser's own.
    EXPECT_THROW(GoodsConverter::TryParse("V:1010003:abc"), FormatError);
    EXPECT_THROW(GoodsConverter::TryParse("X:1:abc"), FormatError);
    // 99999999999 is above the int32 maximum of 2147483647, and the OverflowError comes through
    // the JSON reader with its type unchanged.
    EXPECT_THROW(JsonHelper::DeserializeObject<Holder>(R"({"Reward": "V:1:99999999999"})"), OverflowError);
}

TEST(GoodsTest, NonTextTokensAndEmptyTextReadAsNoGoods) {
    const auto holder =
        JsonHelper::DeserializeObject<Holder>(R"({"Reward": null, "List": [5, "", null, "S:1020001", true]})");
    EXPECT_FALSE(holder.Reward);
    // Tokens that give no goods still keep their place, so five tokens make five elements and the
    // indexes match the data.
    ASSERT_EQ(holder.List.size(), 5u);
    EXPECT_FALSE(holder.List[0]);
    EXPECT_FALSE(holder.List[1]);
    EXPECT_FALSE(holder.List[2]);
    ASSERT_TRUE(holder.List[3]);
    EXPECT_EQ(holder.List[3]->ToString(), "S:1020001:1");
    EXPECT_FALSE(holder.List[4]);
    // A bare number is not taken for an id, even one that would be valid inside a text.
    EXPECT_FALSE(JsonHelper::DeserializeObject<Holder>(R"({"Reward": 1010003})").Reward);
}

TEST(GoodsTest, WritesItsTextAlwaysWithTheCount) {
    Holder holder;
    holder.Reward = Goods(GoodsType::Skill, 1030012, 1);
    holder.List = {Goods::MakeValue(1010003, 50), std::nullopt};
    // The count may be left out when reading but is written even when it is 1. An empty element is
    // written as null, so the list keeps its length.
    EXPECT_EQ(JsonHelper::SerializeObject(holder), R"({"Reward":"K:1030012:1","List":["V:1010003:50",null]})");
}

TEST(GoodsTest, NumericStringShowsEmblemLevels) {
    // For an emblem the count is shown as a level; for a value it is shown as the plain number.
    EXPECT_EQ(GoodsConverter::TryParse("E:1040003:2")->NumericString(), "2Lv");
    EXPECT_EQ(GoodsConverter::TryParse("V:1010003:50")->NumericString(), "50");
}

TEST(GoodsTest, MissingRowsFallBackToEmptyDisplayAndNoneOrAll) {
    // No table is loaded in this test, so the lookups by id miss. Display still returns an object,
    // with empty texts, where a null would crash the calls below.
    const Goods skill(GoodsType::Skill, 1030099, 1);
    EXPECT_EQ(skill.Grade(), GradeType::None);
    EXPECT_EQ(skill.Class(), ClassType::None);
    EXPECT_EQ(skill.Display()->GetName(), "");
    EXPECT_EQ(skill.Display()->GetImage(), "");
    EXPECT_EQ(skill.Display()->GetDescription(), "");
    EXPECT_EQ(Goods(GoodsType::Character, 1060009, 1).Class(), ClassType::None);
    // A skill or character without its row answers None, while a value answers All.
    EXPECT_EQ(Goods::MakeValue(1010003, 1).Class(), ClassType::All);
    EXPECT_EQ(Goods(GoodsType::Scenario, 1080001, 1).Grade(), GradeType::None);
}

TEST(GoodsTest, KindsLookTheirRowsUp) {
    testing::DesignTables tables;
    // The skill's class is written as the number 1 and the character's by name; both forms must
    // read.
    tables.Load<Skill>(R"([{"Id": 1030012, "Name": "Cleave", "Text": "Hits.", "Grade": "Epic", "Class": 1}])");
    tables.Load<Character>(R"([{"Id": 1060002, "Name": "Ranger", "Class": "Hunter", "Desc": "Quick."}])");
    tables.Load<Value>(R"([{"Id": 1010003, "Name": "Gold", "Desc": "Coins."}])");

    const Goods skill(GoodsType::Skill, 1030012, 1);
    EXPECT_EQ(skill.Grade(), GradeType::Epic);
    EXPECT_EQ(skill.Class(), ClassType::Warrior);
    EXPECT_EQ(skill.Display()->GetName(), "Cleave");
    // A skill's image is its id as text. A value has no image even when its row is found, as
    // checked below.
    EXPECT_EQ(skill.Display()->GetImage(), "1030012");
    EXPECT_EQ(skill.Display()->GetDescription(), "Hits.");
    EXPECT_EQ(Goods(GoodsType::Character, 1060002, 1).Class(), ClassType::Hunter);
    EXPECT_EQ(Goods(GoodsType::Character, 1060002, 1).Display()->GetDescription(), "Quick.");
    EXPECT_EQ(Goods::MakeValue(1010003, 5).Display()->GetImage(), "");
    EXPECT_EQ(Goods::MakeValue(1010003, 5).Display()->GetDescription(), "Coins.");
}

TEST(GoodsTypeTest, NineKindsInOrderFoundByLetter) {
    std::string letters;
    // The letters are joined in the order GetAll gives, so a kind that is added, moved or renamed
    // changes the string.
    for (const GoodsType* kind : Enumeration::GetAll<GoodsType>()) letters += std::string(kind->Name());
    EXPECT_EQ(letters, "VSKREICFO");
    EXPECT_EQ(&Enumeration::FromDisplayName<GoodsType>("R"), &GoodsType::SkillRecovery);
    EXPECT_EQ(GoodsType::SkillRecovery.Id(), -103);
    EXPECT_EQ(GoodsType::StageEventFlag.Alias(), "StageEventFlag");
    // K is a kind and k is not. This lookup throws on an unknown letter, where TryParse returns
    // nothing.
    EXPECT_THROW(Enumeration::FromDisplayName<GoodsType>("k"), InvalidOperationError);
}

}  // namespace
}  // namespace qel::GameCommon::Data
