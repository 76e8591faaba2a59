// qel-tool tables: runs the game's load of its design data over a packed asset directory and prints
// the rows of each table and the warnings of the check after the load.

#include <exception>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "command.h"
#include "core/table_data_encryptor.h"
#include "data/asset_data_provider.h"
#include "data/game_data_loader_async.h"
#include "platform/assets/asset_loader.h"
#include "platform/task/frame_loop.h"

namespace qel::tool {
namespace {

int RunTables(CommandContext& context) {
    if (context.args.size() != 1) {
        context.err << "qel-tool tables: give the asset directory\n";
        return kExitBadInput;
    }
    const std::filesystem::path root = context.args[0];
    std::error_code error;
    if (!std::filesystem::is_directory(root, error)) {
        context.err << "qel-tool tables: " << root.string() << " is not a directory\n";
        return kExitBadInput;
    }

    platform::FrameLoop loop;
    platform::FrameLoop::Scope scope(loop);
    platform::AssetLoader assets(platform::AssetLoader::Options{root, root / ".downloads", "", nullptr});
    const TableDataEncryptor encryptor(context.config);
    AssetDataProvider provider(assets, encryptor);
    GameDataLoaderAsync load;
    load.OnPreLoad = [&provider] { return provider.LoadPolicy(); };
    load.SetOnLoadAsync(provider.AsProvider());
    std::vector<std::string> failures;
    load.SetOnError([&failures](const std::string& dataName, const std::exception& e) {
        failures.push_back(dataName + ": " + e.what());
    });

    auto task = load.LoadAsync(/*delayedLoad=*/false);
    // Every datum is read in the frame after it is asked for; this bounds a load that never ends.
    constexpr int maxFrames = 10000;
    if (!loop.RunUntil([&task] { return task.IsDone(); }, maxFrames, 0)) {
        context.err << "qel-tool tables: the load did not end\n";
        return kExitFailed;
    }
    if (!provider.HasPolicy()) context.err << "qel-tool tables: " << provider.Error() << "\n";
    for (const auto& [dataName, table] : load.DataTables()) {
        context.out << dataName << "\t" << table->Count() << "\n";
    }
    for (const auto& warning : load.Warnings()) context.out << "warning: " << warning << "\n";
    for (const auto& failure : failures) context.err << "qel-tool tables: " << failure << "\n";
    const bool loaded = task.Result();
    return loaded && failures.empty() ? kExitOk : kExitFailed;
}

const CommandRegistration registration("tables", "tables ASSET_DIR   (load every design table and report)", &RunTables);

}  // namespace
}  // namespace qel::tool
