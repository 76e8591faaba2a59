// A purchase paid at the store reaches the account exactly once even when the game is killed
// (SIGKILL) in the middle of the road: this test program runs the road in a child process that
// kills itself at one point, then starts the game again in another child, which redeems what the
// store still holds.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "store_fixture.h"

extern char** environ;

namespace qel::testing {
namespace {

constexpr int32_t kGemPack = 500001;

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The child: one start of the game against the parent's server and store file.
TEST(PurchaseKill, ChildRun) {
    if (Env("QEL_STORE_CHILD").empty()) GTEST_SKIP() << "run by PurchaseKill.NoKillPointLosesOrDoublesAPurchase";
    StoreWorld world("", Env("QEL_STORE_FILE"), std::stoi(Env("QEL_STORE_PORT")));
    world.Enter(Env("QEL_STORE_GUEST"));
    world.LoadStore();
    world.Frames(2);
    const std::string point = Env("QEL_STORE_KILL_POINT");
    if (point.empty()) {
        // The restart: whatever the store still holds is redeemed.
        if (world.Store().HasUnfinishedPurchases()) world.Resume();
        EXPECT_FALSE(world.Store().HasUnfinishedPurchases());
        return;
    }
    const auto at = point == "delivered" ? InAppPurchaseManager::RoadPoint::Delivered
                    : point == "redeemed" ? InAppPurchaseManager::RoadPoint::Redeemed
                                          : InAppPurchaseManager::RoadPoint::Consumed;
    world.manager->SetRoadProbe([at](InAppPurchaseManager::RoadPoint reached) {
        if (reached == at) ::kill(::getpid(), SIGKILL);
    });
    world.Buy(kGemPack);
    ADD_FAILURE() << "the road ended without reaching " << point;
}

int RunChild(const std::vector<std::string>& variables) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
    env.insert(env.end(), variables.begin(), variables.end());
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string self = "/proc/self/exe", filter = "--gtest_filter=PurchaseKill.ChildRun";
    char* argv[] = {self.data(), filter.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, envp.data()) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

TEST(PurchaseKill, NoKillPointLosesOrDoublesAPurchase) {
    if (!Env("QEL_STORE_CHILD").empty()) GTEST_SKIP();
    for (const std::string point : {"delivered", "redeemed", "consumed"}) {
        SCOPED_TRACE(point);
        StoreWorld world;
        world.Enter();
        const std::vector<std::string> common = {"QEL_STORE_CHILD=1", "QEL_STORE_FILE=" + world.file.string(),
                                                 "QEL_STORE_PORT=" + std::to_string(world.port),
                                                 "QEL_STORE_GUEST=" + world.guest};
        auto killed = common;
        killed.push_back("QEL_STORE_KILL_POINT=" + point);
        const int first = RunChild(killed);
        ASSERT_TRUE(WIFSIGNALED(first) && WTERMSIG(first) == SIGKILL) << "status " << first;
        EXPECT_EQ(world.ServerGemCash(), point == "delivered" ? 0 : 100);
        EXPECT_EQ(platform::StoreBillingService::ReadPendingFile(world.file).size(), point == "consumed" ? 0u : 1u);
        const int restart = RunChild(common);
        ASSERT_TRUE(WIFEXITED(restart) && WEXITSTATUS(restart) == 0) << "status " << restart;

        EXPECT_EQ(world.ServerGemCash(), 100) << "granted exactly once";
        EXPECT_TRUE(platform::StoreBillingService::ReadPendingFile(world.file).empty()) << "nothing left pending";
    }
}

}  // namespace
}  // namespace qel::testing
