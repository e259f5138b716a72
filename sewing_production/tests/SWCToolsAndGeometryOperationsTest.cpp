// The pattern-geometry, tools, speed and tension operations, each made on a sewing controller
// thread with a recording sewing controller and a processor answering from tables: what each
// request writes into the processor, what each report publishes, and what the sewing
// controller is asked to do. Expected values are worked out by hand from the rules in the
// comments beside them.
#include "actuators/NPXI/CMsgNPXStateChanged.h"
#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "scripts/tests/CMDITraceCapture.h"
#include "serialisation/SERI/CStringBufferReader.h"
#include "serialisation/SERI/CTextFileInput.h"
#include "serialisation/SERI/CTextFileOutput.h"
#include "sewing_control/SWC/CSwcCombinationStarter.h"
#include "sewing_control/SWC/CSwcConfiguration.h"
#include "sewing_production/SWC/CSwcAxisRegistry.h"
#include "sewing_production/SWC/CSwcLogicalAxis.h"
#include "sewing_production/SWC/SWCInOperationsGeometry.h"
#include "sewing_production/SWC/SWCOutOperationsGeometry.h"
#include "sewing_production/SWC/SWCOutOperationsTools.h"
#include "sewing_production/tests/SWCTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace swcgeometry
{

using namespace PARI;
using Lines = std::vector<std::string>;

CParameterPtr floatParameter(int id, float value, std::optional<float> min = std::nullopt,
                             std::optional<float> max = std::nullopt)
{
    return CParameterPtr(new CParameter(id, new CVariant(value), min ? new CVariant(*min) : nullptr,
                                        max ? new CVariant(*max) : nullptr));
}

CParameterPtr longParameter(int id, int32_t value)
{
    return CParameterPtr(new CParameter(id, new CVariant(value)));
}

CParameterPtr textParameter(int id, const std::string& value)
{
    return CParameterPtr(new CParameter(id, new CVariant(value)));
}

CParameterPtr boolParameter(int id, bool value)
{
    return CParameterPtr(new CParameter(id, new CVariant(value)));
}

// Where the sewing stands: pattern 2, segment 1, action 0.
class CPosition : public SWCTest::CPosition
{
public:
    CPosition()
    {
        pattern = 2;
        segment = 1;
    }
};

// The table processor that also records how each control link and range was written, the
// rewinds, answers segment lengths by segment and overwrites the extent only when it has one.
class CProcessor : public SWCTest::CFakeProcessor
{
public:
    struct SWrite
    {
        CParameterPtr parameter;
        bool reprocess;
        bool notify;
        bool force;
        int layer;
    };
    std::vector<SWrite> writes;
    std::vector<CParameterPtr> ranges;
    Lines rewinds;
    std::optional<double> extentY;
    std::map<int, CParameterPtr> segmentLengths;

    bool setControlLinkValue(const CParameterPtr& parameter, bool reprocess, bool notify,
                             bool force, int layer) override
    {
        writes.push_back({parameter, reprocess, notify, force, layer});
        return CFakeProcessor::setControlLinkValue(parameter, reprocess, notify, force, layer);
    }
    bool setControlLinkRange(const CParameterPtr& parameter, bool, bool, bool) override
    {
        ranges.push_back(parameter);
        return true;
    }
    void getIteratorScaledExtendY(double& extent) override
    {
        if (extentY)
            extent = *extentY;
    }
    PARI::CParameterPtr getControlLinkParameterAt(int id, int pattern, int segment, int) override
    {
        if (id == SEW_SEGMENT_LENGTH && pattern == 0)
        {
            auto it = segmentLengths.find(segment);
            return it == segmentLengths.end() ? CParameterPtr() : it->second;
        }
        return getControlLinkParameter(id);
    }
    bool rewind(int p, int s, int a) override
    {
        rewinds.push_back(SWCTest::arg(p) + "," + SWCTest::arg(s) + "," + SWCTest::arg(a));
        return true;
    }
};

// The recording controller that can also name a common presser-foot recommendation.
class CController : public SWCTest::CRecordingSewingController
{
public:
    std::optional<std::string> common;
    bool getCommonPresserFootRecommendation(std::string& out) override
    {
        SWCTest::CRecordingSewingController::getCommonPresserFootRecommendation(out);
        if (common)
            out = *common;
        return common.has_value();
    }
};

// Subscribes to the ids so that what is published for them is kept as the last value, and
// records the change requests of TAV_FEED_DOG_IS_UP.
class CPeer : public CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
              public CMsgPARChangeParameter::CMsgPARChangeParameterReceiver
{
public:
    CPeer()
    {
        for (int id : {TAV_PRESSER_FOOT_AVAILABLE_NAMES, SEW_PRESSER_FOOT_STANDARD_NAME_SINGLE_MODE,
                       SEW_PRESSER_FOOT_STANDARD_NAME_COMBINATION_MODE,
                       SEW_PRESSER_FOOT_SIDEWAY_MOTION_NAME_COMBINATION_MODE})
            CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::subscribe(id, true);
        CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::subscribe(TAV_FEED_DOG_IS_UP, true);
    }
    void receive(const CMsgPARParameterChanged&) override {}
    void receive(const CMsgPARChangeParameter& message) override
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_requests.push_back(SWCTest::parameterArg(message.getParameter()));
    }
    using CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::receive;
    using CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::receive;

    Lines take()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        Lines lines;
        lines.swap(m_requests);
        return lines;
    }

private:
    std::mutex m_mutex;
    Lines m_requests;
};

class SWCToolsAndGeometryOperationsTest : public MSGITest::CMessagingFixture
{
protected:
    void SetUp() override
    {
        CMessagingFixture::SetUp();
        forgetReports();
        m_swc = std::make_unique<MSGITest::CTestThread>("SWC", 3);
        m_device = std::make_unique<MSGITest::CTestThread>("Device", 4);
        m_processor = std::make_unique<CProcessor>();
        m_configuration = std::make_unique<SWC::CSwcConfiguration>();
        m_controller.configuration = m_configuration.get();
        m_device->run([this] { m_peer = std::make_unique<CPeer>(); });
        onSwc([this] {
            m_starter = std::make_unique<SWC::CSwcCombinationStarter>(&m_controller, m_swc->get());
            m_controller.starter = m_starter.get();
        });
        m_controller.calls.clear();
    }

    void TearDown() override
    {
        onSwc([this] {
            m_operations.clear();
            m_starter.reset();
            SWC::CSwcAxisRegistry::destroyInstance();
        });
        m_device->run([this] { m_peer.reset(); });
        m_recorder.reset();
        m_processor.reset();
        m_device.reset();
        m_swc.reset();
        forgetReports();
        CMessagingFixture::TearDown();
    }

