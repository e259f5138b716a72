// The sewing controller facade on a real sewing controller thread in virtual time, with the
// package's real processor, an in-memory persistence manager holding the shipped set "SWC", and
// the stitch production's recording stand-ins: every call that reaches a stand-in is a line of
// the call log ("Worker.doRegisterCB", "MainDrive.doDisableStart" ...), which the tests compare
// in order. The machine functions run on a real key code handler fed key messages from a panel
// thread, with a map of their keys: 1 on key 3, 2 on key 9 pressed, 3 on key 9 released, 12 on
// key 10, 42 on key 11. The main drive is tested with a recording upper shaft control and with
// the real one made by its manager.
#include "sewing_control/SWC/CSewingController.h"
#include "sewing_control/tests/SWCFacadeFixture.h"

#include "io/IOP/CIOPointMGR.h"
#include "io/IOPI/IIOPointMGR.h"
#include "io/tests/IOPIFakePoints.h"
#include "machine_control/CCVI/CCVIRegistration.h"
#include "machine_control/VFM/CKeyCodeHandler.h"
#include "machine_control/tests/VFMTestSupport.h"
#include "main_shaft/UMSI/CMsgUMSImmediatelyBeforeStart.h"
#include "main_shaft/UMSI/CMsgUMSImmediatelyBeforeStartOk.h"
#include "main_shaft/UMSI/UMSIRegistration.h"
#include "parameters/PARI/CParamSetPacker.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "parameters/tests/PublicSetTestSupport.h"
#include "pattern_model/USP/CUspManager.h"
#include "pattern_processor/USP/IProcessor.h"
#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "persistence/PLA/CZIPFileHandler.h"
#include "platform/win/tests/WinTestFolder.h"
#include "sensors_inputs/tests/SensorsInputsTestSupport.h"
#include "sewing_control/SWC/CStitchManager.h"
#include "sewing_control/SWC/CSwcCallLog.h"
#include "sewing_control/SWC/CSwcConfiguration.h"
#include "sewing_control/SWC/SWCAccess.h"
#include "sewing_control/SWCI/ISewingControllerMGR.h"
#include "sewing_production/SWC/CSwcLMSSensorCB.h"
#include "sewing_production/SWC/CSwcMainDriveComposition.h"
#include "sewing_production/SWC/CSwcOperations.h"
#include "sewing_production/SWC/SWCInOperations.h"
#include "upper_shaft/USC/CUpperShaftControlMGR.h"
#include "upper_shaft/USCI/IUpperShaftControl.h"
#include "upper_shaft/USCI/IUpperShaftControlMGR.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace
{

using SWC::CSewingController;
using SWC::CSwcCallLog;
using SWCTest::CFacadeFixture;
using SWCTest::Lines;

// Adds nothing to the fixture; the name groups the facade tests and gives SWCMachineFunctions a
// common base. The facade is built but not started here, so a test that needs callbacks or wiring
// calls startBehavior() itself.
class SWCSewingController : public SWCTest::CFacadeFixture
{
};

// A refused worker initialization must not cut the start short. The worker comes first and answers
// false, yet the other start lines and the whole wiring still follow, and the failure shows up
// only in the return value.
TEST_F(SWCSewingController, StartBehaviorStartsAllSixAfterAFailureThenWiresInOrder)
{
    // The start handshake registration is already there before startBehavior() runs, so it does
    // not depend on a successful start.
    EXPECT_TRUE(m_facade->isImmediatelyBeforeStartRegistered());
    bool result = true;
    const Lines lines = logOf([&] {
        worker()->setInitializeAnswer(false);
        result = m_facade->startBehavior();
    });
    EXPECT_FALSE(result);
    // The comparison is order-sensitive: the start lines come before the first setOperations, the
    // LMS sensor gets its operations before its resolution is requested, and the start is disabled
    // before the bus client is wired.
    EXPECT_EQ(lines,
              (Lines{"Worker.doInitialize", "MainDrive.doInitialize", "LMSSensorCB.startBehavior",
                     "FunctionChain.startBehavior", "BusClient.startBehavior",
                     "LMSSensorCB.setOperations", "StateOutputCB.setOperations",
                     "ControlInputCB.setOperations", "LMSSensorCB.requestResolution",
                     "MainDrive.doDisableStart", "BusClient.setOperations",
                     "BusClient.setStitchManager", "BusClient.setSewingController"}));
    // Function-chain securing is on; the other machine functions wait for their switch.
    EXPECT_EQ(callbacks(42), 1u);
    // The counts are unsigned, so a sum of zero proves that every one of them is zero.
    EXPECT_EQ(callbacks(1) + callbacks(2) + callbacks(3) + callbacks(12), 0u);
    // No configuration was read in this test, so no output name was given and the pin stays null.
    EXPECT_EQ(m_facade->getTestPin1(), nullptr);
}

TEST_F(SWCSewingController, ReadConfigurationReadsEveryPartAndAnswersTheirAnd)
{
    // A row says whether a controller configuration is in the persistence manager and what
    // readConfiguration() must then answer. The row without a record has to come first, because
    // the record stored by the second row stays there.
    struct SCase
    {
        bool configurationStored;
        bool expected;
    };
    for (const SCase& row : {SCase{false, false}, SCase{true, true}})
    {
        SCOPED_TRACE(row.configurationStored);
        // Last parameters outlive a facade. Without this call the second row would find the values
        // published in the first one, and the checks below would pass even if nothing had been
        // loaded.
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        // The old facade is destroyed before the new one is made. A plain assignment would run
        // makeFacade() first and have two facades alive at the same time. Both steps run on the
        // controller thread.
        onSwc([this] {
            m_facade.reset();
            m_facade = makeFacade();
        });
        if (row.configurationStored)
        {
            // A default-constructed configuration is enough: the record's presence under the class
            // name decides the answer, not its contents.
            SWC::CSwcConfiguration stored;
            m_persistence.records[SWC::CSwcConfiguration::CLASS_NAME] = pubset::writeBinary(stored);
        }
        // Seeded with the opposite of the expected answer, so the check cannot pass unless the
        // call really assigns the result.
        bool result = !row.expected;
        const Lines lines = logOf([&] { result = m_facade->readConfiguration(); });
        EXPECT_EQ(result, row.expected);
        // Both rows expect the same two lines: a missing configuration turns the answer to false
        // but does not keep the operations and the worker from reading theirs.
        EXPECT_EQ(lines, (Lines{"Operations.readConfiguration", "Worker.doReadConfiguration"}));
        // The set "SWC" was loaded and published either way.
        const PARI::CParameterPtr range =
            PARI::CMsgPARParameterChanged::getLastParameter(PARI::TAV_ALLOWED_NEEDLE_BAR_RANGE);
        // Fatal on purpose, because the next check dereferences the pointer.
        ASSERT_FALSE(range.isNull());
        // Exact comparison of the doubles is fine here, since 4.5 has an exact binary
        // representation.
        EXPECT_EQ(range->getValue(PARI::TEMP, true)->getDoubleList(),
                  (std::vector<double>{-4.5, 4.5}));
        const PARI::CParameterPtr speed =
            PARI::CMsgPARParameterChanged::getLastParameter(PARI::SEW_MAX_SPEED);
        ASSERT_FALSE(speed.isNull());
        EXPECT_EQ(speed->getValue(PARI::TEMP, true)->getLong(), 1200);
        // For these parameters it is enough that they were published; their values are not
        // compared. The id is printed to tell which one is missing.
        for (int id : {PARI::SEW_SPEED_LIMIT, PARI::SEW_SECURING_STITCH_MODE,
                       PARI::SEW_SECURING_STITCH_ON_POSITION_AMOUNT,
                       PARI::SEW_SECURING_STITCH_IN_LINE_AMOUNT,
                       PARI::SEW_TEMPORARY_BREAK_AT_END_AFTER_SECURING_STITCH,
                       PARI::SEW_THREAD_CUTTER_AFTER_SECURING_ACTIVE,
                       PARI::SEW_PRESSER_FOOT_RAISING_AFTER_SECURING_ACTIVE,
                       PARI::SEW_SHOW_MONOCHROME_ONLY, PARI::TAV_TIE_UP_STITCHES})
            EXPECT_FALSE(PARI::CMsgPARParameterChanged::getLastParameter(id).isNull()) << id;
    }
}

TEST_F(SWCSewingController, ForwardsReachTheirTarget)
{
    // A row holds a label for the failure trace, the call on the facade and the exact log lines in
    // order. One call may contain several facade calls whose lines are then expected one after the
    // other.
    struct SCase
    {
        const char* name;
        std::function<void(CSewingController&)> call;
        Lines expected;
    };
    const PARI::CParameterPtr scale(new PARI::CParameter(PARI::SEW_PATTERN_SCALE_X));
    // Both mode rows show the same sequence: the stitch manager switches first, then the worker
    // gets its flag, and a full rewind follows. New rows should leave the facade in a state that
    // the later ones can start from.
    const std::vector<SCase> cases = {
        {"resynchronize",
         [](auto& f) { f.resynchronizeSewingWorker(); },
         {"Worker.doResynchronize"}},
        {"confirm",
         [](auto& f) { f.confirmReadyForStart(7); },
         {"MainDrive.doConfirmReadyForStart 7"}},
        {"zlt conditions",
         [](auto& f) { f.setConditionsForZLTMode(); },
         {"MainDrive.doSetConditionsForZLTMode"}},
        {"sewing conditions",
         [](auto& f) { f.setConditionsForSewingMode(); },
         {"MainDrive.doSetConditionsForSewingMode"}},
        {"threadless",
         [](auto& f) { f.setConditionsForThreadlessStitchingMode(); },
         {"MainDrive.doSetConditionsForThreadlessStitchingMode"}},
        {"revoke threadless",
         [](auto& f) { f.revokeConditionsForThreadlessStitchingMode(); },
         {"MainDrive.doRevokeConditionsForThreadlessSitchingMode"}},
        {"disable start", [](auto& f) { f.disableStart(); }, {"MainDrive.doDisableStart"}},
        {"collision",
         [](auto& f) { EXPECT_TRUE(f.checkCollision()); },
         {"Worker.doCollisionCheck"}},
        {"command generation",
         [](auto& f) {
             // Disabled and enabled again within one row, so that later rows do not run with
             // command generation switched off.
             f.disableCommandGeneration();
             f.enableCommandGeneration();
         },
         {"Worker.doDisableAxisMoves", "Worker.doEnableAxisMoves"}},
        {"silent",
         [](auto& f) {
             // Entered and left in the same row for the same reason: silent mode must not leak
             // into the rows below.
             f.enterSilentMode();
             f.exitSilentMode();
         },
         {"Worker.doEnterSilentMode", "Worker.doExitSilentMode"}},
        {"register regular",
         [](auto& f) { f.registerMainDriveForRegularSewing(); },
         {"MainDrive.doRegisterMainDriveForRegularSewing"}},
        {"speed",
         [](auto& f) {
             f.setSpeedRestriction(400);
             f.revokeSpeedRestriction();
         },
         {"MainDrive.doSetSpeedRestriction 400", "MainDrive.doRevokeSpeedRestriction"}},
        {"unregister",
         [](auto& f) { f.unregisterMainDrive(); },
         {"MainDrive.doUnregisterMainDrive"}},
        {"current stitch",
         [](auto& f) { f.updateCurrentStitch(14, true); },
         {"Worker.doUpdateCurrentStitch 14 true"}},
        {"updates",
         [](auto& f) {
             f.updatePresserFootPressure();
             f.updateThreadTension();
             f.updateUpperFeedY();
         },
         {"Worker.doUpdatePresserFootPressure", "Worker.doUpdateThreadTension",
          "Worker.doUpdateUpperFeedY"}},
        {"combination mode",
         [](auto& f) { f.enterCombinationMode(); },
         {"StitchManager.switchToCombinationMode", "Worker.setCombinationMode true",
          "Worker.beginRewind true", "Worker.handleRestartSegment", "Worker.doRestartActuations",
          "Worker.setProcessTrigger false", "Worker.finishRewind"}},
        {"single mode",
         [](auto& f) { f.enterSingleMode(); },
         {"StitchManager.switchToSingleMode", "Worker.setCombinationMode false",
          "Worker.beginRewind true", "Worker.handleRestartSegment", "Worker.doRestartActuations",
          "Worker.setProcessTrigger false", "Worker.finishRewind"}},
        {"tie-up on",
         [](auto& f) { f.enableTieUpStitchOperations(true); },
         {"Operations.register CInOpInsertTieUpStitches 394",
          "Operations.register CInOpInsertTieUpStitches 381"}},
        {"tie-up off",
         [](auto& f) { f.enableTieUpStitchOperations(false); },
         {"Operations.remove CInOpInsertTieUpStitches 381",
          "Operations.remove CInOpInsertTieUpStitches 394"}},
        {"single-mode securing off",
         [](auto& f) { f.disableSingleModeSecuring(); },
         {"Operations.remove CInOpInsertSecuringStitchesInSingleMode 56",
          "BusClient.publishParameter 56"}},
        {"scale", [scale](auto& f) { f.applyScale(scale); }, {"Worker.notifyScaleChanged 6"}},
        {"no scale", [](auto& f) { f.applyScale(PARI::CParameterPtr()); }, {}},
        {"tie-up stitches",
         [](auto& f) { f.applyTieUpStitches(3); },
         {"Worker.insertTieUpStitches 3"}},
        {"snapshot of an empty supply",
         [](auto& f) { f.updateSnapshot(false, 2); },
         {"SnapShot.requestComplete"}},
        {"rewind",
         [](auto& f) {
             // beginRewind and finishRewind enclose the three lines that a restartSegment() logs
             // on a stopped machine. The 2 of rewindTo() does not appear in them, while
             // rewindProcessor() hands its three numbers to the stitch manager unchanged,
             // including the negative one.
             f.rewindTo(2);
             f.rewindProcessor(1, 0, -1);
         },
         {"Worker.beginRewind true", "Worker.handleRestartSegment", "Worker.doRestartActuations",
          "Worker.setProcessTrigger false", "Worker.finishRewind", "StitchManager.rewind 1 0 -1"}},
        {"start sewing",
         [](auto& f) { f.startSewing(1); },
         {"Worker.doCollisionCheck", "StitchManager.startSewing 1"}},
        {"rewinds of the starter",
         [](auto& f) {
             // Called singly, the two halves log nothing in between: the segment restart belongs
             // to rewindTo(), not to beginRewind() or finishRewind().
             f.beginRewind(true);
             f.finishRewind();
         },
         {"Worker.beginRewind true", "Worker.finishRewind"}},
        {"machine started", [](auto& f) { f.onMachineStarted(); }, {"BusClient.disableSnapshot"}},
        {"machine stopped",
         [](auto& f) { f.onMachineStopped(); },
         {"MainDrive.doReleaseStopPositionReached",
          "FunctionChain.evSwcFunctionChainMachineStopped", "BusClient.enableSnapshot"}},
        {"nothing for the other ids", [](auto& f) { f.activateVFByParameter(21, true); }, {}},
        {"strategies as the pattern reports them, none as null",
         [](auto& f) {
             // The parameter's value 4 reaches the worker, not the parameter's id. The null
             // pointers in the next two calls must arrive as "none", so the facade has to test
             // them before it reads a value.
             f.setThreadTensionStrategy(PARI::CParameterPtr(new PARI::CParameter(
                 PARI::SEW_THREAD_TENSION_STRATEGY, new PARI::CVariant(int32_t{4}))));
             f.setThreadTensionStrategyDirectionalSewing(PARI::CParameterPtr());
             f.setTieUpStrategy(PARI::CParameterPtr());
         },
         {"Worker.setThreadTensionStrategy 4",
          "Worker.setThreadTensionStrategyDirectionalSewing none", "Worker.setTieUpStrategy none"}},
        // Without a combination the processor reports no orientation: the value passes as given.
        {"orientation and needle-bar clutch",
         [](auto& f) {
             f.setOrientation(PARI::CParameterPtr(new PARI::CParameter(
                 PARI::SEW_PATTERN_ORIENTATION_ANGLE, new PARI::CVariant(30.0F))));
             // Both values are tried, to show that the flag is passed on without being inverted or
             // filtered.
             f.setNeedleBarClutchInvolved(false);
             f.setNeedleBarClutchInvolved(true);
         },
         {"Worker.notifyOrientationChanged 30", "Worker.setNeedleBarClutchInvolved false",
          "Worker.setNeedleBarClutchInvolved true"}},
    };
    for (const SCase& row : cases)
    {
        // Names the row in a failure message; without it a mismatch would show just two lists of
        // lines.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(logOf([&] { row.call(*m_facade); }), row.expected);
    }
    // The trace level is static state of the processor. A segment restart on a running machine
    // leaves it at 1, so 0 here shows that none of the rewinds above took that path.
    EXPECT_EQ(USP::IProcessor::getTraceLevel(), 0);
}

// The facade compares with its own last state and not with the state of the shared condition item.
// The panel's sender plays a second source of the same item, which makes the two states differ.
TEST_F(SWCSewingController, TheStartConditionIsSentOnlyWhenItChanges)
{
    // The item's state is known as violated before the facade speaks.
    m_panel->run([this] { m_conditionSender->send(CCVI::AdequateSewingTool, false, false); });
    // The message crosses threads. It must be delivered before the recorded lines are taken, or
    // its "violated" would turn up in a later comparison.
    OXF::waitAllIdle();
    // Discards what the preparation recorded, so that the next take() holds only the facade's own
    // effect.
    m_conditions->take();

    // Two equal calls give one line: the first changes the facade's state, the second finds it
    // unchanged and sends nothing.
    onSwc([this] {
        m_facade->setStartCondition(true);
        m_facade->setStartCondition(true);
    });
    EXPECT_EQ(m_conditions->take(), (Lines{"fulfilled"}));
    // Another source violates the item: the facade, still fulfilled itself, sends nothing.
    m_panel->run([this] { m_conditionSender->send(CCVI::AdequateSewingTool, false, false); });
    OXF::waitAllIdle();
    m_conditions->take();
    // The needle bar range is a further input of the same condition. Setting it to true leaves the
    // facade's overall state fulfilled, so nothing is sent although the item is currently violated
    // by the panel.
    onSwc([this] { m_facade->setNeedleBarRangeCondition(true); });
    EXPECT_TRUE(m_conditions->take().empty());
    // The detour over false makes the next true a change again. The false itself leaves no line,
    // as the item was already violated, so the take() below finds just "fulfilled".
    onSwc([this] { m_facade->setStartCondition(false); });
    onSwc([this] { m_facade->setStartCondition(true); });
    EXPECT_EQ(m_conditions->take(), (Lines{"fulfilled"}));
    // Now the item is fulfilled, and the same call does produce "violated".
    onSwc([this] { m_facade->setStartCondition(false); });
    EXPECT_EQ(m_conditions->take(), (Lines{"violated"}));
}

// restartSegment() depends on the running flag of the main drive composition. While the machine
// runs it still answers true but leaves worker and process trigger alone; after the stop the same
// call does the complete restart.
TEST_F(SWCSewingController, RestartSegmentWhileRunningTouchesNeitherWorkerNorTrigger)
{
    // Calls the drive's callback directly on the composition, so the flag changes without an upper
    // shaft control being present.
    onSwc([this] { m_facade->getMainDriveComposition()->onMachineStarted(); });
    bool restarted = false;
    EXPECT_TRUE(logOf([&] { restarted = m_facade->restartSegment(); }).empty());
    EXPECT_TRUE(restarted);
    // The one visible trace of the call on a running machine; after the restart on a stopped
    // machine the level is back at 0.
    EXPECT_EQ(USP::IProcessor::getTraceLevel(), 1);

    // Clears the running flag, which is all that separates the second restart from the first.
    onSwc([this] { m_facade->getMainDriveComposition()->onMachineStopped(false); });
    EXPECT_EQ(logOf([&] { restarted = m_facade->restartSegment(); }),
              (Lines{"Worker.handleRestartSegment", "Worker.doRestartActuations",
                     "Worker.setProcessTrigger false"}));
    EXPECT_TRUE(restarted);
    EXPECT_FALSE(m_facade->isMachineRunning());
    EXPECT_EQ(USP::IProcessor::getTraceLevel(), 0);
}

TEST_F(SWCSewingController, AnInjectedLmsLengthIsNinetyPercentInCountsOfTheLastGoodResolution)
{
    // trunc(10 x 0.9 x 1000) / 333 (the start resolution), then / 9; a resolution of 0 is
    // ignored and 9 stays.
    EXPECT_EQ(logOf([this] { m_facade->injectLMSValue(10.0f); }),
              (Lines{"LMSSensorCB.valueChanged 27"}));
    // Worked through: 10 x 0.9 x 1000 is 9000. With 333 the integer division gives 27 and drops
    // the remainder of 9; with 9 it gives exactly 1000. The resolution is the divisor, so
    // accepting the 0 would end in a division by zero.
    EXPECT_EQ(logOf([this] {
                  m_facade->getLMSSensorCB()->onResolution(9);
                  m_facade->getLMSSensorCB()->onResolution(0);
                  m_facade->injectLMSValue(10.0f);
              }),
              (Lines{"LMSSensorCB.valueChanged 1000"}));
}

// Takes the two pins from configuration text to output. The first opens and follows setTestPin1();
// the second is registered too but refuses to open, so the facade keeps no pointer to it and
// setTestPin2() has no effect.
TEST_F(SWCSewingController, TheTestPinsAreTheNamedOutputsThatOpen)
{
    // The configuration names one output that opens and one that does not.
    SWC::CSwcConfiguration stored;
    // The names are put in by editing the XML form of a default configuration, which is then read
    // back and stored in the binary form that readConfiguration() gets from persistence.
    std::string text = pubset::writeXml(stored);
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{"<TestPin1>\"\"", "<TestPin1>\"doPin1\""},
          std::pair<std::string, std::string>{"<TestPin2>\"\"", "<TestPin2>\"doPin2\""}})
    {
        const std::size_t at = text.find(from);
        // Stops the test if the tag is not written as expected. Without it, replace() would get
        // npos as its position and throw std::out_of_range.
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
    SWC::CSwcConfiguration named;
    ASSERT_EQ(pubset::readXml(text, named), SERI::IStreamer::eOk);
    m_persistence.records[SWC::CSwcConfiguration::CLASS_NAME] = pubset::writeBinary(named);
    IOPITest::CFakeDigitalOutput pin1;
    IOPITest::CFakeDigitalOutput pin2;
    // Makes open() fail although the name is known to the point manager, which separates "cannot
    // be opened" from "not found".
    pin2.openResult = false;
    // The point manager is a global instance and must hold both names before the facade looks them
    // up. It is handed over here and destroyed by deleteInstance() at the end of the test.
    IOPI::IIOPointMGR::setInstance(new IOP::CIOPointMGR());
    IOPI::IIOPointMGR::getInstance()->registerIOPoint("doPin1", &pin1);
    IOPI::IIOPointMGR::getInstance()->registerIOPoint("doPin2", &pin2);

    // The order counts: reading the configuration supplies the names, and the pins can be used
    // only after startBehavior().
    onSwc([this] {
        EXPECT_TRUE(m_facade->readConfiguration());
        EXPECT_TRUE(m_facade->startBehavior());
        m_facade->setTestPin1(true);
        m_facade->setTestPin2(true);
    });
    EXPECT_EQ(m_facade->getTestPin1(), &pin1);
    EXPECT_EQ(m_facade->getTestPin2(), nullptr);
    EXPECT_EQ(pin1.value.load(), 1u);
    // No write at all is stricter than a value of 0: it proves that the unopened output was never
    // touched.
    EXPECT_EQ(pin2.writes.load(), 0);
    onSwc([this] { m_facade->setTestPin1(false); });
    EXPECT_EQ(pin1.value.load(), 0u);
    // The facade still points to pin1, a local of this test. It therefore goes first, on its own
    // thread, before the point manager is deleted and the pins leave scope.
    onSwc([this] { m_facade.reset(); });
    IOPI::IIOPointMGR::deleteInstance();
}

