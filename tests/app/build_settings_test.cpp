/*
 * Walks the process-wide build target through five names and checks the three kind queries and the
 * server name for each.
 */
#include "app/services/build_settings.h"

#include <gtest/gtest.h>

#include <string>

namespace qel {
namespace {

TEST(BuildSettingsTest, TheTargetNamesTheBuildKind) {
    ASSERT_EQ(BuildSettings::Target(), "Public");
    struct Case {
        const char* target;
        bool isPublic, isQa, isDev;
    };
    // Case matters: "public" is not "Public" and counts as dev, like "Hot", while "Alpha" is none
    // of the three.
    const Case cases[] = {
        {"Public", true, false, false}, {"Qa", false, true, false},     {"Alpha", false, false, false},
        {"Hot", false, false, true},    {"public", false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        BuildSettings::SetTarget(c.target);
        EXPECT_EQ(BuildSettings::IsPublicTarget(), c.isPublic);
        EXPECT_EQ(BuildSettings::IsQaTarget(), c.isQa);
        EXPECT_EQ(BuildSettings::IsDevTarget(), c.isDev);
        EXPECT_EQ(BuildSettings::ServerName(), c.target);
    }
    // The target is static and outlives the test.
    BuildSettings::SetTarget(std::string(BuildSettings::PublicTarget));
}

}  // namespace
}  // namespace qel
