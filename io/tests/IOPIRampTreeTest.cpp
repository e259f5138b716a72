// Strategy trees as stored data: written and read back as XML and binary objects, references
// bound when the root's read ends, the refusals of trees that cannot run, and the strategy file
// of drive V: that the stepper commands load.
#include "IOPIRampTestSupport.h"
#include "cmake/TestSourceRoot.h"

#include "io/IOPI/CStepperRampSingleStep.h"
#include "io/IOPI/CStepperRampStrategyCalculatedRamp.h"
#include "io/IOPI/CStepperRampStrategyDelay.h"
#include "io/IOPI/CStepperRampStrategyProxy.h"
#include "io/IOPI/CStepperRampStrategyRepeatableRamp.h"
#include "io/IOPI/CStepperRampStrategyUseCurrentTableItemIndex.h"
#include "io/IOPI/IOPTraceZone.h"
#include "runtime/OSSI/IOSServiceMGR.h"
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "scripts/tests/CMDITraceCapture.h"
#include "serialisation/SERI/CBinaryBufferReader.h"
#include "serialisation/SERI/CBinaryBufferWriter.h"
#include "serialisation/SERI/CByteStream2Obj.h"
#include "serialisation/SERI/CObj2ByteStream.h"
#include "serialisation/SERI/CObj2XMLStreamer.h"
#include "serialisation/SERI/CStringBufferWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace
{

using namespace IOPITest;
using IOPI::IStepperRampStrategyPtr;

// Trace texts of the "IOP" zone.
class CIopTraces : public TCSI::CTraceZone::ISink
{
public:
    // Installing the object as the trace sink affects the whole program, and the destructor sets
    // none instead of restoring an earlier one. Two of these must therefore not overlap, and the
    // object has to exist before the call whose traces are wanted.
    CIopTraces() { TCSI::CTraceZone::setSink(this); }
    ~CIopTraces() override { TCSI::CTraceZone::setSink(nullptr); }
    // Zones are told apart by address. For any other zone, out is left as it came in, so that
    // zone's traces are not collected.
    void getWriter(RcPtr<BTI::ITypedWriter>& out, const TCSI::CTraceZone& zone, int, int) override
    {
        if (&zone != &IOPI::iopTraceZone)
            return;
        // The callback captures this object, so a writer handed out here must not be used after
        // the object is gone.
        out = RcPtr<BTI::ITypedWriter>(new CMDITest::CTextWriter([this](const std::string& text) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_lines.push_back(text);
        }));
    }
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The exchange leaves an empty list behind, so each call returns only the lines written
        // since the one before. The lock is held until the result has been taken.
        return std::exchange(m_lines, {});
    }

private:
    // Guards m_lines, which is filled from the writers' callback and emptied by take().
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

// Fixture of the stored-tree tests: it prepares the service manager, the strategy classes and the
// file access that reading needs, and turns trees into text that readTree accepts.
class IOPIRampTreeTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (!OSSI::IOSServiceMGR::hasInstance())
            OSSI::IOSServiceMGR::setInstance(new OSSWin32::COSServiceMGR());
        // The binary and file tests read without going through readTree, which would register the
        // classes itself, so the registration is done for the whole suite.
        registerStrategiesOnce();
    }

    // Files are opened through the machine's file access.
    CFileAccessScope fileAccess;

    // The OBJECT frame is added by hand because readTree expects one and the streamer is given
    // only the strategy itself.
    static std::string toXml(IOPI::IStepperRampStrategy& strategy)
    {
        std::string xml = "<OBJECT>\n";
        {
            // The inner scope ends the streamer and then its writer before the closing tag is
            // appended, so nothing of theirs can land behind it.
            SERI::CStringBufferWriter writer(&xml);
            SERI::CObj2XMLStreamer streamer(&writer, nullptr);
            streamer.stream(static_cast<SERI::IComplexType&>(strategy));
        }
        return xml + "</OBJECT>\n";
    }
};

