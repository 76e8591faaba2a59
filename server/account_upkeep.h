#pragma once

// What the server keeps up on an account as days pass, before it hands the account out (login)
// or shows it in the shop: rewarded-ad counts restart on a new service day, and subscriptions
// past their expiry are confirmed expired. The client never does either itself.

#include "account_service.h"
#include "base/date_time.h"

namespace qel::server {

// The service day now: the calendar date of the clock's date-line time.
DateTime ServiceDay();

// Changes the account only where a day has turned or a subscription has run out.
void KeepUp(Account& account, DateTime serviceDay);

}  // namespace qel::server
