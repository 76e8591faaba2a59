/*
 * Turns the logged-in account into five lines of text, for the screen's column and for the log
 * alike. One function makes the lines from the remote keeper each time it is called, so a column
 * already built keeps the values it was built with.
 */
#include "app/title/starting_screen.h"

#include "app/g.h"
#include "base/format.h"
#include "core/nls.h"
#include "data/character.h"
#include "data/scenario.h"
#include "platform/ui/node.h"
#include "platform/ui/panel.h"
#include "platform/ui/template_builder.h"
#include "platform/ui/text.h"
#include "userdata/trackable_user_context.h"
#include "userdata/trackable_user_context_keeper.h"

namespace qel {

namespace {

template <class Row, class Dictionary>
std::string NamesOf(const std::shared_ptr<Dictionary>& owned) {
    // An id without a row in the table stands as its bare number, and so does each id while no
    // table is loaded. Ids 3 and 7 with a row only for 3, named A, give "A, 7".
    std::string out;
    if (!owned) return out;
    const auto& table = Row::Table();
    for (const auto& [id, record] : *owned) {
        if (!out.empty()) out += ", ";
        const auto row = table ? table->TryGet(id) : nullptr;
        out += row ? Nls::Str(row->Name) : std::to_string(id);
    }
    return out;
}

struct AccountLines {
    std::string name, tag, gems, scenarios, characters;
};

// Works without an account or user too: the name reads as unknown, the gems are 0 and the lists
// are empty.
AccountLines Lines() {
    AccountLines lines;
    const auto& account = G::RemoteKeeper().TrackableUserContext();
    const auto user = account ? account->User() : nullptr;
    lines.name = Nls::Str("이름") + " : " + (user && user->Name() ? *user->Name() : Nls::Str("알 수 없음"));
    lines.tag = Nls::Str("유저 Tag") + " : " + G::RemoteKeeper().GetUserTag();
    // The cast makes the sum 64-bit, so two large 32-bit balances cannot overflow.
    const int64_t gems = user ? static_cast<int64_t>(user->GemCash()) + user->GemEvent() : 0;
    lines.gems = Nls::Str("보석") + " " + Format("{0:N0}", gems);
    lines.scenarios = Nls::Str("시나리오") + " : " +
                      (account ? NamesOf<GameCommon::Data::Scenario>(account->Scenarios()) : std::string());
    lines.characters = Nls::Str("캐릭터") + " : " +
                       (account ? NamesOf<GameCommon::Data::Character>(account->Characters()) : std::string());
    return lines;
}

}  // namespace

void StartingScreen::BuildUi() {
    namespace ui = platform::ui;
    ui::TemplateBuilder root(GetNode());
    root.AsPanel();
    root.AddTitle("Title", Nls::Str("모험을 시작합니다"));
    const AccountLines lines = Lines();
    ui::TemplateBuilder account = root.AddColumn("Account");
    account.AddText("Name", lines.name);
    account.AddText("Tag", lines.tag);
    account.AddText("Gems", lines.gems);
    account.AddText("Scenarios", lines.scenarios);
    account.AddText("Characters", lines.characters);
}

std::string StartingScreen::Describe() {
    const AccountLines lines = Lines();
    return lines.name + "\n" + lines.tag + "\n" + lines.gems + "\n" + lines.scenarios + "\n" + lines.characters;
}

}  // namespace qel
