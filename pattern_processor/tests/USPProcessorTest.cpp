/*
 * Drives the processor through start, setCombination, process and rewind and compares what it
 * tells its peers with expected lines of text. The fixture registers one recorder as error
 * handler, processor observer and source of both parameter observers, so calls from these channels
 * land in a single list in the order they happened. A fake machine hands out links cloned from
 * maps that a test fills before start. Trees of test elements play combination, pattern, segment
 * and action, and the links and properties hung on them shape the run. A typical test builds a
 * tree, calls ready(), makes one call and checks the lines that take() returns.
 */
#include "pattern_processor/USP/CProcessor.h"

#include "parameters/PARI/CParameterKeyTable.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/CControlLink.h"
#include "pattern_model/USP/IErrorHandler.h"
#include "pattern_model/USP/IMachineDefaultFactory.h"
#include "pattern_model/USP/IParameterObserver.h"
#include "pattern_model/tests/USPTestSupport.h"
#include "pattern_processor/USP/IProcessorObserver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace
{

using USPTest::CTestElement;
using USPTest::makeParameter;

std::string keyName(int id)
{
    // The table is asked with a 16-bit id, so an id beyond that range would be cut and name
    // another key.
    return PARI::CParameterKeyTable::getNameById(int16_t(id));
}

// Wraps the given handle itself, not a clone. Tests rely on this: they keep the handle and later
// read what the processor wrote, or change the value behind its back. The fake machine clones
// before it calls this.
USP::IOperandPtr link(const PARI::CParameterHandle& parameter)
{
    return USP::IOperandPtr(new USP::CControlLink(parameter));
}

// Makes the machine links the test gives it, fresh at every start.
class CFakeMachine : public USP::IMachineDefaultFactory
{
public:
    void getMachineControlInputKeys(PARI::CParameterIdSet& keys) override { fill(inputs, keys); }
    void getMachineStateOutputKeys(PARI::CParameterIdSet& keys) override { fill(outputs, keys); }
    // An id missing from the map would be inserted with an empty handle by operator[], so just the
    // ids given out by the key getters should be requested.
    USP::IOperandPtr getMachineControlInput(int id) override { return link(clone(inputs[id])); }
    USP::IOperandPtr getMachineStateOutput(int id) override { return link(clone(outputs[id])); }
    void setMachineDefaults(const PARI::IParameterSet&, const PARI::IParameterSet&) override {}
    void initialize() override {}

    std::map<int, PARI::CParameterHandle> inputs;
    std::map<int, PARI::CParameterHandle> outputs;

private:
    static void fill(const std::map<int, PARI::CParameterHandle>& map, PARI::CParameterIdSet& keys)
    {
        keys.clear();
        for (const auto& entry : map)
        {
            keys.insert(entry.first);
        }
    }
    static PARI::CParameterHandle clone(const PARI::CParameterHandle& p)
    {
        return PARI::CParameterHandle(PARI::CParameter::clone(p.get()));
    }
};

// Records everything the processor tells its peers, as one list of lines.
class CRecorder : public USP::IErrorHandler, public USP::IProcessorObserver
{
public:
    class CParameterLog : public USP::IParameterObserver
    {
    public:
        // Keeps a reference to the recorder's vector and the bare pointer to the prefix. The
        // vector has to outlive this object, and a copied recorder would go on writing to the
        // vector of the one it was copied from.
        CParameterLog(std::vector<std::string>& log, const char* who) : m_log(log), m_who(who) {}
        void changeRange(int id) override { add("changeRange", id); }
        void changeScope(int id) override { add("changeScope", id); }
        void changeValue(int id) override { add("changeValue", id); }
        void enterScope(int id) override { add("enterScope", id); }
        void exitScope(int id) override { add("exitScope", id); }

    private:
        void add(const char* what, int id)
        {
            // Gives lines such as "CI changeValue SEW_BALANCE_X". Some tests cut these lines at
            // fixed columns, so a longer prefix or another separator would break them.
            m_log.push_back(std::string(m_who) + " " + what + " " + keyName(id));
        }
        std::vector<std::string>& m_log;
        const char* m_who;
    };

    void error(int id, const char* info) override
    {
        // The integer and parameter arguments of the other overloads are dropped, so two errors
        // that differ just in those give the same line.
        log.push_back("error " + std::to_string(id) + " [" + info + "]");
    }
    void error(int id, int, const char* info) override { error(id, info); }
    void error(int id, int) override { error(id, ""); }
    void error(int id, const PARI::CParameterPtr&) override { error(id, ""); }
    void error(int id) override { error(id, ""); }
    void warning(int id, const char* info) override
    {
        log.push_back("warning " + std::to_string(id) + " [" + info + "]");
    }
    void warning(int id, int, const char* info) override { warning(id, info); }
    void warning(int id, int) override { warning(id, ""); }
    void warning(int id, const PARI::CParameterPtr&) override { warning(id, ""); }
    void warning(int id) override { warning(id, ""); }

    void commandDelivered(const USP::CCommandPtr& c) override
    {
        // A null command gets a line of its own, because asking for the current command before
        // processing still notifies the observers.
        log.push_back(c.isNull() ? "commandDelivered null" : "commandDelivered");
    }
    void processed(const bool& ok) override { log.push_back("processed " + yes(ok)); }
    void resetDone() override { log.push_back("resetDone"); }
    void rewound(const bool& ok) override { log.push_back("rewound " + yes(ok)); }
    void started() override { log.push_back("started"); }

    // Swapping empties the log but leaves the vector object in place, so the references held by
    // the two parameter logs stay good. Tests also call this without using the result, simply to
    // forget what came before.
    std::vector<std::string> take()
    {
        std::vector<std::string> out;
        out.swap(log);
        return out;
    }
    // Looks for a whole line, not a part of one, among those recorded since the last take().
    bool contains(const std::string& line) const
    {
        for (const std::string& l : log)
            if (l == line)
                return true;
        return false;
    }

    std::vector<std::string> log;
    CParameterLog inputs{log, "CI"};
    CParameterLog outputs{log, "SO"};

private:
    static std::string yes(bool b) { return b ? "true" : "false"; }
};

using Lines = std::vector<std::string>;

// Holds one processor with its peers already connected. start() is left to the test, because
// several tests fill the machine maps first or check what happens before a start.
class ProcessorTest : public USPTest::ModelTest
{
protected:
    ProcessorTest()
    {
        processor.setErrorHandler(&rec);
        processor.setMachineDefaultFactory(&machine);
        processor.addProcessorObserver(&rec);
        processor.addObservedControlInput(&rec.inputs);
        processor.addObservedStateOutput(&rec.outputs);
        for (int id : {PARI::SEW_ELEMENT_COMBINATION_INDEX, PARI::SEW_ELEMENT_PATTERN_INDEX,
                       PARI::SEW_ELEMENT_SEGMENT_INDEX, PARI::SEW_ELEMENT_ACTION_INDEX})
        {
            // The index outputs begin at -1, which is no element's index, so reaching index 0 is
            // already a change of value.
            machine.outputs[id] = makeParameter(id, -1);
        }
    }

    // C > P1 > (S1 with `actions` actions, S2 with one action) and a second pattern P2.
    USP::AElementPtr tree(int actions = 5)
    {
        // add() returns the child, which allows the chained calls. The first constructor argument
        // rises with depth, from 1 for the root to 4 for actions. The root goes into the returned
        // handle, while s1 and s2 are plain pointers into this tree, overwritten by the next call
        // of tree(); keep the handle for as long as they are used.
        auto* c = new CTestElement(1, "C");
        auto* p1 = c->add(new CTestElement(2, "P1"));
        s1 = p1->add(new CTestElement(3, "S1"));
        for (int i = 0; i < actions; ++i)
            s1->add(new CTestElement(4, "A"));
        s2 = p1->add(new CTestElement(3, "S2"));
        s2->add(new CTestElement(4, "A"));
        auto* p2 = c->add(new CTestElement(2, "P2"));
        p2->add(new CTestElement(3, "S"))->add(new CTestElement(4, "A"));
        return USP::AElementPtr(c);
    }

    // Works from the top down: an element's scopes are computed before those of its children.
    void computeScopes(USP::AElement* element)
    {
        element->computeScopes();
        for (int i = 0; i < element->getChildCount(); ++i)
            computeScopes(element->getChild(i));
    }

    // Started, combination set and processed, log emptied.
    void ready(const USP::AElementPtr& combination)
    {
        // The order matters: a combination given before start() is refused with error 24, and
        // process() without a combination with error 25. Links and properties belong on the tree
        // before this call, so that the scopes are computed with them in place. A failed ASSERT
        // here leaves just this helper, and the calling test still runs on.
        processor.start(false);
        ASSERT_TRUE(processor.setCombination(combination));
        computeScopes(combination.get());
        ASSERT_TRUE(processor.process(false));
        rec.take();
    }

    // Members are destroyed in reverse order, so the processor goes before the recorder and the
    // machine whose addresses it was given. Moving it above them would leave it with dangling
    // pointers during its own destruction.
    CFakeMachine machine;
    CRecorder rec;
    USP::CProcessor processor;
    CTestElement* s1 = nullptr;
    CTestElement* s2 = nullptr;
};

TEST_F(ProcessorTest, WrongStateRequestsReportTheirErrorAndNotifyObservers)
{
    USP::AElementPtr c = tree();
    // Nothing is started yet. The refusal keeps no combination, which is why process() then
    // reports a missing one instead of running.
    EXPECT_FALSE(processor.setCombination(c));
    EXPECT_TRUE(processor.getCombination().isNull());
    EXPECT_FALSE(processor.process(false));
    EXPECT_FALSE(processor.rewind(0, 0, 0)); // silent without a combination
    // Four calls give three lines: setCombination reports error 24, process reports error 25 and
    // also tells the observers that it failed, and the getter and the rewind add nothing.
    EXPECT_EQ(rec.take(), (Lines{"error 24 [CProcessor::initialize()]",
                                 "error 25 [CProcessor::process()]", "processed false"}));

    processor.start(false);
    // Now a combination is set but not processed. Requests that need a processed one fail with
    // error 26, a different number from the error 25 for no combination at all.
    ASSERT_TRUE(processor.setCombination(c));
    rec.take();
    EXPECT_TRUE(processor.isInitialized());
    EXPECT_TRUE(processor.getCurrentCommand().isNull());
    EXPECT_FALSE(processor.rewind(0, 0, 0));
    processor.clearParameterLayer(-1, -1, PARI::TEMP);
    processor.clearParameterLayer(0, -1, PARI::TEMP);
    std::list<USP::CCommandPtr> commands;
    EXPECT_FALSE(processor.getNextCommands(commands, 3));
    // The two layer clears share one error line, and getNextCommands returns false without adding
    // a line. The rewind error carries the element path "C" in front of the call name.
    EXPECT_EQ(rec.take(), (Lines{"error 26 [CProcessor::getCurrentCommand()]",
                                 "commandDelivered null", "error 26 [C || CProcessor::rewind()   ]",
                                 "rewound false", "error 26 [CProcessor::clearParameterLayer()]"}));

    EXPECT_TRUE(processor.process(false));
    EXPECT_TRUE(processor.isProcessed());
    // Asking for zero commands succeeds and leaves the list empty, so true here does not mean that
    // a command was delivered.
    EXPECT_TRUE(processor.getNextCommands(commands, 0));
    EXPECT_TRUE(commands.empty());
    processor.reset();
    EXPECT_FALSE(processor.isProcessed());
    EXPECT_TRUE(rec.contains("resetDone"));
    rec.take();
    processor.reset(); // unprocessed: nobody is told
    EXPECT_TRUE(rec.take().empty());
}

TEST_F(ProcessorTest, CombinationsThatCannotStartAreRefusedAndLeaveNoneBehind)
{
    processor.start(false);
    ASSERT_TRUE(processor.setCombination(tree()));
    ASSERT_TRUE(processor.isInitialized());

    // The three trees stop at different depths: no pattern, a pattern without a segment, a segment
    // without an action. A combination needs at least one full path down to an action to be
    // accepted.
    auto* empty = new CTestElement(1, "E");
    auto* noSegment = new CTestElement(1, "N");
    noSegment->add(new CTestElement(2, "P"));
    auto* noAction = new CTestElement(1, "A");
    noAction->add(new CTestElement(2, "P"))->add(new CTestElement(3, "S"));
    for (CTestElement* bad : {empty, noSegment, noAction})
    {
        USP::AElementPtr handle(bad);
        EXPECT_FALSE(processor.setCombination(handle)) << bad->getChildCount();
        EXPECT_TRUE(processor.getCombination().isNull());
        EXPECT_FALSE(processor.isInitialized());
        EXPECT_FALSE(processor.process(false));
        // Sets a good combination again, so the next bad one has something to displace. Without
        // this, the null check in the next pass would hold even if a refused combination left the
        // previous one in place.
        ASSERT_TRUE(processor.setCombination(tree()));
    }
}

TEST_F(ProcessorTest, StartRebuildsMachineLinksAndTellsObserversInOrder)
{
    machine.inputs[PARI::SEW_BALANCE_X] = makeParameter(PARI::SEW_BALANCE_X, 0, -5, 5);
    // The first start finds no links and just enters scopes. The second has to end the scopes of
    // the old links before it enters those of the new ones.
    processor.start(true);
    processor.start(false);
    Lines log = rec.take();
    // SEW_RANGE_SEWABLE and SEW_SNAPSHOT_MODE are not in the machine's maps, yet they enter scope:
    // the processor adds these two outputs itself. Inputs are announced before outputs, and
    // "started" comes last.
    const Lines firstEnter = {"CI enterScope SEW_BALANCE_X",
                              "SO enterScope SEW_ELEMENT_COMBINATION_INDEX",
                              "SO enterScope SEW_ELEMENT_PATTERN_INDEX",
                              "SO enterScope SEW_ELEMENT_SEGMENT_INDEX",
                              "SO enterScope SEW_ELEMENT_ACTION_INDEX",
                              "SO enterScope SEW_RANGE_SEWABLE",
                              "SO enterScope SEW_SNAPSHOT_MODE",
                              "started"};
    Lines expected = firstEnter;
    for (const std::string& line : firstEnter)
    {
        // Columns 0 to 2 hold the prefix with its space and columns 3 to 12 the word enterScope,
        // so "CI enterScope SEW_BALANCE_X" becomes "CI exitScope SEW_BALANCE_X". With "started"
        // skipped, the full expectation is 8 + 7 + 8 = 23 lines.
        if (line != "started")
            expected.push_back(line.substr(0, 3) + "exitScope" + line.substr(13));
    }
    expected.insert(expected.end(), firstEnter.begin(), firstEnter.end());
    EXPECT_EQ(log, expected);
    EXPECT_TRUE(processor.isSetUp());
    EXPECT_FALSE(processor.isObservingBreakAtEnd());
    EXPECT_FALSE(processor.getMachineStateOutputParameter(PARI::SEW_RANGE_SEWABLE).isNull());
    EXPECT_FALSE(processor.isSnapshotMode());
}

TEST_F(ProcessorTest, MovingWithinASegmentOnlyPublishesTheActionIndex)
{
    ready(tree());
    // Puts the walk inside the segment first. Arriving from elsewhere would also publish the
    // pattern and segment indices and hide what the single step from action 3 to 4 sends.
    ASSERT_TRUE(processor.rewind(0, 0, 3));
    rec.take();
    ASSERT_TRUE(processor.rewind(0, 0, 4));
    EXPECT_EQ(rec.take(), (Lines{"SO changeValue SEW_ELEMENT_ACTION_INDEX", "rewound true"}));
    EXPECT_EQ(processor.getMachineStateOutputParameter(PARI::SEW_ELEMENT_ACTION_INDEX)
                  ->getValue(PARI::TEMP, false)
                  ->getLong(),
              4);
}

TEST_F(ProcessorTest, LeavingASegmentLinkChangesOrEndsItsScope)
{
    for (bool machineHasIt : {true, false})
    {
        SCOPED_TRACE(machineHasIt);
        // The fixture lives through both passes, so the first pass's machine link has to go.
        // ready() then starts the processor again, which picks up the changed map.
        machine.inputs.clear();
        if (machineHasIt)
            machine.inputs[PARI::SEW_BALANCE_X] = makeParameter(PARI::SEW_BALANCE_X, 0, -5, 5);
        USP::AElementPtr c = tree();
        s1->addControlLink(PARI::SEW_BALANCE_X, link(makeParameter(PARI::SEW_BALANCE_X, 1, -5, 5)));
        ready(c);
        ASSERT_TRUE(processor.rewind(0, 0, 0));
        rec.take();
        ASSERT_TRUE(processor.rewind(0, 1, 0));
        Lines log = rec.take();
        // S2 has no link for this id. With a machine link behind it the input lives on with
        // another source, so its scope changes; without one there is nothing left to fall back on
        // and the scope ends.
        const std::string wanted =
            machineHasIt ? "CI changeScope SEW_BALANCE_X" : "CI exitScope SEW_BALANCE_X";
        EXPECT_NE(std::find(log.begin(), log.end(), wanted), log.end());
    }
}

TEST_F(ProcessorTest, SiblingLinksCompareByValue)
{
    // The two segments hold separate parameter objects in both passes, so the silence at 1.0 must
    // come from comparing values, not addresses. At 2.0 the value differs and the observers hear
    // of it.
    for (double second : {1.0, 2.0})
    {
        USP::AElementPtr c = tree();
        s1->addControlLink(PARI::SEW_BALANCE_X, link(makeParameter(PARI::SEW_BALANCE_X, 1, -5, 5)));
        s2->addControlLink(PARI::SEW_BALANCE_X,
                           link(makeParameter(PARI::SEW_BALANCE_X, second, -5, 5)));
        ready(c);
        ASSERT_TRUE(processor.rewind(0, 0, 0));
        rec.take();
        ASSERT_TRUE(processor.rewind(0, 1, 0));
        Lines log = rec.take();
        const bool told =
            std::find(log.begin(), log.end(), "CI changeScope SEW_BALANCE_X") != log.end();
        EXPECT_EQ(told, second != 1.0);
        // Counts lines of whatever kind that mention the balance: none for equal values, and
        // exactly one for different values, so the changeScope line is not joined by an extra
        // changeValue.
        EXPECT_EQ(std::count_if(log.begin(), log.end(),
                                [](const std::string& l) { return l.find("BALANCE") != l.npos; }),
                  told ? 1 : 0);
    }
}

// A segment's own link, else its pattern's, else the machine's, read at each position as the
// walk moves back and forth between segments with links of their own and between patterns,
// and again after links are added.
TEST_F(ProcessorTest, LinksAreFoundAtEachSegmentAcrossScopeChanges)
{
    // The values tell the levels apart: 0 comes from the machine, 7 from the first pattern and 1
    // from its first segment.
    machine.inputs[PARI::SEW_BALANCE_X] = makeParameter(PARI::SEW_BALANCE_X, 0, -9, 9);
    USP::AElementPtr c = tree();
    auto* p1 = static_cast<CTestElement*>(c->getChild(0));
    auto* p2 = static_cast<CTestElement*>(c->getChild(1));
    p1->addControlLink(PARI::SEW_BALANCE_X, link(makeParameter(PARI::SEW_BALANCE_X, 7, -9, 9)));
    s1->addControlLink(PARI::SEW_BALANCE_X, link(makeParameter(PARI::SEW_BALANCE_X, 1, -9, 9)));
    // Links of another id make the second segments the scopes of their actions.
    for (USP::AElement* segment : {static_cast<USP::AElement*>(s2), p2->getChild(0)})
        static_cast<CTestElement*>(segment)->addControlLink(
            PARI::SEW_SKIP_STITCHES_COUNT, link(makeParameter(PARI::SEW_SKIP_STITCHES_COUNT, 0)));
    ready(c);
    // Answers -100 when no link is found, a number outside the -9 to 9 range used here. The rewind
    // is checked with EXPECT because ASSERT does not compile in a function that returns a value.
    auto balanceAt = [&](int pattern, int segment) {
        EXPECT_TRUE(processor.rewind(pattern, segment, 0));
        PARI::CParameterPtr parameter = processor.getControlLinkParameter(PARI::SEW_BALANCE_X);
        return parameter.isNull() ? -100L : long{parameter->getValue(PARI::TEMP, true)->getLong()};
    };
    // The second round enters the first segment from the other pattern instead of from the start,
    // so a link remembered from the wrong scope would show up as a wrong number.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        EXPECT_EQ(balanceAt(0, 0), 1);
        EXPECT_EQ(balanceAt(0, 1), 7);
        EXPECT_EQ(balanceAt(1, 0), 0);
    }
    // These links are added to a combination that is already processed, with no new ready(). The
    // next rewinds must still find them: 2 on the segment now hides the pattern's 7, and 3 on the
    // second pattern hides the machine's 0.
    s2->addControlLink(PARI::SEW_BALANCE_X, link(makeParameter(PARI::SEW_BALANCE_X, 2, -9, 9)));
    p2->addControlLink(PARI::SEW_BALANCE_X, link(makeParameter(PARI::SEW_BALANCE_X, 3, -9, 9)));
    EXPECT_EQ(balanceAt(0, 0), 1);
    EXPECT_EQ(balanceAt(0, 1), 2);
    EXPECT_EQ(balanceAt(1, 0), 3);
}

