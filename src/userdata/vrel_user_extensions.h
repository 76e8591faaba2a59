#pragma once

// The game's door between the account and its bytes, and the step that applies the server's
// change sets to the mirrored account.
//
// Bytes in and out:
//   auto uc = UserExtensions::LoadFromSnapshot(message.UserContext, /*withTracker=*/false);  // null on bad bytes
//   auto changes = UserExtensions::ComputeChanges(*logUc);          // empty when nothing changed
//   auto hash = UserExtensions::ComputeHash(keeper.TrackableUserContext().get());    // SHA-256 of the snapshot
//   auto adHash = UserExtensions::ComputeHash(uc->RewardedAds().get());  // of the pair list
//   UserExtensions::Restore(*copy, savedBase64);                    // throws when it is no run's change set
//
// The server checks a run's change set with CheckRunChangeSet before it applies one.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/crypto/digest.h"
#include "platform/task/task.h"
#include "userdata/i_user_context.h"
#include "userdata/i_user_context_change_caster.h"
#include "userdata/trackable_dictionary.h"
#include "userdata/trackable_dictionary_tracker.h"
#include "userdata/trackable_user_context.h"
#include "userdata/trackable_user_context_tracker.h"
#include "userdata/tracked_property.h"
#include "userdata/user_context_io.h"

namespace qel::Vrel {

class UserExtensions {
  public:
    using UserContextIO = Vrel::UserContextIO;
    using Digest = platform::crypto::Sha256Digest;
    using Context = PellanSupport::GameCommon::Model::TrackableUserContext;
    using ContextTracker = PellanSupport::GameCommon::Model::TrackableUserContextTracker;
    using IUserContext = PellanSupport::GameCommon::Model::IUserContext;

    // The descriptors the apply step fills old values for; the same as the records' own.
    struct PropertyTable {
        struct User {
            static const TrackedProperty& FateLevel();
        };
        struct Statistics {
            static const TrackedProperty& FateExp();
        };
    };

    // --- bytes ---

    // The account of a snapshot, with a new tracker attached when asked; null when the bytes
    // do not read as a snapshot (logged as a warning). Empty bytes give a new, empty account.
    static std::shared_ptr<Context> LoadFromSnapshot(std::span<const uint8_t> bytes, bool withTracker);

    // The change set the context's tracker recorded; empty when it has no tracker or no change.
    // Write failures propagate.
    static std::vector<uint8_t> ExportUserContextChanges(const Context& context);
    // The same, under the name the adventure uses.
    static std::vector<uint8_t> ComputeChanges(const Context& context) { return ExportUserContextChanges(context); }

    // Replays a saved run's change set (standard Base64; the empty text applies nothing) onto
    // the context and returns true. Text that is not Base64, bytes that are no change set and a
    // change set holding anything a run does not record (CheckRunChangeSet) raise instead.
    static bool Restore(IUserContext& context, std::string_view base64);
    // The same over bytes; none applies nothing.
    static bool Restore(IUserContext& context, std::optional<std::span<const uint8_t>> bytes);

    // What a finished or saved run may change in the account, and nothing else: the play count
    // and hardest-cleared statistics, play logs (added, removed or replaced, never null), and
    // the hardest-cleared value of a scenario the account owns. InvalidOperationError naming
    // the first change outside that; a null part tracker holds no change.
    static void CheckRunChangeSet(const IUserContext& context, const ContextTracker& changes);
    static bool IsRunChangeSet(const IUserContext& context, const ContextTracker& changes) noexcept;

    // What a run's change set sets, by the account rules and the design tables (call after
    // CheckRunChangeSet): the play count rises by at most one; at most one play log is stored,
    // and only with the play count raised by one, under the play count it leaves, of a scenario, a recordable difficulty and a final event
    // (a game-over or game-clear stage event, or a give-up's event) that the tables hold; logs
    // are removed only from that log's scenario and only down to its limit; the hardest-cleared
    // statistic and the scenario's record rise only to the difficulty of that log when it is a
    // clear, and never fall. InvalidOperationError naming the first value that does not hold.
    static void CheckRunChangeValues(const IUserContext& context, const ContextTracker& changes);
    // Both checks; false instead of an error.
    static bool IsRunChangeSetWithValues(const IUserContext& context, const ContextTracker& changes) noexcept;

    // A part's message (snapshot, record, or a dictionary as a pair list); empty bytes when it
    // cannot be written, with a warning.
    template <class T>
    static std::vector<uint8_t> ExportTrackableContext(const T* part);
    // SHA-256 of ExportTrackableContext: a part that cannot be written hashes as zero bytes.
    template <class T>
    static Digest ComputeHash(const T* part);
    // Development aid: the trace "Hash[{0}], {1}" with the hash in upper-case hexadecimal.
    static void LogHash(std::string_view type, const Digest& hash);

    // --- applying the server's changes ---

    // One frame after it starts: decodes the change bytes, fills the old values of FateLevel
    // and FateExp from uc, applies the changes, raises the change events through the caster,
    // reorders dictionaries that received additions, clears uc's own tracker, and completes.
    // Null bytes complete at once. Bytes that cannot be decoded, or a null account, are logged
    // at error level and change nothing. onComplete runs exactly once in every case, also when
    // the task is stopped before it ran.
    static platform::Task<void> ApplyUserContextChange(std::shared_ptr<IUserContext> uc,
                                                       IUserContextChangeCaster* caster,
                                                       std::optional<std::vector<uint8_t>> changeData,
                                                       std::function<void()> onComplete);
    // The byte form carries no old values: FateLevel and FateExp get uc's current ones.
    static void FillOldValues(const IUserContext& uc, ContextTracker& tracker);
    static void CastTrackerEvent(IUserContext& uc, const ContextTracker& tracker, IUserContextChangeCaster* caster);

    // When the tracker holds an addition, hands replace a new untracked dictionary with the
    // entries in ascending key order.
    template <class K, class V, class Replace>
    static void EnsureOrdered(const TrackableDictionaryTracker<K, V>& tracker,
                              const TrackableDictionary<K, V>& dictionary, Replace&& replace);

    // The fate experience gained from (levelBefore, expBefore) to uc's current level and
    // experience, through the client's fate-level rows; saturated to the int range.
    static int32_t ComputeGainedExp(const IUserContext& uc, int32_t levelBefore, int32_t expBefore);
};

template <class K, class V, class Replace>
void UserExtensions::EnsureOrdered(const TrackableDictionaryTracker<K, V>& tracker,
                                   const TrackableDictionary<K, V>& dictionary, Replace&& replace) {
    bool added = false;
    for (const auto& [key, change] : tracker.ChangeMap)
        if (change.Operation == TrackableDictionaryOperation::Add) added = true;
    if (!added) return;
    std::vector<const std::pair<const K, V>*> entries;
    entries.reserve(static_cast<size_t>(dictionary.Count()));
    for (const auto& entry : dictionary) entries.push_back(&entry);
    std::stable_sort(entries.begin(), entries.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
    auto ordered = std::make_shared<TrackableDictionary<K, V>>();
    for (const auto* entry : entries) ordered->Add(entry->first, entry->second);
    replace(std::move(ordered));
}

template <class T>
std::vector<uint8_t> UserExtensions::ExportTrackableContext(const T* part) {
    return UserContextIO::SaveToBytes(part);
}

template <class T>
UserExtensions::Digest UserExtensions::ComputeHash(const T* part) {
    return platform::crypto::Sha256(ExportTrackableContext(part));
}

}  // namespace qel::Vrel
