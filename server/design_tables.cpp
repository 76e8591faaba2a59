#include "design_tables.h"

#include "core/clock.h"
#include "core/table_data_encryptor.h"
#include "data/asset_data_provider.h"
#include "data/game_data_loader_async.h"
#include "data/pellan_support/discounted_product.h"
#include "platform/assets/asset_loader.h"
#include "platform/config.h"
#include "platform/task/frame_loop.h"

namespace qel::server {

DesignTablesLoad LoadDesignTables(const std::filesystem::path& assetDirectory, const platform::Config& config) {
    DesignTablesLoad result;
    platform::FrameLoop loop;
    platform::FrameLoop::Scope scope(loop);
    platform::AssetLoader assets(
        platform::AssetLoader::Options{assetDirectory, assetDirectory / ".downloads", "", nullptr});
    const TableDataEncryptor encryptor(config);
    AssetDataProvider provider(assets, encryptor);
    GameDataLoaderAsync load;
    load.OnPreLoad = [&provider] { return provider.LoadPolicy(); };
    load.SetOnLoadAsync(provider.AsProvider());
    load.SetOnError([&result](const std::string& dataName, const std::exception& e) {
        result.problems.push_back(dataName + ": " + e.what());
    });
    auto task = load.LoadAsync(/*delayedLoad=*/false);
    // Every datum is read in the frame after it is asked for; this bounds a load that never ends.
    constexpr int kMaxFrames = 10000;
    if (!loop.RunUntil([&task] { return task.IsDone(); }, kMaxFrames, 0)) {
        result.problems.push_back("the load of the design tables did not end");
        return result;
    }
    if (!provider.HasPolicy()) result.problems.push_back(provider.Error());
    result.ok = task.Result() && result.problems.empty();
    // The common discount schedule, as the client builds it after its load. Register-time
    // promotions are worked out per account when a price is asked for.
    if (result.ok) Vrel::PellanSupport::GameCommon::Data::DiscountedProduct::Load(Clock::DateLineNow());
    for (const auto& warning : load.Warnings()) result.problems.push_back("warning: " + warning);
    return result;
}

}  // namespace qel::server
