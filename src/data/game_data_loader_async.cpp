/*
 * Runs the pre-load step, the loader's pass, the check and the post-load step in sequence,
 * suspending between them.
 */
#include "data/game_data_loader_async.h"

#include "data/post_load_check.h"
#include "platform/task/awaitables.h"

namespace qel {

platform::Task<bool> GameDataLoaderAsync::LoadAsync(bool delayedLoad) {
    // Cleared first, so a failed pass does not leave an earlier pass's findings behind.
    _warnings.clear();
    if (OnPreLoad) {
        co_await OnPreLoad();
    } else {
        co_await platform::NextFrame();
    }
    const bool loaded = co_await _loader.LoadAsyncPerFrame(delayedLoad);
    if (loaded) _warnings = PostLoadCheck::Run(_loader);
    if (OnPostLoad) {
        co_await OnPostLoad();
    } else {
        co_await platform::NextFrame();
    }
    co_return loaded;
}

}  // namespace qel
