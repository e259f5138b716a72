// The length measurement on the whole machine booted in this process on the virtual clock: the
// emulator's up/down counter is the panel item "LmsCounter", read through "diLmsAbCounter".
// With SEW_LENGTH_CONTROL_MODE published (the sewing controller's part) and the shaft turned at
// 300 rpm by a script (the security armed as the panel's start key does), a client registered
// through the manager's service interface gets the counts the item was advanced by between two
// "LMS_ReadPosition" windows.
#include "emulator/PFEI/CMsgPFEChangeItemValue.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CVariant.h"
#include "sensors_inputs/LMSI/ILengthMeasurementSystem.h"
#include "sensors_inputs/LMSI/ILengthMeasurementSystemCB.h"
#include "sensors_inputs/LMSI/ILengthMeasurementSystemMGR.h"
#include "tests/RoadTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <numeric>
#include <utility>
#include <vector>

namespace LMSRoad
{

// The sewing controller's length sensor in miniature: every report.
class CClient : public LMSI::ILengthMeasurementSystemCB
{
public:
    void onValueChanged(int32_t value) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_reports.push_back(value);
    }
    std::vector<int32_t> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_reports, {});
    }

private:
    std::mutex m_mutex;
    std::vector<int32_t> m_reports;
};

struct CProbe
{
    PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender panel;
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender parameters;
};

class LengthMeasurementRoad : public t52road::CProbedMachineTest<CProbe>
{
protected:
    void counterAt(double counts)
    {
        send([counts](CProbe& p) { p.panel.send("LmsCounter", counts); });
    }
};

TEST_F(LengthMeasurementRoad, CounterMovementBetweenWindowsReachesTheClient)
{
    ASSERT_TRUE(m_started);
    LMSI::ILengthMeasurementSystemMGR* manager = LMSI::ILengthMeasurementSystemMGR::getInstance();
    ASSERT_NE(manager, nullptr);
    LMSI::ILengthMeasurementSystem* lms = manager->getLengthMeasurementSystem();
    ASSERT_NE(lms, nullptr);
    CClient client;
    lms->registerCB(&client);
    send([](CProbe& p) {
        p.parameters.send(PARI::CParameterPtr(
            new PARI::CParameter(PARI::SEW_LENGTH_CONTROL_MODE, new PARI::CVariant(int32_t{2}))));
    });
    ASSERT_TRUE(t52road::armSecurity(*m_thread)) << "the upper shaft security armed";
    counterAt(100);
    ASSERT_EQ(runScript(t52road::shaftMoveScript("CCmdUMSStartMoveToWindow", "", 300, 1000), 100),
              1);
    OXF::stepMs(600); // three turns: the first windows report what the start left
    client.take();

    counterAt(130);
    OXF::stepMs(600);
    std::vector<int32_t> reports = client.take();
    EXPECT_GE(reports.size(), 2u) << "a report per turn";
    EXPECT_EQ(std::count(reports.begin(), reports.end(), 30), 1);
    EXPECT_EQ(std::accumulate(reports.begin(), reports.end(), 0), 30);
    counterAt(65530);
    OXF::stepMs(400);
    reports = client.take();
    EXPECT_EQ(std::accumulate(reports.begin(), reports.end(), 0), 65530 - 130 - 65536)
        << "a wrap reads as a step backwards";

    ASSERT_EQ(runScript(t52road::shaftMoveScript("CCmdUMSMoveToWindow", "STOP", 0, 1000), 100), 1);
    lms->unregisterCB(&client);
    OXF::waitAllIdle();
}

} // namespace LMSRoad
