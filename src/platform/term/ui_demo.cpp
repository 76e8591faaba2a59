/*
 * Builds a small scene that uses the presenter's features and runs it. BuildUiDemo makes two
 * roots, the main panel and a modal that starts inactive, and links them through a click listener
 * and a DemoInput component, both of which hold weak references. RunUiDemo adds looping music,
 * hands the scene to a Presenter and clears it once the presenter returns.
 */
#include "platform/term/ui_demo.h"

#include "platform/audio/audio_sink.h"
#include "platform/audio/audio_source.h"
#include "platform/term/presenter.h"
#include "platform/ui/blocker.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/panel.h"
#include "platform/ui/scene.h"
#include "platform/ui/text.h"
#include "platform/ui/tween_shortcuts.h"
#include "platform/ui/typewriter.h"

namespace qel::platform::term {
namespace {

// Mixes characters two columns wide with Latin ones, and uses colour, italic, bold and strike, so
// wrapping and each of these styles can be seen in one paragraph.
constexpr const char* kStory =
    "옛날 옛적 깊은 숲 속에 <color=#FF6060FF>붉은 용</color>이 살았습니다. "
    "<i>Once upon a time</i> a <b>red dragon</b> lived in a deep forest, "
    "<s>far</s> not so far from here.";

// The demo's own input: a tap makes the story type faster, the back key closes the modal.
class DemoInput : public ui::Component, public ui::BackReceiver, public ui::TapReceiver {
  public:
    DemoInput(ui::Typewriter& story, ui::Node& modal) : _story(&story), _modal(&modal) {}

    // Uses up the back key just while the modal is open. With the modal closed or destroyed it
    // returns false, which reports the key as not handled.
    bool OnBack() override {
        ui::Node* modal = _modal.Get();
        if (modal == nullptr || !modal->ActiveSelf()) return false;
        modal->SetActive(false);
        return true;
    }
    // A tap counts as handled while the story is still typing; afterwards it returns false.
    // Further taps during typing set the same speed again.
    bool OnTap() override {
        ui::Typewriter* story = _story.Get();
        if (story == nullptr || !story->IsTyping()) return false;
        story->SetSpeed(50);
        return true;
    }

  private:
    // Weak, because the modal is a root of its own and can be destroyed before the component that
    // refers to it; Get then gives null.
    ui::WeakRef<ui::Typewriter> _story;
    ui::WeakRef<ui::Node> _modal;
};

ui::Text& AddText(ui::Node& parent, std::string name, std::string text) {
    return parent.AddChild(std::move(name)).AddComponent<ui::Text>(std::move(text));
}

// The label is a Text on a child node, not on the button's own. The view gathers a button's label
// from the texts beneath it, so the child needs no further link.
ui::Button& AddButton(ui::Node& parent, std::string name, std::string label) {
    ui::Node& node = parent.AddChild(std::move(name));
    AddText(node, "Label", std::move(label));
    return node.AddComponent<ui::Button>();
}

ui::Node& BuildModal(ui::Scene& scene) {
    // A root with a Panel of its own, so the view makes it a separate layer instead of a part of
    // the demo panel.
    ui::Node& modal = ui::Node::CreateRoot("Modal", scene);
    modal.AddComponent<ui::Panel>();
    modal.AddComponent<ui::Blocker>();
    AddText(modal, "Title", "<b>알림</b>");
    AddText(modal, "Message", "상자를 열었습니다. The box is open.");
    AddText(modal, "Hint", "<color=#A0A0A0FF>Esc 키로 닫습니다.</color>");
    // Hidden last, once it is complete; the Open button's listener activates it.
    modal.SetActive(false);
    return modal;
}

}  // namespace

void BuildUiDemo(ui::Scene& scene) {
    ui::Node& demo = ui::Node::CreateRoot("Demo", scene);
    demo.AddComponent<ui::Panel>();
    AddText(demo, "Title", "<b><color=#FFCC33FF>Qel UI 데모</color></b>");

    ui::Node& storyNode = demo.AddChild("Story");
    storyNode.AddComponent<ui::Text>();
    auto& story = storyNode.AddComponent<ui::Typewriter>();
    // The whole story is set at once and then revealed. The characters still to come take their
    // columns as hidden text, so lines do not wrap differently while it types.
    story.SetTextHidden(kStory);
    story.Start(2);

    auto& portrait = demo.AddChild("Portrait").AddComponent<ui::Image>("portrait_dragon");
    // Fades to 0 and back without end. On the terminal the image turns dim below an alpha of 0.6
    // and blank below 0.05, but keeps its line.
    ui::FadeGraphic(portrait, 0, 1.5).SetEase(ui::Ease::Linear).SetLoops(-1, ui::LoopType::Yoyo);

    ui::Node& gauge = demo.AddChild("Gauge");
    AddText(gauge, "Label", "기력 Energy");
    auto& bar = gauge.AddChild("Bar").AddComponent<ui::Image>("gauge", ui::Image::Type::Filled);
    // From(0) fixes the start, so the bar runs between empty and full whatever its fill was
    // before.
    ui::FillTo(bar, 1, 3).From(0).SetEase(ui::Ease::Linear).SetLoops(-1, ui::LoopType::Yoyo);

    ui::Node& buttons = demo.AddChild("Buttons");
    buttons.AddComponent<ui::LayoutGroup>(ui::LayoutGroup::Axis::Horizontal);
    ui::Button& open = AddButton(buttons, "Open", "상자 열기 Open");
    // Not interactable, to show how the view draws a button that cannot be pressed: dim, key and
    // label alike.
    AddButton(buttons, "Locked", "잠긴 문 Locked").SetInteractable(false);

    ui::Node& modal = BuildModal(scene);
    // The listener belongs to a button under another root than the modal, so it holds a weak
    // reference and does nothing once the modal is gone.
    open.AddClickListener([target = ui::WeakRef<ui::Node>(modal)] {
        if (ui::Node* node = target.Get()) {
            node->SetActive(true);
            node->SetAsLastSibling();
        }
    });
    // Added at the end, because it needs both the typewriter and the modal to exist.
    demo.AddComponent<DemoInput>(story, modal);
}

int RunUiDemo() {
    ui::Scene& scene = ui::Scene::Current();
    // Registered before the source asks for the clip by this name.
    AudioSink::Current().Clips().Register("bgm_demo", 90);
    AudioSource music("music");
    music.SetClip("bgm_demo");
    music.SetLoop(true);
    music.Play();

    BuildUiDemo(scene);
    Presenter presenter(scene);
    presenter.Run();
    // The nodes are removed while the presenter and the music source still exist; those two go
    // when the function returns, the presenter first.
    scene.Clear();
    return 0;
}

}  // namespace qel::platform::term
