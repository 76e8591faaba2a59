/*
 * Checks that a message type, its short name, its numeric id and its varint bytes lead to one
 * another through the alias table and the catalogue. The first test sends literal rows through
 * both lookups, and the second compares the include fields of the session requests. The third
 * leaves the fixed ids aside and builds small type modules to exercise the rule that derives an id
 * from a name's hash. Expected values are literals, so a changed id fails here.
 */
#include "protocol/message_catalogue.h"

#include <gtest/gtest.h>

#include <string>

#include "base/errors.h"
#include "core/type_alias_table.h"
#include "frame_bytes.h"
#include "protocol/binary_encoded_int.h"
#include "protocol/memory_stream.h"
#include "protocol/message/pq_enter_shop.h"
#include "protocol/message/session_message_base.h"
#include "protocol/packet_serializer_base.h"

namespace qel {
namespace {

using Data = Pellan::Core::Message::PacketSerializerBase::Data;

TEST(MessageCatalogueTest, FixedMessageIds) {
    struct Row {
        const char* name;
        int32_t id;
        // Seven bits per byte, lowest group first, with the high bit set while more bytes follow.
        // 209070 is 46 + 97 * 128 + 12 * 16384, so the groups 2E 61 0C are written as AE E1 0C.
        const char* varint;
    };
    const Row rows[] = {
        {"PcFirst", 1, "01"},
        {"PcUserContextOverwrite", 1295442, "D2 88 4F"},
        {"PcUserContextChange", 2069777, "91 AA 7E"},
        {"PqLogin", 209070, "AE E1 0C"},
        {"PrLogin", 1595727, "CF B2 61"},
        {"PqPrepareWatchingAd", 1551006, "9E D5 5E"},
        {"PqApplyPlayLogContextChange", 1058718, "9E CF 40"},
        {"PqRefreshReward", 780425, "89 D1 2F"},
        {"PqRefreshRewardWithAd", 173578, "8A CC 0A"},
        {"PqEnterShop", 1510829, "AD 9B 5C"},
        {"PqBuyCashProductPrepare", 1389748, "B4 E9 54"},
        {"PrBuyCashProductPrepare", 98133, "D5 FE 05"},
        {"PqBuyCashProductFinish", 1492870, "86 8F 5B"},
        {"PqBuyShopProduct", 1576512, "C0 9C 60"},
        {"PrBuyShopProduct", 2063361, "81 F8 7D"},
        {"PqBuyCashProduct", 384837, "C5 BE 17"},
        {"PrBuyCashProduct", 871686, "86 9A 35"},
        {"PqReceiveAdReward", 1010946, "82 DA 3D"},
        {"PrReceiveAdReward", 299747, "E3 A5 12"},
    };
    const auto table = test::MessageIdTable();
    // The count closes the list: a type registered without a row here would pass the loop
    // unnoticed, but it fails this line.
    EXPECT_EQ(table->Count(), 19);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const TypeInfo* type = table->GetType(row.id);
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->FullName(), std::string("Vrel.PellanSupport.GameCommon.Message.") + row.name);
        EXPECT_EQ(table->GetAlias(*type), row.id);
        MemoryStream varint;
        Pellan::Core::Message::BinaryEncodedInt::Write7BitEncodedInt(varint, row.id);
        EXPECT_EQ(test::ToHex(varint.Buffer()), row.varint);
        const auto* entry = MessageCatalogue::FindByName(row.name);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->Id, row.id);
    }
    // A session request travels under its own class's id; the base has none.
    EXPECT_EQ(table->GetAlias<Vrel::PellanSupport::GameCommon::Message::PqEnterShop>(), 1510829);
    // Zero stands for "no id", which is why looking up type 0 below must find nothing.
    EXPECT_EQ(table->GetAlias<Vrel::PellanSupport::GameCommon::Message::SessionMessageBase>(), 0);
    EXPECT_EQ(table->GetType(0), nullptr);
}

TEST(MessageCatalogueTest, SessionRequestsAndTheirIncludeFields) {
    const std::pair<const char*, int> rows[] = {
        {"PqPrepareWatchingAd", 1001},
        {"PqApplyPlayLogContextChange", 1002},
        {"PqRefreshReward", 1003},
        {"PqRefreshRewardWithAd", 1004},
        {"PqEnterShop", 2001},
        {"PqBuyCashProductPrepare", 2101},
        {"PqBuyCashProductFinish", 2102},
        {"PqBuyShopProduct", 2103},
        {"PqBuyCashProduct", 2104},
        {"PqReceiveAdReward", 2201},
    };
    int sessions = 0;
    for (const auto& entry : MessageCatalogue::Entries()) {
        if (entry.IncludeField != 0) ++sessions;
    }
    // The rows below only show that the named entries carry their values. This count shows that no
    // other entry has a nonzero include field.
    EXPECT_EQ(sessions, 10);
    for (const auto& [name, include] : rows)
        EXPECT_EQ(MessageCatalogue::FindByName(name)->IncludeField, include) << name;
}

// The rule for a marked type without an explicit id; the fixed ids above are not its results.
TEST(MessageCatalogueTest, AutomaticIdRule) {
    // The rule keeps the low 21 bits of the hash, which fit in three varint bytes, and multiplies
    // a result below 128 by 131. So 5 becomes 655, 127 is the last value to be scaled and 128
    // stays as it is.
    EXPECT_EQ(Data::AutoAliasFromHash(5), 655);
    EXPECT_EQ(Data::AutoAliasFromHash(127), 127 * 131);
    EXPECT_EQ(Data::AutoAliasFromHash(128), 128);
    EXPECT_EQ(Data::AutoAliasFromHash(0xFFE00000u | 300u), 300);
    EXPECT_EQ(Data::AutoAliasFromHash(0xFFFFFFFFu), (1 << 21) - 1);

    struct Probe {};
    struct Other {};
    TypeModule module("Probe");
    // This name's DJB2 hash has 5 in its low 21 bits.
    module.Add(TypeInfo::Of<Probe>("Vrel.PellanSupport.GameCommon.Message.Pqajufg", TypeAliasAttribute{}))
        .Add(TypeInfo::Of<Other>("Elsewhere.Pqajufg", TypeAliasAttribute{}));
    // The filter decides which marked types get an id. Both names end alike, but only the one in
    // the message namespace is kept, so Probe gets 5 * 131 = 655 and Other reads as 0.
    const TypeAliasTable table({&module}, &MessageCatalogue::KeepMessageNamespace, &Data::AutoAliasResolver);
    EXPECT_EQ(table.GetAlias<Probe>(), 655);
    EXPECT_EQ(table.GetAlias<Other>(), 0);

    TypeModule clash("Clash");
    // The derived id of the first type, 655, meets the same number given explicitly to the second.
    clash.Add(TypeInfo::Of<Probe>("Vrel.PellanSupport.GameCommon.Message.Pqajufg", TypeAliasAttribute{}))
        .Add(TypeInfo::Of<Other>("Vrel.PellanSupport.GameCommon.Message.Other", TypeAliasAttribute{655}));
    try {
        // The conflict is raised by the constructor itself, so a table with an ambiguous id never
        // comes into being.
        TypeAliasTable({&clash}, &MessageCatalogue::KeepMessageNamespace, &Data::AutoAliasResolver);
        ADD_FAILURE() << "no conflict";
    } catch (const InvalidOperationError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Alias conflict. Vrel.PellanSupport.GameCommon.Message.Other and "
                  "Vrel.PellanSupport.GameCommon.Message.Pqajufg have same alias 655.");
    }
}

}  // namespace
}  // namespace qel
