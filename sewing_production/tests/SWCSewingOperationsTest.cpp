// The sewing-function and length-control in- and out-operations with the real registry,
// combination starter, function-chain securing and length-measurement sensor callback, on a
// sewing controller thread, against a recording sewing controller and a processor answering
// from tables. The processor logs what is written and where it is rewound, in order; the
// expected lines follow the procedures of the operations step by step.
#include "sewing_production/SWC/CSwcOperations.h"

#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameterKeyTable.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/CAction.h"
#include "pattern_model/USP/CCombination.h"
#include "pattern_model/USP/CPattern.h"
#include "pattern_model/USP/CSegment.h"
#include "pattern_model/tests/USPTestSupport.h"
#include "sensors_inputs/LMSI/ILengthMeasurementSystem.h"
#include "sewing_control/SWC/CSwcCombinationStarter.h"
#include "sewing_control/SWC/CSwcConfiguration.h"
#include "sewing_control/SWC/CSwcFunctionChainSecuring.h"
#include "sewing_production/SWC/CSwcAxisRegistry.h"
#include "sewing_production/SWC/CSwcCommandSupplier.h"
#include "sewing_production/SWC/CSwcLMSSensorCB.h"
#include "sewing_production/SWC/CSwcLMSUpdater.h"
#include "sewing_production/SWC/CSwcLogicalAxis.h"
#include "sewing_production/SWC/SWCInOperations.h"
#include "sewing_production/SWC/SWCOutOperations.h"
#include "sewing_production/tests/SWCTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace swcsewingoperations
{

using namespace PARI;
using Lines = std::vector<std::string>;
using USPTest::makeParameter;

std::string text(const CParameterPtr& parameter)
{
    const CVariant* value = parameter->getValue(TEMP, true);
    if (value == nullptr || value->isEmpty())
        return "none";
    if (value->isBool())
        return value->getBool() ? "true" : "false";
    if (value->isLong())
        return std::to_string(value->getLong());
    if (value->isFloat())
        return SWCTest::arg(static_cast<double>(value->getFloat()));
    if (value->getType() == VT_STRING)
        return value->getString();
    return "?";
}

std::string name(int id)
{
    return CParameterKeyTable::getNameById(static_cast<int16_t>(id));
}

// A parameter of the key's type; none for no value.
CParameterPtr param(int id, std::optional<double> value = std::nullopt)
{
    if (!value)
        return CParameterPtr(new CParameter(id));
    return CParameterPtr(makeParameter(id, *value).get());
}

CParameterPtr param(int id, double value, double min, double max)
{
    return CParameterPtr(makeParameter(id, value, min, max).get());
}

// The first action is action 0.
class CPosition : public SWCTest::CPosition
{
public:
    bool isFirstAction() override { return action == 0; }
};

// The table processor with a combination and an iterator; writes and rewinds are logged as
// "write NAME value", "write NAME value at p,s" and "rewind p,s,a".
class CProcessor : public SWCTest::CFakeProcessor
{
public:
    USP::AElementPtr combination;
    CPosition position;
    Lines events;
    // The segments (pattern, segment) that have a SEW_SEGMENT_CHANGE control link.
    std::set<std::pair<int, int>> segmentChangeLinks;

    CProcessor() { iterator = &position; }
    USP::AElementPtr getCombination() override { return combination; }
    bool rewind(int p, int s, int a) override
    {
        events.push_back("rewind " + std::to_string(p) + "," + std::to_string(s) + "," +
                         std::to_string(a));
        return true;
    }
    bool setControlLinkValue(const CParameterPtr& parameter, bool a, bool b, bool c,
                             int layer) override
    {
        events.push_back("write " + name(parameter->getId()) + " " + text(parameter));
        return CFakeProcessor::setControlLinkValue(parameter, a, b, c, layer);
    }
    CParameterPtr getControlLinkParameterAt(int id, int p, int s, int) override
    {
        if (id == SEW_SEGMENT_CHANGE)
            return segmentChangeLinks.count({p, s}) > 0 ? param(id, 0.0) : CParameterPtr();
        return CFakeProcessor::getControlLinkParameterAt(id, p, s, -1);
    }
    bool setElementControlLinkValue(const CParameterPtr& parameter, int p, int s, int, bool force,
                                    int layer) override
    {
        EXPECT_FALSE(force);
        EXPECT_EQ(layer, TEMP);
        events.push_back("write " + name(parameter->getId()) + " " + text(parameter) + " at " +
                         std::to_string(p) + "," + std::to_string(s));
        // One element stands for all: what is written there is read back.
        if (parameter->getId() != SEW_SEGMENT_CHANGE)
            controlLinks[parameter->getId()] = parameter;
        return true;
    }
};

// A combination of patterns with the given numbers of segments, each segment with `actions`
// children.
USP::AElementPtr combinationOf(const std::vector<int>& segments)
{
    auto* made = new USP::CCombination(0.0F, 0.0F);
    for (int count : segments)
    {
        auto* pattern = new USP::CPattern(0.0F, 0.0F);
        for (int i = 0; i < count; ++i)
            pattern->addChild(new USP::CSegment(0.0F, 0.0F));
        made->addChild(pattern);
    }
    return USP::AElementPtr(made);
}

class CLms : public LMSI::ILengthMeasurementSystem
{
public:
    void getValue(LMSI::ILengthMeasurementSystemValueCB*) override {}
    void getResolution(LMSI::ILengthMeasurementSystemResolutionCB*) override {}
    void registerCB(LMSI::ILengthMeasurementSystemCB*) override {}
    void changeSensitivity(bool) override {}
    void unregisterCB(LMSI::ILengthMeasurementSystemCB*) override {}
};

// The out-operations' handlers the tests call.
enum class Slot
{
    CLRange,
    CLScope,
    CLValue,
    CLEnter,
    CLExit,
    SOValue
};

class SWCSewingOperationsTest : public MSGITest::CMessagingFixture
{
protected:
    void SetUp() override
    {
        CMessagingFixture::SetUp();
        forgetReports();
        m_swc = std::make_unique<MSGITest::CTestThread>("SWC", 3);
        m_processor = std::make_unique<CProcessor>();
        m_configuration = std::make_unique<SWC::CSwcConfiguration>();
        m_controller.configuration = m_configuration.get();
        onSwc([this] {
            SWC::CSwcLMSUpdater::createInstance(m_swc->get());
            m_sensor = std::make_unique<SWC::CSwcLMSSensorCB>(&m_controller, m_swc->get());
            m_sensor->setLengthMeasurementSystem(&m_lms);
            m_starter = std::make_unique<SWC::CSwcCombinationStarter>(&m_controller, m_swc->get());
            m_functionChain =
                std::make_unique<SWC::CSwcFunctionChainSecuring>(&m_controller, m_swc->get());
            ASSERT_TRUE(m_functionChain->startBehavior());
            m_controller.lmsSensorCB = m_sensor.get();
            m_controller.starter = m_starter.get();
            m_controller.functionChain = m_functionChain.get();
            m_operations = std::make_unique<SWC::CSwcOperations>(&m_controller);
        });
        take();
    }

    void TearDown() override
    {
        onSwc([this] {
            m_operations.reset();
            m_functionChain.reset();
            m_starter.reset();
            m_sensor->setLengthMeasurementSystem(nullptr);
            m_sensor.reset();
            SWC::CSwcLMSUpdater::deleteInstance();
            SWC::CSwcCommandSupplier::destroyInstance();
            SWC::CSwcAxisRegistry::destroyInstance();
        });
        m_processor.reset();
        m_swc.reset();
        forgetReports();
        CMessagingFixture::TearDown();
    }

    static void forgetReports()
    {
        CMsgPARParameterChanged::forgetLastParameters();
        SWC::CSwcLogicalAxis::resetClassWideState();
    }

    void onSwc(const std::function<void()>& fn)
    {
        m_swc->run(fn);
        OXF::waitAllIdle();
    }

    // The processor's events and then the controller's calls since the last take.
    Lines take()
    {
        Lines lines;
        onSwc([&] {
            lines.swap(m_processor->events);
            for (const std::string& call : m_controller.calls)
                lines.push_back(call);
            m_controller.calls.clear();
        });
        return lines;
    }

    // The parameters published since the last call, as "NAME value".
    Lines published()
    {
        Lines lines;
        onSwc([&] {
            for (const CParameterPtr& parameter : m_controller.m_parameters)
                lines.push_back(name(parameter->getId()) + " " + text(parameter));
            m_controller.m_parameters.clear();
        });
        return lines;
    }

    Lines request(const CParameterPtr& parameter)
    {
        onSwc([&] { m_operations->injectChangeRequest(parameter); });
        return take();
    }

    Lines machineFunction(const std::string& operation)
    {
        onSwc([&] {
            for (const auto& in : m_operations->getInOperations())
                if (operation == in->getName())
                    in->onVirtualFunction();
        });
        return take();
    }

    Lines out(int id, Slot slot)
    {
        onSwc([&] {
            SWC::COutOperation* operation = m_operations->getOutOperation(id);
            switch (slot)
            {
            case Slot::CLRange:
                operation->onCLChangeRange(id);
                break;
            case Slot::CLScope:
                operation->onCLChangeScope(id);
                break;
            case Slot::CLValue:
                operation->onCLChangeValue(id);
                break;
            case Slot::CLEnter:
                operation->onCLEnterScope(id);
                break;
            case Slot::CLExit:
                operation->onCLExitScope(id);
                break;
            case Slot::SOValue:
                operation->onSOChangeValue(id);
                break;
            }
        });
        return take();
    }

    void link(int id, std::optional<double> value)
    {
        m_processor->controlLinks[id] = param(id, value);
    }
    void output(int id, std::optional<double> value)
    {
        m_processor->stateOutputs[id] = param(id, value);
    }

    std::unique_ptr<MSGITest::CTestThread> m_swc;
    std::unique_ptr<CProcessor> m_processor;
    std::unique_ptr<SWC::CSwcConfiguration> m_configuration;
    SWCTest::CRecordingSewingController m_controller;
    CLms m_lms;
    std::unique_ptr<SWC::CSwcLMSSensorCB> m_sensor;
    std::unique_ptr<SWC::CSwcCombinationStarter> m_starter;
    std::unique_ptr<SWC::CSwcFunctionChainSecuring> m_functionChain;
    std::unique_ptr<SWC::CSwcOperations> m_operations;
};

// What a rewind of the starter to (p, s, -1) does: the processor is rewound between the begin
// and the end of the controller's rewind and the segment restarts.
Lines rewound(int p, int s)
{
    return {"rewind " + std::to_string(p) + "," + std::to_string(s) + ",-1"};
}
const Lines restartCalls = {"beginRewind(true)", "restartSegment()", "finishRewind()"};

Lines concat(std::initializer_list<Lines> parts)
{
    Lines all;
    for (const Lines& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// ---- in-operations: length control ----

// Each means records on true and replays on false; the LMS rewinds before writing the mode,
// the counters after, each to the pattern the starter remembers for it (0 without one).
// Without the mode's control link, or without a value in the request, nothing happens.
TEST_F(SWCSewingOperationsTest, LengthControlMeansWriteTheirModeAndRewindToTheirPattern)
{
    struct SCase
    {
        int id;
        std::optional<double> value;
        bool modeLink;
        bool mmPattern;
        Lines expected;
    };
    const std::string mode = "write SEW_LENGTH_CONTROL_MODE ";
    const std::vector<SCase> cases = {
        {SEW_LMS_IS_ACTIVE, 1, true, false, concat({rewound(0, -1), {mode + "5"}, restartCalls})},
        {SEW_LMS_IS_ACTIVE, 0, true, false, concat({rewound(0, -1), {mode + "1"}, restartCalls})},
        {SEW_STITCH_COUNTER_IS_ACTIVE, 1, true, false,
         concat({{mode + "2"}, rewound(0, -1), restartCalls})},
        {SEW_STITCH_COUNTER_IS_ACTIVE, 0, true, false,
         concat({{mode + "3"}, rewound(0, -1), restartCalls})},
        {SEW_MM_COUNTER_IS_ACTIVE, 1, true, false,
         concat({{mode + "6"}, rewound(0, -1), restartCalls})},
        {SEW_MM_COUNTER_IS_ACTIVE, 0, true, false,
         concat({{mode + "7"}, rewound(0, -1), restartCalls})},
        {SEW_MM_COUNTER_IS_ACTIVE, 1, true, true,
         concat({{mode + "6"}, rewound(2, -1), restartCalls})},
        {SEW_MM_COUNTER_IS_ACTIVE, 1, false, false, {}},
        {SEW_LMS_IS_ACTIVE, std::nullopt, true, false, {}},
        {SEW_STITCH_COUNTER_IS_ACTIVE, std::nullopt, true, false, {}},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(name(row.id) + " " + (row.value ? std::to_string(*row.value) : "none") +
                     (row.modeLink ? " with mode" : "") + (row.mmPattern ? " mm pattern 2" : ""));
        m_processor->controlLinks.clear();
        if (row.modeLink)
            link(SEW_LENGTH_CONTROL_MODE, 4);
        USP::AElementPtr combination = combinationOf({1, 1, 1});
        combination->setProperty(makeParameter(SEW_LENGTH_CONTROL_MODE, 4));
        if (row.mmPattern)
            combination->getChild(2)->setProperty(makeParameter(SEW_MM_COUNTER_IS_ACTIVE, 0));
        onSwc([&] { m_starter->analyseCombination(combination); });
        take();
        published();
        EXPECT_EQ(request(param(row.id, row.value)), row.expected);
    }
}

// Manual on remembers the mode in force, clears the published tapering length and restarts at
// the manual pattern; manual off writes the switch, brings the mode back, restarts at the first
// pattern and publishes the tapering length again.
TEST_F(SWCSewingOperationsTest, ManualOnAndOffRestoresTheEarlierMode)
{
    link(SEW_LENGTH_CONTROL_MODE, 3);
    link(SEW_PATTERN_TAPERING_LENGTH, 2.5);
    EXPECT_EQ(request(param(SEW_MANUAL_IS_ACTIVE, 1)),
              concat({rewound(0, -1),
                      {"write SEW_LENGTH_CONTROL_MODE 4", "publishParameter(_)"},
                      restartCalls,
                      {"updateSnapshot(false,-1)"}}));
    EXPECT_EQ(published(), (Lines{"SEW_PATTERN_TAPERING_LENGTH none"}));
    EXPECT_EQ(request(param(SEW_MANUAL_IS_ACTIVE, 0)),
              concat({{"write SEW_MANUAL_IS_ACTIVE false", "write SEW_LENGTH_CONTROL_MODE 3"},
                      rewound(0, -1),
                      restartCalls,
                      {"publishParameter(_)", "updateSnapshot(false,-1)"}}));
    EXPECT_EQ(published(), (Lines{"SEW_PATTERN_TAPERING_LENGTH 2.5"}));
    // Without the mode's control link neither does anything.
    m_processor->controlLinks.erase(SEW_LENGTH_CONTROL_MODE);
    EXPECT_EQ(request(param(SEW_MANUAL_IS_ACTIVE, 1)), Lines{});
    EXPECT_EQ(request(param(SEW_MANUAL_IS_ACTIVE)), Lines{});
}

// ---- in-operations: selection, breaks, keys ----

// A pattern is selected with the ZLT stitch length suppressed, then the thread tension is
// renewed and the stitch manager edits and validates; a segment is selected in the pattern the
// processor reports. Requests without value and indices outside the combination change nothing.
TEST_F(SWCSewingOperationsTest, SelectionRestartsAtThePatternOrSegmentInTheCombination)
{
    m_processor->combination = combinationOf({2, 3});
    const Lines selected = concat({rewound(1, -1),
                                   {"suppressZltStitchLength(true)"},
                                   restartCalls,
                                   {"suppressZltStitchLength(false)", "updateThreadTension()",
                                    "editAndValidateSelection()"}});
    EXPECT_EQ(request(param(SEW_ELEMENT_PATTERN_INDEX, 1)), selected);
    EXPECT_EQ(request(param(SEW_ELEMENT_PATTERN_INDEX)), Lines{});
    EXPECT_EQ(request(param(SEW_ELEMENT_PATTERN_INDEX, 2)), Lines{});
    EXPECT_EQ(request(param(SEW_ELEMENT_PATTERN_INDEX, -1)), Lines{});

    EXPECT_EQ(request(param(SEW_ELEMENT_SEGMENT_INDEX, 2)), Lines{}) << "no pattern index";
    output(SEW_ELEMENT_PATTERN_INDEX, 1);
    EXPECT_EQ(request(param(SEW_ELEMENT_SEGMENT_INDEX, 2)), concat({rewound(1, 2), restartCalls}));
    EXPECT_EQ(request(param(SEW_ELEMENT_SEGMENT_INDEX, 3)), Lines{});
    EXPECT_EQ(request(param(SEW_ELEMENT_SEGMENT_INDEX)), Lines{});
}

// A break request writes 1 whatever its value; the pattern's break is 0 where the processed
// pattern forbids it and 1 before the processor has processed.
TEST_F(SWCSewingOperationsTest, TemporaryBreaksAreRequestedAsTheirOperationSays)
{
    EXPECT_EQ(request(param(SEW_SEGMENT_TEMPORARY_BREAK_AT_END, 0)),
              (Lines{"write SEW_SEGMENT_TEMPORARY_BREAK_AT_END 1"}));
    EXPECT_EQ(request(param(SEW_COMBINATION_TEMPORARY_BREAK_AT_END, 0)),
              (Lines{"write SEW_COMBINATION_TEMPORARY_BREAK_AT_END 1"}));
    m_processor->combination = combinationOf({1, 1});
    m_processor->combination->getChild(1)->setProperty(
        makeParameter(SEW_PATTERN_TEMPORARY_BREAK_AT_END_NOT_ALLOWED, 1));
    struct SCase
    {
        int pattern;
        bool processed;
        const char* expected;
    };
    for (const SCase& row : {SCase{1, true, "0"}, SCase{1, false, "1"}, SCase{0, true, "1"}})
    {
        SCOPED_TRACE(row.pattern);
        m_processor->position.pattern = row.pattern;
        m_processor->processed = row.processed;
        const Lines written = {std::string("write SEW_PATTERN_TEMPORARY_BREAK_AT_END ") +
                               row.expected};
        EXPECT_EQ(machineFunction("CInOpPatternTemporaryBreakAtEnd"), written);
        EXPECT_EQ(request(param(SEW_PATTERN_TEMPORARY_BREAK_AT_END, 1)), written);
    }
}

// The segment-change key moves on at once in MANUAL with a break at the end (wrapping from the
// last segment to the first) and at a scale X of at most 0.01 without length control;
// otherwise it asks the processor to change the segment.
TEST_F(SWCSewingOperationsTest, TheSegmentChangeKeyMovesOnOrAsksThePattern)
{
    m_processor->combination = combinationOf({1, 3});
    m_processor->position.pattern = 1;
    struct SCase
    {
        const char* name;
        std::optional<double> mode;
        bool breakAtEnd;
        std::optional<double> scaleX;
        int segment;
        Lines expected;
    };
    const Lines asked = {"write SEW_SEGMENT_CHANGE true"};
    const std::vector<SCase> cases = {
        {"manual, last segment", 4, true, std::nullopt, 2, concat({rewound(1, 0), restartCalls})},
        {"manual, first segment", 4, true, std::nullopt, 0, concat({rewound(1, 1), restartCalls})},
        {"manual without break", 4, false, std::nullopt, 0, asked},
        {"stitch counter", 2, true, std::nullopt, 0, asked},
        {"no mode, scale 0.005", std::nullopt, false, 0.005, 0,
         concat({rewound(1, 1), restartCalls})},
        {"no mode, scale 1.0", std::nullopt, false, 1.0, 0, asked},
        {"no mode, no scale", std::nullopt, false, std::nullopt, 0, asked},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.name);
        m_processor->controlLinks.clear();
        if (row.mode)
            link(SEW_LENGTH_CONTROL_MODE, *row.mode);
        if (row.breakAtEnd)
            link(SEW_BREAK_AT_END, 1);
        if (row.scaleX)
            link(SEW_SCALE_X, *row.scaleX);
        m_processor->position.segment = row.segment;
        EXPECT_EQ(machineFunction("CInOpSegmentChange"), row.expected);
    }
}

// Rewinding restarts the current pattern in single mode; in combination mode, or without the
// mode's control link, the sewing run is left as it is.
TEST_F(SWCSewingOperationsTest, APatternRewindRestartsTheCurrentPatternInSingleModeOnly)
{
    m_processor->position.pattern = 1;
    m_processor->position.segment = 2;
    link(SEW_MODE_IS_COMBINATION, 0);
    EXPECT_EQ(machineFunction("CInOpPatternRewind"), concat({rewound(1, -1), restartCalls}));
    link(SEW_MODE_IS_COMBINATION, 1);
    EXPECT_EQ(machineFunction("CInOpPatternRewind"), Lines{});
    link(SEW_MODE_IS_COMBINATION, std::nullopt);
    EXPECT_EQ(machineFunction("CInOpPatternRewind"), Lines{});
    m_processor->controlLinks.clear();
    EXPECT_EQ(machineFunction("CInOpPatternRewind"), Lines{});
}

TEST_F(SWCSewingOperationsTest, TheReverseAndBackSteppingKeysWriteTheirControlLinks)
{
    EXPECT_EQ(machineFunction("CInOpBackSteppingPressed"), (Lines{"write SEW_BACK_STEPPING true"}));
    EXPECT_EQ(machineFunction("CInOpBackSteppingReleased"),
              (Lines{"write SEW_BACK_STEPPING false"}));
    EXPECT_EQ(machineFunction("CInOpTemporaryReverseSewingStart"),
              (Lines{"write SEW_TEMPORARY_REVERSE_Y true"}));
    EXPECT_EQ(machineFunction("CInOpTemporaryReverseSewingStop"),
              (Lines{"write SEW_TEMPORARY_REVERSE_Y false"}));
    EXPECT_EQ(request(param(SEW_PERMANENT_REVERSE_Y, 1)),
              (Lines{"write SEW_PERMANENT_REVERSE_Y true"}));
}

// ---- in-operations: securing, tie-up, machine parameters ----

// The key primes the chain only while a repetition is still to come, primes and starts it
// otherwise, and cancels it while the pattern's securing stitches are on; outside the sewing
// mode it does nothing.
TEST_F(SWCSewingOperationsTest, TheFunctionChainKeyPrimesStartsOrCancelsTheChain)
{
    EXPECT_EQ(machineFunction("CInOpFunctionChainSecuring"), (Lines{"isInSewingMode()"}));
    m_controller.answers["isInSewingMode"] = true;

    output(SEW_PATTERN_REPEAT_REMAINDER, 3);
    EXPECT_EQ(machineFunction("CInOpFunctionChainSecuring"),
              (Lines{"isInSewingMode()", "disableSingleModeSecuring()"}));
    EXPECT_TRUE(m_functionChain->isTriggerPending());

    link(SEW_INSERT_SECURING_STITCHES, 1);
    EXPECT_EQ(machineFunction("CInOpFunctionChainSecuring"),
              (Lines{"isInSewingMode()", "disableFunctionChainSecuring()"}));
    EXPECT_FALSE(m_functionChain->isTriggerPending());

    for (std::optional<double> remainder : {std::optional<double>(1), std::optional<double>()})
    {
        m_processor->controlLinks.clear();
        output(SEW_PATTERN_REPEAT_REMAINDER, remainder);
        output(SEW_COMBINATION_REPEAT_REMAINDER, remainder);
        // Primed and started at once: the chain opens (flags its last pattern and takes the
        // securing stitches).
        EXPECT_EQ(machineFunction("CInOpFunctionChainSecuring"),
                  (Lines{"write SEW_FUNCTION_CHAIN_IS_ACTIVE true at -1,-1", "isInSewingMode()",
                         "disableSingleModeSecuring()",
                         "overrideSecuringStitchesForFunctionChain()", "isCombinationMode()"}));
        // Started at once: the chain is past its trigger.
        EXPECT_FALSE(m_functionChain->isTriggerPending());
        onSwc([&] { m_functionChain->receiveEvSwcCancelFunctionChainSecuring(); });
        take();
    }
}

// A chain primed while repetitions were to come starts when the last repetition begins: the
// pattern's remainder in single mode, the combination's in combination mode, 1 or less. An
// earlier repetition, or the other level's remainder, leaves it primed.
TEST_F(SWCSewingOperationsTest, TheLastRepetitionStartsAPrimedFunctionChain)
{
    m_controller.answers["isInSewingMode"] = true;
    struct SCase
    {
        bool combinationMode;
        int id;
        double remainder;
        bool starts;
    };
    const SCase cases[] = {{false, SEW_PATTERN_REPEAT_REMAINDER, 2, false},
                           {false, SEW_PATTERN_REPEAT_REMAINDER, 1, true},
                           {false, SEW_COMBINATION_REPEAT_REMAINDER, 1, false},
                           {true, SEW_COMBINATION_REPEAT_REMAINDER, 3, false},
                           {true, SEW_COMBINATION_REPEAT_REMAINDER, 0, true},
                           {true, SEW_PATTERN_REPEAT_REMAINDER, 1, false}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.combinationMode ? "combination " : "single ") + name(c.id) +
                     " " + std::to_string(c.remainder));
        m_controller.answers["isCombinationMode"] = c.combinationMode;
        output(SEW_PATTERN_REPEAT_REMAINDER, 3);
        output(SEW_COMBINATION_REPEAT_REMAINDER, 3);
        machineFunction("CInOpFunctionChainSecuring");
        ASSERT_TRUE(m_functionChain->isTriggerPending()) << "primed";
        output(c.id, c.remainder);
        const Lines lines = out(c.id, Slot::SOValue);
        EXPECT_EQ(!m_functionChain->isTriggerPending(), c.starts);
        const bool opened = std::find(lines.begin(), lines.end(),
                                      "overrideSecuringStitchesForFunctionChain()") != lines.end();
        EXPECT_EQ(opened, c.starts) << "the chain takes the securing stitches";
        onSwc([&] { m_functionChain->receiveEvSwcCancelFunctionChainSecuring(); });
        take();
    }
}

