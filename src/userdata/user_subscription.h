/*
 * Holds when a subscription ends and whether that end is still deferred, which keeps an expired
 * subscription acceptable until it is confirmed.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "base/date_time.h"

namespace qel::Vrel::PellanSupport::GameCommon::Model {

// The state of one subscription product.
class UserSubscription {
  public:
    UserSubscription() = default;
    // A new purchase starts deferred, so its expiry has to be confirmed before it takes full
    // effect.
    explicit UserSubscription(DateTime expiresAt) : DeferExpiration(1), ExpiresAt(expiresAt) {}
    UserSubscription(int32_t deferExpiration, DateTime expiresAt)
        : DeferExpiration(deferExpiration), ExpiresAt(expiresAt) {}

    bool IsExpirationDefered() const { return DeferExpiration > 0; }
    std::shared_ptr<UserSubscription> Clone() const { return std::make_shared<UserSubscription>(*this); }

    int32_t DeferExpiration = 0;
    // In the service time.
    DateTime ExpiresAt;
};

}  // namespace qel::Vrel::PellanSupport::GameCommon::Model