// Counts the drive's go-ahead of the start handshake.
class COkReceiver
    : public UMSI::CMsgUMSImmediatelyBeforeStartOk::CMsgUMSImmediatelyBeforeStartOkReceiver
{
public:
    void receive(const UMSI::CMsgUMSImmediatelyBeforeStartOk&) override { ++count; }
    // Atomic, because the count is raised by message delivery and read by the test's own thread.
    std::atomic<int> count{0};
};

// While the facade is registered, the drive's announcement gets no go-ahead until
// confirmReadyForStart() is called. Once unregistered, the facade no longer holds it back and the
// go-ahead comes without its help.
TEST_F(SWCSewingController, TheStartHandshakeWaitsUntilTheFacadeConfirmsTheStart)
{
    std::unique_ptr<COkReceiver> ok;
    std::unique_ptr<UMSI::CMsgUMSImmediatelyBeforeStart::CMsgUMSImmediatelyBeforeStartSender> drive;
    // Receiver and sender are made on the panel thread and destroyed there at the end; the
    // pointers are declared outside so that they outlive this call.
    m_panel->run([&] {
        ok = std::make_unique<COkReceiver>();
        drive = std::make_unique<
            UMSI::CMsgUMSImmediatelyBeforeStart::CMsgUMSImmediatelyBeforeStartSender>();
    });
    // Plays one announcement of the drive: empties the log, sends from the panel thread, waits
    // until the threads are idle and returns what the facade did in response.
    auto announce = [&] {
        CSwcCallLog::take();
        m_panel->run([&] { drive->send(); });
        OXF::waitAllIdle();
        return CSwcCallLog::take();
    };
    // The facade prepares the start; the drive waits for it.
    EXPECT_EQ(announce(), (Lines{"Worker.doCollisionCheck", "StitchManager.startSewing 0"}));
    EXPECT_EQ(ok->count.load(), 0);
    // The confirmation raises the count from 0 to 1: one announcement gives one go-ahead.
    onSwc([this] { m_facade->confirmReadyForStart(0); });
    EXPECT_EQ(ok->count.load(), 1);
    // Without its registration the facade takes no part: the drive may go at once.
    onSwc([this] { m_facade->unregisterImmediatelyBeforeStart(); });
    EXPECT_FALSE(m_facade->isImmediatelyBeforeStartRegistered());
    EXPECT_TRUE(announce().empty());
    // The second announcement took the count from 1 to 2 without a confirmation.
    EXPECT_EQ(ok->count.load(), 2);
    m_panel->run([&] {
        ok.reset();
        drive.reset();
    });
}

