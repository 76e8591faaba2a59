#pragma once

// A lookup that falls back to a default, for std::map, std::unordered_map and OrderedDictionary alike.
// The provider form calls its provider only when the key is absent.

#include <concepts>
#include <type_traits>
#include <utility>

namespace qel {

class GetValueOrDefaultExtensions {
  public:
    GetValueOrDefaultExtensions() = delete;

    template <class Map, class Key, class Value>
    requires(!std::invocable<Value>) static auto GetValueOrDefault(const Map& dictionary, const Key& key,
                                                                   Value&& defaultValue) {
        using Mapped = std::remove_cvref_t<decltype(*Find(dictionary, key))>;
        if (const auto* found = Find(dictionary, key)) return Mapped(*found);
        return Mapped(std::forward<Value>(defaultValue));
    }

    template <class Map, class Key, std::invocable Provider>
    static auto GetValueOrDefault(const Map& dictionary, const Key& key, Provider&& defaultValueProvider) {
        using Mapped = std::remove_cvref_t<decltype(*Find(dictionary, key))>;
        if (const auto* found = Find(dictionary, key)) return Mapped(*found);
        return Mapped(std::forward<Provider>(defaultValueProvider)());
    }

  private:
    template <class Map, class Key>
    static auto Find(const Map& dictionary, const Key& key) {
        if constexpr (requires { dictionary.Find(key); }) {
            return dictionary.Find(key);  // OrderedDictionary: a pointer or null
        } else {
            const auto it = dictionary.find(key);
            return it == dictionary.end() ? nullptr : &it->second;
        }
    }
};

}  // namespace qel
