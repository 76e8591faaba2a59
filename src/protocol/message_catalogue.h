#pragma once

// The closed set of messages the client and the game server exchange, with their fixed wire ids. The
// ids are protocol constants shared with the server and are registered explicitly: they are not
// recomputed from this program's type names.
//
//   TypeAliasTable table({&MessageCatalogue::Module()}, &MessageCatalogue::KeepMessageNamespace,
//                        &PacketSerializerBase::Data::AutoAliasResolver);
//   table.GetAlias<PqEnterShop>();                  // 1510829
//   MessageCatalogue::Find(typeid(PqEnterShop))->IncludeField;  // 2001
//
// Besides the marked messages the module holds SessionMessageBase, unmarked: a session request always
// travels under its concrete class's id.

#include <cstdint>
#include <span>
#include <string_view>
#include <typeindex>

#include "core/type_info.h"
#include "core/type_module.h"
#include "platform/json/json.h"
#include "platform/wire/wire_reader.h"
#include "platform/wire/wire_writer.h"
#include "protocol/message_base.h"
#include "userdata/game_common_serializer.h"

namespace qel {

class MessageCatalogue {
  public:
    MessageCatalogue() = delete;

    static constexpr std::string_view MessageNamespace = "Vrel.PellanSupport.GameCommon.Message";

    // What the model knows of one message type.
    struct Entry {
        const TypeInfo* Type = nullptr;
        // The fixed wire id; 0 for SessionMessageBase.
        int32_t Id = 0;
        // The include field of a session request's concrete class; 0 for other messages.
        int IncludeField = 0;
        // Null for SessionMessageBase, which is never made on its own.
        Pellan::Core::Message::MessagePtr (*Create)() = nullptr;
        // The body (for a session request: its include field, then LoginToken). Enumeration values
        // outside their lists fail the write.
        void (*Write)(const GameCommonSerializer& model, platform::wire::WireWriter& writer,
                      const Pellan::Core::Message::MessageBase& message) = nullptr;
        // Reads the body into a message of exactly this type.
        void (*Read)(const GameCommonSerializer& model, platform::wire::WireReader& reader,
                     Pellan::Core::Message::MessageBase& message) = nullptr;
        // The readable form: "$type" (the short name) and the fields; for a session request LoginToken
        // and the concrete class's own fields.
        platform::json::Json (*ToJson)(const Pellan::Core::Message::MessageBase& message) = nullptr;
        void (*FromJson)(const platform::json::Json& json, Pellan::Core::Message::MessageBase& message) = nullptr;
    };

    static const TypeModule& Module();
    static std::span<const Entry> Entries();

    // The entry of exactly that type, or null.
    static const Entry* Find(std::type_index type);
    static const Entry* Find(const TypeInfo& type) { return Find(type.Index()); }
    // By short name ("PqLogin"), or null.
    static const Entry* FindByName(std::string_view name);

    // The id table's filter: the types of the message namespace.
    static bool KeepMessageNamespace(const TypeInfo& type) { return type.Namespace() == MessageNamespace; }
};

}  // namespace qel