// Securing stitches in single mode are written, and sewn from the start of the pattern when
// switched on there while the machine stands; the thread cutter's are started on true only.
TEST_F(SWCSewingOperationsTest, SecuringStitchRequestsAreWrittenAndStartedWhereTheyApply)
{
    m_processor->combination = combinationOf({2});
    // The function-chain operation observes the id as well and writes it as its base does.
    const Lines written = {"write SEW_INSERT_SECURING_STITCHES true",
                           "write SEW_INSERT_SECURING_STITCHES true"};
    EXPECT_EQ(
        request(param(SEW_INSERT_SECURING_STITCHES, 1)),
        concat({{written[0]}, rewound(0, -1), {written[1]}, {"isMachineRunning()"}, restartCalls}));
    m_processor->position.segment = 1;
    EXPECT_EQ(request(param(SEW_INSERT_SECURING_STITCHES, 1)), written) << "not at the start";
    link(SEW_PATTERN_MIRROR_VERTICAL, 1);
    EXPECT_EQ(
        request(param(SEW_INSERT_SECURING_STITCHES, 1)),
        concat({{written[0]}, rewound(0, -1), {written[1]}, {"isMachineRunning()"}, restartCalls}));
    m_controller.answers["isMachineRunning"] = true;
    EXPECT_EQ(request(param(SEW_INSERT_SECURING_STITCHES, 1)),
              concat({written, {"isMachineRunning()"}}));
    m_controller.answers["isMachineRunning"] = false;
    EXPECT_EQ(request(param(SEW_INSERT_SECURING_STITCHES, 0)),
              (Lines{"write SEW_INSERT_SECURING_STITCHES false",
                     "write SEW_INSERT_SECURING_STITCHES false", "isMachineRunning()"}));

    EXPECT_EQ(request(param(TAV_INSERT_SECURING_STITCHES_ON_TC, 1)),
              (Lines{"write TAV_INSERT_SECURING_STITCHES_ON_TC true",
                     "insertSecuringStitchesOnThreadCutterStarted()"}));
    EXPECT_EQ(request(param(TAV_INSERT_SECURING_STITCHES_ON_TC, 0)),
              (Lines{"write TAV_INSERT_SECURING_STITCHES_ON_TC false"}));
}

