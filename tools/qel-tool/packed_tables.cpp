/*
 * Loads the design tables of a packed directory by driving an asynchronous load to its end on a
 * local frame loop. The provider supplies the policy and then the data, while errors go to the
 * command's error stream and are remembered for the result.
 */
#include "packed_tables.h"

#include <exception>
#include <ostream>
#include <string>

#include "core/table_data_encryptor.h"
#include "data/asset_data_provider.h"
#include "data/game_data_loader_async.h"
#include "platform/assets/asset_loader.h"
#include "platform/task/frame_loop.h"

namespace qel::tool {

bool LoadPackedTables(const std::filesystem::path& root, CommandContext& context, std::string_view command) {
    platform::FrameLoop loop;
    // Declared after the loop, so it is destroyed before it.
    platform::FrameLoop::Scope scope(loop);
    platform::AssetLoader assets(platform::AssetLoader::Options{root, root / ".downloads", "", nullptr});
    const TableDataEncryptor encryptor(context.config);
    AssetDataProvider provider(assets, encryptor);
    GameDataLoaderAsync load;
    load.OnPreLoad = [&provider] { return provider.LoadPolicy(); };
    load.SetOnLoadAsync(provider.AsProvider());
    bool failed = false;
    load.SetOnError([&](const std::string& dataName, const std::exception& e) {
        context.err << "qel-tool " << command << ": " << dataName << ": " << e.what() << "\n";
        failed = true;
    });
    auto task = load.LoadAsync(/*delayedLoad=*/false);
    constexpr int maxFrames = 10000;
    // Bounds the wait at 10000 frames, so a task that never completes ends in an error instead of
    // a hang.
    if (!loop.RunUntil([&task] { return task.IsDone(); }, maxFrames, 0)) {
        context.err << "qel-tool " << command << ": the load of the tables did not end\n";
        return false;
    }
    if (!provider.HasPolicy()) {
        context.err << "qel-tool " << command << ": " << provider.Error() << "\n";
        return false;
    }
    // The result is read only once the task is done; one reported table error makes the load fail
    // even if the task returns true.
    return task.Result() && !failed;
}

}  // namespace qel::tool
