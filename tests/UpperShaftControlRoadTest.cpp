// The sewing upper shaft control on the whole machine booted in this process on the virtual
// clock: the test makes the control through the start-up routine's manager on its probe thread,
// as the sewing controller does on its own, and plays the operator on the emulator's panel items.
// The real foot control, upper shaft security, condition manager and main shaft drive do the rest.
#include "main_shaft/UMSI/CMsgUMSMoveToWindow.h"
#include "main_shaft/UMSI/CMsgUMSPositionWindowReached.h"
#include "sensors_inputs/MSSI/CMsgMSSResult.h"
#include "tests/RoadTestSupport.h"
#include "upper_shaft/USCI/IUpperShaftControl.h"
#include "upper_shaft/USCI/IUpperShaftControlMGR.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace UpperShaftControlRoad
{

const char* const NEEDLE_TOP = "USC_NeedleStopTop";

// What the foot control hears ("<State>" per result), the moves the control asks of the drive
// ("<window or -> v<Speed>") and the ticks at which the shaft entered the needle's top window.
class CProbe : public MSSI::CMsgMSSResult::CMsgMSSResultReceiver,
               public UMSI::CMsgUMSMoveToWindow::CMsgUMSMoveToWindowReceiver,
               public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver
{
public:
    CProbe() { registerWindow(NEEDLE_TOP); }

    using MSSI::CMsgMSSResult::CMsgMSSResultReceiver::receive;
    using UMSI::CMsgUMSMoveToWindow::CMsgUMSMoveToWindowReceiver::receive;
    using UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver::receive;
    void receive(const MSSI::CMsgMSSResult& m) override { add(std::to_string(m.getState())); }
    void receive(const UMSI::CMsgUMSMoveToWindow& m) override
    {
        add((m.getWindowName().empty() ? std::string("-") : m.getWindowName()) + " v" +
            std::to_string(m.getSpeed()));
    }
    void receive(const UMSI::CMsgUMSPositionWindowReached& m) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m.getInWindow())
            m_entries.push_back(OXF::getTicks());
    }

    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_lines, {});
    }
    std::vector<uint64_t> takeEntries()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_entries, {});
    }

    PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender panel;
    USCI::IUpperShaftControl* control = nullptr;

private:
    void add(std::string line)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(std::move(line));
    }

    std::mutex m_mutex;
    std::vector<std::string> m_lines;
    std::vector<uint64_t> m_entries;
};

class UpperShaftControlRoad : public t52road::CProbedMachineTest<CProbe>
{
protected:
    // The test makes the control in place of the sewing controller.
    void SetUp() override
    {
        CProbedMachineTest::SetUp();
        if (!m_started)
            return;
        t52road::releaseSewingControllersShaftControl();
        m_probe->take();
        m_probe->takeEntries();
    }

    void TearDown() override
    {
        if (m_thread && m_probe && m_probe->control != nullptr)
        {
            m_thread->run(
                [this] { USCI::IUpperShaftControlMGR::getInstance()->release(m_thread->get()); });
            OXF::waitAllIdle();
        }
        CProbedMachineTest::TearDown();
    }

    // Sets a panel item, then lets the foot control's pollers (200 ms) read it.
    void item(const char* name, double value)
    {
        send([&](CProbe& p) { p.panel.send(name, value); });
        OXF::stepMs(400);
    }
};

// The pedal at 0.8 of its travel reads 148 of 185, forward (148 - 105) x 185 / 70 = 113; with the
// slider at 185 the foot control asks for 185 x 113 x 100 / (185 x 185) = 61 %. The machine
// publishes only TAV_SPEED_LIMIT (1200) of the speed parameters, so the shaft runs at
// (1200 - 5) x 61 / 100 + 5 = 733 rpm: a turn in 81.9 ms, the needle's top window every 8 or 9
// ticks. The release stops it in "USC_NeedleStopTop" (encoder counts 140..4 of 144).
TEST_F(UpperShaftControlRoad, ThePedalRunsTheShaftAtItsSpeedAndTheReleaseStopsTheNeedleAtTheTop)
{
    ASSERT_TRUE(m_started);
    USCI::IUpperShaftControlMGR* manager = USCI::IUpperShaftControlMGR::getInstance();
    ASSERT_NE(manager, nullptr);
    item("SsuSlider", 185);
    item("FootControlConnected", 1);
    send([&](CProbe& p) { p.control = manager->create(m_thread->get()); });
    ASSERT_NE(m_probe->control, nullptr);
    // The foot control, switched on by State 7, reports its rest once it has seen the pedal at
    // rest for its 500 ms.
    OXF::stepMs(1500);
    std::vector<std::string> lines = m_probe->take();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "7");
    EXPECT_EQ(lines.back(), "0") << "at rest";

    // The pedal arms the safety circuit itself; the press reaches the control once it is armed.
    item("FootControlSensor", 0.8);
    OXF::stepMs(600);
    lines = m_probe->take();
    EXPECT_EQ(lines, (std::vector<std::string>{"1", "- v733"}));
    lines.clear();
    m_probe->takeEntries();
    OXF::stepMs(1000);
    const std::vector<uint64_t> entries = m_probe->takeEntries();
    ASSERT_GE(entries.size(), 10u);
    for (size_t i = 1; i < entries.size(); ++i)
    {
        const int64_t period = static_cast<int64_t>(entries[i] - entries[i - 1]);
        EXPECT_GE(period, 7) << "entry " << i;
        EXPECT_LE(period, 10) << "entry " << i;
    }

    // Positioning runs at PosSpeed 25 rpm, 2.4 s a turn: at most one turn and the ramp down.
    item("FootControlSensor", 0.0);
    for (int ms = 0; ms < 4000 && lines.size() < 2; ms += 100)
    {
        OXF::stepMs(100);
        for (std::string& line : m_probe->take())
            lines.push_back(std::move(line));
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"USC_NeedleStopTop v25", "8"}));
    const int32_t position = t52road::shaftPosition();
    EXPECT_TRUE(position >= 140 || position <= 4) << position;
    m_probe->takeEntries();
    OXF::stepMs(500);
    EXPECT_TRUE(m_probe->takeEntries().empty()) << "the shaft stands";
}

} // namespace UpperShaftControlRoad
