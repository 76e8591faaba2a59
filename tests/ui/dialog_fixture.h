#pragma once

// A screen with a dialog canvas under its own dialog manager, driven headless or through
// the terminal at 80x24, and a probe dialog that records what happens to it.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/nls.h"
#include "platform/term/terminal_driver.h"
#include "platform/ui/object_template.h"
#include "platform/ui/panel.h"
#include "platform/ui/template_builder.h"
#include "ui/message_box.h"
#include "ui/ui_dialog_canvas.h"
#include "ui/ui_dialog_manager.h"
#include "ui/ui_dialog_t.h"
#include "ui/ui_services.h"

namespace qel::testing {

// Compares a screen with its golden file under tests/ui/golden; a difference is reported as
// readable text.
inline void ExpectGolden(const std::string& screen, const std::string& name) {
    std::string difference = platform::term::CompareWithGolden(
        screen, std::filesystem::path(QEL_SOURCE_DIR) / "tests/ui/golden" / (name + ".txt"));
    if (!difference.empty()) ADD_FAILURE() << difference;
}

struct ProbeResult : UiDialog::IResult {
    explicit ProbeResult(int value) : value(value) {}
    int value;
};

// Records its hide hook in a shared journal; its result is its answer.
class ProbeDialog : public UiDialogT<ProbeDialog> {
  public:
    std::shared_ptr<std::vector<std::string>> journal = std::make_shared<std::vector<std::string>>();
    int answer = 0;
    std::function<void()> onHide;

    std::shared_ptr<UiDialog::IResult> GetResult() override { return std::make_shared<ProbeResult>(answer); }
    void OnHide() override {
        journal->push_back("hide");
        if (onHide) onHide();
    }
};

// Another class, pooled apart.
class OtherDialog : public UiDialogT<OtherDialog> {};

inline void RegisterProbeTemplates() {
    using platform::ui::Node;
    using platform::ui::TemplateBuilder;
    platform::ui::NodeTemplates::Register("Probe", [](Node& root) {
        TemplateBuilder probe(root);
        probe.Add<ProbeDialog>();
        probe.AsPanel().Hidden();
        probe.AddText("Body", "probe");
    });
    platform::ui::NodeTemplates::Register("Other", [](Node& root) {
        TemplateBuilder other(root);
        // No group opacity: no opening animation.
        other.Add<OtherDialog>();
        other.Add<platform::ui::Panel>();
        other.Hidden();
        other.AddText("Body", "other");
    });
}

class DialogTest : public ::testing::Test {
  protected:
    platform::term::TerminalDriver term;
    platform::ui::HeadlessDriver& ui = term.Ui();
    UiDialogManager manager;
    UiDialogManager::Scope scope{manager};
    UiDialogCanvas* canvas = nullptr;
    platform::ui::ObjectTemplate<ProbeDialog> probe{"Probe"};
    platform::ui::ObjectTemplate<OtherDialog> other{"Other"};

    void SetUp() override {
        Nls::Reset();
        UiServices::Reset();
        RegisterProbeTemplates();
        MessageBox::RegisterTemplate();
        MessageBox::SetTemplate(platform::ui::ObjectTemplate<MessageBox>(MessageBox::kTemplateAddress));
        platform::ui::Node& screen = platform::ui::Node::Create("Screen");
        platform::ui::TemplateBuilder(screen).AddText("Title", "바탕 화면");
        canvas = &UiDialogCanvas::Build(&screen);
    }
    void TearDown() override {
        MessageBox::SetTemplate({});
        UiServices::Reset();
    }

    platform::ui::Node& Root() const { return *canvas->Root(); }
    platform::ui::Node& Blocker() const { return *canvas->Modal(); }
    // The children of the dialog root that are active, by name, bottom first.
    std::vector<std::string> ShownOrder() const {
        std::vector<std::string> names;
        for (platform::ui::Node* child : Root().Children())
            if (child->ActiveSelf()) names.push_back(child->Name() + "#" + std::to_string(child->SiblingIndex()));
        return names;
    }
    static platform::ui::Node& NodeOf(const std::shared_ptr<UiDialog::Handle>& handle) {
        return handle->Dialog()->GetNode();
    }
};

}  // namespace qel::testing
