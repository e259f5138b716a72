// The stitch-command generators on a sewing controller thread, with a processor answering from
// a table, a recording distributor callback and recording receivers of SEW_BACK_STEPPING
// requests and SEW_BACK_STEPPING_MODE notifications: the supplier's switching, its history in
// regular sewing, back-stepping and restoring, the restart, the stitch length, the tie-up and
// securing sequences and their updates, and random runs against a small reference walk.
#include "sewing_production/SWC/CSwcCommandSupplier.h"

#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "sewing_production/SWC/CSwcCommandSupplierAddOnStitches.h"
#include "sewing_production/SWC/CSwcCommandSupplierTieUpStitches.h"
#include "sewing_production/SWC/CSwcCoordDistributorCB.h"
#include "sewing_production/tests/SWCTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

// Named, so that the unity batches of this folder's tests keep the helpers apart.
namespace SWCSupplierTest
{

using SWC::CSwcCommandSupplier;
using SWC::ISwcCmdSupplierStrategy;
using USP::CCommandPtr;
using Lines = std::vector<std::string>;
using Commands = std::list<CCommandPtr>;

// A command on the 0.001 mm grid, inside the default machine range.
CCommandPtr command(double absX, double feedX, double feedY, int32_t kind = USP::eSewDualLayered,
                    double relX = 0.0)
{
    // The range and the feed in X trade places with this helper's order: create takes relative X
    // second and feed X last. The wide range of -10000 to 10000 mm keeps positions from being
    // limited; the restart test meets the same numbers as -10000000 and 10000000 thousandths.
    return USP::CCommand::create(kind, absX, relX, feedY, -10000.0, 10000.0, feedX);
}

// Thousandths, so that values set through the rounding setters compare exactly.
long long milli(double value)
{
    // llround goes to the nearest whole thousandth, so 0.1 * 3, which is not exactly 0.3 as a
    // double, still gives 300.
    return std::llround(value * 1000.0);
}

// Stands in for the receiving end of the suppliers' callbacks. The record grows until a test
// clears it, so a test that compares the whole list clears it first or counts from the start.
class CRecordingDistributor : public SWC::CSwcCoordDistributorCB
{
public:
    Lines calls;
    void onSequenceFinished() override { calls.push_back("onSequenceFinished"); }
    void onBackSteppingStarted() override { calls.push_back("onBackSteppingStarted"); }
    void onRegularSewingResumed() override { calls.push_back("onRegularSewingResumed"); }
};

// "SEW_BACK_STEPPING false" for each change request, "SEW_BACK_STEPPING_MODE n" for each
// notification, in the order delivered.
class CParameterLines
{
public:
    // Runs on the receivers' thread while take() runs on the test's thread, hence the mutex around
    // the shared list.
    void add(std::string line)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_lines.push_back(std::move(line));
    }
    Lines take()
    {
        // The wait has to come before the lock: a message still on its way is delivered by add(),
        // which needs the same mutex, so waiting with the lock held could never end.
        OXF::waitAllIdle();
        std::lock_guard<std::mutex> guard(m_mutex);
        Lines lines;
        // Swapping empties the record, so the next call returns just what was delivered after this
        // one.
        lines.swap(m_lines);
        return lines;
    }

private:
    std::mutex m_mutex;
    Lines m_lines;
};

// Turns a parameter's default-layer value into the text the expected lines use. SEW_BACK_STEPPING
// shows as true or false and SEW_BACK_STEPPING_MODE as a number; a value of another type becomes
// "?", which matches no expected line.
std::string valueText(const PARI::CParameterPtr& parameter)
{
    const PARI::CVariant* value = parameter->getValue(PARI::DEFAULT, false);
    // A parameter may carry no value at all; without this check the type queries below would go
    // through a null pointer.
    if (value == nullptr)
        return "none";
    if (value->isBool())
        return value->getBool() ? "true" : "false";
    if (value->isLong())
        return std::to_string(value->getLong());
    return "?";
}

// Hears the requests to change SEW_BACK_STEPPING, as opposed to notifications that a parameter has
// changed. It keeps a reference to the record, so the record must outlive it.
struct CRequestReceiver : PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver
{
    explicit CRequestReceiver(CParameterLines& lines) : m_lines(lines)
    {
        subscribe(PARI::SEW_BACK_STEPPING, true);
    }
    // The using-declaration after this override keeps the base's further receive overloads
    // visible, which the override would otherwise hide.
    void receive(const PARI::CMsgPARChangeParameter& message) override
    {
        m_lines.add("SEW_BACK_STEPPING " + valueText(message.getParameter()));
    }
    using PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::receive;
    CParameterLines& m_lines;
};

// The counterpart for notifications of SEW_BACK_STEPPING_MODE. Both receivers write to one record,
// which is what lets a test check the order of a request against a notification.
struct CModeReceiver : PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver
{
    explicit CModeReceiver(CParameterLines& lines) : m_lines(lines)
    {
        subscribe(PARI::SEW_BACK_STEPPING_MODE, true);
    }
    void receive(const PARI::CMsgPARParameterChanged& message) override
    {
        m_lines.add("SEW_BACK_STEPPING_MODE " + valueText(message.getParameter()));
    }
    using PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::receive;
    CParameterLines& m_lines;
};

// The suppliers are singletons that live on the "SWC" thread, so the tests call into them through
// onSwc(). The receivers sit on a second thread, and their record is read through
// CParameterLines::take(), which waits for delivery.
class SWCCommandSupplierTest : public MSGITest::CMessagingFixture
{
protected:
    void SetUp() override
    {
        CMessagingFixture::SetUp();
        // Last published parameters are kept outside the fixture. A tension left over from an
        // earlier test could otherwise turn up in history entries that are expected to hold -1.0.
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        m_swc = std::make_unique<MSGITest::CTestThread>("SWC", 3);
        m_receiverThread = std::make_unique<MSGITest::CTestThread>("Receivers", 2);
        // The receivers are made on the thread that is to serve them, and TearDown destroys them
        // there too. They exist before the first supplier does, so they also hear what its
        // construction sends.
        m_receiverThread->run([this] {
            m_requests = std::make_unique<CRequestReceiver>(m_lines);
            m_modes = std::make_unique<CModeReceiver>(m_lines);
        });
        m_processor = std::make_unique<SWCTest::CFakeProcessor>();
    }

    void TearDown() override
    {
        // The singletons go first, on their own thread, while the processor, the receivers and the
        // recording callback they may still use exist. The tension sender was made on this thread
        // and is destroyed on it.
        m_swc->run([this] {
            CSwcCommandSupplier::destroyInstance();
            SWC::CSwcCommandSupplierTieUpStitches::destroyInstance();
            SWC::CSwcCommandSupplierAddOnStitches::destroyInstance();
            m_tensionSender.reset();
        });
        m_processor.reset();
        // The receivers must be gone before their thread is reset below.
        m_receiverThread->run([this] {
            m_requests.reset();
            m_modes.reset();
        });
        m_receiverThread.reset();
        m_swc.reset();
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        CMessagingFixture::TearDown();
    }

    // Callers capture locals by reference and read them straight after the call, so fn has to have
    // finished when this returns.
    void onSwc(const std::function<void()>& fn) { m_swc->run(fn); }

