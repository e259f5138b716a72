// The condition manager's parts on a CCV thread of the test's: the configuration and its check,
// check objects with their requesters and sensors, the servers of the parameter items and the
// needle position, and the sewing-tool ranges. Requesters and reporters run on a peer thread;
// time is virtual.
#include "cmake/TestSourceRoot.h"
#include "machine_control/CCV/CCCVMsgHandler.h"
#include "machine_control/CCV/CCCVSewingToolHandler.h"
#include "machine_control/CCV/CCVCommonConditionServer.h"
#include "machine_control/CCV/CConditionSetDescriptorList.h"
#include "machine_control/CCVI/CMsgCCVCheckAndAssertConditionSet.h"
#include "machine_control/CCVI/CMsgCCVCheckConditionSet.h"
#include "machine_control/CCVI/CMsgCCVConditionItemStateChanged.h"
#include "machine_control/CCVI/CMsgCCVConditionItemUserCancelled.h"
#include "machine_control/CCVI/CMsgCCVConditionItemUserConfirmed.h"
#include "machine_control/CCVI/CMsgCCVConditionItemViolated.h"
#include "machine_control/CCVI/CMsgCCVConditionSetResult.h"
#include "machine_control/CCVI/CMsgCCVConditionSetUserCancelled.h"
#include "machine_control/CCVI/CMsgCCVIgnoreConditionSet.h"
#include "machine_control/MACI/CMsgMACSystemModeChanged.h"
#include "machine_control/tests/MACTestSupport.h"
#include "main_shaft/UMSI/CMsgUMSDriveState.h"
#include "main_shaft/UMSI/CMsgUMSPositionWindowReached.h"
#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "scripts/tests/CMDITestSupport.h"
#include "scripts/tests/CMDITraceCapture.h"
#include "serialisation/SERI/CTextFileInput.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{

using CCV::CCCVMsgHandler;
using CCV::CConditionSetDescriptorList;
using CMDITest::CLog;
namespace I = CCVI;

// What the test hears of the condition manager.
class CWatcher
    : public I::CMsgCCVConditionSetResult::CMsgCCVConditionSetResultReceiver,
      public I::CMsgCCVConditionSetUserCancelled::CMsgCCVConditionSetUserCancelledReceiver,
      public I::CMsgCCVConditionItemViolated::CMsgCCVConditionItemViolatedReceiver,
      public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver
{
public:
    using I::CMsgCCVConditionItemViolated::CMsgCCVConditionItemViolatedReceiver::receive;
    using I::CMsgCCVConditionSetResult::CMsgCCVConditionSetResultReceiver::receive;
    using I::CMsgCCVConditionSetUserCancelled::CMsgCCVConditionSetUserCancelledReceiver::receive;
    using PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::receive;

    // Logs one word per result, such as "Sew=ok", so a test can compare the words of several
    // messages in the order in which they arrived.
    void receive(const I::CMsgCCVConditionSetResult& m) override
    {
        CLog::add(m.getConditionName() + (m.getOk() ? "=ok" : "=no"));
    }
    void receive(const I::CMsgCCVConditionSetUserCancelled& m) override
    {
        CLog::add(m.getConditionName() + "=cancel");
    }
    void receive(const I::CMsgCCVConditionItemViolated& m) override
    {
        CLog::add(std::string("violated ") + I::conditionItemToName(m.getConditionItem()));
    }
    // Logs the parameter's id and the requested value, for example "request 55=1". The value is
    // read as a bool, so only bool parameters may be subscribed to here.
    void receive(const PARI::CMsgPARChangeParameter& m) override
    {
        CLog::add("request " + std::to_string(m.getParameter()->getId()) + "=" +
                  (m.getParameter()->getValue(PARI::TEMP, true)->getBool() ? "1" : "0"));
    }
};

// A component that asserts condition sets, named by its own address.
class CRequester
{
public:
    void check(const std::string& set) { m_check.send(set); }
    // Passing this is what tells two requesters on the same thread apart. The same object has to
    // send the matching ignore, or the assertion stays.
    void assertSet(const std::string& set) { m_assert.send(set, this); }
    void ignore(const std::string& set) { m_ignore.send(set, this); }

private:
    I::CMsgCCVCheckConditionSet::CMsgCCVCheckConditionSetSender m_check;
    I::CMsgCCVCheckAndAssertConditionSet::CMsgCCVCheckAndAssertConditionSetSender m_assert;
    I::CMsgCCVIgnoreConditionSet::CMsgCCVIgnoreConditionSetSender m_ignore;
};