// Starts the facade before each test, since the machine functions can be switched only once
// startBehavior() has run. Function-chain securing is then already on, so callback 42 is
// registered from the beginning.
class SWCMachineFunctions : public SWCSewingController
{
protected:
    void SetUp() override
    {
        SWCSewingController::SetUp();
        // ASSERT_TRUE leaves just the lambda here, but GoogleTest records the fatal failure and
        // then skips the test body.
        onSwc([this] { ASSERT_TRUE(m_facade->startBehavior()); });
    }
};

// The switch is a state and not a counter: a second on must not add another callback, and a single
// off is enough after two ons.
TEST_F(SWCMachineFunctions, TwoSegmentChangeOnsRegisterOnceAndOneOffRemovesIt)
{
    onSwc([this] {
        m_facade->activateVFSegmentChange(true);
        m_facade->activateVFSegmentChange(true);
    });
    EXPECT_EQ(callbacks(1), 1u);
    // One line for one tap; a doubled registration would log the operation twice.
    EXPECT_EQ(tapLogged(3), (Lines{"InOp.CInOpSegmentChange"}));
    onSwc([this] { m_facade->activateVFSegmentChange(false); });
    EXPECT_EQ(callbacks(1), 0u);
    EXPECT_TRUE(tapLogged(3).empty());
}

