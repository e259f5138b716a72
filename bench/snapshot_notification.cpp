// What the screen's full notification of a 100-pattern combination costs: the stitch
// snapshot's rebuild from the start and its bus message, beside the processor's visual stitch
// snapshot of the same combination alone, in the same run. The bus here only takes and drops
// the message (its delivery is the bus's own cost). Prints both (medians of several rounds
// after a warm-up round) and their ratio; the goal is to stay within 1.2 times the baseline.
#include "bench/BenchMode.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/CAction.h"
#include "pattern_model/USP/CCombination.h"
#include "pattern_model/USP/CMachineDefaultFactory.h"
#include "pattern_model/USP/CPattern.h"
#include "pattern_model/USP/CSegment.h"
#include "pattern_processor/USP/CProcessor.h"
#include "platform/oxf/OXF.h"
#include "runtime/MSBI/CSewCombinationStitches.h"
#include "runtime/MSBI/IMsg.h"
#include "runtime/MSBI/IMsgBus.h"
#include "runtime/MSBI/IMsgBusMGR.h"
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "serialisation/SERI/CStringBufferReader.h"
#include "serialisation/SERI/CTextFileInput.h"
#include "serialisation/SERI/CTextFileOutput.h"
#include "sewing_control/SWC/CSwcConfiguration.h"
#include "sewing_control/SWC/CSwcStitchSnapShot.h"
#include "sewing_control/SWC/ISewingController.h"
#include "sewing_control/SWC/SWCAccess.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;

// The builder below and the final check in main share this count, so a snapshot that covers fewer
// or more patterns than were built ends the run with status 1.
constexpr int kPatterns = 100;
// Each pattern gets one segment with this many actions, so the combination holds 100 x 20 = 2,000
// actions.
constexpr int kActions = 20;
// Counts the measured rounds only. The loop in main runs one more as a warm-up, and the expected
// message count is therefore kRuns + 1.
const int kRuns = benchmode::count(9);

// Builds the tree from the top down as combination, pattern, segment, action. The nodes are made
// with plain new and linked through addChild; only the root is put into a smart pointer, so the
// returned pointer is the one handle a caller has on the whole tree.
USP::AElementPtr makeCombination()
{
    auto* combination = new USP::CCombination(0.0F, 0.0F);
    for (int p = 0; p < kPatterns; ++p)
    {
        auto* pattern = new USP::CPattern(0.0F, 0.0F);
        auto* segment = new USP::CSegment(0.0F, 0.0F);
        pattern->addChild(segment);
        // The first argument cycles through -1, 0 and 1 while the second stays 0.5. Over twenty
        // actions the first ones add up to -1 (six full cycles cancel out, i = 18 gives -1 and i =
        // 19 gives 0) and the second ones to 10.
        for (int i = 0; i < kActions; ++i)
            segment->addChild(new USP::CAction(static_cast<float>(i % 3) - 1.0F, 0.5F, false));
        combination->addChild(pattern);
    }
    return USP::AElementPtr(combination);
}

// A bus that takes each message and drops it at once.
class CDroppingBus : public MSBI::IMsgBus
{
public:
    void sendMsg(MSBI::IMsg* message) override
    {
        // The pair matters for a message that nobody holds yet: its count goes from zero to one
        // and back, and that last release is what lets it be freed. A message the sender still
        // holds keeps the count it came with. The pointer must not be used after the release.
        message->addRef();
        message->release();
        ++sent;
    }
    // Handlers are not stored, so no message is handed on and the measured time holds no handler's
    // work.
    void subscribeMsgHandler(MSBI::IMsgHandler*, int) override {}
    void unsubscribeMsgHandler(MSBI::IMsgHandler*) override {}
    // Read by main after the last round, where it must equal the number of rounds, warm-up
    // included.
    int sent = 0;
};

// Owns the one bus as a member, so the pointer given out by getMsgBus is valid just as long as the
// manager lives. The start-up hooks have nothing to prepare, and the two that return a result
// report success.
class CDroppingBusMGR : public MSBI::IMsgBusMGR
{
public:
    unsigned getPriority() const override { return 0; }
    // Inside a const method the member is const, yet the interface wants a pointer to a mutable
    // bus. Casting the const away is well defined because main creates the manager as a non-const
    // object.
    MSBI::IMsgBus* getMsgBus() const override { return const_cast<CDroppingBus*>(&bus); }
    CDroppingBus bus;

protected:
    void doCreateSubSystem() override {}
    void doInitialize(SYMI::CStepTokenPtr) override {}
    bool doReadConfiguration() override { return true; }
    bool doResolveRelations() override { return true; }
    void doTerminate() override {}
};

