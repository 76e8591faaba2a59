/*
 * Small components driven by their node's lifecycle callbacks. UVscroll and HyperLinkText look up
 * what they need once at start, while Tutorial listens for language changes only between enable
 * and disable. References to other nodes and components are weak and checked before use, so a
 * missing one makes the call do nothing.
 */
#include "ui/ui_widgets.h"

#include "platform/device/device.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/node.h"
#include "platform/ui/scene.h"
#include "ui/ui_services.h"

namespace qel {

void UVscroll::OnStart() {
    rend = GetNode().GetComponent<platform::ui::Graphic>();
}

void UVscroll::OnUpdate() {
    auto* graphic = dynamic_cast<platform::ui::Graphic*>(rend.Get());
    // A graphic has one material: the first.
    if (graphic == nullptr || materialId != 0 || !graphic->GetMaterial()) return;
    // The offset comes from total time, not from added steps, so frame rate does not matter: speed
    // 0.5 after 3 seconds gives 1.5.
    const float t = static_cast<float>(GetScene().Loop().GameTime());
    graphic->GetMaterial()->SetTextureOffset("_MainTex", {t * scrollSpeedX, t * scrollSpeedY});
}

void HyperLinkText::OnStart() {
    auto* canvas = GetNode().GetComponentInParent<platform::ui::Canvas>();
    _camera = canvas == nullptr || canvas->GetRenderMode() == platform::ui::Canvas::RenderMode::ScreenOverlay
                  ? nullptr
                  : canvas->GetCamera();
}

bool HyperLinkText::OnTap() {
    const platform::ui::PointerOver& pointer = GetScene().Pointer();
    // The character index belongs to the node under the pointer, so it means nothing for this text
    // unless that node is ours.
    if (pointer.node.Get() != &GetNode()) return false;
    auto* text = GetNode().GetComponent<platform::ui::Text>();
    const platform::ui::TextLink* link = text != nullptr ? text->LinkAt(pointer.character) : nullptr;
    if (link == nullptr) return false;
    platform::Device::Current().OpenUrl(link->id);
    return true;
}

void RewardConfirmETC::Init(const std::string& headline, const std::string& description) {
    Headline(headline);
    Desc(description);
}

void RewardConfirmETC::Headline(const std::string& headline) {
    if (auto* text = _headLine.Get()) text->SetText(headline);
}

void RewardConfirmETC::Desc(const std::string& description) {
    if (auto* text = _desc.Get()) text->SetText(description);
}

Tutorial::~Tutorial() {
    // The channel was given a raw pointer to this object, which must not outlive it.
    if (_registeredWith) _registeredWith->UnregisterListener(this);
}

void Tutorial::OnEnable() {
    // A channel set on this component takes precedence over the shared one.
    std::shared_ptr<GameEvent> channel = _onLanguageChanged ? _onLanguageChanged : UiServices::LanguageChanged();
    if (channel && !_registeredWith) {
        channel->RegisterListener(this);
        // Remembers the channel actually used, so OnDisable leaves the right one even if the
        // setting has changed since.
        _registeredWith = std::move(channel);
    }
    // Runs even without a channel, to catch a language change made while disabled.
    OnLanguageChanged();
}

void Tutorial::OnDisable() {
    if (_registeredWith) _registeredWith->UnregisterListener(this);
    _registeredWith.reset();
}

void Tutorial::OnLanguageChanged() {
    // An unknown language becomes -1, which hides the link.
    const int language = UiServices::StoredLanguage().value_or(-1);
    if (auto* link = _hyperlink.Get()) link->SetActive(language == kKorean);
}

}  // namespace qel