    static void forgetReports()
    {
        NPXI::CMsgNPXStateChanged::resetLastMessage();
        CMsgPARParameterChanged::forgetLastParameters();
        SWC::CSwcLogicalAxis::resetClassWideState();
    }

    void onSwc(const std::function<void()>& fn)
    {
        m_swc->run(fn);
        OXF::waitAllIdle();
    }

    // An operation of the class, made and kept on the sewing controller thread.
    template <class T, class... Args> T& make(Args... args)
    {
        T* made = nullptr;
        onSwc([&] {
            auto operation = std::make_unique<T>(&m_controller, args...);
            made = operation.get();
            m_operations.push_back(std::move(operation));
        });
        m_controller.calls.clear();
        return *made;
    }

    // The controller's calls during fn, and what it was handed as parameters, one line each:
    // "publish 50=B" for publishParameter, the call itself for the rest.
    Lines callsOf(const std::function<void()>& fn)
    {
        Lines lines;
        onSwc([&] {
            m_controller.calls.clear();
            m_controller.m_parameters.clear();
            fn();
            size_t next = 0;
            for (const std::string& call : m_controller.calls)
            {
                const bool handed = call.rfind("publishParameter(", 0) == 0 ||
                                    call.rfind("changePatternOffset(", 0) == 0 ||
                                    call.rfind("applyScale(", 0) == 0;
                if (!handed)
                {
                    lines.push_back(call);
                    continue;
                }
                const std::string name = call.substr(0, call.find('('));
                lines.push_back((name == "publishParameter" ? std::string("publish") : name) + " " +
                                SWCTest::parameterArg(m_controller.m_parameters[next++]));
            }
        });
        return lines;
    }

    // Only the parameters published.
    Lines publishedBy(const std::function<void()>& fn)
    {
        Lines lines = callsOf(fn);
        std::erase_if(lines, [](const std::string& l) { return l.rfind("publish ", 0) != 0; });
        return lines;
    }

    void publish(const CParameterPtr& parameter)
    {
        m_device->run([&] {
            CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
            static_cast<void>(
                static_cast<CMsgPARParameterChanged::Sender&>(sender).send(parameter));
        });
        OXF::waitAllIdle();
    }

    // The needle axis reports its travel in millimetres (a receiver of its moves makes it
    // available).
    void reportNeedleTravel(float low, float high)
    {
        if (!m_recorder)
        {
            m_recorder = std::make_unique<SWCTest::CActuatorRecorder>();
            m_recorder->attach("NPXMoveToPositionMm");
        }
        m_device->run([&] {
            MSGI::TMsgSender<NPXI::CMsgNPXStateChanged> sender;
            sender.send(PARI::CNullableValue<int32_t>(), 100, 200, low, high, 0, 0.0F);
        });
        OXF::waitAllIdle();
    }

    void readConfiguration(const std::map<std::string, std::string>& keys)
    {
        m_configuration = std::make_unique<SWC::CSwcConfiguration>();
        m_controller.configuration = m_configuration.get();
        ASSERT_TRUE(SWCTest::readConfiguration(keys, *m_configuration));
    }

    std::string lastWrite() const
    {
        if (m_processor->writes.empty())
            return "none";
        const CProcessor::SWrite& w = m_processor->writes.back();
        return SWCTest::parameterArg(w.parameter) + " " + SWCTest::arg(w.reprocess) + " " +
               SWCTest::arg(w.notify) + " " + SWCTest::arg(w.force) + " " + SWCTest::arg(w.layer);
    }

    std::unique_ptr<MSGITest::CTestThread> m_swc;
    std::unique_ptr<MSGITest::CTestThread> m_device;
    std::unique_ptr<CProcessor> m_processor;
    std::unique_ptr<SWC::CSwcConfiguration> m_configuration;
    std::unique_ptr<SWCTest::CActuatorRecorder> m_recorder;
    std::unique_ptr<CPeer> m_peer;
    CController m_controller;
    std::unique_ptr<SWC::CSwcCombinationStarter> m_starter;
    std::vector<std::unique_ptr<SWC::CSwcInOutOperation>> m_operations;
};

// ---- in-operations ----

// A change larger than 0.01 moves the length by at least the current segment's extent in Y
// (0.3 without a segment), in the direction asked for, from the processor's value.
TEST_F(SWCToolsAndGeometryOperationsTest, TaperingMovesByAtLeastTheCurrentSegmentsExtent)
{
    struct SCase
    {
        float requested;
        std::optional<float> current;
        std::optional<double> extent;
        const char* written;
    };
    const SCase cases[] = {
        {10.0F, 10.005F, 1.5, "177=10 true true false 2"},          // |d| = 0.005: as asked
        {10.2F, 10.0F, 1.5, "177=11.5 true true false 2"},          // 0.2 widened to 1.5
        {9.9F, 10.0F, 1.5, "177=8.5 true true false 2"},            // -0.1 widened to -1.5
        {10.2F, 10.0F, std::nullopt, "177=10.3 true true false 2"}, // the step alone
        {10.2F, std::nullopt, 1.5, "177=10.2 true true false 2"},   // no link: unwidened
    };
    auto& tapering = make<SWC::CInOpPatternTaperingLength>();
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.requested);
        m_processor->controlLinks.clear();
        if (c.current)
            m_processor->controlLinks[SEW_PATTERN_TAPERING_LENGTH] =
                floatParameter(SEW_PATTERN_TAPERING_LENGTH, *c.current);
        m_processor->extentY = c.extent;
        EXPECT_EQ(callsOf([&] {
                      tapering.notifyChange(
                          floatParameter(SEW_PATTERN_TAPERING_LENGTH, c.requested));
                  }),
                  (Lines{"updateSnapshot(false,-1)"}));
        std::string expected = c.written;
        expected.replace(0, 3, std::to_string(SEW_PATTERN_TAPERING_LENGTH));
        EXPECT_EQ(lastWrite(), expected);
    }
}