TEST_F(ProcessorTest, NothingIsSentWhileNotificationsAreSuppressed)
{
    ready(tree());
    ASSERT_TRUE(processor.rewind(0, 0, 0));
    processor.suppressNotifications();
    EXPECT_TRUE(processor.isSnapshotMode());
    rec.take();
    ASSERT_TRUE(processor.rewind(0, 1, 0));
    // Parameter observers hear nothing, while the processor observers are still told the outcome
    // of the rewind.
    EXPECT_EQ(rec.take(), (Lines{"rewound true"}));
    // The walk stands at segment 1, but the output still holds the 0 from the rewind before the
    // suppression: the index outputs are not written at all in this mode, rather than written
    // silently.
    EXPECT_EQ(processor.getMachineStateOutputParameter(PARI::SEW_ELEMENT_SEGMENT_INDEX)
                  ->getValue(PARI::TEMP, false)
                  ->getLong(),
              0);
    processor.restoreNotifications();
    EXPECT_FALSE(processor.isSnapshotMode());
}

TEST_F(ProcessorTest, ControlLinkSetters)
{
    machine.inputs[PARI::SEW_BALANCE_X] = makeParameter(PARI::SEW_BALANCE_X, 1, -5, 5);
    processor.start(false);
    rec.take();
    PARI::CParameterPtr same(makeParameter(PARI::SEW_BALANCE_X, 1, -5, 5).get());
    // An equal value counts as success but is not announced. The call after it differs just in the
    // fourth argument, and true there makes the processor tell the observers although nothing
    // changed.
    EXPECT_TRUE(processor.setControlLinkValue(same, true, true, false, PARI::TEMP));
    EXPECT_TRUE(rec.take().empty());
    EXPECT_TRUE(processor.setControlLinkValue(same, true, true, true, PARI::TEMP));
    EXPECT_EQ(rec.take(), (Lines{"CI changeValue SEW_BALANCE_X"}));
    PARI::CParameterPtr two(makeParameter(PARI::SEW_BALANCE_X, 2, -5, 5).get());
    // With false as the second argument the value does change, from 1 to 2, but no observer is
    // told. The read below proves that the write took place.
    EXPECT_TRUE(processor.setControlLinkValue(two, false, true, false, PARI::TEMP));
    EXPECT_TRUE(rec.take().empty());
    EXPECT_FLOAT_EQ(processor.getControlLinkParameter(PARI::SEW_BALANCE_X)
                        ->getValue(PARI::TEMP, true)
                        ->getFloat(),
                    2.0F);

    PARI::CParameterPtr wrongType(makeParameter(PARI::SEW_MODE_IS_COMBINATION, 1).get());
    // A null parameter and a parameter whose id has no link are both refused with a plain false.
    EXPECT_FALSE(processor.setControlLinkValue(PARI::CParameterPtr(), true, true, true, 2));
    EXPECT_FALSE(processor.setControlLinkValue(wrongType, true, true, true, 2)); // no link

    PARI::CParameterPtr range(makeParameter(PARI::SEW_BALANCE_X, 0, -2, 3).get());
    // The range follows the same pattern as the value: going from -5..5 to -2..3 is announced,
    // repeating it is silent, and true as the last argument announces it once more.
    EXPECT_TRUE(processor.setControlLinkRange(range, true, true, false));
    EXPECT_EQ(rec.take(), (Lines{"CI changeRange SEW_BALANCE_X"}));
    EXPECT_TRUE(processor.setControlLinkRange(range, true, true, false));
    EXPECT_TRUE(rec.take().empty());
    EXPECT_TRUE(processor.setControlLinkRange(range, true, true, true));
    EXPECT_EQ(rec.take(), (Lines{"CI changeRange SEW_BALANCE_X"}));
}

