// The coordinate distributor on a sewing controller thread, with the real axes, recording
// receivers of their messages, a recording controller and a processor answering from a command
// list: the two windows of a stitch, the needle-bar fitting, the corrections, the stitch
// updates and their guards, silent mode, the command generators with the tie-up and securing
// stitches from the authored utility patterns, and the needle-bar clutch.
#include "sewing_production/SWC/CSwcCoordDistributor.h"

#include "actuators/FFXI/CMsgFFXWorkFeedStateChanged.h"
#include "actuators/FFYI/CMsgFFYWorkFeedStateChanged.h"
#include "actuators/NBCI/CMsgNBCStateChanged.h"
#include "actuators/NPXI/CMsgNPXStateChanged.h"
#include "actuators/UFYI/CMsgUFYWorkFeedStateChanged.h"
#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/CCombination.h"
#include "pattern_model/USP/CPattern.h"
#include "pattern_model/USP/CSegment.h"
#include "pattern_processor/USP/CElementTreePacker.h"
#include "scripts/tests/CMDITraceCapture.h"
#include "serialisation/SERI/CStringBufferReader.h"
#include "serialisation/SERI/CTextFileInput.h"
#include "serialisation/SERI/CTextFileOutput.h"
#include "serialisation/SERI/CXML2ObjStreamer.h"
#include "sewing_control/SWC/CSwcCallLog.h"
#include "sewing_control/SWC/CSwcConfiguration.h"
#include "sewing_control/tests/SWCEditorSupport.h"
#include "sewing_control/tests/SWCRecordingStitchManager.h"
#include "sewing_production/SWC/CSwcAxisRegistry.h"
#include "sewing_production/SWC/CSwcAxisThreadTension.h"
#include "sewing_production/SWC/CSwcCommandSupplier.h"
#include "sewing_production/SWC/CSwcCommandSupplierAddOnStitches.h"
#include "sewing_production/SWC/CSwcCommandSupplierTieUpStitches.h"
#include "sewing_production/SWC/CSwcLogicalAxis.h"
#include "sewing_production/tests/SWCTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace swccoorddistributor
{

using SWC::CSwcCoordDistributor;
using USP::CCommandPtr;
using Lines = std::vector<std::string>;

CCommandPtr command(double absX, double feedX, double feedY, float tension = -1.0F,
                    int32_t kind = USP::eSewDualLayered)
{
    CCommandPtr made = USP::CCommand::create(kind, absX, 0.0, feedY, -10000.0, 10000.0, feedX);
    made->setMyThreadTension(tension);
    return made;
}

PARI::CParameterPtr floatParameter(int id, float value)
{
    return PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value)));
}

PARI::CParameterPtr longParameter(int id, int32_t value)
{
    return PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value)));
}

PARI::CParameterPtr rangeList(const std::vector<double>& values)
{
    return PARI::CParameterPtr(
        new PARI::CParameter(PARI::TAV_ALLOWED_NEEDLE_BAR_RANGE, new PARI::CVariant(values)));
}

// An authored utility pattern of the source tree's "Utility" folder, read afresh on each call
// (so each caller gets its own copy); null when it cannot be read.
USP::AElementPtr utilityPattern(const char* file)
{
    return SWCEditorTest::readAuthored(std::string("Utility/") + file);
}

// The least stitch manager handing copies of the authored securing stitches for every utility
// pattern the distributor asks for; which one it asked for, the call log tells.
class CUtilityStitchManager : public SWCTest::CRecordingStitchManager
{
public:
    void getSecuringOnPositionStyle(USP::AElementPtr& out) override
    {
        CRecordingStitchManager::getSecuringOnPositionStyle(out);
        out = utilityPattern("2.xml");
    }
    void getSecuringInLineStyle(USP::AElementPtr& out) override
    {
        CRecordingStitchManager::getSecuringInLineStyle(out);
        out = utilityPattern("2.xml");
    }
    void getTieUpRegular(USP::AElementPtr& out) override
    {
        CRecordingStitchManager::getTieUpRegular(out);
        out = utilityPattern("2.xml");
    }
    void getTieUpStepStitch(USP::AElementPtr& out) override
    {
        CRecordingStitchManager::getTieUpStepStitch(out);
        out = utilityPattern("2.xml");
    }
    void getTieUpDecorativeStitch(USP::AElementPtr& out) override
    {
        CRecordingStitchManager::getTieUpDecorativeStitch(out);
        out = utilityPattern("2.xml");
    }
    void getTieUpButtonhole(USP::AElementPtr& out) override
    {
        CRecordingStitchManager::getTieUpButtonhole(out);
        out = utilityPattern("2.xml");
    }
};

// Pattern 0, segment 0, action 0 unless a test moves it.
using CIterator = SWCTest::CPosition;

// The table processor with a combination, an iterator, and a compiler that makes `compiled`
// stitches of 1 mm from any element, keeping the titles of what it compiled.
class CProcessor : public SWCTest::CFakeProcessor
{
public:
    USP::AElementPtr combination;
    CIterator position;
    int compiled = 3;
    Lines compiledTitles;
    std::vector<int32_t> compiledRepeats;
    // The clutch takes part in every stitch unless a test says otherwise.
    bool orientationOrSkip = true;

    CProcessor() { iterator = &position; }
    USP::AElementPtr getCombination() override { return combination; }
    bool hasOrientationOrSkipStitches() override { return orientationOrSkip; }
    bool compileToDualLayeredCommands(USP::AElementPtr element,
                                      std::list<CCommandPtr>& commands) override
    {
        std::string title = "null";
        if (!element.isNull())
            element->getTitle(title);
        compiledTitles.push_back(title);
        // The first segment's own repeat count, as the securing stitches set it.
        USP::AElement* pattern =
            element.isNull() || element->getChildCount() == 0 ? nullptr : element->getChild(0);
        if (pattern != nullptr && pattern->getChildCount() > 0)
        {
            PARI::CParameterHandle repeat;
            pattern->getChild(0)->getOwnProperty(repeat, PARI::SEW_SEGMENT_REPEAT_COUNT);
            if (PARI::CParameter::hasValue(repeat, PARI::TEMP, true))
                compiledRepeats.push_back(repeat->getValue(PARI::TEMP, true)->getLong());
        }
        for (int i = 0; i < compiled; ++i)
            commands.push_back(command(0.0, 0.0, 1.0));
        return true;
    }
};