// The facade as the snapshot sees it: snapshots wanted, combination mode; the rest does nothing.
class CSnapshotFacade : public SWC::ISewingController
{
public:
    // The machine's own configuration, from the source tree (T52_SOURCE_DIR, else the folder
    // above the benchmark's).
    CSnapshotFacade()
    {
        const char* source = std::getenv("T52_SOURCE_DIR");
        // Without the variable, the path of the running program is resolved through /proc and two
        // levels are stripped: /work/bench/program gives /work/bench and then /work. This works on
        // Linux only, and read_symlink throws if the link cannot be read.
        const std::filesystem::path root =
            source != nullptr
                ? std::filesystem::path(source)
                : std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
        // A file that cannot be opened raises no error here; the text just stays empty. Main finds
        // out through the snapshot flag of the configuration. Binary mode passes the bytes on
        // unchanged.
        std::ifstream in(root / "data" / "V" / "SWC_CSwcConfiguration1.xml", std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        // Kept in a named string because the reader below is given just a pointer and a length;
        // the bytes have to stay alive until readComplexType is done.
        const std::string text = buffer.str();
        SERI::CTextFileInput input(RcPtr<BTI::ITypedReader>(new SERI::CStringBufferReader(
                                       text.data(), static_cast<int>(text.size()))),
                                   SERI::CTextFileOutput::eXml);
        input.readComplexType(m_configuration);
    }
    // Points into the facade itself, so main's check and the snapshot look at the same object, and
    // the pointer must not outlive the facade.
    SWC::CSwcConfiguration* getConfiguration() override { return &m_configuration; }
    // Matches the mode main sets on the processor, so both sides of the comparison work on the
    // combination as a whole.
    bool isCombinationMode() override { return true; }
    void setNeedleBarRangeCondition(bool) override {}
    void reservedOperationD(std::pair<int, int>&, std::pair<int, int>&) override {}
    void injectLMSValue(float) override {}
    bool installCombination(USP::AElementPtr) override { return false; }
    void publishParameter(PARI::CParameterPtr) override {}
    void resetBackStepping() override {}
    void reservedOperationA() override {}
    void resynchronizeSewingWorker() override {}
    void confirmReadyForStart(int) override {}
    void setConditionsForZLTMode() override {}
    void setConditionsForFreeHandSewingMode() override {}
    void setConditionsForServiceBalanceAdjustmentMode() override {}
    void setConditionsForSewingMode() override {}
    void prepareTerminate() override {}
    void disableFunctionChainSecuring() override {}
    void disableSingleModeSecuring() override {}
    void disableStart() override {}
    bool checkCollision() override { return false; }
    void disableCommandGeneration() override {}
    void enableCommandGeneration() override {}
    void enterSilentMode() override {}
    bool stopZLTMode() override { return false; }
    void exitSilentMode() override {}
    bool startBehavior() override { return false; }
    bool prepareZLTFreeHandSewingMode() override { return false; }
    bool prepareZLTSewingMode() override { return false; }
    void releaseSewingMode() override {}
    bool prepareSewingMode() override { return false; }
    void setConditionsForThreadlessStitchingMode() override {}
    void reservedOperationB() override {}
    bool readConfiguration() override { return false; }
    void registerMainDriveForZLT() override {}
    void registerMainDriveForZLTFreeHandSewing() override {}
    void registerMainDriveForRegularSewing() override {}
    void revokeSpeedRestriction() override {}
    void revokeConditionsForThreadlessStitchingMode() override {}
    void setSpeedRestriction(int) override {}
    void unregisterMainDrive() override {}
    void updateCurrentStitch(int, bool) override {}
    void updatePresserFootPressure() override {}
    void updateThreadTension() override {}
    void updateUpperFeedY() override {}
    void enableFunctionChainSecuring() override {}
    void enableSingleModeSecuring() override {}
    void enableStartIfCombinationLoaded() override {}
    void enterCombinationMode() override {}
    void enterSingleMode() override {}
    void notifyCombinationChanged() override {}
    void forceProcessTrigger() override {}
    // Returns false and leaves the caller's reference as it was; the title getters below likewise
    // do not touch their strings.
    bool getCurrentCombination(USP::AElementPtr&) override { return false; }
    void getCombinationTitle(std::string&) override {}
    void getPatternTitle(std::string&) override {}
    void getSegmentTitle(std::string&) override {}
    void checkStitchManager() override {}
    // This getter and the other ones for collaborators return null, so the facade suits only code
    // paths that do not dereference them. A path that starts to need one must get a real object
    // here.
    SWC::CSwcCombinationStarter* getCombinationStarter() override { return nullptr; }
    SWC::CSwcFunctionChainSecuring* getFunctionChainSecuring() override { return nullptr; }
    SWC::CSwcLMSSensorCB* getLMSSensorCB() override { return nullptr; }
    SWC::CSwcMainDrive* getMainDrive() override { return nullptr; }
    // Null although main does create a snapshot: main drives that object directly, and the empty
    // updateSnapshot and sendSnapshot below take no part in the measurement.
    SWC::CSwcStitchSnapShot* getStitchSnapShot() override { return nullptr; }
    float getStoredValue() override { return 0.0F; }
    bool getCommonPresserFootRecommendation(std::string&) override { return false; }
    void onStitchCommand(USP::CCommandPtr, bool) override {}
    bool hasFabricFeedX() override { return false; }
    bool hasNeedleBarClutch() override { return false; }
    bool hasSidewayMotion(bool) override { return false; }
    bool restartSegment() override { return false; }
    void publishTieUpStitchesOn() override {}
    bool isImmediatelyBeforeStartRegistered() override { return false; }
    bool isInSewingMode() override { return false; }
    bool isMachineRunning() override { return false; }
    bool isMsgBusSubscribed() override { return false; }
    bool initializeProcessing() override { return false; }
    bool reselectCombination(USP::AElementPtr) override { return false; }
    void setStartCondition(bool) override {}
    void setCoordinateOption(int) override {}
    void notifyElementIndex() override {}
    void startSewing(int) override {}
    void onMachineStarted() override {}
    void onMachineStopped() override {}
    void updateProcessTrigger(bool) override {}
    void changePatternOffset(PARI::CParameterPtr) override {}
    void notifyPresserFootRecommendation(int) override {}
    void refreshSewingWorker() override {}
    void applyScale(PARI::CParameterPtr) override {}
    void updateSidewayMotionAndBalance(bool) override {}
    void setTieUpStrategy(PARI::CParameterPtr) override {}
    void selectPattern(int) override {}
    void checkNeedleBarRange(double) override {}
    void insertSecuringStitchesOnThreadCutterStarted() override {}
    void overrideSecuringStitchesForFunctionChain() override {}
    void overrideSecuringStitchesForImmediatelyBeforeThreadCutter() override {}
    void restoreSingleModeSecuring() override {}
    void registerImmediatelyBeforeStart() override {}
    void enableTieUpStitchOperations(bool) override {}
    void leaveSewingMode() override {}
    void applyTieUpStitches(int32_t) override {}
    void updateSnapshot(bool, int) override {}
    void clearStoredValue() override {}
    void selectSewingMode() override {}
    void revokeConditions() override {}
    void reservedOperationE() override {}
    void reservedOperationF(int, int, int) override {}
    void rewindTo(int) override {}
    bool selectCombination(USP::AElementPtr) override { return false; }
    void rewindProcessor(int, int, int) override {}
    void requestParameterChange(PARI::CParameterPtr) override {}
    void sendSnapshot() override {}
    void setZLTInsertSecuringStitchesIsActive(bool) override {}
    void reservedOperationG(int) override {}
    bool setMaxDifferenceCoords(bool) override { return false; }
    void setMsgBusAllowed(bool) override {}
    void setStoredValue(float) override {}
    void setMyWaitForLMS(bool) override {}
    void setNeedleBarClutchState(bool) override {}
    void setThreadTensionStrategy(PARI::CParameterPtr) override {}
    void setThreadTensionStrategyDirectionalSewing(PARI::CParameterPtr) override {}
    void setTestPin1(bool) override {}
    void setTestPin2(bool) override {}
    void activateVFByParameter(int, bool) override {}
    void unregisterImmediatelyBeforeStart() override {}
    void finishRewind() override {}
    void beginRewind(bool) override {}
    void valueFromLMSReceived() override {}
    void suppressZltStitchLength(bool) override {}
    void setNeedleBarClutchInvolved(bool) override {}
    void editAndValidateSelection() override {}
    void setOrientation(PARI::CParameterPtr) override {}
    SWC::CStitchManager* getStitchManager() override { return nullptr; }

private:
    // Filled once by the constructor and not written by any other method here.
    SWC::CSwcConfiguration m_configuration;
};

using benchmode::median;

} // namespace