// A setter addressed by indices reaches that element's own input and no other; an element
// without the input, or no element at all, refuses.
TEST_F(ProcessorTest, ElementAddressedSettersChangeOnlyThatElementsInput)
{
    USP::AElementPtr c = tree();
    PARI::CParameterHandle own = makeParameter(PARI::SEW_BALANCE_X, 0, -5, 5);
    s2->addControlLink(PARI::SEW_BALANCE_X, link(own));
    ready(c);
    // Comparing raw pointers shows that the element's own parameter comes back, not a copy. An
    // action index of -1 addresses the segment itself, and 7 is a pattern index that the tree does
    // not have.
    EXPECT_EQ(processor.getControlLinkParameterAt(PARI::SEW_BALANCE_X, 0, 1, -1).get(), own.get());
    EXPECT_TRUE(processor.getControlLinkParameterAt(PARI::SEW_BALANCE_X, 0, 0, -1).isNull());
    EXPECT_TRUE(processor.getControlLinkParameterAt(PARI::SEW_BALANCE_X, 7, 0, -1).isNull());

    PARI::CParameterPtr value(makeParameter(PARI::SEW_BALANCE_X, 3, -5, 5).get());
    EXPECT_FALSE(processor.setElementControlLinkValue(value, 0, 0, -1, false, PARI::TEMP));
    EXPECT_FALSE(processor.setElementControlLinkValue(value, 7, 0, -1, false, PARI::TEMP));
    EXPECT_FALSE(
        processor.setElementControlLinkValue(PARI::CParameterPtr(), 0, 1, -1, false, PARI::TEMP));
    // Still 0 after three refusals: the wrong segment, the missing pattern and the null value. The
    // refused calls must not fall through to a link elsewhere in the tree.
    EXPECT_FLOAT_EQ(own->getValue(PARI::TEMP, true)->getFloat(), 0.0F);
    EXPECT_TRUE(processor.setElementControlLinkValue(value, 0, 1, -1, false, PARI::TEMP));
    EXPECT_FLOAT_EQ(own->getValue(PARI::TEMP, true)->getFloat(), 3.0F);

    PARI::CParameterPtr range(makeParameter(PARI::SEW_BALANCE_X, 0, -2, 3).get());
    EXPECT_FALSE(processor.setElementControlLinkRange(range, false, false, 0, 0, -1));
    EXPECT_FALSE(processor.setElementControlLinkRange(range, false, false, 7, 0, -1));
    // Checked between the refused and the accepted calls; at the end alone, a write by a refused
    // call would look the same as the right result.
    EXPECT_FLOAT_EQ(own->getMax()->getFloat(), 5.0F);
    EXPECT_TRUE(processor.setElementControlLinkRange(range, false, false, 0, 1, -1));
    EXPECT_FLOAT_EQ(own->getMin()->getFloat(), -2.0F);
    EXPECT_FLOAT_EQ(own->getMax()->getFloat(), 3.0F);
}