PARI::CParameterPtr parameter(int id, bool value)
{
    return PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value)));
}

// The values form a flat list of pairs: {-6, -4, 4, 6} stands for the two ranges -6 to -4 and 4 to
// 6.
PARI::CParameterPtr range(int id, std::vector<double> values)
{
    return PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(values)));
}

// Renders the last published value of a range so that three cases stay distinct: "none" when the
// parameter was never published, "no value" when it was published empty, and "()" when its list
// has no entries.
std::string lastRange(int id)
{
    const PARI::CParameterPtr p = PARI::CMsgPARParameterChanged::getLastParameter(id);
    if (p.isNull())
        return "none";
    if (!PARI::CParameter::hasValue(p, PARI::TEMP, true))
        return "no value";
    std::string text = "(";
    // The text already holds the opening bracket, so a size above 1 means that a value precedes
    // and a comma is due. The cast cuts off fractions, so only whole numbers compare faithfully:
    // {-5, 5} becomes "(-5, 5)".
    for (double v : p->getValue(PARI::TEMP, true)->getDoubleList())
        text += (text.size() > 1 ? ", " : "") + std::to_string(static_cast<int>(v));
    return text + ")";
}

// Keeps the condition manager's objects on the CCV thread and the requesters, watcher and
// reporters on the peer thread. Each group is created and destroyed on its own thread, and a test
// builds only the handler, servers or tool handler it needs.
class CCVConditionManagerTest : public CMDITest::CMDIFixture
{
protected:
    void SetUp() override
    {
        CMDIFixture::SetUp();
        // The item registry and the parameter cache are process-wide: start from neither.
        I::CMsgCCVConditionItemStateChanged::forgetStates();
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        m_fileAccess.emplace();
        m_ccv = std::make_unique<MSGITest::CTestThread>("CCV", 20);
        m_peer = std::make_unique<MSGITest::CTestThread>("Peer", 15);
        // Created on the peer thread because that is where these objects send and receive.
        m_peer->run([this] {
            watcher = std::make_unique<CWatcher>();
            first = std::make_unique<CRequester>();
            second = std::make_unique<CRequester>();
            states = std::make_unique<
                I::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender>();
            parameters =
                std::make_unique<PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender>();
        });
    }
    // Undoes SetUp in reverse: first the objects, each on its own thread, then the threads, then
    // file access and the base fixture. Pointers a test never filled are null, and resetting them
    // does nothing. One test calls this in its middle, followed by SetUp, so the fixture has to be
    // usable again afterwards.
    void TearDown() override
    {
        m_ccv->run([this] {
            sewingTools.reset();
            servers.reset();
            handler.reset();
        });
        m_peer->run([this] {
            watcher.reset();
            first.reset();
            second.reset();
            states.reset();
            parameters.reset();
        });
        m_peer.reset();
        m_ccv.reset();
        m_fileAccess.reset();
        CMDIFixture::TearDown();
    }

    // The handler over a configuration of "Name:Item,Item;Name:..." sets.
    void makeHandler(const std::string& sets)
    {
        // Cuts the text at semicolons, then each set at its colon and commas. For "Empty:;UMS:A,B"
        // the first piece is "Empty:", whose item loop never runs, which gives a set without
        // items; the second gives UMS with A and B. An empty text gives no set at all.
        size_t start = 0;
        while (start < sets.size())
        {
            size_t end = sets.find(';', start);
            if (end == std::string::npos)
                end = sets.size();
            const std::string set = sets.substr(start, end - start);
            const size_t colon = set.find(':');
            std::vector<std::string> items;
            // Items begin after the colon, so every set needs one, even a set without items.
            for (size_t i = colon + 1; i < set.size();)
            {
                // With no further comma the item reaches to the end of the set, and stepping past
                // that end stops the loop.
                size_t comma = set.find(',', i);
                if (comma == std::string::npos)
                    comma = set.size();
                items.push_back(set.substr(i, comma - i));
                i = comma + 1;
            }
            auto descriptor =
                std::make_unique<CConditionSetDescriptorList::CConditionSetDescriptor>();
            descriptor->setConditions(items);
            // Sets are stored by name and earlier ones are kept, so a second call in the same test
            // adds to the configuration instead of starting anew.
            configuration.getSets()[set.substr(0, colon)] = std::move(descriptor);
            start = end + 1;
        }
        // The handler is made on the thread it works on. On a second call the new handler is
        // constructed before the assignment destroys the previous one.
        m_ccv->run([this] { handler = std::make_unique<CCCVMsgHandler>(configuration); });
    }

