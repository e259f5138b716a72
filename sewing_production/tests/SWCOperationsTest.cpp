// The operations registry on a sewing controller thread with a recording sewing controller and
// a processor answering from a table: which in-operations the change requests and the
// parameter-changed notifications reach (injected, and as real messages from another thread),
// the run-time registrations, the replay on enabling the messages, the length-control
// reactivation, the out-operation map and the routing of the processor's notifications, the
// base out-operation's publishing, and the in- and out-operations' shared helpers.
#include "sewing_production/SWC/CSwcOperations.h"

#include "actuators/NPXI/CMsgNPXStateChanged.h"
#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameterKeyTable.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "serialisation/SERI/CStringBufferReader.h"
#include "serialisation/SERI/CTextFileInput.h"
#include "serialisation/SERI/CTextFileOutput.h"
#include "sewing_control/SWC/CSwcCallLog.h"
#include "sewing_control/SWC/CSwcCombinationStarter.h"
#include "sewing_control/SWC/CSwcConfiguration.h"
#include "sewing_control/SWC/CSwcFunctionChainSecuring.h"
#include "sewing_production/SWC/CControlInputCB.h"
#include "sewing_production/SWC/COperationAdapter.h"
#include "sewing_production/SWC/CStateOutputCB.h"
#include "sewing_production/SWC/CSwcAxisRegistry.h"
#include "sewing_production/SWC/CSwcLMSSensorCB.h"
#include "sewing_production/SWC/CSwcLMSUpdater.h"
#include "sewing_production/SWC/CSwcLogicalAxis.h"
#include "sewing_production/SWC/SWCInOperations.h"
#include "sewing_production/SWC/SWCOutOperations.h"
#include "sewing_production/tests/SWCTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace swcoperations
{

using namespace PARI;
using Lines = std::vector<std::string>;

const char* const G = "CInOperation";

// A parameter of the id with a value of the key's type.
CParameterPtr anyParameter(int id)
{
    CVariant* value = nullptr;
    switch (CParameterKeyTable::getTypeById(static_cast<int16_t>(id)))
    {
    case VT_BOOL:
        value = new CVariant(true);
        break;
    case VT_LONG:
        value = new CVariant(int32_t{1});
        break;
    case VT_FLOAT:
        value = new CVariant(1.0F);
        break;
    case VT_STRING:
        value = new CVariant("a");
        break;
    case VT_LONG_LIST:
        value = new CVariant(std::vector<int32_t>{1});
        break;
    case VT_DOUBLE_LIST:
        value = new CVariant(std::vector<double>{1.0});
        break;
    case VT_STRING_LIST:
        value = new CVariant(std::vector<std::string>{"a"});
        break;
    default:
        break;
    }
    return CParameterPtr(new CParameter(id, value));
}

CParameterPtr floatParameter(int id, float value, std::optional<float> min = std::nullopt,
                             std::optional<float> max = std::nullopt)
{
    return CParameterPtr(new CParameter(id, new CVariant(value), min ? new CVariant(*min) : nullptr,
                                        max ? new CVariant(*max) : nullptr));
}

std::string notified(const char* operation, int id)
{
    return std::string("InOp.") + operation + ".notifyChange " + std::to_string(id);
}

// The processor of the table that also tells on which thread each control link was written.
class CProcessor : public SWCTest::CFakeProcessor
{
public:
    std::vector<std::thread::id> writers;
    // Out-operations write with flags of their own; their routing test does not check them.
    bool checkFlags = true;
    bool setControlLinkValue(const CParameterPtr& parameter, bool notifyObservers, bool notifyLink,
                             bool force, int layer) override
    {
        if (!checkFlags)
            return CFakeProcessor::setControlLinkValue(parameter, notifyObservers, notifyLink,
                                                       force, layer);
        EXPECT_TRUE(notifyObservers);
        EXPECT_TRUE(notifyLink);
        EXPECT_FALSE(force);
        EXPECT_EQ(layer, TEMP);
        writers.push_back(std::this_thread::get_id());
        return CFakeProcessor::setControlLinkValue(parameter, notifyObservers, notifyLink, force,
                                                   layer);
    }
};

class SWCOperationsTest : public MSGITest::CMessagingFixture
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
        onSwc([this] {
            m_swcThread = std::this_thread::get_id();
            SWC::CSwcLMSUpdater::createInstance(m_swc->get());
            m_sensor = std::make_unique<SWC::CSwcLMSSensorCB>(&m_controller, m_swc->get());
            m_starter = std::make_unique<SWC::CSwcCombinationStarter>(&m_controller, m_swc->get());
            m_functionChain =
                std::make_unique<SWC::CSwcFunctionChainSecuring>(&m_controller, m_swc->get());
            m_controller.lmsSensorCB = m_sensor.get();
            m_controller.starter = m_starter.get();
            m_controller.functionChain = m_functionChain.get();
            m_operations = std::make_unique<SWC::CSwcOperations>(&m_controller);
        });
        SWC::CSwcCallLog::setRecording(true);
        m_controller.calls.clear();
    }

    void TearDown() override
    {
        SWC::CSwcCallLog::setRecording(false);
        onSwc([this] {
            m_operations.reset();
            m_functionChain.reset();
            m_starter.reset();
            m_sensor.reset();
            SWC::CSwcLMSUpdater::deleteInstance();
            SWC::CSwcAxisRegistry::destroyInstance();
        });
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

    Lines logOf(const std::function<void()>& fn)
    {
        SWC::CSwcCallLog::take();
        onSwc(fn);
        return SWC::CSwcCallLog::take();
    }

    Lines takeCalls()
    {
        Lines calls;
        onSwc([&] { calls.swap(m_controller.calls); });
        return calls;
    }

    // A parameter-changed notification from the device thread; true when it was taken.
    bool publish(const CParameterPtr& parameter)
    {
        bool taken = false;
        m_device->run([&] {
            // The base's send tells whether a subscriber of the id took it.
            CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
            taken = static_cast<CMsgPARParameterChanged::Sender&>(sender).send(parameter);
        });
        OXF::waitAllIdle();
        return taken;
    }

    bool requestChange(const CParameterPtr& parameter)
    {
        bool taken = false;
        m_device->run([&] {
            CMsgPARChangeParameter::CMsgPARChangeParameterSender sender;
            taken = sender.send(parameter);
        });
        OXF::waitAllIdle();
        return taken;
    }

    void readConfiguration(const std::map<std::string, std::string>& keys)
    {
        ASSERT_TRUE(SWCTest::readConfiguration(keys, *m_configuration));
    }

    SWC::CSwcOperations& ops() { return *m_operations; }

    std::unique_ptr<MSGITest::CTestThread> m_swc;
    std::unique_ptr<MSGITest::CTestThread> m_device;
    std::unique_ptr<CProcessor> m_processor;
    std::unique_ptr<SWC::CSwcConfiguration> m_configuration;
    std::unique_ptr<SWCTest::CActuatorRecorder> m_recorder;
    SWCTest::CRecordingSewingController m_controller;
    std::unique_ptr<SWC::CSwcLMSSensorCB> m_sensor;
    std::unique_ptr<SWC::CSwcCombinationStarter> m_starter;
    std::unique_ptr<SWC::CSwcFunctionChainSecuring> m_functionChain;
    std::unique_ptr<SWC::CSwcOperations> m_operations;
    std::thread::id m_swcThread;
};