// Tie-up counts above 0 start tie-up stitches (the pattern's own count with 0, the machine's
// with its value); 0 starts nothing; every notification is written.
TEST_F(SWCSewingOperationsTest, TieUpCountsAboveZeroStartTieUpStitches)
{
    struct SCase
    {
        int id;
        std::optional<double> value;
        Lines expected;
    };
    const std::vector<SCase> cases = {
        {TAV_TIE_UP_STITCHES, 0, {"write TAV_TIE_UP_STITCHES 0"}},
        {TAV_TIE_UP_STITCHES, 3, {"write TAV_TIE_UP_STITCHES 3", "applyTieUpStitches(3)"}},
        {SEW_TIE_UP_STITCHES, 2, {"write SEW_TIE_UP_STITCHES 2", "applyTieUpStitches(0)"}},
        {SEW_TIE_UP_STITCHES, -1, {"write SEW_TIE_UP_STITCHES -1"}},
        {SEW_TIE_UP_STITCHES, std::nullopt, {"write SEW_TIE_UP_STITCHES none"}},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(name(row.id));
        onSwc([&] {
            for (const auto& in : m_operations->getInOperations())
                if (std::string(in->getName()) == "CInOpInsertTieUpStitches")
                    in->notifyChange(param(row.id, row.value));
        });
        EXPECT_EQ(take(), row.expected);
    }
}

