#pragma once

// Reads a stage-event script from its JSON text. The class of an element object is chosen by the first
// key it has, in this order (the key's value is never read):
//
//   "Text" TextElement   "Image" ImageElement   "Next" NextElement   "Choice" ChoiceElement
//   "Action" ActionElement   "Do" DoElement
//
// and of a do object: "Fight", "Reward", "FateReward", "Benefit", "Flag". An object with none of the
// keys makes no element (a DoElement without a do); entries of "Choice" are always actions. An action's
// "Conditions" hold the conditions of the stage-event tables plus "Spend" prices.
//
// The reader fails (JsonSerializationError, message "{path}: {what}") on text that is not JSON, a list
// that is not an array, an entry that is not an object, a value of the wrong type, a flag text that does
// not parse, a subject that does not allow its operator, and a condition or price without an operand.
// "$type" tags are ignored: the text never chooses a C++ type. An alias that names no loaded row leaves
// its element out, with a warning, and is reported to the notes:
//
//   std::vector<ScriptNote> notes;
//   StageEventScript script = StageEventScriptReader::Read(text, &notes);

#include <string>
#include <string_view>
#include <vector>

#include "adventure/stage_event_system/script_elements.h"
#include "platform/json/json.h"

namespace qel::Vrel::Game::Data::StageEventSystem {

// Something the reader passed over without failing.
struct ScriptNote {
    std::string Path;  // "Contents[2].Choice[0].Details[1].Do.Fight"
    std::string Message;
};

class StageEventScriptReader {
  public:
    StageEventScriptReader() = delete;

    static StageEventScript Read(std::string_view text, std::vector<ScriptNote>* notes = nullptr);
    static StageEventScript ReadDocument(const platform::json::Json& document, std::vector<ScriptNote>* notes = nullptr);
};

}  // namespace qel::Vrel::Game::Data::StageEventSystem
