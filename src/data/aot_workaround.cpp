/*
 * Keeps handlers under increasing tokens and raises them from a copy, so handlers may edit the
 * list meanwhile.
 */
#include "data/aot_workaround.h"

#include <algorithm>

namespace qel {

AotWorkaround::Token AotWorkaround::AddOnTryAotWorkaround(Handler handler) {
    _handlers.push_back({++_lastToken, std::move(handler)});
    return _lastToken;
}

void AotWorkaround::RemoveOnTryAotWorkaround(Token token) {
    std::erase_if(_handlers, [token](const Entry& entry) { return entry.token == token; });
}

void AotWorkaround::TryAotWorkaround() {
    const std::vector<Entry> snapshot = _handlers;
    for (const Entry& entry : snapshot) {
        // A handler removed by an earlier one in this raise is skipped, though the copy still
        // holds it.
        const bool registered =
            std::any_of(_handlers.begin(), _handlers.end(), [&](const Entry& e) { return e.token == entry.token; });
        if (registered) entry.handler();
    }
}

}  // namespace qel