struct SInRoute
{
    int id;
    Lines operations;
    // The length sensor's id takes only relative changes: an absolute one is ignored.
    bool relative = false;
};

// The change-request registrations, written from the registry's first table: the observers of
// each id in the order they are called.
const std::vector<SInRoute>& changeRequestRoutes()
{
    static const std::vector<SInRoute> routes = {
        {SEW_MULTI_PATTERN_MOVE, {G}},
        {SEW_PATTERN_TAPERING_ANGLE, {G}},
        {SEW_PATTERN_TAPERING_CENTER_LINE_POSITION, {G}},
        {SEW_PATTERN_TAPERING_LENGTH, {"CInOpPatternTaperingLength"}},
        {SEW_INSERT_SECURING_STITCHES,
         {"CInOpInsertSecuringStitchesInSingleMode", "CInOpFunctionChainSecuring"}},
        {TAV_INSERT_SECURING_STITCHES_ON_TC, {"CInOpInsertSecuringStitchesOnThreadCutterStarted"}},
        {ZLT_INSERT_SECURING_STITCHES, {G}},
        {SEW_SKIP_STITCHES_COUNT, {G}},
        {SEW_CHANGE_PATTERN_OFFSET_X, {"CInOpChangePatternOffset"}},
        {SEW_CHANGE_PATTERN_OFFSET_Y, {"CInOpChangePatternOffset"}},
        {SEW_CHANGE_PATTERN_OFFSET_BALANCE_X, {"CInOpChangePatternOffset"}},
        {SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y, {"CInOpChangePatternOffset"}},
        {SEW_PATTERN_CUTTING_SPACE_LENGTH, {G}},
        {SEW_PATTERN_CUTTING_SPACE_WIDTH, {"CInOpPatternCuttingSpaceWidth", G}},
        {SEW_PATTERN_CUTTING_SPACE_SYMETRY_IS_RIGHT, {G}},
        {SEW_LMS_CURRENT_LENGTH, {"CInOpLMSSensor"}, true},
        {SEW_LMS_IS_ACTIVE, {"CInOpActivateLMS"}},
        {SEW_STITCH_COUNTER_IS_ACTIVE, {"CInOpActivateStitchCounter"}},
        {SEW_MM_COUNTER_IS_ACTIVE, {"CInOpActivateMmCounter"}},
        {SEW_MANUAL_IS_ACTIVE, {"CInOpActivateManual"}},
        {SEW_ELEMENT_PATTERN_INDEX, {"CInOpSelectPattern"}},
        {SEW_ELEMENT_SEGMENT_INDEX, {"CInOpSelectSegment"}},
        {SEW_BALANCE_X, {G}},
        {SEW_BALANCE_Y, {G}},
        {SEW_BALANCE_UPPER_Y, {G}},
        {SEW_ELONGATION_FACTOR, {"CInOpElongation"}},
        {SEW_COMBINATION_MIRROR_HORIZONTAL, {"CInOpMirrorHorizontal"}},
        {SEW_PATTERN_MIRROR_HORIZONTAL, {G}},
        {SEW_SEGMENT_MIRROR_HORIZONTAL, {G}},
        {SEW_COMBINATION_MIRROR_VERTICAL, {G}},
        {SEW_PATTERN_MIRROR_VERTICAL, {G}},
        {SEW_SEGMENT_MIRROR_VERTICAL, {G}},
        {SEW_COMBINATION_REPEAT_COUNT, {G}},
        {SEW_PATTERN_REPEAT_COUNT, {G}},
        {SEW_SEGMENT_REPEAT_COUNT, {G}},
        {SEW_OFFSET_X, {"CInOpOffsetX"}},
        {SEW_SCALE_X, {"CInOpScaleXY"}},
        {SEW_SCALE_Y, {"CInOpScaleXY"}},
        {SEW_PERMANENT_REVERSE_Y, {"CInOpPermanentReverseSewing"}},
        {SEW_TEMPORARY_REVERSE_Y, {G}},
        {SEW_SEGMENT_CHANGE, {G}},
        {SEW_BACK_STEPPING, {G}},
        {SEW_COMBINATION_TEMPORARY_BREAK_AT_END, {"CInOpCombinationTemporaryBreakAtEnd"}},
        {SEW_PATTERN_TEMPORARY_BREAK_AT_END, {"CInOpPatternTemporaryBreakAtEnd"}},
        {SEW_SEGMENT_TEMPORARY_BREAK_AT_END, {"CInOpSegmentTemporaryBreakAtEnd"}},
        {SEW_MODE_IS_COMBINATION, {G}},
        {SEW_THREAD_TENSION, {G}},
        {SEW_THREAD_TENSION_CORRECTION, {"CInOpThreadTensionCorrection"}},
        {TAV_PRESSER_FOOT_NAME, {"CInOpPresserFootChangeObserver"}},
        {SEW_PRESSER_FOOT_PRESSURE, {G}},
        {SEW_UPPER_FEED_Y_FACTOR, {G}},
        {SEW_UPPER_FEED_Y_OFFSET, {G}},
        {SEW_COMBINATION_ORIENTATION_ANGLE, {"CInOpOrientationAngle"}},
        {SEW_PATTERN_ORIENTATION_ANGLE, {"CInOpOrientationAngle"}},
        {TAV_PRESSER_FOOT_RECOMMENDATION, {G}},
    };
    return routes;
}