// The correction is added to the pattern's default thread tension and written with the
// correction's limits (0 and 1 without them); without the tension's control link nothing.
TEST_F(SWCSewingOperationsTest, AThreadTensionCorrectionIsAddedToTheDefaultTension)
{
    EXPECT_EQ(request(param(SEW_THREAD_TENSION_CORRECTION, 0.2, 0.1, 0.9)), Lines{});
    link(SEW_THREAD_TENSION, 0.5);
    m_processor->controlLinks[SEW_THREAD_TENSION]->setTempFloat(0.8F);
    EXPECT_EQ(request(param(SEW_THREAD_TENSION_CORRECTION, 0.2, 0.1, 0.9)),
              (Lines{"write SEW_THREAD_TENSION 0.7"}));
    const CParameterPtr written = m_processor->writtenControlLinks.back();
    EXPECT_NEAR(written->getMin()->getFloat(), 0.1F, 1e-4);
    EXPECT_NEAR(written->getMax()->getFloat(), 0.9F, 1e-4);
    link(SEW_THREAD_TENSION, 0.5);
    EXPECT_EQ(request(param(SEW_THREAD_TENSION_CORRECTION, 0.2)),
              (Lines{"write SEW_THREAD_TENSION 0.7"}));
    EXPECT_FLOAT_EQ(m_processor->writtenControlLinks.back()->getMin()->getFloat(), 0.0F);
    EXPECT_FLOAT_EQ(m_processor->writtenControlLinks.back()->getMax()->getFloat(), 1.0F);
    EXPECT_EQ(request(param(SEW_THREAD_TENSION_CORRECTION)), Lines{});
}

