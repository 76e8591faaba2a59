#pragma once

#include <gtest/gtest.h>

#include "platform/term/char_width.h"

namespace qel::platform::term::testing {

// Widths come from wcwidth, which needs a UTF-8 locale, as the presenter sets up.
class Utf8Test : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(EnsureUtf8Locale()); }
};

}  // namespace qel::platform::term::testing
