/*
 * Tests the shared Goods, a plain value compared by its fields, with a None kind and an Empty
 * constant in place of an optional. TryParse answers with a bool and fills its second argument,
 * which a failed parse sets to Empty. Reading JSON uses the same text form but throws on a text
 * that does not parse.
 */
#include "data/pellan_support/goods.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/errors.h"
#include "core/json_helper.h"

namespace qel::Vrel::PellanSupport::GameCommon::Data {
namespace {

struct Holder {
    Goods Reward;
    std::vector<Goods> List;

    static auto Members() {
        return DeclareRecord<Holder>("Test.SharedGoodsHolder", Member("Reward", &Holder::Reward),
                                     Member("List", &Holder::List));
    }
};

TEST(PellanSupportGoodsTest, ParsesTheSharedKinds) {
    struct Case {
        const char* text;
        Goods expected;
    };
    // None reads with id 0 whatever the text says, so "None:5:2" drops the 5 and keeps the count
    // 2. The 9 in "R:0:4:9" comes after the count and is ignored.
    for (const Case& c :
         {Case{"C:1060003", {GoodsType::Character, 1060003, 1}},
          Case{"V:1010001:300", {GoodsType::Value, 1010001, 300}}, Case{"None:0", {GoodsType::None, 0, 1}},
          Case{"None:5:2", {GoodsType::None, 0, 2}}, Case{"R:0:4:9", {GoodsType::SkillRecovery, 0, 4}}}) {
        // Starts from values that no case expects, so a parse that leaves its argument unwritten
        // is caught.
        Goods goods{GoodsType::Item, 7, 7};
        EXPECT_TRUE(Goods::TryParse(c.text, goods)) << c.text;
        EXPECT_EQ(goods, c.expected) << c.text;
    }
    // A count that is no number, as in "V:1:abc", only returns false here and does not throw.
    for (const char* text : {"F:1070001:1", "X:1", "V", "V:1:abc", "V:abc", "v:1", "None:x"}) {
        Goods goods{GoodsType::Item, 7, 7};
        EXPECT_FALSE(Goods::TryParse(text, goods)) << text;
        EXPECT_EQ(goods, Goods::Empty) << text;
    }
}

TEST(PellanSupportGoodsTest, TextFormEqualityAndHash) {
    EXPECT_EQ(Goods::Empty.ToString(), "None");
    EXPECT_EQ((Goods{GoodsType::Scenario, 1080002, 1}).ToString(), "O:1080002:1");
    const Goods a{GoodsType::Value, 1010001, 5};
    EXPECT_TRUE(a == (Goods{GoodsType::Value, 1010001, 5}));
    EXPECT_TRUE(a != (Goods{GoodsType::Value, 1010002, 5}));
    // The hash is the OR of the kind's 101, the id and the count, here 1010037. The bits of 5 are
    // already in 101, so counts 1, 4 and 5 hash alike and equality has to tell them apart.
    EXPECT_EQ(std::hash<Goods>()(a), static_cast<size_t>(101 | 1010001 | 5));
}

TEST(PellanSupportGoodsTest, JsonReadsTextsOnlyAndFailsWithItsOwnMessage) {
    const auto holder =
        JsonHelper::DeserializeObject<Holder>(R"({"Reward": "O:1080002", "List": [3, "", null, "C:1060001"]})");
    EXPECT_EQ(holder.Reward, (Goods{GoodsType::Scenario, 1080002, 1}));
    ASSERT_EQ(holder.List.size(), 4u);
    // A number, an empty text and null read as Empty without an error and keep their place in the
    // list.
    EXPECT_EQ(holder.List[0], Goods::Empty);
    EXPECT_EQ(holder.List[1], Goods::Empty);
    EXPECT_EQ(holder.List[2], Goods::Empty);
    EXPECT_EQ(holder.List[3], (Goods{GoodsType::Character, 1060001, 1}));
    try {
        JsonHelper::DeserializeObject<Holder>(R"({"Reward": "F:1070001:1"})");
        ADD_FAILURE();
    } catch (const JsonSerializationError& e) {
        EXPECT_STREQ(e.what(), "PellanSupport.GoodsJsonConverter:F:1070001:1");
    }
    Holder written;
    written.Reward = {GoodsType::Value, 1010001, 300};
    // List is empty and is left out of the output altogether.
    EXPECT_EQ(JsonHelper::SerializeObject(written), R"({"Reward":"V:1010001:300"})");
}

}  // namespace
}  // namespace qel::Vrel::PellanSupport::GameCommon::Data
