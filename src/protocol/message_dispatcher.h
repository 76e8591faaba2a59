#pragma once

// The table from message type to handler method of a class T. C++ cannot find marked methods, so T
// lists them once, as a static MessageDispatchMethods():
//
//   class GameComponent {
//       void OnPrLogin(std::shared_ptr<PrLogin> message, std::function<void()> onComplete);
//       static auto MessageDispatchMethods() {
//           return std::tuple(MessageDispatch(&GameComponent::OnPrLogin),
//                             MessageDispatch(&GameComponent::OnFirst, MessageDispatchAttribute(typeid(PcFirst))));
//       }
//   };
//   MessageDispatcher<GameComponent> dispatcher;
//   dispatcher.GenerateActionTable(component);
//   if (const auto* method = dispatcher.GetMethod(typeid(*message))) (*method)(component, message, onComplete);
//
// A method is entered under its mark's type, else under its parameter's message type. Two methods for
// one type fail the build of the table with DuplicateKeyError.

#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "base/errors.h"
#include "core/detail/type_name.h"
#include "protocol/message_base.h"
#include "protocol/message_dispatch_attribute.h"

namespace qel {

template <class T, class M>
struct MessageDispatchMethod {
    void (T::*Method)(std::shared_ptr<M> message, std::function<void()> onComplete);
    MessageDispatchAttribute Attribute;
};

template <class T, class M>
MessageDispatchMethod<T, M> MessageDispatch(void (T::*method)(std::shared_ptr<M>, std::function<void()>),
                                            MessageDispatchAttribute attribute = {}) {
    static_assert(std::is_base_of_v<Pellan::Core::Message::MessageBase, M>, "a handler takes a message");
    return {method, attribute};
}

template <class T>
class MessageDispatcher {
  public:
    using Method = std::function<void(T& target, const Pellan::Core::Message::MessagePtr& message,
                                      std::function<void()> onComplete)>;

    // Builds the table once from T's list; target takes no part.
    void GenerateActionTable(T& /*target*/) {
        if (_generated) return;
        std::unordered_map<std::type_index, Method> table;
        std::apply([&](const auto&... entry) { (Enter(table, entry), ...); }, T::MessageDispatchMethods());
        _methodTable = std::move(table);
        _generated = true;
    }

    // The method of exactly that type (a base class of the message does not match), or null.
    const Method* GetMethod(std::type_index type) const {
        const auto found = _methodTable.find(type);
        return found == _methodTable.end() ? nullptr : &found->second;
    }

  private:
    template <class M>
    static void Enter(std::unordered_map<std::type_index, Method>& table, const MessageDispatchMethod<T, M>& entry) {
        const std::type_info& type = entry.Attribute.Type != nullptr ? *entry.Attribute.Type : typeid(M);
        auto method = entry.Method;
        const Method call = [method](T& target, const Pellan::Core::Message::MessagePtr& message,
                                     std::function<void()> onComplete) {
            auto typed = std::dynamic_pointer_cast<M>(message);
            if (!typed)
                throw InvalidCastError("MessageDispatcher: the handler does not take " +
                                       detail::DotQualifiedName(typeid(*message)));
            (target.*method)(std::move(typed), std::move(onComplete));
        };
        if (!table.emplace(std::type_index(type), call).second) {
            throw DuplicateKeyError("An item with the same key has already been added. Key: " +
                                    detail::DotQualifiedName(type));
        }
    }

    std::unordered_map<std::type_index, Method> _methodTable;
    bool _generated = false;
};

}  // namespace qel