// One parameter drives two callbacks on the same key, 2 for the press and 3 for the release. A
// single tap therefore logs both operations in that order, and switching off has to remove both.
TEST_F(SWCMachineFunctions, BackSteppingRegistersTwoAndKeyNineTriggersItsInOperations)
{
    onSwc([this] { m_facade->activateVFByParameter(PARI::SEW_BACK_STEPPING, true); });
    EXPECT_EQ(callbacks(2), 1u);
    EXPECT_EQ(callbacks(3), 1u);
    EXPECT_EQ(tapLogged(9),
              (Lines{"InOp.CInOpBackSteppingPressed", "InOp.CInOpBackSteppingReleased"}));
    onSwc([this] { m_facade->activateVFByParameter(PARI::SEW_BACK_STEPPING, false); });
    EXPECT_EQ(callbacks(2) + callbacks(3), 0u);
}

// The same activation is tried under two modes, and the prepared mode decides whether it is
// accepted. The callbacks of the break (12) and of function-chain securing (42) are absent in the
// ZLT mode and present in the sewing mode.
TEST_F(SWCMachineFunctions, TheTemporaryBreakAtEndIsRefusedWhileAZltModeIsPrepared)
{
    onSwc([this] {
        EXPECT_TRUE(m_facade->prepareZLTSewingMode());
        m_facade->activateVFByParameter(PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END, true);
    });
    EXPECT_EQ(callbacks(12), 0u);
    // This callback was registered by the start in SetUp(), so it has been taken away since and is
    // not merely missing.
    EXPECT_EQ(callbacks(42), 0u);
    EXPECT_TRUE(tapLogged(10).empty());

    onSwc([this] {
        EXPECT_TRUE(m_facade->prepareSewingMode());
        // The refused request is not remembered; the activation has to be made again after the
        // mode change.
        m_facade->activateVFByParameter(PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END, true);
    });
    EXPECT_EQ(callbacks(12), 1u);
    EXPECT_EQ(callbacks(42), 1u);
    // The break is written into the processor, which publishes it.
    EXPECT_EQ(tapLogged(10),
              (Lines{"InOp.CInOpPatternTemporaryBreakAtEnd", "BusClient.publishParameter 107"}));
    EXPECT_EQ(tapLogged(11), (Lines{"InOp.CInOpFunctionChainSecuring"}));
}

