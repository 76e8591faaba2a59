#pragma once

// Per-product discount schedules built from the promotion table: a common table (common promotions,
// built once after the tables load), a personal table (the register-time promotions placed at the
// signed-in account's registration, built after login), and the register-time promotions by length so
// that any account's personal offer can be worked out on demand. Every time is compared in the clock's
// date-line view.
//
//   DiscountedProduct::Load(Clock::DateLineNow());
//   DiscountedProduct::LoadPersonalTable(Clock::Take(), Clock::Turn(user.RegisterTime));
//   if (auto running = DiscountedProduct::FindCurrentPromotion(productId, Clock::DateLineNow())) ...
//
// A promotion table that never loaded has no promotions. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/date_time.h"
#include "base/ordered_dictionary.h"
#include "core/clock.h"
#include "data/pellan_support/discount_promotion.h"
#include "data/pellan_support/result_code.h"

namespace qel::Vrel::PellanSupport::GameCommon::Data {

class DiscountedProduct {
  public:
    struct PromotionInfo {
        // The product's price in the promotion.
        int32_t Price = 0;
        std::shared_ptr<const DiscountPromotion> Promotion;
    };

    // Product id to its schedule.
    using Table = OrderedDictionary<int32_t, std::shared_ptr<const DiscountedProduct>>;

    // The shop product.
    int32_t Id = 0;
    // The product's discounts in this table, by promotion id.
    OrderedDictionary<int32_t, PromotionInfo> Promotions;

    explicit DiscountedProduct(int32_t id) : Id(id) {}

    // The same discounts by the promotion's End, latest first; at most one per end time.
    const std::map<DateTime, PromotionInfo, std::greater<>>& Schedule() const { return _schedule; }

    // Builds the common table from the common promotions that end after dateLineNow, and the
    // register-time map.
    static void Load(DateTime dateLineNow);
    // Builds the personal table for an account registered at registerTime; runs Load first when it has
    // not run.
    static void LoadPersonalTable(const Clock::Now& now, const Clock::Now& registerTime);

    // The personal side's entry, else the common table's.
    static std::shared_ptr<const DiscountedProduct> TryGetDiscountedProduct(int32_t productId,
                                                                            const Clock::Now& registerTime,
                                                                            const Clock::Now& now);
    // The personal table's entry, else one built from the shortest register-time promotion still
    // running for the account.
    static std::shared_ptr<const DiscountedProduct> TryGetPersonalDiscountedProduct(int32_t productId,
                                                                                    const Clock::Now& registerTime,
                                                                                    const Clock::Now& now);
    static std::shared_ptr<const DiscountedProduct> TryGetCommonDiscountedProduct(int32_t productId,
                                                                                  DateTime dateLineNow);

    // The discount of promotion promotionId for the product: looked up in the personal side's entry,
    // then in the common table's, so a promotion shown from the common table is found while the account
    // also has a personal entry. DiscountPromotionProductNotExist when neither side has an entry,
    // DiscountPromotionNotExist when neither entry holds the promotion; Ok otherwise.
    static std::pair<ResultCode, std::optional<PromotionInfo>> FindPromotion(int32_t productId, int32_t promotionId,
                                                                             const Clock::Now& registerTime,
                                                                             const Clock::Now& now);

    // The discount running at dateLineNow that ends soonest, personal table first, then the common one.
    static std::optional<PromotionInfo> FindCurrentPromotion(int32_t productId, DateTime dateLineNow);

    // "Common: {0}, Personal: {1}", each table as its entries joined by ",".
    static std::string Debug_Report();

    // Drops every table, as before the first Load.
    static void Reset();

  private:
    using RegisterTimeMap = OrderedDictionary<int32_t, std::map<TimeSpan, std::shared_ptr<const DiscountPromotion>>>;

    static std::shared_ptr<Table> BuildTable(const std::vector<std::shared_ptr<const DiscountPromotion>>& promotions);
    static std::shared_ptr<const DiscountPromotion> PlaceAt(const DiscountPromotion& promotion, DateTime registerLine,
                                                            TimeSpan length);
    static std::optional<PromotionInfo> FindCurrent(const Table* table, int32_t productId, DateTime dateLineNow);
    static std::string TableText(const Table* table);

    std::map<DateTime, PromotionInfo, std::greater<>> _schedule;

    static std::shared_ptr<Table> _commonDiscountTable;
    static std::shared_ptr<Table> _personalDiscountTable;
    static std::shared_ptr<RegisterTimeMap> _registerTimePromotion;
};

}  // namespace qel::Vrel::PellanSupport::GameCommon::Data
