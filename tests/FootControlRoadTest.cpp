// The foot control on the whole machine booted in this process on the virtual clock: the
// emulator's panel items "SsuSlider" (0..185), "FootControlConnected" and "FootControlSensor"
// (the pedal's travel 0..1, read as "aiFootControl" = travel x 185) reach the real foot control,
// whose set messages the test receives as the upper shaft control would, answering them and
// switching the foot control on itself.
#include "emulator/PFEI/CMsgPFEChangeItemValue.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "runtime/SYM/CManagerTable.h"
#include "sensors_inputs/MSSI/CMsgMSSResult.h"
#include "sensors_inputs/MSSI/CMsgMSSSet.h"
#include "sensors_inputs/MSSQD5/CManualSpeedSensor.h"
#include "sensors_inputs/MSSQD5/CManualSpeedSensorMGR.h"
#include "tests/RoadTestSupport.h"
#include "upper_shaft/USSI/CMsgUSSState.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace FootControlRoad
{

// The upper shaft control's ear: every set message as "State/Value".
class CSets : public MSSI::CMsgMSSSet::CMsgMSSSetReceiver
{
public:
    using MSSI::CMsgMSSSet::CMsgMSSSetReceiver::receive;
    void receive(const MSSI::CMsgMSSSet& m) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        lastSerial = m.getSerialNumber();
        m_sets.push_back(std::to_string(m.getState()) + "/" + std::to_string(m.getValue()));
    }
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_sets, {});
    }

    std::atomic<uint32_t> lastSerial{0};

private:
    std::mutex m_mutex;
    std::vector<std::string> m_sets;
};

struct CProbe
{
    PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender panel;
    USSI::CMsgUSSState::CMsgUSSStateSender security;
    MSSI::CMsgMSSResult::CMsgMSSResultSender results;
    CSets sets;
};

// Whether the start-up made the upper shaft security's own manager (not its placeholder).
bool isSecurityBooted()
{
    for (const SYM::CManagerTable::SEntry* e = SYM::CManagerTable::begin();
         e != SYM::CManagerTable::end(); ++e)
    {
        if (std::strcmp(e->name, "USS") == 0)
            return e->create != nullptr;
    }
    return false;
}

class FootControlRoad : public t52road::CProbedMachineTest<CProbe>
{
protected:
    // The test plays the upper shaft control.
    void SetUp() override
    {
        CProbedMachineTest::SetUp();
        if (!m_started)
            return;
        t52road::releaseSewingControllersShaftControl();
        m_probe->sets.take();
    }

    // Sets a panel item, then lets the pollers (200 ms) read it.
    void item(const char* name, double value)
    {
        send([&](CProbe& p) { p.panel.send(name, value); });
        OXF::stepMs(400);
    }

    // The pedal's travel for a reading: half a unit above it, as the point truncates.
    void pedal(int reading) { item("FootControlSensor", (reading + 0.5) / 185.0); }

    // Answers the last set message received with the state.
    void answer(int32_t state)
    {
        send([state](CProbe& p) {
            p.results.send(static_cast<int32_t>(p.sets.lastSerial.load()), state);
        });
    }

    std::string state()
    {
        OXF::waitAllIdle();
        MSSQD5::CManualSpeedSensorMGR* manager = MSSQD5::CManualSpeedSensorMGR::getInstance();
        if (manager == nullptr || manager->getManualSpeedSensor() == nullptr)
            return "none";
        return manager->getManualSpeedSensor()->getCurrentStateName();
    }

    static int32_t sliderPosition()
    {
        PARI::CParameterPtr p =
            PARI::CMsgPARParameterChanged::getLastParameter(PARI::TAV_SSU_SLIDER_POS);
        return p.get() != nullptr ? p->getValue(PARI::DEFAULT, false)->getLong() : -1;
    }
};

// Slider 100 of 0..185 publishes 100 x 100 / 185 = 54 %. The pedal's reading 140 is Forward
// with (140 - 105) x 185 / 70 = 92, so the start's Value is 100 x 92 x 100 / (185 x 185) =
// 920000 / 34225 = 26; 175 is the band's top, 185: 1850000 / 34225 = 54. Slider 150: 81 %.
TEST_F(FootControlRoad, PedalAndSliderItemsReachTheUpperShaftControlAsSetMessages)
{
    ASSERT_TRUE(m_started);
    // Without its own security the machine has it played active, as the security would report
    // once the pedal arms the circuit.
    if (!isSecurityBooted())
        send([](CProbe& p) { p.security.send(true); });
    EXPECT_EQ(state(), "inactive") << "switched off until the upper shaft control starts";

    item("SsuSlider", 100);
    item("FootControlConnected", 0);
    EXPECT_TRUE(m_probe->sets.take().empty());
    send([](CProbe& p) { p.results.send(0, 7); });
    OXF::stepMs(400);
    EXPECT_EQ(m_probe->sets.take(), std::vector<std::string>{"0/0"});
    EXPECT_EQ(sliderPosition(), 54);
    answer(0);
    EXPECT_EQ(state(), "stop");

    item("FootControlConnected", 1);
    EXPECT_EQ(m_probe->sets.take(), std::vector<std::string>{"0/0"});
    EXPECT_EQ(state(), "waitConnect");
    OXF::stepMs(500);
    EXPECT_EQ(state(), "runConnect_stop");

    pedal(140);
    EXPECT_EQ(m_probe->sets.take(), std::vector<std::string>{"1/26"});
    pedal(175);
    EXPECT_EQ(m_probe->sets.take(), std::vector<std::string>{"3/54"});
    item("FootControlSensor", 0);
    EXPECT_EQ(m_probe->sets.take(), std::vector<std::string>{"0/0"});
    answer(0);
    EXPECT_EQ(state(), "runConnect_stop");

    item("SsuSlider", 150);
    EXPECT_EQ(sliderPosition(), 81);
}

} // namespace FootControlRoad