// Single mode ignores the four offsets; in combination mode a rotated combination drops the
// balances and hands X and Y over as bare values; then the link is rewritten with force.
TEST_F(SWCToolsAndGeometryOperationsTest, PatternOffsetsReachTheStitchManagerOnlyInCombinationMode)
{
    struct SCase
    {
        const char* name;
        bool combination;
        std::optional<float> angle;
        int id;
        bool link;
        Lines calls;
        const char* written;
    };
    const std::string x = std::to_string(SEW_CHANGE_PATTERN_OFFSET_X);
    const std::string bx = std::to_string(SEW_CHANGE_PATTERN_OFFSET_BALANCE_X);
    const SCase cases[] = {
        {"single",
         false,
         std::nullopt,
         SEW_CHANGE_PATTERN_OFFSET_X,
         true,
         {"isCombinationMode()"},
         "none"},
        {"balance at 30",
         true,
         30.0F,
         SEW_CHANGE_PATTERN_OFFSET_BALANCE_X,
         true,
         {"isCombinationMode()"},
         "none"},
        {"balance at 0",
         true,
         0.0F,
         SEW_CHANGE_PATTERN_OFFSET_BALANCE_X,
         true,
         {"isCombinationMode()", "changePatternOffset " + bx + "=3"},
         "=7 true true true 2"},
        {"X at 30",
         true,
         30.0F,
         SEW_CHANGE_PATTERN_OFFSET_X,
         true,
         {"isCombinationMode()", "changePatternOffset " + x + "=3"},
         "=7 true true true 2"},
        {"X without a link",
         true,
         std::nullopt,
         SEW_CHANGE_PATTERN_OFFSET_X,
         false,
         {"isCombinationMode()", "changePatternOffset " + x + "=3"},
         "none"},
    };
    auto& offsets = make<SWC::CInOpChangePatternOffset>();
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_controller.answers["isCombinationMode"] = c.combination;
        m_processor->controlLinks.clear();
        m_processor->writes.clear();
        if (c.angle)
            m_processor->controlLinks[SEW_COMBINATION_ORIENTATION_ANGLE] =
                floatParameter(SEW_COMBINATION_ORIENTATION_ANGLE, *c.angle);
        if (c.link)
            m_processor->controlLinks[c.id] = longParameter(c.id, 7);
        const CParameterPtr request(new CParameter(
            c.id, new CVariant(int32_t{3}), new CVariant(int32_t{-10}), new CVariant(int32_t{10})));
        EXPECT_EQ(callsOf([&] { offsets.notifyChange(request); }), c.calls);
        const std::string written = c.written;
        EXPECT_EQ(lastWrite(), written == "none" ? written : std::to_string(c.id) + written);
    }
}

// Offset X is not written while a combination is sewn; a change of the scale is added to the
// control link, within its limits, only while X changes are allowed; a new cutting-space width
// is left to the generic in-operation.
TEST_F(SWCToolsAndGeometryOperationsTest, XChangesWaitWhileACombinationIsSewn)
{
    auto& offset = make<SWC::CInOpOffsetX>();
    auto& scale = make<SWC::CInOpScaleXY>();
    auto& width = make<SWC::CInOpPatternCuttingSpaceWidth>();
    m_processor->controlLinks[SEW_SCALE_X] = floatParameter(SEW_SCALE_X, 1.0F, 0.5F, 2.0F);
    for (bool running : {true, false})
    {
        SCOPED_TRACE(running);
        m_controller.answers["isMachineRunning"] = running;
        m_controller.answers["isCombinationMode"] = true;
        m_processor->writes.clear();
        onSwc([&] {
            offset.notifyChange(floatParameter(SEW_OFFSET_X, 1.5F));
            scale.notifyRelativeChange(floatParameter(SEW_SCALE_X, 0.25F));
            width.notifyChange(floatParameter(SEW_PATTERN_CUTTING_SPACE_WIDTH, 2.0F));
        });
        Lines written;
        for (const CProcessor::SWrite& w : m_processor->writes)
            written.push_back(SWCTest::parameterArg(w.parameter));
        EXPECT_EQ(written, running ? Lines{}
                                   : (Lines{std::to_string(SEW_OFFSET_X) + "=1.5",
                                            std::to_string(SEW_SCALE_X) + "=1.25"}));
    }
    // 1.25 + 1.0 leaves the limit 2.0.
    onSwc([&] { scale.notifyRelativeChange(floatParameter(SEW_SCALE_X, 1.0F)); });
    EXPECT_EQ(SWCTest::parameterArg(m_processor->writes.back().parameter),
              std::to_string(SEW_SCALE_X) + "=2");
}

// The mirror is written and the current pattern restarted; the combination is reloaded and
// rewound to that pattern only once the processor has processed.
TEST_F(SWCToolsAndGeometryOperationsTest, AHorizontalMirrorReloadsTheCombinationOnlyOnceProcessed)
{
    CPosition position;
    m_processor->iterator = &position;
    auto& mirror = make<SWC::CInOpMirrorHorizontal>();
    for (bool processed : {false, true})
    {
        SCOPED_TRACE(processed);
        m_controller.answers["getCurrentCombination"] = processed;
        m_processor->rewinds.clear();
        Lines expected = {"getCombinationStarter()", "beginRewind(true)", "restartSegment()",
                          "finishRewind()", "getCurrentCombination(_)"};
        if (processed)
            expected.push_back("reselectCombination(_)");
        EXPECT_EQ(callsOf([&] {
                      mirror.notifyChange(boolParameter(SEW_COMBINATION_MIRROR_HORIZONTAL, true));
                  }),
                  expected);
        EXPECT_EQ(m_processor->rewinds,
                  processed ? (Lines{"2,-1,-1", "2,-1,-1"}) : Lines{"2,-1,-1"});
        EXPECT_EQ(lastWrite(),
                  std::to_string(SEW_COMBINATION_MIRROR_HORIZONTAL) + "=true true true false 2");
    }
}

