/*
 * Runs each load as a list of stages, in a blocking and a frame-driven form that share the code
 * which reads a datum and puts it in place. RunPass and RunPassAsync walk the stages and hand the
 * first exception to EndPass, which turns it into a false result; the steps below them simply
 * throw. A fetch asks the provider by name, then LoadLoadable, InstallTable or ApplyPartial
 * consumes the answer and treats an empty datum as an error. Tables must be installed before
 * partial tables, which look up their target in _dataTables. Each fetch records its name in
 * _lastDataName first, because the error report reads it from there.
 */
#include "data/data_loader.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>

#include "base/errors.h"
#include "core/log_manager.h"
#include "data/table_registry.h"

namespace qel {

namespace {

[[noreturn]] void ThrowMissing(const std::string& dataName) {
    throw Error("LoadData('" + dataName + "') failed.");
}

// The explicit length 3 keeps the NUL in the searched set; built from the bare literal, the string
// would end before it and only the two slashes would be refused. "Monster" passes, "a/b" and ".."
// do not.
bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

}  // namespace

DataLoader::DataLoader(std::vector<const TableType*> tableTypes, std::vector<PartialTableType> partialTableTypes,
                       std::shared_ptr<ILoadableData> wordChecker,
                       std::vector<std::shared_ptr<ILoadableData>> gameRules,
                       std::shared_ptr<AotWorkaround> aotWorkaround)
    : _tableTypes(std::move(tableTypes)),
      _partialTableTypes(std::move(partialTableTypes)),
      _wordChecker(std::move(wordChecker)),
      _gameRules(std::move(gameRules)),
      _aotWorkaround(std::move(aotWorkaround)) {}

// --- the passes ---

bool DataLoader::Load(bool delayedLoad) {
    // The game rules come before the word list here, after it in the frame-driven pass.
    static constexpr Stage kStages[] = {Stage::Start,       Stage::GameRules, Stage::WordList,
                                        Stage::ClearTables, Stage::Tables,    Stage::PartialTables};
    return RunPass(kStages, {_tableTypes, _partialTableTypes}, delayedLoad);
}

bool DataLoader::LoadExtra(bool delayedLoad, const std::vector<const TableType*>& tableTypes,
                           const std::vector<PartialTableType>& partialTableTypes) {
    // Adds to the tables of the last pass.
    static constexpr Stage kStages[] = {Stage::Tables, Stage::PartialTables};
    return RunPass(kStages, {tableTypes, partialTableTypes}, delayedLoad);
}

platform::Task<bool> DataLoader::LoadAsyncPerFrame(bool delayedLoad) {
    // Static, because RunPassAsync receives only a span and reads it again after each suspension.
    static constexpr Stage kStages[] = {Stage::Start,       Stage::WordList, Stage::GameRules,
                                        Stage::ClearTables, Stage::Tables,   Stage::PartialTables};
    // Holds references to the loader's own lists, so the loader must outlive the task and the
    // lists must not change while it runs.
    const PassLists lists{_tableTypes, _partialTableTypes};
    co_return co_await RunPassAsync(kStages, lists, delayedLoad);
}

platform::Task<bool> DataLoader::LoadExtraAsyncPerFrame(bool delayedLoad, std::vector<const TableType*> tableTypes,
                                                        std::vector<PartialTableType> partialTableTypes) {
    static constexpr Stage kStages[] = {Stage::Tables, Stage::PartialTables};
    // The lists live in this frame for the whole pass.
    const PassLists lists{tableTypes, partialTableTypes};
    co_return co_await RunPassAsync(kStages, lists, delayedLoad);
}

bool DataLoader::RunPass(std::span<const Stage> stages, PassLists lists, bool delayedLoad) {
    std::exception_ptr failure;
    try {
        for (const Stage stage : stages) RunStage(stage, lists, delayedLoad);
    } catch (...) {
        failure = std::current_exception();
    }
    return EndPass(failure);
}

platform::Task<bool> DataLoader::RunPassAsync(std::span<const Stage> stages, PassLists lists, bool delayedLoad) {
    std::exception_ptr failure;
    try {
        for (const Stage stage : stages) co_await RunStageAsync(stage, lists, delayedLoad);
    } catch (...) {
        failure = std::current_exception();
    }
    co_return EndPass(failure);
}

void DataLoader::RunStage(Stage stage, PassLists lists, bool delayedLoad) {
    switch (stage) {
        case Stage::Start:
            // The extra passes have no Start stage, so the aliases they find are added to those of
            // the pass before.
            _unresolvedAliases.clear();
            if (_aotWorkaround) _aotWorkaround->TryAotWorkaround();
            return;
        case Stage::WordList:
            // Without a word checker the stage is skipped; with one, an empty datum fails the
            // pass.
            if (_wordChecker) LoadLoadable(*_wordChecker, LoadData(std::string(_wordChecker->Name())));
            return;
        case Stage::GameRules:
            LoadGameRule();
            return;
        case Stage::ClearTables:
            // Runs after the word list and the game rules, so a failure in either leaves the map
            // of the previous pass as it was.
            _dataTables.Clear();
            return;
        case Stage::Tables:
            for (const TableType* type : lists.TableTypes) LoadTable(*type, delayedLoad);
            return;
        case Stage::PartialTables:
            for (const auto& partial : lists.PartialTableTypes)
                LoadPartialTable(*partial.Type, partial.PartialTableName, delayedLoad);
            return;
    }
}

platform::Task<void> DataLoader::RunStageAsync(Stage stage, PassLists lists, bool delayedLoad) {
    switch (stage) {
        case Stage::WordList:
            // The pointer may be null; LoadDataAsync then returns without asking for anything,
            // which matches the check in RunStage.
            co_await LoadDataAsync(_wordChecker.get());
            co_return;
        case Stage::GameRules:
            co_await LoadGameRuleAsync();
            co_return;
        case Stage::Tables:
            for (const TableType* type : lists.TableTypes) co_await LoadTableAsync(*type, delayedLoad);
            co_return;
        case Stage::PartialTables:
            for (const auto& partial : lists.PartialTableTypes)
                co_await LoadPartialTableAsync(*partial.Type, partial.PartialTableName, delayedLoad);
            co_return;
        case Stage::Start:
        case Stage::ClearTables:
            // Nothing to wait for.
            RunStage(stage, lists, delayedLoad);
            co_return;
    }
}

// Rethrows the stored exception only to sort it by type: a std::exception reaches the handler as
// it is, anything else goes through ReportUnknownError. After a failure _lastDataName is kept, so
// LastDataName still tells where the pass stopped.
bool DataLoader::EndPass(const std::exception_ptr& failure) {
    if (!failure) {
        _lastDataName.clear();
        return true;
    }
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        ReportError(error);
    } catch (...) {
        ReportUnknownError();
    }
    return false;
}

