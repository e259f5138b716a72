// The main drive's road on the whole machine booted in this process on the virtual clock: the
// zigzag ("Practical", "2.xml") is loaded over the bus as the screen loads it, the pedal starts
// the shaft through the foot control, the upper shaft control and the start handshake with the
// sewing controller, and each turn of the shaft sews one stitch: the needle position moves while
// the shaft is inside "NPX_Enable", the fabric feed after it has left it. The release stops the
// needle in "USC_NeedleStopTop".
//
// One probe thread hears, in the order they are sent, the window's edges, the needle moves, the
// work feeds and the thread tension requests, each stamped with the tick; at each entry into the
// tick the test reads the two emulated steppers.
#include "tests/SewingRoadSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace MainDriveRoad
{

using t52sew::SHeard;
using t52sew::SSewnStitch;
using t52sew::SSteppers;
using t52sew::SStitch;

class MainDriveRoad : public t52sew::CSewingRoadTest
{
protected:
    // The first stitches sewn as the pass says: each turn lasts minTurn to maxTurn ticks; entry k
    // carries command k + 1 of the pass (the needle's move before the first entry carries command
    // 0), its needle move from the entry up to the exit, its feed after the exit, and the steppers
    // stand at its targets within one motor step before the next entry.
    void expectStitchesOfThePass(const std::vector<SStitch>& pass,
                                 const std::vector<SSewnStitch>& sewn, uint64_t minTurn,
                                 uint64_t maxTurn) const;
    struct SRange
    {
        uint64_t min;
        uint64_t max;
    };
    // The zigzag loaded and sewn for 200 stitches under the speed limit: the first entry within
    // 100 ticks of the press, the 200 turns in span ticks, each in turn ticks, every stitch as the
    // pass says, and the needle at the top after the release.
    void sewTheZigzagAt(int32_t speedLimit, SRange span, SRange turn);
    // After the release the shaft entered the needle's top window and stands in it.
    void expectTheNeedleAtTheTop() const
    {
        bool stoppedAtTop = false;
        for (const SHeard& heard : m_afterRelease)
            stoppedAtTop = stoppedAtTop || heard.kind == "top";
        EXPECT_TRUE(stoppedAtTop) << "the shaft entered the top window after the release";
        const int32_t position = t52road::shaftPosition();
        EXPECT_TRUE(position >= 140 || position <= 4) << position;
    }
};

// Emulated stepper steps: the stepper counts 1/16 of 1/Reduction mm, eight of them a motor step;
// needle position X has Reduction 8, fabric feed Y Reduction 10.
const double kNeedleStep = 1.0 / (8.0 * 8.0);
const double kFeedStep = 1.0 / (8.0 * 10.0);
const size_t kStitches = 200;

void MainDriveRoad::sewTheZigzagAt(int32_t speedLimit, SRange span, SRange turn)
{
    ASSERT_TRUE(m_started);
    send([speedLimit](t52sew::CSewingProbe& p) {
        p.publisher.send(PARI::CParameterPtr(
            new PARI::CParameter(PARI::TAV_SPEED_LIMIT, new PARI::CVariant(speedLimit))));
    });
    ASSERT_TRUE(requestZigzag());
    const std::vector<SStitch> pass = expectedPass();
    ASSERT_FALSE(pass.empty());

    sew(kStitches, 20000);
    const std::vector<SSewnStitch> sewn = sewnStitches();
    ASSERT_GE(sewn.size(), kStitches) << "stitches sewn";
    EXPECT_LE(sewn[0].in - m_pressedAt, 100u) << "ticks from the press to the first entry";
    const uint64_t ticks = sewn[kStitches - 1].next - sewn[0].in;
    EXPECT_TRUE(ticks >= span.min && ticks <= span.max) << ticks << " ticks for 200 stitches";
    ASSERT_NO_FATAL_FAILURE(expectStitchesOfThePass(pass, sewn, turn.min, turn.max));
    ASSERT_NO_FATAL_FAILURE(expectTheNeedleAtTheTop());
}

void MainDriveRoad::expectStitchesOfThePass(const std::vector<SStitch>& pass,
                                            const std::vector<SSewnStitch>& sewn, uint64_t minTurn,
                                            uint64_t maxTurn) const
{
    ASSERT_GE(sewn.size(), kStitches);
    for (size_t k = 0; k < kStitches; ++k)
    {
        SCOPED_TRACE("stitch " + std::to_string(k));
        const uint64_t turn = sewn[k].next - sewn[k].in;
        EXPECT_TRUE(turn >= minTurn && turn <= maxTurn) << turn << " ticks for the turn";
        const SStitch& expected = pass[(k + 1) % pass.size()];
        const std::string around = heardBetween(sewn[k].in, sewn[k].next);
        ASSERT_EQ(sewn[k].npx.size(), 1u) << around;
        ASSERT_EQ(sewn[k].ffy.size(), 1u) << around;
        ASSERT_NE(sewn[k].out, 0u) << "the window's exit";
        EXPECT_LE(sewn[k].npx[0].tick, sewn[k].out) << around;
        EXPECT_GE(sewn[k].ffy[0].tick, sewn[k].out) << around;
        EXPECT_NEAR(sewn[k].npx[0].value, expected.x, 1e-4);
        EXPECT_NEAR(sewn[k].ffy[0].value, expected.feedY, 1e-4);
        const SSteppers steppers = steppersBefore(sewn[k].next);
        EXPECT_NEAR(steppers.needle, expected.x, kNeedleStep) << around;
        EXPECT_NEAR(steppers.feed, expected.feedY, kFeedStep) << around;
    }
}

// Every stitch: one needle move from its entry into the trigger window up to its exit, inside
// the needle's travel (the emulated stepper's +-3.5 mm of sewing, within the set "SWC"'s allowed
// range [-4.5, 4.5]), and one work feed from that exit up to the next entry. After the release
// the shaft enters the needle's top window, stands there and nothing moves.
TEST_F(MainDriveRoad, ThePedalSewsOneStitchPerTurnAndTheReleaseStopsTheNeedleAtTheTop)
{
    ASSERT_TRUE(m_started);
    send([](t52sew::CSewingProbe& p) {
        p.publisher.send(PARI::CParameterPtr(
            new PARI::CParameter(PARI::TAV_SPEED_LIMIT, new PARI::CVariant(int32_t{600}))));
    });
    ASSERT_TRUE(requestZigzag());
    ASSERT_FALSE(expectedPass().empty());

    sew(kStitches, 20000);
    EXPECT_TRUE(m_armed) << "the pedal armed the safety circuit";
    const std::vector<SSewnStitch> sewn = sewnStitches();
    ASSERT_GE(sewn.size(), kStitches) << "stitches sewn";
    for (size_t k = 0; k < kStitches; ++k)
    {
        SCOPED_TRACE("stitch " + std::to_string(k));
        const SSewnStitch& stitch = sewn[k];
        const std::string around = heardBetween(stitch.in - 60, stitch.next + 60);
        ASSERT_EQ(stitch.npx.size(), 1u) << around;
        ASSERT_EQ(stitch.ffy.size(), 1u) << around;
        ASSERT_NE(stitch.out, 0u) << "the window's exit";
        EXPECT_LE(stitch.npx[0].tick, stitch.out);
        EXPECT_GE(stitch.ffy[0].tick, stitch.out);
        EXPECT_LE(std::abs(stitch.npx[0].value), 3.5);
    }

    const int32_t position = t52road::shaftPosition();
    EXPECT_TRUE(position >= 140 || position <= 4) << position;
    bool stoppedAtTop = false;
    for (const SHeard& heard : m_afterRelease)
        stoppedAtTop = stoppedAtTop || heard.kind == "top";
    EXPECT_TRUE(stoppedAtTop) << "the shaft entered the top window after the release";
    m_probe->take();
    OXF::stepMs(1000);
    for (const SHeard& heard : m_probe->take())
    {
        EXPECT_NE(heard.kind, "npx") << "no needle move after the stop";
        EXPECT_NE(heard.kind, "in") << "the shaft stands";
    }
}

// Each stitch carries the next command of the processor's pass, pass after pass (the first
// needle move, before the first entry, carries command 0, so entry k carries command k + 1), at
// the speed limit, and the steppers stand at the stitch's targets within one motor step before the
// next entry.
//
// The ticks: at TAV_SPEED_LIMIT 600 a turn, one stitch, takes 100 ms, 10 ticks of 10 ms (the
// emulated shaft moves 14.4 of its 144 positions a tick), so 200 stitches from the first entry
// take 2000 ticks; each end of that span may fall one tick either way, so 1990 to 2010 (600 rpm to
// within 0.5 %), and a single turn 9 to 11 ticks. The 5 mm zigzag does not lower the speed: its
// needle stroke asks "NPX_EnableThin" (57 of 144 positions) to stay open 33209 us, 35509 with the
// drive's allowance, which that window allows up to 660 rpm. Before the first entry lie the
// press's way through the foot control and the start handshake and the drive's ramp while the
// shaft turns into the trigger window: at most one second, 100 ticks.
TEST_F(MainDriveRoad, EachStitchCarriesTheNextCommandOfThePassAtTheSpeedLimit)
{
    // The thread tension the pattern asks for has its own road test.
    sewTheZigzagAt(600, {1990, 2010}, {9, 11});
}

// Above the speed the zigzag's needle stroke allows, the stroke holds the shaft: the sewing
// controller hands the needle its longest stroke, 5 mm, and the needle's 33209 us in
// "NPX_EnableThin" allow 660 rpm (see above), 9.09 ticks a turn, so a turn takes 9 or 10 ticks and
// 200 stitches 1818 ticks, within 0.5 % 1810 to 1830. At 660 rpm a tick covers 15.8 positions:
// the entry into the trigger window "NPX_Enable" (109) lies 7 positions before the needle's window
// (116) and its exit (114) 6 before the feed's "FFY_Enable" (120), less than a tick's travel, so
// each move is sent in the tick in which its window opens or in the one before: either it waits
// for the opening, or it arrives in the opening's tick, which fires it as well.
TEST_F(MainDriveRoad, AboveTheZigzagsSpeedItsStrokeHoldsTheShaftAndEachMoveWaitsForItsWindow)
{
    sewTheZigzagAt(1000, {1810, 1830}, {9, 10});
}

// "Buttonhole manual" (length control mode 4) ends its left bead with SEW_BREAK_AT_END 1, the
// preselected needle stop (the top, as shipped). The distributor finishes that stitch's command
// at the next entry into the trigger window; the fade-and-break controller then orders the
// stop, and the control sends the drive to "USC_NeedleStopTop" at 25 rpm in that tick. The first
// needle move (before the first entry) carries command 0, entry k takes command k + 1, so the
// stop comes at entry b, b being the index of the first command with the break. The pedal is
// still pressed: the shaft stands after the stop. The pass is taken with a bound: a manual bead
// repeats until the operator ends it.
TEST_F(MainDriveRoad, TheManualButtonholeStopsWhereItsBreakAtEndSaysWhileThePedalIsPressed)
{
    ASSERT_TRUE(m_started);
    ASSERT_TRUE(requestLoad("Buttonhole", "3.xml"));
    ASSERT_FALSE(expectedPass(120).empty());
    const auto firstBreak = std::find(m_breaks.begin(), m_breaks.end(), 1);
    ASSERT_NE(firstBreak, m_breaks.end());
    const size_t b = static_cast<size_t>(firstBreak - m_breaks.begin());

    item("FootControlConnected", 1);
    OXF::stepMs(400);
    m_probe->take();
    item("FootControlSensor", 1.0);
    uint64_t stopOrdered = 0;
    for (int tick = 0; tick < 3000 && stopOrdered == 0; ++tick)
    {
        OXF::stepTicks(1);
        OXF::waitAllIdle();
        for (SHeard& heard : m_probe->take())
        {
            if (heard.kind == "drive USC_NeedleStopTop" && stopOrdered == 0)
                stopOrdered = heard.tick;
            m_heard.push_back(std::move(heard));
        }
    }
    ASSERT_NE(stopOrdered, 0u) << "the stop at the top was ordered";
    OXF::stepMs(2000);
    for (SHeard& heard : m_probe->take())
        m_heard.push_back(std::move(heard));

    const std::vector<uint64_t> entries = stitchEntries();
    for (const SHeard& heard : m_heard)
    {
        if (heard.kind == "drive USC_NeedleStopTop")
        {
            EXPECT_EQ(heard.value, 25.0);
        }
    }
    ASSERT_GT(entries.size(), b);
    EXPECT_EQ(entries[b], stopOrdered) << heardBetween(stopOrdered - 200, stopOrdered + 50);
    EXPECT_EQ(entries.size(), b + 1) << "no stitch after the stop";
    const int32_t position = t52road::shaftPosition();
    EXPECT_TRUE(position >= 140 || position <= 4) << position;
    bool running = true;
    onSwc(
        [&] { running = manager()->getModeChanger()->getSewingController()->isMachineRunning(); });
    EXPECT_FALSE(running);
    item("FootControlSensor", 0.0);
    OXF::stepMs(1000);
}

// The zigzag's thread tension reaches the tension axis. The value, worked out from the data
// before the run:
// - the zigzag's pattern owns SEW_THREAD_TENSION 0.5 (DEFAULT, limits 0 and 1, no USER or TEMP
//   value): the processor's control link, which the sewing controller hands the tension axis;
// - the axis sends (0.5 + shift offset 0) x emphasis 1 + SEW_THREAD_TENSION_OFFSET 0.0 (the set
//   "SWC") = 0.5: no shifter is current ("DefaultThreadTensionShifter" is empty and the
//   stitch-pattern shifters are off), so offset and emphasis keep their start values;
// - the mapping onto the published TAV_THREAD_TENSION range is off
//   ("MappingSewThreadTensionToTavThreadTensionIsActive" 0), and 0.5 needs no clamping to [0, 1].
// Every request heard from the load to the stop carries 0.5, some of them while the pedal is
// pressed, and the thread tension stepper stands where 0.5 puts it on the calibrated line of the
// set "TTA": above 0.4 at 1250 t - 150 = 475 steps.
TEST_F(MainDriveRoad, TheZigzagsThreadTensionReachesTheTensionAxis)
{
    ASSERT_TRUE(m_started);
    send([](t52sew::CSewingProbe& p) {
        p.publisher.send(PARI::CParameterPtr(
            new PARI::CParameter(PARI::TAV_SPEED_LIMIT, new PARI::CVariant(int32_t{600}))));
    });
    m_probe->take();
    ASSERT_TRUE(requestZigzag());
    // What the load sent, kept before sew() listens afresh.
    m_heard = m_probe->take();

    sew(10, 3000);
    ASSERT_GE(sewnStitches().size(), 10u) << "stitches sewn";
    size_t tensions = 0;
    size_t whilePressed = 0;
    for (const std::vector<SHeard>* heard : {&m_heard, &m_afterRelease})
    {
        for (const SHeard& one : *heard)
        {
            if (one.kind != "tension")
                continue;
            ++tensions;
            if (heard == &m_heard && one.tick >= m_pressedAt)
                ++whilePressed;
            EXPECT_FLOAT_EQ(one.value, 0.5) << "at tick " << one.tick;
        }
    }
    EXPECT_GT(tensions, 0u) << "the tension axis sent the zigzag's tension";
    EXPECT_GT(whilePressed, 0u) << "the tension axis sent it while the pedal was pressed";
    EXPECT_EQ(t52road::graph("stThreadTension"), 475.0);
}

} // namespace MainDriveRoad
