/*
 * Turns the loaded promotion records into per-product schedules and answers which discount applies
 * to a product. Load filters the common promotions and files the register-time ones by product and
 * length; LoadPersonalTable places the latter at one account's registration time. Both pass a
 * sorted list through BuildTable, and FindCurrent relies on the resulting order of end times. The
 * three static pointers are the shared state: null means not built, and a rebuild replaces a whole
 * table rather than editing it.
 */
#include "data/pellan_support/discounted_product.h"

#include <algorithm>

#include "base/format.h"

namespace qel::Vrel::PellanSupport::GameCommon::Data {

std::shared_ptr<DiscountedProduct::Table> DiscountedProduct::_commonDiscountTable;
std::shared_ptr<DiscountedProduct::Table> DiscountedProduct::_personalDiscountTable;
// Non-null once Load has run, even when it holds no promotion; LoadPersonalTable takes this as the
// sign that Load is done.
std::shared_ptr<DiscountedProduct::RegisterTimeMap> DiscountedProduct::_registerTimePromotion;

namespace {

using PromotionList = std::vector<std::shared_ptr<const DiscountPromotion>>;

// End descending, then Begin ascending; ties keep the list's order.
void SortBySchedule(PromotionList& promotions) {
    // The order decides who wins in BuildTable: of two promotions with the same End, the one that
    // begins first is listed first and keeps that end time.
    std::stable_sort(promotions.begin(), promotions.end(), [](const auto& a, const auto& b) {
        if (a->End != b->End) return a->End > b->End;
        return a->Begin < b->Begin;
    });
}

// Saturates at the last instant: a register-time promotion meant to last "forever" must not make every
// login fail.
DateTime AddSaturating(DateTime begin, TimeSpan length) {
    // Comparing with the room left avoids forming a sum beyond the range. With 5 ticks of room, a
    // length of 8 gives MaxTicks; a negative length that would reach below zero gives tick 0. Both
    // results keep begin's Kind.
    const int64_t room = DateTime::MaxTicks - begin.Ticks();
    if (length.Ticks() > room) return DateTime(DateTime::MaxTicks, begin.Kind());
    if (begin.Ticks() + length.Ticks() < 0) return DateTime(0, begin.Kind());
    return begin + length;
}

// The invariant culture's default date-time text.
std::string DateTimeText(DateTime value) {
    return Format("{0:00}/{1:00}/{2:0000} {3:00}:{4:00}:{5:00}", value.Month(), value.Day(), value.Year(), value.Hour(),
                  value.Minute(), value.Second());
}

}  // namespace

std::shared_ptr<DiscountedProduct::Table> DiscountedProduct::BuildTable(const PromotionList& promotions) {
    // The products must stay writable while their schedules are filled; the finished table holds
    // them as const.
    OrderedDictionary<int32_t, std::shared_ptr<DiscountedProduct>> building;
    for (const auto& promotion : promotions) {
        for (const auto& [key, entry] : promotion->Products) {
            // Grouping goes by the entry's own ProductId; the dictionary key is not consulted.
            const int32_t productId = entry.ProductId;
            std::shared_ptr<DiscountedProduct>* product = building.Find(productId);
            if (product == nullptr) {
                building.Add(productId, std::make_shared<DiscountedProduct>(productId));
                product = building.Find(productId);
            }
            // The earlier-listed promotion keeps an end time.
            if ((*product)->_schedule.contains(promotion->End)) continue;
            // Both views receive the same info, so a promotion skipped above is missing from
            // Promotions too and cannot be found by its id in this table.
            const PromotionInfo info{entry.Price, promotion};
            (*product)->_schedule.emplace(promotion->End, info);
            (*product)->Promotions.Set(promotion->Id, info);
        }
    }
    auto table = std::make_shared<Table>();
    for (auto& [id, product] : building) table->Add(id, std::move(product));
    return table;
}

std::shared_ptr<const DiscountPromotion> DiscountedProduct::PlaceAt(const DiscountPromotion& promotion,
                                                                    DateTime registerLine, TimeSpan length) {
    // Works on a copy, because the table's record serves every account and must keep the Begin and
    // End from which the length is taken. Id and Products carry over, so lookups by promotion id
    // still match.
    auto placed = std::make_shared<DiscountPromotion>(promotion);
    placed->Begin = registerLine;
    placed->End = AddSaturating(registerLine, length);
    return placed;
}

void DiscountedProduct::Load(DateTime dateLineNow) {
    PromotionList common;
    auto registerTime = std::make_shared<RegisterTimeMap>();
    for (const auto& promotion : DiscountPromotion::Table()->Values()) {
        if (!promotion) continue;
        if (!promotion->IsRegisterTimeBase) {
            // A promotion whose End equals the current time counts as over, as it does in the
            // personal lookups and in FindCurrent.
            if (promotion->End > dateLineNow) common.push_back(promotion);
            continue;
        }
        // Expired register-time promotions stay: only their length matters.
        const TimeSpan length = promotion->End - promotion->Begin;
        for (const auto& [key, entry] : promotion->Products) {
            // The inner map sorts lengths ascending. Two promotions of equal length for one
            // product share a slot, and the one met later in the table replaces the earlier.
            auto* byLength = registerTime->Find(entry.ProductId);
            if (byLength == nullptr) {
                registerTime->Add(entry.ProductId, {});
                byLength = registerTime->Find(entry.ProductId);
            }
            (*byLength)[length] = promotion;
        }
    }
    SortBySchedule(common);
    _commonDiscountTable = BuildTable(common);
    _registerTimePromotion = std::move(registerTime);
}

void DiscountedProduct::LoadPersonalTable(const Clock::Now& now, const Clock::Now& registerTime) {
    if (!_registerTimePromotion) Load(now.DateLine());
    const DateTime nowLine = now.DateLine();
    const DateTime registerLine = registerTime.DateLine();
    PromotionList personal;
    for (const auto& promotion : DiscountPromotion::Table()->Values()) {
        if (!promotion || !promotion->IsRegisterTimeBase) continue;
        auto placed = PlaceAt(*promotion, registerLine, promotion->End - promotion->Begin);
        if (placed->End > nowLine) personal.push_back(std::move(placed));
    }
    SortBySchedule(personal);
    _personalDiscountTable = BuildTable(personal);
}

std::shared_ptr<const DiscountedProduct> DiscountedProduct::TryGetDiscountedProduct(int32_t productId,
                                                                                    const Clock::Now& registerTime,
                                                                                    const Clock::Now& now) {
    if (auto personal = TryGetPersonalDiscountedProduct(productId, registerTime, now)) return personal;
    return TryGetCommonDiscountedProduct(productId, now.DateLine());
}

std::shared_ptr<const DiscountedProduct> DiscountedProduct::TryGetPersonalDiscountedProduct(
    int32_t productId, const Clock::Now& registerTime, const Clock::Now& now) {
    if (_personalDiscountTable) {
        if (const auto* product = _personalDiscountTable->Find(productId)) return *product;
    }
    if (!_registerTimePromotion) return nullptr;
    const auto* byLength = _registerTimePromotion->Find(productId);
    if (byLength == nullptr) return nullptr;
    const DateTime registerLine = registerTime.DateLine();
    const DateTime nowLine = now.DateLine();
    // Shortest length first, so the first one not yet over wins. For an account registered on day
    // 10, with lengths of 3 and 7 days, on day 15: day 13 is past and day 17 is not, so the 7-day
    // promotion is placed and returned.
    for (const auto& [length, promotion] : *byLength) {
        if (AddSaturating(registerLine, length) <= nowLine) continue;
        const auto table = BuildTable({PlaceAt(*promotion, registerLine, length)});
        if (const auto* product = table->Find(productId)) return *product;
        return nullptr;
    }
    return nullptr;
}

std::shared_ptr<const DiscountedProduct> DiscountedProduct::TryGetCommonDiscountedProduct(int32_t productId, DateTime) {
    // Before the first Load and after Reset, no product has a common entry.
    if (!_commonDiscountTable) return nullptr;
    if (const auto* product = _commonDiscountTable->Find(productId)) return *product;
    return nullptr;
}

std::pair<ResultCode, std::optional<DiscountedProduct::PromotionInfo>> DiscountedProduct::FindPromotion(
    int32_t productId, int32_t promotionId, const Clock::Now& registerTime, const Clock::Now& now) {
    const auto personal = TryGetPersonalDiscountedProduct(productId, registerTime, now);
    const auto common = TryGetCommonDiscountedProduct(productId, now.DateLine());
    if (!personal && !common) return {ResultCode::DiscountPromotionProductNotExist, std::nullopt};
    for (const auto& product : {personal, common}) {
        if (!product) continue;
        if (const PromotionInfo* info = product->Promotions.Find(promotionId)) return {ResultCode::Ok, *info};
    }
    return {ResultCode::DiscountPromotionNotExist, std::nullopt};
}

std::optional<DiscountedProduct::PromotionInfo> DiscountedProduct::FindCurrent(const Table* table, int32_t productId,
                                                                               DateTime dateLineNow) {
    if (table == nullptr) return std::nullopt;
    const auto* product = table->Find(productId);
    if (product == nullptr) return std::nullopt;
    std::optional<PromotionInfo> running;
    // End times run from latest to soonest, so each match overwrites one that ends later. On day 5
    // with (begin 1, end 20), (1, 10), (6, 8) and (1, 4): 20 is taken, 10 replaces it, 8 has not
    // begun, and 4 stops the loop because whatever follows it has ended too.
    for (const auto& [end, info] : (*product)->_schedule) {
        if (end <= dateLineNow) break;
        if (info.Promotion->Begin <= dateLineNow) running = info;
    }
    return running;
}

std::optional<DiscountedProduct::PromotionInfo> DiscountedProduct::FindCurrentPromotion(int32_t productId,
                                                                                        DateTime dateLineNow) {
    // A running personal discount wins even when a common one ends sooner or costs less; prices
    // are not compared.
    if (auto personal = FindCurrent(_personalDiscountTable.get(), productId, dateLineNow)) return personal;
    return FindCurrent(_commonDiscountTable.get(), productId, dateLineNow);
}

// Product 7 with promotions A and B reads 7:A[begin->end]+B[begin->end]; a null table gives empty
// text.
std::string DiscountedProduct::TableText(const Table* table) {
    if (table == nullptr) return {};
    std::string text;
    for (const auto& [id, product] : *table) {
        if (!text.empty()) text += ",";
        std::string promotions;
        for (const auto& [promotionId, info] : product->Promotions) {
            if (!promotions.empty()) promotions += "+";
            promotions += Format("{0}[{1}->{2}]", info.Promotion->Name, DateTimeText(info.Promotion->Begin),
                                 DateTimeText(info.Promotion->End));
        }
        text += Format("{0}:{1}", id, promotions);
    }
    return text;
}

std::string DiscountedProduct::Debug_Report() {
    return Format("Common: {0}, Personal: {1}", TableText(_commonDiscountTable.get()),
                  TableText(_personalDiscountTable.get()));
}

// After this, LoadPersonalTable runs Load again. Products already handed out stay alive through
// their shared pointers.
void DiscountedProduct::Reset() {
    _commonDiscountTable.reset();
    _personalDiscountTable.reset();
    _registerTimePromotion.reset();
}

}  // namespace qel::Vrel::PellanSupport::GameCommon::Data