    // Runs the function on the peer thread and then waits until all threads are idle, so that the
    // manager's answers have come back to the watcher before the test reads the log.
    void onPeer(const std::function<void()>& fn)
    {
        m_peer->run(fn);
        OXF::waitAllIdle();
    }
    // Plays a sensor that reports an item. The process-wide registry passes only changes on, so
    // repeating a state brings no new message.
    void state(I::ECCVConditionItem item, bool fulFilled, bool confirm)
    {
        onPeer([&] { states->send(item, fulFilled, confirm); });
    }
    // Plays the owner of a parameter. The value stays available as the last parameter, which is
    // where lastRange looks and what servers made later can start from.
    void publish(const PARI::CParameterPtr& p)
    {
        onPeer([&] { parameters->send(p); });
    }
    void mode(SYMI::ERunModes run)
    {
        onPeer([&] {
            MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender sender;
            sender.send(run, SYMI::Default);
        });
    }
    // Tells whether the item's sensor is currently asked to run, as the process-wide registry sees
    // it.
    bool observed(I::ECCVConditionItem item)
    {
        return I::CMsgCCVConditionItemStateChanged::isConditionItemObserved(item);
    }

    std::optional<MACTest::CHostFileAccess> m_fileAccess;
    std::unique_ptr<MSGITest::CTestThread> m_ccv;
    std::unique_ptr<MSGITest::CTestThread> m_peer;
    // Held by value and not cleared by TearDown. It is declared before the handler, so it is also
    // destroyed after it.
    CConditionSetDescriptorList configuration;
    // The handler, the servers and the tool handler stay null until a test makes them on the CCV
    // thread.
    std::unique_ptr<CCCVMsgHandler> handler;
    std::unique_ptr<CCV::CCVCommonConditionServer> servers;
    std::unique_ptr<CCV::CCCVSewingToolHandler> sewingTools;
    std::unique_ptr<CWatcher> watcher;
    std::unique_ptr<CRequester> first;
    std::unique_ptr<CRequester> second;
    std::unique_ptr<I::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender>
        states;
    std::unique_ptr<PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender> parameters;
};

// A configuration without sets and a set without items both count as valid.
TEST_F(CCVConditionManagerTest, AConfigurationIsValidOnlyWhenEveryNameIsAnItem)
{
    EXPECT_TRUE(configuration.validate());
    makeHandler("Empty:;UMS:MainDriveUnblocked,MainShaftPositionSynchronized");
    EXPECT_TRUE(configuration.validate());

    CMDITest::CTraceCapture traces;
    // The end marker of the enumeration, a misspelling and the word UNDEFINED are all refused. One
    // bad name does not stop the check: each is traced with its set, while the valid
    // MainDriveUnblocked beside them brings no trace.
    makeHandler("Bad:LAST_ENUM,PresserFootLowred,MainDriveUnblocked;Worse:UNDEFINED");
    EXPECT_FALSE(configuration.validate());
    EXPECT_EQ(traces.take("CCV_ConditionSets"),
              "2 CCV_ConditionSets: set \"Bad\" names the unknown condition item \"LAST_ENUM\"\n"
              "2 CCV_ConditionSets: set \"Bad\" names the unknown condition item "
              "\"PresserFootLowred\"\n"
              "2 CCV_ConditionSets: set \"Worse\" names the unknown condition item \"UNDEFINED\"");
}