TEST_F(SWCMachineFunctions, SwitchingTheChainOffCancelsItAndTakesItsOperationAndKeyAway)
{
    EXPECT_EQ(tapLogged(11), (Lines{"InOp.CInOpFunctionChainSecuring"}));
    // The running chain is cancelled before its operation is removed.
    const Lines lines = logOf([&] { m_facade->activateVFFunctionChainSecuring(false); });
    EXPECT_EQ(lines, (Lines{"FunctionChain.evSwcCancelFunctionChainSecuring",
                            "Operations.remove CInOpFunctionChainSecuring 56"}));
    EXPECT_EQ(callbacks(42), 0u);
    EXPECT_TRUE(tapLogged(11).empty());
    // The flag is static and asked on the class, so it must be kept in step with the registration.
    EXPECT_FALSE(CSewingController::isFunctionChainSecuringActive());
    // Off again: nothing to cancel.
    EXPECT_TRUE(logOf([this] { m_facade->activateVFFunctionChainSecuring(false); }).empty());
}

// prepareTerminate() lifts the drive's restrictions and takes the functions' callbacks away for
// good; the destructor must then leave the static flags off. Three functions are switched on
// first, next to function-chain securing from the start, so that there is something to clear.
TEST_F(SWCMachineFunctions, TerminationAndDestructionLeaveEveryFunctionOff)
{
    onSwc([this] {
        m_facade->activateVFSegmentChange(true);
        m_facade->activateVFByParameter(PARI::SEW_BACK_STEPPING, true);
        m_facade->activateVFPatternTemporaryBreakAtEnd(true);
    });
    // The drive is left free: restrictions are revoked, the start is enabled, and the speed limit
    // and conditions are withdrawn, in this order.
    const Lines lines = logOf([this] { m_facade->prepareTerminate(); });
    EXPECT_EQ(lines, (Lines{"MainDrive.doRevokeAllRestrictions", "MainDrive.doEnableStart",
                            "MainDrive.doRevokeSpeedRestriction", "MainDrive.doRevokeConditions"}));
    EXPECT_EQ(callbacks(1) + callbacks(12), 0u);
    // Their callbacks are gone: switching them on again does nothing.
    onSwc([this] { m_facade->activateVFSegmentChange(true); });
    EXPECT_EQ(callbacks(1), 0u);
    onSwc([this] { m_facade.reset(); });
    // Asked after the facade is gone, which works because the flags are static. A flag left on
    // would be seen by the next facade in the same process.
    EXPECT_FALSE(CSewingController::isBackSteppingActive());
    EXPECT_FALSE(CSewingController::isFunctionChainSecuringActive());
    EXPECT_FALSE(CSewingController::isSegmentChangeActive());
    EXPECT_FALSE(CSewingController::isPatternTemporaryBreakAtEndActive());
}

