/*
 * Reads a pass phrase from the settings, treating a missing and an empty one alike: both log the
 * owner and key, then return an empty text.
 */
#include "core/detail/phrase_setting.h"

#include "core/log_manager.h"

namespace qel::detail {

std::string PhraseSetting(const platform::Config& config, std::string_view key, std::string_view owner) {
    auto phrase = config.GetString(key);
    if (!phrase || phrase->empty()) {
        LogManager::GetLogger(owner)->ErrorFormat("{0}: the pass phrase setting {1} is not set", owner, key);
        return {};
    }
    return std::move(*phrase);
}

}  // namespace qel::detail