TEST_F(ProcessorTest, SetterTypeMismatchIsRefused)
{
    // The machine's balance X link carries a bool parameter: the key types differ.
    machine.inputs[PARI::SEW_BALANCE_X] = makeParameter(PARI::SEW_MODE_IS_COMBINATION, 0, 0, 1);
    processor.start(false);
    rec.take();
    PARI::CParameterPtr balance(makeParameter(PARI::SEW_BALANCE_X, 1, -5, 5).get());
    EXPECT_FALSE(processor.setControlLinkRange(balance, true, true, true));
    EXPECT_FALSE(processor.setControlLinkValue(balance, true, true, true, PARI::TEMP));
    EXPECT_TRUE(rec.take().empty());
}

TEST_F(ProcessorTest, MirrorRequestTogglesEveryPatternAndTwiceRestores)
{
    machine.inputs[PARI::SEW_COMBINATION_MIRROR_HORIZONTAL] =
        makeParameter(PARI::SEW_COMBINATION_MIRROR_HORIZONTAL, 0);
    USP::AElementPtr c = tree();
    std::vector<PARI::CParameterHandle> mirrors;
    for (int i = 0; i < 2; ++i)
    {
        mirrors.push_back(makeParameter(PARI::SEW_PATTERN_MIRROR_HORIZONTAL, 0));
        c->getChild(i)->addControlLink(PARI::SEW_PATTERN_MIRROR_HORIZONTAL, link(mirrors.back()));
    }
    PARI::CParameterHandle offset = makeParameter(PARI::SEW_CHANGE_PATTERN_OFFSET_X, 7);
    c->getChild(0)->addControlLink(PARI::SEW_CHANGE_PATTERN_OFFSET_X, link(offset));
    ready(c);
    // The request carries 0, the value the machine's link already has, and still has its effect.
    // It works as a trigger that flips the patterns' flags, not as a value to be stored.
    PARI::CParameterPtr request(makeParameter(PARI::SEW_COMBINATION_MIRROR_HORIZONTAL, 0).get());
    auto flags = [&] {
        std::string s;
        for (auto& m : mirrors)
            s += m->getValue(PARI::TEMP, true)->getBool() ? '1' : '0';
        return s;
    };
    EXPECT_TRUE(processor.setControlLinkValue(request, true, true, false, PARI::TEMP));
    EXPECT_EQ(flags(), "11");
    // Mirroring also negates the pattern's horizontal offset, 7 to -7, and the second request
    // turns it back to 7.
    EXPECT_EQ(offset->getValue(PARI::TEMP, true)->getLong(), -7);
    // Two patterns were flipped and an offset changed, yet the observers get a single line.
    EXPECT_EQ(rec.take(), (Lines{"CI changeValue SEW_PATTERN_MIRROR_HORIZONTAL"}));
    EXPECT_TRUE(processor.setControlLinkValue(request, true, true, false, PARI::TEMP));
    EXPECT_EQ(flags(), "00");
    EXPECT_EQ(offset->getValue(PARI::TEMP, true)->getLong(), 7);
}

