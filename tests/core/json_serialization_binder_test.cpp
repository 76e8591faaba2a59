/*
 * Checks how JSON type tags are bound to registered types and back, and how the cache class nested
 * in the binder treats hits, misses and failures. Two types that share the bare name Twin are
 * registered once for the suite in the singleton binder, and the binding test queries that
 * registration through Bind, then deserializes a list with the same tags. The cache and key tests
 * build their own objects and need no registration.
 */
#include "core/json_serialization_binder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/errors.h"
#include "core/json_helper.h"

namespace qel::json_binder_test {

// Shared polymorphic base: the JSON list is read as pointers to Marker, and the virtual destructor
// is what lets dynamic_cast tell the two twins apart afterwards.
struct Marker {
    virtual ~Marker() = default;
    static auto Members() { return DeclareRecord<Marker>("Qel.Tests.Binder.Marker"); }
};

// Two types with one bare name, as the two goods types are.
namespace first {
struct Twin : Marker {
    int A = 0;
    static auto Members() {
        return DeclareRecord<Twin>("Qel.Tests.Binder.First.Twin", Base<Marker>(), Member("A", &Twin::A));
    }
};
}  // namespace first
namespace second {
struct Twin : Marker {
    int B = 0;
    static auto Members() {
        return DeclareRecord<Twin>("Qel.Tests.Binder.Second.Twin", Base<Marker>(), Member("B", &Twin::B));
    }
};
}  // namespace second

class JsonSerializationBinderTest : public ::testing::Test {
  protected:
    // Runs once before the first test of the suite. The order matters: first::Twin is registered
    // first and so owns the bare name "Twin"; swapping the two calls would break the bare-name
    // expectations.
    static void SetUpTestSuite() {
        auto& binder = JsonSerializationBinder::Instance();
        binder.Register<first::Twin>("Qel.Tests.Binder.One");
        binder.Register<second::Twin>("Qel.Tests.Binder.Two");
    }

    static const TypeInfo* Bind(std::optional<std::string> module, const std::string& name) {
        return JsonSerializationBinder::Instance().BindToType(std::move(module), name);
    }
};

TEST_F(JsonSerializationBinderTest, BareNamesResolveToTheFirstRegisteredAndPointsToQualifiedNames) {
    ASSERT_NE(Bind(std::nullopt, "Twin"), nullptr);
    EXPECT_EQ(Bind(std::nullopt, "Twin")->FullName(), "Qel.Tests.Binder.First.Twin");
    EXPECT_EQ(Bind(std::nullopt, "Qel.Tests.Binder.Second.Twin")->FullName(), "Qel.Tests.Binder.Second.Twin");
    EXPECT_EQ(Bind(std::nullopt, "Second.Twin"), nullptr) << "a point compares whole qualified names";
    EXPECT_EQ(Bind(std::nullopt, "twin"), nullptr) << "case-sensitive";
    EXPECT_EQ(Bind(std::string("Qel.Tests.Binder.Two"), "Qel.Tests.Binder.Second.Twin")->FullName(),
              "Qel.Tests.Binder.Second.Twin");
    // A module name that was not registered gives the same answer as no module, while the
    // registered module in the next check refuses the bare name with an error.
    EXPECT_EQ(Bind(std::string("GameCommon.Anything"), "Twin"), Bind(std::nullopt, "Twin"));
    EXPECT_THROW(Bind(std::string("Qel.Tests.Binder.Two"), "Twin"), JsonSerializationError);

    // Starts with a value so the test can tell that BindToName clears the module rather than
    // leaving it untouched.
    std::optional<std::string> module = "stale";
    std::optional<std::string> name;
    JsonSerializationBinder::Instance().BindToName(typeid(second::Twin), module, name);
    EXPECT_EQ(module, std::nullopt);
    EXPECT_EQ(name, std::optional<std::string>("Twin"));

    // Reading, the first twin takes the bare tag, and the qualified tag reaches the second.
    const auto read = JsonHelper::DeserializeObject<std::vector<std::shared_ptr<Marker>>>(
        R"([{"$type":"Twin","A":1},{"$type":"Qel.Tests.Binder.Second.Twin","B":2}])");
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(dynamic_cast<const first::Twin&>(*read[0]).A, 1);
    EXPECT_EQ(dynamic_cast<const second::Twin&>(*read[1]).B, 2);
}

TEST(ThreadSafeStoreTest, CachesEveryResultMissesIncluded) {
    using Store = JsonSerializationBinder::ThreadSafeStore<std::string, const int*>;
    EXPECT_THROW(Store(nullptr), ArgumentNullError);
    try {
        Store store(nullptr);
    } catch (const ArgumentNullError& e) {
        EXPECT_EQ(e.ParamName(), "creator");
    }

    static const int kValue = 5;
    std::atomic<int> calls = 0;
    // The creator has three outcomes, a pointer, a null result and an exception, and counts its
    // calls so cached answers can be told from fresh ones.
    Store store([&calls](const std::string& key) -> const int* {
        ++calls;
        if (key == "boom") throw std::runtime_error("creator failed");
        return key == "five" ? &kValue : nullptr;
    });
    EXPECT_EQ(store.Get("five"), &kValue);
    EXPECT_EQ(store.Get("none"), nullptr);
    EXPECT_EQ(store.Get("five"), &kValue);
    EXPECT_EQ(store.Get("none"), nullptr);
    EXPECT_EQ(calls, 2) << "a cached miss is a hit";
    EXPECT_THROW(store.Get("boom"), std::runtime_error);
    EXPECT_THROW(store.Get("boom"), std::runtime_error) << "a failed creation stores nothing";
    // Two calls came from "five" and "none"; both "boom" requests reach the creator again, giving
    // 2 + 2 = 4.
    EXPECT_EQ(calls, 4);

    // Readers on other threads always see a whole map.
    std::vector<std::thread> threads;
    std::atomic<int> wrong = 0;
    for (int t = 0; t < 4; ++t) {
        // Keys do not overlap between threads (thread 3 asks for key3000 to key3199), so the store
        // keeps growing while the other threads read "five".
        threads.emplace_back([&store, &wrong, t] {
            for (int i = 0; i < 200; ++i) {
                if (store.Get("five") != &kValue) ++wrong;
                store.Get("key" + std::to_string(t * 1000 + i));
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(wrong, 0);
}

TEST(TypeNameKeyTest, ComparesBothPartsAndHashesTheirXor) {
    using Key = JsonSerializationBinder::TypeNameKey;
    const JsonSerializationBinder::TypeNameKeyHash hash;
    const std::hash<std::string> text;
    EXPECT_EQ((Key{std::nullopt, "A"}), (Key{std::nullopt, "A"}));
    EXPECT_NE((Key{std::nullopt, "A"}), (Key{std::string("M"), "A"}));
    // A missing module adds nothing to the hash, so the result is the hash of the name alone.
    EXPECT_EQ(hash(Key{std::nullopt, "A"}), text("A"));
    EXPECT_EQ(hash(Key{std::string("M"), "A"}), text("M") ^ text("A"));
}

}  // namespace qel::json_binder_test