// A ramp from 2000 us down to 500 us per step, without names of strategies to run at the ends of
// its cruise.
IStepperRampStrategyPtr calculatedRampPtr()
{
    auto* ramp = new IOPI::CStepperRampStrategyCalculatedRamp();
    ramp->setSpeeds(2000, 500);
    return IStepperRampStrategyPtr(ramp);
}

// Ownership goes to holder, and the returned raw pointer is valid only as long as holder keeps the
// tree. The proxy stands before "Fast" on purpose: a reader that bound each proxy as soon as it
// was read would not find the target yet.
IOPI::CStepperRampStrategyRoot* makeMixedTree(IStepperRampStrategyPtr& holder)
{
    auto* root = new IOPI::CStepperRampStrategyRoot();
    holder = root;
    auto* proxy = new IOPI::CStepperRampStrategyProxy();
    proxy->setStrategyName("Move");
    proxy->setRealStrategyName("Fast");
    root->addChild(IStepperRampStrategyPtr(proxy));
    root->addChild(simpleRamp({800, 600}, "Fast"));
    return root;
}

// The written tree was never resolved, so only the name of the target can be in the text. The
// binding checked below must come from the read itself.
TEST_F(IOPIRampTreeTest, TreeReadBackFromXmlBindsItsProxyWhenTheRootIsRead)
{
    IStepperRampStrategyPtr written;
    makeMixedTree(written);
    const std::string xml = toXml(*written);
    EXPECT_NE(xml.find("<Element TYPE=\"CStepperRampStrategyProxy\">"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<RealStrategyName>\"Fast\"</RealStrategyName>"), std::string::npos) << xml;

    IOPI::CStepperRampStrategyRoot read;
    ASSERT_TRUE(readTree(xml, read)) << xml;
    ASSERT_EQ(read.getChildren().size(), 2u);
    auto* proxy = dynamic_cast<IOPI::CStepperRampStrategyProxy*>(read.findByName("Move").get());
    ASSERT_NE(proxy, nullptr);
    // The addresses are compared because the proxy must refer to the sibling in its own tree, not
    // to an equal copy.
    EXPECT_EQ(proxy->getTarget(), read.findByName("Fast").get())
        << "bound to the sibling written after it";
    // Writing the tree again must give the same text, which also shows that binding a proxy adds
    // nothing to what is stored.
    EXPECT_EQ(toXml(read), xml);
}

// The same tree through the binary streamers, which take the object without the OBJECT frame of
// the text form.
TEST_F(IOPIRampTreeTest, TreeReadBackFromTheBinaryFormat)
{
    IStepperRampStrategyPtr written;
    makeMixedTree(written);
    std::string bytes;
    {
        SERI::CBinaryBufferWriter writer(&bytes);
        SERI::CObj2ByteStream streamer(&writer, nullptr);
        streamer.stream(static_cast<SERI::IComplexType&>(*written));
    }
    IOPI::CStepperRampStrategyRoot read;
    SERI::CBinaryBufferReader reader(bytes.data(), static_cast<int>(bytes.size()));
    SERI::CByteStream2Obj streamer(&reader, nullptr);
    streamer.readComplexType(read);
    ASSERT_TRUE(streamer.isOk());
    int32_t steps = 2, time = 0;
    // Running "Move" gives 800 + 600 = 1400 us only if its proxy was bound, so this checks the
    // binding as well as the stored durations.
    read.findByName("Move")->calculate(steps, time, nullptr);
    EXPECT_EQ(time, -1400);
}

// The list announces two elements, but the second is of a class that is not a strategy. It must
// not leave an empty place among the children, which are run without further checks of their kind.
TEST_F(IOPIRampTreeTest, ElementsThatAreNoStrategiesAreDropped)
{
    const std::string xml = rootXml(
        {strategyXml("Element", "CStepperRampStrategyDelay", "Wait", "<DelayUs>5 </DelayUs>"),
         "<Element TYPE=\"KeyValuePair\"><SOLL_WERT>1 </SOLL_WERT><EINSTELL_WERT>2 "
         "</EINSTELL_WERT></Element>\n"});
    IOPI::CStepperRampStrategyRoot root;
    // The result is not looked at; what matters here is the list of children that remains.
    readTree(xml, root);
    ASSERT_EQ(root.getChildren().size(), 1u);
    EXPECT_EQ(root.getChildren()[0]->getStrategyName(), "Wait");
}

