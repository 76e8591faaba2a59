/*
 * Checks the JSON form of packets in both directions. Accepted texts go from JSON to a packet,
 * through an encoded frame and back to JSON, so a field lost by either the JSON layer or the
 * serializer shows up as a difference. The second test lists texts that FromJson must refuse.
 */
#include "protocol/packet_json.h"

#include <gtest/gtest.h>

#include <string>

#include "base/errors.h"
#include "frame_bytes.h"
#include "platform/json/json.h"

namespace qel {
namespace {

using platform::json::Json;

// The readable form of qel-tool's frame command: frame to JSON and back to the same frame.
TEST(PacketJsonTest, FramesRoundTripThroughTheReadableForm) {
    const char* packets[] = {
        R"({"Type":"Request","RequestId":32767})",
        R"({"Type":"Simple"})",
        R"({"Type":"Reply","RequestId":40000,"ReplyCode":-108})",
        R"({"Type":"Reply","RequestId":40000,"ReplyCode":1,"Message":{"$type":"PrBuyShopProduct","Goods":[)"
        R"({"Type":"Value","Value":1010001,"ValueExtra":300}]},"AdditionalMessages":[{"$type":"PcUserContextChange",)"
        R"("UserContextChange":"CgA="},{"$type":"PcFirst"}]})",
        R"({"Type":"Request","RequestId":51234,"Message":{"$type":"PqEnterShop","LoginToken":"t","UcHash":"AAEC"}})",
    };
    PacketSerializer serializer = test::MakeSerializer();
    for (const char* text : packets) {
        SCOPED_TRACE(text);
        const Json json = platform::json::Parse(text);
        const auto packet = PacketJson::FromJson(json);
        // Both directions need the same key before each packet, because coding a frame moves a
        // nonzero key on and the next packet has another request id.
        serializer.SetSerializeWrapKey(packet.RequestId, false);
        serializer.SetDeserializeWrapKey(packet.RequestId);
        const auto frame = test::Encode(serializer, packet);
        // Both sides pass through Dump, so the spacing of the literal above plays no part in the
        // comparison.
        EXPECT_EQ(platform::json::Dump(PacketJson::ToJson(test::Decode(serializer, frame))),
                  platform::json::Dump(json));
    }
}

// The texts are well-formed JSON, so the error comes from the conversion. They cover a root that
// is no object, an unknown packet type, a string where a number belongs, an unknown field, a
// message without $type, two names that are not accepted as messages, and a single object where a
// list is expected.
TEST(PacketJsonTest, RefusesWhatIsNoPacket) {
    for (const char* text :
         {R"([])", R"({"Type":"Stream"})", R"({"Type":"Reply","RequestId":"1"})", R"({"Type":"Reply","Code":1})",
          R"({"Message":{"LoginToken":"t"}})", R"({"Message":{"$type":"SessionMessageBase"}})",
          R"({"Message":{"$type":"ReceiptInfo"}})", R"({"AdditionalMessages":{"$type":"PcFirst"}})"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(PacketJson::FromJson(platform::json::Parse(text)), JsonSerializationError);
    }
}

}  // namespace
}  // namespace qel
