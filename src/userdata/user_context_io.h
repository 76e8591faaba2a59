#pragma once

// Account bytes in and out through the one serializer model (UserExtensions::UserContextIO).

#include <cstdint>
#include <exception>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/errors.h"
#include "core/detail/type_name.h"
#include "platform/wire/wire_writer.h"
#include "userdata/game_common_serializer.h"
#include "userdata/trackable_dictionary.h"
#include "userdata/trackable_user_context.h"
#include "userdata/trackable_user_context_tracker.h"
#include "userdata/user_context_contracts.h"

namespace qel::Vrel {

namespace detail {
template <class T>
struct IsTrackableDictionary : std::false_type {};
template <class K, class V>
struct IsTrackableDictionary<TrackableDictionary<K, V>> : std::true_type {};
}  // namespace detail

class UserContextIO {
  public:
    using Context = PellanSupport::GameCommon::Model::TrackableUserContext;
    using ContextTracker = PellanSupport::GameCommon::Model::TrackableUserContextTracker;

    // Made on first use, kept for the life of the process.
    static const GameCommonSerializer& TypeModel();

    // The part's top-level message; a dictionary as its pair list (each entry as field 1).
    // Never fails: a null part or one that cannot be written is logged as a warning
    // "SaveToBytes({0})" and gives empty bytes.
    template <class T>
    static std::vector<uint8_t> SaveToBytes(const T* part);

    // The change-set message; failures propagate.
    static std::vector<uint8_t> SaveTrackerToBytes(const ContextTracker& tracker);
    // A new context with the snapshot read into it; WireFormatError for bytes that are no snapshot.
    static std::shared_ptr<Context> LoadFromBytes(std::span<const uint8_t> bytes);
    // A new tracker (nine empty sub-trackers) with the change set read into it.
    static std::shared_ptr<ContextTracker> LoadTrackerFromBytes(std::span<const uint8_t> bytes);

  private:
    static void ReportSaveFailure(std::string_view typeName, const std::exception& error);
};

template <class T>
std::vector<uint8_t> UserContextIO::SaveToBytes(const T* part) {
    try {
        if (part == nullptr) throw ArgumentNullError("part");
        if constexpr (detail::IsTrackableDictionary<T>::value) {
            platform::wire::WireWriter writer;
            proto::WriteDictionary(writer, 1, part);
            return std::move(writer).TakeBytes();
        } else {
            return TypeModel().Serialize(*part);
        }
    } catch (const std::exception& error) {
        ReportSaveFailure(qel::detail::DotQualifiedName<T>(), error);
        return {};
    }
}

}  // namespace qel::Vrel