// ---- the main drive ----

// An upper shaft control that logs its calls ("Control.<operation>").
class CRecordingControl : public USCI::IUpperShaftControl
{
public:
    // Operations with an empty body leave no line, so the expected lists below say nothing about
    // fading, soft stops or needle positions.
    void cancelFading() override {}
    void disableStart() override { CSwcCallLog::add("Control.disableStart"); }
    void enableStart() override { CSwcCallLog::add("Control.enableStart"); }
    // Keeps the callback so that a test can play the drive and report a start through it.
    void setStartedCallback(USCI::IUpperShaftControlCB* callback) override { started = callback; }
    void setStoppedCallback(USCI::IUpperShaftControlCB*) override {}
    // Drops the pointer whatever callback is passed, so nothing can be reported to a composition
    // that has given its control back.
    void removeStartedCallback(USCI::IUpperShaftControlCB*) override
    {
        CSwcCallLog::add("Control.removeCallbacks");
        started = nullptr;
    }
    void resumeSoftStop() override {}
    // Lifting a restriction arrives here as well, as the largest 32-bit signed value 2147483647;
    // there is no separate call for it.
    void setMaxSpeed(uint32_t speed) override
    {
        CSwcCallLog::add("Control.setMaxSpeed " + std::to_string(speed));
    }
    // Logged as "run", while the start condition set is logged as "start"; the expected lists
    // below use these short forms.
    void setRunningConditionSet(const std::string& name) override
    {
        CSwcCallLog::add("Control.run " + name);
    }
    void setStartConditionSet(const std::string& name) override
    {
        CSwcCallLog::add("Control.start " + name);
    }
    void startFading() override {}
    void stopAtNeedleBottom(bool) override {}
    void stopAtNeedleStopPosition(bool) override {}
    void stopAtNeedleTop(bool) override {}

