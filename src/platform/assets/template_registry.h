#pragma once

// Object templates: builder functions registered by address. The platform does not know
// what a template builds (the UI layer registers builders of its node trees), so the
// registry is type-erased and checks the type on every instantiation.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

namespace qel::platform {

class TemplateRegistry {
  public:
    // The process's registry, used by loaders that are given no other.
    static TemplateRegistry& Shared();

    // A second registration of an address replaces the first.
    template <class T>
    void RegisterTemplate(std::string address, std::function<T()> builder) {
        _entries.insert_or_assign(std::move(address), Entry{std::type_index(typeid(T)),
                                                            std::make_shared<std::function<T()>>(std::move(builder))});
    }

    // Builds an instance; nothing when no template has the address or it builds another
    // type. A builder may instantiate other templates or change the registry.
    template <class T>
    std::optional<T> Instantiate(std::string_view address) const {
        auto it = _entries.find(address);
        if (it == _entries.end() || it->second.type != std::type_index(typeid(T))) return std::nullopt;
        // The builder is held, not borrowed, for the case it unregisters its own address.
        std::shared_ptr<void> held = it->second.builder;
        const auto& builder = *static_cast<const std::function<T()>*>(held.get());
        if (!builder) return std::nullopt;
        return std::optional<T>(builder());
    }

    bool Contains(std::string_view address) const { return _entries.find(address) != _entries.end(); }
    template <class T>
    bool Builds(std::string_view address) const {
        auto it = _entries.find(address);
        return it != _entries.end() && it->second.type == std::type_index(typeid(T));
    }
    bool Unregister(std::string_view address) {
        auto it = _entries.find(address);
        if (it == _entries.end()) return false;
        _entries.erase(it);
        return true;
    }
    size_t Count() const noexcept { return _entries.size(); }

  private:
    struct Entry {
        std::type_index type;
        std::shared_ptr<void> builder;
    };
    std::map<std::string, Entry, std::less<>> _entries;
};

}  // namespace qel::platform