USP::AElementPtr combinationWith(int patterns)
{
    auto* made = new USP::CCombination(0.0F, 0.0F);
    for (int i = 0; i < patterns; ++i)
    {
        auto* pattern = new USP::CPattern(0.0F, 0.0F);
        pattern->addChild(new USP::CSegment(0.0F, 0.0F));
        made->addChild(pattern);
    }
    return USP::AElementPtr(made);
}

// The change requests of TAV_TIE_UP_STITCHES ("TAV_TIE_UP_STITCHES <value>") and the
// notifications of SEW_TIE_UP_STITCHES ("SEW_TIE_UP_STITCHES <value>").
struct CTieUpRequests : PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver,
                        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver
{
    CTieUpRequests()
    {
        PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::subscribe(
            PARI::TAV_TIE_UP_STITCHES, true);
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::subscribe(
            PARI::SEW_TIE_UP_STITCHES, true);
    }
    void receive(const PARI::CMsgPARChangeParameter& message) override
    {
        add("TAV_TIE_UP_STITCHES ", message.getParameter());
    }
    void receive(const PARI::CMsgPARParameterChanged& message) override
    {
        add("SEW_TIE_UP_STITCHES ", message.getParameter());
    }
    void add(const std::string& name, const PARI::CParameterPtr& parameter)
    {
        const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
        std::lock_guard<std::mutex> guard(mutex);
        lines.push_back(name + (value != nullptr ? std::to_string(value->getLong()) : "none"));
    }
    using PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::receive;
    using PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::receive;
    std::mutex mutex;
    Lines lines;
};

class SWCCoordDistributorTest : public MSGITest::CMessagingFixture
{
protected:
    void SetUp() override
    {
        CMessagingFixture::SetUp();
        forget();
        SWC::CSwcCallLog::setRecording(true);
        m_swc = std::make_unique<MSGITest::CTestThread>("SWC", 3);
        m_device = std::make_unique<MSGITest::CTestThread>("Device", 4);
        m_recorder = std::make_unique<SWCTest::CActuatorRecorder>();
        for (const char* name :
             {"NPXMoveToPositionMm", "FFXSetWorkFeedMm", "FFYSetWorkFeedMm", "UFYSetWorkFeedMm",
              "NBCSetNeedleBarClutch", "NBCEnableDeclutch", "TAV_THREAD_TENSION"})
            m_recorder->attach(name);
        m_device->run([this] { m_tieUpRequests = std::make_unique<CTieUpRequests>(); });
        // Needle ±4.5 mm, feed X ±2 mm, feeds Y ±5 mm.
        report<NPXI::CMsgNPXStateChanged>(noSteps(), 25, 25, 4.5F, 4.5F, 0, 0.0F);
        report<FFXI::CMsgFFXWorkFeedStateChanged>(noSteps(), 5, 40, 2.0F, 2.0F, 0, 0.0F);
        report<FFYI::CMsgFFYWorkFeedStateChanged>(noSteps(), PARI::CNullableValue<double>(), 10,
                                                  120, 5.0F, 5.0F, 0, 0.0F);
        report<UFYI::CMsgUFYWorkFeedStateChanged>(noSteps(), PARI::CNullableValue<double>(), 10,
                                                  120, 5.0F, 5.0F, 0, 0.0F);
        m_processor = std::make_unique<CProcessor>();
        m_processor->combination = combinationWith(1);
        m_configuration = std::make_unique<SWC::CSwcConfiguration>();
        readConfiguration({{"BalanceXResolution", "0.001"},
                           {"BalanceYResolution", "0.01"},
                           {"RestrictedRangeXTolerance", "0.1"}});
        m_controller.configuration = m_configuration.get();
        onSwc([this] {
            m_distributor = new CSwcCoordDistributor(&m_controller, &m_stitchManager, m_swc->get());
            m_distributor->setShouldDelete(false);
            EXPECT_TRUE(m_distributor->startBehavior());
        });
        publish(rangeList({-3.0, 3.0}));
        calls();
        sent();
        SWC::CSwcCallLog::take();
    }

    void TearDown() override
    {
        onSwc([this] {
            delete m_distributor;
            SWC::CSwcCommandSupplier::destroyInstance();
            SWC::CSwcCommandSupplierTieUpStitches::destroyInstance();
            SWC::CSwcCommandSupplierAddOnStitches::destroyInstance();
            SWC::CSwcAxisRegistry::destroyInstance();
        });
        m_device->run([this] { m_tieUpRequests.reset(); });
        m_processor.reset();
        m_recorder.reset();
        m_device.reset();
        m_swc.reset();
        SWC::CSwcCallLog::setRecording(false);
        forget();
        CMessagingFixture::TearDown();
    }

    static void forget()
    {
        NPXI::CMsgNPXStateChanged::resetLastMessage();
        FFXI::CMsgFFXWorkFeedStateChanged::resetLastMessage();
        FFYI::CMsgFFYWorkFeedStateChanged::resetLastMessage();
        UFYI::CMsgUFYWorkFeedStateChanged::resetLastMessage();
        NBCI::CMsgNBCStateChanged::resetLastMessage();
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        SWC::CSwcLogicalAxis::resetClassWideState();
    }

    static PARI::CNullableValue<int32_t> noSteps() { return PARI::CNullableValue<int32_t>(); }

    void readConfiguration(const std::map<std::string, std::string>& keys)
    {
        ASSERT_TRUE(SWCTest::readConfiguration(keys, *m_configuration));
    }

    template <class Msg, class... Args> void report(Args... args)
    {
        m_device->run([=] {
            typename MSGI::TMsgSender<Msg> sender;
            sender.send(args...);
        });
        OXF::waitAllIdle();
    }

    void publish(const PARI::CParameterPtr& parameter)
    {
        m_device->run([&] {
            PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
            sender.send(parameter);
        });
        OXF::waitAllIdle();
    }

    void onSwc(const std::function<void()>& fn)
    {
        m_swc->run(fn);
        OXF::waitAllIdle();
    }