TEST_F(ProcessorTest, XRangeIsTheIntersectionAndFollowsTheRestrictedRange)
{
    machine.inputs[PARI::SEW_MACHINE_RANGE_X] = makeParameter(PARI::SEW_MACHINE_RANGE_X, 0, -5, 5);
    machine.inputs[PARI::SEW_RESTRICTED_RANGE_X] =
        makeParameter(PARI::SEW_RESTRICTED_RANGE_X, 0, -2, 9);
    ready(tree());
    double min = 0;
    double max = 0;
    // The larger minimum and the smaller maximum win: max(-5, -2) = -2 and min(5, 9) = 5.
    processor.computeXRange(min, max);
    EXPECT_DOUBLE_EQ(min, -2.0);
    EXPECT_DOUBLE_EQ(max, 5.0);
    PARI::CParameterPtr sewable = processor.getStateOutputParameter(PARI::SEW_RANGE_SEWABLE);
    EXPECT_FLOAT_EQ(sewable->getMin()->getFloat(), -2.0F);
    EXPECT_FLOAT_EQ(sewable->getMax()->getFloat(), 5.0F);
    EXPECT_DOUBLE_EQ(processor.getIterator()->getCreator().getXMin(), -2.0);

    // The processor observes the restricted range: a change narrows the sewable range and
    // clamps its value.
    sewable->setTempFloat(4.5F);
    PARI::CParameterPtr narrower(makeParameter(PARI::SEW_RESTRICTED_RANGE_X, 0, -1, 3).get());
    // The new limits are max(-5, -1) = -1 and min(5, 3) = 3. The value 4.5 fitted the old range up
    // to 5 but lies above the new maximum, so it becomes 3.
    EXPECT_TRUE(processor.setControlLinkRange(narrower, false, true, false));
    EXPECT_FLOAT_EQ(sewable->getMin()->getFloat(), -1.0F);
    EXPECT_FLOAT_EQ(sewable->getMax()->getFloat(), 3.0F);
    EXPECT_FLOAT_EQ(sewable->getValue(PARI::TEMP, true)->getFloat(), 3.0F);
    EXPECT_TRUE(rec.contains("SO changeRange SEW_RANGE_SEWABLE"));
}

TEST_F(ProcessorTest, WithoutRangeLinksTheXRangeIsTheWholeMachine)
{
    ready(tree());
    double min = 0;
    double max = 0;
    processor.computeXRange(min, max);
    // These limits stand in when neither the machine's nor the restricted range has a link.
    EXPECT_DOUBLE_EQ(min, -10000.0);
    EXPECT_DOUBLE_EQ(max, 10000.0);
}