// The allowed range's ends give the width; the tolerance (at most the width) is kept inside
// when the needle travels further than the width, added otherwise. A list that cannot be read
// as ascending pairs writes nothing and is traced; the tool check runs in every case.
TEST_F(SWCToolsAndGeometryOperationsTest, TheAllowedNeedleBarRangeBecomesTheRestrictedRange)
{
    struct SCase
    {
        const char* name;
        std::vector<double> list;
        const char* tolerance;
        float travel;
        const char* limits;
    };
    const SCase cases[] = {
        {"inside the travel", {-2.0, 2.0}, "0.5", 9.0F, "-1.75 1.75"},     // (4 - 0.5) / 2
        {"tolerance cut to the width", {-2.0, 2.0}, "6", 9.0F, "0 0"},     // (4 - 4) / 2
        {"wider than the travel", {-2.0, 2.0}, "0.5", 3.0F, "-2.25 2.25"}, // (4 + 0.5) / 2
        {"two ranges", {-3.0, -1.0, 1.0, 3.0}, "0", 9.0F, "-3 3"},
        {"empty", {}, "0.5", 9.0F, "0 0"},
        {"descending", {2.0, -2.0}, "0.5", 9.0F, "none"},
        {"odd count", {-2.0, 0.0, 2.0}, "0.5", 9.0F, "none"},
    };
    auto& range = make<SWC::CInOpAllowedNeedleBarRange>();
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        readConfiguration({{"RestrictedRangeXTolerance", c.tolerance}});
        reportNeedleTravel(-c.travel / 2.0F, c.travel / 2.0F);
        m_processor->ranges.clear();
        m_controller.answers["checkCollision"] = true;
        CMDITest::CTraceCapture traces;
        const bool readable = std::string(c.limits) != "none";
        Lines expected = {"checkCollision()", "setNeedleBarRangeCondition(true)",
                          "updateSnapshot(false,-1)", "setMaxDifferenceCoords(false)"};
        if (readable)
            expected.insert(expected.begin(), "getConfiguration()");
        EXPECT_EQ(callsOf([&] {
                      range.notifyChange(CParameterPtr(
                          new CParameter(TAV_ALLOWED_NEEDLE_BAR_RANGE, new CVariant(c.list))));
                  }),
                  expected);
        std::string limits = "none";
        if (!m_processor->ranges.empty())
        {
            const CParameterPtr& r = m_processor->ranges.back();
            EXPECT_EQ(r->getId(), SEW_RESTRICTED_RANGE_X);
            EXPECT_FLOAT_EQ(r->getValue(TEMP, true)->getFloat(), 0.0F);
            limits = SWCTest::arg(r->getMin()->getDouble()) + " " +
                     SWCTest::arg(r->getMax()->getDouble());
        }
        EXPECT_EQ(limits, c.limits);
        EXPECT_EQ(traces.takeContaining("not an ascending list of pairs") != "", !readable);
    }
    // Without a value the range is ignored.
    EXPECT_EQ(callsOf([&] {
                  range.notifyChange(CParameterPtr(new CParameter(TAV_ALLOWED_NEEDLE_BAR_RANGE)));
              }),
              Lines{});
}

// ---- pattern-geometry out-operations ----

std::string id(int parameterId)
{
    return std::to_string(parameterId);
}

// A balance is published only while an offset is set; otherwise both balances are written 0
// and published empty. Leaving an offset also leaves its balance.
TEST_F(SWCToolsAndGeometryOperationsTest, PatternOffsetsPublishTheirBalanceOnlyWhileAnOffsetIsSet)
{
    CPosition position;
    m_processor->iterator = &position;
    auto& offsets = make<SWC::COutOpChangePatternOffset>();
    const std::string bx = id(SEW_CHANGE_PATTERN_OFFSET_BALANCE_X);
    const std::string by = id(SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y);
    m_processor->controlLinks[SEW_CHANGE_PATTERN_OFFSET_X] =
        longParameter(SEW_CHANGE_PATTERN_OFFSET_X, 0);
    m_processor->controlLinks[SEW_CHANGE_PATTERN_OFFSET_Y] =
        longParameter(SEW_CHANGE_PATTERN_OFFSET_Y, 0);
    m_processor->controlLinks[SEW_CHANGE_PATTERN_OFFSET_BALANCE_X] =
        longParameter(SEW_CHANGE_PATTERN_OFFSET_BALANCE_X, 1);
    EXPECT_EQ(callsOf([&] { offsets.onCLChangeValue(SEW_CHANGE_PATTERN_OFFSET_BALANCE_X); }),
              (Lines{"activateVFByParameter(" + bx + ",false)", "publish " + bx,
                     "activateVFByParameter(" + by + ",false)", "publish " + by}));
    ASSERT_EQ(m_processor->writes.size(), 2u);
    EXPECT_EQ(SWCTest::parameterArg(m_processor->writes[0].parameter), bx + "=0");
    EXPECT_EQ(lastWrite(), by + "=0 false false false 2");

    m_processor->controlLinks[SEW_CHANGE_PATTERN_OFFSET_X] =
        longParameter(SEW_CHANGE_PATTERN_OFFSET_X, 2);
    m_processor->controlLinks[SEW_CHANGE_PATTERN_OFFSET_BALANCE_X] =
        longParameter(SEW_CHANGE_PATTERN_OFFSET_BALANCE_X, 1);
    EXPECT_EQ(callsOf([&] { offsets.onCLChangeValue(SEW_CHANGE_PATTERN_OFFSET_BALANCE_X); }),
              (Lines{"updateSnapshot(false,2)", "publish " + bx + "=1"}));

    const std::string y = id(SEW_CHANGE_PATTERN_OFFSET_Y);
    EXPECT_EQ(callsOf([&] { offsets.onCLExitScope(SEW_CHANGE_PATTERN_OFFSET_Y); }),
              (Lines{"activateVFByParameter(" + y + ",false)", "publish " + y,
                     "activateVFByParameter(" + by + ",false)", "publish " + by}));
}

// The minimum is the two tapers of pattern 0 (segments 0 and 2, each at least one step) and
// one step; the length is put on the step grid within it and written back quietly.
TEST_F(SWCToolsAndGeometryOperationsTest, TheTaperingLengthKeepsItsMinimum)
{
    struct SCase
    {
        const char* name;
        std::optional<float> start;
        std::optional<float> end;
        float length;
        std::optional<float> max;
        double written[3]; // value minimum maximum
    };
    const SCase cases[] = {
        // 1.0 + 0.3 + max(0.1, 0.3) = 1.6; 5.0 on the 0.3 grid is 5.1.
        {"both tapers", 1.0F, 0.1F, 5.0F, std::nullopt, {5.1, 1.6, 10000.0}},
        // The step alone; 0.1 rounds to 0 and is raised to the minimum.
        {"no tapers", std::nullopt, std::nullopt, 0.1F, std::nullopt, {0.3, 0.3, 10000.0}},
        // 8.1 on the grid, cut to the maximum.
        {"above the maximum", 1.0F, 0.1F, 8.0F, 6.0F, {6.0, 1.6, 6.0}},
    };
    auto& tapering = make<SWC::COutOpPatternTaperingLength>();
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_processor->segmentLengths.clear();
        if (c.start)
            m_processor->segmentLengths[0] = floatParameter(SEW_SEGMENT_LENGTH, *c.start);
        if (c.end)
            m_processor->segmentLengths[2] = floatParameter(SEW_SEGMENT_LENGTH, *c.end);
        m_processor->controlLinks[SEW_PATTERN_TAPERING_LENGTH] =
            floatParameter(SEW_PATTERN_TAPERING_LENGTH, c.length, std::nullopt, c.max);
        const std::string t = id(SEW_PATTERN_TAPERING_LENGTH);
        EXPECT_EQ(callsOf([&] { tapering.onCLChangeValue(SEW_PATTERN_TAPERING_LENGTH); }),
                  (Lines{"publish " + t + "=" + SWCTest::arg(static_cast<double>(c.length)),
                         "updateCurrentStitch(-1,false)", "updateSnapshot(false,-1)"}));
        const CProcessor::SWrite& w = m_processor->writes.back();
        EXPECT_FALSE(w.reprocess || w.notify || w.force);
        // Sums in float: 1.0 + 0.3 + 0.3 may land a few millionths below 1.6.
        EXPECT_NEAR(w.parameter->getValue(TEMP, true)->getDouble(), c.written[0], 1e-4);
        EXPECT_NEAR(w.parameter->getMin()->getDouble(), c.written[1], 1e-4);
        EXPECT_NEAR(w.parameter->getMax()->getDouble(), c.written[2], 1e-4);
    }
    // Without a control link there is nothing to keep.
    m_processor->controlLinks.clear();
    m_processor->writes.clear();
    onSwc([&] { tapering.onCLChangeValue(SEW_PATTERN_TAPERING_LENGTH); });
    EXPECT_TRUE(m_processor->writes.empty());
}

