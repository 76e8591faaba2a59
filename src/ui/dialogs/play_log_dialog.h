#pragma once

// The record room: one page per scenario with its picture, its name and a summary of the
// player's recent runs of it (most played character, wins and mean points of the recent
// games, the skill grade or the games still needed for one, the fate level). It reads the
// run's log account, so a run's logs count before they reached the server. A page is built
// on its first view and kept until the dialog hides.
//
//   auto handle = PlayLogDialog::PrepareModal(PlayLogDialog::Template());
//   handle->WithDialog([&](PlayLogDialog* d) { d->PlayLogRules = &rules; d->init(gameContext); });
//   handle->Show();
//
// Keys: < and > page through the scenarios by sort order.

#include <cstdint>
#include <memory>
#include <string>

#include "base/ordered_dictionary.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/object.h"
#include "platform/ui/object_template.h"
#include "platform/ui/text.h"
#include "ui/asset_containers.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/ui_dialog_t.h"
#include "userdata/i_user_context.h"

namespace qel {

class PlayLogDialog : public UiDialogT<PlayLogDialog> {
  public:
    using IUserContext = Vrel::PellanSupport::GameCommon::Model::IUserContext;

    static constexpr const char* kTemplateAddress = "PlayLog";

    static void RegisterTemplate();
    static platform::ui::ObjectTemplate<PlayLogDialog> Template() {
        return platform::ui::ObjectTemplate<PlayLogDialog>(kTemplateAddress);
    }

    // Grades and the character test; without rules every log counts and grades show "?".
    const IPlayLogRules* PlayLogRules = nullptr;

    // The run's scenario page over the run's log account.
    template <class Context>
    void init(const Context& context) {
        init(context.ScenarioTableId, context.LogUc);
    }
    void init(int32_t scenarioTableId, std::shared_ptr<const IUserContext> logUc);

    void OnPrevClick();
    void OnNextClick();
    void OnHide() override;
    void CleanUp();

    // The summary text of a scenario over an account.
    std::string BuildPlayLog(const IUserContext& logUc, int32_t tableId) const;

    int32_t TableId() const { return _tableId; }
    SpriteContainer& Illusts() { return _illustContainer; }

    // Bound by the template.
    platform::ui::WeakRef<platform::ui::Button> _prev;
    platform::ui::WeakRef<platform::ui::Button> _next;
    platform::ui::WeakRef<platform::ui::Text> _title;
    platform::ui::WeakRef<platform::ui::Text> _desc;
    platform::ui::WeakRef<platform::ui::Image> _illust;

  private:
    void SetUi(int32_t tableId);

    std::shared_ptr<const IUserContext> _logUc;
    std::shared_ptr<OrderedDictionary<int32_t, std::string>> _playLogMap;
    int32_t _tableId = 0;
    SpriteContainer _illustContainer;
};

}  // namespace qel
