/*
 * Moves account data between objects and bytes through one shared serializer model. Loading fills
 * a fresh object and returns it only once the read has finished, so a failed read never leaves a
 * caller with a half-filled one. The failure report serves the SaveToBytes template, which turns
 * exceptions into empty bytes.
 */
#include "userdata/user_context_io.h"

#include "core/log_manager.h"
#include "userdata/detail/user_extensions_log.h"

namespace qel::Vrel {

const GameCommonSerializer& UserContextIO::TypeModel() {
    // The language builds a function-local static once, even when several threads make the first
    // call.
    static const GameCommonSerializer model;
    return model;
}

std::vector<uint8_t> UserContextIO::SaveTrackerToBytes(const ContextTracker& tracker) {
    return TypeModel().Serialize(tracker);
}

std::shared_ptr<UserContextIO::Context> UserContextIO::LoadFromBytes(std::span<const uint8_t> bytes) {
    auto context = std::make_shared<Context>();
    TypeModel().Deserialize(bytes, *context);
    return context;
}

std::shared_ptr<UserContextIO::ContextTracker> UserContextIO::LoadTrackerFromBytes(std::span<const uint8_t> bytes) {
    auto tracker = std::make_shared<ContextTracker>();
    TypeModel().Deserialize(bytes, *tracker);
    return tracker;
}

void UserContextIO::ReportSaveFailure(std::string_view typeName, const std::exception& error) {
    detail::UserExtensionsLog()->WarnFormat("SaveToBytes({0}): {1}", typeName, error.what());
}

}  // namespace qel::Vrel
