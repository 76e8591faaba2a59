#pragma once

// The dialog canvas of a screen: the parent of every dialog instance (Root) and of the one
// modal blocker, which covers everything beneath the topmost modal dialog. It registers
// itself with the dialog manager while it lives.
//
//   UiDialogCanvas& canvas = UiDialogCanvas::Build(screenRoot);   // "Dialogs" with "Modal"

#include "platform/ui/canvas.h"
#include "platform/ui/component.h"
#include "platform/ui/node.h"
#include "platform/ui/object.h"

namespace qel {

class UiDialogManager;

class UiDialogCanvas : public platform::ui::Component {
  public:
    UiDialogCanvas();

    // A node "Dialogs" under parent (a root when null) with a canvas, this component and
    // its hidden blocker "Modal", bound to the current manager.
    static UiDialogCanvas& Build(platform::ui::Node* parent, float planeDistance = 100);

    platform::ui::Node* Root() const noexcept { return _root.Get(); }
    void SetRoot(platform::ui::Node* root) { _root = root; }
    platform::ui::Node* Modal() const noexcept { return _modal.Get(); }
    void SetModal(platform::ui::Node* modal) { _modal = modal; }
    void SetCanvas(platform::ui::Canvas* canvas) { _canvas = canvas; }
    void SetPlaneDistance(float distance) noexcept { _planeDistance = distance; }
    void SetManager(UiDialogManager* manager) noexcept { _manager = manager; }

    // Moves the blocker directly beneath the dialog (hidden while it moves, shown after).
    void SetModal(platform::ui::Node& dialog);
    // Hides the blocker and makes it the first child of Root.
    void RemoveModal();

  protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

  private:
    platform::ui::WeakRef<platform::ui::Node> _root;
    platform::ui::WeakRef<platform::ui::Node> _modal;
    platform::ui::WeakRef<platform::ui::Canvas> _canvas;
    float _planeDistance = 100;
    UiDialogManager* _manager;
};

// Registers its camera as the manager's UI camera while it lives.
class UiCameraConnecter : public platform::ui::Component {
  public:
    explicit UiCameraConnecter(platform::ui::Camera* camera = nullptr);
    // A camera set once the connecter registered replaces the registered one.
    void SetCamera(platform::ui::Camera* camera);
    void SetManager(UiDialogManager* manager) noexcept { _manager = manager; }

  protected:
    void OnCreate() override;
    void OnDestroy() override;

  private:
    platform::ui::WeakRef<platform::ui::Camera> _camera;
    UiDialogManager* _manager;
};

}  // namespace qel