// The parameter-changed registrations, from the registry's second table.
const std::vector<SInRoute>& notificationRoutes()
{
    static const std::vector<SInRoute> routes = {
        {SEW_TIE_UP_STITCHES, {"CInOpInsertTieUpStitches"}},
        {TAV_TIE_UP_STITCHES, {"CInOpInsertTieUpStitches"}},
        {TAV_ALLOWED_NEEDLE_BAR_RANGE, {"CInOpAllowedNeedleBarRange"}},
        {TAV_FADE_DISTANCE_TO_STOP, {G}},
        {SEW_MIN_STEP_X, {G}},
        {SEW_MAX_STEP_X, {G}},
        {SEW_X_AXIS_RESOLUTION, {G}},
        {SEW_MIN_STEP_Y, {G}},
        {SEW_MAX_STEP_Y, {G}},
        {SEW_Y_AXIS_RESOLUTION, {G}},
        {SEW_THREAD_TENSION_OFFSET, {"CInOpThreadTensionOffsetChanged"}},
        {TAV_UPPER_FEED_Y_FACTOR, {"CInOpMachineUpperFeedYFactorChanged"}},
        {TAV_UPPER_FEED_Y_OFFSET, {"CInOpMachineUpperFeedYFactorChanged"}},
        {TAV_THREADLESS_STITCHING, {"CInOpThreadlessStitching"}},
    };
    return routes;
}

// How many control links a request writes: one per in-operation, but single mode ignores the
// pattern offsets and the cutting-space width in-operation leaves a new value to the generic one.
size_t expectedWrites(const SInRoute& route)
{
    switch (route.id)
    {
    case SEW_CHANGE_PATTERN_OFFSET_X:
    case SEW_CHANGE_PATTERN_OFFSET_Y:
    case SEW_CHANGE_PATTERN_OFFSET_BALANCE_X:
    case SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y:
        return 0;
    case SEW_PATTERN_CUTTING_SPACE_WIDTH:
        return 1;
    default:
        return route.operations.size();
    }
}

Lines expectedLines(const SInRoute& route)
{
    Lines lines;
    for (const std::string& operation : route.operations)
        lines.push_back(route.relative ? "InOp." + operation + ".notifyRelativeChange " +
                                             std::to_string(route.id)
                                       : notified(operation.c_str(), route.id));
    return lines;
}

// ---- in-operations ----

// Every id of the first table reaches its in-operations in order, which write it as the
// control link; the ids of the second table are not change requests and reach nothing.
TEST_F(SWCOperationsTest, EveryChangeRequestReachesItsInOperationsInOrder)
{
    for (const SInRoute& route : changeRequestRoutes())
    {
        SCOPED_TRACE(route.id);
        m_processor->writtenControlLinks.clear();
        m_processor->controlLinks[route.id] = anyParameter(route.id);
        EXPECT_EQ(logOf([&] {
                      if (route.relative)
                          ops().injectRelativeChange(anyParameter(route.id));
                      else
                          ops().injectChangeRequest(anyParameter(route.id));
                  }),
                  expectedLines(route));
        // Operations with a procedure of their own write other ids, or nothing, for a value.
        static const std::set<std::string> ownProcedure = {"CInOpActivateLMS",
                                                           "CInOpActivateStitchCounter",
                                                           "CInOpActivateMmCounter",
                                                           "CInOpActivateManual",
                                                           "CInOpSelectPattern",
                                                           "CInOpSelectSegment",
                                                           "CInOpLMSSensor",
                                                           "CInOpThreadTensionCorrection",
                                                           "CInOpPresserFootChangeObserver"};
        if (std::none_of(route.operations.begin(), route.operations.end(),
                         [](const std::string& name) { return ownProcedure.count(name) > 0; }))
        {
            ASSERT_EQ(m_processor->writtenControlLinks.size(), expectedWrites(route));
            if (!m_processor->writtenControlLinks.empty())
            {
                EXPECT_EQ(m_processor->writtenControlLinks.back()->getId(), route.id);
            }
        }
    }
    for (const SInRoute& route : notificationRoutes())
        EXPECT_EQ(logOf([&] { ops().injectChangeRequest(anyParameter(route.id)); }), Lines{})
            << route.id;
    // The in-operations created for machine functions only are observers of no id.
    onSwc([&] {
        std::set<std::string> observing;
        for (const auto* routes : {&changeRequestRoutes(), &notificationRoutes()})
            for (const SInRoute& route : *routes)
                observing.insert(route.operations.begin(), route.operations.end());
        Lines unobserved;
        for (const auto& operation : ops().getInOperations())
            if (observing.count(operation->getName()) == 0)
                unobserved.push_back(operation->getName());
        EXPECT_EQ(unobserved, (Lines{"CInOpPatternRewind", "CInOpTemporaryReverseSewingStart",
                                     "CInOpTemporaryReverseSewingStop", "CInOpBackSteppingPressed",
                                     "CInOpBackSteppingReleased", "CInOpSegmentChange"}));
        EXPECT_EQ(ops().getInOperations().size(), 36u);
    });
}

