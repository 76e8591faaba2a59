#pragma once

// The account rules shared with the server: how goods, fate experience, play logs and shop
// purchases change an account. Rules come in pairs: a check answers a ResultCode and never
// changes the account; the matching gain or mark changes it without checking again, so callers
// check first. Every change goes through IUserContext, so a tracked context records it.
//
//   if (UserExtensions::CheckBuyProductCondition(uc, product, promotionId) == ResultCode::Ok) ...
//   UserExtensions::RecordPlayLog(logUc, log, /*isGameClear=*/true, &EidMaker::Scenario);
//   int pass = UserExtensions::FindValidRefreshFreePass(uc, GameRule::Data()->Reward.FreePass);
//
// Sums and limit checks of gems and experience are made in 64 bits. A null record read from
// outside bytes counts as absent. Subscriptions use the clock's service time; promotions use its
// date-line time. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "base/date_time.h"
#include "base/ordered_dictionary.h"
#include "data/i_fate_level.h"
#include "data/pellan_support/goods.h"
#include "data/pellan_support/i_difficulty_spec.h"
#include "data/pellan_support/result_code.h"
#include "data/pellan_support/shop_product.h"
#include "userdata/i_user_context.h"
#include "userdata/user_play_log_data.h"

namespace qel::Vrel::PellanSupport::GameCommon::Model {

class UserExtensions {
  public:
    using Goods = Data::Goods;
    using ResultCode = Data::ResultCode;
    using ShopProduct = Data::ShopProduct;
    using PaymentType = Data::PaymentType;
    using IDifficultySpec = Data::IDifficultySpec;
    using IFateLevel = ::qel::GameCommon::Data::IFateLevel;
    // Scenario serial number -> scenario row id (callers pass EidMaker::Scenario).
    using IdMaker = std::function<int32_t(int32_t)>;
    // A test on a play log's character class number; empty accepts every class.
    using CharacterChecker = std::function<bool(int32_t)>;
    using PlayLogMap = OrderedDictionary<int32_t, std::shared_ptr<const UserPlayLogData>>;

    struct FateLevelResult {
        ResultCode Result = ResultCode::Ok;
        int32_t Level = 0;
        // Before any cap; may lie outside the int range after a large gain.
        int64_t Exp = 0;
    };

    struct GainableFateExp {
        bool Allowed = false;
        int32_t Exp = 0;
        bool IsNewDay = false;
    };

    struct ShopPrice {
        ResultCode Result = ResultCode::Ok;
        // The regular price whenever Result is a failure.
        int32_t Price = 0;
    };

    UserExtensions() = delete;

    // --- goods, gems and ownership ---

    // SpendGem on uc.User (UserDataExtensions).
    static void SpendGem(IUserContext& uc, int32_t amount);

    // Gains each goods in order; the first that raises stops the rest. gainByShop changes
    // nothing. Kinds other than Value, Character and Scenario raise ArgumentOutOfRangeError.
    static void GainPellanGoods(IUserContext& uc, std::span<const Goods> goods, bool gainByShop);
    static void GainPellanGoods(IUserContext& uc, const Goods& goods, bool gainByShop);

    // Fate experience (with level-ups, the stored experience capped at ExpMax) or either gem kind;
    // false, with nothing changed, for any other value id. Gems are not capped here; a gem count
    // the int cannot hold raises OverflowError with nothing changed.
    static bool GainValue(IUserContext& uc, int32_t id, int32_t amount);
    // Adds amount to the owned record's count (a negative amount raises from GainCards), or stores
    // a new record with that count. Always true.
    static bool GainCharacter(IUserContext& uc, int32_t unitId, int32_t amount);
    static bool GainScenario(IUserContext& uc, int32_t tableId, int32_t amount);

    // The first result other than Ok, each goods checked without details; Ok for an empty list.
    static ResultCode CheckGainPellanGoods(const IUserContext& uc, std::span<const Goods> goodsList);
    static ResultCode CheckGainPellanGoods(const IUserContext& uc, const Goods& goods, bool reportDetails);
    // Gems: GainFailedMaxGem beyond GemMax, then GainFailedNegativeValue. Experience: the level
    // computation's result; with reportDetails the final level refuses and an experience above
    // ExpMax gives GainFailedMaxExp. Other ids: GainFailedInvalidGoods.
    static ResultCode CheckGainValue(const IUserContext& uc, int32_t id, int32_t count, bool reportDetails);
    // GainFailedAlreadyHasGoods once owned.
    static ResultCode CheckGainCharacter(const IUserContext& uc, int32_t unitId);
    static ResultCode CheckGainScenario(const IUserContext& uc, int32_t tableId);

    // --- fate levels, play logs and log points ---

    // The shared fate-level row of level (phase 1), or null.
    static std::shared_ptr<const IFateLevel> GetFateLevel(int32_t level);
    // Adds gained and levels up while the experience reaches the row's ExpToNext, stopping at a
    // final row or a level without a row. GainFailedInvalidCondition when level has no row,
    // GainFailedMaxFateLevel when it is final; the experience is added in either case.
    static FateLevelResult ComputeFateLevel(int32_t level, int32_t exp, int32_t gained);