// A vertical mirror restarts at its level; of the horizontal ones the combination's restarts
// nothing (its in-operation reloads the combination). Both publish what they hold.
TEST_F(SWCToolsAndGeometryOperationsTest, MirrorsRestartProcessingAtTheirLevel)
{
    CPosition position;
    m_processor->iterator = &position;
    auto& vertical = make<SWC::COutOpMirrorVertical>();
    auto& horizontal = make<SWC::COutOpMirrorHorizontal>();
    m_processor->controlLinks[SEW_OFFSET_X] = floatParameter(SEW_OFFSET_X, 1.5F);
    struct SCase
    {
        SWC::COutOperation* operation;
        int id;
        Lines rewinds;
    };
    const SCase cases[] = {
        {&vertical, SEW_COMBINATION_MIRROR_VERTICAL, {"-1,-1,-1"}},
        {&vertical, SEW_PATTERN_MIRROR_VERTICAL, {"2,-1,-1"}},
        {&vertical, SEW_SEGMENT_MIRROR_VERTICAL, {"2,1,-1"}},
        {&horizontal, SEW_COMBINATION_MIRROR_HORIZONTAL, {}},
        {&horizontal, SEW_PATTERN_MIRROR_HORIZONTAL, {"2,-1,-1"}},
        {&horizontal, SEW_SEGMENT_MIRROR_HORIZONTAL, {"2,1,-1"}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.id);
        m_processor->rewinds.clear();
        m_processor->controlLinks[c.id] = boolParameter(c.id, true);
        const Lines published = publishedBy([&] { c.operation->onCLChangeValue(c.id); });
        EXPECT_EQ(m_processor->rewinds, c.rewinds);
        Lines expected = {"publish " + id(c.id) + "=true"};
        if (c.operation == &horizontal)
            expected.insert(expected.begin(), "publish " + id(SEW_OFFSET_X) + "=1.5");
        EXPECT_EQ(published, expected);
        EXPECT_EQ(m_controller.calls.back(), "setMaxDifferenceCoords(false)");
    }
}

// The scale is fitted to the needle's steps (100 steps: 0.01), handed to the sewing run and
// published; entering the scope of X clears the stored scale first and switches its machine
// function on.
TEST_F(SWCToolsAndGeometryOperationsTest, TheScaleIsPublishedFittedAndHandedToTheSewingRun)
{
    CPosition position;
    m_processor->iterator = &position;
    readConfiguration({{"FitScaleXToResolution", "1"}});
    reportNeedleTravel(-4.5F, 4.5F);
    auto& scale = make<SWC::COutOpScaleXY>();
    const std::string x = id(SEW_SCALE_X);
    m_processor->controlLinks[SEW_SCALE_X] = floatParameter(SEW_SCALE_X, 1.013F, 0.5F, 2.0F);
    EXPECT_EQ(callsOf([&] { scale.onCLEnterScope(SEW_SCALE_X); }),
              (Lines{"clearStoredValue()", "getConfiguration()", "applyScale " + x + "=1.01",
                     "updateCurrentStitch(" + x + ",false)", "updateSnapshot(false,2)",
                     "publish " + x + "=1.01", "activateVFByParameter(" + x + ",true)"}));
    // Without a control link nothing is published, but the stitch and snapshot follow.
    m_processor->controlLinks.clear();
    EXPECT_EQ(callsOf([&] { scale.onCLChangeValue(SEW_SCALE_X); }),
              (Lines{"updateCurrentStitch(" + x + ",false)", "updateSnapshot(false,2)"}));
}

// Orientation and balance in X mean nothing without a fabric feed in X. With one, the
// orientation reaches the directional-sewing strategy; a pattern of type 44 shows no angle.
TEST_F(SWCToolsAndGeometryOperationsTest, OrientationAndBalanceFollowOnlyWithAFabricFeedX)
{
    auto& orientation = make<SWC::COutOpOrientationAngle>();
    auto& balance = make<SWC::COutOpBalanceX>();
    const std::string a = id(SEW_PATTERN_ORIENTATION_ANGLE);
    m_processor->controlLinks[SEW_PATTERN_ORIENTATION_ANGLE] =
        floatParameter(SEW_PATTERN_ORIENTATION_ANGLE, 30.0F);
    m_processor->controlLinks[SEW_BALANCE_X] = floatParameter(SEW_BALANCE_X, 0.5F);
    m_controller.answers["hasFabricFeedX"] = false;
    EXPECT_EQ(callsOf([&] {
                  orientation.onCLEnterScope(SEW_PATTERN_ORIENTATION_ANGLE);
                  orientation.onCLExitScope(SEW_PATTERN_ORIENTATION_ANGLE);
                  balance.onCLChangeValue(SEW_BALANCE_X);
              }),
              (Lines{"hasFabricFeedX()", "hasFabricFeedX()", "hasFabricFeedX()"}));

    m_controller.answers["hasFabricFeedX"] = true;
    const Lines follow = {"hasFabricFeedX()",
                          "updateSidewayMotionAndBalance(false)",
                          "setNeedleBarClutchInvolved(false)",
                          "updateCurrentStitch(" + a + ",false)",
                          "updateSnapshot(false,-1)",
                          "setMaxDifferenceCoords(false)",
                          "setNeedleBarClutchInvolved(false)",
                          "setOrientation(" + a + "=30)"};
    for (bool type44 : {false, true})
    {
        SCOPED_TRACE(type44);
        m_processor->stateOutputs[SEW_PATTERN_TYPE] =
            longParameter(SEW_PATTERN_TYPE, type44 ? 44 : 1);
        Lines expected = follow;
        if (type44)
            expected.insert(expected.end(),
                            {"activateVFByParameter(" + a + ",false)", "publish " + a});
        else
            expected.insert(expected.end(),
                            {"publish " + a + "=30", "activateVFByParameter(" + a + ",true)"});
        EXPECT_EQ(callsOf([&] { orientation.onCLEnterScope(SEW_PATTERN_ORIENTATION_ANGLE); }),
                  expected);
    }
    EXPECT_EQ(publishedBy([&] { balance.onCLChangeValue(SEW_BALANCE_X); }),
              (Lines{"publish " + id(SEW_BALANCE_X) + "=0.5"}));
}

