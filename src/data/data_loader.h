#pragma once

// Fills the process-wide design tables and the other named design data from data a provider hands
// over by name. The loader decides what to ask for and in which order, which reader reads each datum
// and where each table goes; the provider finds, decrypts and delivers (or has nothing).
//
// The frame-driven pass (LoadAsyncPerFrame), the one the game runs:
//   pre-load hook; the word list; each game rule; DataTables cleared; each table in list order; each
//   partial table. Every datum is asked for only after the previous one has been answered.
// Any failure ends the pass at once and is reported once through OnError with the data name asked
// for last; tables loaded before it stay installed. A missing word list or game rule fails the pass
// like a missing table ("LoadData('GameRule') failed.").
//
//   loader.OnLoadAsync = [&](std::string name, DataLoader::Completion done) { return provider.Load(name, done); };
//   loader.OnError = [](const std::string& name, const std::exception& e) { ... };
//   bool ok = co_await loader.LoadAsyncPerFrame(/*delayedLoad=*/false);
//
// Provider contract: the routine calls the completion exactly once, with the datum (a std::string of
// JSON, a std::vector<uint8_t> packed table file) or with an empty std::any, before it ends. The
// completion loads the datum at once; an error it raises is kept and ends the pass when the provider's
// routine has ended, so the provider's own clean-up still runs. Later calls are ignored.

#include <any>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/ordered_dictionary.h"
#include "core/i_encryptor.h"
#include "data/aot_workaround.h"
#include "data/i_loadable_data.h"
#include "data/i_template_table.h"
#include "data/table_type.h"
#include "data/unresolved_alias_log.h"
#include "platform/task/task.h"

namespace qel {

class DataLoader {
  public:
    using Datum = std::any;
    using Completion = std::function<void(Datum datum)>;
    using AsyncProvider = std::function<platform::Task<void>(std::string dataName, Completion completion)>;
    using Provider = std::function<Datum(const std::string& dataName)>;
    using ErrorHandler = std::function<void(const std::string& dataName, const std::exception& error)>;
    using TableMap = OrderedDictionary<std::string, std::shared_ptr<ITemplateTable<int32_t>>>;

    struct PartialTableType {
        const TableType* Type;
        std::string PartialTableName;
    };

    // An alias text that named no row, met while a table of this pass was read.
    struct UnresolvedAlias {
        std::string DataName;
        UnresolvedAliasLog::Entry Alias;
    };

    virtual ~DataLoader() = default;
    DataLoader(const DataLoader&) = delete;
    DataLoader& operator=(const DataLoader&) = delete;

    // The blocking provider; unset, every datum is missing.
    Provider OnLoad;
    // Failure report; unset, failures are not reported.
    ErrorHandler OnError;
    // The frame-driven provider; unset, every datum is missing and delivered at once.
    AsyncProvider OnLoadAsync;

    // Every table loaded by the current or last pass, by data name, in load order.
    const TableMap& DataTables() const { return _dataTables; }
    const std::vector<const TableType*>& TableTypes() const { return _tableTypes; }
    const std::vector<PartialTableType>& PartialTableTypes() const { return _partialTableTypes; }
    const std::vector<std::shared_ptr<ILoadableData>>& GameRules() const { return _gameRules; }
    // The name asked for last; "" after a pass that finished.
    const std::string& LastDataName() const { return _lastDataName; }
    // Of the current or last pass.
    const std::vector<UnresolvedAlias>& UnresolvedAliases() const { return _unresolvedAliases; }

    // The blocking pass (game rules before the word list); false after a failure.
    bool Load(bool delayedLoad);
    // Only the given tables and partial tables, without clearing DataTables.
    bool LoadExtra(bool delayedLoad, const std::vector<const TableType*>& tableTypes,
                   const std::vector<PartialTableType>& partialTableTypes);
    // The frame-driven pass; true when it finished, false after a failure (reported through OnError).
    platform::Task<bool> LoadAsyncPerFrame(bool delayedLoad);
    platform::Task<bool> LoadExtraAsyncPerFrame(bool delayedLoad, std::vector<const TableType*> tableTypes,
                                                std::vector<PartialTableType> partialTableTypes);

    // The steps of the passes; each raises its failure.
    void LoadGameRule();
    Datum LoadData(const std::string& dataName);
    void LoadTable(const TableType& type, bool delayedLoad);
    void LoadPartialTable(const TableType& type, const std::string& partialName, bool delayedLoad);
    platform::Task<void> LoadGameRuleAsync();
    platform::Task<void> LoadDataAsync(ILoadableData* data);
    platform::Task<void> LoadDataAsync(std::string dataName, Completion completion);
    platform::Task<void> LoadTableAsync(const TableType& type, bool delayedLoad);
    platform::Task<void> LoadPartialTableAsync(const TableType& type, std::string partialName, bool delayedLoad);

    // The decrypted text of "{basePath}/{name}.json.txt", or nothing when the file is missing or the
    // name is not a plain file name. For blocking providers.
    static std::optional<std::string> LoadEncrpytedJsonFile(const std::filesystem::path& basePath,
                                                            const std::string& name, const IEncryptor& decryptor);

  protected:
    DataLoader(std::vector<const TableType*> tableTypes, std::vector<PartialTableType> partialTableTypes,
               std::shared_ptr<ILoadableData> wordChecker, std::vector<std::shared_ptr<ILoadableData>> gameRules,
               std::shared_ptr<AotWorkaround> aotWorkaround);

  private:
    // The stages a pass lists, each run in the order given; Tables and PartialTables walk the lists
    // handed to the pass.
    enum class Stage { Start, WordList, GameRules, ClearTables, Tables, PartialTables };
    struct PassLists {
        const std::vector<const TableType*>& TableTypes;
        const std::vector<PartialTableType>& PartialTableTypes;
    };

    // The one guard of every pass: the first failure ends it and is reported once.
    bool RunPass(std::span<const Stage> stages, PassLists lists, bool delayedLoad);
    platform::Task<bool> RunPassAsync(std::span<const Stage> stages, PassLists lists, bool delayedLoad);
    void RunStage(Stage stage, PassLists lists, bool delayedLoad);
    platform::Task<void> RunStageAsync(Stage stage, PassLists lists, bool delayedLoad);
    // Reports the failure, or forgets the name asked for last after a pass that finished.
    bool EndPass(const std::exception_ptr& failure);

    // What a fetch of one loadable datum does with the datum.
    void LoadLoadable(ILoadableData& data, const Datum& datum);
    void InstallTable(const TableType& type, const std::shared_ptr<ITemplateTable<int32_t>>& table, const Datum& datum,
                      bool delayedLoad);
    // The table a partial table patches and its row type, or nothing when that table was not loaded.
    const TableType* PartialTarget(const TableType& type, std::shared_ptr<ITemplateTable<int32_t>>& table) const;
    void ApplyPartial(const TableType& rowType, ITemplateTable<int32_t>& table, const std::string& dataName,
                      const std::string& partialName, const Datum& datum, bool delayedLoad);
    void ReportError(const std::exception& error);
    void ReportUnknownError();

    std::vector<const TableType*> _tableTypes;
    std::vector<PartialTableType> _partialTableTypes;
    std::shared_ptr<ILoadableData> _wordChecker;
    std::vector<std::shared_ptr<ILoadableData>> _gameRules;
    std::shared_ptr<AotWorkaround> _aotWorkaround;
    TableMap _dataTables;
    std::string _lastDataName;
    std::vector<UnresolvedAlias> _unresolvedAliases;
};

}  // namespace qel
