// Decrypted saved-run text and offer maps from outside (the cipher is no protection): a run is either
// refused with (null, false) or accepted whole, linked and writable again; nothing throws.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "adventure/game_context_helper.h"
#include "core/json_helper.h"
#include "data/stage_event.h"
#include "data/table_type.h"
#include "platform/log.h"
#include "userdata/trackable_user_context.h"
#include "userdata/trackable_user_data.h"

namespace {

using namespace qel;

// Builds the account and the one-row StageEvent table a run is read against, once, and shares them
// between inputs through a static keeper. The entry point reads the same text twice, first as an
// offer map and then as a run, and checks the result that comes back.
Vrel::TrackableUserContextKeeper& Keeper() {
    static Vrel::TrackableUserContextKeeper keeper = [] {
        platform::Log::SetCapture([](platform::LogOutput, std::string_view) {});
        const TableType& type = TableType::Of<GameCommon::Data::StageEvent>();
        auto table = type.NewTable();
        type.LoadTableFromData(*table, std::any(std::string(R"([{"Id": 10100001, "Name": "e"}])")), false);
        // Stored before any run is read, so the table is in place for the first input.
        type.StoreTable(table);
        Vrel::TrackableUserContextKeeper made;
        auto account = std::make_shared<Vrel::PellanSupport::GameCommon::Model::TrackableUserContext>();
        account->User()->SetTag(std::string("fuzz"));
        made.SetTrackableUserContext(account);
        return made;
    }();
    return keeper;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Map = Vrel::Game::GameContextHelper::RewardContextMap;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::optional<Map> offers;
    // Text that is no offer map leaves offers empty, and the run is still tried with it.
    try {
        offers = JsonHelper::DeserializeObject<std::optional<Map>>(text);
    } catch (const JsonSerializationError&) {
    }
    const auto [context, accepted] = Vrel::Game::GameContextHelper::Deserialize(text, offers, &Keeper());
    if (accepted != (context != nullptr)) std::abort();
    if (context) {
        // The child contexts point back to their parents with plain pointers, so each must match
        // the object this context owns.
        if (context->StageContext->AdventureContext != context->AdventureContext.get()) std::abort();
        if (context->EventContext->StageContext != context->StageContext.get()) std::abort();
        // The result is dropped; the step only requires that writing an accepted run does not
        // throw.
        Vrel::Game::GameContextHelper::Serialize(*context);
    }
    return 0;
}
