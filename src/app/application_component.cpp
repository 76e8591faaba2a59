/*
 * Sends calls to the server one at a time through a queue and delays quitting until no component
 * objects. A sender joins the queue, waits until its call is at the head, exchanges messages and
 * then frees the head for the next. Exit works alongside this: its task checks the registered
 * blockers each frame and quits when none is left, or skips them when forced.
 */
#include "app/application_component.h"

#include <algorithm>

#include "data/pellan_support/result_code.h"
#include "platform/device/device.h"
#include "platform/task/awaitables.h"

namespace qel {

using Pellan::Core::Message::MessagePtr;
using Pellan::Core::Message::Reply;
using Vrel::PellanSupport::GameCommon::Data::ResultCode;

ApplicationComponent::ApplicationComponent() = default;

ApplicationComponent::~ApplicationComponent() {
    // The channel's and the quit task's frames read the queue and the blockers.
    StopAllTasks();
}

// Calls are compared by address, so two calls with equal content are still separate entries.
bool ApplicationComponent::IsQueued(const ICall& call) const {
    return std::any_of(_callQueue.begin(), _callQueue.end(),
                       [&call](const std::shared_ptr<ICall>& queued) { return queued.get() == &call; });
}

// A call that already holds a place is never turned away, so reserving first lets a later send
// with exitIfFull wait its turn.
bool ApplicationComponent::IsChannelFull(const ICall& call) const {
    return IsChannelBusy() && !IsQueued(call);
}

// Reserving twice keeps the first place in the queue.
void ApplicationComponent::ChannelReserve(std::shared_ptr<ICall> call) {
    if (!call || IsQueued(*call)) return;
    _callQueue.push_back(std::move(call));
}

platform::Task<void> ApplicationComponent::ChannelSend(bool exitIfFull, ICommunicator* comm,
                                                       std::shared_ptr<ICall> call, MessageFunction handler) {
    if (!call) co_return;
    if (exitIfFull && IsChannelFull(*call)) {
        call->SetReply(Reply(static_cast<int32_t>(ResultCode::RequestQueueFull)));
        co_return;
    }
    ChannelReserve(call);
    ICall* const self = call.get();
    // The raw pointer stays valid because the task holds its own shared pointer to the call.
    co_await platform::Until([this, self] { return !_callQueue.empty() && _callQueue.front().get() == self; });
    // The call leaves the head however the exchange ends, also when its task is stopped.
    struct LeaveHead {
        ApplicationComponent* owner;
        ICall* call;
        ~LeaveHead() {
            auto& queue = owner->_callQueue;
            // The head is compared first, so a call that no longer leads the queue does not remove
            // someone else's.
            if (!queue.empty() && queue.front().get() == call) queue.pop_front();
        }
    } leave{this, self};
    co_await ChannelSendInternal(comm, call, handler);
}

// The head is held until the handlers have finished too. A handler must not await the send of
// another call with exitIfFull off, since that call could not reach the head.
platform::Task<void> ApplicationComponent::ChannelSendInternal(ICommunicator* comm, std::shared_ptr<ICall> call,
                                                               MessageFunction handler) {
    if (!call || !call->Message()) co_return;
    if (comm != nullptr) co_await comm->SendRequest(*call);
    // Covers both a missing communicator and a request that ended without a reply, so the read
    // below has a value.
    if (!call->Reply()) call->SetReply(Reply(static_cast<int32_t>(ResultCode::ClientSendFail)));
    // A copy: a handler may change the call.
    const Reply reply = *call->Reply();
    if (!handler) co_return;
    // The main message goes first, then the additional ones in order, each handled completely
    // before the next begins.
    if (reply.Message) co_await handler(reply.Message);
    if (reply.AdditionalMessages) {
        for (const MessagePtr& message : *reply.AdditionalMessages) {
            if (message) co_await handler(message);
        }
    }
}

// Adding an owner again changes nothing, so a single removal is enough. The weak reference lets
// the owner be destroyed without removing itself.
void ApplicationComponent::AddQuitBlocker(const platform::ui::Component& owner) {
    const int64_t id = owner.InstanceId();
    for (const Blocker& blocker : _quitBlocker) {
        if (blocker.id == id) return;
    }
    _quitBlocker.push_back({id, platform::ui::WeakRef<const platform::ui::Component>(&owner)});
}

void ApplicationComponent::RemoveQuitBlocker(const platform::ui::Object& owner) {
    const int64_t id = owner.InstanceId();
    std::erase_if(_quitBlocker, [id](const Blocker& blocker) { return blocker.id == id; });
}

// A blocker that is merely disabled is dropped for good and must be added again to count once it
// is re-enabled.
void ApplicationComponent::PruneQuitBlockers() {
    std::erase_if(_quitBlocker, [](const Blocker& blocker) {
        const platform::ui::Component* owner = blocker.owner.Get();
        return owner == nullptr || owner->IsDestroyPending() || !owner->IsActiveAndEnabled();
    });
}

// Applies the same test as the pruning but removes nothing, so stale entries are skipped.
size_t ApplicationComponent::QuitBlockerCount() const {
    return static_cast<size_t>(std::count_if(_quitBlocker.begin(), _quitBlocker.end(), [](const Blocker& blocker) {
        const platform::ui::Component* owner = blocker.owner.Get();
        return owner != nullptr && !owner->IsDestroyPending() && owner->IsActiveAndEnabled();
    }));
}

// A repeated normal request is ignored while one is waiting. A forced one starts a second task,
// which can quit while the first still waits.
void ApplicationComponent::Exit(bool force) {
    if (_isExiting && !force) return;
    _isExiting = true;
    platform::StartTask(*this, QuitTask(force));
}

platform::Task<void> ApplicationComponent::QuitTask(bool force) {
    if (!force) {
        while (true) {
            PruneQuitBlockers();
            if (_quitBlocker.empty()) break;
            co_await platform::NextFrame();
        }
    }
    if (!_isExiting) co_return;  // a forced exit already quit
    // Cleared before quitting, so a waiting task sees that the exit is done, and Exit can be used
    // again if the quit hook returns without ending the program.
    _isExiting = false;
    Quit();
}

void ApplicationComponent::Quit() {
    if (_quitHook) {
        _quitHook();
    } else {
        platform::Device::Current().Quit();
    }
}

}  // namespace qel
