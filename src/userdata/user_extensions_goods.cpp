/*
 * Adds goods to an account and tells beforehand whether they could be added. The gain side and the
 * check side switch on the goods type in the same way and end in one method per kind: values,
 * characters or scenarios. Gaining does not run the checks itself, so a caller that wants the
 * limits applied calls CheckGainPellanGoods first. Owned records are replaced by changed clones,
 * and fate level and experience come from ComputeFateLevel on both sides.
 */
#include <algorithm>
#include <limits>
#include <memory>

#include "base/errors.h"
#include "base/format.h"
#include "data/pellan_support/game_rule.h"
#include "data/pellan_support/value.h"
#include "userdata/detail/account_part.h"
#include "userdata/user_data_extensions.h"
#include "userdata/user_extensions.h"

namespace qel::Vrel::PellanSupport::GameCommon::Model {

namespace {

using Data::GoodsType;
using Data::ResultCode;
using ValueId = Data::Value::TableId;
using detail::AccountPart;
using detail::FindRecord;

// Read from the rule data at each call, so that data must be loaded before a gem check or an
// experience gain runs.
const Data::GameRule::GoodsLimitRule& GoodsLimit() {
    return Data::GameRule::Data()->GoodsLimit;
}

// A gain the int cannot hold fails before anything is stored.
int32_t CheckedCount(int64_t value, const char* what) {
    // Callers add in 64 bits first: 2147483647 plus 1 arrives here as 2147483648 and throws, where
    // an int sum would have overflowed before it could be tested.
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        throw OverflowError(Format("UserExtensions: the {0} {1} is out of range.", what, value));
    return static_cast<int32_t>(value);
}

// Clone the owned record (a null one counts as absent), gain on the clone, store it back.
template <class Record, class Dictionary>
void GainOwned(Dictionary& owned, int32_t key, int32_t amount) {
    if (const auto* current = FindRecord(owned, key)) {
        // Others may hold the stored record, so it is not changed in place; if GainCards throws,
        // the dictionary still has the old one.
        auto record = current->Clone();
        record->GainCards(amount);
        owned.Set(key, std::move(record));
    } else {
        owned.Set(key, std::make_shared<const Record>(amount));
    }
}

}  // namespace

void UserExtensions::SpendGem(IUserContext& uc, int32_t amount) {
    UserDataExtensions::SpendGem(AccountPart(uc.User(), "User"), amount);
}

void UserExtensions::GainPellanGoods(IUserContext& uc, std::span<const Goods> goods, bool gainByShop) {
    // Items are stored one after another, so an exception at a later one leaves the earlier ones
    // in the account.
    for (const Goods& item : goods) GainPellanGoods(uc, item, gainByShop);
}

void UserExtensions::GainPellanGoods(IUserContext& uc, const Goods& goods, bool /*gainByShop*/) {
    switch (goods.Type) {
        case GoodsType::Value:
            // GainValue returns false for a value id it does not know, and that result is dropped
            // here; CheckGainPellanGoods reports such goods as GainFailedInvalidGoods.
            GainValue(uc, goods.Value, goods.ValueExtra);
            return;
        case GoodsType::Character:
            GainCharacter(uc, goods.Value, goods.ValueExtra);
            return;
        case GoodsType::Scenario:
            GainScenario(uc, goods.Value, goods.ValueExtra);
            return;
        default:
            throw ArgumentOutOfRangeError("goods", Format("UserExtensions: {0} is not account goods.", goods));
    }
}

bool UserExtensions::GainValue(IUserContext& uc, int32_t id, int32_t amount) {
    switch (id) {
        case ValueId::Exp: {
            auto& user = AccountPart(uc.User(), "User");
            auto& statistics = AccountPart(uc.Statistics(), "Statistics");
            const FateLevelResult result = ComputeFateLevel(user.FateLevel(), statistics.FateExp(), amount);
            // Whatever the result: at the final level the experience still grows up to ExpMax.
            const int32_t exp = CheckedCount(std::min<int64_t>(result.Exp, GoodsLimit().ExpMax), "fate experience");
            // Set only after CheckedCount has passed, so that an OverflowError leaves both level
            // and experience as they were.
            user.SetFateLevel(result.Level);
            statistics.SetFateExp(exp);
            return true;
        }
        case ValueId::GemEvent: {
            auto& user = AccountPart(uc.User(), "User");
            // GemMax is not applied here; that limit belongs to CheckGainValue.
            user.SetGemEvent(CheckedCount(int64_t{user.GemEvent()} + amount, "free gem count"));
            return true;
        }
        case ValueId::GemCash: {
            auto& user = AccountPart(uc.User(), "User");
            user.SetGemCash(CheckedCount(int64_t{user.GemCash()} + amount, "purchased gem count"));
            return true;
        }
        default:
            return false;
    }
}

bool UserExtensions::GainCharacter(IUserContext& uc, int32_t unitId, int32_t amount) {
    GainOwned<UserCharacter>(AccountPart(uc.Characters(), "Characters"), unitId, amount);
    return true;
}

bool UserExtensions::GainScenario(IUserContext& uc, int32_t tableId, int32_t amount) {
    GainOwned<UserScenario>(AccountPart(uc.Scenarios(), "Scenarios"), tableId, amount);
    return true;
}

UserExtensions::ResultCode UserExtensions::CheckGainPellanGoods(const IUserContext& uc,
                                                                std::span<const Goods> goodsList) {
    // The first failure ends the walk and is the answer; an empty list is Ok.
    for (const Goods& goods : goodsList) {
        const ResultCode result = CheckGainPellanGoods(uc, goods, /*reportDetails=*/false);
        if (result != ResultCode::Ok) return result;
    }
    return ResultCode::Ok;
}

UserExtensions::ResultCode UserExtensions::CheckGainPellanGoods(const IUserContext& uc, const Goods& goods,
                                                                bool reportDetails) {
    switch (goods.Type) {
        case GoodsType::Value:
            // reportDetails matters for values only; for a character or scenario, owning it
            // already is the sole reason to refuse.
            return CheckGainValue(uc, goods.Value, goods.ValueExtra, reportDetails);
        case GoodsType::Character:
            return CheckGainCharacter(uc, goods.Value);
        case GoodsType::Scenario:
            return CheckGainScenario(uc, goods.Value);
        default:
            return ResultCode::GainFailedInvalidGoods;
    }
}

UserExtensions::ResultCode UserExtensions::CheckGainValue(const IUserContext& uc, int32_t id, int32_t count,
                                                          bool reportDetails) {
    switch (id) {
        case ValueId::GemCash:
        case ValueId::GemEvent: {
            // The limit before the sign, in 64 bits so a large count cannot wrap below GemMax.
            if (UserDataExtensions::GetGem(AccountPart(uc.User(), "User")) + count > GoodsLimit().GemMax)
                return ResultCode::GainFailedMaxGem;
            // With GemMax 100 and 90 gems held, a count of 10 passes, 11 gives GainFailedMaxGem
            // and -5 gives GainFailedNegativeValue. With 120 held, -5 gives GainFailedMaxGem,
            // because 115 is still above the limit.
            if (count < 0) return ResultCode::GainFailedNegativeValue;
            return ResultCode::Ok;
        }
        case ValueId::Exp: {
            const FateLevelResult result =
                ComputeFateLevel(AccountPart(uc.User(), "User").FateLevel(),
                                 AccountPart(uc.Statistics(), "Statistics").FateExp(), count);
            // Being at the final level refuses the gain only when details are asked for, since
            // GainValue can still add experience up to ExpMax there.
            if (result.Result == ResultCode::Ok ||
                (result.Result == ResultCode::GainFailedMaxFateLevel && !reportDetails)) {
                if (reportDetails && result.Exp > GoodsLimit().ExpMax) return ResultCode::GainFailedMaxExp;
                return ResultCode::Ok;
            }
            return result.Result;
        }
        default:
            return ResultCode::GainFailedInvalidGoods;
    }
}

UserExtensions::ResultCode UserExtensions::CheckGainCharacter(const IUserContext& uc, int32_t unitId) {
    // Having a record is what counts, not its Count: GainCharacter would raise the count of an
    // owned character, but this check refuses it.
    return FindRecord(AccountPart(uc.Characters(), "Characters"), unitId) != nullptr
               ? ResultCode::GainFailedAlreadyHasGoods
               : ResultCode::Ok;
}

UserExtensions::ResultCode UserExtensions::CheckGainScenario(const IUserContext& uc, int32_t tableId) {
    return FindRecord(AccountPart(uc.Scenarios(), "Scenarios"), tableId) != nullptr
               ? ResultCode::GainFailedAlreadyHasGoods
               : ResultCode::Ok;
}

}  // namespace qel::Vrel::PellanSupport::GameCommon::Model
