/*
 * Makes the top-bar texts, the fate-level help box and the invalid-product box from account data.
 * The functions keep no state: the caller passes the account or the event parameter each time.
 * ReadUserChange tells the caller which of the two texts to build again.
 */
#include "ui/dialogs/account_selection_dialog.h"

#include "core/nls.h"
#include "data/eid_maker.h"
#include "data/pellan_support/fate_level.h"
#include "data/pellan_support/result_code.h"
#include "ui/message_box.h"
#include "userdata/trackable_poco_tracker.h"
#include "userdata/user_change_event_parameter.h"
#include "userdata/user_data_extensions.h"

namespace qel::dialogs_detail {

namespace Model = Vrel::PellanSupport::GameCommon::Model;
namespace PData = Vrel::PellanSupport::GameCommon::Data;

std::string FateLevelText(const Model::IUserContext* uc) {
    // No account and an account without a user both show level 0.
    const int32_t level = uc != nullptr && uc->User() ? uc->User()->FateLevel() : 0;
    return Nls::TryFormat("운명 Lv. {0:N0}", level);
}

std::string GemText(const Model::IUserContext* uc) {
    const int64_t gems = uc != nullptr && uc->User() ? Model::UserDataExtensions::GetGem(*uc->User()) : 0;
    return Format("{0:N0}", gems);
}

void ShowFateInfo(const Model::IUserContext* uc) {
    if (uc == nullptr || !uc->User()) return;
    auto row = PData::FateLevel::Table()->TryGet(GameCommon::Data::EidMaker::FateLevel(uc->User()->FateLevel()));
    // Without a table row for this level there is neither a final flag nor a goal to show, so no
    // box opens.
    if (!row) return;
    const int32_t exp = uc->Statistics() ? uc->Statistics()->FateExp() : 0;
    // The final level has no next goal, so its experience is left out; otherwise 50 earned with
    // ExpToNext 200 puts 50 and 200 into the line.
    std::string line = row->IsFinal ? Nls::Str("(최대 운명 레벨에 도달했습니다.)")
                                    : Nls::TryFormat("다음 레벨까지의 경험치 : {0:N0}/{1:N0}", exp, row->ExpToNext);
    MessageBox::Show(Nls::Str("운명 레벨"),
                     Nls::TryFormat("최종 Act에서 완료 시 운명 경험치를 얻습니다.\n레벨이 높을수록 고급 운명 카드가 "
                                    "등장합니다!\n{0}",
                                    line),
                     MessageBox::Type::Ok);
}

TopBarChange ReadUserChange(const IGameEventParameter* param) {
    TopBarChange change;
    const auto* user = dynamic_cast<const Vrel::UserChangeEventParameter*>(param);
    // The cast also yields null for a null parameter, so that case and a foreign parameter type
    // both report no change.
    if (user == nullptr || !user->UserTracker) return change;
    for (const auto& entry : user->UserTracker->ChangeMap) {
        const std::string& name = entry.first->Name();
        if (name == "FateLevel") change.fateLevel = true;
        // Either gem field marks the one gem text; a change map holding GemCash and FateLevel sets
        // both flags, and other names set none.
        if (name == "GemCash" || name == "GemEvent") change.gem = true;
    }
    return change;
}

void ReportInvalidProduct() {
    MessageBox::Show(Nls::Str("구매 안내"), Nls::Str(PData::ResultCode::PaymentInvalidProduct), MessageBox::Type::Ok);
}

}  // namespace qel::dialogs_detail
