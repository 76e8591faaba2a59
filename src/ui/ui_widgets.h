#pragma once

// Small shared screen components: the scrolling texture, the tappable link text, the
// loading marker, the recovery line of a reward preview, the tutorial window's link and
// the material keeper.

#include <string>

#include "core/game_event.h"
#include "core/i_game_event_listener.h"
#include "platform/ui/camera.h"
#include "platform/ui/component.h"
#include "platform/ui/input.h"
#include "platform/ui/material_keep.h"
#include "platform/ui/object.h"
#include "platform/ui/text.h"

namespace qel {

// Scrolls the texture "_MainTex" of its graphic's material with game time.
class UVscroll : public platform::ui::Component {
  public:
    int materialId = 0;
    float scrollSpeedX = 0.5f;
    float scrollSpeedY = 0.5f;

  protected:
    void OnStart() override;
    void OnUpdate() override;

  private:
    platform::ui::WeakRef<platform::ui::Component> rend;
};

// A rich text whose links open as external links when tapped.
class HyperLinkText : public platform::ui::Component, public platform::ui::TapReceiver {
  public:
    bool OnTap() override;
    platform::ui::Camera* HitTestCamera() const noexcept { return _camera.Get(); }

  protected:
    void OnStart() override;

  private:
    platform::ui::WeakRef<platform::ui::Camera> _camera;
};

// Marks the loading overlay's template.
class Loading : public platform::ui::Component {};

// The headline and description of a reward preview's recovery line.
class RewardConfirmETC : public platform::ui::Component {
  public:
    platform::ui::WeakRef<platform::ui::Text> _headLine;
    platform::ui::WeakRef<platform::ui::Text> _desc;

    void Init(const std::string& headline, const std::string& description);
    void Headline(const std::string& headline);
    void Desc(const std::string& description);
};

// The tutorial window's link shows only when the stored language is Korean.
class Tutorial : public platform::ui::Component, public IGameEventListener {
  public:
    static constexpr int kKorean = 23;

    ~Tutorial() override;

    platform::ui::WeakRef<platform::ui::Node> _hyperlink;
    void SetLanguageChanged(std::shared_ptr<GameEvent> channel) { _onLanguageChanged = std::move(channel); }

    void OnLanguageChanged();
    void OnEventRaised() override { OnLanguageChanged(); }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    std::shared_ptr<GameEvent> _onLanguageChanged;
    std::shared_ptr<GameEvent> _registeredWith;
};

// Keeps its subtree's materials when a dialog greys a slot out.
class MaterialKeeper : public platform::ui::MaterialKeep {
  public:
    explicit MaterialKeeper(bool keep = true) : MaterialKeep(keep) {}
    void Activate(bool keep) noexcept { SetKeep(keep); }
};

}  // namespace qel
