// Received frames: the first input byte is the key byte the frame is unmasked with, the rest the frame.
// Decoding may only fail with the codec's errors, never read past the bytes or allocate for sizes the
// bytes cannot hold; a frame that decodes encodes back into one that decodes and encodes the same.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "base/errors.h"
#include "protocol/connector.h"
#include "protocol/memory_stream.h"
#include "protocol/packet_json.h"

using qel::Pellan::Core::Message::Packet;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static qel::Connector codec;
    auto& serializer = codec.PacketSerializer();
    const int32_t key = data[0];
    std::vector<uint8_t> frame(data + 1, data + size);

    Packet packet;
    try {
        qel::MemoryStream stream{std::span<uint8_t>(frame)};
        serializer.SetDeserializeWrapKey(key);
        packet = serializer.Deserialize(stream);
    } catch (const qel::Error&) {
        return 0;
    }

    const auto encode = [&](const Packet& value) {
        qel::MemoryStream stream;
        serializer.SetSerializeWrapKey(key, /*pending=*/false);
        serializer.Serialize(stream, value);
        return stream.ToArray();
    };
    // From the first rewrite on the bytes stay the same (writing drops what reads as a default).
    const std::vector<uint8_t> first = encode(packet);
    std::vector<uint8_t> copy = first;
    qel::MemoryStream reread{std::span<uint8_t>(copy)};
    serializer.SetDeserializeWrapKey(key);
    const Packet back = serializer.Deserialize(reread);
    if (encode(back) != first) std::abort();
    (void)qel::PacketJson::ToJson(back);
    return 0;
}
