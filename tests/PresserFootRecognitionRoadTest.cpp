// The presser foot recognition on the whole machine booted in this process on the virtual clock:
// the emulator's optical sensor "diLmsAbSignal" shows the code of the foot the panel mounts
// ("AttachedPresserFootType", as the panel's foot buttons set it; the 9 mm foot carries code 5)
// through the selects the recognition switches, and a code held for two cycles loads its foot's
// set from the machine's own data (code 5: "TAV_PFT_5E").
#include "emulator/PFEI/CMsgPFEChangeItemValue.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "presser_foot/tests/PFRTestSupport.h"
#include "tests/RoadTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace PFRRoad
{

struct CProbe
{
    PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender panel;
    PFRTest::CLog log{PARI::TAV_PRESSER_FOOT_NAME, PARI::TAV_PRESSER_FOOT_RECOGNIZED};
};

class PresserFootRecognitionRoad : public t52road::CProbedMachineTest<CProbe>
{
};

TEST_F(PresserFootRecognitionRoad, ACodeOnThePanelLoadsItsFootAfterTwoCycles)
{
    ASSERT_TRUE(m_started);
    OXF::stepMs(1000);
    m_probe->log.lines.take();
    send([](CProbe& p) { p.panel.send("AttachedPresserFootType", 1.0); });
    OXF::stepMs(500);
    EXPECT_EQ(m_probe->log.lines.take(), PFRTest::Lines()) << "one cycle is not yet a foot";
    OXF::stepMs(400);
    EXPECT_EQ(m_probe->log.lines.take(),
              PFRTest::Lines({"TAV_PRESSER_FOOT_NAME=5E", "TAV_PRESSER_FOOT_RECOGNIZED=1"}));
}

} // namespace PFRRoad