// With messages on, real messages from another thread reach the in-operations of their own
// registry on the sewing controller thread: requests the first table's, notifications the
// second's. Messages off, nothing is taken.
TEST_F(SWCOperationsTest, MessagesFromAnotherThreadReachTheirRegistrysInOperations)
{
    onSwc([&] { ops().enableMessages(true); });
    SWC::CSwcCallLog::take();
    for (const SInRoute& route : notificationRoutes())
    {
        SCOPED_TRACE(route.id);
        EXPECT_TRUE(publish(anyParameter(route.id)));
        Lines expected = expectedLines(route);
        // A tie-up count is republished and comes back once.
        if (route.id == SEW_TIE_UP_STITCHES)
            expected.push_back(expected.front());
        EXPECT_EQ(SWC::CSwcCallLog::take(), expected);
        EXPECT_FALSE(requestChange(anyParameter(route.id)));
    }
    for (const SInRoute& route : changeRequestRoutes())
    {
        SCOPED_TRACE(route.id);
        EXPECT_TRUE(requestChange(anyParameter(route.id)));
        EXPECT_EQ(SWC::CSwcCallLog::take(), route.relative ? Lines{} : expectedLines(route));
    }
    EXPECT_FALSE(publish(anyParameter(SEW_SCALE_X)));
    EXPECT_FALSE(requestChange(anyParameter(SEW_MAX_SPEED)));
    EXPECT_EQ(SWC::CSwcCallLog::take(), Lines{});
    onSwc([&] {
        for (std::thread::id writer : m_processor->writers)
            EXPECT_EQ(writer, m_swcThread);
    });

    onSwc([&] { ops().enableMessages(false); });
    EXPECT_FALSE(requestChange(anyParameter(SEW_SCALE_X)));
    EXPECT_FALSE(publish(anyParameter(SEW_MIN_STEP_X)));
    EXPECT_EQ(SWC::CSwcCallLog::take(), (Lines{"Operations.enableMessages false"}));
}

// Switching on hands each observed id's last published parameter over once, in the order of
// the ids: a step and a range published before, nothing for an id never published, nothing on a
// second switch.
TEST_F(SWCOperationsTest, EnablingMessagesHandsTheLastPublishedValuesOverOnce)
{
    EXPECT_FALSE(publish(CParameterPtr(new CParameter(
        TAV_ALLOWED_NEEDLE_BAR_RANGE, new CVariant(std::vector<double>{-2.0, 2.0})))));
    EXPECT_FALSE(publish(floatParameter(SEW_MIN_STEP_X, 0.1F)));
    EXPECT_EQ(logOf([&] { ops().enableMessages(true); }),
              (Lines{"Operations.enableMessages true", notified(G, SEW_MIN_STEP_X),
                     notified("CInOpAllowedNeedleBarRange", TAV_ALLOWED_NEEDLE_BAR_RANGE)}));
    EXPECT_EQ(logOf([&] { ops().enableMessages(true); }),
              (Lines{"Operations.enableMessages true"}));
}

// The run-time registrations of SEW_INSERT_SECURING_STITCHES with their answers; one
// registered again comes after the one that stayed.
TEST_F(SWCOperationsTest, SecuringStitchRegistrationsChangeAtRunTime)
{
    const std::string single = notified("CInOpInsertSecuringStitchesInSingleMode", 56);
    const std::string chain = notified("CInOpFunctionChainSecuring", 56);
    ASSERT_EQ(SEW_INSERT_SECURING_STITCHES, 56);
    const auto request = [&] {
        Lines lines = logOf([&] { ops().injectChangeRequest(anyParameter(56)); });
        return lines;
    };
    struct SStep
    {
        const char* name;
        std::function<bool()> change;
        bool answer;
        Lines reached;
    };
    const SStep steps[] = {
        {"already registered",
         [&] { return ops().enableFunctionChainSecuring(); },
         false,
         {single, chain}},
        {"chain off", [&] { return ops().disableFunctionChainSecuring(); }, true, {single}},
        {"chain on", [&] { return ops().enableFunctionChainSecuring(); }, true, {single, chain}},
        {"chain on again",
         [&] { return ops().enableFunctionChainSecuring(); },
         false,
         {single, chain}},
        {"single off", [&] { return ops().disableSecuringStitchesInSingleMode(); }, true, {chain}},
        {"single off again",
         [&] { return ops().disableSecuringStitchesInSingleMode(); },
         false,
         {chain}},
        {"single on",
         [&] { return ops().enableSecuringStitchesInSingleMode(); },
         true,
         {chain, single}},
    };
    for (const SStep& step : steps)
    {
        SCOPED_TRACE(step.name);
        bool answer = !step.answer;
        onSwc([&] { answer = step.change(); });
        EXPECT_EQ(answer, step.answer);
        EXPECT_EQ(request(), step.reached);
    }
    // Each disabling of the single-mode one published the id without a value.
    onSwc([&] {
        ASSERT_EQ(m_controller.m_parameters.size(), 2u);
        for (const CParameterPtr& published : m_controller.m_parameters)
        {
            EXPECT_EQ(published->getId(), SEW_INSERT_SECURING_STITCHES);
            EXPECT_FALSE(CParameter::hasValue(published, TEMP, true));
        }
    });
}

TEST_F(SWCOperationsTest, TieUpStitchesAreObservedWhileEnabled)
{
    onSwc([&] {
        ops().enableTieUpStitches(false);
        ops().enableMessages(true);
    });
    SWC::CSwcCallLog::take();
    EXPECT_FALSE(publish(anyParameter(SEW_TIE_UP_STITCHES)));
    EXPECT_FALSE(publish(anyParameter(TAV_TIE_UP_STITCHES)));
    EXPECT_EQ(logOf([&] { ops().enableTieUpStitches(true); }),
              (Lines{"Operations.register CInOpInsertTieUpStitches 394",
                     "Operations.register CInOpInsertTieUpStitches 381"}));
    ASSERT_EQ(TAV_TIE_UP_STITCHES, 394);
    // The operation republishes the count, which comes back to it once.
    EXPECT_TRUE(publish(anyParameter(SEW_TIE_UP_STITCHES)));
    EXPECT_EQ(SWC::CSwcCallLog::take(),
              (Lines{notified("CInOpInsertTieUpStitches", SEW_TIE_UP_STITCHES),
                     notified("CInOpInsertTieUpStitches", SEW_TIE_UP_STITCHES)}));
}

