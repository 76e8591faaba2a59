/*
 * Checks the order in which events call their listeners, what happens when the listener list
 * changes during a raise, and how listener components tie their registration to the state of their
 * node. Recorders append their letter to one shared log, which turns the order of calls into a
 * string to compare. The component tests run inside a frame loop and a scene and count or collect
 * responses instead.
 */
#include "core/game_event.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <memory>
#include <vector>

#include "core/game_event_listener.h"
#include "core/parameterized_game_event.h"
#include "core/parameterized_game_event_listener.h"
#include "platform/task/frame_loop.h"
#include "platform/ui/node.h"
#include "platform/ui/scene.h"

namespace qel {
namespace {

// Appends its name to a shared log when raised, then runs an optional action.
class Recorder : public IGameEventListener {
  public:
    Recorder(std::string name, std::string& log) : _name(std::move(name)), _log(log) {}
    void OnEventRaised() override {
        // The name is logged before the action runs, so whatever a nested raise logs appears
        // behind this listener's letter.
        _log += _name;
        if (action) action();
    }
    std::function<void()> action;

  private:
    std::string _name;
    std::string& _log;
};

// A channel with four listeners at hand, not yet registered.
struct Channel {
    // The recorders keep a reference to log, so log has to be declared before them in order to
    // outlive them.
    GameEvent event;
    std::string log;
    Recorder a{"A", log}, b{"B", log}, c{"C", log}, d{"D", log};