// A proxy inside a composite that it names itself binds to its composite when the composite's
// read ends; a stream that fails further on must let that reference go, or the pair holds
// itself for ever (a leak a fuzzer found).
TEST_F(IOPIRampTreeTest, ATreeWhoseStreamFailsLetsGoOfTheReferencesItBound)
{
    // Composite "A" holds a proxy that names "A", so binding makes a ring: the composite owns the
    // proxy, and the proxy holds the composite. Reference counts alone would not free such a pair.
    const std::string selfNamed =
        "<Element TYPE=\"CStepperRampStrategyRoot\"><StrategyName>\"A\"</StrategyName>"
        "<Strategies SIZE=\"1 \">" +
        strategyXml("Element", "CStepperRampStrategyProxy", "P",
                    "<RealStrategyName>\"A\"</RealStrategyName>") +
        "</Strategies></Element>\n";
    // A delay without its mandatory "DelayUs".
    const std::string broken = strategyXml("Element", "CStepperRampStrategyDelay", "D", "");
    IStepperRampStrategyPtr tree(new IOPI::CStepperRampStrategyRoot());
    // The order counts: the self-naming composite has to be read to its end, and bound, before the
    // broken delay makes the stream fail.
    EXPECT_FALSE(readTree(rootXml({selfNamed, broken}), *tree));
    auto* root = dynamic_cast<IOPI::CStepperRampStrategyRoot*>(tree.get());
    // The children read before the failure are still in the tree, so the proxy can be reached and
    // checked. These steps are assertions because each pointer is used by the next line.
    ASSERT_FALSE(root->getChildren().empty());
    auto* composite =
        dynamic_cast<IOPI::CStepperRampStrategyWithChildren*>(root->getChildren()[0].get());
    ASSERT_NE(composite, nullptr);
    ASSERT_EQ(composite->getChildren().size(), 1u);
    auto* proxy = dynamic_cast<IOPI::CStepperRampStrategyProxy*>(composite->getChildren()[0].get());
    ASSERT_NE(proxy, nullptr);
    // Only the reference is dropped; the proxy itself stays a child of its composite.
    EXPECT_EQ(proxy->getTarget(), nullptr);
}

// One tree to be refused: a label for the failure message, the XML of the root's children, and the
// trace expected after the common prefix.
struct CTreeRefusalCase
{
    const char* what;
    std::vector<std::string> children;
    const char* trace;
};

class IOPIRampRefusalTest : public IOPIRampTreeTest,
                            public ::testing::WithParamInterface<CTreeRefusalCase>
{
};

// A tree that cannot run fails its read with a trace naming strategy, attribute, value and
// limit; it never reaches a stepper.
TEST_P(IOPIRampRefusalTest, TreeIsRefusedWhenRead)
{
    // The sink has to be in place before the read, because the refusal is traced while the tree is
    // read.
    CIopTraces traces;
    IOPI::CStepperRampStrategyRoot root;
    EXPECT_FALSE(readTree(rootXml(GetParam().children), root)) << GetParam().what;
    const std::vector<std::string> lines = traces.take();
    // Exactly one line is expected, so a tree is reported once even if several strategies take
    // part in the fault, as both proxies of the cycle do.
    ASSERT_EQ(lines.size(), 1u) << GetParam().what;
    EXPECT_EQ(lines[0], std::string("ramp strategy tree refused: ") + GetParam().trace);
}

// A calculated ramp from 2000 to 500 us whose strategy after acceleration is chosen by the caller;
// naming an enclosing strategy there closes a cycle.
const std::string calculatedRampXml(const std::string& name, const std::string& after)
{
    return strategyXml(
        "Element", "CStepperRampStrategyCalculatedRamp", name,
        "<MinStepUs>500 </MinStepUs><MaxStepUs>2000 </MaxStepUs><StrategyNameAfterAcceleration>\"" +
            after +
            "\"</StrategyNameAfterAcceleration><StrategyNameBeforeDecceleration>\"\""
            "</StrategyNameBeforeDecceleration>");
}

