#pragma once

// A dictionary of dictionaries: the first key selects an inner dictionary, the second a value in it.
// It is itself the first-level dictionary (count, enumeration, removal, lookup of an inner dictionary).
// Reading an inner dictionary through operator[] creates it when missing, so callers that only ask
// use ContainsKey(k1, k2).
//
// In JSON it is an object of first keys whose values are objects of second keys; inner dictionaries read
// from JSON use the default second comparison.

#include <functional>
#include <utility>

#include "base/ordered_dictionary.h"
#include "core/json_serializer.h"

namespace qel {

template <class K1, class K2, class V, class Hash1 = std::hash<K1>, class Eq1 = std::equal_to<K1>,
          class Hash2 = std::hash<K2>, class Eq2 = std::equal_to<K2>>
class MultiKeyDictionary : public OrderedDictionary<K1, OrderedDictionary<K2, V, Hash2, Eq2>, Hash1, Eq1> {
  public:
    using Inner = OrderedDictionary<K2, V, Hash2, Eq2>;
    using Base = OrderedDictionary<K1, Inner, Hash1, Eq1>;

    MultiKeyDictionary() = default;
    // The second comparison applies to the inner dictionaries this dictionary makes.
    MultiKeyDictionary(Hash1 firstHash, Eq1 firstEq, Hash2 secondHash, Eq2 secondEq)
        : Base(std::move(firstHash), std::move(firstEq)), _k2Hash(std::move(secondHash)), _k2Eq(std::move(secondEq)) {}

    using Base::ContainsKey;
    using Base::Set;

    // The inner dictionary of k1, made empty and added when missing.
    Inner& operator[](const K1& k1) {
        if (Inner* inner = Base::Find(k1)) return *inner;
        Base::Add(k1, Inner(_k2Hash, _k2Eq));
        return *Base::Find(k1);
    }

    // KeyNotFoundError for a missing k2, after the inner dictionary of a new k1 has been made.
    V& Get(const K1& k1, const K2& k2) { return (*this)[k1].At(k2); }

    // Stores or replaces the value.
    void Set(const K1& k1, K2 k2, V value) { (*this)[k1].Set(std::move(k2), std::move(value)); }

    // Makes nothing.
    bool ContainsKey(const K1& k1, const K2& k2) const {
        const Inner* inner = Base::Find(k1);
        return inner != nullptr && inner->ContainsKey(k2);
    }

  private:
    [[no_unique_address]] Hash2 _k2Hash{};
    [[no_unique_address]] Eq2 _k2Eq{};
};

namespace detail {

// The binder reads and writes it as the first-level dictionary it is.
template <class K1, class K2, class V, class H1, class E1, class H2, class E2>
struct IsMapT<MultiKeyDictionary<K1, K2, V, H1, E1, H2, E2>> : std::true_type {
    static constexpr bool Ordered = true;
};

}  // namespace detail

}  // namespace qel