    std::string RaiseOnce() {
        // Clearing first makes the result cover this one raise, not the ones before it.
        log.clear();
        event.Raise();
        return log;
    }
};

struct GameEventTest : ::testing::Test, Channel {};

TEST_F(GameEventTest, CallsTheLastRegisteredListenerFirst) {
    EXPECT_EQ(RaiseOnce(), "");
    event.RegisterListener(&a);
    event.RegisterListener(&b);
    event.RegisterListener(&c);
    EXPECT_EQ(RaiseOnce(), "CBA");

    event.UnregisterListener(&d);  // absent: ignored
    event.UnregisterListener(&b);
    EXPECT_EQ(RaiseOnce(), "CA");
}

TEST_F(GameEventTest, ARepeatedRegistrationIsCalledPerRegistration) {
    event.RegisterListener(&a);
    event.RegisterListener(&b);
    event.RegisterListener(&a);
    // The list a, b, a is walked from its end. Dropping the first a leaves b, a, which logs "AB";
    // dropping the last one would leave a, b and log "BA".
    EXPECT_EQ(RaiseOnce(), "ABA");
    event.UnregisterListener(&a);  // the first registration goes
    EXPECT_EQ(RaiseOnce(), "AB");
    event.UnregisterListener(&a);
    EXPECT_EQ(RaiseOnce(), "B");

    // Remove, then add: exactly one registration.
    event.UnregisterListener(&b);
    event.RegisterListener(&b);
    EXPECT_EQ(RaiseOnce(), "B");
}

TEST(GameEventRaiseTest, ListenerChangesDuringARaiseNeverDisturbTheWalk) {
    struct Case {
        const char* what;
        std::function<void(Channel&)> arrange;
        const char* first;
        const char* second;
    };
    // Every case starts with a, b, c, d registered, so an undisturbed raise logs "DCBA". The first
    // text is the raise in which the change happens, the second the raise after it.
    const Case cases[] = {
        {"C removes itself", [](Channel& t) { t.c.action = [&t] { t.event.UnregisterListener(&t.c); }; }, "DCBA",
         "DBA"},
        // The list becomes shorter than the walk's position.
        {"D removes the two below it",
         [](Channel& t) {
             // D is called first, from index 3. With b and c gone the list is a, d: the removed
             // two must be skipped and a must still get its call.
             t.d.action = [&t] {
                 t.event.UnregisterListener(&t.b);
                 t.event.UnregisterListener(&t.c);
             };
         },
         "DA", "DA"},
        // A positional walk would call C again here.
        {"C removes one below it", [](Channel& t) { t.c.action = [&t] { t.event.UnregisterListener(&t.a); }; }, "DCB",
         "DCB"},
        {"B removes everyone",
         [](Channel& t) {
             // D and C have already run and B is running; A loses its registration before its turn
             // and is not called. The next raise finds an empty list.
             t.b.action = [&t] {
                 for (Recorder* r : {&t.a, &t.b, &t.c, &t.d}) t.event.UnregisterListener(r);
             };
         },
         "DCB", ""},
        {"C adds a listener, called from the next raise on",
         [](Channel& t) {
             // The list becomes a, b, c, d, a. The new entry lies at the end, which the running
             // walk has already passed, so it is first called by the next raise, ahead of D.
             t.c.action = [&t] {
                 t.c.action = nullptr;
                 t.event.RegisterListener(&t.a);
             };
         },
         "DCBA", "ADCBA"},
        {"B raises again inside the raise",
         [](Channel& t) {
             // The inner raise walks the whole list from its end, and afterwards the outer one
             // resumes at A, its only listener left.
             t.b.action = [&t] {
                 t.b.action = nullptr;
                 t.log += "(";
                 t.event.Raise();
                 t.log += ")";
             };
         },
         "DCB(DCBA)A", "DCBA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh channel per case keeps actions and registrations from leaking into the next one.
        Channel t;
        for (Recorder* r : {&t.a, &t.b, &t.c, &t.d}) t.event.RegisterListener(r);
        c.arrange(t);
        EXPECT_EQ(t.RaiseOnce(), c.first);
        EXPECT_EQ(t.RaiseOnce(), c.second);
    }
}

struct Parameter : IGameEventParameter {
    int value = 0;
};

class ParameterRecorder : public IParameterizedGameEventListener {
  public:
    ParameterRecorder(char name, std::string& log) : _name(name), _log(log) {}
    void OnEventRaised(const IGameEventParameter* param) override {
        _log += _name;
        // The cast gives null both for a null parameter and for one of another class, so "-"
        // stands for either.
        const auto* p = dynamic_cast<const Parameter*>(param);
        _log += p ? std::to_string(p->value) : "-";
    }

  private:
    char _name;
    std::string& _log;
};

TEST(ParameterizedGameEventTest, PassesTheParameterLastRegisteredFirst) {
    ParameterizedGameEvent event;
    std::string log;
    ParameterRecorder a('A', log), b('B', log);
    event.RegisterListener(&a);
    event.RegisterListener(&b);
    event.RegisterListener(&a);

    Parameter parameter;
    parameter.value = 7;
    event.Raise(&parameter);
    event.Raise(nullptr);
    // The list a, b, a gives three entries per raise: "A7B7A7" with the parameter, then "A-B-A-"
    // with null. Null is passed on, not swallowed.
    EXPECT_EQ(log, "A7B7A7A-B-A-");

    event.UnregisterListener(&a);
    event.UnregisterListener(&b);
    log.clear();
    event.Raise(&parameter);
    // Unregistering a once removed one of its two registrations, so a single call remains.
    EXPECT_EQ(log, "A7");
}

// --- listener components ---

struct ListenerComponentTest : ::testing::Test {
    // The order of these members matters: the scene is built on the loop, and each scope refers to
    // the object before it. Destruction runs in reverse, so the scopes end before the objects they
    // refer to.
    platform::FrameLoop loop;
    platform::FrameLoop::Scope loopScope{loop};
    platform::ui::Scene scene{loop};
    platform::ui::Scene::Scope sceneScope{scene};
};

TEST_F(ListenerComponentTest, RegistersWhileEnabledAndActive) {
    auto event = std::make_shared<GameEvent>();
    int responses = 0;
    platform::ui::Node& node = platform::ui::Node::Create("Listener");
    // Deactivated before the component is added, so channel and response can be set without the
    // listener being registered yet.
    node.SetActive(false);
    auto& listener = node.AddComponent<GameEventListener>();
    listener.SetEvent(event);
    listener.SetResponse([&responses] { ++responses; });

    event->Raise();
    EXPECT_EQ(responses, 0);  // not active yet

    node.SetActive(true);
    event->Raise();
    EXPECT_EQ(responses, 1);

    // The raise while disabled goes unheard and the one after enabling counts once, which takes
    // the total from 1 to 2.
    listener.SetEnabled(false);
    event->Raise();
    listener.SetEnabled(true);
    event->Raise();
    EXPECT_EQ(responses, 2);

    // Moving to another channel while running moves the registration.
    auto other = std::make_shared<GameEvent>();
    listener.SetEvent(other);
    // Only the raise on the new channel may count. A registration left behind on the old one would
    // bring the total to 4.
    event->Raise();
    other->Raise();
    EXPECT_EQ(responses, 3);

    // The channel outlives the node, so destruction has to take the registration away; otherwise
    // the next raise would call a destroyed component.
    node.DestroyImmediate();
    other->Raise();
    EXPECT_EQ(responses, 3);
}

TEST_F(ListenerComponentTest, WithoutChannelOrResponseNothingHappens) {
    platform::ui::Node& node = platform::ui::Node::Create("Listener");
    auto& silent = node.AddComponent<GameEventListener>();
    EXPECT_EQ(silent.Event(), nullptr);
    // Switching the node off and on runs the component through unregistering and registering while
    // it has no channel.
    node.SetActive(false);
    node.SetActive(true);

    auto event = std::make_shared<GameEvent>();
    silent.SetEvent(event);
    event->Raise();  // registered, but no response to run
    node.DestroyImmediate();
    event->Raise();
}

TEST_F(ListenerComponentTest, ParameterizedListenerPassesTheParameterOn) {
    auto event = std::make_shared<ParameterizedGameEvent>();
    std::vector<int> seen;
    platform::ui::Node& node = platform::ui::Node::Create("Listener");
    auto& listener = node.AddComponent<ParameterizedGameEventListener>();
    listener.SetResponse([&seen](const IGameEventParameter* param) {
        const auto* p = dynamic_cast<const Parameter*>(param);
        // Records -1 for a null parameter, so a call with null can be told from no call at all.
        seen.push_back(p ? p->value : -1);
    });
    listener.SetEvent(event);

    Parameter parameter;
    parameter.value = 5;
    event->Raise(&parameter);
    node.SetActive(false);
    event->Raise(&parameter);
    node.SetActive(true);
    event->Raise(nullptr);
    // Three raises leave two entries: 5 while active, nothing while the node was off, and -1 for
    // the null passed after it came back.
    EXPECT_EQ(seen, (std::vector<int>{5, -1}));
}

}  // namespace
}  // namespace qel
