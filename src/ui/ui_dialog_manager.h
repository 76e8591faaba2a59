#pragma once

// The shared dialog manager: lives for the process, across screens. It makes dialog
// instances under the current screen's dialog canvas, pools them per dialog class, keeps
// the handle of every instance in use, keeps the one modal blocker directly beneath the
// topmost shown modal dialog, and closes dialogs with a result.
//
// An instance with a live handle is in use; one without is free and is taken by the next
// preparation of its class. Closed instances stay, inactive, under the canvas root.
//
// Close runs, in order: the close callback, the hide hook, the handle's end, the
// deactivation, the blocker's move. It holds the tree's walk guard meanwhile, so a
// callback or hook that destroys the dialog or replaces the screen has that done at the
// end of the frame, and the close never touches a destroyed dialog. A destroyed dialog's
// handle ends without its callback: GetTopmost and Close never reach it.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "base/ordered_dictionary.h"
#include "platform/ui/camera.h"
#include "platform/ui/object.h"
#include "platform/ui/object_template.h"
#include "ui/ui_dialog.h"

namespace qel {

class UiCameraConnecter;
class UiDialogCanvas;

class UiDialogManager {
  public:
    struct DialogInfo {
        platform::ui::WeakRef<UiDialog> Dialog;
        bool IsModal = false;
    };
    using Pool = OrderedDictionary<int64_t, DialogInfo>;

    UiDialogManager() = default;
    ~UiDialogManager();
    UiDialogManager(const UiDialogManager&) = delete;
    UiDialogManager& operator=(const UiDialogManager&) = delete;

    // The process's manager, or the one a Scope made current (tests).
    static UiDialogManager& Current();
    class Scope {
      public:
        explicit Scope(UiDialogManager& manager) noexcept;
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        UiDialogManager* _previous;
    };

    UiDialogCanvas* Canvas() const noexcept { return _canvas.Get(); }
    void SetCanvas(UiDialogCanvas* canvas);
    platform::ui::Camera* UiCamera() const noexcept { return _uiCamera.Get(); }
    void SetUiCamera(platform::ui::Camera* camera) { _uiCamera = camera; }
    // The connecter that set the camera, told when this manager goes.
    void SetCameraConnecter(UiCameraConnecter* connecter);
    UiCameraConnecter* CameraConnecter() const noexcept { return _cameraConnecter.Get(); }

    // A free pooled instance of the template's class (or a new one) with a new handle.
    template <class T>
    std::shared_ptr<UiDialogHandleEx<T>> Prepare(const platform::ui::ObjectTemplate<T>& dialogTemplate, bool isModal) {
        DialogInfo& info = GetInstance(ShortName<T>(), [&](platform::ui::Node* parent) -> UiDialog& {
            return dialogTemplate.Instantiate(parent);
        });
        info.IsModal = isModal;
        auto handle = std::make_shared<UiDialogHandleEx<T>>(info.Dialog.Get());
        _dialogHandleMap.Set(info.Dialog->InstanceId(), handle);
        return handle;
    }

    using Instantiate = std::function<UiDialog&(platform::ui::Node* parent)>;
    // The first free instance of the class in pool order, or a new one.
    DialogInfo& GetInstance(const std::string& name, const Instantiate& instantiate);

    void Show(UiDialog& dialog);
    void Close(UiDialog& dialog, std::shared_ptr<UiDialog::IResult> result, const std::function<void()>& hideHook);
    // The shown dialog that draws above every other shown one; null when none is shown.
    UiDialog* GetTopmost();
    // The back key: closes the topmost shown dialog unless it refuses; whether it did.
    bool CloseTopmostByBack();

    // A dialog going away: its pool entry goes and its handle ends without a callback.
    void Forget(UiDialog& dialog);

    // Instances in use (live handles), and the pool of a class (tests, dumps).
    size_t InUseCount();
    const Pool* PoolOf(std::string_view name) const;
    bool IsInUse(const UiDialog& dialog) const;

    // The class name without its namespaces ("MessageBox").
    template <class T>
    static std::string ShortName() {
        return ShortTypeName(typeid(T).name());
    }
    static std::string ShortTypeName(const char* mangled);

  private:
    DialogInfo* InfoOf(const UiDialog& dialog);
    // Drops the handles whose dialogs were destroyed behind the manager's back.
    void DropDestroyed();
    void PlaceBlocker();

    platform::ui::WeakRef<UiDialogCanvas> _canvas;
    platform::ui::WeakRef<platform::ui::Camera> _uiCamera;
    platform::ui::WeakRef<UiCameraConnecter> _cameraConnecter;
    OrderedDictionary<int64_t, std::shared_ptr<UiDialog::IManageable>> _dialogHandleMap;
    std::map<std::string, Pool, std::less<>> _cache;
    // Dialogs whose close runs now: a callback or hook that closes again does nothing.
    std::set<int64_t> _closing;
};

}  // namespace qel
