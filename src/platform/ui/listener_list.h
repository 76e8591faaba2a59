#pragma once

// Listeners in add order with identity tokens. Invoking walks a snapshot: a listener added
// during the call waits for the next one, a listener removed before its turn is skipped.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace qel::platform::ui {

using ListenerId = uint64_t;

template <class... Args>
class ListenerList {
  public:
    // Flags are the owner's: Button marks the listeners its template bound.
    ListenerId Add(std::function<void(Args...)> listener, uint32_t flags = 0) {
        auto entry = std::make_shared<Entry>();
        entry->id = ++_lastId;
        entry->flags = flags;
        entry->listener = std::move(listener);
        _entries.push_back(std::move(entry));
        return _lastId;
    }
    bool Remove(ListenerId id) {
        for (auto it = _entries.begin(); it != _entries.end(); ++it) {
            if ((*it)->id != id) continue;
            (*it)->removed = true;
            _entries.erase(it);
            return true;
        }
        return false;
    }
    // Removes every listener whose flags have none of the kept bits.
    void RemoveUnless(uint32_t keptFlags) {
        std::erase_if(_entries, [&](const std::shared_ptr<Entry>& entry) {
            if ((entry->flags & keptFlags) != 0) return false;
            entry->removed = true;
            return true;
        });
    }
    void Clear() { RemoveUnless(0); }
    size_t Count() const noexcept { return _entries.size(); }
    bool Empty() const noexcept { return _entries.empty(); }

    // Calls each listener; onError runs inside the catch block of a listener that threw, and
    // the next listener is still called.
    template <class OnError>
    void Invoke(OnError&& onError, Args... args) const {
        if (_entries.empty()) return;
        std::vector<std::shared_ptr<Entry>> snapshot = _entries;
        for (const auto& entry : snapshot) {
            if (entry->removed) continue;
            try {
                entry->listener(args...);
            } catch (...) {
                onError();
            }
        }
    }

  private:
    struct Entry {
        ListenerId id = 0;
        uint32_t flags = 0;
        bool removed = false;
        std::function<void(Args...)> listener;
    };

    std::vector<std::shared_ptr<Entry>> _entries;
    ListenerId _lastId = 0;
};

}  // namespace qel::platform::ui
