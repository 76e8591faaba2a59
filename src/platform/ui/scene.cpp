/*
 * Drives a UI scene from its frame loop: the constructor subscribes to the phases that run
 * component starts and updates, tweens, queued destroys and the input reset. Roots and updating
 * components are held as raw pointers that must be removed before their objects go, while queued
 * destroys hold weak references and skip what is already gone. The walk depth ties these together:
 * while it is above zero, queued destroys wait and the update list is not compacted.
 */
#include "platform/ui/scene.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/ui/detail/path.h"
#include "platform/ui/tween_runner.h"

namespace qel::platform::ui {

namespace {
Scene* currentScene = nullptr;
}

Scene::Scene(FrameLoop& loop) : _loop(&loop), _tweens(std::make_unique<TweenRunner>(*this)) {
    _updateSubscription = loop.OnPhase(Phase::Update, [this] { RunUpdate(); });
    _tweenSubscription = loop.OnPhase(Phase::Tweens, [this] { _tweens->Update(_loop->DeltaTime()); });
    _destroySubscription = loop.OnPhase(Phase::Destroy, [this] { RunDestroys(); });
    // The last phase: whatever is drawn after it belongs to the frame that is over.
    _inputSubscription = loop.OnPhase(Phase::ScreenLoad, [this] { _input = {}; });
}

Scene::~Scene() {
    // The callbacks capture this, so they are dropped before anything they use is torn down.
    _updateSubscription.Reset();
    _tweenSubscription.Reset();
    _destroySubscription.Reset();
    _inputSubscription.Reset();
    _tweens->KillAll();
    _clearing = true;
    // Clear falls back to deferred destroys while the depth is above zero, and this scene gets no
    // further Destroy phase to run them.
    _walkDepth = 0;
    Clear();
    delete _staging;
    _staging = nullptr;
    _tweens.reset();
    if (currentScene == this) currentScene = nullptr;
}

Scene& Scene::Current() {
    if (currentScene != nullptr) return *currentScene;
    // The process's scene lives as long as the process; never freed, so nothing runs at exit.
    static Scene* processScene = new Scene(FrameLoop::Current());
    return *processScene;
}

// Remembers the scene that was current, so scopes can nest; they must end in the reverse order of
// their creation.
Scene::Scope::Scope(Scene& scene) noexcept : _previous(currentScene) {
    currentScene = &scene;
}
Scene::Scope::~Scope() {
    currentScene = _previous;
}

Node* Scene::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view name;
    size_t index = 0;
    if (!detail::MatchPathSegment(path.substr(0, slash), name, index)) return nullptr;
    for (Node* root : _roots) {
        if (root->Name() != name) continue;
        // The index counts roots of the same name: with index 2, two matches are passed over and
        // the third is taken.
        if (index > 0) {
            --index;
            continue;
        }
        return slash == std::string_view::npos ? root : root->Find(path.substr(slash + 1));
    }
    return nullptr;
}

void Scene::Clear() {
    // Destroying a root can change _roots, and its hooks may destroy other roots. The loop
    // therefore works on a copy, through weak references that read as null for roots already gone.
    std::vector<Node*> roots = _roots;
    std::vector<WeakRef<Node>> alive(roots.begin(), roots.end());
    for (auto& root : alive)
        if (Node* node = root.Get()) node->DestroyImmediate();
}

void Scene::FlushDestroys() {
    RunDestroys();
}

Node& Scene::Staging() {
    if (_staging == nullptr) {
        _staging = new Node("(staging)", *this);
        _staging->_staging = true;
        _staging->_activeSelf = false;
    }
    return *_staging;
}

void Scene::AddRoot(Node& node) {
    _roots.push_back(&node);
}

void Scene::RemoveRoot(Node& node) noexcept {
    auto found = std::find(_roots.begin(), _roots.end(), &node);
    if (found != _roots.end()) _roots.erase(found);
}

void Scene::Register(Component& component) {
    // The stored slot lets Unregister find the entry without a search.
    component._updateSlot = _updatables.size();
    _updatables.push_back(&component);
}