TEST_F(CCVConditionManagerTest, TheAuthoredConfigurationLoadsAndHoldsTheSetsAskedFor)
{
    // Without a known source root the path is taken relative to the current directory.
    const char* source = t52test::sourceRoot();
    const std::string file =
        std::string(source != nullptr ? source : ".") + "/data/V/CCV_ConditionSets1.xml";
    // Needs the xmllint tool: if the shell cannot find it, the exit code is not 0 and the
    // expectation fails. The quotes keep a path with spaces in one piece.
    EXPECT_EQ(std::system(("xmllint --noout '" + file + "'").c_str()), 0);
    SERI::CTextFileInput input(file, "", 2, false);
    ASSERT_TRUE(input.isOk());
    input.readComplexType(configuration);
    // Asked a second time because the first test only covers opening the file; this one covers the
    // reading itself.
    ASSERT_TRUE(input.isOk());
    EXPECT_TRUE(configuration.validate());
    for (const char* set : {"UMS", "LMS_ButtonHoleCalibration", "USC_Kickback", "SWC_SewingMode"})
        EXPECT_NE(configuration.findConditionSet(set), nullptr) << set;
    // Comparing vectors also fixes the order of the items, not just which ones are present.
    EXPECT_EQ(configuration.findConditionSet("UMS")->getConditionItems(),
              (std::vector<I::ECCVConditionItem>{I::MainDriveUnblocked,
                                                 I::MainShaftPositionSynchronized}));
}

// A set name the configuration does not know is answered with ok instead of an error, for a check
// as well as for an assertion.
TEST_F(CCVConditionManagerTest, EverySetOfAnEmptyConfigurationHolds)
{
    makeHandler("");
    onPeer([&] {
        first->check("UMS");
        first->assertSet("Anything");
    });
    EXPECT_EQ(CLog::take(), "UMS=ok Anything=ok");
}

// Runs the same sequence twice, with the second requester on another thread and then on the same
// one, to show that assertions are counted per requester and not per thread.
TEST_F(CCVConditionManagerTest, SensorsRunWhileAnyRequesterAssertsTheSet)
{
    // No state is ever reported for this item, and an item without a report counts as fulfilled,
    // so both assertions are answered with ok.
    makeHandler("Sew:ThreaderClearance");
    for (bool sameThread : {false, true})
    {
        SCOPED_TRACE(sameThread ? "two components on one thread" : "two threads");
        std::unique_ptr<MSGITest::CTestThread> other;
        if (!sameThread)
            other = std::make_unique<MSGITest::CTestThread>("Other", 12);
        CRequester* elsewhere = nullptr;
        std::unique_ptr<CRequester> own;
        if (sameThread)
            elsewhere = second.get();
        else
            other->run([&] {
                // Built on the other thread so that its senders belong there. The plain pointer
                // lets the rest of the loop treat both cases alike.
                own = std::make_unique<CRequester>();
                elsewhere = own.get();
            });
        onPeer([&] { first->assertSet("Sew"); });
        (other ? other->run([&] { elsewhere->assertSet("Sew"); })
               : onPeer([&] { elsewhere->assertSet("Sew"); }));
        // Running on the other thread does not wait for the manager's reaction as onPeer does, so
        // the wait is made here.
        OXF::waitAllIdle();
        EXPECT_TRUE(observed(I::ThreaderClearance));
        onPeer([&] { first->ignore("Sew"); });
        // One ignore is not enough to stop the sensor while the second requester still asserts the
        // set.
        EXPECT_TRUE(observed(I::ThreaderClearance));
        (other ? other->run([&] { elsewhere->ignore("Sew"); })
               : onPeer([&] { elsewhere->ignore("Sew"); }));
        OXF::waitAllIdle();
        EXPECT_FALSE(observed(I::ThreaderClearance));
        // Two assertions give two results; an ignore is not answered.
        EXPECT_EQ(CLog::take(), "Sew=ok Sew=ok");
        // The requester has to go on its own thread, before that thread object is destroyed at the
        // end of the loop body.
        if (other)
            other->run([&] { own.reset(); });
    }
}

