/*
 * Keeps the hooks in one function-local static, built on first use, and tests each std::function
 * before calling it, since an empty one throws.
 */
#include "ui/ui_services.h"

namespace qel {

UiServices::Set& UiServices::Hooks() {
    static Set hooks;
    return hooks;
}

void UiServices::PlaySfx(std::string_view sfx) {
    if (Hooks().sfx) Hooks().sfx(sfx);
}

std::optional<int> UiServices::StoredLanguage() {
    return Hooks().language ? Hooks().language() : std::nullopt;
}

std::optional<std::string> UiServices::FontFor(std::string_view referenceFont) {
    return Hooks().font ? Hooks().font(referenceFont) : std::nullopt;
}

}  // namespace qel