TEST_F(SWCSewingOperationsTest, MachineParametersAskTheSewingControllerToUpdate)
{
    auto notify = [this](const CParameterPtr& parameter) {
        const std::map<int, std::string> operations = {
            {TAV_THREADLESS_STITCHING, "CInOpThreadlessStitching"},
            {SEW_THREAD_TENSION_OFFSET, "CInOpThreadTensionOffsetChanged"},
            {TAV_UPPER_FEED_Y_OFFSET, "CInOpMachineUpperFeedYFactorChanged"}};
        onSwc([&] {
            for (const auto& in : m_operations->getInOperations())
                if (operations.at(parameter->getId()) == in->getName())
                    in->notifyChange(parameter);
        });
        return take();
    };
    EXPECT_EQ(notify(param(TAV_THREADLESS_STITCHING, 1)),
              (Lines{"setConditionsForThreadlessStitchingMode()"}));
    EXPECT_EQ(notify(param(TAV_THREADLESS_STITCHING, 0)),
              (Lines{"revokeConditionsForThreadlessStitchingMode()"}));
    EXPECT_EQ(notify(param(TAV_THREADLESS_STITCHING)), Lines{});
    EXPECT_EQ(notify(param(SEW_THREAD_TENSION_OFFSET)), (Lines{"updateThreadTension()"}));
    EXPECT_EQ(notify(param(TAV_UPPER_FEED_Y_OFFSET, 1)), (Lines{"updateUpperFeedY()"}));
    EXPECT_EQ(request(CParameterPtr(new CParameter(TAV_PRESSER_FOOT_NAME, new CVariant("A")))),
              (Lines{"resetBackStepping()"}));
    EXPECT_EQ(request(param(TAV_PRESSER_FOOT_NAME)), Lines{});
}

// ---- out-operations: length control ----

// The mode sets the sensor and the switches of the length-control patterns the starter knows,
// in the order LMS, stitch counter, millimetre counter, manual; the millimetre counter's item
// repeats the last switch outside its own two modes. A mode outside 1 to 7 switches the sensor
// off and writes no switch.
TEST_F(SWCSewingOperationsTest, TheLengthControlModeSetsTheSwitchesOfItsPatterns)
{
    USP::AElementPtr combination = combinationOf({1, 1, 1, 1});
    combination->setProperty(makeParameter(SEW_LENGTH_CONTROL_MODE, 4));
    combination->getChild(0)->setProperty(makeParameter(SEW_LMS_IS_ACTIVE, 0));
    combination->getChild(1)->setProperty(makeParameter(SEW_STITCH_COUNTER_IS_ACTIVE, 0));
    combination->getChild(2)->setProperty(makeParameter(SEW_MM_COUNTER_IS_ACTIVE, 0));
    combination->getChild(3)->setProperty(makeParameter(SEW_MANUAL_IS_ACTIVE, 0));
    onSwc([&] { m_starter->analyseCombination(combination); });
    struct SCase
    {
        int mode;
        Lines switches;
    };
    const std::vector<SCase> cases = {
        {7,
         {"write SEW_LMS_IS_ACTIVE false", "write SEW_STITCH_COUNTER_IS_ACTIVE false",
          "write SEW_MM_COUNTER_IS_ACTIVE false", "write SEW_MANUAL_IS_ACTIVE false"}},
        {2,
         {"write SEW_LMS_IS_ACTIVE false", "write SEW_STITCH_COUNTER_IS_ACTIVE true",
          "write SEW_STITCH_COUNTER_IS_ACTIVE true", "write SEW_MANUAL_IS_ACTIVE false"}},
        {6,
         {"write SEW_LMS_IS_ACTIVE false", "write SEW_STITCH_COUNTER_IS_ACTIVE false",
          "write SEW_MM_COUNTER_IS_ACTIVE true", "write SEW_MANUAL_IS_ACTIVE false"}},
        {5,
         {"write SEW_LMS_IS_ACTIVE true", "write SEW_STITCH_COUNTER_IS_ACTIVE false",
          "write SEW_STITCH_COUNTER_IS_ACTIVE false", "write SEW_MANUAL_IS_ACTIVE false"}},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.mode);
        link(SEW_LENGTH_CONTROL_MODE, row.mode);
        take();
        Lines lines = out(SEW_LENGTH_CONTROL_MODE, Slot::CLValue);
        // The starter's widgets write the switches after these.
        ASSERT_GE(lines.size(), row.switches.size());
        lines.resize(row.switches.size());
        EXPECT_EQ(lines, row.switches);
    }
    link(SEW_LENGTH_CONTROL_MODE, 9);
    take();
    const Lines lines = out(SEW_LENGTH_CONTROL_MODE, Slot::CLValue);
    for (const std::string& line : lines)
        EXPECT_EQ(line.rfind("write", 0), std::string::npos) << line;
    EXPECT_EQ(lines.front(), "setMyWaitForLMS(false)");
}

