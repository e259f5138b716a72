// The combination starter as the facade builds it, on the sewing controller's test thread with
// the package's real processor: the combinations are copies of the shipped straight stitch,
// handed to the processor through the facade (which lets the starter analyse them). Where a
// rewind went reads off the processor's iterator; what the starter published reads off the bus
// client's pending parameters; the sewing worker's stand-in logs the restarts.
#include "sewing_control/SWC/CSwcCombinationStarter.h"

#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/AElement.h"
#include "pattern_processor/USP/IProcessor.h"
#include "sewing_control/SWC/CSWCHelper.h"
#include "sewing_control/SWC/CSwcMsgBusClient.h"
#include "sewing_control/SWC/SWCAccess.h"
#include "sewing_control/tests/SWCEditorSupport.h"
#include "sewing_control/tests/SWCFacadeFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace swcstarter
{

using SWC::CSwcCombinationStarter;
using SWCTest::Lines;

constexpr int LMS = PARI::SEW_LMS_IS_ACTIVE;
constexpr int STITCH = PARI::SEW_STITCH_COUNTER_IS_ACTIVE;
constexpr int MM = PARI::SEW_MM_COUNTER_IS_ACTIVE;
constexpr int MANUAL = PARI::SEW_MANUAL_IS_ACTIVE;

void own(USP::AElement* element, int id, PARI::CVariant* value)
{
    element->setProperty(PARI::CParameterHandle(new PARI::CParameter(id, value)));
}

class SWCStarter : public SWCTest::CFacadeFixture
{
protected:
    CSwcCombinationStarter* starter() { return m_facade->getCombinationStarter(); }

    // n straight stitches; the pattern at each index owns the switches named for it; the
    // combination owns SEW_LENGTH_CONTROL_MODE when withMode. Installed through the facade.
    void install(int n, const std::map<int, std::vector<int>>& owned, bool withMode)
    {
        const USP::AElementPtr shipped = SWCEditorTest::readAuthored("Practical/1.xml");
        ASSERT_FALSE(shipped.isNull());
        USP::AElementPtr combination(shipped->makeCopy());
        while (combination->getChildCount() < n)
            combination->addChild(shipped->getChild(0)->makeCopy());
        for (const auto& [index, ids] : owned)
            for (int id : ids)
                own(combination->getChild(index), id, new PARI::CVariant(true));
        if (withMode)
            own(combination.get(), PARI::SEW_LENGTH_CONTROL_MODE, new PARI::CVariant(int32_t{1}));
        combination->initialize();
        onSwc([&] {
            SWC::getUspProcessor()->start(false);
            ASSERT_TRUE(m_facade->installCombination(combination));
        });
        published();
    }

    // The parameters published since the last call, by id: "none", "false", "true" or the
    // number.
    std::map<int, std::string> published()
    {
        std::map<int, std::string> out;
        onSwc([&] {
            for (const PARI::CParameterPtr& p :
                 m_facade->getMsgBusClient()->takePendingParameters())
            {
                const PARI::CVariant* v = p->getValue(PARI::TEMP, true);
                std::string text = "other";
                if (!PARI::CParameter::hasValue(p, PARI::TEMP, true))
                    text = "none";
                else if (v->isBool())
                    text = v->getBool() ? "true" : "false";
                else if (v->isLong())
                    text = std::to_string(v->getLong());
                else if (v->isNumeric())
                    text = std::to_string(v->getDouble());
                out[PARI::CParameter::getIdOf(p)] = text;
            }
        });
        return out;
    }

    int patternAfter(void (CSwcCombinationStarter::*rewind)())
    {
        int pattern = -2;
        onSwc([&] {
            (starter()->*rewind)();
            pattern = SWC::CSWCHelper::getCurrentPatternIndex();
        });
        return pattern;
    }

    std::map<int, std::string> modeWidgets(int32_t mode)
    {
        onSwc([&] {
            starter()->setLengthControlModeWidgets(PARI::CParameterPtr(
                new PARI::CParameter(PARI::SEW_LENGTH_CONTROL_MODE, new PARI::CVariant(mode))));
        });
        return published();
    }
};

TEST_F(SWCStarter, TheLastPatternOfAFunctionIsTheOneRewoundTo)
{
    install(4, {{1, {LMS}}, {3, {LMS}}}, true);
    EXPECT_EQ(starter()->getLmsPatternIndex(), 3);
    EXPECT_EQ(patternAfter(&CSwcCombinationStarter::rewindToLMSPattern), 3);
    EXPECT_EQ(starter()->getActivePatternIndex(), 3);
    // No pattern counts stitches: the rewind goes to the first pattern, the active one stays.
    EXPECT_EQ(patternAfter(&CSwcCombinationStarter::rewindToStitchCounterPattern), 0);
    EXPECT_EQ(starter()->getActivePatternIndex(), 3);
}

TEST_F(SWCStarter, ACombinationWithoutLengthControlModeOffersNoSwitch)
{
    onSwc([&] { starter()->analyseCombination(USP::AElementPtr()); });
    const std::map<int, std::string> none = {
        {LMS, "none"}, {STITCH, "none"}, {MM, "none"}, {MANUAL, "none"}};
    EXPECT_EQ(published(), none);

    install(3, {{1, {LMS, MANUAL}}, {2, {MM, STITCH}}}, false);
    for (auto rewind : {&CSwcCombinationStarter::rewindToLMSPattern,
                        &CSwcCombinationStarter::rewindToManualPattern,
                        &CSwcCombinationStarter::rewindToMmCounterPattern,
                        &CSwcCombinationStarter::rewindToStitchCounterPattern})
        EXPECT_EQ(patternAfter(rewind), 0);
    EXPECT_EQ(starter()->getActivePatternIndex(), -1);
    EXPECT_FALSE(starter()->hasLmsPattern());
}

TEST_F(SWCStarter, TheAnalysisPublishesEachSwitchOffOrHidden)
{
    SWC::CSwcCallLog::take();
    install(3, {{1, {LMS}}, {2, {MM}}}, true);
    // Published during the install; the cutting space goes with the length measurement.
    onSwc([&] { starter()->analyseCombination(SWC::getUspProcessor()->getCombination()); });
    EXPECT_EQ(published(),
              (std::map<int, std::string>{{PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH, "0.000000"},
                                          {LMS, "false"},
                                          {STITCH, "none"},
                                          {MM, "false"},
                                          {MANUAL, "none"}}));
}

TEST_F(SWCStarter, TheModeSetsTheSwitchesOfTheFunctionsTheCombinationHas)
{
    // Every function has a pattern: each mode publishes all four switches (table of the
    // length-control modes: LMS, stitch counter, mm counter, manual).
    install(4, {{0, {LMS}}, {1, {STITCH}}, {2, {MM}}, {3, {MANUAL}}}, true);
    const std::vector<std::vector<std::string>> table = {
        {"false", "false", "false", "false"}, {"false", "true", "false", "false"},
        {"false", "false", "false", "false"}, {"none", "none", "none", "true"},
        {"true", "false", "false", "false"},  {"false", "false", "true", "false"},
        {"false", "false", "false", "false"}};
    for (int32_t m = 1; m <= 7; ++m)
    {
        const auto& row = table[m - 1];
        EXPECT_EQ(modeWidgets(m),
                  (std::map<int, std::string>{
                      {LMS, row[0]}, {STITCH, row[1]}, {MM, row[2]}, {MANUAL, row[3]}}))
            << "mode " << m;
    }
    // A mode outside the table is a parameter value: ignored.
    EXPECT_EQ(modeWidgets(9), (std::map<int, std::string>{}));
}

TEST_F(SWCStarter, ManualModeHidesOnlyTheSwitchesOfFunctionsWithAPattern)
{
    install(2, {{0, {MANUAL}}, {1, {LMS}}}, true);
    EXPECT_EQ(modeWidgets(4), (std::map<int, std::string>{{LMS, "none"}, {MANUAL, "true"}}));
}

TEST_F(SWCStarter, RestartsGoToTheLevelAskedFor)
{
    install(2, {}, false);
    // Kind 0 restarts the segment from the start; 3 the action where the iterator stands, with
    // the process trigger; 7 nothing.
    const Lines segment = logOf([&] { starter()->restartAt(0); });
    ASSERT_FALSE(segment.empty());
    EXPECT_EQ(segment.front(), "Worker.beginRewind true");
    EXPECT_EQ(segment.back(), "Worker.finishRewind");
    EXPECT_NE(std::find(segment.begin(), segment.end(), "Worker.handleRestartSegment"),
              segment.end());
    EXPECT_EQ(std::find(segment.begin(), segment.end(), "Worker.doForceProcessTrigger"),
              segment.end());
    onSwc([] { ASSERT_TRUE(SWC::CSWCHelper::rewind(0, 0, 1)); });
    EXPECT_EQ(
        logOf([&] { starter()->restartAt(3); }),
        (Lines{"Worker.beginRewind true", "Worker.doForceProcessTrigger", "Worker.finishRewind"}));
    EXPECT_EQ(logOf([&] { starter()->restartAt(7); }), Lines{});
}

} // namespace swcstarter
