/*
 * Moves the camera each frame, converts points between world and screen, and tests visibility.
 * update copies the negated target into x and y, clamps the view to the limits through
 * adjustToLimits, and then, while shake time remains, offsets x and y by a random amount at each
 * interval. setArea and the constructor derive the pivot from the view's size, so the view's
 * centre lands on the screen rectangle's centre. The conversions read x, y, scaleX, scaleY and the
 * screen size.
 */
#include "com/gEngine/display/Camera.h"

#include "com/gEngine/GEngine.h"

#include <cmath>
#include <limits>
#include <random>

namespace com::gEngine::display
{

std::function<double()> Camera::random = []
{
    static std::mt19937_64 generator{std::random_device{}()};
    return std::uniform_real_distribution<double>(0.0, 1.0)(generator);
};

Camera::Camera() : mScreenWidth(GEngine::virtualWidth), mScreenHeight(GEngine::virtualHeight)
{
    // Places the view's centre at half the virtual screen, shifted by the current x.
    pivotX = static_cast<float>(-(mScreenWidth * 0.5 + static_cast<double>(x)));
    pivotY = static_cast<float>(-(mScreenHeight * 0.5 + static_cast<double>(y)));
}

void Camera::update(double dt)
{
    x = mTargetPos.x;
    y = mTargetPos.y;
    adjustToLimits();
    // Also stops on NaN. The shake is applied after the clamp, so it can carry the view past the
    // limits for that frame, until the next update copies the target back.
    if (!(mTime > 0))
    {
        return;
    }
    mTime -= dt;
    mLastShake += dt;
    if (mLastShake >= mShakeInterval)
    {
        // An endless shake (infinite time, negative total) keeps the full amplitude.
        const double ratio = std::isfinite(mTime) && mTotalTime > 0 ? mTime / mTotalTime : 1.0;
        // The timer restarts at 0 rather than carrying the overshoot, so the shakes drift later
        // than exact multiples of the interval.
        mLastShake = 0;
        x = static_cast<float>(static_cast<double>(x) + mMaxShakeX * (2 * ratio - random()));
        y = static_cast<float>(static_cast<double>(y) + mMaxShakeY * (2 * ratio - random()));
    }
}

void Camera::addChild(const std::shared_ptr<IDraw>& child)
{
    mChildren.push_back(child);
}

void Camera::setTarget(double targetX, double targetY)
{
    mTargetPos.setTo(static_cast<float>(-targetX), static_cast<float>(-targetY));
}

void Camera::limits(double limitX, double limitY, double width, double height)
{
    mMin = helpers::FastPoint(static_cast<float>(limitX), static_cast<float>(limitY));
    mMax = helpers::FastPoint(static_cast<float>(limitX + width), static_cast<float>(limitY + height));
}

void Camera::setArea(double areaX, double areaY, double width, double height)
{
    // For example, an area of (100, 50, 400, 300) clips to 100..500 by 50..350 and gives the pivot
    // (-300, -200).
    drawArea = std::make_shared<helpers::MinMax>(
        helpers::MinMax::from(static_cast<float>(areaX), static_cast<float>(areaY), static_cast<float>(areaX + width),
                              static_cast<float>(areaY + height)));
    mScreenWidth = width;
    mScreenHeight = height;
    pivotX = static_cast<float>(-(width * 0.5 + areaX));
    pivotY = static_cast<float>(-(height * 0.5 + areaY));
}

void Camera::adjustToLimits()
{
    if (!mMin || !mMax)
    {
        return;
    }
    const double minX = mMin->x;
    const double minY = mMin->y;
    const double maxX = mMax->x;
    const double maxY = mMax->y;
    const double sx = scaleX;
    const double sy = scaleY;
    // The view's size in world units is the screen size divided by the scale.
    if (mScreenWidth / sx > maxX - minX || mScreenHeight / sy > maxY - minY)
    {
        return;
    }
    const double hw = mScreenWidth * 0.5 / sx;
    const double viewX = x;
    // -x − hw is the view's left edge in the world. With hw 400, limits 0..2000 and x 100, the
    // edge is -500, so x becomes -400 and the left edge sits at 0.
    if (minX > -viewX - hw)
    {
        x = static_cast<float>(-(minX + hw));
    }
    else if (hw - viewX > maxX)
    {
        x = static_cast<float>(-(maxX - hw));
    }
    const double hh = mScreenHeight * 0.5 / sy;
    const double viewY = y;
    if (minY > -viewY - hh)
    {
        y = static_cast<float>(-(minY + hh));
    }
    else if (hh - viewY > maxY)
    {
        y = static_cast<float>(-(maxY - hh));
    }
}

void Camera::shake(double time, double maxShakeX, double maxShakeY, double interval)
{
    mTotalTime = time;
    // A negative time stores infinity and keeps the negative total, which update reads as an
    // endless, full-amplitude shake.
    mTime = time < 0 ? std::numeric_limits<double>::infinity() : time;
    mMaxShakeX = maxShakeX;
    mMaxShakeY = maxShakeY;
    mShakeInterval = interval;
}

void Camera::stopShake()
{
    // mTime at 0 stops update's shake branch at once.
    mTime = 0;
    mTotalTime = 0;
}

double Camera::worldToCameraX(double value) const
{
    // Subtracts x, scales about the screen centre, and moves back.
    return (value - static_cast<double>(x) - mScreenWidth * 0.5) * static_cast<double>(scaleX) + mScreenWidth * 0.5;
}

double Camera::worldToCameraY(double value) const
{
    return ((value - static_cast<double>(y) - mScreenHeight * 0.5) * static_cast<double>(scaleY) +
            mScreenHeight * 0.5) *
           angle;
}

double Camera::screenToWorldX(double value) const
{
    return static_cast<double>(x) + ((value - mScreenWidth * 0.5) / static_cast<double>(scaleX) + mScreenWidth * 0.5);
}

double Camera::screenToWorldY(double value) const
{
    return static_cast<double>(y) +
           ((value - mScreenHeight * 0.5) / static_cast<double>(scaleY) + mScreenHeight * 0.5) * angleInverse;
}

double Camera::cameraCenterX() const
{
    return mScreenWidth * 0.5 * scale + static_cast<double>(x);
}

double Camera::cameraCenterY() const
{
    return mScreenHeight * 0.5 * scale + static_cast<double>(y);
}

bool Camera::isVisible(double pointX, double pointY, double radius) const
{
    const double sx = worldToCameraX(pointX);
    const double sy = worldToCameraY(pointY);
    // The point is visible when its circle of radius overlaps the view rectangle on both axes.
    return !(radius + sx < 0 || sx - radius > scale * mScreenWidth || radius + sy < 0 ||
             sy - radius > scale * mScreenHeight * angleInverse);
}

} // namespace com::gEngine::display