// SEW_LMS_IS_ACTIVE false is requested back to true and the pattern rewound; the stitch
// counter's switch has no value and is left alone. With both true only the rewinds remain.
TEST_F(SWCOperationsTest, ReactivatingLengthControlRequestsASwitchedOffMeansBackOn)
{
    m_processor->controlLinks[SEW_LMS_IS_ACTIVE] =
        CParameterPtr(new CParameter(SEW_LMS_IS_ACTIVE, new CVariant(false)));
    m_processor->controlLinks[SEW_STITCH_COUNTER_IS_ACTIVE] =
        CParameterPtr(new CParameter(SEW_STITCH_COUNTER_IS_ACTIVE));
    m_processor->controlLinks[SEW_LENGTH_CONTROL_MODE] =
        CParameterPtr(new CParameter(SEW_LENGTH_CONTROL_MODE, new CVariant(int32_t{1})));
    EXPECT_EQ(logOf([&] { ops().reactivateLengthControl(); }),
              (Lines{"Operations.reactivateLengthControl",
                     notified("CInOpActivateLMS", SEW_LMS_IS_ACTIVE)}));
    EXPECT_EQ(takeCalls().back(), "rewindTo(1)");
    // The request true means LMS recording; the switch follows the mode through the processor.
    const CParameterPtr written = m_processor->controlLinks[SEW_LENGTH_CONTROL_MODE];
    EXPECT_EQ(written->getValue(TEMP, true)->getLong(), 5);
    m_processor->controlLinks[SEW_LMS_IS_ACTIVE] =
        CParameterPtr(new CParameter(SEW_LMS_IS_ACTIVE, new CVariant(true)));

    m_processor->controlLinks[SEW_STITCH_COUNTER_IS_ACTIVE] =
        CParameterPtr(new CParameter(SEW_STITCH_COUNTER_IS_ACTIVE, new CVariant(true)));
    EXPECT_EQ(logOf([&] { ops().reactivateLengthControl(); }),
              (Lines{"Operations.reactivateLengthControl"}));
    EXPECT_EQ(takeCalls(), (Lines{"rewindTo(1)", "rewindTo(1)"}));
}

// A relative change is added to the control link's value within its limits and written; with
// no control link of the id nothing is written.
TEST_F(SWCOperationsTest, ARelativeChangeIsAddedToTheControlLink)
{
    m_processor->controlLinks[SEW_SCALE_X] = floatParameter(SEW_SCALE_X, 1.0F, 0.5F, 2.0F);
    struct SCase
    {
        float change, expected;
    };
    for (const SCase& c : {SCase{0.25F, 1.25F}, SCase{1.0F, 2.0F}})
    {
        SCOPED_TRACE(c.change);
        onSwc([&] { ops().injectRelativeChange(floatParameter(SEW_SCALE_X, c.change)); });
        ASSERT_FALSE(m_processor->writtenControlLinks.empty());
        const CParameterPtr written = m_processor->writtenControlLinks.back();
        EXPECT_EQ(written->getId(), SEW_SCALE_X);
        EXPECT_FLOAT_EQ(written->getValue(TEMP, true)->getFloat(), c.expected);
    }
    m_processor->writtenControlLinks.clear();
    onSwc([&] { ops().injectRelativeChange(floatParameter(SEW_SCALE_Y, 0.25F)); });
    EXPECT_TRUE(m_processor->writtenControlLinks.empty());
}

// The adapter of a machine function calls its in-operation; the function state is only kept.
TEST_F(SWCOperationsTest, AnAdapterCallsItsInOperation)
{
    onSwc([&] {
        SWC::COperationAdapter adapter(ops().getInOpBackSteppingPressed(), "BackStepping Pressed");
        adapter.setFunctionState(7);
        SWC::CSwcCallLog::take();
        adapter.onVirtualFunctionCalled();
        EXPECT_EQ(SWC::CSwcCallLog::take(), (Lines{"InOp.CInOpBackSteppingPressed"}));
        EXPECT_EQ(adapter.getFunctionState(), 7);
    });
}

// ---- out-operations ----

struct SOutRoute
{
    const char* operation;
    std::vector<int> ids;
};

