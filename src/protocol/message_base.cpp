/*
 * Names a message by its dynamic type: the catalogue's name if it is registered, otherwise the
 * last dotted part of its C++ type name, such as Foo from A.Foo.
 */
#include "protocol/message_base.h"

#include <typeinfo>

#include "core/detail/type_name.h"
#include "protocol/message_catalogue.h"

namespace qel::Pellan::Core::Message {

std::string GetMessageName(const MessageBase* message) {
    if (message == nullptr) return {};
    if (const auto* entry = MessageCatalogue::Find(typeid(*message))) return std::string(entry->Type->Name());
    const std::string name = detail::DotQualifiedName(typeid(*message));
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(dot + 1);
}

}  // namespace qel::Pellan::Core::Message
