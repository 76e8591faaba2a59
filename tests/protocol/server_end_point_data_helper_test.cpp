#include "protocol/server_end_point_data_helper.h"

#include <gtest/gtest.h>

#include "platform/log.h"

namespace qel {
namespace {

using Helper = ServerEndPointDataHelper;

TEST(ServerEndPointDataHelperTest, EndPointsOfNumericAddresses) {
    EXPECT_FALSE(Helper::Hack::IsIPv6OnlyNetwork("127.0.0.1"));
    EXPECT_TRUE(Helper::Hack::IsIPv6OnlyNetwork("::1"));
    EXPECT_EQ(Helper::Hack::GetIPv6CompatibleAddress("::1"), "::1");
    EXPECT_EQ(Helper::Hack::GetIPv6CompatibleAddress("127.0.0.1"), "127.0.0.1");

    EXPECT_EQ(Helper::GetIPEndPoint("127.0.0.1", 15015), (IPEndPoint{IPAddress::Loopback, 15015}));
    EXPECT_EQ(Helper::GetIPEndPoint("::1", 80), (IPEndPoint{IPAddress::IPv6Loopback, 80}));
}

TEST(ServerEndPointDataHelperTest, UnusableAddressesGiveNoneAndAnInfoLine) {
    for (const auto& [address, port] : std::vector<std::pair<std::string, int32_t>>{
             {"not an address.invalid", 80}, {"127.0.0.1", 65536}, {"127.0.0.1", -1}}) {
        SCOPED_TRACE(address);
        platform::LogCapture log;
        EXPECT_FALSE(Helper::GetIPEndPoint(address, port));
        const auto lines = log.Texts(platform::LogOutput::Info);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("ServerEndPointData.ResolveIPEndPoint(Address=" + address + ") got exception."),
                  std::string::npos)
            << lines[0];
    }
}

}  // namespace
}  // namespace qel