// Two assertions by one requester count as one, so a single ignore ends the watching.
TEST_F(CCVConditionManagerTest, AssertingAgainRestartsTheSensorsAndTheCountReturnsToZero)
{
    makeHandler("Sew:SwivelClosed");
    // The item is violated before anyone asserts the set, so the assertion has to find the
    // violation by itself.
    state(I::SwivelClosed, false, false);
    onPeer([&] { first->assertSet("Sew"); });
    EXPECT_EQ(CLog::take(), "violated SwivelClosed Sew=no");
    // The repeated assertion is not swallowed as a duplicate: the sensors start again and the
    // violation is reported once more, ahead of the result.
    onPeer([&] { first->assertSet("Sew"); });
    EXPECT_EQ(CLog::take(), "violated SwivelClosed Sew=no");
    onPeer([&] { first->ignore("Sew"); });
    EXPECT_FALSE(observed(I::SwivelClosed));
    state(I::SwivelClosed, true, false);
}

// A check needs the sensors just long enough to answer. It must neither leave them running when
// they were idle nor stop them when an assertion keeps them running.
TEST_F(CCVConditionManagerTest, ACheckStartsIdleSensorsOnlyAroundTheResult)
{
    makeHandler("Sew:HookTurnedIn");
    onPeer([&] { first->check("Sew"); });
    EXPECT_FALSE(observed(I::HookTurnedIn));
    // The second requester's check runs while the first one's assertion holds, and the item must
    // still be observed after it.
    onPeer([&] {
        first->assertSet("Sew");
        second->check("Sew");
    });
    EXPECT_TRUE(observed(I::HookTurnedIn));
    // The log also holds the answer to the lone check at the start, which makes three results.
    EXPECT_EQ(CLog::take(), "Sew=ok Sew=ok Sew=ok");
    // A violation and a fulfilment of the watched item reach the requester.
    state(I::HookTurnedIn, false, false);
    // On a change while the set is watched, the result precedes the violation; on a start with a
    // violated item it is the other way round. The expected texts depend on this order.
    state(I::HookTurnedIn, true, false);
    EXPECT_EQ(CLog::take(), "Sew=no violated HookTurnedIn Sew=ok");
    onPeer([&] { first->ignore("Sew"); });
    EXPECT_FALSE(observed(I::HookTurnedIn));
}

// A user may cancel the same item repeatedly, but the requesters hear of it once. A new check or a
// new violation lets the next cancel through again.
TEST_F(CCVConditionManagerTest, AUserCancelIsReportedOnceUntilTheNextCheckAssertionOrViolation)
{
    makeHandler("Sew:CNSUnblocked");
    onPeer([&] { first->assertSet("Sew"); });
    // Discards the result of the assertion so that the next comparison sees only the cancels.
    CLog::take();
    // The cancel names the item; the manager translates it into the sets that contain it, here
    // "Sew=cancel".
    const auto cancel = [&] {
        onPeer([&] {
            I::CMsgCCVConditionItemUserCancelled::CMsgCCVConditionItemUserCancelledSender sender;
            sender.send(I::CNSUnblocked);
        });
    };
    cancel();
    cancel();
    EXPECT_EQ(CLog::take(), "Sew=cancel");
    // The check comes from the other requester, yet it re-enables the cancel report for the set
    // that the first one asserts.
    onPeer([&] { second->check("Sew"); });
    cancel();
    EXPECT_EQ(CLog::take(), "Sew=ok Sew=cancel");
    state(I::CNSUnblocked, false, false);
    cancel();
    EXPECT_EQ(CLog::take(), "Sew=no violated CNSUnblocked Sew=cancel");
    onPeer([&] { first->ignore("Sew"); });
    state(I::CNSUnblocked, true, false);
}

// The item stays false in the registry throughout. It is the confirmation alone that turns the set
// to ok, and it lasts only as long as the item is watched.
TEST_F(CCVConditionManagerTest, AnItemThatNeededConfirmationHoldsOnlyAfterTheUsersConfirmation)
{
    makeHandler("Ums:MainShaftPositionSynchronized");
    state(I::MainShaftPositionSynchronized, false, true);
    onPeer([&] { first->assertSet("Ums"); });
    // The same state as before is no change, so it adds nothing: the log below holds just the
    // violation and result of the assertion.
    state(I::MainShaftPositionSynchronized, false, true);
    EXPECT_EQ(CLog::take(), "violated MainShaftPositionSynchronized Ums=no");
    onPeer([&] {
        I::CMsgCCVConditionItemUserConfirmed::CMsgCCVConditionItemUserConfirmedSender sender;
        sender.send(I::MainShaftPositionSynchronized);
    });
    EXPECT_EQ(CLog::take(), "Ums=ok");
    // A further check while the set is still asserted relies on the confirmation already given and
    // does not ask again.
    onPeer([&] { first->check("Ums"); });
    EXPECT_EQ(CLog::take(), "Ums=ok");
    // Watched anew, it asks for the confirmation again: the start reports the violation with
    // its result, and the state it reports again comes back as one more violation.
    onPeer([&] {
        first->ignore("Ums");
        first->assertSet("Ums");
    });
    EXPECT_EQ(CLog::take(), "violated MainShaftPositionSynchronized Ums=no Ums=no violated "
                            "MainShaftPositionSynchronized");
    onPeer([&] { first->ignore("Ums"); });
}