// The snapshot operation refreshes the current pattern, or none in particular; a state
// output's change of scope only publishes.
TEST_F(SWCToolsAndGeometryOperationsTest, TheSnapshotOperationRefreshesItsPattern)
{
    CPosition position;
    m_processor->iterator = &position;
    auto& current = make<SWC::COutOpUpdateSnapShot>(false);
    auto& whole = make<SWC::COutOpUpdateSnapShot>(true);
    const std::string o = id(SEW_OFFSET_X);
    m_processor->controlLinks[SEW_OFFSET_X] = floatParameter(SEW_OFFSET_X, 1.0F);
    m_processor->stateOutputs[SEW_OFFSET_X] = floatParameter(SEW_OFFSET_X, 1.0F);
    EXPECT_EQ(callsOf([&] { current.onCLChangeValue(SEW_OFFSET_X); }),
              (Lines{"updateCurrentStitch(" + o + ",false)", "updateSnapshot(false,2)",
                     "publish " + o + "=1"}));
    EXPECT_EQ(callsOf([&] { whole.onSOChangeValue(SEW_OFFSET_X); }),
              (Lines{"updateCurrentStitch(" + o + ",false)", "updateSnapshot(false,-1)",
                     "publish " + o + "=1"}));
    EXPECT_EQ(callsOf([&] { whole.onSOChangeScope(SEW_OFFSET_X); }),
              (Lines{"publish " + o + "=1"}));
}

// ---- tools, speed and tension ----

// The current presser foot: the sideways-motion foot when the pattern moves sideways, else a
// recommendation all patterns share, else the pattern's, which combination mode replaces by
// its standard foot and single mode only when none of it is available. Each reduced to the
// names available.
TEST_F(SWCToolsAndGeometryOperationsTest, ThePresserFootIsChosenFromWhatIsAvailable)
{
    struct SCase
    {
        const char* name;
        bool combination;
        std::map<int, std::string> published;
        bool sideways;
        std::optional<std::string> common;
        const char* chosen;
    };
    const int available = TAV_PRESSER_FOOT_AVAILABLE_NAMES;
    const int single = SEW_PRESSER_FOOT_STANDARD_NAME_SINGLE_MODE;
    const int combi = SEW_PRESSER_FOOT_STANDARD_NAME_COMBINATION_MODE;
    const int sideway = SEW_PRESSER_FOOT_SIDEWAY_MOTION_NAME_COMBINATION_MODE;
    const SCase cases[] = {
        {"two of three available", false, {{available, "B2 C3"}}, false, std::nullopt, "B2,C3"},
        {"none available", false, {{available, "X"}}, false, std::nullopt, "1"},
        {"none available, standard",
         false,
         {{available, "X"}, {single, "5"}},
         false,
         std::nullopt,
         "5"},
        {"combination", true, {{available, "B2"}, {combi, "7"}}, false, std::nullopt, "7"},
        {"combination, no standard", true, {{available, "B2"}}, false, std::nullopt, "1"},
        {"sideways motion", true, {{available, "T"}, {sideway, "S,T"}}, true, std::nullopt, "T"},
        {"sideways foot, no motion",
         false,
         {{available, "B2"}, {sideway, "S"}},
         false,
         std::nullopt,
         "B2"},
        {"common", true, {{available, "C3 D"}, {combi, "7"}}, false, std::string("C3,D,E"), "C3,D"},
        {"nothing published", false, {}, false, std::nullopt, "1"},
    };
    auto& tools = make<SWC::COutOpSewingToolNotification>();
    m_processor->controlLinks[TAV_PRESSER_FOOT_RECOMMENDATION] =
        textParameter(TAV_PRESSER_FOOT_RECOMMENDATION, "A1,B2,C3");
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CMsgPARParameterChanged::forgetLastParameters();
        for (const auto& [key, text] : c.published)
            publish(textParameter(key, text));
        m_controller.answers["isCombinationMode"] = c.combination;
        m_controller.answers["hasSidewayMotion"] = c.sideways;
        m_controller.common = c.common;
        const Lines calls =
            callsOf([&] { tools.onCLChangeValue(TAV_PRESSER_FOOT_RECOMMENDATION); });
        EXPECT_EQ(std::vector<std::string>(calls.end() - 2, calls.end()),
                  (Lines{"publish " + id(TAV_CURRENT_PRESSER_FOOT_NAME) + "=" + c.chosen,
                         "publish " + id(TAV_PRESSER_FOOT_RECOMMENDATION) + "=" + c.chosen}));
        // The sideways motion is asked for the current pattern in single mode only.
        const bool asked = std::find(calls.begin(), calls.end(),
                                     std::string("hasSidewayMotion(") +
                                         (c.combination ? "false" : "true") + ")") != calls.end();
        EXPECT_EQ(asked, c.published.count(sideway) == 1);
    }
    // The other lists are published with their available entries; the recommendation's state
    // output and every change of range publish nothing.
    CMsgPARParameterChanged::forgetLastParameters();
    publish(textParameter(available, "90 B2"));
    m_processor->stateOutputs[TAV_NEEDLE_ALTERNATIVES] =
        textParameter(TAV_NEEDLE_ALTERNATIVES, "80,90");
    m_processor->stateOutputs[TAV_PRESSER_FOOT_RECOMMENDATION] =
        textParameter(TAV_PRESSER_FOOT_RECOMMENDATION, "B2");
    EXPECT_EQ(publishedBy([&] {
                  tools.onSOEnterScope(TAV_NEEDLE_ALTERNATIVES);
                  tools.onSOChangeValue(TAV_PRESSER_FOOT_RECOMMENDATION);
                  tools.onCLChangeRange(TAV_PRESSER_FOOT_RECOMMENDATION);
                  tools.onSOChangeRange(TAV_NEEDLE_ALTERNATIVES);
              }),
              (Lines{"publish " + id(TAV_NEEDLE_ALTERNATIVES) + "=90"}));
    // Without the recommendation's control link nothing is chosen.
    m_processor->controlLinks.clear();
    EXPECT_EQ(callsOf([&] { tools.onCLChangeValue(TAV_PRESSER_FOOT_RECOMMENDATION); }), Lines{});
}

