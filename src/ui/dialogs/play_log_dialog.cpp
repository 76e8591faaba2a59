/*
 * Shows a pageable play record per scenario, with the summary text computed from the user's logs.
 * init stores the account and the requested id, then SetUi resolves the id to a scenario row,
 * fills the widgets and takes the summary from a cache, calling BuildPlayLog on a miss. The page
 * buttons go through SetUi again, starting from the id it stored last. Hiding the dialog drops the
 * cache, so init should run again before the next showing to fill the page from the current logs.
 */
#include "ui/dialogs/play_log_dialog.h"

#include <vector>

#include "adventure/play_log_component.h"
#include "core/enum_names.h"
#include "core/nls.h"
#include "data/character.h"
#include "data/eid_maker.h"
#include "data/game_rule.h"
#include "data/pellan_support/fate_level.h"
#include "data/scenario.h"
#include "data/scenario_extenions.h"
#include "platform/ui/template_builder.h"
#include "ui/dialogs/dialog_layout.h"
#include "ui/localization.h"
#include "userdata/user_extensions.h"

namespace qel {

namespace ui = platform::ui;
using GameCommon::Data::EidMaker;
using GameCommon::Data::Scenario;
using GameCommon::Data::ScenarioExtenions;
using Vrel::PellanSupport::GameCommon::Data::LogPointGrade;
using Vrel::PellanSupport::GameCommon::Data::PlayLogRuleExtensions;
using Vrel::PellanSupport::GameCommon::Model::UserExtensions;

namespace {

// An unknown id falls back to the row with the smallest Id: with rows 3, 1 and 2, asking for 9
// gives row 1. The result is null when the table holds no rows.
std::shared_ptr<Scenario> ScenarioOrLowest(int32_t id) {
    if (auto row = Scenario::Table()->TryGet(id)) return row;
    std::shared_ptr<Scenario> lowest;
    for (const auto& row : Scenario::Table()->Values())
        if (row && (!lowest || row->Id < lowest->Id)) lowest = row;
    return lowest;
}

// A plain function whose address can be handed to the UserExtensions calls below, which take the
// serial-to-id conversion as an argument.
int32_t ScenarioId(int32_t serial) {
    return EidMaker::Scenario(serial);
}

}  // namespace

void PlayLogDialog::RegisterTemplate() {
    ui::NodeTemplates::Register(kTemplateAddress, [](ui::Node& root) {
        ui::TemplateBuilder box(root);
        auto& dialog = box.Add<PlayLogDialog>();
        box.AsPanel().Hidden();
        box.AddTitle("Caption", "기록실").GetNode().AddComponent<Localization>();
        ui::TemplateBuilder head = box.AddRow("Head", 2);
        dialog._illust = &head.AddImage("Illust");
        dialog._title = &head.AddText("Title");
        dialog._desc = &box.AddText("Desc");
        ui::TemplateBuilder pages = box.AddRow("Pages", 2);
        dialog._prev = &dialogs_detail::LocalisedButton(pages, "Prev", "이전", U"<,");
        dialog._next = &dialogs_detail::LocalisedButton(pages, "Next", "다음", U">.");
        ui::BindClick(*dialog._prev, dialog, &PlayLogDialog::OnPrevClick);
        ui::BindClick(*dialog._next, dialog, &PlayLogDialog::OnNextClick);
    });
}

// A fresh map replaces the old one here, so summaries built from an earlier account are not shown
// for the new one.
void PlayLogDialog::init(int32_t scenarioTableId, std::shared_ptr<const IUserContext> logUc) {
    _playLogMap = std::make_shared<OrderedDictionary<int32_t, std::string>>();
    _tableId = scenarioTableId;
    _logUc = std::move(logUc);
    SetUi(_tableId);
}

void PlayLogDialog::SetUi(int32_t tableId) {
    auto scenario = ScenarioOrLowest(tableId);
    // No scenario at all: both page buttons are disabled because there is nothing to move to, and
    // the stored id stays as requested.
    if (!scenario) {
        if (auto* text = _title.Get()) text->SetText("?");
        if (auto* text = _desc.Get()) text->SetText(Nls::Str("아직 표시할 플레이 기록이 없습니다.\n게임 오버 혹은 게임 클리어 후 확인할 수 있습니다."));
        if (auto* button = _prev.Get()) button->SetInteractable(false);
        if (auto* button = _next.Get()) button->SetInteractable(false);
        return;
    }
    // The resolved id replaces the requested one before the cache lookup. After a fallback, the
    // cache key, the picture and the paging thus all refer to the scenario on screen.
    _tableId = scenario->Id;
    if (auto* text = _title.Get()) text->SetText(scenario->Name);
    // CleanUp may have released the map since init, so it is created again on demand.
    if (!_playLogMap) _playLogMap = std::make_shared<OrderedDictionary<int32_t, std::string>>();
    const std::string* summary = _playLogMap->Find(_tableId);
    if (summary == nullptr) {
        std::string built = _logUc ? BuildPlayLog(*_logUc, _tableId)
                                   : Nls::Str("아직 표시할 플레이 기록이 없습니다.\n게임 오버 혹은 게임 클리어 후 "
                                              "확인할 수 있습니다.");
        _playLogMap->Set(_tableId, std::move(built));
        // The text was moved into the map, so the pointer has to be fetched again; it now refers
        // to the stored copy.
        summary = _playLogMap->Find(_tableId);
    }
    if (auto* text = _desc.Get()) text->SetText(*summary);
    if (auto* image = _illust.Get()) image->SetSprite(dialogs_detail::SpriteOr(_illustContainer, std::to_string(_tableId)));
    if (auto* button = _prev.Get()) button->SetInteractable(!ScenarioExtenions::IsFirst(*scenario));
    if (auto* button = _next.Get()) button->SetInteractable(!ScenarioExtenions::IsLast(*scenario));
}

std::string PlayLogDialog::BuildPlayLog(const IUserContext& logUc, int32_t tableId) const {
    auto scenario = Scenario::Table()->TryGet(tableId);
    const IPlayLogRules* rules = PlayLogRules;
    // Without rules each log passes. With rules, the log's class value is first turned into a
    // character id, which is what the check expects.
    auto valid = [&](int32_t characterClass) {
        if (rules == nullptr) return true;
        return rules->CheckIfValidPlayLog(logUc, scenario.get(),
                                          EidMaker::Character(static_cast<GameCommon::Data::ClassType>(characterClass)));
    };
    // The filter is applied while the logs are gathered, so the count below, and with it the
    // placement threshold, covers just the logs that passed.
    const auto logs = UserExtensions::GetScenarioPlayLog(logUc, tableId, &ScenarioId, valid);
    const int32_t n = logs.Count();
    if (n == 0) return Nls::Str("아직 표시할 플레이 기록이 없습니다.\n게임 오버 혹은 게임 클리어 후 확인할 수 있습니다.");

    const auto& rule = GameCommon::Data::GameRule::Data()->PlayLog;
    int32_t wins = 0;
    // Per character with a row, its number of logs, in the order first met.
    OrderedDictionary<int32_t, int32_t> counts;
    for (const auto& [key, log] : logs) {
        if (!log) continue;
        // Wins are counted before the character lookup, so a won game still counts when its
        // character has no row.
        if (PlayLogRuleExtensions::Methods::IsEndingEvent(rule, log->EndingEventID)) ++wins;
        const int32_t characterId = EidMaker::Character(static_cast<GameCommon::Data::ClassType>(log->Character));
        if (!GameCommon::Data::Character::Table()->ContainsKey(characterId)) continue;
        if (int32_t* count = counts.Find(characterId))
            ++*count;
        else
            counts.Set(characterId, 1);
    }
    const int32_t mean = UserExtensions::ComputeMeanLogPointIfValid(logUc, tableId, 1, &ScenarioId, {});

    std::string mostPlayed = "?";
    int32_t best = 0;
    for (const auto& [characterId, count] : counts) {
        // Skipping on equality lets the character met first keep a tie: counts of 3, 5 and 5 leave
        // the second one's name. With no counted character the name stays "?".
        if (count <= best) continue;
        best = count;
        if (auto row = GameCommon::Data::Character::Table()->TryGet(characterId)) mostPlayed = row->Name;
    }

    std::string gradeLine;
    std::string hintLine;
    // Fewer than ten logs give no grade yet, only the number still to play: 7 logs show 3 more
    // games, and the tenth log ends the placement.
    if (n < 10) {
        gradeLine = Nls::Str("실력 등급 : 등급 배치 중");
        hintLine = Nls::TryFormat("( {0} 게임을 더 완료해야 등급이 결정됩니다! )", 10 - n);
    } else if (rules == nullptr) {
        // The grade thresholds come from the rules, so without them the lines keep their layout
        // with placeholders.
        gradeLine = Nls::TryFormat("실력 등급 : {0} {1}", "?", "?");
        hintLine = Nls::TryFormat("( 평균 점수 {0} 돌파 시 {1} {2} 승급! )", "?", "?", "?");
    } else {
        // The current grade and the next threshold are both taken from the same mean, so the two
        // lines agree with the average printed above them.
        const LogPointGrade grade = rules->CalculateGradeByPoint(mean);
        gradeLine = Nls::TryFormat("실력 등급 : {0} {1}", EnumToString(grade.Tier), Vrel::Game::PlayLogComponent::GetTierNumberString(grade.Grade));
        // An empty grade map has no next grade to name.
        if (auto next = rules->CalculateNextGradeByPoint(mean))
            hintLine = Nls::TryFormat("( 평균 점수 {0} 돌파 시 {1} {2} 승급! )", next->first,
                                      EnumToString(next->second.Tier), Vrel::Game::PlayLogComponent::GetTierNumberString(next->second.Grade));
        else
            hintLine = Nls::TryFormat("( 평균 점수 {0} 돌파 시 {1} {2} 승급! )", "?", "?", "?");
    }

    std::string text = Nls::TryFormat("가장 많이 플레이한 캐릭터 : {0}", mostPlayed) + "\n" +
                       Nls::TryFormat("승리 횟수 (최근 20 게임) : {0} 회", wins) + "\n" +
                       Nls::TryFormat("평균 점수 (최근 20 게임) : {0} 점", mean) + "\n\n" + gradeLine + "\n" + hintLine;

    // An account without a user counts as level 0, and one without statistics as 0 experience.
    // When the level has no row, the whole fate paragraph is left out.
    const int32_t level = logUc.User() ? logUc.User()->FateLevel() : 0;
    if (auto row = Vrel::PellanSupport::GameCommon::Data::FateLevel::Table()->TryGet(EidMaker::FateLevel(level))) {
        const int32_t exp = logUc.Statistics() ? logUc.Statistics()->FateExp() : 0;
        text += "\n\n";
        // The final level prints a fixed line in place of the progress figures; other levels show
        // level, experience and the amount to the next one.
        text += row->IsFinal ? Nls::Str("(최대 운명 레벨에 도달했습니다.)")
                             : Nls::TryFormat("운명 레벨 : {0} ( {1} / {2} )", level, exp, row->ExpToNext);
    }
    return text;
}

// The row is looked up again from the stored id, so paging follows what SetUi last showed. A
// missing row or no previous scenario leaves the page as it is.
void PlayLogDialog::OnPrevClick() {
    auto scenario = Scenario::Table()->TryGet(_tableId);
    if (!scenario) return;
    if (auto prev = ScenarioExtenions::Prev(*scenario)) SetUi(prev->Id);
}

void PlayLogDialog::OnNextClick() {
    auto scenario = Scenario::Table()->TryGet(_tableId);
    if (!scenario) return;
    if (auto next = ScenarioExtenions::Next(*scenario)) SetUi(next->Id);
}

void PlayLogDialog::OnHide() {
    CleanUp();
}

// Releases the cached texts but keeps the account and the scenario id, so a later SetUi can still
// rebuild a page.
void PlayLogDialog::CleanUp() {
    _playLogMap.reset();
}

}  // namespace qel
