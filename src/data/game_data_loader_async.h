#pragma once

// The game's load of its design data as one frame-driven routine: the pre-load step, the data
// loader's pass, a check of the loaded data (after a successful pass), the post-load step. An unset
// step costs one frame. A failure of the pass reaches only OnError; the post-load step runs anyway.
//
//   GameDataLoaderAsync load;
//   load.OnPreLoad = [&] { return provider.LoadPolicy(); };
//   load.SetOnLoadAsync(provider.AsProvider());
//   load.SetOnError([&](const std::string& name, const std::exception& e) { failed = true; });
//   bool ok = co_await load.LoadAsync(/*delayedLoad=*/false);

#include <functional>
#include <string>
#include <vector>

#include "data/data_loader.h"
#include "data/game_data_loader.h"
#include "platform/task/task.h"

namespace qel {

class GameDataLoaderAsync {
  public:
    using Routine = std::function<platform::Task<void>()>;

    Routine OnPreLoad;
    Routine OnPostLoad;

    void SetOnError(DataLoader::ErrorHandler handler) { _loader.OnError = std::move(handler); }
    void SetOnLoadAsync(DataLoader::AsyncProvider provider) { _loader.OnLoadAsync = std::move(provider); }
    const DataLoader::TableMap& DataTables() const { return _loader.DataTables(); }
    const DataLoader& Loader() const { return _loader; }
    // The findings of the check after the last successful pass.
    const std::vector<std::string>& Warnings() const { return _warnings; }

    // True when the pass succeeded.
    platform::Task<bool> LoadAsync(bool delayedLoad);

  private:
    GameDataLoader _loader;
    std::vector<std::string> _warnings;
};

}  // namespace qel
