/*
 * Checks the crab's animation state machines, one per jet with Idle, Start, Loop and End, and one
 * for the body's turns, as tables of starting state, input, frame position and expected result.
 * place puts a clip at a label and frame and marks its current animation with a sentinel; observe
 * then runs the call twice from that same timeline, once with both jet loop channels playing so
 * stops show and once with none so starts and one-shot sounds show, and merges the two into an
 * Outcome that expectOutcome compares field by field. The last tests drive real updates for the
 * shared left loop channel, a skin change and the turn's start sound.
 */
#include "gameObjects/Player.h"

#include "com/framework/utils/Input.h"
#include "com/soundLib/SoundManager.h"
#include "extraSwf/display/Sprite.h"
#include "game/LevelFixture.h"
#include "game/WorldKit.h"
#include "kha/audio1/AudioChannel.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace
{

using com::framework::utils::Input;
using com::soundLib::SoundManager;
using extraSwf::display::Sprite;
using gameObjects::JetState;
using gameObjects::Player;
using gameObjects::RotationState;

// Nothing played in the call: the sentinel stays the clip's current animation.
constexpr const char* UNTOUCHED = "(untouched)";

// How a call changed one side's looping jet channel.
enum Loop
{
    Keep,   // no change to the loop channel
    Starts, // the loop channel of that side starts
    Stops,  // the loop channel of that side stops
};

// What a call did, observed in two runs from the same start: one with both loop channels running (stops
// are seen), one with none (starts are seen).
struct Outcome
{
    std::string label;
    // Whether the label the call played loops; meaningful only when a label was played.
    bool looping = false;
    // The sounds played once.
    gameTests::SoundNames started;
    Loop left = Keep;
    Loop right = Keep;
};

// Expected one-shot sounds: one side's start sound, or none.
const gameTests::SoundNames START_L = {"SFX_JetStartL"};
const gameTests::SoundNames START_R = {"SFX_JetStartR"};
const gameTests::SoundNames SILENT = {};

class PlayerAnimation : public gameTests::LevelFixture
{
protected:
    Player& crab() { return *level->player; }

    // Puts the clip into label at offset frames, finished (stopped, not looping) or playing.
    static void place(Sprite& clip, const char* label, int32_t offset, bool finished)
    {
        // Playing first makes firstFrame that of label, so the offset counts from the label's
        // start; the sentinel goes in last so only a call that plays something replaces it.
        clip.timeline.playAnimation(label, !finished, true);
        clip.timeline.currentFrame = clip.timeline.firstFrame + offset;
        clip.timeline.playing = !finished;
        clip.timeline.currentAnimation = UNTOUCHED;
    }

    template <class Call> Outcome observe(Sprite& clip, Call call)
    {
        Outcome outcome;
        // Each run restores this copy, so the call sees the same clip both times.
        const auto saved = clip.timeline;
        auto run = [&](bool channelsRunning)
        {
            // Resets the mixer so only this run's sounds are counted.
            kha::audio2::Audio1::reset();
            crab().soundLeft = channelsRunning ? SoundManager::playFx("SFX_JetLoopL", true) : nullptr;
            crab().soundRight = channelsRunning ? SoundManager::playFx("SFX_JetLoopR", true) : nullptr;
            // Copies kept because the call may clear the fields; a stop counts only when the field
            // is cleared and the old channel has finished too.
            auto left = crab().soundLeft;
            auto right = crab().soundRight;
            clip.timeline = saved;
            call();
            if (channelsRunning)
            {
                if (!crab().soundLeft && left->get_finished())
                {
                    outcome.left = Stops;
                }
                if (!crab().soundRight && right->get_finished())
                {
                    outcome.right = Stops;
                }
                // The first run looks only for stops; label, looping and sounds come from the
                // second.
                return;
            }
            gameTests::MixerNames mixer;
            // Taken from the second run, where no channel was running before the call, so any the
            // crab now holds was started by it.
            outcome.started = mixer.playing(false);
            outcome.label = clip.timeline.currentAnimation.value_or("");
            outcome.looping = clip.timeline.loop;
            if (crab().soundLeft)
            {
                // A stop seen in the first run outranks a start in the second; the channel must
                // also be that side's loop sound and loop.
                outcome.left = outcome.left == Stops ? outcome.left : Starts;
                EXPECT_EQ(mixer.nameOf(*crab().soundLeft), "SFX_JetLoopL");
                EXPECT_TRUE(crab().soundLeft->get_looping());
            }
            if (crab().soundRight)
            {
                outcome.right = outcome.right == Stops ? outcome.right : Starts;
                EXPECT_EQ(mixer.nameOf(*crab().soundRight), "SFX_JetLoopR");
                EXPECT_TRUE(crab().soundRight->get_looping());
            }
        };
        run(true);
        const auto afterFirst = clip.timeline;
        run(false);
        // Both runs agree on the clip.
        EXPECT_EQ(afterFirst.currentAnimation, clip.timeline.currentAnimation);
        return outcome;
    }

    static void expectOutcome(const Outcome& got, const Outcome& want)
    {
        EXPECT_EQ(got.label, want.label);
        // With the sentinel still in place the loop flag is whatever place set, so it says nothing
        // about the call.
        if (want.label != UNTOUCHED)
        {
            EXPECT_EQ(got.looping, want.looping);
        }
        EXPECT_EQ(got.started, want.started);
        EXPECT_EQ(got.left, want.left);
        EXPECT_EQ(got.right, want.right);
    }
};

// Gives place the label a jet in that state shows; a value outside the four falls back to "idle".
const char* jetLabel(JetState state)
{
    switch (state)
    {
    case JetState::Idle:
        return "idle";
    case JetState::Start:
        return "start";
    case JetState::Loop:
        return "loop";
    case JetState::End:
        return "end";
    }
    return "idle";
}

TEST_F(PlayerAnimation, JetTransitionsForBothJets)
{
    struct Row
    {
        JetState in;
        bool fired;
        bool finished;
        const char* label;
        bool looping;
        bool startSound;
        Loop loop;
        JetState out;
    };
    // Fired means the jet's key is held. Firing from Idle or End restarts with the start sound; a
    // finished Start goes to a looping "loop" and starts the loop channel, an unfinished one
    // waits; releasing during Start or Loop plays "end" and stops the channel, finished or not; a
    // finished End returns to looping "idle". UNTOUCHED rows change neither clip nor state.
    const std::vector<Row> rows = {
        {JetState::Idle, true, false, "start", false, true, Keep, JetState::Start},
        {JetState::End, true, false, "start", false, true, Keep, JetState::Start},
        {JetState::End, true, true, "start", false, true, Keep, JetState::Start},
        {JetState::Start, true, true, "loop", true, false, Starts, JetState::Loop},
        {JetState::Start, true, false, UNTOUCHED, false, false, Keep, JetState::Start},
        {JetState::Loop, true, true, UNTOUCHED, false, false, Keep, JetState::Loop},
        {JetState::Start, false, false, "end", false, false, Stops, JetState::End},
        {JetState::Loop, false, false, "end", false, false, Stops, JetState::End},
        {JetState::End, false, true, "idle", true, false, Keep, JetState::Idle},
        {JetState::End, false, false, UNTOUCHED, false, false, Keep, JetState::End},
        {JetState::Idle, false, true, UNTOUCHED, false, false, Keep, JetState::Idle},
    };
    // Both jets use one table; only the clip, fields, method and side of the sounds differ.
    for (const bool leftJet : {true, false})
    {
        for (std::size_t index = 0; index < rows.size(); ++index)
        {
            const Row& row = rows[index];
            SCOPED_TRACE(std::string(leftJet ? "left jet, row " : "right jet, row ") + std::to_string(index));
            Sprite& clip = leftJet ? *crab().jetL : *crab().jetR;
            place(clip, jetLabel(row.in), 0, row.finished);
            const Outcome got = observe(clip,
                                        [&]
                                        {
                                            if (leftJet)
                                            {
                                                crab().jetLState = row.in;
                                                crab().jetLActive = row.fired;
                                                crab().animateJetL();
                                            }
                                            else
                                            {
                                                crab().jetRState = row.in;
                                                crab().jetRActive = row.fired;
                                                crab().animateJetR();
                                            }
                                        });
            const auto& started = row.startSound ? (leftJet ? START_L : START_R) : SILENT;
            // The loop change is expected only on the jet's own side; the other stays Keep.
            Outcome want{row.label, row.looping, started, Keep, Keep};
            (leftJet ? want.left : want.right) = row.loop;
            expectOutcome(got, want);
            EXPECT_EQ(leftJet ? crab().jetLState : crab().jetRState, row.out);
        }
    }
}

TEST_F(PlayerAnimation, TurnTransitionsAllTwentyThreeRows)
{
    enum Turn
    {
        None,
        Left,
        Right,
    };
    struct Row
    {
        RotationState in;
        Turn input;
        // Frames into the playing label (early below 4) and whether the clip has finished.
        int32_t offset;
        bool finished;
        const char* label;
        bool looping;
        gameTests::SoundNames started;
        Loop left;
        Loop right;
        RotationState out;
    };
    using R = RotationState;
    // From None or End a turn plays its woosh, and both sides play the left start sound; holding
    // the turn through a finished Start loops, releasing early ends it, releasing after it
    // finished returns to idle. A Loop ends when released early or turned the other way, stopping
    // only its own side's channel. A finished EndR with Left goes to idle, while a finished EndL
    // with Right starts the right woosh.
    const std::vector<Row> rows = {
        {R::None, None, 0, true, "idle", true, SILENT, Keep, Keep, R::None},
        {R::None, Left, 0, false, "woosh_izq", false, START_L, Keep, Keep, R::StartL},
        {R::None, Right, 0, false, "woosh_der", false, START_L, Keep, Keep, R::StartR},
        {R::StartL, None, 3, false, "end_izq", false, SILENT, Stops, Keep, R::EndL},
        {R::StartL, None, 5, true, "idle", true, SILENT, Keep, Keep, R::None},
        {R::StartL, Left, 5, true, "loop_izq", true, SILENT, Starts, Keep, R::LoopL},
        {R::StartL, Right, 2, false, UNTOUCHED, false, SILENT, Keep, Keep, R::StartL},
        {R::LoopL, None, 2, false, "end_izq", false, SILENT, Stops, Keep, R::EndL},
        {R::LoopL, Left, 2, false, UNTOUCHED, false, SILENT, Keep, Keep, R::LoopL},
        {R::LoopL, Right, 6, false, "end_izq", false, SILENT, Stops, Keep, R::EndL},
        {R::EndL, None, 5, true, "idle", true, SILENT, Keep, Keep, R::None},
        {R::EndL, Left, 2, false, "woosh_izq", false, START_L, Keep, Keep, R::StartL},
        {R::EndL, Right, 5, true, "woosh_der", false, START_L, Keep, Keep, R::StartR},
        {R::StartR, None, 3, false, "end_der", false, SILENT, Keep, Stops, R::EndR},
        {R::StartR, None, 5, true, "idle", true, SILENT, Keep, Keep, R::None},
        {R::StartR, Left, 2, false, UNTOUCHED, false, SILENT, Keep, Keep, R::StartR},
        {R::StartR, Right, 5, true, "loop_der", true, SILENT, Keep, Starts, R::LoopR},
        {R::LoopR, None, 2, false, "end_der", false, SILENT, Keep, Stops, R::EndR},
        {R::LoopR, Left, 6, false, "end_der", false, SILENT, Keep, Stops, R::EndR},
        {R::LoopR, Right, 2, false, UNTOUCHED, false, SILENT, Keep, Keep, R::LoopR},
        {R::EndR, None, 5, true, "idle", true, SILENT, Keep, Keep, R::None},
        {R::EndR, Left, 5, true, "idle", true, SILENT, Keep, Keep, R::None},
        {R::EndR, Right, 2, false, "woosh_der", false, START_L, Keep, Keep, R::StartR},
    };
    // Conditions that change nothing: a loop released late plays on, an unfinished start or end waits.
    const std::vector<Row> waits = {
        {R::LoopL, None, 6, false, UNTOUCHED, false, SILENT, Keep, Keep, R::LoopL},
        {R::StartR, None, 5, false, UNTOUCHED, false, SILENT, Keep, Keep, R::StartR},
        {R::EndL, None, 2, false, UNTOUCHED, false, SILENT, Keep, Keep, R::EndL},
        {R::StartL, Left, 4, false, UNTOUCHED, false, SILENT, Keep, Keep, R::StartL},
        {R::EndR, Left, 2, false, UNTOUCHED, false, SILENT, Keep, Keep, R::EndR},
    };
    // Indexed by the RotationState's integer value, so this order must follow the enum's
    // declaration order.
    const char* labels[] = {"woosh_izq", "loop_izq", "end_izq", "woosh_der", "loop_der", "end_der", "idle"};
    std::vector<Row> all = rows;
    all.insert(all.end(), waits.begin(), waits.end());
    // Only the main table is counted; the waits are appended after it.
    ASSERT_EQ(rows.size(), 23u);
    for (std::size_t index = 0; index < all.size(); ++index)
    {
        const Row& row = all[index];
        SCOPED_TRACE("row " + std::to_string(index));
        Sprite& clip = *crab().crab;
        place(clip, labels[static_cast<int32_t>(row.in)], row.offset, row.finished);
        const Outcome got = observe(clip,
                                    [&]
                                    {
                                        crab().rotState = row.in;
                                        // The input becomes the two turn flags; None passes both
                                        // false.
                                        crab().animateRotation(row.input == Left, row.input == Right);
                                    });
        expectOutcome(got, {row.label, row.looping, row.started, row.left, row.right});
        EXPECT_EQ(crab().rotState, row.out);
    }
}

TEST_F(PlayerAnimation, TheLeftJetAloneSharesOneLoopChannelWithTheTurn)
{
    tick();
    gameTests::MixerNames mixer;
    // The loops already playing; while the key is held, each update may add only the left jet
    // loop, which the jet and the left turn must share rather than start twice.
    const auto loopsBefore = mixer.playing(true);
    auto withLeftLoop = loopsBefore;
    withLeftLoop.push_back("SFX_JetLoopL");
    std::sort(withLeftLoop.begin(), withLeftLoop.end());
    Input::i->onKeyDown(Player::KEY_LEFT_JET);
    int32_t updates = 0;
    // Runs until both the jet and the body reach their loops, bounded at 200 updates.
    while ((crab().jetLState != JetState::Loop || crab().rotState != RotationState::LoopL) && updates < 200)
    {
        tick();
        ++updates;
        const auto loops = mixer.playing(true);
        ASSERT_TRUE(loops == loopsBefore || loops == withLeftLoop) << testing::PrintToString(loops);
    }
    ASSERT_LT(updates, 200);
    EXPECT_EQ(mixer.playing(true), withLeftLoop);
    auto channel = crab().soundLeft;
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(mixer.nameOf(*channel), "SFX_JetLoopL");
    // No right channel, since only the left jet was pressed.
    EXPECT_EQ(crab().soundRight, nullptr);
    // Released with the body's loop past its first frames: the jet stops the channel at once, the body
    // keeps looping.
    auto& timeline = crab().crab->timeline;
    // Offset 6 puts the body past the early loop frames, where the turn table keeps LoopL on
    // release.
    timeline.currentFrame = timeline.firstFrame + 6;
    Input::i->onKeyUp(Player::KEY_LEFT_JET);
    // Only the crab's update runs, with no physics step.
    crab().update(STEP);
    EXPECT_TRUE(channel->get_finished());
    EXPECT_EQ(crab().soundLeft, nullptr);
    EXPECT_EQ(crab().jetLState, JetState::End);
    EXPECT_EQ(crab().rotState, RotationState::LoopL);
}

TEST_F(PlayerAnimation, ABlinkRestartsIdleOnAFiringJetWhileItsStateStaysLoop)
{
    crab().jetLState = JetState::Loop;
    crab().jetL->timeline.playAnimation("loop");
    crab().changeSkin(1);
    // The jet clip plays idle although its state still reads Loop.
    EXPECT_EQ(crab().jetL->timeline.currentAnimation, std::optional<std::string>("idle"));
    EXPECT_EQ(crab().jetLState, JetState::Loop);
}

TEST_F(PlayerAnimation, BothTurnsPlayTheLeftStartSound)
{
    // Without the left start sound a right turn is silent, while the right jet still plays its own.
    SoundManager::map.erase("SFX_JetStartL");
    kha::audio2::Audio1::reset();
    crab().rotState = RotationState::None;
    // A right turn from None still reaches StartR, but with the left start sound gone no one-shot
    // sound plays.
    crab().animateRotation(false, true);
    EXPECT_EQ(crab().rotState, RotationState::StartR);
    EXPECT_EQ(playing(false), 0);
    crab().jetRState = JetState::Idle;
    crab().jetRActive = true;
    // The right jet from Idle plays its own start sound, so one is playing.
    crab().animateJetR();
    EXPECT_EQ(playing(false), 1);
}

} // namespace