    // Not owned; null until a callback is set and again after its removal.
    USCI::IUpperShaftControlCB* started = nullptr;
};

using CRecordingManager = SWCTest::CLoggingUpperShaftMGR<CRecordingControl>;

// Follows the control through its life: none without a manager, one at a time with it, released
// when the mode is left. Later parts build on the control and the state that earlier ones leave
// behind.
TEST_F(SWCSewingController, TheMainDriveHoldsOneControlPerModeAndHandsItTheModesConditions)
{
    // Without a manager no control is made and the control operations do nothing.
    EXPECT_EQ(logOf([this] {
                  m_facade->registerMainDriveForZLT();
                  m_facade->setConditionsForZLTMode();
                  m_facade->unregisterMainDrive();
              }),
              (Lines{"MainDrive.doRegisterMainDriveForZLT", "MainDrive.doSetConditionsForZLTMode",
                     "MainDrive.doUnregisterMainDrive"}));

    // The raw pointer is kept beside the global instance because the test later reaches the
    // current control through it.
    CRecordingManager* manager = new CRecordingManager();
    USCI::IUpperShaftControlMGR::setInstance(manager);
    // Calls the composition directly and keeps just the lines of the control and the manager, so
    // the expected lists do not repeat the "MainDrive" lines.
    auto control = [&](const std::function<void(SWC::CSwcMainDriveComposition&)>& fn) {
        Lines lines = logOf([&] { fn(*m_facade->getMainDriveComposition()); });
        // rfind() with position 0 can match only at the start of the line, which makes it a prefix
        // test.
        std::erase_if(lines, [](const std::string& line) {
            return line.rfind("Control.", 0) != 0 && line.rfind("Manager.", 0) != 0;
        });
        return lines;
    };
    struct SCase
    {
        const char* name;
        std::function<void(SWC::CSwcMainDriveComposition&)> call;
        Lines expected;
    };
    // The rows form one sequence and cannot be reordered: the second releases the control of the
    // first, and the threadless row returns to the names set by the balance adjustment row.
    const std::vector<SCase> cases = {
        {"zlt sewing makes the zlt control",
         [](auto& d) {
             d.doRegisterMainDriveForZLT();
             d.doSetConditionsForZLTMode();
         },
         {"Manager.create 2", "Control.start SWC_ZLTMode", "Control.run SWC_ZLTMode"}},
        {"a second registration gives the first control back",
         [](auto& d) {
             // The control held so far is given back in a clean state, with start enabled, speed
             // unlimited and callbacks removed, before the manager is asked for the next one.
             d.doRegisterMainDriveForZLTFreeHandSewing();
             d.doSetConditionsForFreeHandSewingMode();
         },
         {"Control.enableStart", "Control.setMaxSpeed 2147483647", "Control.removeCallbacks",
          "Manager.release", "Manager.create 0", "Control.start SWC_ZLTMode",
          "Control.run SWC_ZLTMode"}},
        {"balance adjustment",
         [](auto& d) { d.doSetConditionsForServiceBalanceAdjustmentMode(); },
         {"Control.start SWC_ServiceBalanceAdjustmentMode",
          "Control.run SWC_ServiceBalanceAdjustmentMode"}},
        {"threadless overrides the mode and keeps its names",
         [](auto& d) {
             // Revoking brings back the names of the row before, so the composition must remember
             // the mode's sets while the punching sets are in force.
             d.doSetConditionsForThreadlessStitchingMode();
             d.doRevokeConditionsForThreadlessSitchingMode();
         },
         {"Control.start SWC_PunchingMode", "Control.run SWC_PunchingMode",
          "Control.start SWC_ServiceBalanceAdjustmentMode",
          "Control.run SWC_ServiceBalanceAdjustmentMode"}},
        {"start and speed",
         [](auto& d) {
             // The start stays disabled when this row ends; the enableStart in the next row shows
             // that releasing the control undoes it.
             d.doDisableStart();
             d.doSetSpeedRestriction(500);
             d.doRevokeSpeedRestriction();
         },
         {"Control.disableStart", "Control.setMaxSpeed 500", "Control.setMaxSpeed 2147483647"}},
        {"leaving the mode releases the control",
         [](auto& d) { d.doUnregisterMainDrive(); },
         {"Control.enableStart", "Control.setMaxSpeed 2147483647", "Control.removeCallbacks",
          "Manager.release"}},
        {"regular sewing makes the sewing control",
         [](auto& d) {
             // No control is held at this point, hence no release lines. The new control stays
             // registered and serves the callback check after the loop.
             d.doRegisterMainDriveForRegularSewing();
             d.doSetConditionsForSewingMode();
         },
         {"Manager.create 0", "Control.start SWC_SewingMode", "Control.run SWC_SewingMode"}},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(control(row.call), row.expected);
    }

    // The control's callbacks keep the running flag; leaving the mode tells the facade of a stop.
    onSwc([&] { manager->control->started->onMachineStarted(); });
    EXPECT_TRUE(m_facade->isMachineRunning());
    // The mode is left while the machine counts as running, and no stop callback has come from the
    // control.
    const Lines left = logOf([this] { m_facade->unregisterMainDrive(); });
    EXPECT_FALSE(m_facade->isMachineRunning());
    // Only this line is searched for, as it is the one that onMachineStopped() causes at the bus
    // client; the remaining lines are not compared here.
    EXPECT_NE(std::find(left.begin(), left.end(), "BusClient.enableSnapshot"), left.end());

    // With threadless stitching published, every mode gets the punching sets.
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender* sender = nullptr;
    // The sender is created on the panel thread and deleted there at the end of the test.
    m_panel->run([&] {
        sender = new PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender();
        sender->send(PARI::CParameterPtr(
            new PARI::CParameter(PARI::TAV_THREADLESS_STITCHING, new PARI::CVariant(true))));
    });
    // The parameter must have arrived before the next mode is set, or the composition would still
    // choose the sewing sets.
    OXF::waitAllIdle();
    // The same calls as in the regular sewing row, which got SWC_SewingMode; with the parameter
    // set they end in SWC_PunchingMode.
    EXPECT_EQ(control([](auto& d) {
                  d.doRegisterMainDriveForRegularSewing();
                  d.doSetConditionsForSewingMode();
              }),
              (Lines{"Manager.create 0", "Control.start SWC_PunchingMode",
                     "Control.run SWC_PunchingMode"}));
    m_panel->run([&] { delete sender; });
}