    // The two windows as the clock generator announces them.
    void relativeWindow()
    {
        onSwc([this] {
            m_distributor->setCoordRegion(true);
            m_distributor->receiveEvSWCNotifyEnterRelativeCoordsWindow();
        });
    }
    void absoluteWindow()
    {
        onSwc([this] {
            m_distributor->setCoordRegion(false);
            m_distributor->receiveEvSWCNotifyEnterAbsoluteCoordsWindow();
        });
    }

    Lines sent() { return m_recorder->take(); }
    Lines calls()
    {
        Lines taken;
        taken.swap(m_controller.calls);
        return taken;
    }
    Lines tieUpRequests()
    {
        OXF::waitAllIdle();
        std::lock_guard<std::mutex> guard(m_tieUpRequests->mutex);
        Lines taken;
        taken.swap(m_tieUpRequests->lines);
        return taken;
    }
    // The value of the last SEW_LAST_NPX_PENETRATION handed to the controller.
    std::string penetration()
    {
        for (auto it = m_controller.m_parameters.rbegin(); it != m_controller.m_parameters.rend();
             ++it)
            if ((*it)->getId() == PARI::SEW_LAST_NPX_PENETRATION)
                return SWCTest::arg(
                    static_cast<double>((*it)->getValue(PARI::TEMP, true)->getFloat()));
        return "none";
    }

    std::unique_ptr<MSGITest::CTestThread> m_swc;
    std::unique_ptr<MSGITest::CTestThread> m_device;
    std::unique_ptr<SWCTest::CActuatorRecorder> m_recorder;
    std::unique_ptr<CTieUpRequests> m_tieUpRequests;
    std::unique_ptr<CProcessor> m_processor;
    std::unique_ptr<SWC::CSwcConfiguration> m_configuration;
    SWCTest::CRecordingSewingController m_controller;
    CUtilityStitchManager m_stitchManager;
    CSwcCoordDistributor* m_distributor = nullptr;
};

// ---- the windows of a stitch ----

// Stitch 1: needle 6.0 is clamped to the axis's 4.5, then fitted into [-3, 3] with the margin
// 0.1: 2.9; its tension 0.5 is sent as it is; the needle's position (its last target, no step
// report) is published as the penetration. Its feeds go out at the absolute window, the clutch
// coupled (command 0). Stitch 2 is a move: its own tension is left to the axis (nothing to
// send without the pattern's tension), no penetration is published, and the absolute window
// uncouples the needle bar (command 1).
TEST_F(SWCCoordDistributorTest, EachStitchMovesTheNeedleAtTheRelativeWindowAndTheFeedsAtTheAbsolute)
{
    m_processor->sewCommands = {command(6.0, 0.5, 2.0, 0.5F),
                                command(-1.0, 0.25, 1.0, -1.0F, USP::eMoveDualLayered)};

    relativeWindow();
    EXPECT_EQ(sent(), (Lines{"TAV_THREAD_TENSION 0.5", "NPXMoveToPositionMm 2.9 0"}));
    EXPECT_EQ(penetration(), "2.9");
    const Lines first = calls();
    EXPECT_EQ(first.front(), "setTestPin1(true)");
    EXPECT_EQ(first.back(), "setTestPin2(false)");
    EXPECT_NE(std::find(first.begin(), first.end(), "sendSnapshot()"), first.end());

    absoluteWindow();
    EXPECT_EQ(sent(), (Lines{"FFXSetWorkFeedMm 0.5", "FFYSetWorkFeedMm 2", "UFYSetWorkFeedMm 2",
                             "NBCSetNeedleBarClutch 0"}));

    m_controller.m_parameters.clear();
    relativeWindow();
    EXPECT_EQ(sent(), (Lines{"NPXMoveToPositionMm -1 0"}));
    EXPECT_EQ(penetration(), "none");
    absoluteWindow();
    EXPECT_EQ(sent(), (Lines{"FFXSetWorkFeedMm 0.25", "FFYSetWorkFeedMm 1", "UFYSetWorkFeedMm 1",
                             "NBCSetNeedleBarClutch 1"}));
}

TEST_F(SWCCoordDistributorTest, TwoPostsOfAWindowBeforeItIsHandledGiveOneWindow)
{
    m_processor->sewCommands = {command(0.0, 0.5, 2.0)};
    relativeWindow();
    sent();
    m_swc->run([this] {
        m_distributor->receiveEvSWCHandleEnterAbsoluteCoordsWindow();
        m_distributor->receiveEvSWCHandleEnterAbsoluteCoordsWindow();
    });
    OXF::waitAllIdle();
    EXPECT_EQ(sent(), (Lines{"FFXSetWorkFeedMm 0.5", "FFYSetWorkFeedMm 2", "UFYSetWorkFeedMm 2",
                             "NBCSetNeedleBarClutch 0"}));
}

// Without children nothing is taken or moved; the snapshot request, the penetration and the
// clutch step still happen.
TEST_F(SWCCoordDistributorTest, ACombinationWithoutChildrenMovesNoAxis)
{
    m_processor->combination = combinationWith(0);
    m_processor->sewCommands = {command(1.0, 0.5, 2.0)};
    relativeWindow();
    EXPECT_EQ(sent(), Lines{});
    EXPECT_EQ(m_processor->sewCommands.size(), 1U);
    EXPECT_EQ(penetration(), "0");
    const Lines taken = calls();
    EXPECT_NE(std::find(taken.begin(), taken.end(), "sendSnapshot()"), taken.end());
    absoluteWindow();
    EXPECT_EQ(sent(), (Lines{"NBCSetNeedleBarClutch 0"}));
}

// The end of the combination rewinds once and takes again; a combination that still yields
// nothing ends with no command, traced, and test pin 1 low.
TEST_F(SWCCoordDistributorTest, ACombinationThatNeverYieldsACommandEndsAfterOneRetry)
{
    CMDITest::CTraceCapture traces;
    CCommandPtr taken;
    onSwc([&] { taken = m_distributor->takeNextCommand(); });
    EXPECT_TRUE(taken.isNull());
    const Lines log = calls();
    EXPECT_EQ(std::count(log.begin(), log.end(), "rewindTo(0)"), 1);
    EXPECT_EQ(log.back(), "setTestPin1(false)");
    EXPECT_NE(traces.takeContaining("yields no command after a rewind"), "");

    m_processor->sewCommands = {command(1.0, 0.5, 2.0)};
    onSwc([&] { taken = m_distributor->takeNextCommand(); });
    ASSERT_FALSE(taken.isNull());
    EXPECT_DOUBLE_EQ(taken->getMyAbsX(), 1.0);
}

