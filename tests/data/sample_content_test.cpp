// The sample content as the game loads it: the packed asset directory the build writes from content/.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/eid_helper.h"
#include "core/table_data_encryptor.h"
#include "data/achievement.h"
#include "data/asset_data_provider.h"
#include "data/character.h"
#include "data/table_list.h"
#include "data/emblem.h"
#include "data/fate_level.h"
#include "data/game_data_loader_async.h"
#include "data/game_rule.h"
#include "data/item.h"
#include "data/localization_info.h"
#include "data/monster.h"
#include "data/pellan_support/difficulty.h"
#include "data/pellan_support/discount_promotion.h"
#include "data/pellan_support/fate_level.h"
#include "data/pellan_support/game_rule.h"
#include "data/pellan_support/rewarded_ad.h"
#include "data/pellan_support/shop_product.h"
#include "data/reward.h"
#include "data/scenario.h"
#include "data/skill.h"
#include "data/stage_event.h"
#include "data/stage_event_conditional/i_state_parameters.h"
#include "data/stage_event_flag.h"
#include "data/status_effect.h"
#include "data/table_list.h"
#include "data/value.h"
#include "platform/config.h"
#include "platform/task/frame_loop.h"

namespace qel {
namespace {

namespace fs = std::filesystem;
namespace Client = GameCommon::Data;
namespace Shared = Vrel::PellanSupport::GameCommon::Data;
using Ostrel::GameCommon::Data::EidHelper;

// Loads the packed sample once for the whole suite, as the game's ready sequence does.
class SampleContentTest : public ::testing::Test {
  protected:
    // The build defines QEL_CONTENT_PACKED where it packs content/ into its assets folder.
    static constexpr bool Packed() {
#ifdef QEL_CONTENT_PACKED
        return true;
#else
        return false;
#endif
    }

    // The loop, the provider and the load live only inside this function. The tests read the
    // tables, which stay in static storage, and the results copied into the static members below.
    static void SetUpTestSuite() {
        if (!Packed()) return;
        const fs::path assets = fs::path(QEL_BINARY_DIR) / "assets";
        ASSERT_TRUE(fs::exists(assets / ".qel-assets"))
            << assets << " holds no packed content; build the target qel_content";
        const TableDataEncryptor encryptor(platform::Config::LoadFile(fs::path(QEL_SOURCE_DIR) / "config/qel.json"));
        platform::FrameLoop loop;
        platform::FrameLoop::Scope scope{loop};
        platform::AssetLoader loader(platform::AssetLoader::Options{assets, assets / ".cache", "", nullptr});
        AssetDataProvider provider(loader, encryptor);
        GameDataLoaderAsync load;
        // The callback holds the provider by reference, so the provider is declared before the
        // load and outlives it.
        load.OnPreLoad = [&provider] { return provider.LoadPolicy(); };
        load.SetOnLoadAsync(provider.AsProvider());
        // Errors are collected with their names and reported by the first test, so one run shows
        // them all.
        load.SetOnError(
            [](const std::string& name, const std::exception& e) { errors.push_back(name + ": " + e.what()); });
        auto task = load.LoadAsync(/*delayedLoad=*/false);
        // The load is awaited by running the loop, and the limit of 1000 keeps a load that never
        // finishes from hanging the suite. Result is read only after the task is done.
        ASSERT_TRUE(loop.RunUntil([&] { return task.IsDone(); }, 1000));
        succeeded = task.Result();
        warnings = load.Warnings();
        // Copies the row counts, since the load object is gone once this function returns.
        for (const auto& [name, table] : load.DataTables()) counts[name] = table->Count();
        // Set last, so it stays false when an ASSERT above has returned early; SetUp relies on
        // that.
        loaded = true;
    }
    void SetUp() override {
        if (!Packed()) GTEST_SKIP() << "this build does not pack content/ (cmake/QelContent.cmake is not included)";
        ASSERT_TRUE(loaded) << "the packed sample content could not be loaded";
    }
    static void TearDownTestSuite() {
        // Storing null clears the static slot of each listed table type, so later suites do not
        // find the sample rows.
        for (const TableType* type : TableList::TableTypes()) type->StoreTable(nullptr);
    }