// The out-operation map, written from the registry's third table.
const std::vector<SOutRoute>& outRoutes()
{
    static const std::vector<SOutRoute> routes = {
        {"COutOpFunctionChainIsActive", {SEW_FUNCTION_CHAIN_IS_ACTIVE}},
        {"COutOpChangePatternOffset",
         {SEW_CHANGE_PATTERN_OFFSET_X, SEW_CHANGE_PATTERN_OFFSET_Y,
          SEW_CHANGE_PATTERN_OFFSET_BALANCE_X, SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y}},
        {"COutOpOrientationAngle",
         {SEW_COMBINATION_ORIENTATION_ANGLE, SEW_PATTERN_ORIENTATION_ANGLE}},
        {"COutOpBackStepping", {SEW_BACK_STEPPING}},
        {"COutOpPatternNeedsFeedDogInactive", {SEW_PATTERN_NEEDS_FEED_DOG_INACTIVE}},
        {"COutOpInsertSecuringStitchesInSingleMode", {SEW_INSERT_SECURING_STITCHES}},
        {"COutOpInsertZLTSecuringStitches", {ZLT_INSERT_SECURING_STITCHES}},
        {"COutOpRestrictedRangeX", {SEW_RESTRICTED_RANGE_X}},
        {"COutOpElongation", {SEW_ELONGATION_FACTOR}},
        {"COutOpLMSCurrentLength", {SEW_LMS_CURRENT_LENGTH}},
        {"COutOpCuttingSpace", {SEW_PATTERN_CUTTING_SPACE_LENGTH}},
        {"COutOpPatternCuttingSpaceWidth", {SEW_PATTERN_CUTTING_SPACE_WIDTH}},
        {"COutOpRecordingFinished", {SEW_RECORDING_OF_PATTERN_IS_FINISHED}},
        {"COutOpLengthControlMode",
         {SEW_LENGTH_CONTROL_MODE, SEW_LMS_IS_ACTIVE, SEW_MM_COUNTER_IS_ACTIVE,
          SEW_STITCH_COUNTER_IS_ACTIVE, SEW_MANUAL_IS_ACTIVE}},
        {"COutOpElementIndex",
         {SEW_ELEMENT_COMBINATION_INDEX, SEW_ELEMENT_PATTERN_INDEX, SEW_ELEMENT_SEGMENT_INDEX,
          SEW_ELEMENT_ACTION_INDEX}},
        {"COutOpUpdateSnapShot",
         {SEW_TEMPORARY_REVERSE_Y, SEW_BALANCE_Y, SEW_BALANCE_UPPER_Y, SEW_OFFSET_X,
          SEW_PATTERN_TAPERING_ANGLE, SEW_PATTERN_TAPERING_CENTER_LINE_POSITION}},
        {"COutOpTemporaryReverseYIsNotAllowed", {SEW_TEMPORARY_REVERSE_Y_NOT_ALLOWED}},
        {"COutOpPermanentReverseY", {SEW_PERMANENT_REVERSE_Y, SEW_PERMANENT_REVERSE_Y_NOT_ALLOWED}},
        {"COutOpBalanceX", {SEW_BALANCE_X}},
        {"COutOpRepeatCount",
         {SEW_COMBINATION_REPEAT_COUNT, SEW_PATTERN_REPEAT_COUNT, SEW_SEGMENT_REPEAT_COUNT}},
        {"COutOpRepeatRemainder",
         {SEW_COMBINATION_REPEAT_REMAINDER, SEW_PATTERN_REPEAT_REMAINDER,
          SEW_SEGMENT_REPEAT_REMAINDER}},
        {"COutOpScaleXY", {SEW_SCALE_X, SEW_SCALE_Y}},
        {"COutOpThreadTension", {SEW_THREAD_TENSION}},
        {"COutOpThreadTensionStrategy", {SEW_THREAD_TENSION_STRATEGY}},
        {"COutOpThreadTensionStrategyDirectionalSewing",
         {SEW_THREAD_TENSION_STRATEGY_DIRECTIONAL_SEWING}},
        {"COutOpTieUpStrategy", {SEW_PATTERN_TIE_UP_STRATEGY}},
        {"COutOpPresserFootPressure", {SEW_PRESSER_FOOT_PRESSURE}},
        {"COutOpMirrorHorizontal",
         {SEW_COMBINATION_MIRROR_HORIZONTAL, SEW_PATTERN_MIRROR_HORIZONTAL,
          SEW_SEGMENT_MIRROR_HORIZONTAL}},
        {"COutOpMirrorVertical",
         {SEW_COMBINATION_MIRROR_VERTICAL, SEW_PATTERN_MIRROR_VERTICAL,
          SEW_SEGMENT_MIRROR_VERTICAL}},
        {"COutOpSkipStitches", {SEW_SKIP_STITCHES_COUNT}},
        {"COutOpSewingSpeed", {SEW_MAX_SPEED}},
        {"COutOpSegmentChange", {SEW_SEGMENT_CHANGE}},
        {"COutOpSewingToolNotification",
         {TAV_NEEDLE_RECOMMENDATION, TAV_NEEDLE_ALTERNATIVES, TAV_NEEDLE_ACCESSORIES,
          TAV_PRESSER_FOOT_RECOMMENDATION, TAV_PRESSER_FOOT_ALTERNATIVES,
          TAV_PRESSER_FOOT_ACCESSORIES, TAV_STITCH_PLATE_RECOMMENDATION,
          TAV_STITCH_PLATE_ALTERNATIVES, TAV_STITCH_PLATE_ACCESSORIES}},
        {"COutOpToggleSingleCombiMode", {SEW_MODE_IS_COMBINATION}},
        {"COutOpUpperFeedY", {SEW_UPPER_FEED_Y_FACTOR, SEW_UPPER_FEED_Y_OFFSET}},
        {"COutOpPatternTaperingLength", {SEW_PATTERN_TAPERING_LENGTH}},
    };
    return routes;
}

// Each of the 71 ids reaches its out-operation through the control-input observer (which
// then holds the processor's control link) and through the state-output observer (then the
// state output); the default out-operation is never used for them. The 37 out-operations
// and the default are all created, the snapshot one twice.
TEST_F(SWCOperationsTest, EveryReportedIdReachesItsOutOperationOnBothPaths)
{
    m_processor->checkFlags = false;
    onSwc([&] {
        SWC::CControlInputCB controlInput;
        SWC::CStateOutputCB stateOutput;
        controlInput.setOperations(&ops());
        stateOutput.setOperations(&ops());
        size_t ids = 0;
        for (const SOutRoute& route : outRoutes())
            for (int id : route.ids)
            {
                SCOPED_TRACE(id);
                ++ids;
                SWC::COutOperation* operation = ops().getOutOperation(id);
                ASSERT_NE(operation, nullptr);
                EXPECT_STREQ(operation->getName(), route.operation);
                const CParameterPtr link = anyParameter(id);
                const CParameterPtr output = anyParameter(id);
                m_processor->controlLinks[id] = link;
                m_processor->stateOutputs[id] = output;
                // An operation with a procedure of its own may take no parameter, or a fitted
                // copy of the processor's.
                operation->setCurrent(CParameterPtr());
                controlInput.changeValue(id);
                if (!operation->getCurrent().isNull())
                {
                    EXPECT_EQ(operation->getCurrent()->getId(), id);
                }
                operation->setCurrent(CParameterPtr());
                stateOutput.changeValue(id);
                if (!operation->getCurrent().isNull())
                {
                    EXPECT_EQ(operation->getCurrent()->getId(), id);
                }
            }
        EXPECT_EQ(ids, 71u);
        EXPECT_TRUE(ops().getDefaultOutOperation()->getCurrent().isNull());
        EXPECT_EQ(ops().getOutOperations().size(), 38u);
        int snapShots = 0;
        for (const auto& operation : ops().getOutOperations())
            snapShots += std::string(operation->getName()) == "COutOpUpdateSnapShot" ? 1 : 0;
        EXPECT_EQ(snapShots, 2);
    });
}