    // Whether the finished adventure earns fate experience today, how much (log point / 100,
    // doubled with the amplifier) and whether the day changed since the last counted earning.
    // today is a date at midnight.
    static GainableFateExp ComputeGainableFateExp(const IUserContext& uc, const UserPlayLogData& data, DateTime today,
                                                  bool hasExpAmplifier, const IdMaker& idMaker);
    // Counts one earning (restarting the day at today when updateEarnDate) and gains the experience.
    static void UpdateFateExp(IUserContext& uc, int32_t gained, bool updateEarnDate, DateTime today);

    // Stores data under Statistics.PlayCount, first dropping the scenario's oldest logs so that it
    // keeps 20; a clear raises the hardest-cleared statistics and the owned scenario's record.
    // A log of scenario 0 counts as idMaker(1) throughout.
    static void RecordPlayLog(IUserContext& uc, std::shared_ptr<const UserPlayLogData> data, bool isGameClear,
                              const IdMaker& idMaker);
    // The scenario's logs whose class passes characterChecker, with their keys, in the account's
    // order, as a new untracked map.
    static PlayLogMap GetScenarioPlayLog(const IUserContext& uc, int32_t tableId, const IdMaker& idMaker,
                                         const CharacterChecker& characterChecker);
    static bool IsSameScenario(const UserPlayLogData& data, int32_t tableId, const IdMaker& idMaker);
    // The account owns the scenario and its HardestCleared is below difficulty.
    static bool IsNewRecordOfScenario(const IUserContext& uc, int32_t tableId, int32_t difficulty);
    // The mean log point of the scenario's logs, to the nearest integer with halves to even; -1
    // when there are fewer than leastPlayCount logs, or none at all.
    static int32_t ComputeMeanLogPointIfValid(const IUserContext& uc, int32_t tableId, int32_t leastPlayCount,
                                              const IdMaker& idMaker, const CharacterChecker& characterChecker);
    static int32_t CalculateLogPointByLog(const UserPlayLogData& data);
    // The event's base point (none counts as 0) plus the difficulty's ExtraPoint when above 0;
    // difficulty may be null.
    static int32_t CalculateLogPoint(int32_t eventId, const IDifficultySpec* difficulty);

    // --- shop prices, purchases, packages, subscriptions and rewarded ads ---

    // The count the next purchase of that payment type carries; stores nothing.
    static uint64_t IssueTransactionCount(const IUserContext& uc, PaymentType payment);
    // ExceptionOccured when storing fails.
    static ResultCode CommitTransactionCount(IUserContext& uc, PaymentType payment, uint64_t count);

    // The product's price, with discount the id of a promotion (0 for none). The promotion is
    // looked up in the account's personal schedule, then in the common one; it applies for
    // Begin <= date-line now < End. Every failure comes with the regular price.
    static ShopPrice GetShopProductPrice(const IUserContext& uc, const ShopProduct& product, int32_t discount);
    static ResultCode CheckBuyProductCondition(const IUserContext& uc, const ShopProduct& product, int32_t discount);
    static ResultCode CheckBuyProductConditionWithDetails(const IUserContext& uc, const ShopProduct& product,
                                                          int32_t discount);
    // The price, then NotEnoughGem for a gem-paid product, then NotOnSale, then the gain check.
    static ResultCode CheckBuyProductCondition(const IUserContext& uc, const ShopProduct& product, int32_t discount,
                                               bool reportDetails);
    // The gain check of the product's first goods (the empty goods when it has none); a valid
    // package already bought refuses first; product types outside the shop's give Fail.
    static ResultCode CheckGainShopProduct(const IUserContext& uc, const ShopProduct& product, bool reportDetails);
    static const std::vector<Goods>& GetShopProductGoods(const IUserContext& uc, const ShopProduct& product);

    // The package's bit is set in PackageProductState.
    static bool IsPurchasedPackageProduct(const IUserContext& uc, int32_t productId);
    // No subscription entry, or service time now before ExpiresAt.
    static bool IsPermanentOrValidSubscriptionProduct(const IUserContext& uc, int32_t productId);
    // Also while an expiry has not been confirmed (DeferExpiration > 0).
    static bool IsPermanentOrAcceptableSubscriptionProduct(const IUserContext& uc, int32_t productId);
    static bool IsPurchasedAndValidPackageProduct(const IUserContext& uc, int32_t productId);
    static bool IsPurchasedAndAcceptablePackageProduct(const IUserContext& uc, int32_t productId);

    // Sets the package's bit (stored only when it changes) and renews its subscription. duration
    // is in hours; 0 or less is a permanent package. An expiry out of the range of instants
    // raises before anything changes.
    static void MarkPackageProductPurchased(IUserContext& uc, int32_t productId, int32_t duration);
    // duration <= 0 removes the subscription entry; otherwise it expires duration hours from
    // service time now, cut down to a whole second.
    static void MarkSubscriptionProductPurchased(IUserContext& uc, int32_t productId, int32_t duration);
    // Sets DeferExpiration 0 on every deferred subscription whose ExpiresAt has passed.
    static void ConfirmExpiredSubscriptions(IUserContext& uc);

    // The first pass of the list bought and valid, or 0.
    static int32_t FindValidRefreshFreePass(const IUserContext& uc, std::span<const int32_t> freePass);
    // pass is in the list and bought and acceptable.
    static bool HasAcceptableRefreshFreePass(const IUserContext& uc, std::span<const int32_t> freePass, int32_t pass);

    // MaxCount of the free-gem ad minus the account's count; 0 without the row or the record.
    static int32_t GetFreeGemRemainCount(const IUserContext& uc);
};

}  // namespace qel::Vrel::PellanSupport::GameCommon::Model