// A switch turned writes its mode; manual on hides the pattern's repeat count, manual off
// shows it again.
TEST_F(SWCSewingOperationsTest, TheSwitchesWriteTheirMode)
{
    struct SCase
    {
        int id;
        double value;
        const char* mode;
    };
    for (const SCase& row :
         {SCase{SEW_LMS_IS_ACTIVE, 1, "5"}, SCase{SEW_LMS_IS_ACTIVE, 0, "1"},
          SCase{SEW_STITCH_COUNTER_IS_ACTIVE, 1, "2"}, SCase{SEW_STITCH_COUNTER_IS_ACTIVE, 0, "3"},
          SCase{SEW_MM_COUNTER_IS_ACTIVE, 1, "6"}, SCase{SEW_MM_COUNTER_IS_ACTIVE, 0, "7"},
          SCase{SEW_MANUAL_IS_ACTIVE, 1, "4"}})
    {
        SCOPED_TRACE(name(row.id) + " " + std::to_string(row.value));
        link(row.id, row.value);
        const Lines lines = out(row.id, Slot::CLValue);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), std::string("write SEW_LENGTH_CONTROL_MODE ") + row.mode);
    }
    EXPECT_EQ(published(), (Lines{"SEW_PATTERN_REPEAT_COUNT none"}));
    link(SEW_MANUAL_IS_ACTIVE, 0);
    link(SEW_PATTERN_REPEAT_COUNT, 3);
    const Lines lines = out(SEW_MANUAL_IS_ACTIVE, Slot::CLValue);
    for (const std::string& line : lines)
        EXPECT_EQ(line.rfind("write", 0), std::string::npos) << line;
    EXPECT_EQ(published(), (Lines{"SEW_PATTERN_REPEAT_COUNT 3"}));
}

// Entering its scope, a repeat count with equal limits is published without value and without
// its machine function; other limits publish it as the base does.
TEST_F(SWCSewingOperationsTest, ARepeatCountThatCannotChangeIsPublishedEmpty)
{
    m_processor->controlLinks[SEW_PATTERN_REPEAT_COUNT] = param(SEW_PATTERN_REPEAT_COUNT, 3, 3, 3);
    out(SEW_PATTERN_REPEAT_COUNT, Slot::CLEnter);
    EXPECT_EQ(published(), (Lines{"SEW_PATTERN_REPEAT_COUNT none"}));
    m_processor->controlLinks[SEW_PATTERN_REPEAT_COUNT] = param(SEW_PATTERN_REPEAT_COUNT, 4, 1, 9);
    EXPECT_EQ(
        out(SEW_PATTERN_REPEAT_COUNT, Slot::CLEnter),
        (Lines{"publishParameter(_)",
               "activateVFByParameter(" + std::to_string(SEW_PATTERN_REPEAT_COUNT) + ",true)"}));
    EXPECT_EQ(published(), (Lines{"SEW_PATTERN_REPEAT_COUNT 4"}));
    m_processor->controlLinks[SEW_PATTERN_REPEAT_COUNT] = param(SEW_PATTERN_REPEAT_COUNT, 4);
    EXPECT_EQ(out(SEW_PATTERN_REPEAT_COUNT, Slot::CLEnter), Lines{}) << "no limits";
}

// The end of a recording turns 2, 5 and 6 into their replays; other modes, and a false end,
// are left.
TEST_F(SWCSewingOperationsTest, TheEndOfARecordingSwitchesToItsReplay)
{
    struct SCase
    {
        double finished;
        double mode;
        Lines written;
    };
    const std::vector<SCase> cases = {
        {1, 2, {"write SEW_LENGTH_CONTROL_MODE 3"}},
        {1, 5, {"write SEW_LENGTH_CONTROL_MODE 1"}},
        {1, 6, {"write SEW_LENGTH_CONTROL_MODE 7"}},
        {1, 4, {}},
        {1, 3, {}},
        {0, 2, {}},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(std::to_string(row.finished) + " " + std::to_string(row.mode));
        output(SEW_RECORDING_OF_PATTERN_IS_FINISHED, row.finished);
        link(SEW_LENGTH_CONTROL_MODE, row.mode);
        EXPECT_EQ(out(SEW_RECORDING_OF_PATTERN_IS_FINISHED, Slot::SOValue),
                  concat({row.written, {"publishParameter(_)"}}));
    }
}

// Entering a recordable segment starts its length and correction at 0; leaving it publishes the
// length the processor still holds.
TEST_F(SWCSewingOperationsTest, TheMeasuredLengthStartsAtZeroAndStaysOnShowAfterTheSegment)
{
    link(SEW_LMS_CURRENT_LENGTH, 7.5);
    out(SEW_LMS_CURRENT_LENGTH, Slot::CLEnter);
    onSwc([] {});
    EXPECT_EQ(m_processor->writtenControlLinks.size(), 2u);
    EXPECT_EQ(published(), (Lines{"SEW_LMS_CURRENT_LENGTH 0"}));
    link(SEW_LMS_CURRENT_LENGTH, 12.5);
    const Lines lines = out(SEW_LMS_CURRENT_LENGTH, Slot::CLExit);
    for (const std::string& line : lines)
        EXPECT_EQ(line.rfind("write", 0), std::string::npos) << line;
    EXPECT_EQ(published(), (Lines{"SEW_LMS_CURRENT_LENGTH 12.5"}));
}

// Entering the switch's scope writes into each segment of the current pattern whether the
// mode replays; a change of scope writes false.
TEST_F(SWCSewingOperationsTest, TheSegmentChangeSwitchIsWrittenIntoEverySegment)
{
    m_processor->combination = combinationOf({1, 3});
    m_processor->position.pattern = 1;
    m_processor->segmentChangeLinks = {{1, 0}, {1, 1}, {1, 2}, {0, 0}};
    link(SEW_SEGMENT_CHANGE, 0);
    auto writes = [](const char* value) {
        Lines lines;
        for (int s = 0; s < 3; ++s)
            lines.push_back(std::string("write SEW_SEGMENT_CHANGE ") + value + " at 1," +
                            std::to_string(s));
        return lines;
    };
    link(SEW_LENGTH_CONTROL_MODE, 3);
    Lines lines = out(SEW_SEGMENT_CHANGE, Slot::CLEnter);
    lines.resize(3);
    EXPECT_EQ(lines, writes("true"));
    link(SEW_LENGTH_CONTROL_MODE, 2);
    lines = out(SEW_SEGMENT_CHANGE, Slot::CLEnter);
    lines.resize(3);
    EXPECT_EQ(lines, writes("false"));
    link(SEW_LENGTH_CONTROL_MODE, 7);
    lines = out(SEW_SEGMENT_CHANGE, Slot::CLScope);
    lines.resize(3);
    EXPECT_EQ(lines, writes("false"));
}

