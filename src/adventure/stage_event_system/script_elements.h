#pragma once

// The elements of a stage-event script: plain data, read from the event's JSON text asset by
// StageEventScriptReader and never written back. The player turns each element into an actor.
//
//   {"Contents": [{"Text": "", "NlsOrder": 1},
//                 {"Image": "StageEvent/mine_gate"},
//                 {"Choice": [{"NlsOrder": 2, "Conditions": [{"Spend": {"Hp": 5}}],
//                              "Details": [{"Do": {"Fight": "Monster:2010001:동굴 박쥐"}}]}]}]}
//
// A text or action label is the stage-event text (event id, NlsOrder) of NlsScript.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "adventure/stage_event_system/action_conditional.h"
#include "core/json_converter.h"
#include "core/record_declaration.h"
#include "data/goods.h"
#include "data/monster.h"
#include "data/reward.h"
#include "data/stage_event.h"
#include "data/stage_event_conditional/i_conditional.h"

namespace qel::Vrel::Game::Data::StageEventSystem {

namespace GameData = qel::GameCommon::Data;

class IScriptElement {
  public:
    virtual ~IScriptElement() = default;
};

class IDoableElement {
  public:
    virtual ~IDoableElement() = default;
};

using ScriptElements = std::vector<std::shared_ptr<IScriptElement>>;
using ConditionList = std::vector<std::shared_ptr<GameData::StageEventConditional::IConditional>>;

class IActionElement {
  public:
    virtual ~IActionElement() = default;
    virtual const ScriptElements& GetDetails() const = 0;
};

class TextElement final : public IScriptElement {
  public:
    int32_t NlsOrder = 0;
};

class ImageElement final : public IScriptElement {
  public:
    // "{container}/{sprite}".
    std::string Image;
};

// Names an event; nothing in a run reads it, it plays through the fallback actor.
class NextElement final : public IScriptElement {
  public:
    std::optional<GameData::StageEventAlias> Next;
};

class ActionElement final : public IScriptElement, public IActionElement {
  public:
    int32_t NlsOrder = 0;
    // All must hold for the action to be taken; Spend conditions are also its prices. Empty: always.
    ConditionList Conditions;
    ScriptElements Details;

  private:
    const ScriptElements& GetDetails() const override { return Details; }
};

class ChoiceElement final : public IScriptElement {
  public:
    std::vector<std::shared_ptr<ActionElement>> Choice;
};

class DoElement final : public IScriptElement {
  public:
    // Null: an empty step.
    std::shared_ptr<IDoableElement> Do;
};

class Fight final : public IDoableElement {
  public:
    std::optional<GameData::MonsterAlias> Against;
};

class GainReward final : public IDoableElement {
  public:
    std::optional<GameData::RewardAlias> Reward;
};

class GainFateReward final : public IDoableElement {
  public:
    int32_t RewardPhase = 0;
};

// Grants the run's benefit goods; its number means nothing.
class GainBenefit final : public IDoableElement {
  public:
    int32_t _IGNORED_FIELD_ = 0;
};

class GainFlag final : public IDoableElement {
  public:
    std::optional<GameData::Goods> Flag;
};

// Reads through StageEventScriptReader wherever the JSON binder meets one
// (JsonHelper::DeserializeObject<StageEventScript>(text) included); never written.
class StageEventScriptConverter final : public JsonConverter {
  public:
    static const std::shared_ptr<const StageEventScriptConverter>& Instance();
    bool CanConvert(const JsonType& type) const override;
    bool CanWrite() const override { return false; }
    void ReadJson(const Json& token, const JsonType& type, void* value, JsonSerializer& serializer) const override;
};

class StageEventScript {
  public:
    ScriptElements Contents;

    static auto Members() {
        return DeclareRecord<StageEventScript>("Vrel.Game.Data.StageEventSystem.StageEventScript",
                                               UseConverter(StageEventScriptConverter::Instance()));
    }
};

}  // namespace qel::Vrel::Game::Data::StageEventSystem
