#pragma once

#include <typeinfo>

namespace qel {

// The mark of a handler method: the message type it handles, or none for the type of its parameter.
struct MessageDispatchAttribute {
    const std::type_info* Type = nullptr;

    MessageDispatchAttribute() = default;
    explicit MessageDispatchAttribute(const std::type_info& type) : Type(&type) {}
};

}  // namespace qel