// The speed limit: the lower of value and maximum, sent once; either alone limits, neither
// lifts the limit; leaving the scope lifts it, and the next entry applies it again.
TEST_F(SWCToolsAndGeometryOperationsTest, TheSpeedLimitFollowsThePattern)
{
    struct SStep
    {
        const char* name;
        std::optional<int32_t> value;
        std::optional<int32_t> max;
        bool exit;
        Lines calls;
    };
    const SStep steps[] = {
        {"900 below 700", 900, 700, false, {"setSpeedRestriction(700)"}},
        {"the same again", 900, 700, false, {}},
        {"leaving", std::nullopt, std::nullopt, true, {"revokeSpeedRestriction()"}},
        {"entering again", 900, 700, false, {"setSpeedRestriction(700)"}},
        {"no maximum", 900, std::nullopt, false, {"setSpeedRestriction(900)"}},
        {"no value", std::nullopt, 700, false, {"setSpeedRestriction(700)"}},
        {"neither", std::nullopt, std::nullopt, false, {"revokeSpeedRestriction()"}},
    };
    auto& speed = make<SWC::COutOpSewingSpeed>();
    auto speedCalls = [&](const std::function<void()>& fn) {
        Lines calls = callsOf(fn);
        std::erase_if(calls,
                      [](const std::string& l) { return l.find("Speed") == std::string::npos; });
        return calls;
    };
    for (const SStep& s : steps)
    {
        SCOPED_TRACE(s.name);
        m_processor->controlLinks[SEW_MAX_SPEED] =
            CParameterPtr(new CParameter(SEW_MAX_SPEED, s.value ? new CVariant(*s.value) : nullptr,
                                         nullptr, s.max ? new CVariant(*s.max) : nullptr));
        EXPECT_EQ(speedCalls([&] {
                      if (s.exit)
                          speed.onCLExitScope(SEW_MAX_SPEED);
                      else
                          speed.onCLChangeValue(SEW_MAX_SPEED);
                  }),
                  s.calls);
    }
    readConfiguration({{"IgnoreSpeedRestrictions", "1"}});
    m_processor->controlLinks[SEW_MAX_SPEED] = CParameterPtr(new CParameter(
        SEW_MAX_SPEED, new CVariant(int32_t{900}), nullptr, new CVariant(int32_t{700})));
    EXPECT_EQ(speedCalls([&] {
                  speed.onCLChangeValue(SEW_MAX_SPEED);
                  speed.onCLChangeValue(SEW_MAX_SPEED);
              }),
              (Lines{"revokeSpeedRestriction()", "revokeSpeedRestriction()"}));
}

// The default tension replaces the pattern's (with its limits, forced, DEFAULT layer) on
// entering or changing scope when configured, taken at the nearer limit when it lies beyond the
// link's; the axis recomputes on every change.
TEST_F(SWCToolsAndGeometryOperationsTest, TheThreadTensionTakesTheDefaultWhenConfigured)
{
    auto& tension = make<SWC::COutOpThreadTension>();
    const std::string t = id(SEW_THREAD_TENSION);
    struct SCase
    {
        bool useDefault;
        const char* configured;
        const char* written; // empty: nothing written
        const char* published;
    };
    // The pattern's link holds 3 within [1, 9].
    const SCase cases[] = {{false, "4.5", "", "=3"},
                           {true, "4.5", "=4.5", "=4.5"},
                           {true, "12", "=9", "=9"},
                           {true, "0.2", "=1", "=1"}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.useDefault ? "on " : "off ") + c.configured);
        readConfiguration({{"UseDefaultThreadTension", c.useDefault ? "1" : "0"},
                           {"DefaultThreadTension", c.configured}});
        m_processor->writes.clear();
        m_processor->controlLinks[SEW_THREAD_TENSION] =
            floatParameter(SEW_THREAD_TENSION, 3.0F, 1.0F, 9.0F);
        const Lines published = publishedBy([&] { tension.onCLEnterScope(SEW_THREAD_TENSION); });
        EXPECT_EQ(published, (Lines{"publish " + t + c.published}));
        EXPECT_EQ(m_controller.calls.back(), "updateThreadTension()");
        if (*c.written != '\0')
        {
            EXPECT_EQ(lastWrite(), t + c.written + " true true true 0");
            EXPECT_FLOAT_EQ(m_processor->writes.back().parameter->getMin()->getFloat(), 1.0F);
            EXPECT_FLOAT_EQ(m_processor->writes.back().parameter->getMax()->getFloat(), 9.0F);
        }
        else
        {
            EXPECT_TRUE(m_processor->writes.empty());
        }
        m_processor->writes.clear();
        EXPECT_EQ(callsOf([&] { tension.onCLChangeValue(SEW_THREAD_TENSION); }).back(),
                  "updateThreadTension()");
        EXPECT_TRUE(m_processor->writes.empty());
    }
}

// The strategies reach the sewing controller as the pattern reports them, null when it
// reports none; the tie-up strategy only with a value, and null when leaving its scope.
TEST_F(SWCToolsAndGeometryOperationsTest, StrategiesReachTheSewingController)
{
    auto& tensionStrategy = make<SWC::COutOpThreadTensionStrategy>();
    auto& directional = make<SWC::COutOpThreadTensionStrategyDirectionalSewing>();
    auto& tieUp = make<SWC::COutOpTieUpStrategy>();
    auto handed = [&](const std::function<void()>& fn) {
        Lines calls = callsOf(fn);
        std::erase_if(calls,
                      [](const std::string& l) { return l.find("Strategy") == std::string::npos; });
        return calls;
    };
    const std::string ts = id(SEW_THREAD_TENSION_STRATEGY);
    const std::string ds = id(SEW_THREAD_TENSION_STRATEGY_DIRECTIONAL_SEWING);
    const std::string tu = id(SEW_PATTERN_TIE_UP_STRATEGY);
    m_processor->stateOutputs[SEW_THREAD_TENSION_STRATEGY] =
        longParameter(SEW_THREAD_TENSION_STRATEGY, 4);
    m_processor->stateOutputs[SEW_THREAD_TENSION_STRATEGY_DIRECTIONAL_SEWING] =
        longParameter(SEW_THREAD_TENSION_STRATEGY_DIRECTIONAL_SEWING, 5);
    m_processor->stateOutputs[SEW_PATTERN_TIE_UP_STRATEGY] =
        longParameter(SEW_PATTERN_TIE_UP_STRATEGY, 2);
    EXPECT_EQ(handed([&] {
                  tensionStrategy.onSOEnterScope(SEW_THREAD_TENSION_STRATEGY);
                  directional.onSOChangeScope(SEW_THREAD_TENSION_STRATEGY_DIRECTIONAL_SEWING);
                  tieUp.onSOEnterScope(SEW_PATTERN_TIE_UP_STRATEGY);
              }),
              (Lines{"setThreadTensionStrategy(" + ts + "=4)",
                     "setThreadTensionStrategyDirectionalSewing(" + ds + "=5)",
                     "setTieUpStrategy(" + tu + "=2)"}));
    m_processor->stateOutputs.clear();
    m_processor->stateOutputs[SEW_PATTERN_TIE_UP_STRATEGY] =
        CParameterPtr(new CParameter(SEW_PATTERN_TIE_UP_STRATEGY));
    EXPECT_EQ(handed([&] {
                  tensionStrategy.onSOExitScope(SEW_THREAD_TENSION_STRATEGY);
                  directional.onSOExitScope(SEW_THREAD_TENSION_STRATEGY_DIRECTIONAL_SEWING);
                  tieUp.onSOChangeValue(SEW_PATTERN_TIE_UP_STRATEGY);
                  tieUp.onSOExitScope(SEW_PATTERN_TIE_UP_STRATEGY);
              }),
              (Lines{"setThreadTensionStrategy(null)",
                     "setThreadTensionStrategyDirectionalSewing(null)", "setTieUpStrategy(null)"}));
}