// --- the steps ---

void DataLoader::LoadGameRule() {
    for (const auto& rule : _gameRules) LoadLoadable(*rule, LoadData(std::string(rule->Name())));
}

DataLoader::Datum DataLoader::LoadData(const std::string& dataName) {
    // Set before the provider is called, so that an exception thrown by the provider itself is
    // reported under this name.
    _lastDataName = dataName;
    return OnLoad ? OnLoad(dataName) : Datum();
}

void DataLoader::LoadTable(const TableType& type, bool delayedLoad) {
    const auto table = type.NewTable();
    InstallTable(type, table, LoadData(type.DataName()), delayedLoad);
}

void DataLoader::LoadPartialTable(const TableType& type, const std::string& partialName, bool delayedLoad) {
    std::shared_ptr<ITemplateTable<int32_t>> table;
    const TableType* rowType = PartialTarget(type, table);
    // A partial table whose base table is not in _dataTables is skipped without an error, and the
    // provider is not asked for it.
    if (!table) return;
    const std::string dataName = rowType->PartialDataName(partialName);
    ApplyPartial(*rowType, *table, dataName, partialName, LoadData(dataName), delayedLoad);
}

platform::Task<void> DataLoader::LoadGameRuleAsync() {
    for (const auto& rule : _gameRules) co_await LoadDataAsync(rule.get());
}

platform::Task<void> DataLoader::LoadDataAsync(ILoadableData* data) {
    if (data == nullptr) co_return;
    Completion completion = [this, data](Datum datum) { LoadLoadable(*data, datum); };
    co_await LoadDataAsync(std::string(data->Name()), completion);
}

platform::Task<void> DataLoader::LoadDataAsync(std::string dataName, Completion completion) {
    _lastDataName = dataName;
    if (!OnLoadAsync) {
        // The completion meets the empty datum and throws the missing-data error itself, straight
        // through this coroutine, as no provider routine stands between.
        completion(Datum());
        co_return;
    }
    // Shared between this coroutine and each copy of the completion, because a provider may keep a
    // copy longer than this frame lives.
    struct State {
        Completion completion;
        bool called = false;
        bool closed = false;
        std::exception_ptr error;
    };
    auto state = std::make_shared<State>();
    state->completion = std::move(completion);
    Completion once = [state](Datum datum) {
        if (state->called || state->closed) return;
        // Set before the completion runs, so a call made from inside it, or after it has thrown,
        // is ignored too.
        state->called = true;
        try {
            state->completion(std::move(datum));
        } catch (...) {
            // Kept here instead of passing through the provider's code; it is rethrown below once
            // the routine has ended.
            state->error = std::current_exception();
        }
    };
    // A completion kept by the provider and called after its routine ended does nothing.
    struct Close {
        // The destructor also runs when the routine throws. The stored completion uses the loader
        // through a plain pointer, so a late call must not reach it.
        State& state;
        ~Close() { state.closed = true; }
    } close{*state};
    platform::Task<void> routine = OnLoadAsync(dataName, once);
    co_await std::move(routine);
    // Reached only if the routine ended normally; an exception of the routine's own leaves at the
    // co_await and takes the place of a stored one.
    if (state->error) std::rethrow_exception(state->error);
}

