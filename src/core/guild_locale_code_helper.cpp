#include "core/guild_locale_code_helper.h"

#include <array>
#include <string>

#include "base/errors.h"
#include "core/detail/exact_enum_parse.h"

namespace qel {
namespace {

// Display names indexed by the code's number.
constexpr std::array<std::string_view, 66> kLocaleNames{
    "None",     "Global",     "Argentina",     "Australia",    "Brazil",    "Canada",      "China",    "Colombia",
    "France",   "Germany",    "India",         "Indonesia",    "Italy",     "Japan",       "Mexico",   "SouthKorea",
    "Spain",    "Thailand",   "UnitedKingdom", "UnitedStates", "Venezuela", "Ireland",     "Norway",   "Sweden",
    "Finland",  "Denmark",    "Portugal",      "Netherlands",  "Belgium",   "Switzerland", "Austria",  "Poland",
    "Croatia",  "Albania",    "Serbia",        "Greece",       "Bulgaria",  "Romania",     "Hungary",  "CzechRepublic",
    "Ukraine",  "Turkey",     "Belarus",       "Lithuania",    "Latvia",    "Estonia",     "Russia",   "Slovakia",
    "Slovenia", "Guatemala",  "Honduras",      "Panama",       "Ecuador",   "Peru",        "Bolivia",  "Paraguay",
    "Chile",    "Uruguay",    "Philippines",   "NewZealand",   "Taiwan",    "Singapore",   "HongKong", "VietNam",
    "Malaysia", "SaudiArabia"};

}  // namespace

std::string_view GuildLocaleCodeHelper::ToLocaleName(LocaleCode code) {
    const auto index = static_cast<size_t>(code);
    if (index >= kLocaleNames.size()) throw ArgumentOutOfRangeError("v");
    return kLocaleNames[index];
}

LocaleCode GuildLocaleCodeHelper::ToLocaleCode(std::string_view text) {
    return detail::TryParseEnumExact<LocaleCode>(text).value_or(LocaleCode::None);
}

}  // namespace qel