    static inline bool loaded = false;
    static inline bool succeeded = false;
    static inline std::vector<std::string> errors;
    static inline std::vector<std::string> warnings;
    static inline std::map<std::string, int> counts;
};

TEST_F(SampleContentTest, LoadsEveryTableWithoutAWarning) {
    EXPECT_TRUE(succeeded);
    for (const auto& error : errors) ADD_FAILURE() << error;
    for (const auto& warning : warnings) ADD_FAILURE() << warning;
    // The counts are kept by table name, so adding a table to the load or removing one means
    // changing this number. The loop below catches a table that loads without rows.
    EXPECT_EQ(counts.size(), 18u);
    for (const auto& [name, count] : counts) EXPECT_GT(count, 0) << name;
    EXPECT_TRUE(Client::GameRule::Data());
    EXPECT_TRUE(Shared::GameRule::Data());
}

// Goes through the rows of T and reports each id outside the category, without stopping at the
// first. The category is read from the id itself: the rewarded ad 600001, for one, must give 60.
template <class T>
void ExpectCategory(int category) {
    for (const auto& [id, row] : *T::Table()) {
        EXPECT_EQ(EidHelper::GetCategoryNumber(id), category) << RecordType::Of<T>().Name() << " " << id;
    }
}

TEST_F(SampleContentTest, EveryRowIdIsInItsTablesCategory) {
    ExpectCategory<Client::Reward>(202);
    ExpectCategory<Client::Achievement>(204);
    ExpectCategory<Client::Character>(106);
    ExpectCategory<Client::Emblem>(104);
    ExpectCategory<Client::FateLevel>(901);
    ExpectCategory<Client::Item>(105);
    ExpectCategory<Client::LocalizationInfo>(83);
    ExpectCategory<Client::Monster>(201);
    ExpectCategory<Client::Scenario>(108);
    ExpectCategory<Client::Skill>(103);
    ExpectCategory<Client::StageEvent>(1001);
    ExpectCategory<Client::StageEventFlag>(107);
    ExpectCategory<Client::StatusEffect>(102);
    ExpectCategory<Client::Value>(101);
    ExpectCategory<Shared::Difficulty>(203);
    ExpectCategory<Shared::DiscountPromotion>(51);
    // The client and the shared fate levels are two row types with the same category, 901.
    ExpectCategory<Shared::FateLevel>(901);
    ExpectCategory<Shared::RewardedAd>(60);
    ExpectCategory<Shared::ShopProduct>(50);
}

bool IsStatus(int id) {
    return Client::StatusEffect::Table()->ContainsKey(id);
}

// Checks ids that the data holds as plain numbers. Reading a number does not resolve it to a row
// as reading an alias does, so the link is tested here. Where a field may be empty, 0 means no
// reference and is passed over.
TEST_F(SampleContentTest, IdsWrittenAsNumbersNameRows) {
    using Type = Client::StatusEffect::EffectType;
    for (const auto& skill : Client::Skill::Table()->Values()) {
        if (skill->Prerequisite != 0) {
            EXPECT_TRUE(Client::Skill::Table()->ContainsKey(skill->Prerequisite)) << skill->Id;
        }
        for (const auto& effect : skill->Effects) {
            if (effect.TableId != 0) {
                EXPECT_TRUE(IsStatus(effect.TableId)) << skill->Id;
            }
            if (effect.FactorTableId != 0) {
                EXPECT_TRUE(IsStatus(effect.FactorTableId)) << skill->Id;
            }
        }
    }
    for (const auto& status : Client::StatusEffect::Table()->Values()) {
        // The battle reads a description on every status it grants.
        ASSERT_TRUE(status->Description) << status->Id;
        // The ASSERT above must come before this dereference; it ends the whole test at the first
        // status without a description.
        const Client::StatusEffect::EffectDescription& description = *status->Description;
        // The low 32 bits of Type hold the element. The bits above are masked off, so types that
        // share an element are treated alike.
        const auto element = static_cast<uint64_t>(description.Type) & 0xFFFFFFFFu;
        // With this element Value is the id of another status, so it must name a row; with other
        // elements it is not checked.
        if (element == static_cast<uint64_t>(Client::StatusEffect::EffectElement::StatusEffect)) {
            EXPECT_TRUE(IsStatus(description.Value)) << status->Id;
        }
        EXPECT_NE(description.Type, Type::None) << status->Id;
    }
    for (const auto& scenario : Client::Scenario::Table()->Values()) {
        if (scenario->CharacterId != 0) {
            EXPECT_TRUE(Client::Character::Table()->ContainsKey(scenario->CharacterId));
        }
    }
    const auto rule = Client::GameRule::Data();
    const auto isPackage = [](int id) {
        const auto product = Shared::ShopProduct::Table()->TryGet(id);
        // A free pass must be a package, not just an existing product. TryGet gives null for an
        // unknown id, so the pointer is tested before the type.
        return product && product->Type == Shared::ShopProductType::Package;
    };
    for (int id : rule->Adventure.Revival.FreePass) EXPECT_TRUE(isPackage(id)) << id;
    for (int id : rule->Reward.FreePass) EXPECT_TRUE(isPackage(id)) << id;
    // There is no exception for 0 here, so the sample has to name a package.
    EXPECT_TRUE(isPackage(rule->PlayLog.ExpAmplifier));
    const auto isEvent = [](int id) { return Client::StageEvent::Table()->ContainsKey(id); };
    // Both sides must be events: the replaced id has to exist too, not only its replacement.
    for (const auto& [from, to] : rule->PlayLog.EventIdReplacements) EXPECT_TRUE(isEvent(from) && isEvent(to)) << from;
    // The keys of this map are acts, so only the values are event ids; in the next map the event
    // ids are the keys.
    for (const auto& [act, id] : rule->PlayLog.EventIdSettingByGiveupAct) EXPECT_TRUE(isEvent(id)) << act;
    for (const auto& [id, points] : rule->PlayLog.EarningPointByEventId) EXPECT_TRUE(isEvent(id)) << id;
    for (int id : rule->PlayLog.EndingEventIds) EXPECT_TRUE(isEvent(id)) << id;
    for (int id : rule->PlayLog.FinalActEventIds) EXPECT_TRUE(isEvent(id)) << id;
    for (const auto& promotion : Shared::DiscountPromotion::Table()->Values()) {
        for (const auto& [productId, info] : promotion->Products) {
            // The product id is both the key and a field of the value, and a promotion whose two
            // ids differ would name two products at once.
            EXPECT_EQ(info.ProductId, productId) << promotion->Id;
            EXPECT_TRUE(Shared::ShopProduct::Table()->ContainsKey(productId)) << promotion->Id;
        }
    }
}

// These rows are looked up by fixed ids, so renumbering one of them in the content fails here even
// if the references between rows still agree.
TEST_F(SampleContentTest, HoldsTheRowsTheGameFallsBackOn) {
    EXPECT_TRUE(Client::Scenario::Table()->ContainsKey(1080001));
    EXPECT_TRUE(Client::Character::Table()->ContainsKey(1060001));
    EXPECT_TRUE(Shared::Difficulty::Table()->ContainsKey(2030002));
    EXPECT_TRUE(Client::Item::Table()->ContainsKey(1059939));  // what a given-up reward hands over
    EXPECT_TRUE(Client::LocalizationInfo::GetLocalizationInfo(LanguageCode::English));
    // Kinds 1 to 8 map to ids 2030001 to 2030008 without a gap, and each row needs exactly two
    // texts.
    for (int kind = 1; kind <= 8; ++kind) {
        const auto difficulty = Shared::Difficulty::Table()->TryGet(2030000 + kind);
        ASSERT_TRUE(difficulty) << kind;
        EXPECT_EQ(difficulty->Text.size(), 2u) << kind;
    }
    // A set counts characters of the same class once, so three characters of one class would not
    // be enough.
    std::set<Client::ClassType> classes;
    for (const auto& character : Client::Character::Table()->Values()) classes.insert(character->Class);
    EXPECT_GE(classes.size(), 3u);
    for (const auto& emblem : Client::Emblem::Table()->Values()) {
        // Effects has one entry per level, so an emblem with a MaxLevel of 3 needs three.
        EXPECT_EQ(emblem->Effects.size(), static_cast<size_t>(emblem->MaxLevel)) << emblem->Id;
    }
    const auto ad = Shared::RewardedAd::Table()->TryGet(600001);
    ASSERT_TRUE(ad);
    EXPECT_GT(ad->MaxCount, 0);
}

TEST_F(SampleContentTest, TheShopSellsEveryKindOfProduct) {
    using Type = Shared::ShopProductType;
    using Payment = Shared::PaymentType;
    // Tells whether some product on sale meets the predicate; a product that is in the table but
    // not on sale does not count.
    const auto sells = [](auto predicate) {
        for (const auto& product : Shared::ShopProduct::Table()->Values()) {
            if (product->OnSale && predicate(*product)) return true;
        }
        return false;
    };
    EXPECT_TRUE(
        sells([](const Shared::ShopProduct& p) { return p.Type == Type::Gem && p.PaymentType == Payment::Cash; }));
    // Two sorts of package are needed, one that lasts for a time and one without a duration, for
    // which 0 and negative values both count.
    EXPECT_TRUE(sells([](const Shared::ShopProduct& p) { return p.Type == Type::Package && p.Duration > 0; }));
    EXPECT_TRUE(sells([](const Shared::ShopProduct& p) { return p.Type == Type::Package && p.Duration <= 0; }));
    // Every character but the warrior, and every scenario but the first, can be bought for gems.
    for (const auto& character : Client::Character::Table()->Values()) {
        if (character->Id == 1060001) continue;
        // Goods must be known to hold something before Goods[0] is read. Only the first entry
        // counts, so a character sold as a later part of a bundle would not pass.
        EXPECT_TRUE(sells([&](const Shared::ShopProduct& p) {
            return p.Type == Type::Character && p.PaymentType == Payment::Gem && !p.Goods.empty() &&
                   p.Goods[0].Value == character->Id;
        })) << character->Id;
    }
    for (const auto& scenario : Client::Scenario::Table()->Values()) {
        if (scenario->Id == 1080001) continue;
        // The product is found by a computed id, not by searching: a scenario whose data number is
        // 2 must be sold as product 503202.
        const auto product = Shared::ShopProduct::Table()->TryGet(503200 + EidHelper::GetData(scenario->Id));
        ASSERT_TRUE(product) << scenario->Id;
        EXPECT_EQ(product->Type, Type::Scenario);
        EXPECT_EQ(product->PaymentType, Payment::Gem);
    }
}

// The state of a run as the conditions read it.
class RunState final : public Client::StageEventConditional::IStateParameters {
  public:
    // Apart from act and progress the state stays fixed during a playthrough: no gold, 100 health,
    // character 1060001 and no flags. An event whose conditions need more than that does not help
    // to fill an act.
    int32_t GetPlayCount() const override { return 0; }
    int32_t GetAct() const override { return act; }
    int32_t GetProgress() const override { return progress; }
    int32_t GetHp() const override { return 100; }
    int32_t GetGold() const override { return 0; }
    int32_t GetCharacter() const override { return 1060001; }
    const OrderedDictionary<int32_t, GameCommon::Model::UserStageEventFlag>& GetFlags() const override { return flags; }