platform::Task<void> DataLoader::LoadTableAsync(const TableType& type, bool delayedLoad) {
    const auto table = type.NewTable();
    // The table is captured by shared_ptr, but the type by reference, so the TableType must stay
    // alive until the load has ended.
    Completion completion = [this, &type, table, delayedLoad](Datum datum) {
        InstallTable(type, table, datum, delayedLoad);
    };
    co_await LoadDataAsync(type.DataName(), completion);
}

// The name is taken by value because the coroutine still needs it after it suspends, when a
// caller's temporary could be gone.
platform::Task<void> DataLoader::LoadPartialTableAsync(const TableType& type, std::string partialName,
                                                       bool delayedLoad) {
    std::shared_ptr<ITemplateTable<int32_t>> table;
    const TableType* rowType = PartialTarget(type, table);
    if (!table) co_return;
    const std::string dataName = rowType->PartialDataName(partialName);
    Completion completion = [this, rowType, table, dataName, partialName, delayedLoad](Datum datum) {
        ApplyPartial(*rowType, *table, dataName, partialName, datum, delayedLoad);
    };
    co_await LoadDataAsync(dataName, completion);
}

// --- shared steps ---

void DataLoader::LoadLoadable(ILoadableData& data, const Datum& datum) {
    if (!datum.has_value()) ThrowMissing(std::string(data.Name()));
    data.Load(datum);
}

// Fills the new table before publishing it. If reading throws, neither StoreTable nor the map is
// reached, so an earlier table under this name stays in _dataTables.
void DataLoader::InstallTable(const TableType& type, const std::shared_ptr<ITemplateTable<int32_t>>& table,
                              const Datum& datum, bool delayedLoad) {
    if (!datum.has_value()) ThrowMissing(type.DataName());
    // Must be open before the table is read and live until its entries are copied below, where
    // each gets the data name of the table.
    UnresolvedAliasLog::Scope aliases;
    type.LoadTableFromData(*table, datum, delayedLoad);
    type.StoreTable(table);
    _dataTables.Set(type.DataName(), table);
    for (const auto& alias : aliases.Entries()) _unresolvedAliases.push_back({type.DataName(), alias});
}

// Finds the loaded table by the data name of the given type, then takes the row type from that
// table and looks it up in the registry. The result can therefore be another TableType than the
// argument, and callers go on with the returned one.
const TableType* DataLoader::PartialTarget(const TableType& type,
                                           std::shared_ptr<ITemplateTable<int32_t>>& table) const {
    const auto* found = _dataTables.Find(type.DataName());
    if (found == nullptr || !*found) return nullptr;
    const RecordType& rowType = (*found)->ValueType();
    const TableType* typed = TableRegistry::Find(rowType.Index());
    if (typed == nullptr || !typed->HasTableSlot()) throw Error(std::string(rowType.Name()) + ".Table is not found");
    // Assigned only after the checks, so a caller that finds a table set also has a row type that
    // is not null.
    table = *found;
    return typed;
}

// Patches the table that _dataTables already holds, so nothing has to be stored again afterwards.
void DataLoader::ApplyPartial(const TableType& rowType, ITemplateTable<int32_t>& table, const std::string& dataName,
                              const std::string& partialName, const Datum& datum, bool delayedLoad) {
    if (!datum.has_value()) ThrowMissing(dataName);
    rowType.UpdatePartialTableFromData(table, datum, partialName, delayedLoad);
}

void DataLoader::ReportError(const std::exception& error) {
    if (!OnError) return;
    // An exception from the handler is logged and goes no further, so EndPass still returns false
    // to the caller of the pass.
    try {
        OnError(_lastDataName, error);
    } catch (const std::exception& e) {
        LogManager::GetLogger("DataLoader")->Error("DataLoader: the error handler failed.", e);
    } catch (...) {
        LogManager::GetLogger("DataLoader")->Error("DataLoader: the error handler failed.");
    }
}

// Wraps the failure in an Error, since the handler takes a std::exception and a thrown value of
// another type has no message to pass on.
void DataLoader::ReportUnknownError() {
    ReportError(Error("DataLoader: an unknown error ended the load"));
}

std::optional<std::string> DataLoader::LoadEncrpytedJsonFile(const std::filesystem::path& basePath,
                                                             const std::string& name, const IEncryptor& decryptor) {
    if (!IsPlainFileName(name)) return std::nullopt;
    const std::filesystem::path path = basePath / (name + ".json.txt");
    std::error_code error;
    // The error_code overload does not throw: a folder, a missing path or a failed query all end
    // as no text.
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    // Binary mode keeps the bytes as stored; text mode on Windows would change line endings before
    // Decrypt sees them.
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return decryptor.Decrypt(text);
}

}  // namespace qel