// A report count of 0 means that the item's violations no longer matter, so the set holds although
// the item is false.
TEST_F(CCVConditionManagerTest, AnItemWithReportCountZeroHoldsWhileFalse)
{
    makeHandler("Sew:LowerThreadLevelOk");
    state(I::LowerThreadLevelOk, false, false);
    I::CMsgCCVConditionItemStateChanged::setViolationReportCount(I::LowerThreadLevelOk, 0);
    onPeer([&] { first->check("Sew"); });
    EXPECT_EQ(CLog::take(), "Sew=ok");
    // With -1 there is no limit, and the same unchanged state counts as a violation again.
    I::CMsgCCVConditionItemStateChanged::setViolationReportCount(I::LowerThreadLevelOk, -1);
    onPeer([&] { first->check("Sew"); });
    EXPECT_EQ(CLog::take(), "violated LowerThreadLevelOk Sew=no");
}

// The server delays the violation of a raised foot, so a short lift goes unnoticed. Lowering the
// foot ends the delay, and the next lift starts it from zero.
TEST_F(CCVConditionManagerTest, TheLoweredFootIsViolatedOnlyAfterSixHundredMilliseconds)
{
    makeHandler("Sew:PresserFootLowered");
    // The item is derived from a parameter here, so the servers are needed to turn parameter
    // changes into item states.
    m_ccv->run([this] { servers = std::make_unique<CCV::CCVCommonConditionServer>(); });
    publish(parameter(PARI::TAV_PRESSER_FOOT_IS_UP, false));
    mode(SYMI::Setup);
    onPeer([&] { first->assertSet("Sew"); });
    EXPECT_EQ(CLog::take(), "Sew=ok");
    publish(parameter(PARI::TAV_PRESSER_FOOT_IS_UP, true));
    // 500 ms is below the limit. After the foot is lowered, another 300 ms bring the time since
    // the lift to 800 ms, and still nothing may be reported.
    OXF::stepMs(500);
    publish(parameter(PARI::TAV_PRESSER_FOOT_IS_UP, false));
    OXF::stepMs(300);
    EXPECT_EQ(CLog::take(), "");
    publish(parameter(PARI::TAV_PRESSER_FOOT_IS_UP, true));
    // Counted from the second lift, 590 ms is still too short and the further 20 ms make 610. The
    // last 1000 ms show that the violation is reported once and not repeated.
    OXF::stepMs(590);
    EXPECT_EQ(CLog::take(), "");
    OXF::stepMs(20);
    OXF::stepMs(1000);
    EXPECT_EQ(CLog::take(), "Sew=no violated PresserFootLowered");
    onPeer([&] { first->ignore("Sew"); });
    publish(parameter(PARI::TAV_PRESSER_FOOT_IS_UP, false));
}

// The item is set to false directly, without servers, so it is the handler itself that weighs the
// run mode and the monitor switch.
TEST_F(CCVConditionManagerTest, InSewingTheFootMonitorSwitchDecidesWhetherTheFootCounts)
{
    makeHandler("Sew:PresserFootLowered");
    state(I::PresserFootLowered, false, false);
    publish(parameter(PARI::SEW_PRESSER_FOOT_POSITION_MONITOR_IS_ON, false));
    mode(SYMI::Sewing);
    onPeer([&] { first->check("Sew"); });
    // The foot is reported as not lowered, but in sewing with the monitor off this is disregarded.
    EXPECT_EQ(CLog::take(), "Sew=ok");
    // The monitor is still off, yet outside sewing the switch has no say and the violation counts.
    mode(SYMI::Embroidery);
    onPeer([&] { first->check("Sew"); });
    EXPECT_EQ(CLog::take(), "violated PresserFootLowered Sew=no");
    // Back in sewing, but with the monitor on, the foot counts again.
    publish(parameter(PARI::SEW_PRESSER_FOOT_POSITION_MONITOR_IS_ON, true));
    mode(SYMI::Sewing);
    onPeer([&] { first->check("Sew"); });
    EXPECT_EQ(CLog::take(), "violated PresserFootLowered Sew=no");
}

