#pragma once

// The data loader's pre-load hook: handlers without arguments, raised once before a pass reads
// anything. Handlers run in the order they were added, over the list as it stood when the raise
// began; a handler may remove itself (or others) while it runs.

#include <cstdint>
#include <functional>
#include <vector>

namespace qel {

class AotWorkaround {
  public:
    using Handler = std::function<void()>;
    using Token = uint64_t;

    virtual ~AotWorkaround() = default;

    Token AddOnTryAotWorkaround(Handler handler);
    // An unknown token is ignored.
    void RemoveOnTryAotWorkaround(Token token);
    bool HasHandlers() const { return !_handlers.empty(); }

    // Raises the event when it has handlers.
    void TryAotWorkaround();

  private:
    struct Entry {
        Token token;
        Handler handler;
    };
    std::vector<Entry> _handlers;
    Token _lastToken = 0;
};

}  // namespace qel