TEST_F(SWCSewingController, ARealUpperShaftControlIsMadeForTheModeAndReleasedWhenItIsLeft)
{
    // The control looks for its action scripts in a folder of its own; it has none.
    WinTestFolder folder;
    // File access has to be in place before the control is made, because the control looks for
    // scripts when it is used.
    FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory());
    auto zip = std::make_unique<PLA::CZIPFileHandler>();
    USC::CUpperShaftControlMGR* manager = nullptr;
    // Manager and control are made on the controller thread, where the facade runs as well.
    onSwc([&] {
        manager = new USC::CUpperShaftControlMGR();
        USCI::IUpperShaftControlMGR::setInstance(manager);
        m_facade->registerMainDriveForRegularSewing();
        m_facade->setConditionsForSewingMode();
    });
    // Must be fatal: if no control had been made, the next check could pass by comparing two null
    // pointers.
    ASSERT_NE(manager->getControl(), nullptr);
    EXPECT_EQ(manager->getControl(), m_facade->getMainDriveComposition()->getUpperShaftControl());
    onSwc([this] { m_facade->unregisterMainDrive(); });
    // Both sides are checked: the manager has released the control, and the composition keeps no
    // pointer to it.
    EXPECT_EQ(manager->getControl(), nullptr);
    EXPECT_EQ(m_facade->getMainDriveComposition()->getUpperShaftControl(), nullptr);
    // Taken down in reverse order of creation, the file handler before the factory.
    zip.reset();
    FSAI::IAbstractFactory::deleteInstance();
}

} // namespace
