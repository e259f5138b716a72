// The needle bar clutch on the whole machine booted in this process on the virtual clock: with
// the shaft turned at 300 rpm by a script, an allowed declutch command switches "doNbcMagnet" on
// as the shaft enters "NBC_DeclutchForward" (positions 0 to 8) and reports the needle bar
// uncoupled the switch-on time (30 ms) later; a clutch command switches it off as the shaft
// enters "NBC_ClutchForward" (132 to 140) and reports it coupled the switch-off time later; with
// the shaft stopped, a magnet held on goes off after the dwell time (2000 ms). While declutching
// is allowed the minimum-time manager holds the shaft to MaxSpeed (400 rpm) in the declutch
// window. The test plays the sewing controller, arms the upper shaft security as the panel
// does, and reads the magnet's point and the emulator's panel item.
#include "actuators/NBCI/CMsgNBCEnableDeclutch.h"
#include "actuators/NBCI/CMsgNBCSetNeedleBarClutch.h"
#include "actuators/NBCI/CMsgNBCStateChanged.h"
#include "emulator/PFE/CExpression.h"
#include "emulator/PFE/CExpressionNamespace.h"
#include "emulator/PFE/CPlatformEmulator.h"
#include "emulator/PFE/CPlatformEmulatorMGR.h"
#include "platform/oxf/OXF.h"
#include "tests/RoadTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace NBCRoad
{

using NBCI::CMsgNBCSetNeedleBarClutch;
using t52road::graph;
using t52road::shaftPosition;

// What the sewing controller's needle bar clutch axis sends.
struct CSenders
{
    NBCI::CMsgNBCEnableDeclutch::CMsgNBCEnableDeclutchSender enable;
    CMsgNBCSetNeedleBarClutch::CMsgNBCSetNeedleBarClutchSender clutch;
};

class NeedleBarClutchRoad : public t52road::CProbedMachineTest<CSenders>
{
protected:
    void SetUp() override
    {
        // A report of an earlier machine in this process is not this machine's.
        NBCI::CMsgNBCStateChanged::resetLastMessage();
        CProbedMachineTest::SetUp();
    }

    static double magnet() { return graph("doNbcMagnet"); }
    // The value of the emulator's panel item that shows the magnet.
    static double panelItem()
    {
        PFE::CExpression* node =
            PFE::CPlatformEmulatorMGR::getInstance()->getEmulator().getNamespace()->findNode(
                "NeedleBarClutchMagnet");
        return node != nullptr ? node->getValue() : -1000.0;
    }
    static std::string reported()
    {
        MSGI::CMsgPtr<NBCI::CMsgNBCStateChanged> last;
        NBCI::CMsgNBCStateChanged::getLastMessage(last);
        if (last.isNull())
            return "none";
        return last->getNeedleBarClutchStateClutched() ? "clutched" : "declutched";
    }
    // The minimum-time manager's speed limit as its observable shows it.
    static std::string speedLimit() { return t52road::observable("Speed Max minTime(rpm)"); }

    // Runs the move command to its answer (at most 1 s).
    void move(const char* command, const std::string& window, uint32_t speed)
    {
        ASSERT_EQ(runScript(t52road::shaftMoveScript(command, window, speed, 1000), 100), 1)
            << command << " " << window;
    }

    // Steps tick by tick until the magnet reads on (or off); the shaft position then, or -1.
    static int untilMagnet(double value, int ticks)
    {
        for (int tick = 0; tick < ticks; ++tick)
        {
            OXF::stepTicks(1);
            if (magnet() == value)
                return shaftPosition();
        }
        return -1;
    }
};

TEST_F(NeedleBarClutchRoad, TheMagnetSwitchesAtTheWindowsOfTheTurningShaft)
{
    ASSERT_TRUE(m_started);
    EXPECT_EQ(magnet(), 0.0);
    EXPECT_EQ(panelItem(), 0.0) << "the panel's item";
    EXPECT_EQ(CMsgNBCSetNeedleBarClutch::getReceiverCount(), 1) << "the clutch is present";
    EXPECT_EQ(reported(), "none");

    // Allowed: the declutch window is limited to MaxSpeed; forbidden again: no limit.
    send([](CSenders& s) { s.enable.send(true); });
    EXPECT_EQ(speedLimit(), "400");
    send([](CSenders& s) { s.enable.send(false); });
    EXPECT_NE(speedLimit(), "400");
    send([](CSenders& s) { s.enable.send(true); });
    EXPECT_EQ(speedLimit(), "400");

    ASSERT_TRUE(t52road::armSecurity(*m_thread));
    ASSERT_NO_FATAL_FAILURE(move("CCmdUMSStartMoveToWindow", "", 300));
    // The first pass of the clutch window couples the needle bar.
    OXF::stepMs(400);
    EXPECT_EQ(reported(), "clutched");

    // 300 rpm is 7.2 positions a tick: the magnet reads on in the tick the shaft enters the
    // window, at most one tick's travel past its end.
    send([](CSenders& s) { s.clutch.send(CMsgNBCSetNeedleBarClutch::eCommand_DoDeclutch); });
    const int on = untilMagnet(1.0, 30);
    EXPECT_TRUE(on >= 0 && on <= 16) << "switched on at " << on;
    EXPECT_EQ(panelItem(), 1.0);
    EXPECT_EQ(reported(), "clutched");
    OXF::stepMs(40);
    EXPECT_EQ(reported(), "declutched");
    EXPECT_EQ(magnet(), 1.0) << "held while the shaft turns";
    OXF::stepMs(1000);
    EXPECT_EQ(magnet(), 1.0);

    send([](CSenders& s) { s.clutch.send(CMsgNBCSetNeedleBarClutch::eCommand_DoClutch); });
    const int off = untilMagnet(0.0, 30);
    EXPECT_TRUE(off >= 132 || (off >= 0 && off <= 4)) << "switched off at " << off;
    OXF::stepMs(40);
    EXPECT_EQ(reported(), "clutched");

    // Uncoupled again, then the shaft stops: the magnet is held for the dwell time only.
    send([](CSenders& s) { s.clutch.send(CMsgNBCSetNeedleBarClutch::eCommand_DoDeclutch); });
    ASSERT_GE(untilMagnet(1.0, 30), 0);
    OXF::stepMs(40);
    EXPECT_EQ(reported(), "declutched");
    ASSERT_NO_FATAL_FAILURE(move("CCmdUMSMoveToWindow", "STOP", 0));
    OXF::stepMs(1900);
    EXPECT_EQ(magnet(), 1.0);
    OXF::stepMs(200);
    EXPECT_EQ(magnet(), 0.0);
    EXPECT_EQ(panelItem(), 0.0);
    EXPECT_EQ(reported(), "declutched") << "the needle bar stays uncoupled";
}

} // namespace NBCRoad