// The stitch length handed to the regular supplier (which adds it to the segment's
// accumulated length): feed Y, or the whole stitch sqrt(3² + 4²) = 5 when the pattern is turned.
TEST_F(SWCCoordDistributorTest, TheStitchLengthFollowsTheOrientationAngle)
{
    struct SCase
    {
        float angle;
        double length;
    };
    for (const SCase& c : {SCase{0.005F, 4.0}, SCase{45.0F, 5.0}, SCase{359.995F, 4.0},
                           SCase{365.0F, 5.0}, SCase{360.0F, 4.0}, SCase{-0.002F, 5.0}})
    {
        SCOPED_TRACE(c.angle);
        m_processor->controlLinks[PARI::SEW_PATTERN_ORIENTATION_ANGLE] =
            floatParameter(PARI::SEW_PATTERN_ORIENTATION_ANGLE, c.angle);
        m_processor->controlLinks[PARI::SEW_SEGMENT_ACCUMULATED_LENGTH] =
            floatParameter(PARI::SEW_SEGMENT_ACCUMULATED_LENGTH, 0.0F);
        m_processor->sewCommands = {command(0.0, 3.0, 4.0)};
        onSwc([this] { static_cast<void>(m_distributor->takeNextCommand()); });
        EXPECT_NEAR(m_processor->controlLinks[PARI::SEW_SEGMENT_ACCUMULATED_LENGTH]
                        ->getValue(PARI::TEMP, true)
                        ->getFloat(),
                    c.length, 1e-5);
    }
}

// ---- needle-bar ranges ----

TEST_F(SWCCoordDistributorTest, ANeedlePositionOutsideTheRangesMovesToTheNearestWithTheMargin)
{
    struct SCase
    {
        std::vector<double> ranges;
        double value;
        bool adjust;
        bool answer;
        double result;
        bool outside;
    };
    const std::vector<SCase> cases = {
        {{-3.0, 3.0}, 2.0, true, true, 2.0, false},
        {{-3.0, 3.0}, 3.0, true, true, 3.0, false},
        {{-3.0, 3.0}, 4.0, true, true, 2.9, true},
        {{-3.0, 3.0}, -5.0, true, true, -2.9, true},
        {{-3.0, -1.0, 1.0, 3.0}, 0.5, true, true, 1.1, true},
        {{-3.0, -1.0, 1.0, 3.0}, -0.5, true, true, -1.1, true},
        {{-3.0, -1.0, 1.0, 3.0}, 0.0, true, true, -1.1, true},
        {{1.0, 1.05}, 2.0, true, true, 1.025, true},
        // No ranges: not judged, nothing touched (outside keeps the caller's true).
        {{}, 5.0, true, false, 5.0, true},
        {{-3.0, 3.0}, 4.0, false, false, 4.0, true},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.value << " in " << c.ranges.size() << " borders");
        publish(rangeList(c.ranges));
        double value = c.value;
        bool outside = true;
        bool answer = false;
        onSwc([&] { answer = m_distributor->fitToNeedleBarRanges(value, c.adjust, outside); });
        EXPECT_EQ(answer, c.answer);
        // The margin is a float setting.
        EXPECT_NEAR(value, c.result, 1e-6);
        EXPECT_EQ(outside, c.outside);
    }
}

// A list out of order or with an odd count would allow what the tools do not: refused as no
// ranges, traced, and the sewing tool reported as not adequate when a stitch is taken.
TEST_F(SWCCoordDistributorTest, AnUnorderedOrOddRangeListIsRefused)
{
    for (const std::vector<double>& list :
         {std::vector<double>{1.0, -1.0}, std::vector<double>{-3.0, 3.0, 4.0}})
    {
        CMDITest::CTraceCapture traces;
        publish(rangeList(list));
        double value = 0.0;
        bool outside = false;
        bool answer = true;
        onSwc([&] { answer = m_distributor->fitToNeedleBarRanges(value, true, outside); });
        EXPECT_FALSE(answer);
        EXPECT_DOUBLE_EQ(value, 0.0);
        EXPECT_FALSE(outside);
        EXPECT_NE(traces.takeContaining("TAV_ALLOWED_NEEDLE_BAR_RANGE with"), "");
        m_processor->sewCommands = {command(0.0, 0.5, 2.0)};
        calls();
        onSwc([this] { static_cast<void>(m_distributor->takeNextCommand()); });
        const Lines log = calls();
        EXPECT_NE(std::find(log.begin(), log.end(), "setNeedleBarRangeCondition(false)"),
                  log.end());
    }
}

// ---- stitch corrections ----

