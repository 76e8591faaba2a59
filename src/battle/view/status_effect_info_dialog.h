#pragma once

// A status effect explained: its card (icon, stacks, harmful or helpful), the title "name (stacks)" and
// the description with the effect's value at those stacks. The battle screen's `s` key opens it for the
// statuses of the fighter under the cursor.
//
//   auto handle = StatusEffectInfoDialog::PrepareModal(StatusEffectInfoDialog::Template());
//   handle->WithDialog([](StatusEffectInfoDialog* d) { if (d) d->Init("1020007", 1020007, 2); });
//   handle->Show();
//
//    ┌ 가속 (2) ──────────────────────────┐
//    │ [1020007]  2  이로움               │
//    │ 공격한 뒤 한 번 더 행동한다.       │
//    │ [Enter] 닫기                       │
//    └────────────────────────────────────┘

#include <cstdint>
#include <string>

#include "data/i_display.h"
#include "data/status_effect.h"
#include "platform/ui/component.h"
#include "platform/ui/image.h"
#include "platform/ui/object.h"
#include "platform/ui/object_template.h"
#include "platform/ui/template_builder.h"
#include "platform/ui/text.h"
#include "ui/ui_dialog_t.h"

namespace qel {

// One status of a fighter: icon, stacks and whether it harms.
class StatusEffectCard : public platform::ui::Component {
  public:
    static StatusEffectCard& Build(const platform::ui::TemplateBuilder& parent, std::string name);

    void SetIcon(const std::string& sprite);
    void SetIsHarmful(bool harmful);
    // The stacks as "{0}"; remembers the id and the stacks the card shows.
    void SetInfo(int32_t tableId, int32_t stack);
    int32_t TableId() const { return _tableId; }
    int32_t Stack() const { return _stackCount; }

    platform::ui::WeakRef<platform::ui::Image> _icon;
    platform::ui::WeakRef<platform::ui::Text> _stack;
    platform::ui::WeakRef<platform::ui::Text> _BuffBg;
    platform::ui::WeakRef<platform::ui::Text> _DeBuffBg;

  private:
    int32_t _tableId = 0;
    int32_t _stackCount = 0;
};

class StatusEffectInfoDialog : public UiDialogT<StatusEffectInfoDialog> {
  public:
    static constexpr const char* kTemplateAddress = "StatusEffectInfo";

    static void RegisterTemplate();
    static platform::ui::ObjectTemplate<StatusEffectInfoDialog> Template() {
        return platform::ui::ObjectTemplate<StatusEffectInfoDialog>(kTemplateAddress);
    }

    // The card gets the icon, the id and stacks and the row's harm; then the texts of the row. An id
    // without a row leaves the texts empty.
    void Init(const std::string& icon, int32_t tableId, int32_t stack);
    // "{0} ({1})" of the name and the stacks; the description formatted with the effect value at stack.
    void SetText(const GameCommon::Data::IDisplay& display, const GameCommon::Data::StatusEffect& effect,
                 int32_t stack);

    platform::ui::WeakRef<platform::ui::Text> _name;
    platform::ui::WeakRef<platform::ui::Text> _desc;
    platform::ui::WeakRef<StatusEffectCard> _card;
};

}  // namespace qel
