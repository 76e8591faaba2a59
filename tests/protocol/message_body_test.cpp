// Message bodies through the serializer model, as the frame codec writes and reads them.

#include "protocol/proto_buf_message_serializer.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/errors.h"
#include "frame_bytes.h"
#include "protocol/message/pc_user_context_change.h"
#include "protocol/message/pq_buy_cash_product.h"
#include "protocol/message/pq_buy_shop_product.h"
#include "protocol/message/pq_enter_shop.h"
#include "protocol/message/pq_login.h"
#include "protocol/message/pq_prepare_watching_ad.h"
#include "protocol/message/pq_refresh_reward.h"
#include "protocol/message/pr_buy_shop_product.h"
#include "protocol/message/pr_login.h"
#include "protocol/message_catalogue.h"

namespace qel {
namespace {

namespace gcm = Vrel::PellanSupport::GameCommon::Message;
using Pellan::Core::Message::MessageBase;
using Pellan::Core::Message::MessagePtr;
using test::Hex;
using test::ToHex;
using Vrel::PellanSupport::GameCommon::Data::Goods;
using Vrel::PellanSupport::GameCommon::Data::GoodsType;

// Gives the bare message body, without the frame's length, check value or type name.
std::string Body(const MessageBase& message) {
    platform::wire::WireWriter writer;
    ProtoBufMessageSerializer().Serialize(writer, message);
    return ToHex(writer.Bytes());
}

template <class T>
std::shared_ptr<T> Read(const std::string& hex) {
    const auto bytes = Hex(hex);
    // The class T alone picks the catalogue entry, as the body does not name its type. T must be
    // in the catalogue, because the entry is used unchecked.
    const auto* entry = MessageCatalogue::Find(typeid(T));
    return std::dynamic_pointer_cast<T>(ProtoBufMessageSerializer().Deserialize(bytes, nullptr, *entry->Type));
}

// Counts up from first: Sequence(32, 0) is 00 to 1F.
std::vector<uint8_t> Sequence(size_t count, uint8_t first) {
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(first + i);
    return bytes;
}

TEST(MessageBodyTest, SessionRequestsWriteTheirIncludeFieldFirst) {
    gcm::PqEnterShop shop;
    shop.UcHash = Sequence(32, 0);
    shop.LoginToken = "abcdefghijklmnopqrst";
    // 8A 7D is the varint 16010, that is field 2001 with wire type 2. Its length 22 is 34 bytes:
    // 0A 20 and the 32 hash bytes. The token follows outside it as field 1, with 14 for its 20
    // letters.
    EXPECT_EQ(Body(shop), "8A 7D 22 0A 20 " + ToHex(Sequence(32, 0)) + " 0A 14 " +
                              ToHex(std::vector<uint8_t>(shop.LoginToken->begin(), shop.LoginToken->end())));

    gcm::PqPrepareWatchingAd ad;  // no hash: the include field is still there, empty
    EXPECT_EQ(Body(ad), "CA 3E 00");
    ad.LoginToken = "";
    // A token set to "" is written as a field of length zero, unlike the unset token above, which
    // leaves no bytes.
    EXPECT_EQ(Body(ad), "CA 3E 00 0A 00");

    gcm::PqBuyShopProduct buy;
    buy.ProductId = 5;
    EXPECT_EQ(Body(buy), "BA 83 01 02 08 05");
    buy.TransactionCount = std::numeric_limits<uint64_t>::max();
    buy.DiscountPromotion = -1;
    // Both large values take ten varint bytes: the highest 64-bit number, and -1, which is widened
    // to 64 bits with its sign. The length 18 is 24 bytes: 2 for the product, then 11 for each of
    // the others with its tag.
    EXPECT_EQ(Body(buy), "BA 83 01 18 08 05 10 FF FF FF FF FF FF FF FF FF 01 58 FF FF FF FF FF FF FF FF FF 01");

    gcm::PqBuyCashProduct cash;
    cash.ReceiptInfo.emplace();
    // A receipt that is present but has nothing set still leaves a trace, 12 00.
    EXPECT_EQ(Body(cash), "C2 83 01 02 12 00");
    cash.ReceiptInfo->Price = 0.99f;
    cash.ReceiptInfo->Market = gcm::MarketType::GoogleStore;
    // In the receipt, 10 0C is the market, number 12, and 1D starts a fixed 32-bit field: A4 70 7D
    // 3F is 0x3F7D70A4 in little-endian order, the float 0.99.
    EXPECT_EQ(Body(cash), "C2 83 01 09 12 07 10 0C 1D A4 70 7D 3F");
}

TEST(MessageBodyTest, GoodsAreAlwaysWrittenWhole) {
    gcm::PrBuyShopProduct reply;
    reply.Goods = std::vector<Goods>{Goods{}, Goods{GoodsType::SkillRecovery, 3, 1}};
    // Zeros are written out, so even the default item takes six bytes. In the second item the ten
    // bytes from 99 are -103, the number of SkillRecovery, sign-extended to 64 bits.
    EXPECT_EQ(Body(reply), "0A 06 08 00 10 00 18 00 0A 0F 08 99 FF FF FF FF FF FF FF FF 01 10 03 18 01");
    const auto back = Read<gcm::PrBuyShopProduct>(Body(reply));
    ASSERT_TRUE(back->Goods);
    EXPECT_EQ(*back->Goods, *reply.Goods);

    // An empty body leaves the list unset, not empty.
    EXPECT_FALSE(Read<gcm::PrBuyShopProduct>("")->Goods);
    EXPECT_THROW(Read<gcm::PrBuyShopProduct>("0A 06 08 6B 10 00 18 00"), WireFormatError);  // no kind 107
}

TEST(MessageBodyTest, LoginReplyCarriesTheSyncRecordAlways) {
    gcm::PrLogin login;
    // The untouched sync record still takes 12 bytes: SystemUtcNow and ScaleOrigin are fields 1
    // and 4, both 08 01 10 0F by default. The two offsets are left out.
    EXPECT_EQ(Body(login), "22 0C 0A 04 08 01 10 0F 22 04 08 01 10 0F");

    login.WithAuthType = gcm::AuthType::Guest;
    login.ClockSyncData.SystemUtcNow = DateTime(1970, 1, 2);
    login.ClockSyncData.ShiftOffset = TimeSpan::FromMinutes(90);
    login.ClockSyncData.ScaleOrigin = DateTime(1970, 1, 1);
    login.ClockSyncData.UtcDateLineOffset = TimeSpan(2005 * TimeSpan::TicksPerMillisecond);
    // Times are a zigzag number and a unit. 08 02 is one day after 1970-01-01, with the unit for
    // days left out; B4 01 is 180, so 90, in minutes (unit 2); AA 1F is 4010, so 2005, in
    // milliseconds (unit 4). 1970-01-01 itself is zero and becomes the empty record 22 00. The
    // four parts take 4, 7, 2 and 7 bytes, which makes the length 14, or 20 bytes.
    const std::string bytes = "08 04 22 14 0A 02 08 02 12 05 08 B4 01 10 02 22 00 3A 05 08 AA 1F 10 04";
    EXPECT_EQ(Body(login), bytes);
    const auto back = Read<gcm::PrLogin>(bytes);
    EXPECT_EQ(back->WithAuthType, gcm::AuthType::Guest);
    EXPECT_EQ(back->ClockSyncData, login.ClockSyncData);
}

TEST(MessageBodyTest, ReadRules) {
    // Unknown fields are skipped, bytes fields append, a token before the include field is kept.
    const auto change = Read<gcm::PcUserContextChange>("0A 02 01 02 78 05 0A 01 03");
    // 0A 02 gives 1 and 2, 78 05 is the unknown field 15, and the second 0A adds 3 to the list
    // where a replacement would leave it alone.
    EXPECT_EQ(change->UserContextChange, (std::vector<uint8_t>{1, 2, 3}));

    const auto shop = Read<gcm::PqEnterShop>("0A 01 41 8A 7D 03 0A 01 07");
    EXPECT_EQ(shop->LoginToken, "A");
    EXPECT_EQ(shop->UcHash, std::vector<uint8_t>{7});

    // The include field of another session class is not this one's.
    EXPECT_THROW(Read<gcm::PqEnterShop>("CA 3E 00"), WireFormatError);
    // Enumerations outside their lists fail both ways; so does a field in the wrong wire type.
    EXPECT_THROW(Read<gcm::PqLogin>("08 03"), WireFormatError);
    // 0D is field 1 again, but as a fixed 32-bit value where the enumeration is read as a varint.
    EXPECT_THROW(Read<gcm::PqLogin>("0D 00 00 00 00"), WireFormatError);
    gcm::PqLogin bad;
    // The cast forces a number outside the list into the message. Writing it fails with a
    // different error type than reading it does.
    bad.AuthType = static_cast<gcm::AuthType>(3);
    EXPECT_THROW(Body(bad), InvalidOperationError);
    // A body cut short fails.
    EXPECT_THROW(Read<gcm::PqLogin>("12 05 41"), WireFormatError);
}

// One sample of every message with each member set, in the readable form: to bytes and back.
TEST(MessageBodyTest, EveryMessageRoundTrips) {
    // Neighbouring literals without a comma between them join into one sample. Keep a single
    // sample per message type, since the check at the end counts samples and not types.
    const char* samples[] = {
        R"({"$type":"PcFirst"})",
        R"({"$type":"PcUserContextOverwrite","UserContext":"AQID"})",
        R"({"$type":"PcUserContextChange","UserContextChange":""})",
        R"({"$type":"PqLogin","AuthType":"PlayGamesSignIn","AuthToken":"code","LinkedGuestAuthToken":""})",
        R"({"$type":"PrLogin","WithAuthType":"Guest","LoginToken":"L","GuestAuthToken":"G","ClockSyncData":)"
        R"({"SystemUtcNow":"2024-03-01T09:00:00.5","ShiftOffset":"-01:30:00","Scale":2,)"
        R"("ScaleOrigin":"9999-12-31T23:59:59.9999999","ServiceTimeZoneId":"Asia/Seoul",)"
        R"("ServiceTimeBaseUtcOffset":"09:00:00","UtcDateLineOffset":"-1.02:03:04.5000000"}})",
        R"({"$type":"PqPrepareWatchingAd","LoginToken":"T","Hash":"AAEC"})",
        R"({"$type":"PqApplyPlayLogContextChange","LoginToken":"T","PlayLogContextChange":"AQ==","UcHash":"Ag==",)"
        R"("StatisticsHash":"Aw=="})",
        R"({"$type":"PqRefreshReward","LoginToken":"T","Act":3,"Price":-30,"UserHash":"BA==","FreePass":900001})",
        R"({"$type":"PqRefreshRewardWithAd","LoginToken":"T","Act":2})",
        R"({"$type":"PqEnterShop","UcHash":"BQ=="})",
        R"({"$type":"PqBuyCashProductPrepare","LoginToken":"T","ProductId":1001,"Market":"GoogleStore",)"
        R"("PlatformId":"","LanguageCode":"ko"})",
        R"({"$type":"PrBuyCashProductPrepare"})",
        R"({"$type":"PqBuyCashProductFinish","LoginToken":"T","ProductId":1001,"Market":"AppleStore","IsSuccess":true})",
        R"({"$type":"PqBuyShopProduct","LoginToken":"T","ProductId":7,"TransactionCount":18446744073709551615,)"
        R"("DiscountPromotion":3})",
        R"({"$type":"PrBuyShopProduct","Goods":[{"Type":"Scenario","Value":1,"ValueExtra":1},)"
        R"({"Type":"None","Value":0,"ValueExtra":0}]})",
        R"({"$type":"PqBuyCashProduct","LoginToken":"T","ProductId":1001,"ReceiptInfo":{"Tid":-5,"Market":"GoogleStore",)"
        R"("Price":0.99,"ReceiptKey":"k","ReceiptEncrypted":"e","ReceiptJson":"{}","StoreProductId":"gem_100",)"
        R"("Date":"2024-03-01"},"IsUnfinishedPurchase":true})",
        R"({"$type":"PrBuyCashProduct","Goods":[{"Type":"SkillRecovery","Value":103001,"ValueExtra":2}]})",
        R"({"$type":"PqReceiveAdReward","LoginToken":"T","Hash":"Bg=="})",
        R"({"$type":"PrReceiveAdReward","Goods":[]})",
    };
    size_t covered = 0;
    for (const char* sample : samples) {
        SCOPED_TRACE(sample);
        const auto json = platform::json::Parse(sample);
        const auto* entry = MessageCatalogue::FindByName(json["$type"].get<std::string>());
        ASSERT_NE(entry, nullptr);
        const MessagePtr message = entry->Create();
        entry->FromJson(json, *message);
        const std::string body = Body(*message);
        const auto bytes = Hex(body);
        const MessagePtr back = ProtoBufMessageSerializer().Deserialize(bytes, nullptr, *entry->Type);
        // Compares bytes first: what was read back must write the same body again.
        EXPECT_EQ(Body(*back), body);
        // Starts from the sample itself, so members it leaves out must also be missing from the
        // result, while those set to "" must come back as "".
        auto expected = json;
        if (expected["$type"] == "PrReceiveAdReward") expected.erase("Goods");  // an empty list writes nothing
        EXPECT_EQ(platform::json::Dump(entry->ToJson(*back)), platform::json::Dump(expected));
        ++covered;
    }
    // A message added to the catalogue without a sample here makes this fail.
    EXPECT_EQ(covered + 1, MessageCatalogue::Entries().size());  // all but SessionMessageBase
}

// The four texts hold an unknown member, an unknown enumeration name, a number where text belongs,
// and an enumeration given as a number. All must be refused, not skipped or converted.
TEST(MessageBodyTest, ReadableFormRefusesWhatItCannotHold) {
    const auto* login = MessageCatalogue::FindByName("PqLogin");
    const char* bad[] = {
        R"({"$type":"PqLogin","Unknown":1})",
        R"({"$type":"PqLogin","AuthType":"Facebook"})",
        R"({"$type":"PqLogin","AuthToken":5})",
        R"({"$type":"PqLogin","AuthType":3})",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        // A new message for each text, so nothing filled in before a failure carries over to the
        // next.
        const MessagePtr message = login->Create();
        EXPECT_THROW(login->FromJson(platform::json::Parse(text), *message), JsonSerializationError);
    }
    const auto* refresh = MessageCatalogue::FindByName("PqRefreshReward");
    const MessagePtr message = refresh->Create();
    // 2147483648 is one more than a signed 32-bit number can hold; it must fail and not wrap round
    // to a negative value.
    EXPECT_THROW(refresh->FromJson(platform::json::Parse(R"({"Act":2147483648})"), *message), JsonSerializationError);
}

}  // namespace
}  // namespace qel