TEST_F(ProcessorTest, SewingModesAreRefusedOnlyInCombinationMode)
{
    for (bool combinationMode : {true, false})
    {
        machine.inputs[PARI::SEW_MODE_IS_COMBINATION] = PARI::CParameterHandle(
            new PARI::CParameter(PARI::SEW_MODE_IS_COMBINATION, new PARI::CVariant(combinationMode),
                                 new PARI::CVariant(false), new PARI::CVariant(true)));
        USP::AElementPtr c = tree();
        // The property's value is false, so its presence alone is what makes combination mode
        // refuse the tree.
        c->setProperty(PARI::CParameterHandle(
            new PARI::CParameter(PARI::SEW_MANUAL_IS_ACTIVE, new PARI::CVariant(false))));
        // ready() can't be used here, because it asserts that process() succeeds, and one of the
        // two passes expects a refusal.
        processor.start(false);
        ASSERT_TRUE(processor.setCombination(c));
        rec.take();
        EXPECT_EQ(processor.process(false), !combinationMode);
        if (combinationMode)
        {
            // The sewable range is already published when the check fails, so observers see that
            // change even though the run is refused.
            EXPECT_EQ(rec.take(), (Lines{"SO changeRange SEW_RANGE_SEWABLE",
                                         "error 29 [C || Combination has Manual-Mode included   ]",
                                         "processed false"}));
        }
    }
}

TEST_F(ProcessorTest, NegativeOrientationAngleDoesNotCount)
{
    USP::AElementPtr c = tree();
    PARI::CParameterHandle angle = makeParameter(PARI::SEW_COMBINATION_ORIENTATION_ANGLE, -10);
    c->addControlLink(PARI::SEW_COMBINATION_ORIENTATION_ANGLE, link(angle));
    ready(c);
    EXPECT_FALSE(processor.hasOrientationOrSkipStitches());
    // The link shares this parameter, so the new angle is visible to the processor at once. The
    // answer turns to true without another process(), which shows that it is worked out from the
    // current value at the time of the call.
    angle->setTempFloat(10.0F);
    EXPECT_TRUE(processor.hasOrientationOrSkipStitches());
    EXPECT_FALSE(processor.hasSidewayMotion());
}

TEST_F(ProcessorTest, OrientationAngleWithoutAngleLinksIsNone)
{
    USP::AElementPtr c = tree();
    ready(c);
    ASSERT_TRUE(processor.rewind(0, 0, 0));
    EXPECT_DOUBLE_EQ(processor.orientationAngle(), 0.0);
}

TEST_F(ProcessorTest, OrientationAngleAddsThePatternsToTheCombinations)
{
    USP::AElementPtr c = tree();
    c->addControlLink(PARI::SEW_COMBINATION_ORIENTATION_ANGLE,
                      link(makeParameter(PARI::SEW_COMBINATION_ORIENTATION_ANGLE, 10)));
    c->getChild(0)->addControlLink(PARI::SEW_PATTERN_ORIENTATION_ANGLE,
                                   link(makeParameter(PARI::SEW_PATTERN_ORIENTATION_ANGLE, 25)));
    ready(c);
    // The pattern's angle hangs on the first pattern, so the walk has to stand there for 10 + 25 =
    // 35 to come out.
    ASSERT_TRUE(processor.rewind(0, 0, 0));
    EXPECT_DOUBLE_EQ(processor.orientationAngle(), 35.0);
    double value = 0.0;
    EXPECT_TRUE(processor.controlLinkDouble(PARI::SEW_PATTERN_ORIENTATION_ANGLE, value));
    EXPECT_DOUBLE_EQ(value, 25.0);
    EXPECT_FALSE(processor.controlLinkDouble(PARI::SEW_BALANCE_Y, value));
    EXPECT_DOUBLE_EQ(value, 25.0) << "a missing link leaves the value as it was";
}

TEST_F(ProcessorTest, ObserversAreKeptOnceButProcessorObserversTwice)
{
    // The fixture has registered both observers once already, so these two calls are repeats. The
    // input observer still gets one line for the scope, while the processor observer is called
    // twice for one start.
    processor.addObservedControlInput(&rec.inputs);
    processor.addProcessorObserver(&rec);
    machine.inputs[PARI::SEW_BALANCE_X] = makeParameter(PARI::SEW_BALANCE_X, 0, -5, 5);
    // Without the four index outputs the machine offers no outputs, and start still has to run
    // through.
    machine.outputs.clear();
    processor.start(false);
    Lines log = rec.take();
    EXPECT_EQ(std::count(log.begin(), log.end(), "CI enterScope SEW_BALANCE_X"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "started"), 2);
}

} // namespace

