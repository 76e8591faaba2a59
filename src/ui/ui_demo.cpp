/*
 * Builds a demo screen that exercises marked-up text, typing, tweens, buttons and two kinds of
 * dialog. BuildUiDemo registers the dialog templates first, then builds the screen node by node
 * and wires the buttons last. The click handlers run long after the build call has returned, so
 * they hold weak references to the nodes they touch. Answers and battle outcomes come back as text
 * in the one answer line.
 */
#include "ui/ui_demo.h"

#include "battle/view/battle_demo.h"

#include "platform/ui/image.h"
#include "platform/ui/object_template.h"
#include "platform/ui/scene.h"
#include "platform/ui/template_builder.h"
#include "platform/ui/text.h"
#include "platform/ui/tween_shortcuts.h"
#include "platform/ui/typewriter.h"
#include "ui/message_box.h"
#include "ui/simple_dialog.h"
#include "ui/ui_dialog_canvas.h"

namespace qel {
namespace {

namespace ui = platform::ui;

constexpr const char* kStory =
    "옛날 옛적 깊은 숲 속에 <color=#FF6060FF>붉은 용</color>이 살았습니다. "
    "<i>Once upon a time</i> a <b>red dragon</b> lived in a deep forest, "
    "<s>far</s> not so far from here.";
constexpr const char* kNoticeTemplate = "UiDemo/Notice";

// A tap makes the story type faster.
class DemoInput : public ui::Component, public ui::TapReceiver {
  public:
    explicit DemoInput(ui::Typewriter& story) : _story(&story) {}

    // Reports the tap as used only while the story is typing; a finished or destroyed typewriter
    // gives false.
    bool OnTap() override {
        ui::Typewriter* story = _story.Get();
        if (story == nullptr || !story->IsTyping()) return false;
        // The story starts at speed 2 and a tap raises it to 50; further taps set the same value
        // again.
        story->SetSpeed(50);
        return true;
    }

  private:
    ui::WeakRef<ui::Typewriter> _story;
};

void RegisterNotice() {
    ui::NodeTemplates::Register(kNoticeTemplate, [](ui::Node& root) {
        ui::TemplateBuilder notice(root);
        notice.Add<SimpleDialog>();
        notice.AsPanel().Hidden();
        notice.AddTitle("Title", "<b>알림</b>");
        notice.AddText("Message", "상자를 열었습니다. The box is open.");
        notice.AddText("Hint", "<color=#A0A0A0FF>Esc 키로 닫습니다.</color>");
    });
}

const char* AnswerText(MessageBox::ResultValue value) {
    switch (value) {
        case MessageBox::ResultValue::Yes:
            return "답 Answer: 예 Yes";
        case MessageBox::ResultValue::No:
            return "답 Answer: 아니요 No";
        case MessageBox::ResultValue::None:
            break;
    }
    // None leaves the switch and lands here, as would a value outside the enum.
    return "답 Answer: 없음 None";
}

}  // namespace

void BuildUiDemo(ui::Scene& scene, std::function<void()> openShop) {
    // Node::Create below is given no scene, so this scope has to stand before the first node is
    // made.
    ui::Scene::Scope current(scene);
    RegisterNotice();
    MessageBox::RegisterTemplate();
    // Must be set before the Ask button is pressed: without a template MessageBox::Show only warns
    // and returns a closed handle.
    MessageBox::SetTemplate(ui::ObjectTemplate<MessageBox>(MessageBox::kTemplateAddress));

    ui::TemplateBuilder demo(ui::Node::Create("Demo"));
    demo.AsPanel();
    demo.AddText("Title", "<b><color=#FFCC33FF>Qel UI 데모</color></b>");

    ui::TemplateBuilder storyNode = demo.AddGroup("Story");
    storyNode.Add<ui::Text>();
    auto& story = storyNode.Add<ui::Typewriter>();
    story.SetTextHidden(kStory);
    story.Start(2);

    ui::Image& portrait = demo.AddImage("Portrait", "portrait_dragon");
    ui::FadeGraphic(portrait, 0, 1.5).SetEase(ui::Ease::Linear).SetLoops(-1, ui::LoopType::Yoyo);

    ui::TemplateBuilder gauge = demo.AddGroup("Gauge");
    gauge.AddText("Label", "기력 Energy");
    ui::Image& bar = gauge.AddBar("Bar", 0, "gauge");
    // Each pass takes the fill from 0 to 1 and the next one back to 0, so the bar does not jump
    // between loops.
    ui::FillTo(bar, 1, 3).From(0).SetEase(ui::Ease::Linear).SetLoops(-1, ui::LoopType::Yoyo);

    ui::Text& answer = demo.AddText("Answer", "");

    ui::TemplateBuilder buttons = demo.AddRow("Buttons");
    ui::Button& open = buttons.AddButton("Open", "상자 열기 Open");
    buttons.AddButton("Locked", "잠긴 문 Locked").SetInteractable(false);
    ui::Button& ask = buttons.AddButton("Ask", "질문 Ask");
    ui::Button& battle = buttons.AddButton("Battle", "전투 Battle");
    // Added once the typewriter exists, because the tap handler is constructed from a reference to
    // it.
    demo.Add<DemoInput>(story);

    UiDialogCanvas& canvas = UiDialogCanvas::Build(nullptr);
    if (openShop) {
        ui::Button& shop = buttons.AddButton("Shop", "상점 Shop");
        // The dialog canvas was built without a parent, so it does not go away with the demo's
        // root: leaving takes two Destroy calls, both made before openShop runs. openShop is
        // captured by copy because the parameter ends with this function.
        shop.AddClickListener([openShop, root = ui::WeakRef<ui::Node>(&demo.GetNode()),
                               dialogs = ui::WeakRef<ui::Node>(&canvas.GetNode())] {
            if (ui::Node* node = root.Get()) node->Destroy();
            if (ui::Node* node = dialogs.Get()) node->Destroy();
            openShop();
        });
    }

    // The notice is pooled: each press takes the closed instance again.
    open.AddClickListener([] {
        auto handle = SimpleDialog::PrepareModal(ui::ObjectTemplate<SimpleDialog>(kNoticeTemplate));
        handle->Show();
    });
    // The outcome arrives after the click is over, when the label may be gone; the weak reference
    // then turns the update into nothing.
    battle.AddClickListener([target = ui::WeakRef<ui::Text>(answer)] {
        OpenBattleDemo([target](const std::string& outcome) {
            if (ui::Text* text = target.Get()) text->SetText(outcome);
        });
    });
    ask.AddClickListener([target = ui::WeakRef<ui::Text>(answer)] {
        auto handle =
            MessageBox::Show("질문 Question", "용과 싸우시겠습니까? Fight the dragon?", MessageBox::Type::YesNo);
        handle->OnClose = [target](UiDialog*, std::shared_ptr<UiDialog::IResult> result) {
            // ValueOf reads a missing result as None, so closing the question with Esc shows the
            // None answer.
            if (ui::Text* text = target.Get()) text->SetText(AnswerText(MessageBox::ValueOf(result)));
        };
    });
}

}  // namespace qel
