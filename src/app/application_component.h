#pragma once

// The process-wide application component: the serial request channel, the quit blockers
// and the graceful exit. It lives on the global objects for the whole process.
//
// The channel keeps at most one call in flight: the call at the head of the queue is the
// one being sent; calls behind it are reservations. G::ChannelSend is the only caller.
//
// Quit blockers are components: a blocker that is disabled or destroyed no longer holds
// the exit back, so a graceful exit cannot hang on an owner that went away. Main thread only.

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "app/i_graceful_exit.h"
#include "platform/task/task.h"
#include "platform/ui/component.h"
#include "platform/ui/node.h"
#include "platform/ui/object.h"
#include "protocol/i_call.h"
#include "protocol/i_communicator.h"
#include "protocol/message_base.h"

namespace qel {

class ApplicationComponent final : public platform::ui::Component, public IGracefulExit {
  public:
    using MessageFunction = std::function<platform::Task<void>(Pellan::Core::Message::MessagePtr message)>;
    using QuitHook = std::function<void()>;

    ApplicationComponent();
    ~ApplicationComponent() override;

    // Asks the title screen to rebuild the global objects.
    bool Rebuild() const { return _rebuild; }
    void SetRebuild(bool rebuild) { _rebuild = rebuild; }
    void Reset() { _rebuild = true; }

    // --- request channel ---
    bool IsChannelBusy() const { return !_callQueue.empty(); }
    // Busy, and the call is not queued.
    bool IsChannelFull(const ICall& call) const;
    bool IsQueued(const ICall& call) const;
    size_t QueuedCallCount() const { return _callQueue.size(); }
    void ChannelReserve(std::shared_ptr<ICall> call);
    // With exitIfFull, a call that is neither queued nor alone is refused at once with -109.
    platform::Task<void> ChannelSend(bool exitIfFull, ICommunicator* comm, std::shared_ptr<ICall> call,
                                     MessageFunction handler);
    // One exchange: sends the call (a call without a message sends nothing), sets -108 when
    // no reply came, then runs the handler over the reply's message and additional messages
    // in order, each after the previous has ended.
    platform::Task<void> ChannelSendInternal(ICommunicator* comm, std::shared_ptr<ICall> call, MessageFunction handler);

    // --- managers ---
    void SetManagers(platform::ui::Node* managers) { _managers = managers; }
    platform::ui::Node* Managers() const { return _managers.Get(); }
    // Calls assign with the managers object's component of type T, or null.
    template <class T>
    void AssignManager(const std::function<void(T*)>& assign) const {
        platform::ui::Node* managers = _managers.Get();
        assign(managers != nullptr ? managers->GetComponent<T>() : nullptr);
    }

    // --- quit ---
    // Adding twice keeps one entry; removing an absent owner does nothing.
    void AddQuitBlocker(const platform::ui::Component& owner);
    void RemoveQuitBlocker(const platform::ui::Object& owner);
    // The blockers that still hold: present, enabled and active.
    size_t QuitBlockerCount() const;
    bool IsExiting() const { return _isExiting; }
    void Exit(bool force) override;
    // What quitting does; the device's quit when unset.
    void SetQuitHook(QuitHook hook) { _quitHook = std::move(hook); }

  private:
    struct Blocker {
        int64_t id;
        platform::ui::WeakRef<const platform::ui::Component> owner;
    };

    void PruneQuitBlockers();
    platform::Task<void> QuitTask(bool force);
    void Quit();

    bool _rebuild = false;
    std::vector<Blocker> _quitBlocker;
    bool _isExiting = false;
    std::deque<std::shared_ptr<ICall>> _callQueue;
    platform::ui::WeakRef<platform::ui::Node> _managers;
    QuitHook _quitHook;
};

}  // namespace qel
