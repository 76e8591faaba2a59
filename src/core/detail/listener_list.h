#pragma once

// The listener list of an event channel. Each registration gets its own token, so a listener registered
// twice is two entries, and "remove, then add" leaves exactly one.
//
// A raise walks the registrations from the last to the first over the list as it stood when the raise
// began, and calls an entry only while it is still registered. A listener may therefore unregister
// itself or any other listener, or register new ones, during the raise: removed entries are not called,
// new ones wait for the next raise, and nobody is called twice.

#include <cstdint>
#include <vector>

namespace qel::detail {

template <class Listener>
class ListenerList {
  public:
    void Add(Listener* listener) { _entries.push_back({listener, ++_lastToken}); }

    // The first registration of the listener; an absent listener is ignored.
    void Remove(const Listener* listener) {
        for (auto it = _entries.begin(); it != _entries.end(); ++it) {
            if (it->listener == listener) {
                _entries.erase(it);
                return;
            }
        }
    }

    template <class Call>
    void RaiseLastFirst(Call&& call) {
        if (_entries.empty()) return;
        const std::vector<Entry> snapshot = _entries;
        for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
            if (IsRegistered(it->token)) call(*it->listener);
        }
    }

  private:
    struct Entry {
        Listener* listener;
        uint64_t token;
    };

    bool IsRegistered(uint64_t token) const {
        for (const Entry& entry : _entries) {
            if (entry.token == token) return true;
        }
        return false;
    }

    std::vector<Entry> _entries;
    uint64_t _lastToken = 0;
};

}  // namespace qel::detail