    // PlayThrough moves these two on directly, and the conditions see the change at their next
    // evaluation.
    int32_t act = 1;
    int32_t progress = 1;
    OrderedDictionary<int32_t, GameCommon::Model::UserStageEventFlag> flags;
};

// The pool rule of the stage-event selector.
bool BelongsTo(int eventId, int scenarioId) {
    const int data = EidHelper::GetData(eventId);
    // Data numbers from 9000000 up belong to the pool of every scenario.
    if (data > 8999999) return true;
    int n = data / 100000;
    // The leading digits name the scenario: 1200345 gives 12. If that number ends in 9 or 0, its
    // last digit is dropped, so 1900345 gives 19 and then 1.
    if (n % 10 == 9 || n % 10 == 0) n = data / 1000000;
    return n == EidHelper::GetData(scenarioId);
}

bool Holds(const Client::StageEvent& event, const RunState& state) {
    // An event without conditions holds, since all_of is true for an empty range. A null condition
    // counts as not met and is never called.
    return std::all_of(event.Conditions.begin(), event.Conditions.end(),
                       [&](const auto& condition) { return condition && condition->Evaluate(state); });
}

// Plays the selector's choices for every act, taking the first or the last of the lowest-priority group.
void PlayThrough(const Client::Scenario& scenario, bool takeLast) {
    using Type = Client::StageEventType;
    std::vector<std::shared_ptr<Client::StageEvent>> pool;
    for (const auto& event : Client::StageEvent::Table()->Values()) {
        if (BelongsTo(event->Id, scenario.Id)) pool.push_back(event);
    }
    // Kept for the whole run and not reset per act, so an event allowed once can fill only one
    // stage of all the acts.
    std::map<int, int> used;
    RunState state;
    const auto pick = [&](Type types) -> std::shared_ptr<Client::StageEvent> {
        std::vector<std::shared_ptr<Client::StageEvent>> group;
        for (const auto& event : pool) {
            // An event that has not been picked yet is allowed whatever its AllowedCount, even 0;
            // the limit applies from the second pick on. With a count of 2 it can be picked twice.
            const bool allowed = !used.count(event->Id) || used[event->Id] < event->AllowedCount;
            // Event types are bit flags, and one shared bit is enough for a match.
            if ((static_cast<int>(event->Type) & static_cast<int>(types)) == 0 || !allowed || !Holds(*event, state)) {
                continue;
            }
            // The group holds the events with the lowest Priority met so far: a higher one is
            // skipped, an equal one joins, and a lower one empties the group first. Priorities 5,
            // 3, 3, 7 leave the two 3s.
            if (!group.empty() && event->Priority > group.front()->Priority) continue;
            if (!group.empty() && event->Priority < group.front()->Priority) group.clear();
            group.push_back(event);
        }
        if (group.empty()) return nullptr;
        // The group keeps the table's order, so taking either end gives two fixed, repeatable runs
        // through the content.
        return takeLast ? group.back() : group.front();
    };
    for (state.act = 1; state.act <= scenario.MaxAct; ++state.act) {
        state.progress = 1;
        // The boss is looked up with progress at 1, before the act's normal events are played, and
        // the pick is not entered in used.
        ASSERT_TRUE(pick(Type::Boss)) << scenario.Id << " has no boss in act " << state.act;
        // Stops one short of ActEventCount, so an act with a count of 10 needs nine normal events.
        for (; state.progress < scenario.ActEventCount; ++state.progress) {
            const auto event = pick(Type::Normal);
            ASSERT_TRUE(event) << scenario.Id << " runs out of events in act " << state.act << " at stage "
                               << state.progress;
            ++used[event->Id];
        }
        // The loop has brought progress up to ActEventCount, so the conditions of the game-over
        // event are tested at that stage and not at the start of the act.
        EXPECT_TRUE(pick(Type::GameOver)) << scenario.Id << " has no game over in act " << state.act;
    }
    // The act loop ends with act at MaxAct + 1, so a game-clear event must have conditions that
    // hold there.
    EXPECT_TRUE(pick(Type::GameClear)) << scenario.Id << " has no game clear";
}

TEST_F(SampleContentTest, EveryScenarioCanBePlayedToItsEnd) {
    ASSERT_GE(Client::Scenario::Table()->Count(), 2);
    const auto rule = Client::GameRule::Data();
    for (const auto& scenario : Client::Scenario::Table()->Values()) {
        const int serial = EidHelper::GetData(scenario->Id);
        // BelongsTo drops a last digit of 9 or 0, so a scenario numbered 9 or 10 could never match
        // events of its own and would get only the common ones.
        EXPECT_NE(serial % 10, 9) << scenario->Id;
        EXPECT_NE(serial % 10, 0) << scenario->Id;
        // The list must be at least as long as the number of acts; extra entries are allowed.
        EXPECT_GE(scenario->BgmList.size(), static_cast<size_t>(scenario->MaxAct)) << scenario->Id;
        for (int act = 1; act <= scenario->MaxAct; ++act) {
            // The map is keyed by act alone and serves all scenarios, so it has to reach as far as
            // the longest one.
            EXPECT_TRUE(rule->PlayLog.EventIdSettingByGiveupAct.ContainsKey(act)) << scenario->Id << " act " << act;
        }
        // A failed ASSERT inside PlayThrough returns only from that call, so the second run and
        // the other scenarios are still tried.
        PlayThrough(*scenario, /*takeLast=*/false);
        PlayThrough(*scenario, /*takeLast=*/true);
    }
}

TEST_F(SampleContentTest, GameRulesSetWhatTheRunReads) {
    const auto rule = Client::GameRule::Data();
    EXPECT_GT(rule->Stats.AttackLimit, 0);
    EXPECT_GT(rule->Stats.DefenseLimit, 0);
    EXPECT_GT(rule->Stats.MaxHpLimit, 0);
    EXPECT_GT(rule->Stats.CritLimit, 0);
    EXPECT_GT(rule->Stats.DodgeLimit, 0);
    EXPECT_GE(rule->Adventure.Revival.MaxCount, 1);
    EXPECT_GT(rule->Adventure.Revival.HpRate, 0.0f);
    // Together with the check above this keeps the rate above 0 and at most 1, with exactly 1
    // allowed.
    EXPECT_LE(rule->Adventure.Revival.HpRate, 1.0f);
    EXPECT_GT(rule->Combat.TurnDuration, rule->Combat.FastTurnDuration);
    EXPECT_FALSE(rule->Reward.RefreshPrice.empty());
    EXPECT_FALSE(rule->Reward.Fallbacks.empty());
    EXPECT_FALSE(rule->BgmList.Title.empty());
    // The daily-limit notices say twenty.
    EXPECT_EQ(rule->PlayLog.DailyExpLimit, 20);
    // An entry at 0 leaves no gap below the lowest threshold.
    EXPECT_TRUE(rule->PlayLog.GradePointMap.ContainsKey(0));
    // GemMax is a member of both rule families, and each holds its own copy, so the two must agree
    // or client and shared code would apply different limits.
    EXPECT_EQ(Shared::GameRule::Data()->GoodsLimit.GemMax, rule->GoodsLimit.GemMax);
}

}  // namespace
}  // namespace qel