// Balance X 2.0 at resolution 0.001 adds 0.2 mm (feed X limits ±2); balance Y 1.0 at 0.01 adds
// 1.0 mm; the upper feed's 1.0 widens the stroke by 1.0 both ways and clamps to ±5.
TEST_F(SWCCoordDistributorTest, TheBalancesCorrectTheFeedsWithinTheAxisLimits)
{
    auto links = [this](float x, float y, float upper) {
        m_processor->controlLinks[PARI::SEW_BALANCE_X] = floatParameter(PARI::SEW_BALANCE_X, x);
        m_processor->controlLinks[PARI::SEW_BALANCE_Y] = floatParameter(PARI::SEW_BALANCE_Y, y);
        m_processor->controlLinks[PARI::SEW_BALANCE_UPPER_Y] =
            floatParameter(PARI::SEW_BALANCE_UPPER_Y, upper);
    };
    links(2.0F, 1.0F, 1.0F);
    struct SCase
    {
        const char* what;
        float in;
        float out;
        char axis; // 'x', 'y' or 'u' (upper feed)
    };
    const std::vector<SCase> cases = {
        {"x 0.5", 0.5F, 0.7F, 'x'},      {"x 1.9", 1.9F, 2.0F, 'x'},
        {"y 2", 2.0F, 3.0F, 'y'},        {"upper 2", 2.0F, 3.0F, 'u'},
        {"upper -2", -2.0F, -3.0F, 'u'}, {"upper 4.5", 4.5F, 5.0F, 'u'},
    };
    for (const SCase& c : cases)
    {
        float value = c.in;
        onSwc([&] {
            if (c.axis == 'x')
                m_distributor->applyBalanceX(value);
            else if (c.axis == 'y')
                m_distributor->applyBalanceY(value);
            else
                m_distributor->applyBalanceUpperY(value);
        });
        EXPECT_NEAR(value, c.out, 1e-5) << c.what;
    }

    // Pattern type 44 switches balance X and Y off.
    m_processor->stateOutputs[PARI::SEW_PATTERN_TYPE] = longParameter(PARI::SEW_PATTERN_TYPE, 44);
    float x = 1.5F;
    onSwc([&] { m_distributor->applyBalanceX(x); });
    EXPECT_FLOAT_EQ(x, 1.5F);
    m_processor->stateOutputs.erase(PARI::SEW_PATTERN_TYPE);

    // Selective balance Y where the action is not to be balanced: Y stays, X is balanced.
    m_processor->stateOutputs[PARI::SEW_SEGMENT_HAS_SELECTIVE_BALANCE_Y] = PARI::CParameterPtr(
        new PARI::CParameter(PARI::SEW_SEGMENT_HAS_SELECTIVE_BALANCE_Y, new PARI::CVariant(true)));
    m_processor->stateOutputs[PARI::SEW_ACTION_HAS_TO_BE_Y_BALANCED] = PARI::CParameterPtr(
        new PARI::CParameter(PARI::SEW_ACTION_HAS_TO_BE_Y_BALANCED, new PARI::CVariant(false)));
    float y = 2.0F;
    x = 0.5F;
    onSwc([&] {
        m_distributor->applyBalanceY(y);
        m_distributor->applyBalanceX(x);
    });
    EXPECT_FLOAT_EQ(y, 2.0F);
    EXPECT_NEAR(x, 0.7F, 1e-5);
}

// A stitch taken gets the balance once; an update that finds no updated commands sends the
// same command again as it was corrected (feed X 0.5 + 0.2 = 0.7, not 0.9), and the length
// correction is handed to the processor once.
TEST_F(SWCCoordDistributorTest, AStitchSentAgainWithoutAnUpdateIsCorrectedOnce)
{
    m_processor->controlLinks[PARI::SEW_BALANCE_X] = floatParameter(PARI::SEW_BALANCE_X, 2.0F);
    m_processor->controlLinks[PARI::SEW_LMS_CURRENT_LENGTH] =
        floatParameter(PARI::SEW_LMS_CURRENT_LENGTH, 0.0F);
    m_processor->controlLinks[PARI::SEW_LMS_CORRECTION] =
        floatParameter(PARI::SEW_LMS_CORRECTION, 0.0F);
    m_processor->sewCommands = {command(1.0, 0.5, 2.0)};
    relativeWindow();
    absoluteWindow();
    EXPECT_EQ(sent(),
              (Lines{"NPXMoveToPositionMm 1 0", "FFXSetWorkFeedMm 0.7", "FFYSetWorkFeedMm 2",
                     "UFYSetWorkFeedMm 2", "NBCSetNeedleBarClutch 0"}));
    EXPECT_EQ(m_processor->writtenControlLinks.size(), 1U);

    onSwc([this] { m_distributor->updateCurrentStitchImmediately(7); });
    EXPECT_EQ(sent(), (Lines{"NPXMoveToPositionMm 1 0", "FFXSetWorkFeedMm 0.7",
                             "FFYSetWorkFeedMm 2", "UFYSetWorkFeedMm 2"}));
    EXPECT_EQ(m_processor->writtenControlLinks.size(), 1U);
}

// With updated commands A and B in the absolute region, B becomes the last command, takes A's
// needle position and is corrected and sent whole (feed X 0.3 + balance 0.2 = 0.5).
TEST_F(SWCCoordDistributorTest, AnUpdateInTheAbsoluteRegionSendsTheSecondCommandAtTheFirstsNeedle)
{
    m_processor->controlLinks[PARI::SEW_BALANCE_X] = floatParameter(PARI::SEW_BALANCE_X, 2.0F);
    m_processor->sewCommands = {command(1.0, 0.5, 2.0)};
    relativeWindow();
    absoluteWindow();
    sent();
    const CCommandPtr first = command(2.0, 0.1, 1.0);
    const CCommandPtr second = command(0.0, 0.3, 1.5);
    m_processor->updateCommands = {first, second};
    onSwc([this] { m_distributor->updateCurrentStitch(7); });
    EXPECT_EQ(sent(), (Lines{"NPXMoveToPositionMm 2 0", "FFXSetWorkFeedMm 0.5",
                             "FFYSetWorkFeedMm 1.5", "UFYSetWorkFeedMm 1.5"}));
    onSwc([&] { EXPECT_EQ(m_distributor->getLastCommand().get(), second.get()); });
}

// 31002 and 31003 wait for the machine to stand; 31004 is applied while it runs.
TEST_F(SWCCoordDistributorTest, UpdatesWhileTheMachineRunsOnlyComeImmediately)
{
    m_processor->sewCommands = {command(1.0, 0.5, 2.0), command(2.0, 0.5, 2.0)};
    relativeWindow();
    sent();
    m_controller.answers["isMachineRunning"] = true;
    onSwc([this] {
        m_distributor->startCurrentCombination();
        m_distributor->updateCurrentStitch(7);
    });
    EXPECT_EQ(sent(), Lines{});
    EXPECT_EQ(m_processor->sewCommands.size(), 1U);
    onSwc([this] { m_distributor->updateCurrentStitchImmediately(7); });
    EXPECT_EQ(sent(), (Lines{"NPXMoveToPositionMm 1 0", "FFXSetWorkFeedMm 0.5",
                             "FFYSetWorkFeedMm 2", "UFYSetWorkFeedMm 2"}));

    m_controller.answers["isMachineRunning"] = false;
    onSwc([this] { m_distributor->startCurrentCombination(); });
    EXPECT_EQ(m_processor->sewCommands.size(), 0U);
    EXPECT_EQ(sent(), (Lines{"NPXMoveToPositionMm 2 0", "FFXSetWorkFeedMm 0.5",
                             "FFYSetWorkFeedMm 2", "UFYSetWorkFeedMm 2"}));
    onSwc([this] { EXPECT_TRUE(m_distributor->isIn("active")); });
}