// Limits shown by the cases: a current factor lies within 0..1, a table index within 0..19, a
// table has 16 or 32 entries, and a divisor is 1, 2, 4 or 8. The index 20 tests the first value
// past its limit. References have to name a strategy of the tree and must not lead back to the
// strategy that runs them, whether through proxies or through the names in a calculated ramp.
INSTANTIATE_TEST_SUITE_P(
    Refusals, IOPIRampRefusalTest,
    ::testing::Values(
        CTreeRefusalCase{
            "factor above 1",
            {strategyXml(
                "Element", "CStepperRampStrategySetCalculatedCurrentTable", "Cur",
                "<TableIdx>0 </TableIdx><CurrentFactor>1.5 </CurrentFactor><ReverseOrder>0 "
                "</ReverseOrder>")},
            "CStepperRampStrategySetCalculatedCurrentTable 'Cur': CurrentFactor 1.5 outside 0..1"},
        CTreeRefusalCase{
            "negative factor",
            {strategyXml(
                "Element", "CStepperRampStrategySetCalculatedCurrentTable", "Cur",
                "<TableIdx>0 </TableIdx><CurrentFactor>-0.1 </CurrentFactor><ReverseOrder>1 "
                "</ReverseOrder>")},
            "CStepperRampStrategySetCalculatedCurrentTable 'Cur': CurrentFactor -0.1 outside 0..1"},
        CTreeRefusalCase{
            "step range with one child",
            {strategyXml("Element", "CStepperRampStrategyStepRange", "Range",
                         "<StepRange>5 </StepRange>" +
                             strategyXml("StrategyLowerEqualStepRange", "CStepperRampStrategyDelay",
                                         "d", "<DelayUs>1 </DelayUs>") +
                             "<StrategyUpperStepRange TYPE=\"NULL\"/>")},
            "CStepperRampStrategyStepRange 'Range': StrategyUpperStepRange missing"},
        CTreeRefusalCase{"proxy binding nothing",
                         {strategyXml("Element", "CStepperRampStrategyProxy", "Move",
                                      "<RealStrategyName>\"Nowhere\"</RealStrategyName>")},
                         "CStepperRampStrategyProxy 'Move': RealStrategyName 'Nowhere' names no "
                         "strategy of the tree"},
        CTreeRefusalCase{"table index above 19",
                         {strategyXml("Element", "CStepperRampStrategyUseCurrentTable", "Use",
                                      "<TableIdx>20 </TableIdx>")},
                         "CStepperRampStrategyUseCurrentTable 'Use': TableIdx 20 above 19"},
        CTreeRefusalCase{
            "set table index above 19",
            {strategyXml("Element", "CStepperRampStrategySetCalculatedCurrentTable", "Cur",
                         "<TableIdx>25 </TableIdx><CurrentFactor>1 </CurrentFactor><ReverseOrder>0 "
                         "</ReverseOrder>")},
            "CStepperRampStrategySetCalculatedCurrentTable 'Cur': TableIdx 25 above 19"},
        CTreeRefusalCase{
            "table of the wrong size",
            {strategyXml("Element", "CStepperRampStrategySetCurrentTable", "Tab",
                         "<TableIdx>2 </TableIdx><Table SIZE=\"3 \">1 2 3 </Table>")},
            "CStepperRampStrategySetCurrentTable 'Tab': Table of 3 entries, not 16 or 32"},
        CTreeRefusalCase{
            "divisor 3",
            {strategyXml("Element", "CStepperRampStrategyUseStepDivisor", "Div",
                         "<StepDivisor>3 </StepDivisor>")},
            "CStepperRampStrategyUseStepDivisor 'Div': StepDivisor 3 not 1, 2, 4 or 8"},
        CTreeRefusalCase{"proxy cycle",
                         {strategyXml("Element", "CStepperRampStrategyProxy", "A",
                                      "<RealStrategyName>\"B\"</RealStrategyName>"),
                          strategyXml("Element", "CStepperRampStrategyProxy", "B",
                                      "<RealStrategyName>\"A\"</RealStrategyName>")},
                         "CStepperRampStrategyProxy 'A': runs itself through its references"},
        CTreeRefusalCase{"ramp running its own root",
                         {strategyXml("Element", "CStepperRampStrategyRoot", "Top",
                                      "<Strategies SIZE=\"1 \">" +
                                          calculatedRampXml("Ramp", "Top") + "</Strategies>")},
                         "CStepperRampStrategyRoot 'Top': runs itself through its references"}));

