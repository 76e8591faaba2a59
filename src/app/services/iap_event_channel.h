#pragma once

// The purchase manager's purchase event: raised once per completed store purchase with the
// product id, its price and currency (and three store texts nobody here reads). The
// attribution manager listens to attach the revenue to the shop's purchase event.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace qel {

class IapEventChannel {
  public:
    using Listener = std::function<void(int32_t productId, float price, const std::string& currency)>;

    static IapEventChannel& Shared() {
        static IapEventChannel channel;
        return channel;
    }

    // One listener per owner: adding again replaces it in its place.
    void AddListener(const void* owner, Listener listener) {
        for (auto& entry : _listeners) {
            if (entry.first == owner) {
                entry.second = std::move(listener);
                return;
            }
        }
        _listeners.emplace_back(owner, std::move(listener));
    }
    void RemoveListener(const void* owner) {
        std::erase_if(_listeners, [owner](const auto& entry) { return entry.first == owner; });
    }
    size_t ListenerCount() const { return _listeners.size(); }

    void Raise(int32_t productId, float price, const std::string& currency) {
        const auto listeners = _listeners;
        for (const auto& [owner, listener] : listeners) {
            if (listener) listener(productId, price, currency);
        }
    }

  private:
    std::vector<std::pair<const void*, Listener>> _listeners;
};

}  // namespace qel
