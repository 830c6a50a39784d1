#pragma once

#include "com/framework/utils/Entity.h"
#include "gameObjects/JetState.h"
#include "gameObjects/RotationState.h"

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <string>

namespace com::gEngine::display
{
class Layer;
}
namespace extraSwf::display
{
class Sprite;
}
namespace kha::audio1
{
class AudioChannel;
}

namespace gameObjects
{

// The crab: a dynamic circle body (41 px) in Global::world pushed by two jets, and its movie "cangre_swf".
// The left jet pushes at the body point (-1.2, 0) m, the right one at (1.2, 0) m, each with 100 N along the
// body's local -y axis (up on the screen at angle 0), so one jet alone turns the crab.
//
// Each update reads the input, applies the forces (which the level's physics step of the same tick uses),
// drives the jet and turn animations with their sounds, damps the velocities (per tick, not scaled by dt)
// and moves the display to where the previous physics step left the body.
//
// A power-up shows the next skin and blinks between it and the last one; the third power-up wins the level.
// The death (destroy) leaves a "death_swf" movie where the crab was and removes the body; it does not stop
// the jet loop sounds, which the level stops when it is left.
class Player : public com::framework::utils::Entity
{
public:
    static constexpr int32_t KEY_LEFT_JET = 37;
    static constexpr int32_t KEY_RIGHT_JET = 65;
    static constexpr double JET_FORCE = 100.0;
    static constexpr double JET_ARM = 1.2;
    static constexpr double RADIUS = 41.0;
    static constexpr double LINEAR_DAMPING = 0.97;
    static constexpr double ANGULAR_DAMPING = 0.9;
    static constexpr double BLINK_STEP = 0.1;
    // Frames into a turn's start or loop within which a release ends the turn at once.
    static constexpr int32_t EARLY_FRAMES = 4;

    // Needs Global::world. Raises an error naming the movie and the clip when "cangre_swf" lacks a clip
    // the crab drives.
    explicit Player(std::shared_ptr<com::gEngine::display::Layer> layer_);
    ~Player() override;

    b2Body* player = nullptr;
    b2CircleShape box;
    b2FixtureDef fixture;
    std::shared_ptr<extraSwf::display::Sprite> jetL;
    std::shared_ptr<extraSwf::display::Sprite> jetR;
    std::shared_ptr<extraSwf::display::Sprite> display;
    std::shared_ptr<extraSwf::display::Sprite> crab;
    // Display position in pixels, copied at the end of every update; kept after the death.
    double x = 0;
    double y = 0;
    bool jetLActive = false;
    bool jetRActive = false;
    JetState jetLState = JetState::Idle;
    JetState jetRState = JetState::Idle;
    RotationState rotState = RotationState::None;
    // Power-ups taken.
    int32_t level = 0;
    // Seconds since the last blink step.
    double changeTimer = 0;
    int32_t changeCounter = 9;
    // Blink steps per level-up.
    int32_t totalChangeCounter = 9;
    int32_t transitionLevel = 0;
    std::shared_ptr<com::gEngine::display::Layer> layer;
    std::shared_ptr<kha::audio1::AudioChannel> soundLeft;
    std::shared_ptr<kha::audio1::AudioChannel> soundRight;

    void update(double dt) override;
    void destroy() override;

    // Every body part shows frame skin; the jets and the body restart "idle".
    void changeSkin(int32_t skin);
    // A power-up was taken (called from the contact listener inside the physics step; touches no body).
    void levelUp();
    void stopSounds();

    void animateJetL();
    void animateJetR();
    void animateRotation(bool left, bool right);
    void playStart();
    void playLoopL();
    void stopLoopL();
    void playLoopR();
    void stopLoopR();

private:
    // The jet machine shared by both jets.
    void animateJet(extraSwf::display::Sprite& jet, JetState& state, bool active, const char* startSound,
                    void (Player::*playLoop)(), void (Player::*stopLoop)());
    void readJets();
    void applyJet(double localX);
    void blink(double dt);
    // Child clip of that name, or an error naming the movie and the clip.
    static std::shared_ptr<extraSwf::display::Sprite> requireClip(const extraSwf::display::Sprite& parent,
                                                                  const std::string& name);
    // The body clip: the first child clip of display.
    std::shared_ptr<extraSwf::display::Sprite> bodyClip() const;
};

} // namespace gameObjects
