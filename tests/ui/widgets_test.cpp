#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "core/game_event.h"
#include "core/nls.h"
#include "platform/device/device.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/headless_driver.h"
#include "platform/ui/image.h"
#include "platform/ui/material.h"
#include "platform/ui/particle.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/template_builder.h"
#include "platform/ui/text.h"
#include "ui/asset_containers.h"
#include "ui/button_config.h"
#include "ui/hp_slider.h"
#include "ui/localization.h"
#include "ui/ui_color_preset.h"
#include "ui/ui_extensions.h"
#include "ui/ui_services.h"
#include "ui/ui_widgets.h"

namespace qel::testing {
namespace {

using platform::ui::Image;
using platform::ui::Node;
using platform::ui::Text;

struct Slider {
    platform::ui::HeadlessDriver ui;
    HpSlider* slider = nullptr;
    Image* bar = nullptr;
    Image* delta = nullptr;
    Text* front = nullptr;
    Text* rear = nullptr;

    Slider() {
        platform::ui::TemplateBuilder root(Node::Create("Hp"));
        slider = &root.Add<HpSlider>();
        bar = &root.AddBar("Bar", 0);
        delta = &root.AddBar("Delta", 0);
        front = &root.AddText("Front");
        rear = &root.AddText("Rear");
        slider->_hpBar = bar;
        slider->_hpBarDelta = delta;
        slider->_hpFront = front;
        slider->_hpRear = rear;
    }
    std::string Shown() const { return front->GetText() + rear->GetText(); }
};

TEST(HpSliderTest, TextFollowsTheFlagsAndAMaximumOfZeroShowsZero) {
    struct Case {
        bool overflow, fraction, negative;
        float max, hp;
        const char* shown;
        float fill;
    };
    const Case cases[] = {
        {false, false, false, 100, 50, "50%", 0.5f},   {false, false, false, 100, 150, "100%", 1},
        {true, false, false, 100, 150, "150%", 1},     {false, false, true, 100, -5, "0%", 0},
        {false, false, false, 100, -5, "0%", 0},  // compared before clamping: shown
        {false, true, false, 120, 84, "84/120", 0.7f}, {false, false, false, 0, 30, "0%", 0},
        {false, true, false, 0, 30, "30/0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hp) + " of " + std::to_string(c.max));
        Slider s;
        s.slider->_overflowPercent = c.overflow;
        s.slider->_useFraction = c.fraction;
        s.slider->_allowNegative = c.negative;
        s.slider->Init(c.max);
        s.slider->Hp(c.hp);
        s.ui.StepSeconds(1.5);
        EXPECT_EQ(s.Shown(), c.shown);
        EXPECT_FALSE(std::isnan(s.bar->FillAmount()));
        EXPECT_NEAR(s.bar->FillAmount(), c.fill, 1e-5);
    }
}

TEST(HpSliderTest, BarsAnimateLossesAndSmallChangesMoveAtOnce) {
    Slider s;
    s.slider->Init(100);
    s.slider->Hp(100);
    s.ui.StepSeconds(1.5);
    ASSERT_FLOAT_EQ(s.bar->FillAmount(), 1);
    ASSERT_FLOAT_EQ(s.delta->FillAmount(), 1);

    // A loss: the main bar first, the trailing bar after a delay.
    s.slider->Hp(60);
    s.ui.StepSeconds(0.3);
    EXPECT_FLOAT_EQ(s.bar->FillAmount(), 0.6f);
    EXPECT_GT(s.delta->FillAmount(), 0.9f);
    // A second loss within the first's time: both bars jump to the first loss's end first.
    s.slider->Hp(40);
    EXPECT_FLOAT_EQ(s.delta->FillAmount(), 0.6f);
    s.ui.StepSeconds(1.5);
    EXPECT_FLOAT_EQ(s.bar->FillAmount(), 0.4f);
    EXPECT_FLOAT_EQ(s.delta->FillAmount(), 0.4f);

    // Under 0.1 % of the maximum: the main bar at once, the trailing bar stays.
    s.slider->Hp(40.05f);
    EXPECT_FLOAT_EQ(s.bar->FillAmount(), 0.4005f);
    EXPECT_FLOAT_EQ(s.delta->FillAmount(), 0.4f);
    // The same value again changes nothing.
    s.front->SetText("untouched");
    s.slider->Hp(40.05f);
    EXPECT_EQ(s.front->GetText(), "untouched");

    // Reset with a larger maximum plays the effect; a smaller one does not.
    auto& glow = s.slider->GetNode().AddChild("Glow").AddComponent<platform::ui::Particle>();
    s.slider->_frameGlow = &glow;
    s.slider->Reset(40, 80);
    EXPECT_EQ(glow.PlayCount(), 0);
    s.slider->Reset(40, 200);
    EXPECT_EQ(glow.PlayCount(), 1);
    EXPECT_FLOAT_EQ(s.slider->GetNode().LocalScale().x, 1.05f);
    // The same hp of a new maximum: both bars and the numbers follow it at once.
    s.slider->_useFraction = true;
    s.slider->Reset(40, 50);
    EXPECT_EQ(s.Shown(), "40/50");
    EXPECT_FLOAT_EQ(s.bar->FillAmount(), 0.8f);
    EXPECT_FLOAT_EQ(s.delta->FillAmount(), 0.8f);
    EXPECT_TRUE(HpSlider::HPNotChangedSignificantly(1, 1));
    EXPECT_FALSE(HpSlider::HPNotChangedSignificantly(1, std::nextafter(1.0f, 2.0f)));
}

// The terminal's line: the main bar's cells full, the part the trailing bar still covers in a lighter shade,
// the rest faint; then the label and the numbers.
TEST(HpSliderTest, LineDrawsBothBarsAndTheNumbers) {
    Slider s;
    Text& line = s.slider->GetNode().AddChild("Line").AddComponent<Text>();
    s.slider->_hpLine = &line;
    s.slider->_useFraction = true;
    s.slider->_hpLineLabel = "체력 ";
    s.slider->Init(100);
    s.slider->Hp(100);
    s.ui.StepSeconds(1.5);
    EXPECT_EQ(line.PlainText(), "██████████ 100%  체력 100/100");

    // A loss: the lost part stays shaded until the trailing bar follows.
    s.slider->Hp(60);
    EXPECT_EQ(line.PlainText(), "██████████ 100%  체력 60/100");
    s.ui.StepSeconds(0.3);
    EXPECT_EQ(line.PlainText(), "██████▒▒▒▒ 60%  체력 60/100");
    s.ui.StepSeconds(1.2);
    EXPECT_EQ(line.PlainText(), "██████░░░░ 60%  체력 60/100");
    EXPECT_EQ(line.GetText(), "██████<color=#FFFFFF80>░░░░</color> 60%  체력 60/100");
    // A gain: the trailing bar leads, the main bar fills in after it.
    s.slider->Hp(80);
    s.ui.StepSeconds(0.3);
    EXPECT_EQ(line.PlainText(), "██████▒▒░░ 60%  체력 80/100");
    s.ui.StepSeconds(1.2);
    EXPECT_EQ(line.PlainText(), "████████░░ 80%  체력 80/100");
}

// A value given again below 0, while the loss to 0 still animates: the main bar stays at 0 rather than
// being carried back up by the running animation.
TEST(HpSliderTest, AnImmediateMoveStopsTheRunningMainBarAnimation) {
    Slider s;
    s.slider->Init(40);
    s.slider->Hp(4);
    s.ui.StepSeconds(1.5);
    s.slider->Hp(0);
    s.ui.StepFrames(1);
    s.slider->Hp(-8);
    for (int frame = 0; frame < 30; ++frame) {
        s.ui.StepFrames(1);
        ASSERT_EQ(s.bar->FillAmount(), 0) << frame;
    }
    EXPECT_EQ(s.Shown(), "0%");
}

TEST(WidgetsTest, ButtonSoundsLocalisedTextsAndTheTutorialLink) {
    platform::ui::HeadlessDriver ui;
    std::vector<std::string> sounds;
    UiServices::Reset();
    UiServices::SetSfxPlayer([&](std::string_view sfx) { sounds.emplace_back(sfx); });
    Node& canvas = Node::Create("Canvas");
    canvas.AddComponent<platform::ui::Canvas>();
    platform::ui::TemplateBuilder panel(canvas.AddChild("Panel"));
    platform::ui::Button& ok = panel.AddButton("Ok", "확인");
    auto& config = ok.GetNode().AddComponent<ButtonConfig>();
    config.Sfx = "SFX_Click";
    EXPECT_TRUE(ui.Click("Canvas/Panel/Ok").clicked);
    EXPECT_EQ(sounds, (std::vector<std::string>{"SFX_Click"}));
    EXPECT_EQ(config.Hierarchy(), "Panel/Ok");
    ok.GetNode().SetActive(false);
    ok.GetNode().SetActive(true);
    EXPECT_EQ(ok.ClickListenerCount(), 1u);  // re-enabled once, listening once
    // Without a button nothing registers and nothing sounds.
    auto& lone = panel.AddGroup("Lone").Add<ButtonConfig>();
    lone.Sfx = "SFX_Click";
    EXPECT_EQ(lone.Button(), nullptr);

    // A self-translating text follows the language; a font-only one keeps its text.
    Nls::Reset();
    Nls::LoadTableFromText(LanguageCode::English, "확인\tOK\n", /*forceReload=*/true);
    auto channel = std::make_shared<GameEvent>();
    UiServices::SetLanguageChanged(channel);
    Text& label = panel.AddText("Label", "확인");
    label.GetNode().AddComponent<Localization>();
    Text& fixed = panel.AddText("Fixed", "확인");
    fixed.GetNode().AddComponent<Localization>().FontOnly(true);
    EXPECT_EQ(label.GetText(), "확인");
    Nls::SetLanguage(LanguageCode::English);
    channel->Raise();
    EXPECT_EQ(label.GetText(), "OK");
    EXPECT_EQ(fixed.GetText(), "확인");

    // The tutorial's link shows in Korean only, and follows a switch while open.
    std::optional<int> stored = 10;
    UiServices::SetSettingsLanguage([&] { return stored; });
    auto& tutorial = panel.AddGroup("Tutorial").Add<Tutorial>();
    Node& link = tutorial.GetNode().AddChild("Link");
    tutorial._hyperlink = &link;
    tutorial.GetNode().SetActive(false);
    tutorial.GetNode().SetActive(true);
    EXPECT_FALSE(link.ActiveSelf());
    stored = Tutorial::kKorean;
    channel->Raise();
    EXPECT_TRUE(link.ActiveSelf());
    stored.reset();
    channel->Raise();
    EXPECT_FALSE(link.ActiveSelf());
    Nls::Reset();
    UiServices::Reset();
}

TEST(WidgetsTest, MaterialsSkipKeptSubtreesAndLinksOpenOnTap) {
    platform::ui::HeadlessDriver ui;
    Node& root = Node::Create("Slot");
    Image& icon = root.AddChild("Icon").AddComponent<Image>("icon");
    Node& kept = root.AddChild("Kept");
    Image& keptIcon = kept.AddComponent<Image>("frame");
    kept.AddChild("Inner").AddComponent<Text>("x");
    kept.AddComponent<MaterialKeeper>();
    auto grey = std::make_shared<platform::ui::Material>("Grey");
    TransformExtensions::ChangeMaterialHierarchy(root, grey);
    EXPECT_EQ(icon.GetMaterial(), grey);
    EXPECT_EQ(keptIcon.GetMaterial(), nullptr);
    EXPECT_EQ(kept.Find("Inner")->GetComponent<Text>()->GetMaterial(), nullptr);
    kept.GetComponent<MaterialKeeper>()->Activate(false);
    TransformExtensions::ChangeMaterialHierarchy(root, nullptr);
    EXPECT_EQ(icon.GetMaterial(), nullptr);
    MaterialExtensions::SetFloatZero(*grey, "_Amount");
    EXPECT_EQ(grey->GetFloat("_Amount"), 0);

    platform::Config config;
    platform::Device device(config, ::testing::TempDir());
    platform::Device::Scope scope(device);
    Node& note = Node::Create("Note");
    note.AddComponent<Text>("약관은 <link=\"https://example.org/terms\">여기</link>에");
    note.AddComponent<HyperLinkText>();
    EXPECT_TRUE(ui.TapText("Note", 4));
    EXPECT_EQ(device.OpenedUrls(), (std::vector<std::string>{"https://example.org/terms"}));
    EXPECT_TRUE(ui.TapText("Note", 0));  // not on the link: nothing opens
    EXPECT_EQ(device.OpenedUrls().size(), 1u);
}

TEST(WidgetsTest, ScrollToCentreBringsATargetToTheMiddle) {
    platform::ui::HeadlessDriver ui;
    Node& view = Node::Create("View");
    view.SetSize({100, 100});
    auto& scroll = view.AddComponent<platform::ui::ScrollRect>();
    Node& content = view.AddChild("Content");
    content.SetSize({100, 500});
    scroll.SetContent(&content);
    scroll.SetVerticalNormalizedPosition(1);
    Node& card = content.AddChild("Card");
    card.SetSize({100, 50});
    // The content's top at the view's top; the card 300 below the content's top.
    card.SetLocalPosition({0, 250 - 300, 0});
    UIExtensions::ScrollToCeneter(scroll, card);
    // It lay 250 below the view's centre over 400 hidden: 1 - 250/400.
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 0.375f, 1e-4);
    EXPECT_NEAR(UIExtensions::NormalizeScrollDistance(scroll, 1, 200), 0.5f, 1e-6);
    content.SetSize({100, 80});  // no larger than the view: the position stays
    EXPECT_EQ(UIExtensions::NormalizeScrollDistance(scroll, 1, 200), 0);
    EXPECT_EQ(UIExtensions::TransformBoundsTo(nullptr, view), platform::ui::Rect{});
}

TEST(AssetContainerTest, RowsRebuildTheMapFirstRowWinning) {
    SpriteContainer sprites;
    sprites.SetRows({{"a", "x"}, {"b", "y"}, {"a", "z"}, {}});
    sprites.OnAfterLoad();
    EXPECT_EQ(sprites.Item("a"), "x");
    EXPECT_EQ(sprites.Item("b"), "y");
    EXPECT_EQ(sprites.Item("c"), std::nullopt);
    sprites.OnBeforeStore();
    ASSERT_EQ(sprites.Rows().size(), 3u);
    EXPECT_EQ(sprites.Rows()[1].Key, "b");
    EXPECT_EQ(sprites.Rows()[2].Key, std::nullopt);
    EXPECT_EQ(sprites.Rows()[2].Asset, std::nullopt);

    struct Case {
        std::vector<SpriteContainer::Element> rows;
        int count;
    };
    const Case cases[] = {
        {{}, 0},
        {{{}}, 0},
        {{{"a", "x"}}, 0},  // the last row is dropped even when not blank
        {{{"a", "x"}, {"b", "y"}}, 1},
    };
    for (const Case& c : cases) {
        SpriteContainer fresh;
        fresh.SetRows(c.rows);
        fresh.OnAfterLoad();
        EXPECT_EQ(fresh.Map().Count(), c.count);
    }
    // A row without a key spoils the load: the map keeps what it had.
    sprites.SetRows({{"q", "w"}, {std::nullopt, "v"}, {}});
    sprites.OnAfterLoad();
    EXPECT_EQ(sprites.Item("a"), "x");
    EXPECT_EQ(sprites.Item("q"), std::nullopt);

    GradeTypeColorContainer grades;
    grades.SetItem(GameCommon::Data::GradeType::Rare, ColorPreset({0, 0, 1, 1}));
    grades.OnBeforeStore();
    EXPECT_EQ(grades.Rows().back().Key, GameCommon::Data::GradeType::None);
    EXPECT_EQ(grades.Item(GameCommon::Data::GradeType::Rare)->Value(), (platform::ui::Color{0, 0, 1, 1}));
    EXPECT_EQ(ColorPreset().Value(), platform::ui::Color::White());
}

TEST(AssetContainerTest, CategoryMapsAndColourPresets) {
    IconContainerMap icons;
    icons.IconItem = std::make_shared<SpriteContainer>();
    icons.Skill = std::make_shared<SpriteContainer>();
    EXPECT_EQ(icons.Item("Item"), icons.IconItem);
    EXPECT_EQ(icons.Item("IconItem"), nullptr);
    EXPECT_EQ(icons.Item("skill"), nullptr);
    // Built once: a field changed later is not seen.
    icons.Skill = std::make_shared<SpriteContainer>();
    EXPECT_NE(icons.Item("Skill"), icons.Skill);
    IllustContainerMap illust;
    illust.Bg = std::make_shared<SpriteContainer>();
    EXPECT_EQ(illust.Item("Bg"), illust.Bg);
    EXPECT_EQ(illust.Item("Emblem"), nullptr);

    platform::ui::HeadlessDriver ui;
    auto red = std::make_shared<const ColorPreset>(platform::ui::Color{1, 0, 0, 1});
    Node& both = Node::Create("Both");
    Text& text = both.AddComponent<Text>("t");
    Image& image = both.AddComponent<Image>("i");
    both.AddComponent<UiColorPreset>(red);
    EXPECT_EQ(text.GetColor(), red->Value());
    EXPECT_EQ(image.GetColor(), platform::ui::Color::White());
    Node& picture = Node::Create("Picture");
    Image& only = picture.AddComponent<Image>("i");
    auto& preset = picture.AddComponent<UiColorPreset>();
    EXPECT_EQ(only.GetColor(), platform::ui::Color::White());
    preset.SetColorPreset(red);
    EXPECT_EQ(only.GetColor(), red->Value());
}

}  // namespace
}  // namespace qel::testing
