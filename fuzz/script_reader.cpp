// Stage-event script text and stage-event texts from outside: a script reads or fails with
// JsonSerializationError, never anything else; the texts read or give none.
#include <cstdint>
#include <string>

#include "adventure/stage_event_system/nls_script.h"
#include "adventure/stage_event_system/stage_event_script_reader.h"
#include "base/errors.h"
#include "data/monster.h"
#include "data/reward.h"
#include "data/stage_event.h"
#include "data/stage_event_flag.h"
#include "data/table_type.h"
#include "platform/log.h"

namespace {

using namespace qel;

// The table is filled completely before StoreTable hands it over, and T alone decides which table
// the rows land in.
template <class T>
void Install(const std::string& json) {
    const TableType& type = TableType::Of<T>();
    auto table = type.NewTable();
    type.LoadTableFromData(*table, std::any(json), /*delayedLoad=*/false);
    type.StoreTable(table);
}

// One row in each table gives an input ids that exist, such as reward 2020001, beside those that
// do not.
bool Setup() {
    platform::Log::SetCapture([](platform::LogOutput, std::string_view) {});
    Install<GameCommon::Data::Reward>(R"([{"Id": 2020001, "Name": "r"}])");
    Install<GameCommon::Data::Monster>(R"([{"Id": 2010001, "Name": "m"}])");
    Install<GameCommon::Data::StageEvent>(R"([{"Id": 10100001, "Name": "e"}])");
    Install<GameCommon::Data::StageEventFlag>(R"([{"Id": 1070001, "Name": "f"}])");
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A function static runs Setup once, before the first input is read; later inputs share the
    // same tables.
    static const bool ready = Setup();
    (void)ready;
    namespace Events = Vrel::Game::Data::StageEventSystem;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<Events::ScriptNote> notes;
    try {
        Events::StageEventScriptReader::Read(text, &notes);
    } catch (const JsonSerializationError&) {
    }
    // Parse runs even when Read has failed, and it stands outside the try: an exception of any
    // kind from it ends the run.
    Events::NlsScript::Parse(text);
    return 0;
}
