// Every request and reply crosses the frame codec once per exchange, and the login reply carries the
// whole account snapshot. Frames per second of the transport's conversions (frame plus Base64, as
// HttpConnection does them) and of the bare frame codec, for the login reply with a 20 KiB snapshot
// and for a small session request.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "protocol/connector.h"
#include "protocol/memory_stream.h"
#include "protocol/message/pc_user_context_overwrite.h"
#include "protocol/message/pq_enter_shop.h"
#include "protocol/message/pr_login.h"

namespace {

namespace gcm = qel::Vrel::PellanSupport::GameCommon::Message;
using qel::Pellan::Core::Message::MessageList;
using qel::Pellan::Core::Message::Packet;
using qel::Pellan::Core::Message::PacketType;

// Builds the large packet: a small login message, with the account snapshot travelling beside it
// as an additional message.
Packet LoginReply() {
    auto login = std::make_shared<gcm::PrLogin>();
    login->WithAuthType = gcm::AuthType::Guest;
    login->LoginToken = std::string(40, 'L');
    login->GuestAuthToken = std::string(40, 'G');
    login->ClockSyncData.SystemUtcNow = qel::DateTime(2024, 3, 1, 9, 0, 0);
    login->ClockSyncData.ScaleOrigin = qel::DateTime(2024, 3, 1);
    login->ClockSyncData.ServiceTimeZoneId = "Asia/Seoul";
    // Nine hours is the offset of the zone named above; the two belong together.
    login->ClockSyncData.ServiceTimeBaseUtcOffset = qel::TimeSpan::FromHours(9);
    auto snapshot = std::make_shared<gcm::PcUserContextOverwrite>();
    // Creates the optional's vector with 20 * 1024 = 20480 zero bytes, which the loop then fills.
    snapshot->UserContext.emplace(20 * 1024);
    // A fixed pattern, so runs are comparable. The cast keeps the low byte: i = 1 gives 131, i = 2
    // gives 262 - 256 = 6. Adding i >> 8 shifts each block of 256 by one (i = 256 gives 1, not 0),
    // so the blocks don't simply repeat.
    for (size_t i = 0; i < snapshot->UserContext->size(); ++i) {
        (*snapshot->UserContext)[i] = static_cast<uint8_t>(i * 131 + (i >> 8));
    }
    Packet reply;
    reply.Type = PacketType::Reply;
    // Lies in the range 32767 to 65534 that the load benchmark's client draws its ids from, as
    // does the id in ShopRequest.
    reply.RequestId = 40000;
    reply.ReplyCode = 1;
    reply.Message = login;
    reply.AdditionalMessages = MessageList{snapshot};
    return reply;
}

Packet ShopRequest() {
    auto shop = std::make_shared<gcm::PqEnterShop>();
    // 32 bytes, the length of a SHA-256 digest; the content is filler.
    shop->UcHash = std::vector<uint8_t>(32, 0xAB);
    shop->LoginToken = std::string(40, 'L');
    Packet request;
    request.Type = PacketType::Request;
    request.RequestId = 51234;
    request.Message = shop;
    return request;
}

// The connector is made once, outside the loop, so its construction is not timed. One item is one
// frame, so the item rate reads as frames per second.
void ToBase64(benchmark::State& state, const Packet& packet) {
    qel::Connector connector;
    for (auto _ : state) benchmark::DoNotOptimize(connector.ToBase64(packet));
    state.SetItemsProcessed(state.iterations());
}

void ToPacket(benchmark::State& state, const Packet& packet) {
    qel::Connector connector;
    // Encoded once before timing. The id is passed to ToPacket apart from the text and has to be
    // the one the packet was encoded with.
    const std::string text = connector.ToBase64(packet);
    for (auto _ : state) {
        // The decoded packet arrives through the callback, while the return value tells whether
        // decoding worked. It is checked so that a quick failure is not reported as a fast decode.
        const bool ok =
            connector.ToPacket(packet.RequestId, text, [](Packet decoded) { benchmark::DoNotOptimize(decoded); });
        if (!ok) state.SkipWithError("the frame did not decode");
    }
    state.SetItemsProcessed(state.iterations());
}

// The frame codec without Base64; compared with ToBase64 on the same packet, it shows what the
// text conversion adds.
void Serialize(benchmark::State& state, const Packet& packet) {
    qel::Connector connector;
    auto& serializer = connector.PacketSerializer();
    for (auto _ : state) {
        // A new stream per pass, so its allocation and growth are part of the figure.
        qel::MemoryStream stream;
        // The key is derived from the request id and is set ahead of each frame, so that cost is
        // counted as well.
        serializer.SetSerializeWrapKey(packet.RequestId, false);
        serializer.Serialize(stream, packet);
        benchmark::DoNotOptimize(stream.Buffer().data());
    }
    state.SetItemsProcessed(state.iterations());
}

void Deserialize(benchmark::State& state, const Packet& packet) {
    qel::Connector connector;
    auto& serializer = connector.PacketSerializer();
    qel::MemoryStream encoded;
    serializer.SetSerializeWrapKey(packet.RequestId, false);
    serializer.Serialize(encoded, packet);
    // A pristine copy of the encoded frame, taken once and never decoded directly.
    const std::vector<uint8_t> frame = encoded.ToArray();
    // Declared outside the loop so that its storage is reused: after the first pass the copy fits
    // the existing capacity and only the bytes are moved.
    std::vector<uint8_t> work;
    for (auto _ : state) {
        work = frame;  // decoding unmasks in place
        // The stream works on the bytes of work through a span, so work must outlive it and must
        // not be resized while it is in use.
        qel::MemoryStream stream{std::span<uint8_t>(work)};
        // Has to be the id given to SetSerializeWrapKey above, or the frame could not be unmasked.
        serializer.SetDeserializeWrapKey(packet.RequestId);
        benchmark::DoNotOptimize(serializer.Deserialize(stream));
    }
    state.SetItemsProcessed(state.iterations());
}

// The packet is built once as a temporary, which lives until the call returns, so building it is
// outside the timed loop. The wrappers below work the same way.
void BM_ReplyToBase64(benchmark::State& state) {
    ToBase64(state, LoginReply());
}
void BM_ReplyToPacket(benchmark::State& state) {
    ToPacket(state, LoginReply());
}
void BM_RequestToBase64(benchmark::State& state) {
    ToBase64(state, ShopRequest());
}
void BM_RequestToPacket(benchmark::State& state) {
    ToPacket(state, ShopRequest());
}
void BM_ReplyFrameSerialize(benchmark::State& state) {
    Serialize(state, LoginReply());
}
void BM_ReplyFrameDeserialize(benchmark::State& state) {
    Deserialize(state, LoginReply());
}
void BM_RequestFrameSerialize(benchmark::State& state) {
    Serialize(state, ShopRequest());
}
void BM_RequestFrameDeserialize(benchmark::State& state) {
    Deserialize(state, ShopRequest());
}

BENCHMARK(BM_ReplyToBase64);
BENCHMARK(BM_ReplyToPacket);
BENCHMARK(BM_RequestToBase64);
BENCHMARK(BM_RequestToPacket);
BENCHMARK(BM_ReplyFrameSerialize);
BENCHMARK(BM_ReplyFrameDeserialize);
BENCHMARK(BM_RequestFrameSerialize);
BENCHMARK(BM_RequestFrameDeserialize);

}  // namespace