// The recorder: what a real run leaves in it and how it plays.
class IOPIRampRecorderTest : public IOPIRampTreeTest
{
protected:
    // A composite of a 32-entry table, its selection, divisor 1 and then the given strategy.
    static IStepperRampStrategyPtr withTable(IStepperRampStrategyPtr strategy, uint16_t divisor = 1)
    {
        // The order matters: table 4 is filled, then selected, then the divisor is set, and only
        // then does the given strategy make steps. The recorder refuses a step that comes before a
        // table and a divisor are known.
        const std::string xml =
            rootXml({strategyXml("Element", "CStepperRampStrategySetCalculatedCurrentTable", "",
                                 "<TableIdx>4 </TableIdx><CurrentFactor>1 </CurrentFactor>"
                                 "<ReverseOrder>0 </ReverseOrder>"),
                     strategyXml("Element", "CStepperRampStrategyUseCurrentTable", "",
                                 "<TableIdx>4 </TableIdx>"),
                     strategyXml("Element", "CStepperRampStrategyUseStepDivisor", "",
                                 "<StepDivisor>" + std::to_string(divisor) + " </StepDivisor>")});
        // The holder takes ownership at once, so the root is freed even if the caller drops the
        // result.
        auto* root = new IOPI::CStepperRampStrategyRoot();
        IStepperRampStrategyPtr holder(root);
        EXPECT_TRUE(readTree(xml, *root));
        root->addChild(strategy);
        return holder;
    }

    // Plays the recording until nextStep returns false. The position is both input and output: the
    // caller sets the start and finds the last position there afterwards. If positions is given,
    // it receives the position after each step.
    std::vector<uint32_t> play(IOPI::CStepperRampSingleStep& recorder, int& position,
                               std::vector<int>* positions = nullptr)
    {
        std::vector<uint32_t> durations;
        int32_t current = 0;
        uint32_t duration = 0;
        while (recorder.nextStep(position, current, duration))
        {
            durations.push_back(duration);
            if (positions != nullptr)
                positions->push_back(position);
        }
        return durations;
    }

    // Each test gets its own recorder; calling prepare again within a test replaces the earlier
    // recording.
    IOPI::CStepperRampSingleStep recorder;
};

// 200 steps are 100 passes of the pair, sent as one repeated block. The recorder has to write them
// out, so entry 198 is the 700 and entry 199 the 900 of the last pass.
TEST_F(IOPIRampRecorderTest, RepeatedBlockIsCopiedEntryByEntry)
{
    auto* repeat = new IOPI::CStepperRampStrategyRepeatableRamp();
    repeat->addChild(simpleRamp({700, 900}));
    ASSERT_TRUE(recorder.prepare(withTable(IStepperRampStrategyPtr(repeat)), 200, 0));
    EXPECT_EQ(recorder.getEntryCount(), 200);
    EXPECT_EQ(recorder.getEntry(198).durationUs, 700u);
    EXPECT_EQ(recorder.getEntry(199).durationUs, 900u);
}

// The cruise arrives partly as a repeated block, yet the playback must give all 20 durations one
// by one, including the five of 500 us.
TEST_F(IOPIRampRecorderTest, CalculatedRampPlaysItsDurationsWithTheCruiseExpanded)
{
    ASSERT_TRUE(recorder.prepare(withTable(calculatedRampPtr()), 20, 0));
    int position = 0;
    EXPECT_EQ(play(recorder, position),
              (std::vector<uint32_t>{2000, 1200, 933, 790, 697, 630, 580, 540, 507, 500,
                                     500,  500,  500, 500, 522, 577, 653, 772, 993, 1655}));
    // 20 * 8 = 160 is five whole turns of the table, so the position ends at 0, where it began.
    EXPECT_EQ(position, 20 * 8 % 32) << "full steps on a 32-entry table advance by 8";
}