// An id in no table goes to the default out-operation, through every notification kind: the
// processor's parameter is published as a copy; entering a control link's scope switches its
// machine function on, leaving switches it off and publishes the id without value; a state
// output's exit publishes it empty without the machine function.
TEST_F(SWCOperationsTest, AnIdWithoutOutOperationIsPublishedByTheDefault)
{
    const int id = SEW_THREAD_TENSION_OFFSET;
    const std::string vfOn = "activateVFByParameter(" + std::to_string(id) + ",true)";
    const std::string vfOff = "activateVFByParameter(" + std::to_string(id) + ",false)";
    const std::string published = "publishParameter(_)";
    m_processor->controlLinks[id] = floatParameter(id, 1.5F, 0.0F, 4.0F);
    m_processor->stateOutputs[id] = floatParameter(id, 2.5F);
    using O = SWC::CSwcOperations;
    struct SCase
    {
        const char* name;
        std::function<void(O&)> notify;
        Lines calls;
        std::optional<float> value; // nullopt: published without value
    };
    const SCase cases[] = {
        {"CL range", [=](O& o) { o.onCLChangeRange(id); }, {published}, 1.5F},
        {"CL scope", [=](O& o) { o.onCLChangeScope(id); }, {published}, 1.5F},
        {"CL value", [=](O& o) { o.onCLChangeValue(id); }, {published}, 1.5F},
        {"CL enter", [=](O& o) { o.onCLEnterScope(id); }, {published, vfOn}, 1.5F},
        {"CL exit", [=](O& o) { o.onCLExitScope(id); }, {vfOff, published}, std::nullopt},
        {"SO range", [=](O& o) { o.onSOChangeRange(id); }, {published}, 2.5F},
        {"SO scope", [=](O& o) { o.onSOChangeScope(id); }, {published}, 2.5F},
        {"SO value", [=](O& o) { o.onSOChangeValue(id); }, {published}, 2.5F},
        {"SO enter", [=](O& o) { o.onSOEnterScope(id); }, {published}, 2.5F},
        {"SO exit", [=](O& o) { o.onSOExitScope(id); }, {published}, std::nullopt},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        onSwc([&] {
            m_controller.calls.clear();
            m_controller.m_parameters.clear();
            c.notify(ops());
            EXPECT_EQ(m_controller.calls, c.calls);
            ASSERT_EQ(m_controller.m_parameters.size(), 1u);
            const CParameterPtr& sent = m_controller.m_parameters.front();
            EXPECT_EQ(sent->getId(), id);
            EXPECT_NE(sent.get(), m_processor->controlLinks[id].get());
            EXPECT_NE(sent.get(), m_processor->stateOutputs[id].get());
            if (c.value)
            {
                EXPECT_FLOAT_EQ(sent->getValue(TEMP, true)->getFloat(), *c.value);
            }
            else
            {
                EXPECT_FALSE(CParameter::hasValue(sent, TEMP, true));
                EXPECT_EQ(sent->getMin(), nullptr);
                EXPECT_EQ(sent->getMax(), nullptr);
            }
        });
    }
}

// Without the processor's parameter nothing is published and no machine function switched on;
// publishing without a current parameter does not even adjust it; adjusting comes first.
TEST_F(SWCOperationsTest, TheBaseOutOperationPublishesOnlyWhatItHas)
{
    class CAdjusting : public SWC::COutOperation
    {
    public:
        using COutOperation::COutOperation;
        int adjusted = 0;
        void adjustParameter(CParameterPtr& parameter) override
        {
            ++adjusted;
            parameter = floatParameter(parameter->getId(), 9.0F);
        }
    };
    onSwc([&] {
        CAdjusting operation(&m_controller);
        operation.onCLEnterScope(SEW_BACK_STEPPING);
        operation.onCLChangeValue(SEW_BACK_STEPPING);
        operation.onSOChangeValue(SEW_BACK_STEPPING);
        operation.publishCurrent();
        EXPECT_EQ(operation.adjusted, 0);
        EXPECT_TRUE(m_controller.calls.empty());

        m_processor->controlLinks[SEW_SCALE_X] = floatParameter(SEW_SCALE_X, 1.0F);
        operation.onCLChangeValue(SEW_SCALE_X);
        EXPECT_EQ(operation.adjusted, 1);
        ASSERT_EQ(m_controller.m_parameters.size(), 1u);
        EXPECT_FLOAT_EQ(m_controller.m_parameters[0]->getValue(TEMP, true)->getFloat(), 9.0F);
    });
}

// ---- shared helpers ----

// Machine standing: always. Running in combination mode: never. Running in single mode: by
// the published needle-bar range, one or two entries (or none published) allow it.
TEST_F(SWCOperationsTest, XChangesAreAllowedByRunningModeAndNeedleBarRange)
{
    struct SCase
    {
        bool running;
        bool combination;
        std::optional<std::vector<double>> range;
        bool allowed;
    };
    const std::vector<double> none;
    const SCase cases[] = {
        {false, false, std::nullopt, true},
        {false, true, none, true},
        {false, false, std::vector<double>{1, 2, 3}, true},
        {true, true, std::nullopt, false},
        {true, true, std::vector<double>{-1, 1}, false},
        {true, false, std::nullopt, true},
        {true, false, none, false},
        {true, false, std::vector<double>{-1}, true},
        {true, false, std::vector<double>{-1, 1}, true},
        {true, false, std::vector<double>{-1, 1, 2}, false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.running) + " " + std::to_string(c.combination) + " " +
                     (c.range ? std::to_string(c.range->size()) : "-"));
        CMsgPARParameterChanged::forgetLastParameters();
        if (c.range)
            static_cast<void>(publish(CParameterPtr(
                new CParameter(TAV_ALLOWED_NEEDLE_BAR_RANGE, new CVariant(*c.range)))));
        m_controller.answers["isMachineRunning"] = c.running;
        m_controller.answers["isCombinationMode"] = c.combination;
        bool allowed = !c.allowed;
        onSwc([&] { allowed = ops().getInOpBackSteppingPressed()->isXChangeAllowed(); });
        EXPECT_EQ(allowed, c.allowed);
    }
}

