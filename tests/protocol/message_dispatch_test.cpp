/*
 * Checks the two ways a received message reaches code: a bypass handler that accepts one message
 * type, and a dispatcher that looks up a component's method by message type. A component lists its
 * methods in a static MessageDispatchMethods, GenerateActionTable turns that list into a table,
 * and GetMethod then finds the entry for a message's runtime type. The completion callback is
 * passed along with the message, and the tests count its calls.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/errors.h"
#include "protocol/bypass_handler.h"
#include "protocol/message/pc_first.h"
#include "protocol/message/pc_user_context_change.h"
#include "protocol/message/pq_enter_shop.h"
#include "protocol/message/pr_buy_shop_product.h"
#include "protocol/message/pr_login.h"
#include "protocol/message/session_message_base.h"
#include "protocol/message_dispatcher.h"

namespace qel {
namespace {

namespace gcm = Vrel::PellanSupport::GameCommon::Message;
using Pellan::Core::Message::MessageBase;
using Pellan::Core::Message::MessagePtr;

// The returned flag tells whether the type matched, while the callback runs in both cases, so a
// caller waiting for completion is not left hanging by a refused message. Two calls pass a
// callback, one accepted and one refused, hence the count of 2. A null callback is allowed.
TEST(BypassHandlerTest, TakesOnlyItsTypeAndCompletesEither) {
    BypassHandler<gcm::PrBuyShopProduct> bypass;
    int completions = 0;
    EXPECT_TRUE(bypass.HandleMessage(std::make_shared<gcm::PrBuyShopProduct>(), [&] { ++completions; }));
    EXPECT_FALSE(bypass.HandleMessage(std::make_shared<gcm::PcUserContextChange>(), [&] { ++completions; }));
    EXPECT_FALSE(bypass.HandleMessage(std::make_shared<gcm::PcFirst>(), nullptr));
    EXPECT_EQ(completions, 2);
    // A derived class counts as the type.
    BypassHandler<gcm::SessionMessageBase> sessions;
    EXPECT_TRUE(sessions.HandleMessage(std::make_shared<gcm::PqEnterShop>(), nullptr));
}

class Component {
  public:
    std::vector<std::string> seen;

    // The list is built inside the class because the handlers are private and their addresses can
    // only be taken here. The first two entries take the message type from the method's parameter.
    // OnAny only declares the base class, so its attribute has to name the type.
    static auto MessageDispatchMethods() {
        return std::tuple(MessageDispatch(&Component::OnPrLogin), MessageDispatch(&Component::OnChange),
                          MessageDispatch(&Component::OnAny, MessageDispatchAttribute(typeid(gcm::PcFirst))));
    }

  private:
    void OnPrLogin(std::shared_ptr<gcm::PrLogin>, std::function<void()> onComplete) {
        seen.push_back("login");
        onComplete();
    }
    void OnChange(std::shared_ptr<gcm::PcUserContextChange> change, std::function<void()> onComplete) {
        // An absent context counts as size 0 instead of failing on the empty optional.
        seen.push_back("change " + std::to_string(change->UserContextChange.value_or(std::vector<uint8_t>{}).size()));
        onComplete();
    }
    void OnAny(std::shared_ptr<MessageBase>, std::function<void()> onComplete) {
        seen.push_back("first");
        onComplete();
    }
};

// B is marked for the type A handles.
class Clash {
  public:
    static auto MessageDispatchMethods() {
        return std::tuple(MessageDispatch(&Clash::A),
                          MessageDispatch(&Clash::B, MessageDispatchAttribute(typeid(gcm::PrLogin))));
    }
    void A(std::shared_ptr<gcm::PrLogin>, std::function<void()>) {}
    void B(std::shared_ptr<MessageBase>, std::function<void()>) {}
};

TEST(MessageDispatcherTest, MethodsByExactMessageType) {
    Component component;
    MessageDispatcher<Component> dispatcher;
    dispatcher.GenerateActionTable(component);
    int completions = 0;
    auto change = std::make_shared<gcm::PcUserContextChange>();
    change->UserContextChange = std::vector<uint8_t>{1, 2};
    for (const MessagePtr& message :
         std::vector<MessagePtr>{std::make_shared<gcm::PrLogin>(), change, std::make_shared<gcm::PcFirst>()}) {
        // Dereferencing the pointer inside typeid yields the dynamic type of the message. The
        // static type would be MessageBase for each of them.
        const auto* method = dispatcher.GetMethod(typeid(*message));
        ASSERT_NE(method, nullptr);
        (*method)(component, message, [&] { ++completions; });
    }
    EXPECT_EQ(component.seen, (std::vector<std::string>{"login", "change 2", "first"}));
    EXPECT_EQ(completions, 3);
    EXPECT_EQ(dispatcher.GetMethod(typeid(gcm::PrBuyShopProduct)), nullptr);
    // Lookup does not climb the class hierarchy: OnAny takes a MessageBase, yet it is registered
    // for PcFirst alone.
    EXPECT_EQ(dispatcher.GetMethod(typeid(MessageBase)), nullptr);
}

TEST(MessageDispatcherTest, TwoMethodsForOneTypeFailWhenTheTableIsBuilt) {
    MessageDispatcher<Clash> dispatcher;
    Clash clash;
    try {
        dispatcher.GenerateActionTable(clash);
        ADD_FAILURE() << "no error";
    } catch (const DuplicateKeyError& e) {
        EXPECT_EQ(
            std::string(e.what()),
            "An item with the same key has already been added. Key: Vrel.PellanSupport.GameCommon.Message.PrLogin");
    }
    // After the failed build the contested type has no method, not even the one listed first.
    EXPECT_EQ(dispatcher.GetMethod(typeid(gcm::PrLogin)), nullptr);
}

}  // namespace
}  // namespace qel