    // The supplier with the recording callback, made on the sewing controller thread; what its
    // construction sent is dropped.
    CSwcCommandSupplier& supplier()
    {
        // The callback is set after the instance was made, so the switch to regular sewing during
        // construction cannot reach m_distributor. A later call in the same test gets the existing
        // instance back unless it was destroyed in between.
        CSwcCommandSupplier* made = nullptr;
        onSwc([&] {
            made = &CSwcCommandSupplier::getInstance();
            made->setCallback(&m_distributor);
        });
        // take() waits until all is delivered, so no line from the construction can arrive late
        // and mix with those of the test's first step.
        m_lines.take();
        return *made;
    }

    // Publishes TAV_THREAD_TENSION from the sewing controller thread.
    void publishTension(float value)
    {
        onSwc([&] {
            // The sender is made on first use, inside the lambda, so that it belongs to the sewing
            // controller thread.
            if (!m_tensionSender)
                m_tensionSender = std::make_unique<
                    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender>();
            m_tensionSender->send(PARI::CParameterPtr(
                new PARI::CParameter(PARI::TAV_THREAD_TENSION, new PARI::CVariant(value))));
        });
    }

    // One request for a command, as the distributor makes it. last is the command the distributor
    // had before; back-stepping hands it back when there is no history, so it is left null where
    // that does not matter.
    CCommandPtr take(CSwcCommandSupplier& s, const CCommandPtr& last = CCommandPtr())
    {
        CCommandPtr result;
        onSwc([&] { result = s.getNextCommand(last); });
        return result;
    }

    // The supplier's history entry at the index, newest first.
    static CCommandPtr entry(const CSwcCommandSupplier& s, size_t index)
    {
        // Walks from the front, so index 0 is the newest. The index must be below the history's
        // size, as the iterator is dereferenced without a check.
        auto it = s.getHistory().begin();
        std::advance(it, static_cast<long>(index));
        return *it;
    }

    // The position of the history iterator, counted from the newest entry: 0 is the newest, and
    // each back step raises it by one until it wraps.
    static int iteratorIndex(const CSwcCommandSupplier& s)
    {
        return s.getCurrentStrategy().iteratorIndex();
    }

    // Regular sewing of the commands: each queued at the processor, then taken.
    void sew(CSwcCommandSupplier& s, const std::vector<CCommandPtr>& commands)
    {
        // Each command is taken before the next is queued, so the processor's queue ends as it
        // began. The comparison is by pointer: regular sewing must hand out the processor's own
        // object, not a copy.
        for (const CCommandPtr& c : commands)
        {
            m_processor->sewCommands.push_back(c);
            EXPECT_TRUE(take(s) == c);
        }
    }

    std::unique_ptr<MSGITest::CTestThread> m_swc;
    std::unique_ptr<MSGITest::CTestThread> m_receiverThread;
    // Declared before the two receivers, which hold references to it, so it is destroyed after
    // them.
    CParameterLines m_lines;
    std::unique_ptr<CRequestReceiver> m_requests;
    std::unique_ptr<CModeReceiver> m_modes;
    std::unique_ptr<PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender> m_tensionSender;
    std::unique_ptr<SWCTest::CFakeProcessor> m_processor;
    // The singletons are given a pointer to this member; TearDown destroys them before the
    // fixture's members go.
    CRecordingDistributor m_distributor;
};

// ---- switching ----

TEST_F(SWCCommandSupplierTest, ConstructionStartsRegularSewingAndEachGeneratorTellsItsKind)
{
    // Preset to -1, which is none of the expected kinds, so a value that was never written fails
    // the checks.
    int kinds[3] = {-1, -1, -1};
    onSwc([&] {
        kinds[0] = CSwcCommandSupplier::getInstance().getGeneratorKind();
        kinds[1] = SWC::CSwcCommandSupplierTieUpStitches::getInstance().getGeneratorKind();
        kinds[2] = SWC::CSwcCommandSupplierAddOnStitches::getInstance().getGeneratorKind();
    });
    // supplier() is not used here because it would drop these very lines. They are the whole
    // record after all three generators were made, so the tie-up and add-on suppliers send neither
    // parameter on construction.
    EXPECT_EQ(m_lines.take(), (Lines{"SEW_BACK_STEPPING false", "SEW_BACK_STEPPING_MODE 0"}));
    EXPECT_EQ(kinds[0], 1);
    EXPECT_EQ(kinds[1], 2);
    EXPECT_EQ(kinds[2], 0);
    onSwc([&] {
        const CSwcCommandSupplier& s = CSwcCommandSupplier::getInstance();
        EXPECT_EQ(s.getMode(), CSwcCommandSupplier::eRegularSewing);
        EXPECT_TRUE(s.getHistory().empty());
        EXPECT_EQ(ISwcCmdSupplierStrategy::getHistoryCapacity(), 20U);
    });
}

// Each switch with what it sends and which callback it calls.
TEST_F(SWCCommandSupplierTest, EachSwitchPublishesItsModeAndOnlyTheNamedOnesRequestOrCallBack)
{
    // One supplier serves all rows, so their order matters: "restoring at once" starts from the
    // back-stepping that the first row switched on.
    CSwcCommandSupplier& s = supplier();
    struct SCase
    {
        const char* name;
        std::function<void()> call;
        Lines sent;
        Lines callbacks;
        CSwcCommandSupplier::EMode mode;
    };
    // The last row calls startRegularSewing while regular sewing is already on. It still sends the
    // request and the mode and still calls back, so the call is not skipped when the mode stays
    // the same.
    const SCase cases[] = {
        {"active",
         [&] { s.startBackSteppingActive(); },
         {"SEW_BACK_STEPPING_MODE 1"},
         {"onBackSteppingStarted"},
         CSwcCommandSupplier::eBackSteppingActive},
        // Nothing stepped back yet: regular sewing, no request, no callback.
        {"restoring at once",
         [&] { s.startBackSteppingRestoring(); },
         {"SEW_BACK_STEPPING_MODE 0"},
         {},
         CSwcCommandSupplier::eRegularSewing},
        {"regular",
         [&] { s.startRegularSewing(); },
         {"SEW_BACK_STEPPING false", "SEW_BACK_STEPPING_MODE 0"},
         {"onRegularSewingResumed"},
         CSwcCommandSupplier::eRegularSewing},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Cleared per row, because the record is compared as a whole. The sent lines need no
        // clearing, as take() empties them.
        m_distributor.calls.clear();
        onSwc(c.call);
        EXPECT_EQ(m_lines.take(), c.sent);
        EXPECT_EQ(m_distributor.calls, c.callbacks);
        EXPECT_EQ(s.getMode(), c.mode);
    }
}

// ---- regular sewing ----

