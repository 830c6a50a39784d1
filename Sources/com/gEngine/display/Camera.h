#pragma once

#include "com/gEngine/display/Layer.h"
#include "com/helpers/FastPoint.h"

#include <functional>
#include <optional>

namespace com::gEngine::display
{

// A layer that shows the stage's world: x, y are the negated world point at the centre of the view and
// the pivot places that centre on the screen, so a camera at (0, 0) shows the world origin at the centre.
// It follows a target, keeps its view inside optional limits, can shake, and can be confined to a rectangle
// of the screen. Its children get no parent link (the world's transformations end at the world).
class Camera : public Layer
{
public:
    // The shake's random source, uniform in [0, 1); tests replace it.
    static std::function<double()> random;

    Camera();

    // The negated target, copied into x, y by update.
    helpers::FastPoint mTargetPos;
    // Corners of the limits in world coordinates; no limits while unset.
    std::optional<helpers::FastPoint> mMin;
    std::optional<helpers::FastPoint> mMax;
    // Size of the view in virtual-screen pixels.
    double mScreenWidth;
    double mScreenHeight;
    double scale = 1;
    double angle = 1;
    double angleInverse = 1;
    // Seconds of shaking left (+inf for an endless shake).
    double mTime = 0;
    double mMaxShakeX = 0;
    double mMaxShakeY = 0;
    double mTotalTime = 0;
    double mShakeInterval = 0;
    double mLastShake = 0;
    double maxSeparationFromTarget = 10000;

    // Moves to the target, keeps to the limits, shakes. The children are not updated here.
    void update(double dt) override;
    // Appends without setting the child's parent.
    void addChild(const std::shared_ptr<IDraw>& child) override;
    void setTarget(double targetX, double targetY);
    void limits(double limitX, double limitY, double width, double height);
    // Clips the camera to a rectangle of the screen and centres its view there.
    void setArea(double areaX, double areaY, double width, double height);
    // A view larger than the limits on either axis leaves both axes free.
    void adjustToLimits();
    // A negative time shakes until stopShake, at a constant amplitude.
    void shake(double time = -1, double maxShakeX = 10, double maxShakeY = 10, double interval = 0.1);
    void stopShake();
    void goTo(double, double) {}

    // Conversions that treat x, y as a plain offset of the world.
    double worldToCameraX(double value) const;
    double worldToCameraY(double value) const;
    double screenToWorldX(double value) const;
    double screenToWorldY(double value) const;
    double cameraCenterX() const;
    double cameraCenterY() const;
    double screenWidth() const { return mScreenWidth; }
    double screenHeight() const { return mScreenHeight; }
    bool isVisible(double pointX, double pointY, double radius) const;
};

} // namespace com::gEngine::display