// Sets up the bus, the processor and the facade, times both ways of building the snapshot in
// alternating rounds, and prints the medians. The status becomes 1 when a snapshot cannot be built
// or when the message or pattern count is off; missing the ratio goal shows in the printed verdict
// and does not set it.
int main()
{
    benchmode::pinProcess(1);
    OSSWin32::COSServiceMGR::installDefault();
    // The framework gets a virtual clock, but the timings use steady_clock and so measure real
    // elapsed time.
    if (!OXF::init(0, nullptr, 10, 100, OXF::Clock::Virtual))
        return 1;
    // Kept as a plain pointer to the concrete class because main reads the bus's counter later and
    // deletes the manager itself.
    auto* busManager = new CDroppingBusMGR();
    MSBI::IMsgBusMGR::setInstance(busManager);
    // Declared outside the block below, whose end destroys the snapshot, the facade and the
    // processor, in that order, before the bus manager is deleted and the framework is shut down.
    int status = 0;
    {
        // Has to come before getInstance below, which fetches the factory for the processor.
        USP::CMachineDefaultFactory::create();
        USP::CProcessor processor;
        processor.setMachineDefaultFactory(USP::CMachineDefaultFactory::getInstance());
        processor.start(false);
        const USP::AElementPtr combination = makeCombination();
        // In combination mode the processor walks on from pattern to pattern.
        const PARI::CParameterPtr combinationMode(
            new PARI::CParameter(PARI::SEW_MODE_IS_COMBINATION, new PARI::CVariant(true)));
        // The calls run from left to right and stop at the first failure, so the mode is in place
        // before the combination is set, and processing starts only once both were accepted.
        if (!processor.setControlLinkValue(combinationMode, true, true, false, PARI::TEMP) ||
            !processor.setCombination(combination) || !processor.process(false))
        {
            std::printf("the combination of %d patterns cannot be processed\n", kPatterns);
            return 1;
        }
        // Registers the address of a local object, which is why it is taken back after the rounds,
        // while the processor still exists.
        SWC::setUspProcessorForTest(&processor);
        CSnapshotFacade facade;
        // The facade's constructor reports no failure, so this flag stands for both cases: a
        // configuration that was not read and one that turns snapshots off.
        if (!facade.getConfiguration()->getWantGetSnapShot())
        {
            std::printf("the machine's configuration was not found or wants no snapshots\n");
            return 1;
        }
        // Holds on to the facade, so it is declared after it and destroyed before it.
        SWC::CSwcStitchSnapShot snapshot(&facade);

        std::vector<double> notifications;
        std::vector<double> baselines;
        int patterns = 0;
        // Round 0 is the warm-up, hence the <=: nine measured rounds mean ten passes and ten
        // messages.
        for (int run = 0; run <= kRuns; ++run)
        {
            auto start = Clock::now();
            // The request and the send share one timed span, since together they make up the
            // notification; the send has to follow the request whose result it reports.
            snapshot.requestUpdate(-1, -1, -1);
            snapshot.send();
            const double notification = std::chrono::duration<double>(Clock::now() - start).count();

            // Fresh records each round keep results of an earlier round out of the baseline. They
            // are allocated before the clock is restarted, so the baseline does not pay for them.
            MSBI::CSewCombinationStitchesPtr records(new MSBI::CSewCombinationStitches);
            bool inRange = true;
            start = Clock::now();
            const bool built = processor.getVisualStitchSnapshot(
                -1, -1, records.get(), PARI::CParameterPtr(), &inRange, nullptr, nullptr);
            // Taken before the result is looked at, so that neither the check nor its message is
            // timed.
            const double baseline = std::chrono::duration<double>(Clock::now() - start).count();
            // Leaves the loop instead of returning, so the clean-up after it still runs. The
            // status of 1 also skips the report, whose medians could otherwise be asked of empty
            // lists when the warm-up round fails.
            if (!built)
            {
                std::printf("the processor built no snapshot\n");
                status = 1;
                break;
            }
            // Comes from the baseline's records, not from the notification; the notification is
            // checked by its message count instead.
            patterns = records->getPatternCount();
            // The warm-up round has done all the work, its message included; only its times are
            // left out.
            if (run == 0)
                continue; // warm-up
            notifications.push_back(notification);
            baselines.push_back(baseline);
        }
        // Must happen before the block ends, or the registered pointer would refer to a destroyed
        // processor.
        SWC::setUspProcessorForTest(nullptr);
        if (status == 0)
        {
            const double n = median(notifications);
            const double b = median(baselines);
            std::printf("full notification of %d patterns (rebuild and bus message): %.3f ms\n",
                        patterns, n * 1e3);
            std::printf("the processor's visual stitch snapshot alone: %.3f ms\n", b * 1e3);
            // Both medians are in seconds, so the unit cancels out: 3.3 ms against 3.0 ms gives
            // 1.10 and meets the goal, 2.6 ms against 2.0 ms gives 1.30 and misses it.
            std::printf("ratio: %.2f (goal: at most 1.2) %s\n", n / b,
                        benchmode::verdict(n / b <= 1.2));
            std::printf("messages sent: %d\n", busManager->bus.sent);
            // One message per round is expected. Any other number means the timed span did not
            // hold exactly one notification, and the printed ratio would compare different work.
            if (busManager->bus.sent != kRuns + 1 || patterns != kPatterns)
                status = 1;
        }
    }
    delete busManager;
    OXF::end();
    return status;
}