// With divisor 2 a step advances by 4 entries, and a negative distance walks backwards: from 2 to
// -2, which wraps to 30, and then to 26.
TEST_F(IOPIRampRecorderTest, BackwardPlaybackWrapsWithinTheTable)
{
    ASSERT_TRUE(recorder.prepare(withTable(simpleRamp({100, 100}), 2), -2, 0));
    int position = 2;
    std::vector<int> positions;
    play(recorder, position, &positions);
    EXPECT_EQ(positions, (std::vector<int>{30, 26}));
    // Both variables start with values that a step would not leave behind, so it shows which of
    // them the call after the last entry changes: the position and duration stay, while current is
    // still set to the table entry at 26.
    int32_t current = -1;
    uint32_t duration = 77;
    EXPECT_FALSE(recorder.nextStep(position, current, duration));
    EXPECT_EQ(position, 26);
    EXPECT_EQ(duration, 77u) << "not set after the last entry";
    const auto* table = recorder.getEntry(0).table;
    EXPECT_EQ(current, table[26]);
}

// The fixed index replaces the advance for the first step only, which lands on 5. The second goes
// on from there by the usual 8, to 13.
TEST_F(IOPIRampRecorderTest, FixedItemSetsThePositionForOneStep)
{
    auto* item = new IOPI::CStepperRampStrategyUseCurrentTableItemIndex();
    item->setItemIdx(5);
    auto* tree = new IOPI::CStepperRampStrategyRoot();
    IStepperRampStrategyPtr holder(tree);
    tree->addChild(IStepperRampStrategyPtr(item));
    tree->addChild(simpleRamp({100, 100}));
    ASSERT_TRUE(recorder.prepare(withTable(holder), 2, 0));
    int position = 0;
    std::vector<int> positions;
    play(recorder, position, &positions);
    EXPECT_EQ(positions, (std::vector<int>{5, 13}));
}

TEST_F(IOPIRampRecorderTest, EarlyStopContinuesAlongTheEndOfTheRamp)
{
    ASSERT_TRUE(recorder.prepare(
        withTable(simpleRamp({1000, 800, 600, 500, 500, 500, 500, 600, 800, 1000})), 10, 0));
    int position = 0;
    int32_t current = 0;
    uint32_t duration = 0;
    // Five of the ten steps are played, which ends on the second of the four steps at 500 us.
    for (int n = 0; n < 5; ++n)
        recorder.nextStep(position, current, duration);
    EXPECT_EQ(duration, 500u);
    // The two remaining steps at 500 us are passed over and playback goes on at the 600 of the way
    // down. The motor thus still slows in the recorded steps instead of stopping from full speed.
    recorder.skipToDeceleration();
    EXPECT_EQ(play(recorder, position), (std::vector<uint32_t>{600, 800, 1000}));
}

// A recording has an entry only for each step, so a pause is added to the step before it: 60000 +
// 70000 = 130000 us, more than 16 bits hold. A pause with no step before it is kept apart as the
// lead pause.
TEST_F(IOPIRampRecorderTest, PausesAddToTheLastStepInThirtyTwoBits)
{
    auto* delay = new IOPI::CStepperRampStrategyDelay();
    delay->setDelayUs(70000);
    auto* lead = new IOPI::CStepperRampStrategyDelay();
    lead->setDelayUs(300);
    auto* tree = new IOPI::CStepperRampStrategyRoot();
    IStepperRampStrategyPtr holder(tree);
    tree->addChild(IStepperRampStrategyPtr(lead));
    tree->addChild(simpleRamp({60000}));
    tree->addChild(IStepperRampStrategyPtr(delay));
    ASSERT_TRUE(recorder.prepare(withTable(holder), 1, 0));
    EXPECT_EQ(recorder.getLeadPauseUs(), 300u) << "a pause before the first step";
    ASSERT_EQ(recorder.getEntryCount(), 1);
    EXPECT_EQ(recorder.getEntry(0).durationUs, 130000u);
}

