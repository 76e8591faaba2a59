#pragma once

// An account with a tracker attached, the shared game rules, design rows and a fake clock for the
// account-rule tests. The service zone is nine hours and the date line five hours ahead of UTC,
// so a rule that reads the wrong view of the clock shows.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/date_time.h"
#include "core/clock.h"
#include "core/fake_device_clock.h"
#include "data/design_tables.h"
#include "data/pellan_support/discounted_product.h"
#include "data/pellan_support/game_rule.h"
#include "userdata/trackable_user_context.h"
#include "userdata/trackable_user_context_tracker.h"
#include "userdata/user_extensions.h"

namespace qel::Vrel::PellanSupport::GameCommon::Model::testing {

inline const TimeSpan kServiceOffset = TimeSpan::FromHours(9);
inline const TimeSpan kDateLineOffset = TimeSpan::FromHours(5);

class UserExtensionsTest : public ::testing::Test {
  protected:
    using Goods = Data::Goods;
    using GoodsType = Data::GoodsType;
    using ResultCode = Data::ResultCode;

    void SetUp() override {
        _device = std::make_shared<FakeDeviceClock>(DateTime(2024, 3, 1, 12, 0, 0, DateTimeKind::Utc), kServiceOffset);
        Clock::Reset(_device);
        Clock::SetUtcDateLineOffset(kDateLineOffset);
        Data::DiscountedProduct::Reset();
        SetRule([](Data::GameRule&) {});
    }

    void TearDown() override {
        Data::GameRule::SetData(nullptr);
        Data::DiscountedProduct::Reset();
        Clock::Reset();
    }

    // Rules with GemMax 1000 and ExpMax 150, changed by edit.
    template <class Edit>
    void SetRule(Edit edit) {
        auto rule = std::make_shared<Data::GameRule>();
        rule->GoodsLimit.GemMax = 1000;
        rule->GoodsLimit.ExpMax = 150;
        edit(*rule);
        Data::GameRule::SetData(rule);
    }

    void SetServiceNow(DateTime service) {
        _device->SetUtcNow(DateTime::SpecifyKind(service - kServiceOffset, DateTimeKind::Utc));
    }
    void SetDateLineNow(DateTime dateLine) {
        _device->SetUtcNow(DateTime::SpecifyKind(dateLine - kDateLineOffset, DateTimeKind::Utc));
    }

    // Records every change from now on; Changes() tells what was recorded.
    void Track() { _uc.SetTracker(_tracker); }
    std::string Changes() const { return _tracker->ToString(); }

    // A dictionary tracker's changes as "+key" (add), "-key" (remove) and "=key" (modify).
    template <class DictionaryTracker>
    static std::string Ops(const DictionaryTracker& tracker) {
        std::string text;
        for (const auto& [key, change] : tracker.ChangeMap) {
            if (!text.empty()) text += " ";
            switch (change.Operation) {
                case TrackableDictionaryOperation::Add:
                    text += "+";
                    break;
                case TrackableDictionaryOperation::Remove:
                    text += "-";
                    break;
                case TrackableDictionaryOperation::Modify:
                    text += "=";
                    break;
                default:
                    text += "?";
                    break;
            }
            text += std::to_string(key);
        }
        return text;
    }

    TrackableUserContext& Uc() { return _uc; }
    TrackableUserData& User() { return *_uc.User(); }
    TrackableUserStatistics& Statistics() { return *_uc.Statistics(); }

    std::shared_ptr<FakeDeviceClock> _device;
    TrackableUserContext _uc;
    std::shared_ptr<TrackableUserContextTracker> _tracker = std::make_shared<TrackableUserContextTracker>();
    qel::testing::DesignTables _tables;
};

}  // namespace qel::Vrel::PellanSupport::GameCommon::Model::testing
