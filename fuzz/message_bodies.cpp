// Message bodies from outside, every reader of the catalogue in one target: the first input byte picks
// the message type (modulo their number), the rest is its body. A reader may only fail with the model's
// errors; what it reads writes back into a body that reads and writes the same again.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "base/errors.h"
#include "platform/wire/wire_writer.h"
#include "protocol/message_catalogue.h"
#include "protocol/proto_buf_message_serializer.h"

namespace {

std::vector<const qel::MessageCatalogue::Entry*> Readers() {
    std::vector<const qel::MessageCatalogue::Entry*> readers;
    for (const auto& entry : qel::MessageCatalogue::Entries()) {
        if (entry.Create != nullptr) readers.push_back(&entry);
    }
    return readers;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static const auto readers = Readers();
    static qel::ProtoBufMessageSerializer serializer;
    const auto& entry = *readers[data[0] % readers.size()];
    const std::span<const uint8_t> body(data + 1, size - 1);

    qel::Pellan::Core::Message::MessagePtr message;
    try {
        message = serializer.Deserialize(body, nullptr, *entry.Type);
    } catch (const qel::Error&) {
        return 0;
    }
    // Writing may drop what reads as a default (-0.0, a repeated bytes field joined), so the bytes are
    // compared from the first rewrite on.
    qel::platform::wire::WireWriter first;
    serializer.Serialize(first, *message);
    const auto back = serializer.Deserialize(first.Bytes(), nullptr, *entry.Type);
    qel::platform::wire::WireWriter second;
    serializer.Serialize(second, *back);
    if (second.Bytes() != first.Bytes()) std::abort();
    (void)entry.ToJson(*back);
    return 0;
}