// Besides reporting the violation, the manager's side can request the parameter value that would
// fulfil the item, but sends the request only if there is a subscriber.
TEST_F(CCVConditionManagerTest, AViolatedParameterItemAsksForItsValueOnlyWhenSomebodyListens)
{
    makeHandler("Feed:FeedDogRaised");
    // Published before the servers exist, so they have to take up the last known value instead of
    // waiting for a change.
    publish(parameter(PARI::TAV_FEED_DOG_IS_UP, false));
    m_ccv->run([this] { servers = std::make_unique<CCV::CCVCommonConditionServer>(); });
    OXF::waitAllIdle();
    onPeer([&] { first->check("Feed"); });
    EXPECT_EQ(CLog::take(), "violated FeedDogRaised Feed=no");
    // Subscribed on the watcher's own thread. The next check then also logs the request for true,
    // the value that means a raised feed dog.
    m_peer->run([&] { watcher->subscribe(PARI::TAV_FEED_DOG_IS_UP, true); });
    onPeer([&] { first->check("Feed"); });
    EXPECT_EQ(CLog::take(), "violated FeedDogRaised Feed=no request 55=1");
    m_peer->run([&] { watcher->subscribe(PARI::TAV_FEED_DOG_IS_UP, false); });
}

// Window messages change the item only while the last drive state is 0 or none has been reported
// yet.
TEST_F(CCVConditionManagerTest, TheNeedleTopIsFollowedOnlyWhileTheDriveStands)
{
    m_ccv->run([this] { servers = std::make_unique<CCV::CCVCommonConditionServer>(); });
    // The sender takes the name by address, so the string is kept alive for the whole test.
    const std::string window = "CCV_NeedleTop";
    const auto reach = [&](bool in) {
        onPeer([&] {
            UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedSender sender;
            sender.send(&window, in, 1, 0, nullptr, nullptr);
        });
    };
    const auto drive = [&](int32_t s) {
        onPeer([&] {
            UMSI::CMsgUMSDriveState::CMsgUMSDriveStateSender sender;
            sender.send(s);
        });
    };
    reach(true);
    EXPECT_TRUE(I::CMsgCCVConditionItemStateChanged::getLastFulFilled(I::NeedleZPositionTop));
    reach(false);
    EXPECT_FALSE(I::CMsgCCVConditionItemStateChanged::getLastFulFilled(I::NeedleZPositionTop));
    drive(1);
    // With the drive in state 1 the reached window is ignored and the item keeps its earlier
    // false.
    reach(true);
    EXPECT_FALSE(I::CMsgCCVConditionItemStateChanged::getLastFulFilled(I::NeedleZPositionTop));
    drive(0);
    // The window is reported anew once the drive is back in state 0, and now it counts.
    reach(true);
    EXPECT_TRUE(I::CMsgCCVConditionItemStateChanged::getLastFulFilled(I::NeedleZPositionTop));
}