// The limit is 4000 steps: that many are recorded, and one more is refused with a trace.
TEST_F(IOPIRampRecorderTest, ProgramsTheRecorderCannotHoldOrPlayAreRefused)
{
    CIopTraces traces;
    auto* repeat = new IOPI::CStepperRampStrategyRepeatableRamp();
    repeat->addChild(simpleRamp({100}));
    // Repeating a ramp of a single step lets the number of steps asked for alone decide the length
    // of the recording.
    IStepperRampStrategyPtr long_(withTable(IStepperRampStrategyPtr(repeat)));
    EXPECT_TRUE(recorder.prepare(long_, 4000, 0));
    EXPECT_FALSE(recorder.prepare(long_, 4001, 0));
    // Even after a refusal, the entry count must stay within the recorder's capacity.
    EXPECT_LE(recorder.getEntryCount(), IOPI::CStepperRampSingleStep::MAX_ENTRIES);
    EXPECT_EQ(traces.take(),
              std::vector<std::string>{"ramp of strategy '' not recorded: more than 4000 steps"});

    // The first call to take() emptied the list, so the comparison below sees only the trace of
    // this refusal.
    EXPECT_FALSE(recorder.prepare(simpleRamp({100}, "Bare"), 1, 0)) << "no table, no divisor";
    EXPECT_EQ(
        traces.take(),
        std::vector<std::string>{
            "ramp of strategy 'Bare' not recorded: a step without current table or step divisor"});
    EXPECT_FALSE(recorder.prepare(IStepperRampStrategyPtr(), 1, 0));
    // The ramp makes one of the two steps asked for; a program that does not use up the distance
    // exactly is refused, since the motor would end in the wrong place.
    EXPECT_FALSE(recorder.prepare(withTable(simpleRamp({100})), 2, 0)) << "a step left over";
}

// Loads the strategy file from the source tree, with drive V: pointed there through an environment
// variable, and records both of its strategies.
TEST_F(IOPIRampTreeTest, StrategyFileOfDriveVLoadsAndBothStrategiesRun)
{
    const char* source = t52test::sourceRoot();
    ASSERT_NE(source, nullptr);
    ::setenv("T52_DRIVE_V", (std::string(source) + "/data/V").c_str(), 1);
    auto* root = new IOPI::CStepperRampStrategyRoot();
    IStepperRampStrategyPtr tree(root);
    CIopTraces traces;
    // All three loads run before the first check of their results, so a failing assertion cannot
    // return while the variable is still set and affect later tests.
    const bool loaded = root->loadFromFile("StepperRampStrategies.xml");
    const bool missing = root->loadFromFile("NoSuchStrategies.xml");
    // The repeated load, after one that failed, has to leave two children and not add to those
    // already there.
    const bool again = root->loadFromFile("StepperRampStrategies.xml");
    ::unsetenv("T52_DRIVE_V");
    ASSERT_TRUE(loaded) << testing::PrintToString(traces.take());
    EXPECT_FALSE(missing);
    ASSERT_TRUE(again) << "loading drops the children read before";
    EXPECT_EQ(root->getChildren().size(), 2u);

    // One recorder serves all the runs, so each prepare also shows that nothing of the previous
    // recording is left in the count.
    IOPI::CStepperRampSingleStep recorder;
    for (const char* name : {"Default", "Calibrate"})
    {
        IStepperRampStrategyPtr strategy = root->findByName(name);
        ASSERT_FALSE(strategy.isNull()) << name;
        // The distances cover moves too short to reach full speed, a backward move, and 3999, just
        // below the limit of 4000 steps.
        for (int32_t steps : {1, 2, 7, 100, -300, 3999})
        {
            EXPECT_TRUE(recorder.prepare(strategy, steps, 0)) << name << " " << steps;
            // Each step has its own entry whatever the direction, so -300 must give 300 entries.
            EXPECT_EQ(recorder.getEntryCount(), std::abs(steps)) << name << " " << steps;
        }
    }
}

} // namespace