// Silent mode drops the windows and blocks the axes' moves; the tension's direct value passes.
TEST_F(SWCCoordDistributorTest, SilentModeDropsTheWindowsAndLetsOnlyTheDirectTensionThrough)
{
    m_processor->sewCommands = {command(1.0, 0.5, 2.0, 0.5F), command(2.0, 0.5, 2.0, 0.75F)};
    onSwc([this] { m_distributor->enterSilentMode(); });
    relativeWindow();
    EXPECT_EQ(m_processor->sewCommands.size(), 2U);
    onSwc([this] {
        EXPECT_TRUE(m_distributor->isIn("silent"));
        const CCommandPtr taken = m_distributor->takeNextCommand();
        m_distributor->processAbsCoords(taken);
        m_distributor->processRelCoords(taken);
    });
    EXPECT_EQ(sent(), (Lines{"TAV_THREAD_TENSION 0.5"}));

    // History: a stitch update re-enters silent.
    onSwc([this] { m_distributor->updateCurrentStitchImmediately(-1); });
    onSwc([this] { EXPECT_TRUE(m_distributor->isIn("silent")); });
    onSwc([this] { m_distributor->exitSilentMode(); });
    relativeWindow();
    EXPECT_EQ(sent(), (Lines{"TAV_THREAD_TENSION 0.75", "NPXMoveToPositionMm 2 0"}));
}

// ---- traversing ranges ----

// Feed X takes the given range unless the pattern moves sideways (a turned pattern, a pattern
// flagged so, or balance X): then its own limits (±2, stroke 2). The upper feed takes the fabric
// feed Y bounds widened by the upper-feed balance (±3 by 1.0 → ±4).
TEST_F(SWCCoordDistributorTest, TheFeedXRangeWidensForSidewaysMotion)
{
    m_recorder->attach("FFXSetMaxTraversingRangeMm");
    m_recorder->attach("UFYSetMaxTraversingRangeMm");
    m_processor->controlLinks[PARI::SEW_BALANCE_UPPER_Y] =
        floatParameter(PARI::SEW_BALANCE_UPPER_Y, 1.0F);
    auto ranges = [this] {
        onSwc([this] {
            m_distributor->setMaxTraversingRanges(9.0F, -4.5F, 4.5F, 0.0F, 0.0F, 0.0F, 1.0F, -0.5F,
                                                  0.5F, 6.0F, -3.0F, 3.0F, true);
        });
        return sent();
    };
    EXPECT_EQ(ranges(), (Lines{"FFXSetMaxTraversingRangeMm -0.5 0.5 1",
                               "UFYSetMaxTraversingRangeMm -4 4 6"}));
    m_processor->controlLinks[PARI::SEW_PATTERN_ORIENTATION_ANGLE] =
        floatParameter(PARI::SEW_PATTERN_ORIENTATION_ANGLE, 45.0F);
    EXPECT_EQ(ranges(),
              (Lines{"FFXSetMaxTraversingRangeMm -2 2 2", "UFYSetMaxTraversingRangeMm -4 4 6"}));
    m_processor->controlLinks.erase(PARI::SEW_PATTERN_ORIENTATION_ANGLE);
    m_processor->controlLinks[PARI::SEW_BALANCE_X] = floatParameter(PARI::SEW_BALANCE_X, 1.0F);
    EXPECT_EQ(ranges().front(), "FFXSetMaxTraversingRangeMm -2 2 2");
    onSwc([this] { m_distributor->setSidewayMotion(false); });
    EXPECT_EQ(sent(), (Lines{"FFXSetMaxTraversingRangeMm 0 0 0"}));
}

// A scale change reaches the current shifter only while a directional strategy is current too:
// with the shifter alone it changes nothing.
TEST_F(SWCCoordDistributorTest, AScaleChangeReachesTheShifterOnlyBesideADirectionalStrategy)
{
    readConfiguration(
        {{"DefaultThreadTensionShifter", "\"TTShifterEmpiricalStrategyScaleXControlled\""},
         {"EmpiricalTTShifterOffsetForNeedleBarStrokeMm1", "0.1 "},
         {"UseThreadTensionStrategyDirectionalSewing", "1"}});
    onSwc([this] {
        auto* axis = dynamic_cast<SWC::CSwcAxisThreadTension*>(
            SWC::CSwcAxisRegistry::getInstance().getThreadTensionAxis());
        ASSERT_NE(axis, nullptr);
        m_distributor->setThreadTensionStrategy(PARI::CParameterPtr());
        ASSERT_NE(m_distributor->getShifterStrategy(), nullptr);
        ASSERT_EQ(m_distributor->getDirectionalStrategy(), nullptr);
        m_distributor->notifyScaleChanged(floatParameter(PARI::SEW_SCALE_X, 1.0F));
        EXPECT_FLOAT_EQ(axis->getOffset(), 0.0F) << "the shifter alone hears nothing";

        m_distributor->setThreadTensionStrategyDirectionalSewing(
            longParameter(PARI::SEW_THREAD_TENSION_STRATEGY_DIRECTIONAL_SEWING, 4));
        ASSERT_NE(m_distributor->getDirectionalStrategy(), nullptr);
        m_distributor->notifyScaleChanged(floatParameter(PARI::SEW_SCALE_X, 1.0F));
        EXPECT_FLOAT_EQ(axis->getOffset(), 0.1F) << "the stroke of scale 1 picks Mm1";
    });
}

// ---- command generators ----