// The segment index of a vertically mirrored pattern counts from the other end; a title is
// published once per index; the repetition counts the passes through action 0 of a segment.
TEST_F(SWCSewingOperationsTest, ElementIndicesArePublishedWithTitlesAndRepetition)
{
    m_processor->stateOutputs[SEW_ELEMENT_SEGMENT_INDEX] =
        param(SEW_ELEMENT_SEGMENT_INDEX, 1, -1, 4);
    link(SEW_PATTERN_MIRROR_VERTICAL, 1);
    out(SEW_ELEMENT_SEGMENT_INDEX, Slot::SOValue);
    EXPECT_EQ(published(),
              (Lines{"SEW_ELEMENT_SEGM_TITLE unknown", "SEW_SEGMENT_CURRENT_REPETITION 0",
                     "SEW_ELEMENT_SEGMENT_INDEX 3"}));
    link(SEW_PATTERN_MIRROR_VERTICAL, 0);
    out(SEW_ELEMENT_SEGMENT_INDEX, Slot::SOValue);
    EXPECT_EQ(published(),
              (Lines{"SEW_SEGMENT_CURRENT_REPETITION 0", "SEW_ELEMENT_SEGMENT_INDEX 1"}));
    onSwc([&] {
        const CParameterPtr last =
            m_controller.m_parameters.empty()
                ? m_operations->getOutOperation(SEW_ELEMENT_SEGMENT_INDEX)->getCurrent()
                : CParameterPtr();
        EXPECT_EQ(last->getMin()->getLong(), 0) << "a negative minimum becomes 0";
    });

    output(SEW_ELEMENT_PATTERN_INDEX, 2);
    out(SEW_ELEMENT_PATTERN_INDEX, Slot::SOValue);
    out(SEW_ELEMENT_PATTERN_INDEX, Slot::SOValue);
    Lines titles;
    for (const std::string& line : published())
        if (line.rfind("SEW_ELEMENT_PATT_TITLE", 0) == 0)
            titles.push_back(line);
    EXPECT_EQ(titles, (Lines{"SEW_ELEMENT_PATT_TITLE unknown"}));

    output(SEW_ELEMENT_ACTION_INDEX, 0);
    for (int i = 0; i < 3; ++i)
        out(SEW_ELEMENT_ACTION_INDEX, Slot::SOValue);
    output(SEW_ELEMENT_ACTION_INDEX, 1);
    out(SEW_ELEMENT_ACTION_INDEX, Slot::SOValue);
    EXPECT_EQ(published().back(), "SEW_ELEMENT_ACTION_INDEX 1");
    onSwc([&] {
        EXPECT_EQ(static_cast<SWC::COutOpElementIndex*>(
                      m_operations->getOutOperation(SEW_ELEMENT_ACTION_INDEX))
                      ->getRepetition(),
                  3);
    });
    out(SEW_ELEMENT_SEGMENT_INDEX, Slot::SOValue);
    EXPECT_EQ(published().front(), "SEW_SEGMENT_CURRENT_REPETITION 0");
}

// ---- out-operations: sewing functions ----

// The command supplier follows SEW_BACK_STEPPING as the back-stepping table says; after a
// change of scope or value and on exit the current stitch is updated at once.
TEST_F(SWCSewingOperationsTest, BackSteppingFollowsItsControlLink)
{
    using M = SWC::CSwcCommandSupplier;
    struct SCase
    {
        Slot handler;
        const char* name;
        std::optional<double> value;
        M::EMode mode;
    };
    const std::vector<SCase> cases = {
        {Slot::CLEnter, "enter", 1, M::eBackSteppingActive},
        {Slot::CLEnter, "enter", 0, M::eRegularSewing},
        {Slot::CLEnter, "enter", std::nullopt, M::eRegularSewing},
        {Slot::CLScope, "scope", 1, M::eBackSteppingActive},
        {Slot::CLScope, "scope", 0, M::eBackSteppingRestoring},
        {Slot::CLScope, "scope", std::nullopt, M::eRegularSewing},
        {Slot::CLValue, "value", 1, M::eBackSteppingActive},
        {Slot::CLValue, "value", 0, M::eBackSteppingRestoring},
        {Slot::CLValue, "value", std::nullopt, M::eRegularSewing},
        {Slot::CLExit, "exit", 1, M::eBackSteppingActive},
        {Slot::CLExit, "exit", 0, M::eBackSteppingRestoring},
        {Slot::CLExit, "exit", std::nullopt, M::eRegularSewing},
    };
    const std::string update =
        "updateCurrentStitch(" + std::to_string(SEW_BACK_STEPPING) + ",true)";
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(std::string(row.name) + " " +
                     (row.value ? std::to_string(*row.value) : "none"));
        // Restoring follows only back-stepping: each case starts there.
        onSwc([] { SWC::CSwcCommandSupplier::getInstance().startBackSteppingActive(); });
        link(SEW_BACK_STEPPING, row.value);
        take();
        const Lines lines = out(SEW_BACK_STEPPING, row.handler);
        // Nothing has been stepped back here, so restoring hands back to regular sewing at once:
        // what false asked for shows as regular sewing after it.
        const M::EMode expected =
            row.mode == M::eBackSteppingRestoring ? M::eRegularSewing : row.mode;
        onSwc([&] { EXPECT_EQ(SWC::CSwcCommandSupplier::getInstance().getMode(), expected); });
        const bool updated = std::find(lines.begin(), lines.end(), update) != lines.end();
        EXPECT_EQ(updated, row.handler != Slot::CLEnter);
    }
}

// With a clutch, a skip count n sews the actions whose index is a multiple of n + 1 when n is
// less than the segment's actions; 0, a negative count or one not below the actions sews every
// stitch. Without a clutch nothing is published.
TEST_F(SWCSewingOperationsTest, SkipStitchesSewEveryCountPlusOnethAction)
{
    auto* made = new USP::CCombination(0.0F, 0.0F);
    auto* pattern = new USP::CPattern(0.0F, 0.0F);
    auto* segment = new USP::CSegment(0.0F, 0.0F);
    for (int i = 0; i < 5; ++i)
        segment->addChild(new USP::CAction(0.0F, 0.0F, false));
    pattern->addChild(segment);
    made->addChild(pattern);
    m_processor->combination = USP::AElementPtr(made);
    m_controller.answers["hasNeedleBarClutch"] = true;
    struct SCase
    {
        double count;
        std::string sewn;
        bool involved;
    };
    for (const SCase& row : {SCase{2, "xoox.", true}, SCase{5, "xxxxx", true},
                             SCase{-1, "xxxxx", false}, SCase{0, "xxxxx", false}})
    {
        SCOPED_TRACE(row.count);
        link(SEW_SKIP_STITCHES_COUNT, row.count);
        std::string sewn;
        for (int action = 0; action < 5; ++action)
        {
            m_processor->position.action = action;
            const Lines lines = out(SEW_SKIP_STITCHES_COUNT, Slot::CLValue);
            ASSERT_GE(lines.size(), 3u);
            EXPECT_EQ(lines[1], std::string("setNeedleBarClutchInvolved(") +
                                    (row.involved ? "true" : "false") + ")");
            sewn += lines[2] == "setNeedleBarClutchState(false)" ? "x" : "o";
        }
        EXPECT_EQ(sewn, row.sewn == "xoox." ? "xooxo" : row.sewn);
    }
    m_controller.answers["hasNeedleBarClutch"] = false;
    published();
    for (auto handler : {Slot::CLEnter, Slot::CLValue, Slot::CLRange, Slot::CLScope, Slot::CLExit})
        EXPECT_EQ(out(SEW_SKIP_STITCHES_COUNT, handler), (Lines{"hasNeedleBarClutch()"}));
    EXPECT_EQ(published(), Lines{});
}