// 25 commands at capacity 20: the history holds copies of commands 25 down to 6. Tension is
// published from command 8 on as 0.5 per command number, so entries 6 and 7 keep -1.0 (none).
// The copies drop the attached action and the action-at-end flag; the handed-out commands are
// the processor's own and keep theirs.
TEST_F(SWCCommandSupplierTest, RegularSewingKeepsCopiesOfTheNewestCommandsWithTheirTension)
{
    CSwcCommandSupplier& s = supplier();
    std::vector<CCommandPtr> sewn;
    for (int i = 1; i <= 25; ++i)
    {
        // The tension goes out before the command is taken, since an entry gets the tension that
        // holds at the moment it is recorded.
        if (i >= 8)
            publishTension(0.5F * static_cast<float>(i));
        CCommandPtr c = command(0.1 * i, 0.0, 1.0 + 0.01 * i);
        c->setMyBreakAtEnd(2);
        c->setMyFadeAndBreak(true);
        sewn.push_back(c);
        sew(s, {c});
    }
    onSwc([&] {
        // A failed ASSERT inside a lambda leaves just the lambda, so the checks after onSwc()
        // still run.
        ASSERT_EQ(s.getHistory().size(), 20U);
        for (size_t k = 0; k < 20; ++k)
        {
            SCOPED_TRACE(k);
            // Index 0 is command 25 and index 19 is command 6. Command 8 lies at index 17 with a
            // tension of 4.0; indexes 18 and 19 hold commands 7 and 6 with -1.0.
            const int number = 25 - static_cast<int>(k);
            const CCommandPtr e = entry(s, k);
            // sewn counts from 0, hence the minus one. The pointers must differ although position
            // and feed agree, which shows that the entry is a copy.
            EXPECT_FALSE(e == sewn[static_cast<size_t>(number - 1)]);
            EXPECT_EQ(milli(e->getMyAbsX()), milli(0.1 * number));
            EXPECT_EQ(milli(e->getMyFFY()), milli(1.0 + 0.01 * number));
            EXPECT_FLOAT_EQ(e->getMyThreadTension(),
                            number >= 8 ? 0.5F * static_cast<float>(number) : -1.0F);
            EXPECT_EQ(e->getMyBreakAtEnd(), 0);
            EXPECT_FALSE(e->getMyFadeAndBreak());
        }
        EXPECT_EQ(iteratorIndex(s), 0);
    });
    // Clearing the two values in the copy must not reach back to the command that was handed out.
    EXPECT_EQ(sewn.back()->getMyBreakAtEnd(), 2);
    EXPECT_TRUE(sewn.back()->getMyFadeAndBreak());
}

// At the end of the combination the processor has no command: null, nothing recorded.
TEST_F(SWCCommandSupplierTest, TheEndOfTheCombinationAnswersNullAndRecordsNothing)
{
    CSwcCommandSupplier& s = supplier();
    sew(s, {command(1.0, 0.0, 1.0), command(2.0, 0.0, 2.0)});
    // sew() has emptied the queue, so this request finds nothing at the processor.
    EXPECT_TRUE(take(s).isNull());
    onSwc([&] {
        EXPECT_EQ(s.getHistory().size(), 2U);
        EXPECT_EQ(milli(entry(s, 0)->getMyAbsX()), 2000);
        EXPECT_EQ(iteratorIndex(s), 0);
    });
}

// A parameter update in regular sewing: the processor's updated current command itself becomes
// the newest entry; the iterator stays on it.
TEST_F(SWCCommandSupplierTest, RegularUpdateReplacesTheNewestEntryWithTheProcessorsCommand)
{
    CSwcCommandSupplier& s = supplier();
    sew(s, {command(1.0, 0.0, 1.0), command(2.0, 0.0, 2.0)});
    const CCommandPtr updated = command(2.5, 0.0, 2.25);
    // Both commands come back in the list, but just the first one, the updated current command,
    // enters the history.
    m_processor->updateCommands = {updated, command(3.0, 0.0, 3.0)};
    Commands list;
    onSwc([&] { s.getUpdatedCommands(list, false, PARI::SEW_BALANCE_X, CCommandPtr()); });
    EXPECT_EQ(list.size(), 2U);
    onSwc([&] {
        ASSERT_EQ(s.getHistory().size(), 2U);
        // Pointer equality: unlike a command taken in regular sewing, the updated one is stored
        // itself and not as a copy.
        EXPECT_TRUE(entry(s, 0) == updated);
        EXPECT_EQ(milli(entry(s, 1)->getMyAbsX()), 1000);
        EXPECT_EQ(iteratorIndex(s), 0);
    });
}