namespace
{

TEST_F(ProcessorTest, ClearingALayerTellsTheObserversOfTheChangedLinks)
{
    USP::AElementPtr c = tree();
    PARI::CParameterHandle property = makeParameter(PARI::SEW_BALANCE_X, 0, -5, 5);
    // This is the one TEMP value the test sets, and it sits on the segment's property, not on the
    // link. The observers of the input are told of the clearing all the same, once.
    property->setTempFloat(2.0F);
    s1->setProperty(property);
    s1->addControlLink(PARI::SEW_BALANCE_X, link(makeParameter(PARI::SEW_BALANCE_X, 0, -5, 5)));
    ready(c);
    processor.clearParameterLayer(PARI::TEMP);
    EXPECT_EQ(rec.take(), (Lines{"CI changeValue SEW_BALANCE_X"}));
    processor.clearParameterLayer(PARI::TEMP); // nothing left to clear
    EXPECT_TRUE(rec.take().empty());
}

// A combination that can be told how to answer the consistency query of a rewind.
class CQueriedCombination : public CTestElement
{
public:
    CQueriedCombination() : CTestElement(1, "C") {}
    bool setEnabled(bool enabled, bool recursive) override
    {
        asked.push_back(std::string(enabled ? "enabled" : "disabled") +
                        (recursive ? " recursive" : ""));
        return consistent;
    }
    bool consistent = true;
    std::vector<std::string> asked;
};

// Every rewind that reaches an element asks the combination (enabled, not recursive); only an
// inconsistent answer is reported, as warning 6 naming the combination, and the rewind goes on.
TEST_F(ProcessorTest, RewindAsksTheCombinationWhetherItIsConsistent)
{
    auto* c = new CQueriedCombination;
    c->add(new CTestElement(2, "P"))->add(new CTestElement(3, "S"))->add(new CTestElement(4, "A"));
    USP::AElementPtr handle(c);
    ready(handle);
    // Forgets questions asked while the combination was being made ready, so that the counts below
    // belong to the rewinds of this test.
    c->asked.clear();
    ASSERT_TRUE(processor.rewind(0, 0, 0));
    EXPECT_EQ(c->asked, (Lines{"enabled"}));
    EXPECT_FALSE(rec.contains("warning 6 [CProcessor::rewind()   C]"));

    c->consistent = false;
    rec.take();
    // An action index of -1 stops at the segment, and the combination is asked there as well. The
    // inconsistent answer gives a warning, but the rewind still returns true.
    EXPECT_TRUE(processor.rewind(0, 0, -1));
    const Lines log = rec.take();
    EXPECT_NE(std::find(log.begin(), log.end(), "warning 6 [CProcessor::rewind()   C]"), log.end());
    EXPECT_EQ(log.back(), "rewound true");
    EXPECT_EQ(c->asked.size(), 2U);
    // A silent rewind of a separate iterator does not ask.
    std::list<USP::CCommandPtr> commands;
    // Fetching commands in advance must not disturb the combination, so the number of questions
    // stays at 2.
    EXPECT_TRUE(processor.getNextCommands(commands, 1));
    EXPECT_EQ(c->asked.size(), 2U);
}

TEST_F(ProcessorTest, BalanceValuesSkipActionsOfASelectiveSegment)
{
    USP::AElementPtr c = tree();
    s1->addControlLink(PARI::SEW_BALANCE_X, link(makeParameter(PARI::SEW_BALANCE_X, 1.5, -5, 5)));
    s1->addControlLink(PARI::SEW_BALANCE_Y, link(makeParameter(PARI::SEW_BALANCE_Y, -0.5, -5, 5)));
    ready(c);
    USP::CCommandPtr command = USP::CCommand::create(USP::eSew, 0, 0, 0, -10, 10, 0);
    // The segment's horizontal balance goes into the first auxiliary value and the vertical one
    // into the second.
    processor.setBalanceValues(s1, command);
    EXPECT_FLOAT_EQ(command->getMyAuxValue1(), 1.5F);
    EXPECT_FLOAT_EQ(command->getMyAuxValue2(), -0.5F);

    s1->setProperty(makeParameter(PARI::SEW_SEGMENT_HAS_SELECTIVE_BALANCE_X, 1));
    // A new command is used so that the 1.5 written above can't linger. The action has no links of
    // its own: the vertical -0.5 reaches it from the segment, while the horizontal value is left
    // at 0 because the segment is marked selective for it.
    USP::CCommandPtr onAction = USP::CCommand::create(USP::eSew, 0, 0, 0, -10, 10, 0);
    processor.setBalanceValues(s1->getChild(0), onAction);
    EXPECT_FLOAT_EQ(onAction->getMyAuxValue1(), 0.0F);
    EXPECT_FLOAT_EQ(onAction->getMyAuxValue2(), -0.5F);
}

// Patterns of types 0, 31, 0, 31, 31, 0, 35, 0 (0: no type). getIteratorPosition answers -1
// everywhere but at a type-31 or type-35 pattern, where the pattern index is the one the walk
// goes on to by the pattern-type rule with skipping (31 and 32 passed over):
//   at 1 (31): candidate 2, type 0, taken                                   -> 2
//   at 3 (31): candidate 4 is 31, passed over; candidate 5, type 0, taken    -> 5
//   at 4 (31): candidate 5                                                   -> 5
//   at 6 (35): a wrap pattern; no 35 precedes it, so back to pattern 0        -> 0
//   at 0, 2, 7 (no type)                                                     -> -1
// Segment and action stay -1; the plain position is the iterator's.
TEST_F(ProcessorTest, IteratorPositionAtSecuringAndWrapPatternsNamesWhereTheWalkGoesOn)
{
    auto* c = new CTestElement(1, "C");
    for (int type : {0, 31, 0, 31, 31, 0, 35, 0})
    {
        CTestElement* p = c->add(new CTestElement(2, "P"));
        // Type 0 is expressed by leaving the property out, so those patterns exercise the case of
        // a missing type.
        if (type != 0)
            p->setProperty(makeParameter(PARI::SEW_PATTERN_TYPE, type));
        p->add(new CTestElement(3, "S"))->add(new CTestElement(4, "A"));
    }
    USP::AElementPtr handle(c);
    ready(handle);
    USP::IProcessor& usp = processor;
    const std::pair<int, int> cases[] = {{0, -1}, {1, 2},  {2, -1}, {3, 5},
                                         {4, 5},  {5, -1}, {6, 0},  {7, -1}};
    for (const auto& [at, expected] : cases)
    {
        // With -1 the walk stops at the pattern itself, with 0 it goes down to the first action.
        // The answer has to be the same for both, since it depends on the pattern.
        for (int inside : {-1, 0})
        {
            ASSERT_TRUE(usp.rewind(at, inside, inside)) << at;
            // No expected answer is 9, so an output that the call forgets to write makes the
            // comparison fail.
            int pattern = 9, segment = 9, action = 9;
            usp.getIteratorPosition(pattern, segment, action);
            EXPECT_EQ(std::make_tuple(pattern, segment, action), std::make_tuple(expected, -1, -1))
                << "at pattern " << at << ", segment and action " << inside;
            usp.getIterator()->getPosition(pattern, segment, action);
            EXPECT_EQ(std::make_tuple(pattern, segment, action),
                      std::make_tuple(at, inside, inside));
        }
    }
}

// Keys are asked of a combination: without one (never set, or refused) the set is emptied and
// error 25 names the call.
TEST_F(ProcessorTest, KeyRequestsWithoutAnInitialisedCombinationAreError25)
{
    processor.start(false);
    rec.take();
    PARI::CParameterIdSet keys;
    // The set is filled beforehand, and again before the second request, to tell a set that was
    // emptied from one that was left alone.
    keys.insert(PARI::SEW_BALANCE_X);
    processor.acquireControlInputKeys(keys);
    EXPECT_TRUE(keys.isEmpty());
    keys.insert(PARI::SEW_BALANCE_X);
    processor.acquireStateOutputKeys(keys);
    EXPECT_TRUE(keys.isEmpty());
    EXPECT_EQ(rec.take(), (Lines{"error 25 [CProcessor::acquireControlInputKeys()]",
                                 "error 25 [CProcessor::acquireStateOutputKeys()]"}));
}

// A combination that cannot be reset completely: warning 1 with its path, and the reset goes
// on (observers told, the combination no longer processed).
class CUnresettable : public CTestElement
{
public:
    CUnresettable() : CTestElement(1, "C") {}
    // Does the normal reset first and then reports failure, so the test sees how the processor
    // treats the answer and not a half-reset tree.
    bool reset(bool recursive, bool childrenFirst) override
    {
        CTestElement::reset(recursive, childrenFirst);
        return false;
    }
};

TEST_F(ProcessorTest, AResetThatCannotBeCompletedIsWarning1AndGoesOn)
{
    auto* c = new CUnresettable;
    c->add(new CTestElement(2, "P"))->add(new CTestElement(3, "S"))->add(new CTestElement(4, "A"));
    USP::AElementPtr handle(c);
    ready(handle);
    // The path comes from the element instead of being spelled out. The message joins it directly
    // to the call name, so whatever separator is needed has to be part of the path.
    std::string path;
    c->getElementPath(path);
    processor.reset();
    const Lines log = rec.take();
    EXPECT_NE(std::find(log.begin(), log.end(), "warning 1 [" + path + "CProcessor::reset()]"),
              log.end())
        << ::testing::PrintToString(log);
    // The failed reset does not cut the sequence short: the observers are still told, and that
    // line comes after the warning.
    EXPECT_EQ(log.back(), "resetDone");
    EXPECT_FALSE(processor.isProcessed());
}

// Resetting the machine links clears their TEMP and USER layers and their dynamic limits (the
// DEFAULT value stays) and tells the observers of each, in ascending id order.
TEST_F(ProcessorTest, ResettingTheMachineLinksClearsLayersAndLimitsAndTellsTheObservers)
{
    machine.inputs[PARI::SEW_BALANCE_X] = makeParameter(PARI::SEW_BALANCE_X, 1, -5, 5);
    machine.inputs[PARI::SEW_BALANCE_Y] = makeParameter(PARI::SEW_BALANCE_Y, 1, -5, 5);
    processor.start(false);
    rec.take();
    // Writes straight to the parameter, past the processor's setters, so none of this reaches the
    // log. Both layers and both limits get numbers unlike the originals: 2, 3 and -1 to 4 against
    // a default of 1 and -5 to 5. The variants take their type from the default value.
    const auto dirty = [](const PARI::CParameterPtr& p) {
        p->setUserValue(new PARI::CVariant(2.0F, p->getValue(PARI::DEFAULT, true)->getType()));
        p->setTempValue(new PARI::CVariant(3.0F, p->getValue(PARI::DEFAULT, true)->getType()));
        p->setDynamicMin(new PARI::CVariant(-1.0F, p->getValue(PARI::DEFAULT, true)->getType()));
        p->setDynamicMax(new PARI::CVariant(4.0F, p->getValue(PARI::DEFAULT, true)->getType()));
    };
    // The limits are the static ones again: -5 .. 5.
    const auto clean = [](const PARI::CParameterPtr& p) {
        return !p->isLayerSet(PARI::TEMP) && !p->isLayerSet(PARI::USER) &&
               p->getMin()->getFloat() == -5.0F && p->getMax()->getFloat() == 5.0F &&
               p->getValue(PARI::TEMP, true)->getFloat() == 1.0F;
    };
    // Dirtied with Y before X, so the X, Y order of the notifications can't simply repeat the
    // order in which the parameters were touched.
    for (int id : {PARI::SEW_BALANCE_Y, PARI::SEW_BALANCE_X})
        dirty(processor.getMachineControlInputParameter(id));
    PARI::CParameterPtr range = processor.getMachineStateOutputParameter(PARI::SEW_RANGE_SEWABLE);
    dirty(range);
    processor.resetMachineControlInputs();
    EXPECT_EQ(rec.take(), (Lines{"CI changeValue SEW_BALANCE_X", "CI changeValue SEW_BALANCE_Y"}));
    for (int id : {PARI::SEW_BALANCE_X, PARI::SEW_BALANCE_Y})
        EXPECT_TRUE(clean(processor.getMachineControlInputParameter(id))) << keyName(id);
    // Still dirty at this point: the inputs and the outputs have separate resets, and the first
    // must leave the second group alone.
    EXPECT_FALSE(clean(range)) << "the state outputs are not the inputs";

    processor.resetMachineStateOutputs();
    const Lines told = rec.take();
    EXPECT_NE(std::find(told.begin(), told.end(), "SO changeValue SEW_RANGE_SEWABLE"), told.end());
    // "SO changeValue " is 15 characters long, so the rest of the line is the key name. The names
    // are turned back into ids because the order to check is by id, not by alphabet. A line of
    // another kind would be cut at the wrong place.
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end(), [](const auto& a, const auto& b) {
        return PARI::CParameterKeyTable::getIdByName(a.substr(15).c_str()) <
               PARI::CParameterKeyTable::getIdByName(b.substr(15).c_str());
    }));
    EXPECT_FALSE(range->isLayerSet(PARI::TEMP));
    // The dynamic limits of -1 and 4 are gone, and the wide static range shows again.
    EXPECT_FLOAT_EQ(range->getMin()->getFloat(), -10000.0F);
    EXPECT_FLOAT_EQ(range->getMax()->getFloat(), 10000.0F);
}

