/*
 * Turns a run into JSON and back. Serialize packs the changes tracked in LogUc into a string
 * beside the contexts; Deserialize replays that string on a clone of the account, which becomes
 * the new LogUc. A failed check logs a warning and returns no context, so a caller gets a whole
 * run or nothing.
 */
#include "adventure/game_context_helper.h"

#include "base/base64.h"
#include "core/json_helper.h"
#include "core/log_manager.h"
#include "userdata/vrel_user_extensions.h"

namespace qel::Vrel::Game {

namespace {

ILog& Logger() {
    static const auto logger = LogManager::GetLogger("GameContextHelper");
    return *logger;
}

}  // namespace

// The back links are raw pointers to contexts this run owns, so they must be set again whenever
// one is replaced.
bool GameContext::Link() {
    if (!AdventureContext || !StageContext || !EventContext) return false;
    EventContext->StageContext = StageContext.get();
    StageContext->AdventureContext = AdventureContext.get();
    return true;
}

const JsonSerializerSettings& GameContextHelper::SerializerSettings() {
    static const JsonSerializerSettings settings = [] {
        JsonSerializerSettings copy = JsonHelper::SerializerSettings();
        copy.WritableMembersOnly = true;
        return copy;
    }();
    return settings;
}

std::string GameContextHelper::Serialize(GameContext& context) {
    // Writes into the context it saves, hence the non-const parameter; without LogUc the string
    // becomes empty.
    context.LogUcContextChanges =
        context.LogUc ? Base64Encode(UserExtensions::ComputeChanges(*context.LogUc)) : std::string();
    return JsonHelper::SerializeObject(context, Formatting::None, &SerializerSettings());
}

std::pair<std::shared_ptr<GameContext>, bool> GameContextHelper::Deserialize(
    std::string_view json, std::optional<RewardContextMap> rewardContextMap,
    const Vrel::TrackableUserContextKeeper* remoteKeeper) {
    std::shared_ptr<GameContext> context;
    try {
        context = std::make_shared<GameContext>(JsonHelper::DeserializeObject<GameContext>(json, &JsonHelper::UntypedDeserializerSettings()));
    } catch (const std::exception& e) {
        Logger().Warn(std::string("the saved run does not read: ") + e.what());
        return {nullptr, false};
    }
    context->IsRestored = true;
    if (!context->Link()) {
        Logger().Warn("the saved run misses a part");
        return {nullptr, false};
    }
    if (!StageContext::RowOf(context->EventContext->Current)) {
        Logger().Warn("the saved run's event no longer exists");
        return {nullptr, false};
    }
    context->EventContext->RewardContextMap = std::move(rewardContextMap);
    context->EventContext->RestoreAfterDeserialization();
    context->AdventureContext->RestoreAfterDeserialization();

    auto copy = remoteKeeper != nullptr && remoteKeeper->HasUserContext() ? remoteKeeper->CloneUserContext() : nullptr;
    if (!copy) {
        Logger().Warn("there is no account to resume the saved run on");
        return {nullptr, false};
    }
    // The tracker goes on before Restore, so the replayed changes count as the run's own and the
    // next Serialize includes them again.
    copy->SetTracker(std::make_shared<PellanSupport::GameCommon::Model::TrackableUserContextTracker>());
    try {
        UserExtensions::Restore(*copy, context->LogUcContextChanges);
    } catch (const std::exception& e) {
        Logger().Warn(std::string("the saved run's change set is refused: ") + e.what());
        return {nullptr, false};
    }
    // These changes now live in LogUc, and the next Serialize computes the string anew.
    context->LogUcContextChanges.clear();
    context->LogUc = std::move(copy);
    return {context, true};
}

}  // namespace qel::Vrel::Game
