#pragma once

#include "com/gEngine/display/Camera.h"
#include "com/gEngine/display/Layer.h"
#include "com/gEngine/painters/PaintMode.h"
#include "kha/math/FastMatrix4.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace com::gEngine::display
{

// One scene: the world layer shared by every camera, the cameras (index 0 the default one), the batching
// state everything of the scene is drawn into, a parent matrix for all cameras, and sub-stages drawn after.
class Stage : public std::enable_shared_from_this<Stage>
{
public:
    Stage();

    std::shared_ptr<Layer> world;
    std::vector<std::shared_ptr<Camera>> cameras;
    kha::math::FastMatrix4 mMatrix;
    painters::PaintMode painterMode;
    std::vector<std::shared_ptr<Stage>> subStages;

    // The world, then each camera, then each sub-stage.
    void update(double dt);
    // Each camera draws the world and flushes its last batch; then each sub-stage draws on top. A stage owned by a
    // shared_ptr lives until its render returns, whatever the drawing code does to its owners.
    void render();
    // Returns the number of cameras.
    int32_t addCamera(const std::shared_ptr<Camera>& camera);
    std::shared_ptr<Camera> defaultCamera() const;
    std::shared_ptr<Camera> cameraAt(int32_t index) const;
    void addChild(const std::shared_ptr<IDraw>& child);
    void addSubStage(const std::shared_ptr<Stage>& stage);
    void removeSubStage(const std::shared_ptr<Stage>& stage);

    // The translation of mMatrix: shifts the whole scene after the cameras' own matrices.
    float get_x() const { return mMatrix._30; }
    float set_x(float value) { return mMatrix._30 = value; }
    float get_y() const { return mMatrix._31; }
    float set_y(float value) { return mMatrix._31 = value; }
};

} // namespace com::gEngine::display
