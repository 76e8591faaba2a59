#pragma once

// What a loader hands a template table: each row's id with either the built row or a builder that the
// table runs when the row is first read.

#include <functional>
#include <memory>
#include <utility>

namespace qel {

template <class TKey, class TValue>
struct TemplateTableLoadData {
    using Builder = std::function<std::shared_ptr<TValue>(TKey)>;

    explicit TemplateTableLoadData(std::shared_ptr<TValue> value) : Value(std::move(value)) {}
    explicit TemplateTableLoadData(Builder lazyLoader) : LazyLoader(std::move(lazyLoader)) {}

    std::shared_ptr<TValue> Value;
    Builder LazyLoader;
};

template <class TKey, class TValue>
class ITemplateTableLoader {
  public:
    using LoadData = TemplateTableLoadData<TKey, TValue>;
    using Sink = std::function<void(TKey id, LoadData data)>;

    virtual ~ITemplateTableLoader() = default;

    // Reads the rows and hands each to sink, in order, as it is read; nothing is read before the call.
    // The table stops the walk by throwing from sink; that error, like the loader's own, passes out
    // unchanged. A loader serves one Load.
    virtual void Load(const Sink& sink) = 0;
};

}  // namespace qel