// A pattern that needs the feed dog inactive requests it down, one that does not requests it
// up, and leaving the scope requests it up.
TEST_F(SWCToolsAndGeometryOperationsTest, ThePatternRequestsTheFeedDogPosition)
{
    auto& feedDog = make<SWC::COutOpPatternNeedsFeedDogInactive>();
    const std::string up = id(TAV_FEED_DOG_IS_UP);
    m_processor->stateOutputs[SEW_PATTERN_NEEDS_FEED_DOG_INACTIVE] =
        boolParameter(SEW_PATTERN_NEEDS_FEED_DOG_INACTIVE, true);
    onSwc([&] { feedDog.onSOEnterScope(SEW_PATTERN_NEEDS_FEED_DOG_INACTIVE); });
    m_processor->stateOutputs[SEW_PATTERN_NEEDS_FEED_DOG_INACTIVE] =
        boolParameter(SEW_PATTERN_NEEDS_FEED_DOG_INACTIVE, false);
    onSwc([&] { feedDog.onSOChangeValue(SEW_PATTERN_NEEDS_FEED_DOG_INACTIVE); });
    onSwc([&] { feedDog.onSOExitScope(SEW_PATTERN_NEEDS_FEED_DOG_INACTIVE); });
    EXPECT_EQ(m_peer->take(), (Lines{up + "=false", up + "=true", up + "=true"}));
}

// The pressure axis recomputes after every change but leaving the scope.
TEST_F(SWCToolsAndGeometryOperationsTest, ThePresserFootPressureIsRecomputed)
{
    auto& pressure = make<SWC::COutOpPresserFootPressure>();
    m_processor->controlLinks[SEW_PRESSER_FOOT_PRESSURE] =
        floatParameter(SEW_PRESSER_FOOT_PRESSURE, 2.0F);
    const std::string p = id(SEW_PRESSER_FOOT_PRESSURE);
    EXPECT_EQ(callsOf([&] {
                  pressure.onCLChangeRange(SEW_PRESSER_FOOT_PRESSURE);
                  pressure.onCLExitScope(SEW_PRESSER_FOOT_PRESSURE);
              }),
              (Lines{"publish " + p + "=2", "updatePresserFootPressure()",
                     "activateVFByParameter(" + p + ",false)", "publish " + p}));
}

// The operations that only refresh: which of the current stitch and the snapshot follow, for
// which pattern, before or after the base publishes.
TEST_F(SWCToolsAndGeometryOperationsTest, RefreshingOperationsRecomputeAroundThePublication)
{
    CPosition position;
    m_processor->iterator = &position;
    auto& cutting = make<SWC::COutOpCuttingSpace>();
    auto& width = make<SWC::COutOpPatternCuttingSpaceWidth>();
    auto& upperFeed = make<SWC::COutOpUpperFeedY>();
    auto& restricted = make<SWC::COutOpRestrictedRangeX>();
    const std::string c = id(SEW_PATTERN_CUTTING_SPACE_LENGTH);
    const std::string w = id(SEW_PATTERN_CUTTING_SPACE_WIDTH);
    const std::string u = id(SEW_UPPER_FEED_Y_FACTOR);
    const std::string r = id(SEW_RESTRICTED_RANGE_X);
    for (int key : {SEW_PATTERN_CUTTING_SPACE_LENGTH, SEW_PATTERN_CUTTING_SPACE_WIDTH,
                    SEW_UPPER_FEED_Y_FACTOR, SEW_RESTRICTED_RANGE_X})
        m_processor->controlLinks[key] = floatParameter(key, 2.0F);
    struct SCase
    {
        std::function<void()> notify;
        Lines calls;
    };
    const SCase cases[] = {
        {[&] { cutting.onCLEnterScope(SEW_PATTERN_CUTTING_SPACE_LENGTH); },
         {"updateSnapshot(false,2)", "publish " + c + "=2",
          "activateVFByParameter(" + c + ",true)"}},
        {[&] { cutting.onCLChangeScope(SEW_PATTERN_CUTTING_SPACE_LENGTH); },
         {"publish " + c + "=2"}},
        {[&] { width.onCLEnterScope(SEW_PATTERN_CUTTING_SPACE_WIDTH); },
         {"getConfiguration()", "updateCurrentStitch(" + w + ",false)", "updateSnapshot(false,2)",
          "publish " + w + "=2", "activateVFByParameter(" + w + ",true)"}},
        {[&] { upperFeed.onCLChangeValue(SEW_UPPER_FEED_Y_FACTOR); },
         {"publish " + u + "=2", "updateCurrentStitch(" + u + ",false)",
          "updateSnapshot(false,-1)"}},
        {[&] { upperFeed.onCLExitScope(SEW_UPPER_FEED_Y_FACTOR); },
         {"activateVFByParameter(" + u + ",false)", "publish " + u}},
        {[&] { restricted.onCLChangeRange(SEW_RESTRICTED_RANGE_X); },
         {"updateCurrentStitch(" + r + ",false)", "updateSnapshot(false,-1)",
          "publish " + r + "=2"}},
        {[&] { restricted.onCLEnterScope(SEW_RESTRICTED_RANGE_X); },
         {"publish " + r + "=2", "activateVFByParameter(" + r + ",true)"}},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.calls.back());
        EXPECT_EQ(callsOf(row.notify), row.calls);
    }
}

} // namespace swcgeometry