// The regular tie-up stitches (compiled from the authored pattern) run from the insertion to
// their end, which requests TAV_TIE_UP_STITCHES 0 and makes the command supplier current.
TEST_F(SWCCoordDistributorTest, TieUpStitchesRunToTheirEndAndHandBackToRegularSewing)
{
    EXPECT_EQ(m_processor->compiledTitles, Lines{"Securing stitches"});
    m_processor->sewCommands = {command(1.0, 0.5, 2.0), command(1.0, 0.5, 2.5)};
    relativeWindow();
    absoluteWindow();
    onSwc([this] { m_distributor->insertTieUpStitches(); });
    onSwc([this] {
        EXPECT_EQ(m_distributor->getCurrentSupplier(),
                  &SWC::CSwcCommandSupplierTieUpStitches::getInstance());
    });
    // Starting the supplier re-plans the current stitch, which sends the first tie-up stitch;
    // then the other two, then the start command again with the sequence's end.
    for (int i = 0; i < 3; ++i)
    {
        relativeWindow();
        absoluteWindow();
    }
    EXPECT_EQ(tieUpRequests(), (Lines{"TAV_TIE_UP_STITCHES 0"}));
    onSwc([this] {
        EXPECT_EQ(m_distributor->getCurrentSupplier(), &SWC::CSwcCommandSupplier::getInstance());
    });
    EXPECT_EQ(m_processor->sewCommands.size(), 1U);
}

// A seam placed afresh while tie-up stitches wait: the walk takes the seam's stitch again, none
// of the tie-up stitches is used up, and at their end they hand the seam back to that stitch.
TEST_F(SWCCoordDistributorTest, AFreshStartKeepsTheWaitingTieUpStitchesAndTheirWayBack)
{
    m_processor->sewCommands = {command(1.0, 0.5, 2.0), command(2.0, 0.5, 2.5)};
    relativeWindow();
    absoluteWindow();
    onSwc([this] { m_distributor->insertTieUpStitches(); });
    onSwc([this] { m_distributor->startCurrentCombination(); });
    EXPECT_EQ(m_processor->sewCommands.size(), 0U) << "the walk took the seam's stitch";
    onSwc([this] {
        EXPECT_EQ(m_distributor->getCurrentSupplier(),
                  &SWC::CSwcCommandSupplierTieUpStitches::getInstance());
    });
    // The first of the three was placed when they were inserted: two more, then the seam.
    for (int stitch = 0; stitch < 2; ++stitch)
    {
        relativeWindow();
        absoluteWindow();
        onSwc([this] { EXPECT_DOUBLE_EQ(m_distributor->getCurrentCommand()->getMyFFY(), 1.0); });
    }
    EXPECT_EQ(tieUpRequests(), Lines{});
    relativeWindow();
    EXPECT_EQ(tieUpRequests(), (Lines{"TAV_TIE_UP_STITCHES 0"}));
    onSwc([this] {
        EXPECT_DOUBLE_EQ(m_distributor->getCurrentCommand()->getMyAbsX(), 2.0);
        EXPECT_DOUBLE_EQ(m_distributor->getCurrentCommand()->getMyFFY(), 2.5);
        EXPECT_EQ(m_distributor->getCurrentSupplier(), &SWC::CSwcCommandSupplier::getInstance());
    });
}

// The clock generator's working entry inserts the tie-up stitches when the last published
// SEW_TIE_UP_STITCHES asks for them, and publishes the value again; 0 asks for nothing.
TEST_F(SWCCoordDistributorTest, AWorkingEntryInsertsTieUpStitchesOnlyWhenAskedFor)
{
    publish(longParameter(PARI::SEW_TIE_UP_STITCHES, 0));
    tieUpRequests();
    onSwc([this] {
        m_distributor->checkTieUpStitchesRequest();
        EXPECT_EQ(m_distributor->getCurrentSupplier(), &SWC::CSwcCommandSupplier::getInstance());
    });
    EXPECT_EQ(tieUpRequests(), Lines{});

    publish(longParameter(PARI::SEW_TIE_UP_STITCHES, 2));
    tieUpRequests();
    onSwc([this] {
        m_distributor->checkTieUpStitchesRequest();
        EXPECT_EQ(m_distributor->getCurrentSupplier(),
                  &SWC::CSwcCommandSupplierTieUpStitches::getInstance());
    });
    EXPECT_EQ(tieUpRequests(), Lines{"SEW_TIE_UP_STITCHES 2"});
}

// Cancelled tie-up stitches move the feeds to the supplier's values, hand over to regular
// sewing and start again from their first stitch after the next command.
TEST_F(SWCCoordDistributorTest, CancelledTieUpStitchesRestartAfterTheNextCommand)
{
    m_processor->sewCommands = {command(1.0, 0.5, 2.0), command(1.0, 0.5, 2.5)};
    relativeWindow();
    onSwc([this] { m_distributor->insertTieUpStitches(); });
    relativeWindow();
    sent();
    onSwc([this] {
        m_distributor->cancelTieUpStitches();
        EXPECT_TRUE(m_distributor->isTieUpRestartPending());
        EXPECT_EQ(m_distributor->getCurrentSupplier(), &SWC::CSwcCommandSupplier::getInstance());
    });
    EXPECT_EQ(sent(), (Lines{"FFXSetWorkFeedMm 0", "FFYSetWorkFeedMm 0"}));
    relativeWindow();
    onSwc([this] {
        EXPECT_FALSE(m_distributor->isTieUpRestartPending());
        EXPECT_EQ(m_distributor->getCurrentSupplier(),
                  &SWC::CSwcCommandSupplierTieUpStitches::getInstance());
    });
    EXPECT_EQ(m_processor->sewCommands.size(), 0U);
}

// Value 5 and -1 change nothing, 0 leaves an empty list, 1 to 4 each ask for their pattern.
TEST_F(SWCCoordDistributorTest, TheTieUpStrategyChoosesTheUtilityPattern)
{
    struct SCase
    {
        int32_t value;
        const char* asked;
        bool hasCommands;
    };
    for (const SCase& c : {SCase{5, "", true}, SCase{-1, "", true}, SCase{0, "", false},
                           SCase{2, "StitchManager.getTieUpStepStitch", true},
                           SCase{3, "StitchManager.getTieUpDecorativeStitch", true},
                           SCase{0, "", false}, SCase{4, "StitchManager.getTieUpButtonhole", true},
                           SCase{1, "StitchManager.getTieUpRegular", true}})
    {
        SCOPED_TRACE(c.value);
        onSwc([&] {
            m_distributor->setTieUpStrategy(longParameter(PARI::SEW_TIE_UP_STITCHES, c.value));
        });
        const Lines asked = SWC::CSwcCallLog::take();
        EXPECT_EQ(asked, std::string(c.asked).empty() ? Lines{} : Lines{c.asked});
        onSwc([&] {
            EXPECT_EQ(SWC::CSwcCommandSupplierTieUpStitches::getInstance().hasCommands(),
                      c.hasCommands);
        });
    }
    // With an empty list the insertion does nothing.
    onSwc([this] {
        m_distributor->setTieUpStrategy(longParameter(PARI::SEW_TIE_UP_STITCHES, 0));
        m_distributor->insertTieUpStitches();
        EXPECT_EQ(m_distributor->getCurrentSupplier(), &SWC::CSwcCommandSupplier::getInstance());
    });
}

