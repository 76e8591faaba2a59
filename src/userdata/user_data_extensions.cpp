/*
 * Adds up a record's two gem counts and spends from them, cash first, with both amount checks made
 * before the first setter runs.
 */
#include "userdata/user_data_extensions.h"

#include "base/errors.h"

namespace qel::Vrel::PellanSupport::GameCommon::Model {

int64_t UserDataExtensions::GetGem(const IUserData& u) {
    return int64_t{u.GemCash()} + u.GemEvent();
}

void UserDataExtensions::SpendGem(IUserData& u, int32_t amount) {
    if (amount < 0) throw ArgumentOutOfRangeError("amount", "SpendGem: a negative amount of gems cannot be spent.");
    if (amount > GetGem(u))
        throw ArgumentOutOfRangeError("amount", "SpendGem: the amount exceeds the gems the account holds.");
    const int32_t cash = u.GemCash();
    if (cash >= amount) {
        u.SetGemCash(cash - amount);
        return;
    }
    // amount <= cash + event, so the rest never leaves the int range.
    u.SetGemCash(0);
    // With 30 cash, 50 event gems and an amount of 60, cash becomes 0 and event 50 - (60 - 30) =
    // 20.
    u.SetGemEvent(static_cast<int32_t>(int64_t{u.GemEvent()} - (int64_t{amount} - cash)));
}

}  // namespace qel::Vrel::PellanSupport::GameCommon::Model