// trunc((v + step/2) / step) * step, then clamped into the limits (no minimum: 0, no
// maximum: 10000); the result carries the limits' id. A step of 0 applies only the limits.
TEST_F(SWCOperationsTest, QuantizingPutsTheValueOnTheGridWithinTheLimits)
{
    struct SCase
    {
        float value;
        std::optional<float> min, max;
        double step;
        float expected, expectedMin, expectedMax;
    };
    const SCase cases[] = {
        {1.26F, 0.0F, 1.0F, 0.5, 1.0F, 0.0F, 1.0F}, // trunc(3.02) = 3 -> 1.5 -> 1.0
        {0.74F, 0.0F, 1.0F, 0.5, 0.5F, 0.0F, 1.0F}, // trunc(1.98) = 1 -> 0.5
        {20000.0F, std::nullopt, std::nullopt, 0.5, 10000.0F, 0.0F, 10000.0F},
        {-3.0F, -5.0F, 5.0F, 1.0, 0.0F, 0.0F, 5.0F}, // a negative minimum counts as 0
        {0.37F, 0.0F, 1.0F, 0.0, 0.37F, 0.0F, 1.0F},
        {7.0F, 0.0F, 5.0F, 0.0, 5.0F, 0.0F, 5.0F},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.value) + " step " + std::to_string(c.step));
        CParameterHandle value(floatParameter(SEW_SCALE_X, c.value).get());
        const CParameterHandle limits(floatParameter(SEW_SCALE_Y, 0.0F, c.min, c.max).get());
        SWC::CSwcInOutOperation::quantizeValue(value, limits, c.step);
        EXPECT_EQ(value->getId(), SEW_SCALE_Y);
        EXPECT_FLOAT_EQ(value->getValue(TEMP, true)->getFloat(), c.expected);
        EXPECT_FLOAT_EQ(value->getMin()->getFloat(), c.expectedMin);
        EXPECT_FLOAT_EQ(value->getMax()->getFloat(), c.expectedMax);
    }
    // Without a value nothing is replaced.
    CParameterHandle empty(new CParameter(SEW_SCALE_X));
    CParameter* before = empty.get();
    SWC::CSwcInOutOperation::quantizeValue(
        empty, CParameterHandle(floatParameter(SEW_SCALE_Y, 1.0F).get()), 0.5);
    EXPECT_EQ(empty.get(), before);
}

// Steps derived from the needle position X: without its actuator it spans -25..25 motor steps
// and -4.5..4.5 mm (1/50 = 0.02 per scale unit, 9 / 50 = 0.18 mm of cutting-space width); with
// a report of 100 steps at both ends and -3..3.5 mm it has no usable step count (the cutting
// space's step would be 6.5 / 0 mm). A parameter is rounded to the nearest multiple.
TEST_F(SWCOperationsTest, FittingToTheResolutionAppliesOnlyAFiniteStepAboveZero)
{
    struct SCase
    {
        const char* name;
        std::map<std::string, std::string> keys;
        bool equalSteps;
        int id;
        float value;
        float expected;
    };
    const SCase cases[] = {
        {"no key", {}, false, SEW_SCALE_X, 1.013F, 1.013F},
        {"scale X to steps", {{"FitScaleXToResolution", "1"}}, false, SEW_SCALE_X, 1.013F, 1.02F},
        {"machine before screen",
         {{"FitScaleXToResolution", "1"},
          {"FitScaleXToGUIResolution", "1"},
          {"ScaleXGUIResolution", "0.9"}},
         false,
         SEW_SCALE_X,
         1.013F,
         1.02F},
        // 9 mm / 0.9 mm = 10 screen steps: 0.1.
        {"scale X to screen",
         {{"FitScaleXToGUIResolution", "1"}, {"ScaleXGUIResolution", "0.9"}},
         false,
         SEW_SCALE_X,
         1.013F,
         1.0F},
        {"scale X, equal step counts",
         {{"FitScaleXToResolution", "1"}},
         true,
         SEW_SCALE_X,
         1.013F,
         1.013F},
        {"width to steps",
         {{"FitCuttingSpaceWidthToResolution", "1"}},
         false,
         SEW_PATTERN_CUTTING_SPACE_WIDTH,
         2.37F,
         2.34F},
        {"width, equal step counts",
         {{"FitCuttingSpaceWidthToResolution", "1"}},
         true,
         SEW_PATTERN_CUTTING_SPACE_WIDTH,
         2.37F,
         2.37F},
        {"width to screen",
         {{"FitCuttingSpaceWidthToGUIResolution", "1"}, {"CuttingSpaceWidthGUIResolution", "0.25"}},
         false,
         SEW_PATTERN_CUTTING_SPACE_WIDTH,
         2.37F,
         2.25F},
        {"another id", {{"FitScaleXToResolution", "1"}}, false, SEW_OFFSET_X, 1.013F, 1.013F},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        forgetReports();
        m_recorder.reset();
        if (c.equalSteps)
        {
            m_recorder = std::make_unique<SWCTest::CActuatorRecorder>();
            m_recorder->attach("NPXMoveToPositionMm");
            m_device->run([] {
                MSGI::TMsgSender<NPXI::CMsgNPXStateChanged> sender;
                sender.send(PARI::CNullableValue<int32_t>(), 100, 100, -3.0F, 3.5F, 0, 0.0F);
            });
            OXF::waitAllIdle();
        }
        readConfiguration(c.keys);
        CParameterHandle parameter(floatParameter(c.id, c.value, 0.0F, 5.0F).get());
        onSwc([&] { ops().getInOpBackSteppingPressed()->fitToResolution(parameter); });
        const float fitted = parameter->getValue(TEMP, true)->getFloat();
        EXPECT_FALSE(std::isnan(fitted));
        EXPECT_FLOAT_EQ(fitted, c.expected);
    }
}

// The out-operation map and the injections keep their invariants: a key entered twice, a null
// operation and a null parameter each end the process.
TEST_F(SWCOperationsTest, BrokenInvariantsOfTheRegistryEndTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SWC::COutOperation* scale = ops().getOutOperation(SEW_SCALE_X);
    EXPECT_DEATH(ops().addOutOperation(SEW_SCALE_X, scale), "Assertion failed");
    EXPECT_DEATH(ops().addOutOperation(SEW_THREAD_TENSION_OFFSET, nullptr), "Assertion failed");
    EXPECT_DEATH(ops().injectChangeRequest(CParameterPtr()), "Assertion failed");
    EXPECT_DEATH(ops().injectRelativeChange(CParameterPtr()), "Assertion failed");
}

} // namespace swcoperations
