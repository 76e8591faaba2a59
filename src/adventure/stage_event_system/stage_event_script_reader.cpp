/*
 * Turns a JSON document into the element tree of a stage-event script. Read parses the text and
 * ReadDocument walks the result with a fresh Reader; the JSON converter enters at ReadDocument
 * too, without notes. Inside Reader, Elements, Element and Action call each other to follow nested
 * details, and each passes down a path that says where it is. Malformed input throws with that
 * path, while an alias without a row is noted and its element dropped. The prices that Spend
 * conditions charge are computed here as well.
 */
#include "adventure/stage_event_system/stage_event_script_reader.h"

#include <array>
#include <limits>
#include <utility>

#include "base/errors.h"
#include "core/json_helper.h"
#include "core/json_serializer.h"
#include "core/log_manager.h"
#include "data/stage_event_conditional/conditional_json_converter.h"
#include "data/stage_event_conditional/conditional_operators.h"
#include "data/value.h"

namespace qel::Vrel::Game::Data::StageEventSystem {

namespace {

using Json = platform::json::Json;
namespace Cond = GameData::StageEventConditional;

ILog& Logger() {
    static const auto logger = LogManager::GetLogger("StageEventScript");
    return *logger;
}

// Tells an absent key from a present one: a key whose value is JSON null still gives a non-null
// pointer, so {"Text": null} counts as having "Text".
const Json* Field(const Json& object, std::string_view name) {
    const auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

template <class M>
bool OperandOf(const Cond::IConditional& condition) {
    const auto* op = dynamic_cast<const M*>(&condition);
    return op != nullptr && op->Expression != nullptr;
}

// Knows six operators by their concrete type and answers false for any other condition. A new
// operator has to be added here, or ActionConditions rejects the scripts that use it.
bool HasOperand(const Cond::IConditional& condition) {
    return OperandOf<Cond::EqualTo>(condition) || OperandOf<Cond::NotEqualTo>(condition) ||
           OperandOf<Cond::GreaterThanOrEqualTo>(condition) || OperandOf<Cond::LessThanOrEqualTo>(condition) ||
           OperandOf<Cond::Contains>(condition) || OperandOf<Cond::NotContain>(condition);
}

// Holds the state of one read: the serializer shared by all values and the caller's note list.
class Reader {
  public:
    explicit Reader(std::vector<ScriptNote>* notes) : _notes(notes), _serializer(JsonHelper::UntypedDeserializerSettings()) {}

    StageEventScript Script(const Json& document) {
        if (!document.is_object()) Fail("", "a script is a JSON object with \"Contents\"");
        StageEventScript script;
        // A script without "Contents" is valid and has no elements.
        if (const Json* contents = Field(document, "Contents")) script.Contents = Elements(*contents, "Contents");
        return script;
    }

  private:
    // The message starts with the path, as in "Contents[2].Choice: expected an array of actions";
    // the document itself has an empty path and is called "script".
    [[noreturn]] void Fail(const std::string& path, const std::string& message) const {
        throw JsonSerializationError((path.empty() ? std::string("script") : path) + ": " + message);
    }

    void Note(const std::string& path, std::string message) {
        // Logged first, because the next line moves the message away.
        Logger().Warn(path + ": " + message);
        if (_notes != nullptr) _notes->push_back({path, std::move(message)});
    }

    // A typed value through the shared binder; its errors get the script path.
    template <class T>
    void Value(const Json& token, T& target, const std::string& path) {
        try {
            _serializer.ReadValue(token, target, JsonReadMode::Create);
        } catch (const std::exception& e) {
            Fail(path, e.what());
        }
    }

    // False (with a note) when the text names no loaded row; the element is then left out.
    template <class Alias>
    bool AliasValue(const Json& token, std::optional<Alias>& target, const std::string& path) {
        // A value that cannot be read throws here; only one that reads but leaves the target empty
        // goes on to the note.
        Value(token, target, path);
        if (target) return true;
        Note(path, "the alias " + token.dump() + " names no row; the element is left out");
        return false;
    }

    ScriptElements Elements(const Json& list, const std::string& path) {
        if (!list.is_array()) Fail(path, "expected an array of elements");
        ScriptElements elements;
        for (size_t i = 0; i < list.size(); ++i) {
            // The path counts positions in the JSON array, not in the result. If entry 0 is left
            // out, entry 1 is still reported as [1] although it becomes the first element.
            if (auto element = Element(list[i], path + "[" + std::to_string(i) + "]")) {
                elements.push_back(std::move(element));
            }
        }
        return elements;
    }

    int32_t Order(const Json& object, const std::string& path) {
        int32_t order = 0;
        if (const Json* value = Field(object, "NlsOrder")) Value(*value, order, path + ".NlsOrder");
        // Without "NlsOrder" the order is 0.
        return order;
    }

    // Null means that the element is left out, which Elements relies on. The order of the checks
    // decides between keys: an object with both "Text" and "Image" becomes a text, and its image
    // is not looked at.
    std::shared_ptr<IScriptElement> Element(const Json& object, const std::string& path) {
        if (!object.is_object()) Fail(path, "an element is a JSON object");
        if (Field(object, "Text") != nullptr) {
            auto text = std::make_shared<TextElement>();
            text->NlsOrder = Order(object, path);
            return text;
        }
        if (const Json* image = Field(object, "Image")) {
            auto element = std::make_shared<ImageElement>();
            Value(*image, element->Image, path + ".Image");
            return element;
        }
        if (const Json* next = Field(object, "Next")) {
            auto element = std::make_shared<NextElement>();
            if (!AliasValue(*next, element->Next, path + ".Next")) return nullptr;
            return element;
        }
        if (const Json* choice = Field(object, "Choice")) {
            const std::string at = path + ".Choice";
            if (!choice->is_array()) Fail(at, "expected an array of actions");
            auto element = std::make_shared<ChoiceElement>();
            for (size_t i = 0; i < choice->size(); ++i) {
                // Action returns an action or throws, so no entry is dropped and positions in
                // Choice match those in the JSON array.
                element->Choice.push_back(Action((*choice)[i], at + "[" + std::to_string(i) + "]"));
            }
            return element;
        }
        // "Action" only selects the class; the order, conditions and details are read from this
        // same object, not from the key's value.
        if (Field(object, "Action") != nullptr) return Action(object, path);
        if (const Json* doable = Field(object, "Do")) {
            auto element = std::make_shared<DoElement>();
            const std::string at = path + ".Do";
            if (!doable->is_object()) Fail(at, "a do is a JSON object");
            // Separates two outcomes: a do object with no known key keeps its element with a null
            // Do, while an alias without a row clears this flag and drops the element.
            bool resolved = true;
            element->Do = Doable(*doable, at, resolved);
            if (!resolved) return nullptr;
            return element;
        }
        return nullptr;
    }

    std::shared_ptr<ActionElement> Action(const Json& object, const std::string& path) {
        if (!object.is_object()) Fail(path, "an action is a JSON object");
        auto action = std::make_shared<ActionElement>();
        action->NlsOrder = Order(object, path);
        if (const Json* conditions = Field(object, "Conditions")) {
            action->Conditions = ActionConditions(*conditions, path + ".Conditions");
        }
        // Details may hold further choices and actions, so the recursion goes as deep as the
        // script nests.
        if (const Json* details = Field(object, "Details")) action->Details = Elements(*details, path + ".Details");
        return action;
    }

    ConditionList ActionConditions(const Json& list, const std::string& path) {
        if (!list.is_array()) Fail(path, "expected an array of conditions");
        ConditionList conditions;
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string at = path + "[" + std::to_string(i) + "]";
            const Json& entry = list[i];
            std::shared_ptr<Cond::IConditional> condition;
            try {
                // The shared table conditions are tried first; "Spend" is looked up only when they
                // give no condition.
                condition = Cond::ConditionalJsonConverter::CreateInstance(entry, _serializer);
            } catch (const std::exception& e) {
                Fail(at, e.what());
            }
            if (condition) {
                // Caught while reading, so that a condition without a subject stops the script
                // here with its path instead of reaching the evaluation.
                if (!HasOperand(*condition)) Fail(at, "the condition names no subject");
            } else if (const Json* spend = Field(entry, "Spend")) {
                condition = SpendOf(*spend, at + ".Spend");
            }
            if (condition) conditions.push_back(std::move(condition));
        }
        return conditions;
    }

    // Returns a Spend whose Expression is set, or throws, which is why it needs no HasOperand
    // check. {"Hp": 5} gives a price that can be paid at 5 hp but not at 4.
    std::shared_ptr<Spend> SpendOf(const Json& operand, const std::string& path) {
        if (!operand.is_object()) Fail(path, "the operand of \"Spend\" is not an object");
        const Json* hp = Field(operand, "Hp");
        if (hp == nullptr) Fail(path, "the price names no subject (expected \"Hp\")");
        auto price = std::make_shared<Hp>();
        Value(*hp, price->Value, path + ".Hp");
        auto spend = std::make_shared<Spend>();
        spend->Expression = std::move(price);
        return spend;
    }

    // Writes resolved only for "Fight" and "Reward", so the caller must set it to true beforehand.
    // When it comes back false the returned object has an empty alias and must be discarded.
    std::shared_ptr<IDoableElement> Doable(const Json& object, const std::string& path, bool& resolved) {
        if (const Json* fight = Field(object, "Fight")) {
            auto doable = std::make_shared<Fight>();
            resolved = AliasValue(*fight, doable->Against, path + ".Fight");
            return doable;
        }
        if (const Json* reward = Field(object, "Reward")) {
            auto doable = std::make_shared<GainReward>();
            resolved = AliasValue(*reward, doable->Reward, path + ".Reward");
            return doable;
        }
        if (const Json* phase = Field(object, "FateReward")) {
            auto doable = std::make_shared<GainFateReward>();
            Value(*phase, doable->RewardPhase, path + ".FateReward");
            return doable;
        }
        if (const Json* benefit = Field(object, "Benefit")) {
            auto doable = std::make_shared<GainBenefit>();
            // The number has no use later, but reading it makes a value of the wrong type fail.
            Value(*benefit, doable->_IGNORED_FIELD_, path + ".Benefit");
            return doable;
        }
        if (const Json* flag = Field(object, "Flag")) {
            auto doable = std::make_shared<GainFlag>();
            Value(*flag, doable->Flag, path + ".Flag");
            return doable;
        }
        return nullptr;
    }

    // Not owned; null when the caller wants no notes, and the warnings are then only logged.
    std::vector<ScriptNote>* _notes;
    JsonSerializer _serializer;
};

}  // namespace

GameCommon::Data::Goods Spend::Price() const {
    // A Spend built without an expression costs 0 hp, though Evaluate refuses it.
    return Expression ? Expression->Price() : GameCommon::Data::Goods::MakeValue(GameData::Value::TableId::Hp, 0);
}

GameCommon::Data::Goods Hp::Price() const {
    // The one value -Value cannot hold costs as much as a price can.
    const int32_t count = Value == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max() : Value;
    // Cannot overflow, since count is never the smallest int32.
    return GameCommon::Data::Goods::MakeValue(GameData::Value::TableId::Hp, -count);
}

const std::shared_ptr<const StageEventScriptConverter>& StageEventScriptConverter::Instance() {
    static const auto instance = std::make_shared<const StageEventScriptConverter>();
    return instance;
}

// ReadJson depends on exactly these two types: whatever is not a plain StageEventScript it casts
// to a shared pointer.
bool StageEventScriptConverter::CanConvert(const JsonType& type) const {
    return type.Is<StageEventScript>() || type.Is<std::shared_ptr<StageEventScript>>();
}

// A JSON null makes the shared pointer null, but fails for a plain script because it is not an
// object. The document is read completely before the assignment, so a failure leaves the target as
// it was.
void StageEventScriptConverter::ReadJson(const Json& token, const JsonType& type, void* value, JsonSerializer&) const {
    if (type.Is<StageEventScript>()) {
        *static_cast<StageEventScript*>(value) = StageEventScriptReader::ReadDocument(token);
        return;
    }
    auto& place = *static_cast<std::shared_ptr<StageEventScript>*>(value);
    place = token.is_null() ? nullptr : std::make_shared<StageEventScript>(StageEventScriptReader::ReadDocument(token));
}

StageEventScript StageEventScriptReader::Read(std::string_view text, std::vector<ScriptNote>* notes) {
    Json document;
    // Only the parsing is wrapped. Errors from ReadDocument already carry their path and would
    // otherwise get a second prefix.
    try {
        document = platform::json::Parse(text);
    } catch (const std::exception& e) {
        throw JsonSerializationError(std::string("script: ") + e.what());
    }
    return ReadDocument(document, notes);
}

StageEventScript StageEventScriptReader::ReadDocument(const Json& document, std::vector<ScriptNote>* notes) {
    return Reader(notes).Script(document);
}

}  // namespace qel::Vrel::Game::Data::StageEventSystem