// Leaves a null hole instead of erasing, because RunUpdate may be going through the list by index
// and a shift would make it skip a component. The pointer check makes a repeated call do nothing.
void Scene::Unregister(Component& component) noexcept {
    if (component._updateSlot < _updatables.size() && _updatables[component._updateSlot] == &component) {
        _updatables[component._updateSlot] = nullptr;
        ++_freeUpdatableSlots;
    }
}

void Scene::RunUpdate() {
    {
        WalkGuard guard(*this);
        // Fixed before the loops, so components registered by a hook wait for the next frame.
        // Indexing stays valid even if such a registration reallocates the vector.
        const size_t count = _updatables.size();
        for (size_t i = 0; i < count; ++i) {
            Component* component = _updatables[i];
            if (component != nullptr && component->_running && !component->_started) component->RunStart();
        }
        // A second pass, so starts come before this frame's updates. A component that began
        // running after the first pass went by its slot is not started yet and is left for the
        // next frame.
        for (size_t i = 0; i < count; ++i) {
            Component* component = _updatables[i];
            if (component != nullptr && component->_running && component->_started) component->RunUpdate();
        }
    }
    // An outer walk may be another RunUpdate still indexing the list, so compaction waits until
    // none is left. It keeps the order: A, null, B becomes A, B, and B's slot goes from 2 to 1.
    if (_freeUpdatableSlots > 0 && !IsWalking()) {
        size_t kept = 0;
        for (Component* component : _updatables) {
            if (component == nullptr) continue;
            component->_updateSlot = kept;
            _updatables[kept++] = component;
        }
        _updatables.resize(kept);
        _freeUpdatableSlots = 0;
    }
}

void Scene::QueueDestroy(Node& node) {
    _pendingNodes.emplace_back(&node);
}
void Scene::QueueDestroy(Component& component) {
    _pendingComponents.emplace_back(&component);
}

void Scene::RunDestroys() {
    // The queues are kept, so a later call outside a walk picks the work up.
    if (IsWalking()) return;
    // Hooks run by a destroy may ask for more; they are handled in the same pass.
    while (!_pendingNodes.empty() || !_pendingComponents.empty()) {
        std::vector<WeakRef<Component>> components;
        // Swapping empties the member first, so a hook that queues more during the loop does not
        // invalidate the iteration.
        components.swap(_pendingComponents);
        for (auto& ref : components)
            if (Component* component = ref.Get()) component->GetNode().RemoveComponent(*component);
        std::vector<WeakRef<Node>> nodes;
        nodes.swap(_pendingNodes);
        for (auto& ref : nodes)
            if (Node* node = ref.Get(); node != nullptr && !node->_destroying) node->DestroyNow();
    }
}

void Scene::ReportHookError(std::string_view where) noexcept {
    // Building the message can itself throw, and an exception leaving a noexcept function would
    // end the process, so the report is dropped instead.
    try {
        _loop->ReportError("UI: " + std::string(where) + " failed: " + ExceptionText(std::current_exception()));
    } catch (...) {
    }
}

// Compares the two paths from the root at the point where they split. For Screen/A/X and Screen/B
// one node is shared, so the sibling indexes of A and B decide; with different roots nothing is
// shared and the roots' own indexes do.
int CompareDrawOrder(const Node& a, const Node& b) {
    if (&a == &b) return 0;
    auto chain = [](const Node& node) {
        std::vector<const Node*> result;
        for (const Node* n = &node; n != nullptr; n = n->Parent()) result.push_back(n);
        std::reverse(result.begin(), result.end());
        return result;
    };
    std::vector<const Node*> ca = chain(a);
    std::vector<const Node*> cb = chain(b);
    size_t common = 0;
    while (common < ca.size() && common < cb.size() && ca[common] == cb[common]) ++common;
    if (common == ca.size()) return -1;  // a is an ancestor of b
    if (common == cb.size()) return 1;
    size_t ia = ca[common]->SiblingIndex();
    size_t ib = cb[common]->SiblingIndex();
    return ia < ib ? -1 : 1;
}

}  // namespace qel::platform::ui
