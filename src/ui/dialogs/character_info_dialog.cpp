/*
 * Builds the character dialog's template and fills a dialog from the run being played.
 * RegisterTemplate must come before Open: it stores the builder that creates the views and hands
 * them to the dialog's weak references. Open prepares the dialog, passes the run's data through
 * Init to those views and shows it. Hiding clears the list views again.
 */
#include "ui/dialogs/character_info_dialog.h"

#include "data/goods_type.h"
#include "platform/ui/template_builder.h"
#include "ui/dialogs/info_dialog_layout.h"
#include "ui/dialogs/monster_info_dialog.h"
#include "ui/localization.h"

namespace qel {

namespace ui = platform::ui;

void CharacterInfoDialog::RegisterTemplate() {
    // The lambda does the building when it is given a root node, so registering creates no dialog
    // by itself. It captures nothing and works only on that root.
    ui::NodeTemplates::Register(kTemplateAddress, [](ui::Node& root) {
        ui::TemplateBuilder box(root);
        auto& dialog = box.Add<CharacterInfoDialog>();
        box.AsPanel().Hidden();
        box.AddTitle("Caption", "캐릭터 정보").GetNode().AddComponent<Localization>();
        ui::TemplateBuilder head = box.AddRow("Character", 2);
        auto& card = head.Add<CharacterInfoCard>();
        card._illust = &head.AddImage("Illust");
        card._name = &head.AddText("Name");
        // Init reaches the views only through these references; a view left unassigned here would
        // be skipped there without an error.
        dialog._characterCard = &card;
        dialog._statsView = &StatsInfoView::Build(box);

        // Emblems, skills and fate goods side by side where there is room.
        ui::TemplateBuilder lists = box.AddColumns("Lists", 24);
        ui::TemplateBuilder emblems = lists.AddColumn("Emblems");
        emblems.AddText("Caption", "능력").GetNode().AddComponent<Localization>();
        auto& emblemView = emblems.Add<EmblemInfoView>();
        // The emblem view is wired by hand, unlike the views made by Build. Its root is a separate
        // column beside the caption, which keeps the caption out of it.
        emblemView._root = &emblems.AddColumn("Root").GetNode();
        dialog._emblemView = &emblemView;
        ui::TemplateBuilder skills = lists.AddColumn("Skills");
        skills.AddText("Caption", "스킬").GetNode().AddComponent<Localization>();
        dialog._skillView = &SkillInfoView::Build(skills);
        ui::TemplateBuilder fates = lists.AddColumn("Fates");
        fates.AddText("Caption", "운명").GetNode().AddComponent<Localization>();
        dialog._fateView = &FateInfoView::Build(fates);

        dialogs_detail::AddCloseButton(box, dialog);
    });
}

std::shared_ptr<UiDialog::Handle> CharacterInfoDialog::Open(const Vrel::Game::AdventureContext& run) {
    const auto dialogTemplate = Template();
    // Checked first, so that the caller still gets a handle object and nothing is prepared or
    // shown.
    if (!dialogTemplate.IsRegistered()) return UiDialog::Handle::Closed(nullptr);
    auto handle = PrepareModal(dialogTemplate);
    handle->WithDialog([&run](CharacterInfoDialog* dialog) {
        if (dialog == nullptr) return;
        // Init takes the display by reference, so a run without one needs the empty display;
        // dereferencing a null pointer here would be undefined.
        const auto& display = run.Display ? run.Display : GameCommon::Data::GoodsType::FakeDisplay::Empty();
        dialog->Init(*display, run, run.Emblems, run.Skills, run.FateGoods);
    });
    handle->Show();
    return handle;
}

void CharacterInfoDialog::Init(const GameCommon::Data::IDisplay& display, const Vrel::Game::AdventureContext& run,
                               const OrderedDictionary<int32_t, GameCommon::Model::UserEmblem>& emblems,
                               const OrderedDictionary<int32_t, GameCommon::Model::UserSkill>& skills,
                               const std::vector<GameCommon::Data::Goods>& fateGoods) {
    // Each view is checked on its own, so one that is gone does not keep the others from being
    // filled. The skill and fate views also receive the run itself, next to their lists.
    if (CharacterInfoCard* card = _characterCard.Get()) card->SetCharacter(display);
    if (StatsInfoView* stats = _statsView.Get()) stats->SetStats(run);
    if (EmblemInfoView* view = _emblemView.Get()) view->SetEmblems(emblems);
    if (SkillInfoView* view = _skillView.Get()) view->SetSkillsContext(skills, run);
    if (FateInfoView* view = _fateView.Get()) view->SetFateContext(fateGoods, run);
}

// Covers the three views that Init gave collections; Open takes those collections from the run,
// which the dialog does not own.
void CharacterInfoDialog::CleanUp() {
    if (EmblemInfoView* view = _emblemView.Get()) view->Clear();
    if (SkillInfoView* view = _skillView.Get()) view->Clear();
    if (FateInfoView* view = _fateView.Get()) view->Clear();
}

void CharacterInfoDialog::OnHide() {
    CleanUp();
}

// Call this before opening the dialogs; until then CharacterInfoDialog::Open returns a closed
// handle.
void RegisterInfoDialogTemplates() {
    CharacterInfoDialog::RegisterTemplate();
    StatsInfoDialog::RegisterTemplate();
    EmblemInfoDialog::RegisterTemplate();
    SkillInfoDialog::RegisterTemplate();
    MonsterInfoDialog::RegisterTemplate();
}

}  // namespace qel