// addStitchLength adds to SEW_SEGMENT_ACCUMULATED_LENGTH (TEMP layer, 10.0 + 2.5 = 12.5) in
// regular sewing only, and only when the control link has a value.
TEST_F(SWCCommandSupplierTest, StitchLengthAddsToTheAccumulatedLengthInRegularSewingOnly)
{
    // mode is the state the row must be in when addStitchLength is called; written says whether
    // the control link is expected to be written.
    struct SCase
    {
        const char* name;
        CSwcCommandSupplier::EMode mode;
        bool linkHasValue;
        bool written;
    };
    const SCase cases[] = {
        {"regular", CSwcCommandSupplier::eRegularSewing, true, true},
        {"regular without value", CSwcCommandSupplier::eRegularSewing, false, false},
        {"back-stepping", CSwcCommandSupplier::eBackSteppingActive, true, false},
        {"restoring", CSwcCommandSupplier::eBackSteppingRestoring, true, false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh supplier for each row, as the previous row's instance is destroyed at the end of
        // the loop.
        CSwcCommandSupplier& s = supplier();
        sew(s, {command(1.0, 0.0, 1.0), command(2.0, 0.0, 1.0), command(3.0, 0.0, 1.0)});
        if (c.mode != CSwcCommandSupplier::eRegularSewing)
        {
            // Two back steps are needed for the restoring row. The first records command 4 and
            // puts the iterator on index 1, the second moves it to 2; with the iterator on the
            // newest entry a release would go straight to regular sewing.
            onSwc([&] { s.startBackSteppingActive(); });
            m_processor->sewCommands.push_back(command(4.0, 0.0, 1.0));
            take(s);
            take(s);
        }
        if (c.mode == CSwcCommandSupplier::eBackSteppingRestoring)
            onSwc([&] { s.startBackSteppingRestoring(); });
        // Makes sure the row really reached its mode; otherwise a missing write could pass for the
        // wrong reason.
        ASSERT_EQ(s.getMode(), c.mode);
        // Drops what sewing and stepping may have written, so that the count below belongs to
        // addStitchLength alone.
        m_processor->writtenControlLinks.clear();
        // The link exists in every row; where it has no value, the parameter carries a null
        // variant.
        m_processor->controlLinks[PARI::SEW_SEGMENT_ACCUMULATED_LENGTH] = PARI::CParameterPtr(
            new PARI::CParameter(PARI::SEW_SEGMENT_ACCUMULATED_LENGTH,
                                 c.linkHasValue ? new PARI::CVariant(10.0F) : nullptr));
        onSwc([&] { s.addStitchLength(2.5F); });
        if (c.written)
        {
            ASSERT_EQ(m_processor->writtenControlLinks.size(), 1U);
            const PARI::CParameterPtr& p = m_processor->writtenControlLinks[0];
            EXPECT_EQ(p->getId(), PARI::SEW_SEGMENT_ACCUMULATED_LENGTH);
            EXPECT_FLOAT_EQ(p->getValue(PARI::DEFAULT, false)->getFloat(), 12.5F);
        }
        else
        {
            EXPECT_TRUE(m_processor->writtenControlLinks.empty());
        }
        onSwc([] { CSwcCommandSupplier::destroyInstance(); });
        m_processor->sewCommands.clear();
    }
}

// ---- back-stepping and restoring ----

// Commands 1..5 sewn (feed X 0.01 n, feed Y 0.1 n, balance 0.25 n and -0.25 n; command 3 a
// dual-layered move); command 6 waits at the processor.
//   step 1: fetches 6 and records it; 6's position with 5's feeds reversed and 5's balance;
//           iterator on 5.
//   step 2: entry 5 with 4's feeds reversed; kind of 3 (the entry two older): a move.
//   step 3: entry 4 with 3's feeds reversed; kind of 2; iterator on 3.
// Release: restoring hands out 3, 4, 5 and the newest (6), then regular sewing.
TEST_F(SWCCommandSupplierTest, ThreeBackStepsAndAReleaseHandOutFourCommandsBackToRegularSewing)
{
    CSwcCommandSupplier& s = supplier();
    // Every value is a multiple of n, so a result tells which command it came from: a balance of
    // 1.25 can come from command 5 alone, and -1.25 is its partner.
    auto numbered = [](int n) {
        CCommandPtr c =
            command(n, 0.01 * n, 0.1 * n, n == 3 ? USP::eMoveDualLayered : USP::eSewDualLayered);
        c->setMyAuxValue1(0.25F * static_cast<float>(n));
        c->setMyAuxValue2(-0.25F * static_cast<float>(n));
        return c;
    };
    for (int n = 1; n <= 5; ++n)
        sew(s, {numbered(n)});
    // Command 6 is queued but not taken, so the first back step finds a new command at the
    // processor.
    m_processor->sewCommands.push_back(numbered(6));
    onSwc([&] { s.startBackSteppingActive(); });
    EXPECT_EQ(m_lines.take(), (Lines{"SEW_BACK_STEPPING_MODE 1"}));

    struct SStep
    {
        // position and feedFrom are command numbers: the command whose position is handed out and
        // the one whose feeds, reversed, and balance go with it. iteratorAfter is the history
        // index after the step.
        int position, feedFrom, kind, iteratorAfter;
    };
    // The first step keeps the kind of command 6 itself; from the second on the kind comes from
    // the entry two older, so command 3's move shows up at position 5.
    const SStep steps[] = {{6, 5, USP::eSewDualLayered, 1},
                           {5, 4, USP::eMoveDualLayered, 2},
                           {4, 3, USP::eSewDualLayered, 3}};
    CCommandPtr last = entry(s, 0);
    for (const SStep& step : steps)
    {
        SCOPED_TRACE(step.position);
        const CCommandPtr r = take(s, last);
        ASSERT_FALSE(r.isNull());
        EXPECT_EQ(milli(r->getMyAbsX()), milli(step.position));
        // Negated after rounding: command 5's feed of 0.05 must come back as -50 thousandths.
        EXPECT_EQ(milli(r->getMyFFX()), -milli(0.01 * step.feedFrom));
        EXPECT_EQ(milli(r->getMyFFY()), -milli(0.1 * step.feedFrom));
        EXPECT_FLOAT_EQ(r->getMyAuxValue1(), 0.25F * static_cast<float>(step.feedFrom));
        EXPECT_FLOAT_EQ(r->getMyAuxValue2(), -0.25F * static_cast<float>(step.feedFrom));
        EXPECT_EQ(r->getKind(), step.kind);
        EXPECT_EQ(iteratorIndex(s), step.iteratorAfter);
        last = r;
    }
    onSwc([&] {
        // Six entries, as the first step recorded command 6 and the later ones only walked. The
        // answer for dual-layered moves is true because command 3 is in the history and the mode
        // is not regular sewing.
        EXPECT_EQ(s.getHistory().size(), 6U);
        EXPECT_TRUE(s.hasDualLayeredMoves());
    });
    EXPECT_TRUE(m_processor->sewCommands.empty());

    onSwc([&] { s.startBackSteppingRestoring(); });
    EXPECT_EQ(m_lines.take(), (Lines{"SEW_BACK_STEPPING false", "SEW_BACK_STEPPING_MODE 2"}));
    m_distributor.calls.clear();
    // The history is 6, 5, 4, 3, 2, 1 and the iterator stands at index 3, so restoring begins with
    // command 3 and moves towards index 0, with the feeds forwards again.
    for (int n : {3, 4, 5, 6})
    {
        SCOPED_TRACE(n);
        // Checked before each request: the mode still has to be restoring when the newest command
        // is asked for, and handing that one out ends it.
        EXPECT_EQ(s.getMode(), CSwcCommandSupplier::eBackSteppingRestoring);
        const CCommandPtr r = take(s, last);
        ASSERT_FALSE(r.isNull());
        EXPECT_EQ(milli(r->getMyAbsX()), milli(n));
        EXPECT_EQ(milli(r->getMyFFY()), milli(0.1 * n));
        last = r;
    }
    EXPECT_EQ(s.getMode(), CSwcCommandSupplier::eRegularSewing);
    EXPECT_EQ(m_lines.take(), (Lines{"SEW_BACK_STEPPING false", "SEW_BACK_STEPPING_MODE 0"}));
    EXPECT_EQ(m_distributor.calls, (Lines{"onRegularSewingResumed"}));
    // Command 3's move is still in the history, but in regular sewing the answer is false whatever
    // the history holds.
    onSwc([&] { EXPECT_FALSE(s.hasDualLayeredMoves()); });
}

// Without a new command from the processor the first back step walks back from the newest
// entry: 3's position with 2's feeds reversed. With an empty history the distributor's last
// command comes back and the supplier returns to regular sewing.
TEST_F(SWCCommandSupplierTest, BackSteppingWithoutANewCommandOrWithoutHistory)
{
    CSwcCommandSupplier& s = supplier();
    const CCommandPtr last = command(9.0, 0.0, 9.0);
    onSwc([&] { s.startBackSteppingActive(); });
    // Compared by pointer: the very command passed in comes back. It is not recorded either, as
    // the second part ends with the three entries it sews.
    EXPECT_TRUE(take(s, last) == last);
    EXPECT_EQ(s.getMode(), CSwcCommandSupplier::eRegularSewing);

    sew(s, {command(1.0, 0.0, 1.0), command(2.0, 0.0, 2.0), command(3.0, 0.0, 3.0)});
    onSwc([&] { s.startBackSteppingActive(); });
    const CCommandPtr r = take(s, last);
    ASSERT_FALSE(r.isNull());
    EXPECT_EQ(milli(r->getMyAbsX()), 3000);
    EXPECT_EQ(milli(r->getMyFFY()), -2000);
    // Just one place older than the newest, since nothing new was recorded; in the test above
    // index 1 came from recording a command and then stepping to the one before it.
    EXPECT_EQ(iteratorIndex(s), 1);
    onSwc([&] { EXPECT_EQ(s.getHistory().size(), 3U); });
}

// An update for another key while back-stepping or restoring leaves the list as it was passed.
TEST_F(SWCCommandSupplierTest, UpdatesForOtherKeysLeaveTheListAloneWhileSteppingBack)
{
    CSwcCommandSupplier& s = supplier();
    for (int n = 1; n <= 6; ++n)
        sew(s, {command(n, 0.0, n)});
    const CCommandPtr sentinel = command(0.5, 0.0, 0.5);
    onSwc([&] { s.startBackSteppingActive(); });
    // No command is queued, so the two steps walk from index 0 to 2. That is far enough for the
    // release in the second pass to enter restoring instead of regular sewing.
    take(s);
    take(s);
    for (bool restoring : {false, true})
    {
        SCOPED_TRACE(restoring);
        if (restoring)
            onSwc([&] { s.startBackSteppingRestoring(); });
        const int before = iteratorIndex(s);
        // The list goes in with one entry, so both a cleared list and an appended command would be
        // noticed.
        Commands list{sentinel};
        onSwc([&] { s.getUpdatedCommands(list, true, PARI::SEW_BALANCE_X, sentinel); });
        ASSERT_EQ(list.size(), 1U);
        EXPECT_TRUE(list.front() == sentinel);
        EXPECT_EQ(iteratorIndex(s), before);
    }
}

// ---- restart ----

// The processor's list is newest first (c0 the newest). Capacity 20 over 7 commands: three
// rounds c6..c0 (21 additions), so entry k is c(k mod 7). Capacity 5: the first 5 commands
// once. No commands, or an empty list: the capacity's count of one 2.5 mm forward stitch in the
// machine's X range (the default one, or the control link's).
TEST_F(SWCCommandSupplierTest, RestartRebuildsTheHistoryFromTheProcessorOrFromAForwardStitch)
{
    struct SCase
    {
        const char* name;
        // offered is how many commands the processor's list holds and answer is what its query
        // returns. The two are separate because either an empty list or a false answer must lead
        // to the forward stitch.
        uint32_t capacity;
        int offered;
        bool answer;
        bool rangeLink;
        size_t expectedSize;
        bool fallback;
    };
    const SCase cases[] = {
        {"7 commands, capacity 20", 20, 7, true, false, 20, false},
        {"7 commands, capacity 5", 5, 7, true, false, 5, false},
        {"no commands", 20, 7, false, false, 20, true},
        {"empty list", 20, 0, true, false, 20, true},
        {"no commands, range link", 20, 0, false, true, 20, true},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CSwcCommandSupplier& s = supplier();
        // Leaves an old entry and a back-stepping mode behind, so that restart has something to
        // replace and a mode to leave.
        sew(s, {command(7.0, 0.0, 7.0)});
        onSwc([&] {
            s.setHistoryCapacity(c.capacity);
            s.startBackSteppingActive();
        });
        // Drops the mode 1 notification, so the lines checked after restart are its own.
        m_lines.take();
        m_processor->nextCommands.clear();
        // Command i lies at 0.1 * i, so the position names the list index an entry was copied
        // from.
        for (int i = 0; i < c.offered; ++i)
            m_processor->nextCommands.push_back(command(0.1 * i, 0.0, 1.0 + 0.1 * i));
        m_processor->nextCommandsAnswer = c.answer;
        m_processor->controlLinks.erase(PARI::SEW_MACHINE_RANGE_X);
        // The second and third variants are the lower and upper end of the range; they must come
        // back as the stitch's X limits of -4500 and 4500 thousandths.
        if (c.rangeLink)
            m_processor->controlLinks[PARI::SEW_MACHINE_RANGE_X] = PARI::CParameterPtr(
                new PARI::CParameter(PARI::SEW_MACHINE_RANGE_X, new PARI::CVariant(0.0F),
                                     new PARI::CVariant(-4.5F), new PARI::CVariant(4.5F)));
        onSwc([&] { s.restart(); });
        EXPECT_EQ(m_lines.take(), (Lines{"SEW_BACK_STEPPING false", "SEW_BACK_STEPPING_MODE 0"}));
        EXPECT_EQ(s.getMode(), CSwcCommandSupplier::eRegularSewing);
        onSwc([&] {
            ASSERT_EQ(s.getHistory().size(), c.expectedSize);
            EXPECT_EQ(iteratorIndex(s), 0);
            for (size_t k = 0; k < c.expectedSize; ++k)
            {
                SCOPED_TRACE(k);
                const CCommandPtr e = entry(s, k);
                if (c.fallback)
                {
                    // The same object fills all places, so a change to one of these entries would
                    // show in all of them.
                    EXPECT_TRUE(e == entry(s, 0));
                    EXPECT_EQ(e->getKind(), USP::eSewDualLayered);
                    EXPECT_EQ(milli(e->getMyFFY()), 2500);
                    EXPECT_EQ(milli(e->getMyAbsX()), 0);
                    EXPECT_EQ(milli(e->getMyFFX()), 0);
                    EXPECT_EQ(milli(e->getMyXMin()), c.rangeLink ? -4500 : -10000000);
                    EXPECT_EQ(milli(e->getMyXMax()), c.rangeLink ? 4500 : 10000000);
                }
                else
                {
                    // With capacity 20, indexes 0 to 6 are c0 to c6, index 7 is c0 again and index
                    // 19 is c5; the oldest of the 21 additions has dropped out. With capacity 5
                    // the index never reaches 7, so it is c0 to c4.
                    const CCommandPtr& from = m_processor->nextCommands[k % 7];
                    EXPECT_FALSE(e == from);
                    EXPECT_EQ(milli(e->getMyAbsX()), milli(from->getMyAbsX()));
                }
            }
        });
        onSwc([] { CSwcCommandSupplier::destroyInstance(); });
    }
}

// ---- inserted sequences ----

// After a sequence that ended on a start command at 2.0 (an empty list ends at once), three
// relative stitches of 1.0 land at 3.0, 4.0 and 5.0; the fourth call hands out the start
// command again and the distributor hears that the sequence finished.
TEST_F(SWCCommandSupplierTest, TieUpStitchesRunFromTheLastPositionAndEndOnTheStartCommand)
{
    onSwc([&] {
        auto& tieUp = SWC::CSwcCommandSupplierTieUpStitches::getInstance();
        tieUp.setCallback(&m_distributor);
        // The start command gives the position the relative stitches add to, and the same object
        // closes each sequence.
        const CCommandPtr start = command(2.0, 0.0, 1.0);
        tieUp.start(start);
        tieUp.setCommands({});
        EXPECT_FALSE(tieUp.hasCommands());
        EXPECT_TRUE(tieUp.produceNextCommand() == start);
        EXPECT_EQ(m_distributor.calls, (Lines{"onSequenceFinished"}));
        m_distributor.calls.clear();

        // The stitches have an absolute X of 0 and a relative X of 1.0 and are moves. They are
        // handed out as sewing commands at a computed absolute position, with their feeds and
        // relative X kept.
        tieUp.setCommands({command(0.0, 0.125, 0.5, USP::eMoveDualLayered, 1.0),
                           command(0.0, 0.125, 0.5, USP::eMoveDualLayered, 1.0),
                           command(0.0, 0.125, 0.5, USP::eMoveDualLayered, 1.0)});
        // A new tie-up list does not call back, in contrast to a new securing list.
        EXPECT_TRUE(m_distributor.calls.empty());
        tieUp.setActive(true);
        // A null start command leaves the former one in place: the first stitch lands at 2.0 + 1.0
        // = 3.0 and the sequence ends on the same start object.
        tieUp.start(CCommandPtr());
        for (double x : {3.0, 4.0, 5.0})
        {
            const CCommandPtr c = tieUp.getNextCommand(CCommandPtr());
            ASSERT_FALSE(c.isNull());
            EXPECT_EQ(milli(c->getMyAbsX()), milli(x));
            EXPECT_EQ(milli(c->getMyRelX()), 1000);
            EXPECT_EQ(milli(c->getMyFFY()), 500);
            EXPECT_EQ(milli(c->getMyFFX()), 125);
            EXPECT_EQ(c->getKind(), USP::eSewDualLayered);
            EXPECT_TRUE(tieUp.isActive());
        }
        EXPECT_TRUE(m_distributor.calls.empty());
        EXPECT_TRUE(tieUp.getNextCommand(CCommandPtr()) == start);
        EXPECT_EQ(m_distributor.calls, (Lines{"onSequenceFinished"}));
        // The supplier ends its own activity with the closing start command; while the stitches
        // ran it stayed active.
        EXPECT_FALSE(tieUp.isActive());
        EXPECT_FLOAT_EQ(tieUp.getFirstAxisValue(), 0.0F);
        EXPECT_FLOAT_EQ(tieUp.getSecondAxisValue(), 0.0F);
    });
}

// A new securing list tells the distributor at once; a null stitch hands out null and still
// advances.
TEST_F(SWCCommandSupplierTest, AddOnStitchesFinishOnANewListAndStepOverANullStitch)
{
    onSwc([&] {
        auto& addOn = SWC::CSwcCommandSupplierAddOnStitches::getInstance();
        addOn.setCallback(&m_distributor);
        addOn.setActive(true);
        // The list is set while the supplier is active, and setting it both calls back and makes
        // it inactive.
        addOn.setCommands({CCommandPtr(), command(0.0, 0.0, 0.5, USP::eSewDualLayered, 0.5)});
        EXPECT_EQ(m_distributor.calls, (Lines{"onSequenceFinished"}));
        EXPECT_FALSE(addOn.isActive());
        EXPECT_TRUE(addOn.produceNextCommand().isNull());
        // The null stitch used up its turn without moving the position, so this stitch lands at 0
        // + 0.5.
        const CCommandPtr c = addOn.produceNextCommand();
        ASSERT_FALSE(c.isNull());
        EXPECT_EQ(milli(c->getMyAbsX()), 500);
    });
}

// Updates during a sequence. The processor answers P (X 1.5) and U (X 0.7, range -1..1,
// relative X 0.2); the start command carries attached action 3. U takes the action and
// becomes the start command; the tie-up supplier moves it to P's 1.5, limited to 1.0, the
// securing stitches keep 0.7. The list is then twice the first stitch (relative 1.0) placed
// on it: X 0 + start X, relative 1.0 + 0.2.
TEST_F(SWCCommandSupplierTest, UpdatesDuringASequencePlaceTheDeliveredStitchOnTheNewStart)
{
    struct SCase
    {
        const char* name;
        bool tieUp;
        double startX;
    };
    const SCase cases[] = {{"tie-up", true, 1.0}, {"add-on", false, 0.7}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Made anew for each row because the update changes it: it takes the attached action and,
        // in the tie-up row, another X.
        const CCommandPtr updated =
            USP::CCommand::create(USP::eSewDualLayered, 0.7, 0.2, 3.0, -1.0, 1.0, 0.0);
        m_processor->updateCommands = {command(1.5, 0.0, 2.0), updated};
        onSwc([&] {
            // The two suppliers are unrelated types to the conditional operator, so one side is
            // cast to the common base and the other then converts to it.
            SWC::ASwcInsertedStitchesSupplier& inserted =
                c.tieUp ? static_cast<SWC::ASwcInsertedStitchesSupplier&>(
                              SWC::CSwcCommandSupplierTieUpStitches::getInstance())
                        : SWC::CSwcCommandSupplierAddOnStitches::getInstance();
            inserted.setCommands({command(0.0, 0.0, 0.5, USP::eSewDualLayered, 1.0)});
            // The start command's own relative X of 0.3 must not appear in the result: the
            // delivered 1200 thousandths are 1.0 from the stitch and 0.2 from the new start.
            CCommandPtr start = command(2.0, 0.0, 1.0, USP::eSewDualLayered, 0.3);
            start->setMyBreakAtEnd(3);
            inserted.start(start);

            Commands list;
            // With a null last command the update answers nothing, even though the processor has
            // two commands ready.
            inserted.getUpdatedCommands(list, false, -1, CCommandPtr());
            EXPECT_TRUE(list.empty());

            inserted.getUpdatedCommands(list, false, -1, start);
            EXPECT_TRUE(inserted.getStartCommand() == updated);
            EXPECT_EQ(updated->getMyBreakAtEnd(), 3);
            EXPECT_EQ(milli(updated->getMyAbsX()), milli(c.startX));
            ASSERT_EQ(list.size(), 2U);
            // One placed stitch stands in the list twice, as the same object. Its feed of 0.5 is
            // the stitch's own and not the 3.0 of the new start command.
            EXPECT_TRUE(list.front() == list.back());
            EXPECT_EQ(milli(list.front()->getMyAbsX()), milli(c.startX));
            EXPECT_EQ(milli(list.front()->getMyRelX()), 1200);
            EXPECT_EQ(milli(list.front()->getMyFFY()), 500);
            EXPECT_EQ(milli(inserted.getLastAbsoluteX()), milli(c.startX));

            // A null stitch delivered last: nothing to answer with.
            inserted.setCommands({CCommandPtr()});
            // Emptied first, so that an empty list afterwards shows that this update added
            // nothing.
            list.clear();
            inserted.getUpdatedCommands(list, false, -1, start);
            EXPECT_TRUE(list.empty());
        });
    }
}

// ---- random runs against a reference walk ----

// The reference: the history as values (newest first), the iterator as an index (the size
// stands for the end position), and the rules of the strategies written out on indices.
struct SEntry
{
    // A command reduced to the values the history walk depends on. The attached action is not part
    // of it, so the random runs do not compare it.
    int32_t kind;
    double absX, feedX, feedY;
    float balanceX, balanceY, tension;
};

// The initialisers follow the member order of SEntry, so both must change together. The command
// must not be null.
SEntry valuesOf(const CCommandPtr& c)
{
    return {c->getKind(),        c->getMyAbsX(),      c->getMyFFX(),          c->getMyFFY(),
            c->getMyAuxValue1(), c->getMyAuxValue2(), c->getMyThreadTension()};
}

// This text is also the measure of equality: positions and feeds count in whole thousandths,
// balance and tension to six decimals.
std::string describe(const SEntry& e)
{
    return std::to_string(e.kind) + " " + std::to_string(milli(e.absX)) + " " +
           std::to_string(milli(e.feedX)) + " " + std::to_string(milli(e.feedY)) + " " +
           std::to_string(e.balanceX) + " " + std::to_string(e.balanceY) + " " +
           std::to_string(e.tension);
}

std::string describe(const CCommandPtr& c)
{
    return c.isNull() ? "null" : describe(valuesOf(c));
}

// Rebuilds the supplier with plain values and indexes, so that no code is shared with what it
// checks. The random test makes each call on both sides and compares them after every step. Modes
// are 0 for regular sewing, 1 for back-stepping and 2 for restoring, the numbers of the supplier's
// own mode.
class CReferenceWalk
{
public:
    std::vector<SEntry> history;
    size_t it = 0;
    // Set by the first request while back-stepping and cleared by a press; a release with nothing
    // stepped back does not enter restoring.
    bool steppedBack = false;
    bool firstStep = false;
    // True when restoring has moved the iterator onto the newest entry but has not handed that
    // entry out. A press at that moment must step back from the recorded entry instead of fetching
    // a new command.
    bool newestReached = false;
    int mode = 0;
    uint32_t capacity = 20;
    float tension = -1.0F;
    // Points to the test's queue of values, which is filled side by side with the processor's
    // queue and must stay in step with it.
    std::deque<SEntry>* supply = nullptr;
    Lines callbacks;

    // One step towards the oldest entry, wrapping to the newest; the end position also leads to
    // the newest. With three entries: 0, 1, 2, 0, and from 3 to 0.
    void older()
    {
        if (!history.empty())
            it = it >= history.size() ? 0 : (it + 1) % history.size();
    }
    // The inverse of older() between valid entries; the end position leads to the oldest. With
    // three entries: 2, 1, 0, 2, and from 3 to 2.
    void newer()
    {
        if (!history.empty())
            it = (it == 0 ? history.size() : it) - 1;
    }
    void add(SEntry e)
    {
        // At most one entry goes for each one added, so lowering the capacity does not shrink the
        // history: 20 entries at a new capacity of 6 stay 20.
        if (history.size() >= capacity && !history.empty())
            history.pop_back();
        // e is a copy, so the history gets the present tension while the command handed out keeps
        // its own.
        e.tension = tension;
        history.insert(history.begin(), e);
        it = 0;
    }
    bool dualMoves() const
    {
        if (mode == 0)
            return false;
        for (const SEntry& e : history)
            if (e.kind == USP::eMoveDualLayered)
                return true;
        return false;
    }
    static SEntry withFeeds(SEntry e, double feedX, double feedY)
    {
        e.feedX = feedX;
        e.feedY = feedY;
        return e;
    }

    // Calls back even when regular sewing is already on, and leaves the iterator alone.
    void startRegular()
    {
        mode = 0;
        callbacks.push_back("onRegularSewingResumed");
    }
    // The iterator stays where it is, so a press during restoring turns round at the place
    // reached.
    void startActive()
    {
        steppedBack = false;
        firstStep = true;
        mode = 1;
        callbacks.push_back("onBackSteppingStarted");
    }
    void startRestoring()
    {
        // With the iterator on the newest entry, or before any step, there is nothing to restore.
        // The mode then goes to regular sewing without onRegularSewingResumed, unlike
        // startRegular().
        if (it != 0 && steppedBack)
        {
            mode = 2;
        }
        else
        {
            it = 0;
            mode = 0;
        }
    }

    // The command handed out goes to out; false stands for a null command.
    bool take(const SEntry* last, SEntry& out)
    {
        if (mode == 0)
        {
            newestReached = false;
            if (supply->empty())
                return false;
            out = supply->front();
            supply->pop_front();
            add(out);
            return true;
        }
        if (mode == 1)
        {
            // The last command is the answer in case the step fails. Without one, a failed step
            // gives null.
            bool have = last != nullptr;
            if (have)
                out = *last;
            // A step fails on an empty history, where the iterator equals the size at 0;
            // startRestoring() then ends in regular sewing.
            if (!backStep(out, have))
                startRestoring();
            steppedBack = true;
            return have;
        }
        newestReached = false;
        if (it == history.size())
            newer();
        if (history.empty())
        {
            startRegular();
            return false;
        }
        out = history[it];
        // The newest entry is the last to be restored; regular sewing resumes together with it,
        // and the next request goes to the processor.
        if (it == 0)
        {
            startRegular();
            return true;
        }
        newer();
        // Arrived at the newest entry, which the next request will hand out.
        if (it == 0)
            newestReached = true;
        return true;
    }

    bool backStep(SEntry& out, bool& have)
    {
        if (it == history.size())
            return false;
        if (firstStep)
        {
            firstStep = false;
            // Restoring leaves the iterator one newer than the entry it last handed out, so go
            // back to that one first. In regular sewing the iterator is at 0 and stays, as entry 0
            // is the last command sewn.
            if (it != 0 || newestReached)
                older();
            // Copied by value: add() below shifts the entries and would make a reference into the
            // history invalid.
            const SEntry e = history[it];
            // On the newest entry with no command left at the processor, the first step falls
            // through to the ordinary step below.
            if (it != 0 || !supply->empty())
            {
                SEntry c;
                if (it == 0)
                {
                    c = supply->front();
                    supply->pop_front();
                    add(c);
                }
                else
                {
                    newer();
                    c = history[it];
                }
                // Back to the entry e was read from. After an add() it has moved from index 0 to
                // 1; otherwise this undoes newer().
                older();
                // The newer command's position with the older one's feeds reversed: turning back
                // after command 5 with 6 waiting gives 6's position and 5's feeds negated. The
                // kind stays that of the newer command.
                out = withFeeds(c, -e.feedX, -e.feedY);
                out.balanceX = e.balanceX;
                out.balanceY = e.balanceY;
                have = true;
                newestReached = false;
                return true;
            }
        }
        // Reads three entries and ends one place older. Wrapping makes this work on short
        // histories: with two entries at index 0 they are 0, 1 and 0 again, and with one entry all
        // three are the same.
        const SEntry e0 = history[it];
        older();
        const SEntry e1 = history[it];
        older();
        const SEntry e2 = history[it];
        newer();
        out = withFeeds(e0, -e1.feedX, -e1.feedY);
        out.kind = e2.kind;
        out.balanceX = e1.balanceX;
        out.balanceY = e1.balanceY;
        have = true;
        newestReached = false;
        return true;
    }

    // The list an update answers (the test passes an empty one).
    std::vector<SEntry> update(bool immediate, bool backSteppingKey,
                               const std::vector<SEntry>& processorUpdate)
    {
        std::vector<SEntry> list;
        // In regular sewing the processor's list is the answer for either key and either window,
        // and its first command takes the newest place.
        if (mode == 0)
        {
            list = processorUpdate;
            if (!list.empty())
            {
                if (history.empty())
                {
                    history.push_back(list.front());
                    it = 0;
                }
                else
                {
                    // Stored without add(), so the entry keeps the command's own tension and
                    // nothing drops out.
                    history[0] = list.front();
                }
            }
            return list;
        }
        if (!backSteppingKey || history.empty())
            return list;
        SEntry w[4];
        if (mode == 1)
        {
            if (it == history.size())
                return list;
            // The same correction as in the first back step, made before the window is read.
            if (it != 0 || newestReached)
                older();
            for (int i = 0; i < 4; ++i, older())
                w[i] = history[it];
            // Four steps newer undo the four older ones exactly, even when the window wrapped
            // round a history of fewer than four entries.
            for (int i = 0; i < 4; ++i)
                newer();
            auto negated = [](const SEntry& e) { return withFeeds(e, -e.feedX, -e.feedY); };
            if (immediate)
            {
                // The immediate window lies two entries further. From index 2 the list is entries
                // 4 and 5 and the iterator ends at 5; otherwise it is entries 2 and 3, ending at
                // 3. Each entry is paired with its own feeds here, not with its neighbour's.
                list = {negated(w[2]), negated(w[3])};
                older();
                older();
            }
            else
            {
                list = {negated(w[0]), negated(w[1])};
            }
            older();
            // The update has already placed the iterator, so the next request must take an
            // ordinary step.
            firstStep = false;
            return list;
        }
        // Restoring reads towards the newest entry and can wrap to the oldest. From index 5 of six
        // entries, the window is 4, 3, 2, 1.
        newer();
        for (int i = 0; i < 4; ++i, newer())
            w[i] = history[it];
        for (int i = 0; i < 4; ++i)
            older();
        if (immediate)
        {
            // Each position goes with the feeds of the entry before it. From index 5, the
            // immediate list is 2 with 3's feeds and 1 with 2's, ending at index 1; the other list
            // is 4 as it stands and 3 with 4's feeds, ending at 3.
            list = {withFeeds(w[2], w[1].feedX, w[1].feedY),
                    withFeeds(w[3], w[2].feedX, w[2].feedY)};
            newer();
            newer();
        }
        else
        {
            list = {w[0], withFeeds(w[1], w[0].feedX, w[0].feedY)};
        }
        newer();
        return list;
    }

    void restart(bool answer, const std::vector<SEntry>& offered)
    {
        startRegular();
        history.clear();
        const size_t taken = std::min<size_t>(offered.size(), capacity);
        if (answer && taken > 0)
        {
            // n is signed because the last round may overshoot: with capacity 20 and 7 commands it
            // runs 20, 13, 6, -1, where an unsigned count would wrap. Each round adds from the
            // highest index down, so that offered[0] ends up newest.
            for (int64_t n = capacity; n > 0; n -= static_cast<int64_t>(taken))
                for (size_t j = taken; j-- > 0;)
                    add(offered[j]);
        }
        else
        {
            // The forward stitch keeps a tension of -1.0 even after one was published, whereas
            // commands copied through add() get the present one.
            const SEntry forward{USP::eSewDualLayered, 0.0, 0.0, 2.5, 0.0F, 0.0F, -1.0F};
            history.assign(capacity, forward);
        }
        it = 0;
    }
};

bool sameValues(const SEntry& a, const SEntry& b)
{
    return describe(a) == describe(b);
}

// Random runs: take, press and release back-stepping, parameter updates (either key, either
// window), published tensions, capacity changes, restarts and refills of the processor's
// commands. After every step the handed-out command or list, the history, the iterator, the
// mode, the dual-layered answer and the callbacks must match the reference.
TEST_F(SWCCommandSupplierTest, RandomRunsFollowTheReferenceWalk)
{
    // A fixed seed makes a failing run and step repeatable with the same standard library; how the
    // distribution maps the numbers is up to the library.
    std::mt19937 random(130);
    auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    // Positions and feeds lie on the thousandth grid and balances are whole eighths, so comparing
    // texts loses nothing. About one command in five is a dual-layered move.
    auto randomCommand = [&] {
        CCommandPtr c = command(pick(-4000, 4000) / 1000.0, pick(-1000, 1000) / 1000.0,
                                pick(-6000, 6000) / 1000.0,
                                pick(0, 4) == 0 ? USP::eMoveDualLayered : USP::eSewDualLayered);
        c->setMyAuxValue1(static_cast<float>(pick(-8, 8)) / 8.0F);
        c->setMyAuxValue2(static_cast<float>(pick(-8, 8)) / 8.0F);
        c->setMyBreakAtEnd(pick(0, 3));
        return c;
    };

    for (int run = 0; run < 40; ++run)
    {
        // Must come before the supplier is made, as the reference starts each run with no tension,
        // -1.0.
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        CSwcCommandSupplier& s = supplier();
        std::deque<SEntry> supply;
        CReferenceWalk model;
        model.supply = &supply;
        // The callback lists are compared whole after every step, so both have to start empty.
        m_distributor.calls.clear();
        m_processor->sewCommands.clear();
        auto refill = [&](int count) {
            for (int i = 0; i < count; ++i)
            {
                // The values are copied when the command is queued, before the supplier can touch
                // the object.
                const CCommandPtr c = randomCommand();
                m_processor->sewCommands.push_back(c);
                supply.push_back(valuesOf(c));
            }
        };
        refill(pick(0, 60));
        // Plays the distributor's last command. It is null until a command was handed out and is
        // kept when an answer is null.
        CCommandPtr last;
        SEntry lastValues{};

        for (int step = 0; step < 250; ++step)
        {
            // Out of 100: take 50, press 8, release 8, update 14, tension 8, capacity 3, restart
            // 3, refill 6.
            const int what = pick(0, 99);
            std::string action;
            if (what < 50)
            {
                action = "take";
                CCommandPtr r;
                onSwc([&] { r = s.getNextCommand(last); });
                SEntry expected{};
                const bool have = model.take(last.isNull() ? nullptr : &lastValues, expected);
                ASSERT_EQ(describe(r), have ? describe(expected) : std::string("null"))
                    << "run " << run << " step " << step;
                if (!r.isNull())
                {
                    last = r;
                    lastValues = valuesOf(r);
                }
            }
            else if (what < 58)
            {
                action = "press";
                onSwc([&] { s.startBackSteppingActive(); });
                model.startActive();
            }
            else if (what < 66)
            {
                action = "release";
                onSwc([&] { s.startBackSteppingRestoring(); });
                model.startRestoring();
            }
            else if (what < 80)
            {
                action = "update";
                const bool immediate = pick(0, 1) == 1;
                // Three in four updates use the back-stepping key; the others must leave the list
                // empty unless sewing is regular.
                const bool key = pick(0, 3) != 0;
                m_processor->updateCommands = {randomCommand(), randomCommand()};
                // Copied before the call, since in regular sewing the first of these commands
                // becomes a history entry itself.
                const std::vector<SEntry> offered = {valuesOf(m_processor->updateCommands[0]),
                                                     valuesOf(m_processor->updateCommands[1])};
                Commands list;
                onSwc([&] {
                    s.getUpdatedCommands(list, immediate,
                                         key ? PARI::SEW_BACK_STEPPING : PARI::SEW_BALANCE_X, last);
                });
                const std::vector<SEntry> expected = model.update(immediate, key, offered);
                Lines got;
                Lines want;
                for (const CCommandPtr& c : list)
                    got.push_back(describe(c));
                for (const SEntry& e : expected)
                    want.push_back(describe(e));
                ASSERT_EQ(got, want) << "run " << run << " step " << step;
            }
            else if (what < 88)
            {
                action = "tension";
                const float value = static_cast<float>(pick(0, 40)) / 4.0F;
                publishTension(value);
                model.tension = value;
            }
            else if (what < 91)
            {
                action = "capacity";
                // Multiples of 3 from 3 to 24, so the capacity can fall below the present size or
                // rise above the initial 20. The size check below also shows that setting it
                // removes nothing at once.
                const uint32_t capacity = static_cast<uint32_t>(pick(1, 8)) * 3U;
                onSwc([&] { s.setHistoryCapacity(capacity); });
                model.capacity = capacity;
            }
            else if (what < 94)
            {
                action = "restart";
                m_processor->nextCommands.clear();
                std::vector<SEntry> offered;
                for (int i = pick(0, 9); i > 0; --i)
                {
                    m_processor->nextCommands.push_back(randomCommand());
                    offered.push_back(valuesOf(m_processor->nextCommands.back()));
                }
                // False in about one case of four, also when commands are on offer; the forward
                // stitch must then be used all the same.
                m_processor->nextCommandsAnswer = pick(0, 3) != 0;
                onSwc([&] { s.restart(); });
                model.restart(m_processor->nextCommandsAnswer, offered);
            }
            else
            {
                action = "refill";
                refill(pick(1, 30));
            }

            const std::string where =
                "run " + std::to_string(run) + " step " + std::to_string(step) + " " + action;
            onSwc([&] {
                ASSERT_EQ(s.getHistory().size(), model.history.size()) << where;
                size_t k = 0;
                for (const CCommandPtr& e : s.getHistory())
                {
                    ASSERT_FALSE(e.isNull()) << where;
                    ASSERT_TRUE(sameValues(valuesOf(e), model.history[k]))
                        << where << ", entry " << k << ": " << describe(e) << " against "
                        << describe(model.history[k]);
                    ++k;
                }
                ASSERT_EQ(iteratorIndex(s), static_cast<int>(model.it)) << where;
                ASSERT_EQ(static_cast<int>(s.getMode()), model.mode) << where;
                ASSERT_EQ(s.hasDualLayeredMoves(), model.dualMoves()) << where;
                ASSERT_EQ(ISwcCmdSupplierStrategy::isNewestReached(), model.newestReached) << where;
            });
            // The assertions in the lambda above can leave only the lambda; this ends the test on
            // the first difference, before later steps report its consequences.
            if (HasFatalFailure())
                return;
            ASSERT_EQ(m_distributor.calls, model.callbacks) << where;
        }
        // The next run needs a new supplier with an empty history, to match its new reference. The
        // parameter lines gathered meanwhile are not compared here and are dropped.
        onSwc([] { CSwcCommandSupplier::destroyInstance(); });
        m_lines.take();
    }
}

} // namespace SWCSupplierTest
