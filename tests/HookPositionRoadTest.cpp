// The hook position observer on the whole machine booted in this process on the virtual clock:
// the emulator models the hook's angle as the panel item "HookAngle" (degrees) and gives its
// sector as the input "diHookPosition" (2 below 40 degrees, 0 up to 133, 1 up to 177, 3 above).
// With the observation switched on and the shaft turned at 300 rpm by a script, the hook item is
// stepped through the sectors; every reported angle lies inside the modelled sector, and the
// observable "Position (deg)" shows the last report.
#include "actuators/HSCI/CMsgHSCGetHookPosition.h"
#include "actuators/HSCI/CMsgHSCHookPosition.h"
#include "emulator/PFEI/CMsgPFEChangeItemValue.h"
#include "tests/RoadTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace HSCRoad
{

using HSCI::CMsgHSCGetHookPosition;
using HSCI::CMsgHSCHookPosition;

// The lower thread observer's ear: every report.
class CReports : public CMsgHSCHookPosition::CMsgHSCHookPositionReceiver
{
public:
    void receive(const CMsgHSCHookPosition& message) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_angles.push_back(message.getPosition());
    }
    std::vector<int32_t> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_angles, {});
    }

private:
    std::mutex m_mutex;
    std::vector<int32_t> m_angles;
};

struct CProbe
{
    CMsgHSCGetHookPosition::CMsgHSCGetHookPositionSender request;
    PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender panel;
    CReports reports;
};

class HookPositionRoad : public t52road::CProbedMachineTest<CProbe>
{
protected:
    void hookAt(double degrees)
    {
        send([degrees](CProbe& p) { p.panel.send("HookAngle", degrees); });
        OXF::stepMs(30); // sampled
    }

    // The observable as the trace system reads it (the main shaft's angle has the same name,
    // as a float).
    static std::string observed() { return t52road::observable("Position (deg)", "7"); }

    // Asks for a report every 50 ms for the time; the reports, each checked against the
    // observable.
    std::vector<int32_t> reportsFor(int ms)
    {
        std::vector<int32_t> angles;
        for (int elapsed = 0; elapsed < ms; elapsed += 50)
        {
            send([](CProbe& p) { p.request.send(CMsgHSCGetHookPosition::REPORT); });
            const std::vector<int32_t> got = m_probe->reports.take();
            EXPECT_EQ(got.size(), 1u);
            if (got.size() == 1)
            {
                EXPECT_EQ(observed(), std::to_string(got[0]));
                angles.push_back(got[0]);
            }
            OXF::stepMs(50);
        }
        return angles;
    }

    void move(const char* command, uint32_t speed)
    {
        ASSERT_EQ(
            runScript(t52road::shaftMoveScript(command, speed == 0 ? "STOP" : "", speed, 1000),
                      100),
            1)
            << command;
    }
};

TEST_F(HookPositionRoad, TheReportedAngleStaysInsideTheModelledSector)
{
    ASSERT_TRUE(m_started);
    // Switched off, the input alone: a hook that is not turned out (sector 0) is at 90 degrees.
    EXPECT_EQ(reportsFor(50), std::vector<int32_t>{90});

    send([](CProbe& p) { p.request.send(CMsgHSCGetHookPosition::ENABLE); });
    ASSERT_TRUE(t52road::armSecurity(*m_thread));
    ASSERT_NO_FATAL_FAILURE(move("CCmdUMSStartMoveToWindow", 300));
    const struct
    {
        double degrees;
        int32_t low;
        int32_t high;
    } sectors[] = {{90, 40, 133}, {150, 134, 177}, {179, 178, 180}, {160, 134, 177}, {60, 40, 133}};
    for (const auto& sector : sectors)
    {
        hookAt(sector.degrees);
        const std::vector<int32_t> angles = reportsFor(400);
        ASSERT_FALSE(angles.empty());
        for (const int32_t angle : angles)
        {
            EXPECT_GE(angle, sector.low) << "hook at " << sector.degrees;
            EXPECT_LE(angle, sector.high) << "hook at " << sector.degrees;
        }
    }

    // Turned out with the shaft standing: the sector's upper end, and there it stays.
    ASSERT_NO_FATAL_FAILURE(move("CCmdUMSMoveToWindow", 0));
    hookAt(20);
    EXPECT_EQ(reportsFor(200), (std::vector<int32_t>{40, 40, 40, 40}));

    send([](CProbe& p) { p.request.send(CMsgHSCGetHookPosition::DISABLE); });
    EXPECT_EQ(reportsFor(50), std::vector<int32_t>{0}) << "switched off: turned out is 0";
}

} // namespace HSCRoad