// Mode 3 compiles nothing but still makes the add-on supplier current; mode 2 sets the
// authored pattern's segment repeat count to the amount before compiling it.
TEST_F(SWCCoordDistributorTest, SecuringStitchesOnTheThreadCutterFollowTheirMode)
{
    m_processor->compiledTitles.clear();
    publish(longParameter(PARI::SEW_SECURING_STITCH_MODE_ON_TC, 3));
    onSwc([this] {
        m_distributor->insertSecuringStitchesOnThreadCutter();
        EXPECT_EQ(m_distributor->getCurrentSupplier(),
                  &SWC::CSwcCommandSupplierAddOnStitches::getInstance());
    });
    EXPECT_EQ(m_processor->compiledTitles, Lines{});
    const PARI::CParameterPtr insert =
        PARI::CMsgPARParameterChanged::getLastParameter(PARI::TAV_INSERT_SECURING_STITCHES_ON_TC);
    ASSERT_FALSE(insert.isNull());
    EXPECT_TRUE(insert->getValue(PARI::TEMP, true)->getBool());

    onSwc([this] { m_distributor->selectCommandSupplier(false); });
    SWC::CSwcCommandSupplierAddOnStitches* addOn = nullptr;
    onSwc([&] {
        addOn = &SWC::CSwcCommandSupplierAddOnStitches::getInstance();
        addOn->setActive(false);
    });
    publish(longParameter(PARI::SEW_SECURING_STITCH_MODE_ON_TC, 2));
    publish(longParameter(PARI::SEW_SECURING_STITCH_ON_POSITION_AMOUNT_ON_TC, 6));
    SWC::CSwcCallLog::take();
    onSwc([this] { m_distributor->insertSecuringStitchesOnThreadCutter(); });
    EXPECT_EQ(SWC::CSwcCallLog::take(), Lines{"StitchManager.getSecuringOnPositionStyle"});
    EXPECT_EQ(m_processor->compiledTitles, Lines{"Securing stitches"});
    ASSERT_FALSE(m_processor->compiledRepeats.empty());
    EXPECT_EQ(m_processor->compiledRepeats.back(), 6);
    EXPECT_EQ(tieUpRequests(), (Lines{"TAV_TIE_UP_STITCHES 0"}));
    onSwc([&] {
        EXPECT_TRUE(addOn->hasCommands());
        EXPECT_EQ(m_distributor->getCurrentSupplier(), addOn);
    });
}

// ---- needle-bar clutch ----

// Back-stepping lets the needle bar declutch only when the history holds a move (a stitch sewn
// with the needle up, which stepping back must pass with it up again); resumed regular sewing
// enables the declutch as the pattern's clutch setting says, whatever back-stepping did.
TEST_F(SWCCoordDistributorTest, TheBackSteppingSwitchesSetTheDeclutchAsTheSeamNeedsIt)
{
    struct SCase
    {
        bool moveInHistory;
        bool involved;
        Lines backStepping;
        Lines regularSewing;
    };
    const SCase cases[] = {
        {false, false, {}, {"NBCEnableDeclutch false"}},
        {true, false, {"NBCEnableDeclutch true"}, {"NBCEnableDeclutch false"}},
        {false, true, {}, {"NBCEnableDeclutch true"}},
        {true, true, {"NBCEnableDeclutch true"}, {"NBCEnableDeclutch true"}},
    };
    SWC::CSwcCommandSupplier* supplier = nullptr;
    onSwc([&] { supplier = &SWC::CSwcCommandSupplier::getInstance(); });
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.moveInHistory ? "a move" : "stitches only") +
                     (c.involved ? ", involved" : ""));
        onSwc([&] {
            m_distributor->restartRegularSupplier();
            m_distributor->setNeedleBarClutchInvolved(c.involved);
        });
        const int32_t kind = c.moveInHistory ? USP::eMoveDualLayered : USP::eSewDualLayered;
        m_processor->sewCommands = {command(1.0, 0.0, 2.0), command(-1.0, 0.0, 2.0, -1.0F, kind),
                                    command(1.0, 0.0, 2.0)};
        for (int stitch = 0; stitch < 3; ++stitch)
        {
            relativeWindow();
            absoluteWindow();
        }
        sent();
        onSwc([&] { supplier->startBackSteppingActive(); });
        EXPECT_EQ(sent(), c.backStepping);
        onSwc([&] { supplier->startRegularSewing(); });
        EXPECT_EQ(sent(), c.regularSewing);
    }
}

TEST_F(SWCCoordDistributorTest, SavingAndRestoringTheClutchKeepsItsEnableAndCoupling)
{
    onSwc([this] { m_distributor->setNeedleBarClutchInvolved(true); });
    m_processor->orientationOrSkip = true;
    onSwc([this] { m_distributor->updateNeedleBarClutch(true); });
    EXPECT_EQ(sent(), (Lines{"NBCEnableDeclutch true", "NBCSetNeedleBarClutch 1"}));
    onSwc([this] { m_distributor->saveNeedleBarClutch(); });
    EXPECT_EQ(sent(), (Lines{"NBCSetNeedleBarClutch 0", "NBCEnableDeclutch false"}));
    onSwc([this] { m_distributor->restoreNeedleBarClutch(); });
    EXPECT_EQ(sent(), (Lines{"NBCEnableDeclutch true", "NBCSetNeedleBarClutch 1"}));
}

} // namespace swccoorddistributor