// Every element's own TEMP values become its USER values; TEMP stays. Without a combination
// nothing is saved.
TEST_F(ProcessorTest, SavingTheTemporaryLayerCopiesEveryElementsTempValuesToUser)
{
    // Nothing has been started or set, so there is no tree to walk and the call answers false.
    EXPECT_FALSE(processor.saveTemporaryLayer());
    USP::AElementPtr c = tree();
    PARI::CParameterHandle onSegment = makeParameter(PARI::SEW_BALANCE_X, 0, -5, 5);
    PARI::CParameterHandle onCombination = makeParameter(PARI::SEW_BALANCE_Y, 0, -5, 5);
    // Has a default but no TEMP value. It guards against a save that copies the effective value:
    // its USER layer must still be unset at the end.
    PARI::CParameterHandle untouched = makeParameter(PARI::SEW_BALANCE_Y, 1, -5, 5);
    // The parameters sit on the combination and on two different segments, so a save that stopped
    // at the root, or at the first segment, would be noticed.
    s2->setProperty(onSegment);
    c->setProperty(onCombination);
    s1->setProperty(untouched);
    ready(c);
    // Set through the kept handles after ready(), so the values are in place just before the save
    // and no earlier step can have moved them.
    onSegment->setTempValue(
        new PARI::CVariant(2.5F, onSegment->getValue(PARI::DEFAULT, true)->getType()));
    onCombination->setTempValue(
        new PARI::CVariant(-1.5F, onCombination->getValue(PARI::DEFAULT, true)->getType()));
    EXPECT_TRUE(processor.saveTemporaryLayer());
    EXPECT_FLOAT_EQ(onSegment->getValue(PARI::USER, false)->getFloat(), 2.5F);
    EXPECT_FLOAT_EQ(onCombination->getValue(PARI::USER, false)->getFloat(), -1.5F);
    EXPECT_TRUE(onSegment->isLayerSet(PARI::TEMP));
    EXPECT_FALSE(untouched->isLayerSet(PARI::USER));
}

} // namespace
