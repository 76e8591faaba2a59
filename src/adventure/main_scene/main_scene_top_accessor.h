#pragma once

// The main screen's top bar: gems, the player's name, the character's picture, hp, the act and the
// progress within it. Each setter writes its label at once. In the terminal, one line:
//
//    보석 1,250   떠돌이 기사   [knight]   체력 ██████░░ 84/120   Act 2   ████░░ 3/5

#include <cstdint>
#include <string>

#include "data/i_display.h"
#include "platform/ui/component.h"
#include "platform/ui/image.h"
#include "platform/ui/object.h"
#include "platform/ui/template_builder.h"
#include "platform/ui/text.h"

namespace qel::Vrel::Game {

class MainSceneTopAccessor final : public platform::ui::Component {
  public:
    // Builds the bar's row under parent and the accessor on it.
    static MainSceneTopAccessor& Build(const platform::ui::TemplateBuilder& parent);

    // The fixed labels again in the current language.
    void RefreshLabels();
    // "보석 {0:N0}".
    void Gem(int64_t gem);
    void Name(const std::string& name);
    // The picture under the display's image key; none clears it.
    void Character(const GameCommon::Data::IDisplay* display);
    // "{0:N0}/{1:N0}", and the bar filled to hp / max hp.
    void HpInfo(int32_t hp, int32_t maxHp);
    // "Act {0:N0}".
    void Act(int32_t act);
    // The bar filled to progress / total and "{0}/{1}".
    void Progress(int32_t progress, int32_t total);

    platform::ui::Image* Icon() const { return _icon.Get(); }

    // Bound by Build.
    platform::ui::WeakRef<platform::ui::Text> _gem;
    platform::ui::WeakRef<platform::ui::Text> _name;
    platform::ui::WeakRef<platform::ui::Image> _icon;
    platform::ui::WeakRef<platform::ui::Text> _hpLabel;
    platform::ui::WeakRef<platform::ui::Image> _hpBar;
    platform::ui::WeakRef<platform::ui::Text> _hpInfo;
    platform::ui::WeakRef<platform::ui::Text> _act;
    platform::ui::WeakRef<platform::ui::Image> _progressBar;
    platform::ui::WeakRef<platform::ui::Text> _progress;
};

}  // namespace qel::Vrel::Game
