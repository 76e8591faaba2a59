#pragma once

// Shared pieces of the account tests: bytes written as spaced hex, and one account that uses
// every part and every field form.

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.h"
#include "base/errors.h"
#include "userdata/trackable_user_context.h"

namespace qel::testing {

namespace Model = Vrel::PellanSupport::GameCommon::Model;

// "0a 06 1a" -> {0x0a, 0x06, 0x1a}; blanks are ignored.
inline std::vector<uint8_t> Bytes(std::string_view hex) {
    std::vector<uint8_t> bytes;
    int high = -1;
    for (char c : hex) {
        if (c == ' ') continue;
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0) throw ArgumentError("Bytes: not a hex digit");
        if (high < 0) {
            high = digit;
        } else {
            bytes.push_back(static_cast<uint8_t>(high * 16 + digit));
            high = -1;
        }
    }
    if (high >= 0) throw ArgumentError("Bytes: odd number of hex digits");
    return bytes;
}

// {0x0a, 0x06} -> "0a 06".
template <class Range>
std::string Hex(const Range& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (uint8_t byte : bytes) {
        if (!text.empty()) text += ' ';
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

// An account with every part filled: texts with and without content, a negative gem count,
// date-times in several units, null records, byte keys at both ends, a 64-bit count, and
// dictionaries whose order is not their key order (a removal's slot reused).
inline std::shared_ptr<Model::TrackableUserContext> MakeVariedAccount() {
    using namespace Model;
    auto uc = std::make_shared<TrackableUserContext>();
    auto& user = *uc->User();
    user.SetTag("용사#1234");
    user.SetPermission(UserPermission::Developer);
    user.SetRegisterTime(DateTime(2024, 3, 1, 9, 0, 0, DateTimeKind::Utc));
    user.SetName("");
    user.SetGemCash(120);
    user.SetGemEvent(-3);
    user.SetFateLevel(4);
    auto& statistics = *uc->Statistics();
    statistics.SetPlayCount(37);
    statistics.SetHardestCleared(3);
    statistics.SetFateExp(1510);
    statistics.SetDailyExpEarnCount(2);
    statistics.SetExpEarnDate(DateTime(2024, 3, 2, 23, 59, 59, 125));
    uc->Characters()->Add(1060003, std::make_shared<UserCharacter>(1));
    uc->Characters()->Add(1060001, nullptr);
    uc->Characters()->Add(1060002, std::make_shared<UserCharacter>());
    uc->Characters()->Remove(1060003);
    uc->Characters()->Add(1060004, std::make_shared<UserCharacter>());
    uc->Scenarios()->Add(1080002, std::make_shared<UserScenario>(1, 2));
    uc->Scenarios()->Add(1080001, std::make_shared<UserScenario>(1));
    uc->PaymentTypeTransactionCount()->Add(255, std::numeric_limits<uint64_t>::max());
    uc->PaymentTypeTransactionCount()->Add(0, 0);
    uc->PackageProductState()->Add(1, 0x8000000000000001ULL);
    uc->RewardedAds()->Add(600001, std::make_shared<UserRewardedAd>(2, DateTime(2024, 3, 1)));
    uc->RewardedAds()->Add(600002, std::make_shared<UserRewardedAd>(0, DateTime::MinValue));
    uc->Subscriptions()->Add(5030001, std::make_shared<UserSubscription>(DateTime::MaxValue));
    uc->Subscriptions()->Add(5030002, std::make_shared<UserSubscription>(0, DateTime(1969, 12, 31, 23, 59, 59)));
    uc->PlayLogs()->Add(36, std::make_shared<UserPlayLogData>(4010001, 1, 1080001, 2, false));
    uc->PlayLogs()->Add(37, std::make_shared<UserPlayLogData>(4010002, 2, 0, 3, true));
    uc->PlayLogs()->Add(35, nullptr);
    return uc;
}

}  // namespace qel::testing
