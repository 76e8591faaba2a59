/*
 * Pools dialog instances by name and tracks which of them are in use. An instance is in use while
 * its id has an entry in the handle map; closing removes that entry but leaves the deactivated
 * instance in its pool, where GetInstance finds it again. Show and Close also keep the single
 * blocker beneath the topmost modal dialog. Dialogs can be destroyed from outside at any time, so
 * instances are held weakly and stale handles are dropped before a free instance or the topmost
 * dialog is looked for.
 */
#include "ui/ui_dialog_manager.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/debug.h"
#include "platform/ui/node.h"
#include "platform/ui/scene.h"
#include "ui/ui_dialog_canvas.h"

namespace qel {

using platform::ui::Node;

namespace {

// Null outside a Scope, where Current falls back to the shared manager.
UiDialogManager* currentManager = nullptr;

// Runs a callback of a close; what it throws is reported and the close goes on, so the
// dialog still ends up closed and the blocker in its place.
void RunGuarded(platform::ui::Scene& scene, const std::function<void()>& step, std::string_view where) {
    if (!step) return;
    try {
        step();
    } catch (...) {
        scene.ReportHookError(where);
    }
}

}  // namespace

UiDialogManager::~UiDialogManager() {
    // Dialogs and the canvas may outlive a manager of a test; they must not call back.
    for (auto& [name, pool] : _cache)
        for (auto& [id, info] : pool)
            if (UiDialog* dialog = info.Dialog.Get()) dialog->SetManager(nullptr);
    if (UiDialogCanvas* canvas = _canvas.Get()) canvas->SetManager(nullptr);
    if (UiCameraConnecter* connecter = _cameraConnecter.Get()) connecter->SetManager(nullptr);
    if (currentManager == this) currentManager = nullptr;
}

UiDialogManager& UiDialogManager::Current() {
    if (currentManager != nullptr) return *currentManager;
    // Lives as long as the process, like the asset it stands for; never freed.
    static UiDialogManager* shared = new UiDialogManager();
    return *shared;
}

UiDialogManager::Scope::Scope(UiDialogManager& manager) noexcept : _previous(currentManager) {
    currentManager = &manager;
}

// Puts back what this scope replaced, so scopes may nest but must end in reverse order.
UiDialogManager::Scope::~Scope() {
    currentManager = _previous;
}

void UiDialogManager::SetCanvas(UiDialogCanvas* canvas) {
    _canvas = canvas;
}

void UiDialogManager::SetCameraConnecter(UiCameraConnecter* connecter) {
    _cameraConnecter = connecter;
}

std::string UiDialogManager::ShortTypeName(const char* mangled) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : mangled;
    // The demangler allocates its buffer with malloc, so it is released with free, and only after
    // name has copied the text. On failure the pointer is null, which free accepts, and the
    // mangled name is used.
    std::free(demangled);
    // "qel::Outer::MessageBox" -> "MessageBox"; template arguments are not expected here.
    size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

// Returns a free instance of the pool or makes a new one. Nothing here marks it as in use: until a
// handle is entered under its id, another call with the same name can return the same instance.
UiDialogManager::DialogInfo& UiDialogManager::GetInstance(const std::string& name, const Instantiate& instantiate) {
    DropDestroyed();
    Pool& pool = _cache[name];
    for (auto& [id, info] : pool) {
        if (_dialogHandleMap.ContainsKey(id)) continue;
        // A node waiting to be destroyed can still be reached through the weak reference, so it
        // has to be refused separately.
        if (info.Dialog.Get() != nullptr && !info.Dialog->GetNode().IsDestroyPending()) return info;
        const int64_t gone = id;  // the entry goes, and its key with it
        Debug::LogWarningFormat("{0}.{1} has been destroyed.", name, gone);
        // The rest of the pool is not searched: a new instance is made.
        pool.Remove(gone);
        break;
    }
    UiDialogCanvas* canvas = Canvas();
    Node* root = canvas != nullptr ? canvas->Root() : nullptr;
    if (root == nullptr) Debug::LogWarningFormat("UiDialogManager: no dialog canvas; {0} is made as a root", name);
    UiDialog& dialog = instantiate(root);
    // The constructor took whichever manager was current, which need not be this one.
    dialog.SetManager(this);
    const int64_t id = dialog.InstanceId();
    pool.Set(id, DialogInfo{&dialog, false});
    // Looked up again so that the reference names the stored entry and not the temporary.
    return *pool.Find(id);
}

// Searches every pool, because a dialog does not carry the name it was pooled under.
UiDialogManager::DialogInfo* UiDialogManager::InfoOf(const UiDialog& dialog) {
    for (auto& [name, pool] : _cache)
        if (DialogInfo* info = pool.Find(dialog.InstanceId())) return info;
    return nullptr;
}

void UiDialogManager::Show(UiDialog& dialog) {
    Node& node = dialog.GetNode();
    // The order matters: SetModal places the blocker by the dialog's sibling index, so the dialog
    // moves to the top first, and it becomes active only once the blocker lies beneath it.
    node.SetAsLastSibling();
    DialogInfo* info = InfoOf(dialog);
    if (info != nullptr && info->IsModal)
        if (UiDialogCanvas* canvas = Canvas()) canvas->SetModal(node);
    node.SetActive(true);
}

// Closes in a fixed order: close callback, hide hook, handle invalidated, node deactivated,
// blocker placed anew. The callback and the hook run while the id is still in the handle map, so a
// dialog prepared from inside them cannot be given this same instance.
void UiDialogManager::Close(UiDialog& dialog, std::shared_ptr<UiDialog::IResult> result,
                            const std::function<void()>& hideHook) {
    const int64_t id = dialog.InstanceId();
    std::shared_ptr<UiDialog::IManageable> handle;
    if (const auto* found = _dialogHandleMap.Find(id)) handle = *found;
    // A dialog that is not in use has nothing to close, and a second Close made from inside the
    // callback stops here instead of running the callback again.
    if (!handle || _closing.contains(id)) return;
    _closing.insert(id);
    // Takes the id out of _closing on every way out, the early returns below included.
    struct Done {
        std::set<int64_t>& closing;
        int64_t id;
        ~Done() { closing.erase(id); }
    } done{_closing, id};

    platform::ui::WeakRef<UiDialog> alive(&dialog);
    platform::ui::Scene& scene = dialog.GetScene();
    // Destroys and screen changes asked for from here on wait for the end of the frame.
    platform::ui::Scene::WalkGuard guard(scene);

    // Copied, so the callback may assign a new OnClose to its own handle without destroying the
    // function that is running.
    const UiDialog::OnCloseHandler onClose = handle->CloseHandler();
    if (onClose)
        RunGuarded(
            scene, [&] { onClose(alive.Get(), result); }, "UiDialog close callback");
    // The hook passed by UiDialog::Close holds a plain pointer to the dialog, so it runs only
    // while the dialog exists.
    if (alive) RunGuarded(scene, hideHook, "UiDialog hide hook");

    handle->Invalidate(result);
    // From here on the id counts as free and GetInstance may hand the instance out again.
    _dialogHandleMap.Remove(id);

    UiDialog* still = alive.Get();
    if (still == nullptr) return;
    still->GetNode().SetActive(false);
    DialogInfo* info = InfoOf(*still);
    if (info == nullptr || !info->IsModal) return;
    // The pool keeps this entry for the next use, so the modal mark must not stay on it.
    info->IsModal = false;
    PlaceBlocker();
}

// Puts the blocker beneath the topmost shown modal dialog, or away when there is none. With A and
// B modal and C not, drawn in that order, C is passed over and the blocker goes beneath B; once B
// has closed it goes beneath A.
void UiDialogManager::PlaceBlocker() {
    UiDialogCanvas* canvas = Canvas();
    if (canvas == nullptr) return;
    std::vector<UiDialog*> shown;
    for (auto& [id, handle] : _dialogHandleMap) {
        UiDialog* dialog = handle->Dialog();
        if (handle->IsShown() && dialog != nullptr && !dialog->GetNode().IsDestroyPending()) shown.push_back(dialog);
    }
    // A positive comparison means a is drawn above b, so the topmost dialog comes first.
    std::stable_sort(shown.begin(), shown.end(), [](UiDialog* a, UiDialog* b) {
        return platform::ui::CompareDrawOrder(a->GetNode(), b->GetNode()) > 0;
    });
    for (UiDialog* dialog : shown) {
        DialogInfo* info = InfoOf(*dialog);
        if (info != nullptr && info->IsModal) {
            canvas->SetModal(dialog->GetNode());
            return;
        }
    }
    canvas->RemoveModal();
}

UiDialog* UiDialogManager::GetTopmost() {
    DropDestroyed();
    UiDialog* topmost = nullptr;
    for (auto& [id, handle] : _dialogHandleMap) {
        UiDialog* dialog = handle->Dialog();
        // A dialog that is prepared but not yet shown cannot be the topmost.
        if (!handle->IsShown() || dialog == nullptr) continue;
        if (topmost == nullptr || platform::ui::CompareDrawOrder(dialog->GetNode(), topmost->GetNode()) > 0)
            topmost = dialog;
    }
    return topmost;
}

bool UiDialogManager::CloseTopmostByBack() {
    UiDialog* topmost = GetTopmost();
    if (topmost == nullptr || topmost->RejectImplicitClose) return false;
    topmost->Close();
    // True even when the topmost dialog was already closing and the call above did nothing.
    return true;
}

// Removes a dialog that is going away from the handle map and the pools. No close callback runs,
// and the handle ends with a null result.
void UiDialogManager::Forget(UiDialog& dialog) {
    const int64_t id = dialog.InstanceId();
    if (const auto* found = _dialogHandleMap.Find(id)) {
        // The copy keeps the handle alive after its map entry is gone.
        std::shared_ptr<UiDialog::IManageable> handle = *found;
        _dialogHandleMap.Remove(id);
        handle->Invalidate(nullptr);
    }
    for (auto& [name, pool] : _cache) pool.Remove(id);
}

void UiDialogManager::DropDestroyed() {
    // Ids are collected first, so that no entry is removed while the loop is still walking the
    // map.
    std::vector<int64_t> gone;
    for (auto& [id, handle] : _dialogHandleMap) {
        UiDialog* dialog = handle->Dialog();
        if (dialog == nullptr || dialog->GetNode().IsDestroyPending()) gone.push_back(id);
    }
    for (int64_t id : gone) {
        std::shared_ptr<UiDialog::IManageable> handle = _dialogHandleMap.At(id);
        _dialogHandleMap.Remove(id);
        handle->Invalidate(nullptr);
    }
}

size_t UiDialogManager::InUseCount() {
    DropDestroyed();
    return static_cast<size_t>(_dialogHandleMap.Count());
}

const UiDialogManager::Pool* UiDialogManager::PoolOf(std::string_view name) const {
    auto found = _cache.find(name);
    // GetInstance creates the pool on first request, so an existing pool may be empty, while null
    // means there is no pool under that name.
    return found != _cache.end() ? &found->second : nullptr;
}

bool UiDialogManager::IsInUse(const UiDialog& dialog) const {
    // Reads the map as it stands; unlike InUseCount it does not drop destroyed dialogs first.
    return _dialogHandleMap.ContainsKey(dialog.InstanceId());
}

}  // namespace qel