TEST_F(CCVConditionManagerTest, SewingToolRangesFollowTheTools)
{
    m_ccv->run([this] { sewingTools = std::make_unique<CCV::CCCVSewingToolHandler>(); });
    // Penetration is where foot and plate ranges overlap, and the needle bar range is that overlap
    // narrowed by half the needle width at both ends. Foot -3 to 4 with plate -5 to 5 gives -3 to
    // 4, and a needle of 2 narrows it to -2 to 3. The split foot leaves -5 to -4 and 4 to 5, each
    // only 1 wide, so no needle bar position remains.
    const struct
    {
        const char* name;
        std::vector<double> foot; // empty: no foot range
        double plate;
        double needle;
        const char* penetration;
        const char* needleBar;
    } table[] = {
        {"no foot range", {}, 10, 2, "no value", "no value"},
        {"foot inside the plate", {-3, 4}, 10, 2, "(-3, 4)", "(-2, 3)"},
        {"split foot", {-6, -4, 4, 6}, 10, 2, "(-5, -4, 4, 5)", "()"},
        {"disjoint", {6, 8}, 10, 2, "()", "()"},
    };
    for (const auto& row : table)
    {
        SCOPED_TRACE(row.name);
        // Rebuilds the fixture between rows, because parameters and item states are process-wide
        // and would carry over from the previous row.
        TearDown();
        SetUp();
        // TearDown destroyed the tool handler, so each row needs a new one on the new CCV thread.
        m_ccv->run([this] { sewingTools = std::make_unique<CCV::CCCVSewingToolHandler>(); });
        // Every row starts from tools without any value.
        for (int id :
             {PARI::TAV_PRESSER_FOOT_WIDTH_RANGE, PARI::TAV_NEEDLE_WIDTH_RANGE,
              PARI::TAV_STITCH_PLATE_WIDTH_RANGE, PARI::TAV_ALLOWED_NEEDLE_PENETRATION_RANGE,
              PARI::TAV_ALLOWED_NEEDLE_BAR_RANGE})
            publish(PARI::CParameterPtr(new PARI::CParameter(id)));
        // The row without a foot range leaves that parameter empty, and both allowed ranges then
        // stay without a value instead of becoming empty lists.
        if (!row.foot.empty())
            publish(range(PARI::TAV_PRESSER_FOOT_WIDTH_RANGE, row.foot));
        publish(PARI::CParameterPtr(new PARI::CParameter(PARI::TAV_STITCH_PLATE_WIDTH,
                                                         new PARI::CVariant(float(row.plate)))));
        publish(PARI::CParameterPtr(
            new PARI::CParameter(PARI::TAV_NEEDLE_WIDTH, new PARI::CVariant(float(row.needle)))));
        // A width is spread evenly around zero: 10 gives -5 to 5, and the needle width of 2 gives
        // -1 to 1.
        EXPECT_EQ(lastRange(PARI::TAV_STITCH_PLATE_WIDTH_RANGE), "(-5, 5)");
        EXPECT_EQ(lastRange(PARI::TAV_NEEDLE_WIDTH_RANGE), "(-1, 1)");
        EXPECT_EQ(lastRange(PARI::TAV_ALLOWED_NEEDLE_PENETRATION_RANGE), row.penetration);
        EXPECT_EQ(lastRange(PARI::TAV_ALLOWED_NEEDLE_BAR_RANGE), row.needleBar);
    }
}

TEST_F(CCVConditionManagerTest, ANeedleRangeOfOneValueIsRefusedWithATrace)
{
    m_ccv->run([this] { sewingTools = std::make_unique<CCV::CCCVSewingToolHandler>(); });
    // Foot and plate are given directly as ranges while the needle range is empty, so the needle
    // bar range lacks exactly one of its inputs.
    publish(PARI::CParameterPtr(new PARI::CParameter(PARI::TAV_NEEDLE_WIDTH_RANGE)));
    publish(range(PARI::TAV_PRESSER_FOOT_WIDTH_RANGE, {-3, 4}));
    publish(range(PARI::TAV_STITCH_PLATE_WIDTH_RANGE, {-5, 5}));
    EXPECT_EQ(lastRange(PARI::TAV_ALLOWED_NEEDLE_BAR_RANGE), "no value");
    // The capture starts only now, so the comparison below covers nothing but the refusal.
    CMDITest::CTraceCapture traces;
    // One value forms no pair. The list is refused as a whole, and the needle bar range is not
    // touched.
    publish(range(PARI::TAV_NEEDLE_WIDTH_RANGE, {1}));
    EXPECT_EQ(lastRange(PARI::TAV_ALLOWED_NEEDLE_BAR_RANGE), "no value");
    EXPECT_EQ(traces.take("CCCVSewingToolHandler"),
              "2 CCCVSewingToolHandler: TAV_NEEDLE_WIDTH_RANGE is no list of value pairs with at "
              "least 2 values; the allowed ranges are left as they are");
}

} // namespace
