/*
 * Turns messages into wire bytes and back through the catalogue entry of their type, handing the
 * entry the serializer model held by this object. Both directions first pass RequireEntry, so an
 * unlisted type fails before a byte is written or read.
 */
#include "protocol/proto_buf_message_serializer.h"

#include <typeindex>

#include "base/errors.h"
#include "core/detail/type_name.h"
#include "protocol/message_catalogue.h"

namespace qel {
namespace {

const MessageCatalogue::Entry& RequireEntry(std::type_index type, std::string_view name) {
    const auto* entry = MessageCatalogue::Find(type);
    // An entry without Create is refused as well, even for writing, where Create is not called.
    if (entry == nullptr || entry->Create == nullptr) {
        throw InvalidOperationError("GameCommonSerializer: " + std::string(name) + " is not a message of the model");
    }
    return *entry;
}

}  // namespace

void ProtoBufMessageSerializer::Serialize(platform::wire::WireWriter& dest,
                                          const Pellan::Core::Message::MessageBase& value) {
    RequireEntry(typeid(value), detail::DotQualifiedName(typeid(value))).Write(_model, dest, value);
}

Pellan::Core::Message::MessagePtr ProtoBufMessageSerializer::Deserialize(std::span<const uint8_t> source,
                                                                         Pellan::Core::Message::MessagePtr value,
                                                                         const TypeInfo& type) {
    const auto& entry = RequireEntry(type.Index(), type.FullName());
    // A null value means a new message; a given one is filled in place and must have exactly the
    // requested type, as a derived type has another type_index.
    if (!value) {
        value = entry.Create();
    } else if (std::type_index(typeid(*value)) != type.Index()) {
        throw InvalidOperationError("GameCommonSerializer: a " + detail::DotQualifiedName(typeid(*value)) +
                                    " cannot be read as " + type.FullName());
    }
    platform::wire::WireReader reader(source);
    entry.Read(_model, reader, *value);
    return value;
}

}  // namespace qel
