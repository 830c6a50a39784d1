/*
 * Runs the crab each tick: it reads keys, gamepad and touches into two jet flags, and applies an
 * off-centre force for each jet held. It drives three animation state machines, one per jet and
 * one for the body's turn, and they share the jet loop channels. It damps the body and copies its
 * pose to the movie. changeSkin swaps the frames of every body part and re-finds the jet clips.
 * levelUp and blink cycle skins, and destroy leaves a death movie and frees the body.
 */
#include "gameObjects/Player.h"

#include "Global.h"
#include "com/framework/utils/Input.h"
#include "com/framework/utils/XboxJoystick.h"
#include "com/gEngine/display/Layer.h"
#include "com/soundLib/SoundManager.h"
#include "extraSwf/display/Sprite.h"
#include "kha/audio1/AudioChannel.h"
#include "lang/Error.h"
#include "states/Gamestate.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gameObjects
{

namespace
{

using com::framework::utils::Input;
using com::framework::utils::XboxJoystick;
using com::soundLib::SoundManager;
using extraSwf::display::Sprite;

// Each of these must exist in the body clip, or changeSkin raises an error.
const char* const BODY_PARTS[] = {"head", "cara", "brazo1", "brazo2", "pinza1", "pinza2"};
constexpr int32_t LEGS = 4;

// Gamepad 0's button and axis values; a missing gamepad reads 0.
double padButton(const Input& input, int32_t button)
{
    return input.joysticks.empty() ? 0.0 : input.joysticks[0]->buttons.get(button);
}

double padAxis(const Input& input, int32_t axis)
{
    return input.joysticks.empty() ? 0.0 : input.joysticks[0]->axes.get(axis);
}

bool early(const Sprite& clip)
{
    // Counts frames from the start of the current animation: a clip 3 frames in is early, one 4
    // frames in is not.
    return clip.timeline.currentFrame - clip.timeline.firstFrame < Player::EARLY_FRAMES;
}

} // namespace

Player::Player(std::shared_ptr<com::gEngine::display::Layer> layer_) : layer(std::move(layer_))
{
    display = std::make_shared<Sprite>("cangre_swf");
    changeSkin(0);
    layer->addChild(display);

    b2BodyDef definition;
    definition.type = b2_dynamicBody;
    definition.position.Set(static_cast<float>(Global::toMetres(250)), static_cast<float>(Global::toMetres(200)));
    player = Global::world->CreateBody(&definition);
    // The user data lets physics callbacks find this Player from its body.
    Global::setUserData(*player, this);

    // The shape and fixture definition are kept as members; the fixture is copied into the body by
    // CreateFixture.
    box.m_radius = static_cast<float>(Global::toMetres(RADIUS));
    fixture.shape = &box;
    fixture.density = 1.0f;
    player->CreateFixture(&fixture);
    // Rotation stays free so that a single off-centre jet can turn the crab.
    player->SetFixedRotation(false);
    player->ResetMassData();
}

Player::~Player() = default;

void Player::update(double dt)
{
    // changeCounter starts equal to totalChangeCounter, so no blinking happens until levelUp sets
    // it back to 0.
    if (changeCounter != totalChangeCounter)
    {
        blink(dt);
    }
    Entity::update(dt);
    readJets();
    animateJetL();
    animateJetR();
    // The turn machine sees a turn only when exactly one jet fires; both or neither count as no
    // turn.
    animateRotation(jetLActive && !jetRActive, jetRActive && !jetLActive);

    // Damping per tick. Setting a velocity wakes a sleeping body only when the value is not zero, and a
    // sleeping body's velocities are zero, so this is the in-place change the behaviour asks for.
    const b2Vec2 velocity = player->GetLinearVelocity();
    // At 0.97 per tick, a speed of 10 m/s falls to about 7.4 m/s after ten ticks whatever dt is;
    // angular speed keeps about 0.35 of itself after ten ticks at 0.9.
    player->SetLinearVelocity(b2Vec2(static_cast<float>(static_cast<double>(velocity.x) * LINEAR_DAMPING),
                                     static_cast<float>(static_cast<double>(velocity.y) * LINEAR_DAMPING)));
    player->SetAngularVelocity(static_cast<float>(static_cast<double>(player->GetAngularVelocity()) * ANGULAR_DAMPING));

    const b2Vec2& position = player->GetPosition();
    display->x = static_cast<float>(Global::toPixels(position.x));
    display->y = static_cast<float>(Global::toPixels(position.y));
    display->set_rotation(player->GetAngle());
    // These copies are what Oil and PowerUp read through Global::player.
    x = display->x;
    y = display->y;
}

void Player::blink(double dt)
{
    changeTimer += dt;
    if (changeTimer <= BLINK_STEP)
    {
        return;
    }
    // After levelUp to level 1, the steps show 0, 1, 0 and so on; the ninth step shows 0, and the
    // changeSkin below restores level 1.
    transitionLevel = transitionLevel == level ? level - 1 : level;
    changeSkin(transitionLevel);
    ++changeCounter;
    changeTimer = 0;
    if (changeCounter == totalChangeCounter)
    {
        changeSkin(level);
    }
}

void Player::readJets()
{
    const Input& input = *Input::i;
    bool leftTouch = false;
    bool rightTouch = false;
    // Each active touch turns on one side: a scaled x above 640 is the right jet, and anything
    // else is the left.
    for (int32_t slot = 0; slot < input.activeTouchSpots; ++slot)
    {
        // Scaled in single precision, as the input's own query does; a slot past the stored ones reads 0.
        const float touchX =
            static_cast<float>(input.mTouchPos.get(2 * static_cast<int64_t>(slot))) * input.screenScale.x;
        (touchX > 640.0f ? rightTouch : leftTouch) = true;
    }

    const auto held = [&input](int32_t key)
    { return std::find(input.mKeysDown.begin(), input.mKeysDown.end(), key) != input.mKeysDown.end(); };

    jetLActive = false;
    // Buttons must read exactly 1, while triggers only need to pass 0.1. The left jet also answers
    // the right bumper and right trigger, and the right jet the left ones.
    if (held(KEY_LEFT_JET) || padButton(input, XboxJoystick::RB) == 1.0 || leftTouch ||
        padAxis(input, XboxJoystick::ANALOG_RT) > 0.1)
    {
        applyJet(-JET_ARM);
        jetLActive = true;
    }
    jetRActive = false;
    if (held(KEY_RIGHT_JET) || padButton(input, XboxJoystick::LB) == 1.0 || rightTouch ||
        padAxis(input, XboxJoystick::ANALOG_LT) > 0.1)
    {
        applyJet(JET_ARM);
        jetRActive = true;
    }
}

void Player::applyJet(double localX)
{
    // Both jets push the same way, along the body's rotated local -y: at angle 0 the direction is
    // -π/2, so the force is (0, -100). The force is applied at x -1.2 or 1.2 m, so the two jets
    // turn the body in opposite directions.
    const double direction = static_cast<double>(player->GetAngle()) - std::numbers::pi / 2;
    const b2Vec2 force(static_cast<float>(JET_FORCE * std::cos(direction)),
                       static_cast<float>(JET_FORCE * std::sin(direction)));
    // Passing true wakes a sleeping body so that the force takes effect.
    player->ApplyForce(force, player->GetWorldPoint(b2Vec2(static_cast<float>(localX), 0.0f)), true);
}

std::shared_ptr<Sprite> Player::requireClip(const Sprite& parent, const std::string& name)
{
    auto clip = parent.getMovieClip(name);
    if (!clip)
    {
        throw lang::Error("Movie " + parent.name + " lacks the clip " + name);
    }
    return clip;
}

std::shared_ptr<Sprite> Player::bodyClip() const
{
    if (display->children.empty())
    {
        throw lang::Error("Movie " + display->name + " lacks the body clip (its first child clip)");
    }
    // children[0] is taken as the body clip whatever its name.
    return display->children[0];
}

void Player::changeSkin(int32_t skin)
{
    auto body = bodyClip();
    for (const char* part : BODY_PARTS)
    {
        // Every part is sent to the frame numbered by skin, so skin 0, 1 and 2 pick each part's
        // first three frames.
        requireClip(*body, part)->timeline.gotoAndStop(skin);
    }
    for (int32_t leg = 1; leg <= LEGS; ++leg)
    {
        requireClip(*body, "pata" + std::to_string(leg))->timeline.gotoAndStop(skin);
    }
    // The new frames' child clips are created now, so the jets found below belong to the new skin.
    display->update(0);

    // The body clip is fetched again after the update, so jet, crab and animation calls below use
    // the current first child.
    body = bodyClip();
    auto head = requireClip(*body, "head");
    jetL = requireClip(*head, "jetL");
    jetR = requireClip(*head, "jetR");
    crab = body;
    jetL->timeline.playAnimation("idle");
    jetR->timeline.playAnimation("idle");
    crab->timeline.playAnimation("idle");
}

void Player::levelUp()
{
    ++level;
    // The third power-up wins and returns at once: no sound, skin change or blinking follow.
    if (level >= 3)
    {
        Global::gameState->win();
        return;
    }
    SoundManager::playFx("SFX_Powerup");
    // transitionLevel equals level here, so the first blink step shows the previous skin.
    transitionLevel = level;
    changeTimer = 0;
    changeCounter = 0;
    changeSkin(level);
}

void Player::destroy()
{
    Entity::destroy();
    auto death = std::make_shared<Sprite>("death_swf");
    // The death movie plays once from frame 0 at the crab's last display position.
    death->timeline.gotoAndPlay(0);
    death->timeline.loop = false;
    death->x = display->x;
    death->y = display->y;
    layer->addChild(death);

    // The null check makes a second destroy skip the body; x and y keep their last values.
    if (player)
    {
        player->GetWorld()->DestroyBody(player);
        player = nullptr;
    }
    // The movie is removed only if its parent still exists.
    if (auto parent = display->parent.lock())
    {
        parent->remove(display.get());
    }
}

void Player::stopSounds()
{
    // These loop channels are also the turn loops, so this stops both jets and both turn sounds.
    stopLoopL();
    stopLoopR();
}

void Player::animateJetL()
{
    // The left jet and the left turn share soundLeft: the null check in playLoopL stops a second
    // channel from starting, and whichever machine stops first ends the sound for both.
    animateJet(*jetL, jetLState, jetLActive, "SFX_JetStartL", &Player::playLoopL, &Player::stopLoopL);
}

void Player::animateJetR()
{
    animateJet(*jetR, jetRState, jetRActive, "SFX_JetStartR", &Player::playLoopR, &Player::stopLoopR);
}

void Player::animateJet(Sprite& jet, JetState& state, bool active, const char* startSound, void (Player::*playLoop)(),
                        void (Player::*stopLoop)())
{
    auto& timeline = jet.timeline;
    if (active)
    {
        // Pressing again while the end animation plays starts the jet over from "start".
        if (state == JetState::Idle || state == JetState::End)
        {
            timeline.playAnimation("start", false);
            SoundManager::playFx(startSound);
            state = JetState::Start;
        }
        else if (state == JetState::Start && timeline.isComplete())
        {
            timeline.playAnimation("loop");
            (this->*playLoop)();
            state = JetState::Loop;
        }
        return;
    }
    // A release during start or loop plays the one-shot end; the idle animation follows only once
    // that completes.
    if (state == JetState::Start || state == JetState::Loop)
    {
        timeline.playAnimation("end", false);
        (this->*stopLoop)();
        state = JetState::End;
    }
    else if (state == JetState::End && timeline.isComplete())
    {
        timeline.playAnimation("idle");
        state = JetState::Idle;
    }
}

void Player::animateRotation(bool left, bool right)
{
    auto& timeline = crab->timeline;
    if (left == right)
    {
        // Releasing within the first four frames ends the turn at once: for example, two frames
        // into "woosh_izq" it plays "end_izq". Otherwise the state goes back to None and idle only
        // when the timeline is complete.
        if ((rotState == RotationState::LoopL || rotState == RotationState::StartL) && early(*crab))
        {
            timeline.playAnimation("end_izq", false);
            stopLoopL();
            rotState = RotationState::EndL;
        }
        else if ((rotState == RotationState::LoopR || rotState == RotationState::StartR) && early(*crab))
        {
            timeline.playAnimation("end_der", false);
            stopLoopR();
            rotState = RotationState::EndR;
        }
        else if (timeline.isComplete())
        {
            rotState = RotationState::None;
            timeline.playAnimation("idle");
        }
        return;
    }

    // The left half runs first; the right half sees the state it left.
    if (left)
    {
        if (rotState == RotationState::None || rotState == RotationState::EndL)
        {
            timeline.playAnimation("woosh_izq", false);
            rotState = RotationState::StartL;
            playStart();
        }
        else if (rotState == RotationState::StartL && timeline.isComplete())
        {
            timeline.playAnimation("loop_izq");
            playLoopL();
            rotState = RotationState::LoopL;
        }
    }
    else if (rotState == RotationState::LoopL)
    {
        timeline.playAnimation("end_izq", false);
        rotState = RotationState::EndL;
        stopLoopL();
    }
    else if (rotState == RotationState::EndL && timeline.isComplete())
    {
        timeline.playAnimation("idle");
        rotState = RotationState::None;
    }

    if (right)
    {
        if (rotState == RotationState::None || rotState == RotationState::EndR)
        {
            timeline.playAnimation("woosh_der", false);
            rotState = RotationState::StartR;
            playStart();
        }
        else if (rotState == RotationState::StartR && timeline.isComplete())
        {
            timeline.playAnimation("loop_der");
            playLoopR();
            rotState = RotationState::LoopR;
        }
    }
    else if (rotState == RotationState::LoopR)
    {
        timeline.playAnimation("end_der", false);
        rotState = RotationState::EndR;
        stopLoopR();
    }
    else if (rotState == RotationState::EndR && timeline.isComplete())
    {
        timeline.playAnimation("idle");
        rotState = RotationState::None;
    }
}

void Player::playStart()
{
    // Both turns use the left start sound.
    SoundManager::playFx("SFX_JetStartL");
}

void Player::playLoopL()
{
    // playFx can give no channel, as when the mixer is muted or full; the null check then asks
    // again on the next call.
    if (!soundLeft)
    {
        soundLeft = SoundManager::playFx("SFX_JetLoopL", true);
    }
}

void Player::stopLoopL()
{
    if (soundLeft)
    {
        // Clearing the pointer lets the next playLoopL start a fresh channel.
        soundLeft->stop();
        soundLeft = nullptr;
    }
}

void Player::playLoopR()
{
    if (!soundRight)
    {
        soundRight = SoundManager::playFx("SFX_JetLoopR", true);
    }
}

void Player::stopLoopR()
{
    if (soundRight)
    {
        soundRight->stop();
        soundRight = nullptr;
    }
}

} // namespace gameObjects
