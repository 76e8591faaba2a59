/*
 * Ties a screen's dialog canvas, its blocker and the UI camera to the dialog manager. The
 * components register when created and withdraw when destroyed, unless something newer has taken
 * their place. The manager calls SetModal or RemoveModal as modal dialogs come and go, and sibling
 * order under the canvas decides what the blocker covers.
 */
#include "ui/ui_dialog_canvas.h"

#include "platform/ui/blocker.h"
#include "ui/ui_dialog_manager.h"

namespace qel {

using platform::ui::Node;

UiDialogCanvas::UiDialogCanvas() : _manager(&UiDialogManager::Current()) {}

UiDialogCanvas& UiDialogCanvas::Build(Node* parent, float planeDistance) {
    Node& node = Node::Create("Dialogs", parent);
    auto& canvas = node.AddComponent<platform::ui::Canvas>();
    canvas.SetRenderMode(platform::ui::Canvas::RenderMode::ScreenCamera);
    Node& modal = node.AddChild("Modal");
    modal.AddComponent<platform::ui::Blocker>();
    modal.SetActive(false);
    // Added last, so a node built active registers a canvas that is complete.
    auto& dialogs = node.AddComponent<UiDialogCanvas>();
    dialogs.SetRoot(&node);
    dialogs.SetModal(&modal);
    dialogs.SetCanvas(&canvas);
    dialogs.SetPlaneDistance(planeDistance);
    return dialogs;
}

void UiDialogCanvas::SetModal(Node& dialog) {
    Node* modal = _modal.Get();
    // Sibling positions only compare under one parent, so a dialog made outside this canvas leaves
    // the blocker untouched.
    if (modal == nullptr || &dialog == modal || dialog.Parent() != modal->Parent()) return;
    modal->SetActive(false);
    size_t dialogIndex = dialog.SiblingIndex();
    // Taking the blocker out first moves a dialog above it one place down.
    modal->SetSiblingIndex(modal->SiblingIndex() < dialogIndex ? dialogIndex - 1 : dialogIndex);
    modal->SetActive(true);
}

void UiDialogCanvas::RemoveModal() {
    Node* modal = _modal.Get();
    if (modal == nullptr) return;
    modal->SetActive(false);
    modal->SetAsFirstSibling();
}

void UiDialogCanvas::OnCreate() {
    if (_manager != nullptr) _manager->SetCanvas(this);
}

void UiDialogCanvas::OnStart() {
    if (auto* canvas = _canvas.Get()) {
        canvas->SetCamera(_manager != nullptr ? _manager->UiCamera() : nullptr);
        // The stored distance reaches the canvas here; SetPlaneDistance on this component only
        // changes the field.
        canvas->SetPlaneDistance(_planeDistance);
    }
}

void UiDialogCanvas::OnDestroy() {
    if (auto* canvas = _canvas.Get()) {
        canvas->SetCamera(nullptr);
        canvas->SetPlaneDistance(0);
    }
    // A newer canvas may have registered already; the test keeps this one from clearing it.
    if (_manager != nullptr && _manager->Canvas() == this) _manager->SetCanvas(nullptr);
}

UiCameraConnecter::UiCameraConnecter(platform::ui::Camera* camera)
    : _camera(camera), _manager(&UiDialogManager::Current()) {}

void UiCameraConnecter::SetCamera(platform::ui::Camera* camera) {
    _camera = camera;
    // Before registration, or after another connecter has taken over, only the field changes;
    // OnCreate passes the stored camera on.
    if (_manager != nullptr && _manager->CameraConnecter() == this) _manager->SetUiCamera(camera);
}

void UiCameraConnecter::OnCreate() {
    if (_manager == nullptr) return;
    _manager->SetUiCamera(_camera.Get());
    _manager->SetCameraConnecter(this);
}

void UiCameraConnecter::OnDestroy() {
    // Compares cameras, so one that was registered by someone else since then stays.
    if (_manager != nullptr && _manager->UiCamera() == _camera.Get()) _manager->SetUiCamera(nullptr);
}

}  // namespace qel
