#pragma once

// A canvas record: the root of a drawn UI, as an overlay or through a camera at a plane
// distance.

#include "platform/ui/camera.h"
#include "platform/ui/component.h"
#include "platform/ui/object.h"

namespace qel::platform::ui {

class Canvas : public Component {
  public:
    enum class RenderMode { ScreenOverlay, ScreenCamera };

    RenderMode GetRenderMode() const noexcept { return _renderMode; }
    void SetRenderMode(RenderMode mode) noexcept { _renderMode = mode; }
    Camera* GetCamera() const noexcept { return _camera.Get(); }
    void SetCamera(Camera* camera) { _camera = camera; }
    float PlaneDistance() const noexcept { return _planeDistance; }
    void SetPlaneDistance(float distance) noexcept { _planeDistance = distance; }

  private:
    RenderMode _renderMode = RenderMode::ScreenOverlay;
    WeakRef<Camera> _camera;
    float _planeDistance = 100;
};

}  // namespace qel::platform::ui