// While the pattern does not allow permanent reverse sewing (or does not say), every change of
// it is published without value.
TEST_F(SWCSewingOperationsTest, PermanentReverseSewingIsHiddenWhereNotAllowed)
{
    link(SEW_PERMANENT_REVERSE_Y, 1);
    out(SEW_PERMANENT_REVERSE_Y, Slot::CLValue);
    EXPECT_EQ(published(), (Lines{"SEW_PERMANENT_REVERSE_Y none"}));
    output(SEW_PERMANENT_REVERSE_Y_NOT_ALLOWED, 1);
    out(SEW_PERMANENT_REVERSE_Y, Slot::CLEnter);
    out(SEW_PERMANENT_REVERSE_Y, Slot::CLValue);
    EXPECT_EQ(published(), (Lines{"SEW_PERMANENT_REVERSE_Y none", "SEW_PERMANENT_REVERSE_Y none"}));
    output(SEW_PERMANENT_REVERSE_Y_NOT_ALLOWED, 0);
    out(SEW_PERMANENT_REVERSE_Y, Slot::CLValue);
    EXPECT_EQ(published(), (Lines{"SEW_PERMANENT_REVERSE_Y true"}));
}

// Silent mode follows the ZLT securing stitches; the single-mode securing stitches take the
// function chain's place; the single/combination switch switches the stitch manager.
TEST_F(SWCSewingOperationsTest, SwitchesReachTheSewingController)
{
    struct SCase
    {
        int id;
        Slot handler;
        std::optional<double> value;
        Lines calls;
    };
    const std::vector<SCase> cases = {
        {ZLT_INSERT_SECURING_STITCHES,
         Slot::CLValue,
         1,
         {"setZLTInsertSecuringStitchesIsActive(true)", "enterSilentMode()"}},
        {ZLT_INSERT_SECURING_STITCHES,
         Slot::CLEnter,
         0,
         {"setZLTInsertSecuringStitchesIsActive(false)", "exitSilentMode()"}},
        {ZLT_INSERT_SECURING_STITCHES,
         Slot::CLExit,
         1,
         {"setZLTInsertSecuringStitchesIsActive(false)", "exitSilentMode()"}},
        {SEW_INSERT_SECURING_STITCHES, Slot::CLValue, 1, {"disableFunctionChainSecuring()"}},
        {SEW_INSERT_SECURING_STITCHES, Slot::CLValue, 0, {"enableFunctionChainSecuring()"}},
        {SEW_INSERT_SECURING_STITCHES, Slot::CLExit, 1, {"enableFunctionChainSecuring()"}},
        {SEW_MODE_IS_COMBINATION, Slot::CLValue, 1, {"enterCombinationMode()"}},
        {SEW_MODE_IS_COMBINATION, Slot::CLValue, 0, {"enterSingleMode()"}},
        {SEW_FUNCTION_CHAIN_IS_ACTIVE, Slot::CLValue, 1, {}},
        {SEW_FUNCTION_CHAIN_IS_ACTIVE, Slot::CLValue, 0, {}},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(name(row.id) + " " + (row.value ? std::to_string(*row.value) : "none"));
        link(row.id, row.value);
        Lines lines = out(row.id, row.handler);
        lines.resize(std::min(lines.size(), row.calls.size()));
        EXPECT_EQ(lines, row.calls);
    }
    EXPECT_EQ(published(),
              (Lines{"ZLT_INSERT_SECURING_STITCHES true", "ZLT_INSERT_SECURING_STITCHES false",
                     "ZLT_INSERT_SECURING_STITCHES none", "SEW_INSERT_SECURING_STITCHES true",
                     "SEW_INSERT_SECURING_STITCHES false", "SEW_INSERT_SECURING_STITCHES none",
                     "SEW_MODE_IS_COMBINATION true", "SEW_MODE_IS_COMBINATION false"}))
        << "a change of the function chain's switch is not published";
}

// The road of a recording: with the length-measurement foot recommended, the LMS switch turns
// the sensor on with waiting for values; entering the recordable segment starts its length at
// 0; the measured increments then reach the updater through the length in-operation and are
// added to the segment's length; the end of the recording turns LMS recording into replay.
TEST_F(SWCSewingOperationsTest, ARecordingAddsTheMeasuredIncrementsToTheSegment)
{
    m_processor->position.pattern = 0;
    m_processor->position.segment = 1;
    // "3A" is the length-measurement foot while none is published.
    m_processor->controlLinks[TAV_PRESSER_FOOT_RECOMMENDATION] =
        CParameterPtr(new CParameter(TAV_PRESSER_FOOT_RECOMMENDATION, new CVariant("3A,1C")));
    link(SEW_LMS_IS_ACTIVE, 1);
    Lines lines = out(SEW_LMS_IS_ACTIVE, Slot::CLValue);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "write SEW_LENGTH_CONTROL_MODE 5");
    EXPECT_EQ(lines[1], "setMyWaitForLMS(true)");

    out(SEW_LMS_CURRENT_LENGTH, Slot::CLEnter);
    EXPECT_EQ(text(m_processor->controlLinks[SEW_LMS_CURRENT_LENGTH]), "0");
    take();
    for (float increment : {0.25F, 0.5F, 1.0F, 2.0F})
        onSwc([&] {
            m_operations->injectRelativeChange(
                CParameterPtr(new CParameter(SEW_LMS_CURRENT_LENGTH, new CVariant(increment))));
        });
    // The updater learns the segment from the first two increments (its delay) and adds the
    // later ones: 0 + 1 and then + 2.
    EXPECT_EQ(take(), (Lines{"write SEW_LMS_CURRENT_LENGTH 1 at 0,1",
                             "write SEW_LMS_CURRENT_LENGTH 3 at 0,1"}));

    output(SEW_RECORDING_OF_PATTERN_IS_FINISHED, 1);
    lines = out(SEW_RECORDING_OF_PATTERN_IS_FINISHED, Slot::SOValue);
    EXPECT_EQ(lines.front(), "write SEW_LENGTH_CONTROL_MODE 1");
}

} // namespace swcsewingoperations
