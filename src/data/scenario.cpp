/*
 * Finds a scenario's benefits within a range of difficulty kinds, as goods for its own character
 * or as a comma-separated list of difficulty names. Both methods go through BenefitsBetween, so
 * they skip the same kinds without a difficulty row and share the ascending order.
 */
#include "data/scenario.h"

#include <algorithm>

#include "data/pellan_support/eid_helper.h"

namespace qel::GameCommon::Data {

namespace {

using Vrel::PellanSupport::GameCommon::Data::Difficulty;
using Vrel::PellanSupport::GameCommon::Data::EidHelper;

struct BenefitEntry {
    int32_t kind;
    std::shared_ptr<Difficulty> difficulty;
    // Points into the dictionary given to BenefitsBetween, so an entry is usable only while that
    // dictionary lives.
    const std::optional<Goods>* goods;
};

// The benefit entries whose kind lies in (lowest, highest] and has a difficulty row, by kind ascending.
std::vector<BenefitEntry> BenefitsBetween(
    const OrderedDictionary<Scenario::DifficultyKind, std::optional<Goods>>& benefits, int64_t lowest,
    int64_t highest) {
    std::vector<BenefitEntry> entries;
    for (const auto& [kind, goods] : benefits) {
        const int32_t number = static_cast<int32_t>(kind);
        if (number <= lowest || number > highest) continue;
        auto row = Difficulty::Table()->TryGet(EidHelper::MakeDifficultyId(number));
        if (!row) continue;
        entries.push_back({number, std::move(row), &goods});
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const BenefitEntry& a, const BenefitEntry& b) { return a.kind < b.kind; });
    return entries;
}

}  // namespace

std::optional<std::vector<IScenario::BenefitGoods>> Scenario::GetBenefitGoods(int32_t characterId,
                                                                              int32_t hardestCleared) const {
    if (characterId != CharacterId || !Benefits) return std::nullopt;
    std::vector<BenefitGoods> result;
    // INT64_MIN lies below any int32 kind, so the exclusive lower bound drops nothing. When no
    // kind is in range the result is an empty list, not nullopt.
    for (auto& entry : BenefitsBetween(*Benefits, INT64_MIN, hardestCleared)) {
        result.emplace_back(std::move(entry.difficulty), *entry.goods);
    }
    return result;
}

std::string Scenario::GetGainedBenefitDifficulties(int32_t current, int32_t newRecord) const {
    if (!Benefits) return {};
    std::string names;
    // Going from 1 to 3 names kinds 2 and 3; a record that does not rise above current gives an
    // empty string.
    for (const auto& entry : BenefitsBetween(*Benefits, current, newRecord)) {
        if (!names.empty()) names += ", ";
        names += entry.difficulty->Name;
    }
    return names;
}

}  // namespace qel::GameCommon::Data
