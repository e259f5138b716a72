// The sewing controller on the whole machine booted in this process on the virtual clock: the
// real sewing controller boots into Sewing, its main drive makes the sewing upper shaft control,
// and a press on the emulator's foot control starts the shaft through the real foot control,
// upper shaft security, condition manager and main shaft drive, while the sewing controller
// clocks the zigzag that the screen loaded over the message bus from the storage device
// "Practical". The test plays the operator on the emulator's panel items and the screen on the
// bus, and listens to the messages between the foot control, the upper shaft control and the
// drive, to the key LEDs, and to the commands the stitch production takes.
#include "machine_control/CCVI/CMsgCCVCheckAndAssertConditionSet.h"
#include "machine_control/CCVI/CMsgCCVCheckConditionSet.h"
#include "machine_control/CCVI/CMsgCCVConditionSetResult.h"
#include "machine_control/MACI/CMsgMACChangeSystemMode.h"
#include "machine_control/MACI/CMsgMACSystemModeChanged.h"
#include "main_shaft/UMSI/CMsgUMSDisableStart.h"
#include "main_shaft/UMSI/CMsgUMSDriveState.h"
#include "main_shaft/UMSI/CMsgUMSMoveToWindow.h"
#include "main_shaft/UMSI/CMsgUMSPositionWindowReached.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "pattern_processor/USP/IProcessor.h"
#include "persistence/PCC/CCatalogEntry.h"
#include "persistence/PCC/CCatalogFolder.h"
#include "persistence/SDDI/CDeviceCatalogReader.h"
#include "persistence/SDDI/CSynchronousStorageDeviceCatalog.h"
#include "runtime/MSBI/CMsgHandler.h"
#include "runtime/MSBI/CMsgSewLoadNewCombination.h"
#include "runtime/MSBI/CMsgSewStitchSnapShot.h"
#include "runtime/MSBI/IMsgBus.h"
#include "runtime/MSBI/IMsgBusMGR.h"
#include "sensors_inputs/KICI/CMsgKICActivateLED.h"
#include "sensors_inputs/MSSI/CMsgMSSResult.h"
#include "sensors_inputs/MSSI/CMsgMSSSet.h"
#include "sensors_inputs/MSSQD5/CManualSpeedSensor.h"
#include "sensors_inputs/MSSQD5/CManualSpeedSensorMGR.h"
#include "sewing_control/SWC/CStitchManager.h"
#include "sewing_control/SWC/CSwcCallLog.h"
#include "sewing_control/SWC/CSwcMsgBusClient.h"
#include "sewing_control/SWC/SWCAccess.h"
#include "sewing_production/SWC/CSwcCoordDistributor.h"
#include "sewing_production/SWC/CSwcMainDriveComposition.h"
#include "tests/RoadTestSupport.h"
#include "upper_shaft/USSI/CMsgUSSState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <list>
#include <mutex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace SewingControllerRoad
{

using Lines = std::vector<std::string>;
const char* const NEEDLE_TOP = "USC_NeedleStopTop";

Lines sorted(Lines lines)
{
    std::sort(lines.begin(), lines.end());
    return lines;
}

// A stitch command as the test compares it: kind, needle position X, fabric feeds X and Y.
std::string commandText(const USP::CCommand& command)
{
    std::ostringstream text;
    text << std::fixed << std::setprecision(3) << command.getKind() << " x" << command.getMyAbsX()
         << " fx" << command.getMyFFX() << " fy" << command.getMyFFY();
    return text.str();
}

// What passes between the foot control, the upper shaft control and the drive: "set <State>/
// <Value>" (foot control to control), "result <State>" (control to foot control), "move <window
// or -> v<Speed>" (control to drive); the start's block ("start disabled" / "start enabled") and
// the key LEDs ("led <id> on|off"); the condition sets checked and their results; and the ticks
// at which the shaft entered the needle's top window.
class CProbe
    : public MSSI::CMsgMSSResult::CMsgMSSResultReceiver,
      public MSSI::CMsgMSSSet::CMsgMSSSetReceiver,
      public UMSI::CMsgUMSMoveToWindow::CMsgUMSMoveToWindowReceiver,
      public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver,
      public UMSI::CMsgUMSDisableStart::CMsgUMSDisableStartReceiver,
      public KICI::CMsgKICActivateLED::CMsgKICActivateLEDReceiver,
      public CCVI::CMsgCCVCheckConditionSet::CMsgCCVCheckConditionSetReceiver,
      public CCVI::CMsgCCVCheckAndAssertConditionSet::CMsgCCVCheckAndAssertConditionSetReceiver,
      public CCVI::CMsgCCVConditionSetResult::CMsgCCVConditionSetResultReceiver
{
public:
    CProbe() { registerWindow(NEEDLE_TOP); }

    using CCVI::CMsgCCVCheckAndAssertConditionSet::CMsgCCVCheckAndAssertConditionSetReceiver::
        receive;
    using CCVI::CMsgCCVCheckConditionSet::CMsgCCVCheckConditionSetReceiver::receive;
    using CCVI::CMsgCCVConditionSetResult::CMsgCCVConditionSetResultReceiver::receive;
    using KICI::CMsgKICActivateLED::CMsgKICActivateLEDReceiver::receive;
    void receive(const CCVI::CMsgCCVCheckConditionSet& m) override
    {
        addCondition("check " + m.getConditionName());
    }
    void receive(const CCVI::CMsgCCVCheckAndAssertConditionSet& m) override
    {
        addCondition("check+assert " + m.getConditionName());
    }
    void receive(const CCVI::CMsgCCVConditionSetResult& m) override
    {
        addCondition("result " + m.getConditionName() + (m.getOk() ? " ok" : " violated"));
    }
    using MSSI::CMsgMSSResult::CMsgMSSResultReceiver::receive;
    using MSSI::CMsgMSSSet::CMsgMSSSetReceiver::receive;
    using UMSI::CMsgUMSDisableStart::CMsgUMSDisableStartReceiver::receive;
    using UMSI::CMsgUMSMoveToWindow::CMsgUMSMoveToWindowReceiver::receive;
    using UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver::receive;
    void receive(const MSSI::CMsgMSSResult& m) override
    {
        add("result " + std::to_string(m.getState()));
    }
    void receive(const MSSI::CMsgMSSSet& m) override
    {
        add("set " + std::to_string(m.getState()) + "/" + std::to_string(m.getValue()));
    }
    void receive(const UMSI::CMsgUMSMoveToWindow& m) override
    {
        add("move " + (m.getWindowName().empty() ? std::string("-") : m.getWindowName()) + " v" +
            std::to_string(m.getSpeed()));
    }
    void receive(const UMSI::CMsgUMSPositionWindowReached& m) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m.getInWindow())
            m_entries.push_back(OXF::getTicks());
    }
    void receive(const UMSI::CMsgUMSDisableStart& m) override
    {
        addPanel(m.getSet() ? "start disabled" : "start enabled");
    }
    void receive(const KICI::CMsgKICActivateLED& m) override
    {
        addPanel("led " + std::to_string(m.getLEDID()) + (m.getActivate() ? " on" : " off"));
    }

    Lines take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_lines, {});
    }
    Lines takeConditions()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_conditions, {});
    }
    Lines takePanel()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_panel, {});
    }
    std::vector<uint64_t> takeEntries()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_entries, {});
    }

    PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender panel;
    MACI::CMsgMACChangeSystemMode::CMsgMACChangeSystemModeSender mode;

private:
    void add(std::string line)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(std::move(line));
    }
    void addCondition(std::string line)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_conditions.push_back(std::move(line));
    }
    void addPanel(std::string line)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_panel.push_back(std::move(line));
    }

    std::mutex m_mutex;
    Lines m_lines;
    Lines m_panel;
    Lines m_conditions;
    std::vector<uint64_t> m_entries;
};

// The sewing screen's end of the bus: the stitch snapshots it gets, with the tick of each and
// whether it holds the whole combination. Bus thread.
class CScreen : public MSBI::CMsgHandler
{
public:
    struct SSnapshot
    {
        uint64_t tick;
        bool complete;
    };

    CScreen() { setSubscription(MSBI::CMsgSewStitchSnapShot::ID, true); }
    const char* getName() const override { return "road screen"; }
    void dispatchMsg(MSBI::IMsg& message) override
    {
        if (message.getId() != MSBI::CMsgSewStitchSnapShot::ID)
            return;
        const auto& snapshot = static_cast<MSBI::CMsgSewStitchSnapShot&>(message);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_snapshots.push_back({OXF::getTicks(), snapshot.isComplete()});
    }
    std::vector<SSnapshot> take()
    {
        OXF::waitAllIdle();
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_snapshots, {});
    }

private:
    std::mutex m_mutex;
    std::vector<SSnapshot> m_snapshots;
};

// The commands the stitch production takes, as text. Sewing controller thread.
class CTakenCommands : public SWC::ITakenCommandRecorder
{
public:
    void commandTaken(const USP::CCommand& command) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_taken.push_back(commandText(command));
    }
    Lines take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_taken, {});
    }

private:
    std::mutex m_mutex;
    Lines m_taken;
};

class SewingControllerRoad : public t52road::CProbedMachineTest<CProbe>
{
protected:
    void SetUp() override
    {
        CProbedMachineTest::SetUp();
        if (!m_started)
            return;
        m_screen.registerAtMsgBus(1);
    }

    void TearDown() override
    {
        if (m_started && manager() != nullptr)
            onSwc([] { SWC::CSwcCoordDistributor::setTakenCommandRecorder(nullptr); });
        if (m_screen.isRegistered())
            m_screen.unregisterFromMsgBus();
        SWC::CSwcCallLog::setRecording(false);
        CProbedMachineTest::TearDown();
    }

    // Sets a panel item, then lets the foot control's pollers (200 ms) read it.
    void item(const char* name, double value)
    {
        send([&](CProbe& p) { p.panel.send(name, value); });
        OXF::stepMs(400);
    }

    // Asks the machine controller for a system mode, as the screens do, and lets it settle.
    void changeMode(int32_t runMode, int32_t subMode)
    {
        send([&](CProbe& p) { p.mode.send(runMode, subMode); });
        OXF::stepMs(1000);
    }

    static std::string systemMode()
    {
        int32_t runMode = -1;
        int32_t subMode = -1;
        MACI::CMsgMACSystemModeChanged::getLastSystemMode(runMode, subMode);
        return std::to_string(runMode) + "/" + std::to_string(subMode);
    }

    static SWC::CSewingControllerMGR* manager()
    {
        return dynamic_cast<SWC::CSewingControllerMGR*>(SWCI::ISewingControllerMGR::getInstance());
    }

    // Runs fn on the sewing controller thread.
    static void onSwc(const std::function<void()>& fn)
    {
        MSGITest::CThreadRunner runner(manager()->getThread());
        runner.run(fn);
        OXF::waitAllIdle();
    }

    static std::string changerState()
    {
        std::string state;
        onSwc([&] { state = manager()->getModeChanger()->getCurrentStateName(); });
        return state;
    }

    static std::string busClientState()
    {
        std::string state;
        onSwc([&] {
            state = manager()
                        ->getModeChanger()
                        ->getSewingController()
                        ->getMsgBusClient()
                        ->getCurrentStateName();
        });
        return state;
    }

    static bool isMachineRunning()
    {
        bool running = false;
        onSwc([&] {
            running = manager()->getModeChanger()->getSewingController()->isMachineRunning();
        });
        return running;
    }

    static std::string footControlState()
    {
        OXF::waitAllIdle();
        MSSQD5::CManualSpeedSensorMGR* mss = MSSQD5::CManualSpeedSensorMGR::getInstance();
        if (mss == nullptr || mss->getManualSpeedSensor() == nullptr)
            return "none";
        return mss->getManualSpeedSensor()->getCurrentStateName();
    }

    // A reader on the entry of the device "Practical" (the catalog is read on the probe's thread,
    // as the screen reads it on its own); null where there is no such entry.
    SDDI::CReaderHandle practical(const std::string& name)
    {
        SDDI::CReaderHandle reader;
        send([&](CProbe&) {
            SDDI::CSynchronousStorageDeviceCatalog catalog("Practical");
            const SDDI::CFolderHandle root = catalog.getRootFolder();
            if (root.isNull())
                return;
            std::vector<PCC::CCatalogNodeHandle> children;
            root->getSortedChildren(-1, true, children);
            for (const PCC::CCatalogNodeHandle& child : children)
            {
                auto* entry = dynamic_cast<PCC::CCatalogEntry*>(child.get());
                if (entry != nullptr && entry->getName() == name)
                    reader = catalog.openReader(SDDI::CEntryHandle(entry));
            }
        });
        return reader;
    }

    // Posts the load request of the entry ("2.xml": the zigzag) on the bus, as the sewing
    // screen does; whether the entry was found.
    bool requestLoad(const std::string& name)
    {
        const SDDI::CReaderHandle reader = practical(name);
        if (reader.isNull())
            return false;
        MSBI::IMsgBusMGR::findMsgBus()->sendMsg(new MSBI::CMsgSewLoadNewCombination(reader));
        OXF::waitAllIdle();
        return true;
    }

    // The processor's own sequence of the loaded combination, one pass, first command first.
    static Lines processorSequence()
    {
        Lines sequence;
        onSwc([&] {
            std::list<USP::CCommandPtr> commands;
            if (!SWC::getUspProcessor()->getNextCommands(commands, -1))
                return;
            // The list is newest first.
            for (auto it = commands.rbegin(); it != commands.rend(); ++it)
                sequence.push_back(commandText(**it));
        });
        return sequence;
    }

    // Presses the pedal at 0.8 (the slider at 185 asks for 61 %), waits for the armed circuit
    // and the start; the foot control's and the control's lines of the start.
    Lines pressPedal()
    {
        item("SsuSlider", 185);
        item("FootControlConnected", 1);
        OXF::stepMs(1500);
        m_probe->take();
        send([&](CProbe& p) { p.panel.send("FootControlSensor", 0.8); });
        int ms = 0;
        for (; ms < 400 && !USSI::CMsgUSSState::getLastActive(); ms += 10)
            OXF::stepMs(10);
        EXPECT_TRUE(USSI::CMsgUSSState::getLastActive());
        EXPECT_LE(ms, 100) << "the circuit armed within 100 ms";
        OXF::stepMs(600);
        // The foot control's set and the control's answers travel on different channels: their
        // order as the probe hears them is not fixed.
        return sorted(m_probe->take());
    }

    // Releases the pedal and waits for the stop; the lines of the stop.
    Lines releasePedal()
    {
        item("FootControlSensor", 0.0);
        Lines lines;
        for (int wait = 0; wait < 4000; wait += 100)
        {
            OXF::stepMs(100);
            for (std::string& line : m_probe->take())
                lines.push_back(std::move(line));
        }
        return sorted(lines);
    }

    CScreen m_screen;
    // Outlives the machine: the recorder is taken away in TearDown.
    CTakenCommands m_taken;
};

// Booted into Sewing/Default, the sewing controller sews: its mode changer has started the
// regular mode and its main drive made the sewing upper shaft control, which switched the foot
// control on (State 7).
TEST_F(SewingControllerRoad, TheBootedControllerSewsAndItsShaftControlSwitchesTheFootControlOn)
{
    ASSERT_TRUE(m_started);
    ASSERT_NE(manager(), nullptr);
    EXPECT_EQ(changerState(), "sewingWorking");
    EXPECT_TRUE(manager()->isInSewingMode());
    EXPECT_FALSE(manager()->isSilent());
    bool hasControl = false;
    onSwc([&] {
        auto* drive = dynamic_cast<SWC::CSwcMainDriveComposition*>(
            manager()->getModeChanger()->getSewingController()->getMainDrive());
        hasControl = drive != nullptr && drive->getUpperShaftControl() != nullptr;
    });
    EXPECT_TRUE(hasControl);
    EXPECT_NE(footControlState(), "inactive");
    EXPECT_NE(footControlState(), "none");
}

// The screen's load request over the bus: the bus client blocks the start while the stitch
// manager loads (LED 3 on, LED 4 off) and allows it again after (LED 3 off, LED 4 on), and the
// next period (333 ms) sends the whole combination's snapshot.
TEST_F(SewingControllerRoad, ALoadOverTheBusAllowsTheStartAndSendsTheWholeSnapshot)
{
    ASSERT_TRUE(m_started);
    OXF::stepMs(400);
    m_screen.take();
    m_probe->takePanel();

    const uint64_t asked = OXF::getTicks();
    ASSERT_TRUE(requestLoad("2.xml"));
    // The start is blocked before the load and allowed after it; the upper shaft control
    // shows each as its LED pattern.
    const Lines panel = m_probe->takePanel();
    ASSERT_GE(panel.size(), 6u);
    EXPECT_EQ(Lines(panel.begin(), panel.begin() + 3),
              (Lines{"start disabled", "led 3 on", "led 4 off"}));
    const auto blocked = std::find(panel.rbegin(), panel.rend(), "start disabled");
    const auto allowed = std::find(panel.rbegin(), panel.rend(), "start enabled");
    EXPECT_LT(allowed, blocked) << "allowed after the last block "
                                << ::testing::PrintToString(panel);
    EXPECT_EQ(Lines(panel.end() - 2, panel.end()), (Lines{"led 3 off", "led 4 on"}));
    EXPECT_FALSE(UMSI::CMsgUMSDisableStart::getLastSet()) << "the start is enabled";
    bool led = true;
    EXPECT_TRUE(KICI::CMsgKICActivateLED::getLEDState(3, led) && !led);
    EXPECT_TRUE(KICI::CMsgKICActivateLED::getLEDState(4, led) && led);

    OXF::stepMs(340);
    const std::vector<CScreen::SSnapshot> snapshots = m_screen.take();
    ASSERT_FALSE(snapshots.empty()) << "a snapshot within a period";
    EXPECT_TRUE(snapshots.front().complete);
    EXPECT_LE(snapshots.front().tick - asked, 34u) << "within 333 ms";
    // The processor holds the zigzag: its stitches swing left and right in turn.
    const Lines zigzag = processorSequence();
    ASSERT_GE(zigzag.size(), 2u);
    for (size_t k = 1; k < zigzag.size(); ++k)
        EXPECT_NE(zigzag[k], zigzag[k - 1]) << k;
}

// The sewing controller's set "SWC" publishes the feed's longest stitch, 5 mm, as
// SEW_SCALE_MEASURE_Y. The loaded zigzag's stitches step 0.4 mm in Y, so its segment's Y range
// is 0.4 and its scale ratio 5 / 0.4 = 12.5: its scale 1.0 publishes SEW_SCALE_Y 1.0 / 12.5 =
// 0.08, which the stitch-length display shows as 0.08 x 5 = 0.40 mm, the zigzag's own stitch.
// Without the measure the ratio is 1 and the display read 5.00.
TEST_F(SewingControllerRoad, TheFeedsMeasureGivesTheLoadedZigzagItsOwnStitchLength)
{
    ASSERT_TRUE(m_started);
    const PARI::CParameterPtr measure =
        PARI::CMsgPARParameterChanged::getLastParameter(PARI::SEW_SCALE_MEASURE_Y);
    ASSERT_TRUE(PARI::CParameter::hasValue(measure, PARI::TEMP, true));
    EXPECT_EQ(measure->getValue(PARI::TEMP, true)->getDouble(), 5.0);
    ASSERT_NE(measure->getMax(), nullptr);
    EXPECT_EQ(measure->getMax()->getDouble(), 5.0);

    OXF::stepMs(400);
    ASSERT_TRUE(requestLoad("2.xml"));
    OXF::stepMs(340);
    const PARI::CParameterPtr scale =
        PARI::CMsgPARParameterChanged::getLastParameter(PARI::SEW_SCALE_Y);
    ASSERT_TRUE(PARI::CParameter::hasValue(scale, PARI::TEMP, true));
    const double value = scale->getValue(PARI::TEMP, true)->getDouble();
    EXPECT_NEAR(value, 0.08, 1e-4) << "single precision";
    EXPECT_NEAR(value * measure->getMax()->getDouble(), 0.4, 1e-3);
}

// The pedal at 0.8 with the slider at 185 asks for 61 % (see the upper shaft control's road):
// (1200 - 5) x 61 / 100 + 5 = 733 rpm. While the machine runs the snapshots are off and a load
// request is dropped; for 100 turns the stitch production takes one command a turn, the
// processor's own zigzag in order. The release stops the shaft in "USC_NeedleStopTop" (encoder
// counts 140..4 of 144) at PosSpeed 25 rpm, and the snapshots come back.
TEST_F(SewingControllerRoad, ThePedalSewsTheLoadedZigzagAndTheReleaseStopsTheNeedleAtTheTop)
{
    ASSERT_TRUE(m_started);
    ASSERT_TRUE(requestLoad("2.xml"));
    EXPECT_FALSE(UMSI::CMsgUMSDisableStart::getLastSet()) << "the start is enabled";
    const Lines zigzag = processorSequence();
    ASSERT_GE(zigzag.size(), 2u);
    onSwc([&] { SWC::CSwcCoordDistributor::setTakenCommandRecorder(&m_taken); });
    EXPECT_EQ(busClientState(), "SnapshotEnabled");

    m_probe->takeEntries();
    m_probe->takeConditions();
    EXPECT_EQ(pressPedal(), (Lines{"move - v733", "result 1", "set 1/61"}));
    // The start checks the condition set that the regular sewing mode set, then asserts it
    // while the machine runs; the condition manager answers on its own channel.
    EXPECT_EQ(sorted(m_probe->takeConditions()),
              (Lines{"check SWC_SewingMode", "check+assert SWC_SewingMode",
                     "result SWC_SewingMode ok", "result SWC_SewingMode ok"}));
    EXPECT_EQ(UMSI::CMsgUMSDriveState::getLastState(), 1);
    EXPECT_TRUE(isMachineRunning());
    EXPECT_EQ(busClientState(), "SnapshotDisabled");

    // A load request while the machine runs is dropped: the start is not blocked.
    m_probe->takePanel();
    m_screen.take();
    ASSERT_TRUE(requestLoad("1.xml"));
    OXF::stepMs(1000);
    EXPECT_EQ(m_probe->takePanel(), Lines{});
    EXPECT_TRUE(m_screen.take().empty()) << "no snapshot while the machine runs";

    // The first stitches after the start are the start's own (x 3.5, 0, 3.5), which the
    // processor's sequence does not hold; from the sixth turn on, 100 turns and the commands
    // taken meanwhile.
    size_t started = 0;
    for (int ms = 0; ms < 10000 && started < 5; ms += 100)
    {
        OXF::stepMs(100);
        started += m_probe->takeEntries().size();
    }
    static_cast<void>(m_taken.take());
    size_t turns = 0;
    for (int ms = 0; ms < 120000 && turns < 100; ms += 100)
    {
        OXF::stepMs(100);
        turns += m_probe->takeEntries().size();
    }
    const Lines sewn = m_taken.take();
    EXPECT_GT(t52road::graph("aoMainMotor"), 0.0) << "the motor output drives";
    ASSERT_GE(turns, 100u);
    EXPECT_TRUE(isMachineRunning());
    EXPECT_LE(std::max(sewn.size(), turns) - std::min(sewn.size(), turns), 1u)
        << sewn.size() << " commands in " << turns << " turns";
    // The commands follow the processor's sequence round and round.
    ASSERT_FALSE(sewn.empty());
    const auto first = std::find(zigzag.begin(), zigzag.end(), sewn.front());
    ASSERT_NE(first, zigzag.end()) << sewn.front() << " " << ::testing::PrintToString(zigzag);
    size_t at = static_cast<size_t>(first - zigzag.begin());
    Lines expected;
    for (size_t i = 0; i < sewn.size(); ++i)
        expected.push_back(zigzag[(at + i) % zigzag.size()]);
    EXPECT_EQ(sewn, expected);

    EXPECT_EQ(releasePedal(), (Lines{"move USC_NeedleStopTop v25", "result 8", "set 0/0"}));
    const int32_t position = t52road::shaftPosition();
    EXPECT_TRUE(position >= 140 || position <= 4) << position;
    EXPECT_FALSE(isMachineRunning());
    EXPECT_EQ(t52road::graph("aoMainMotor"), 0.0) << "the motor output is off";
    EXPECT_EQ(busClientState(), "SnapshotEnabled");
    m_probe->takeEntries();
    OXF::stepMs(1000);
    EXPECT_TRUE(m_probe->takeEntries().empty()) << "the shaft stands";
    EXPECT_EQ(processorSequence(), zigzag) << "the request while running loaded nothing";
}

// The system's own mode changes: Setup makes the controller silent and Sewing/UserSewing
// brings it back in the same mode; Embroidery stops the mode and writes the loaded zigzag as
// "Sew-Stitch-Monochrome" into "MyDesign"; the termination request then stops no further mode
// and ends the controller.
TEST_F(SewingControllerRoad, SetupSilencesUserSewingSewsAgainAndEmbroideryExportsTheZigzag)
{
    ASSERT_TRUE(m_started);
    ASSERT_TRUE(requestLoad("2.xml"));
    OXF::stepMs(400);

    // The setup screen's main menu, once shown, asks for Setup/Idle.
    changeMode(SYMI::Setup, SYMI::Default);
    ASSERT_TRUE(systemMode() == std::to_string(SYMI::Setup) + "/" + std::to_string(SYMI::Default) ||
                systemMode() == std::to_string(SYMI::Setup) + "/" + std::to_string(SYMI::Idle))
        << systemMode();
    EXPECT_EQ(changerState(), "SewingSilent");
    EXPECT_TRUE(manager()->isSilent());
    EXPECT_TRUE(manager()->isInSewingMode());

    changeMode(SYMI::Sewing, SYMI::UserSewing);
    ASSERT_EQ(systemMode(), std::to_string(SYMI::Sewing) + "/" + std::to_string(SYMI::UserSewing));
    EXPECT_EQ(changerState(), "sewingWorking");
    EXPECT_FALSE(manager()->isSilent());

    const std::filesystem::path design =
        m_machine.data() /
        "V/EBY_DATA/INTERN_EBY_DESIGNS/EmbroideryUserDesigns/MyDesign/Sew-Stitch-Monochrome";
    EXPECT_FALSE(std::filesystem::exists(design));
    changeMode(SYMI::Embroidery, SYMI::Default);
    ASSERT_EQ(systemMode(), std::to_string(SYMI::Embroidery) + "/" + std::to_string(SYMI::Default));
    EXPECT_EQ(changerState(), "readyForModeChange");
    EXPECT_FALSE(manager()->isInSewingMode());
    ASSERT_TRUE(std::filesystem::exists(design));
    EXPECT_GT(std::filesystem::file_size(design), 0u);
    // The design's stitch records (two signed bytes, 0.1 mm, Y the other way): the zigzag's
    // swings of 5 mm left and right, 0.4 mm forward each, between the records of each
    // repetition's start (0, 0); the end record last.
    std::ifstream in(design, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size() % 2, 0u);
    ASSERT_GE(bytes.size(), 12u);
    Lines swings;
    for (size_t at = 0; at + 2 < bytes.size(); at += 2)
    {
        const int x = static_cast<signed char>(bytes[at]);
        const int y = static_cast<signed char>(bytes[at + 1]);
        if (x != 0 || y != 0)
            swings.push_back(std::to_string(x) + " " + std::to_string(y));
    }
    ASSERT_GE(swings.size(), 4u);
    for (size_t k = 0; k < swings.size(); ++k)
        EXPECT_EQ(swings[k], k % 2 == 0 ? "50 -4" : "-50 -4") << k;
}

// Termination from sewing, as the controller's parts see it: leaving "sewingWorking" takes the
// immediately-before-start registration, the conditions and the main drive away; stopping the
// mode (the termination step) releases the drive's restrictions and takes the bus client off the
// bus; only then, at the termination proper, the facade goes with its function-chain securing.
// The machine ends.
TEST_F(SewingControllerRoad, TerminationLeavesSewingThenStopsTheModeThenDeletesTheFacade)
{
    ASSERT_TRUE(m_started);
    EXPECT_EQ(changerState(), "sewingWorking");
    // The probe and the screen go first, as they would with the machine's own end.
    m_thread->run([this] { m_probe.reset(); });
    m_thread.reset();
    m_screen.unregisterFromMsgBus();
    SWC::CSwcCallLog::setRecording(true);
    t52process::terminateMachine();
    m_started = false;
    const Lines log = SWC::CSwcCallLog::take();
    SWC::CSwcCallLog::setRecording(false);
    EXPECT_FALSE(SYM::CSystemMGR::hasInstance());

    // Each line in order after the one before.
    const Lines order = {"MainDrive.doUnregisterImmediatelyBeforeStart",
                         "MainDrive.doRevokeConditions",
                         "MainDrive.doUnregisterMainDrive",
                         "MainDrive.doRevokeAllRestrictions",
                         "BusClient.disallowMessages",
                         "FunctionChain.evSwcCancelFunctionChainSecuring"};
    auto at = log.begin();
    for (const std::string& line : order)
    {
        at = std::find(at, log.end(), line);
        ASSERT_NE(at, log.end()) << line << " in order in " << ::testing::PrintToString(log);
    }
}

// The pedal asks for 733 rpm. The straight stitch ("1.xml") keeps the needle where it is, and the
// shaft turns at the pedal's speed: 3 s give 733 x 3 / 60 = 36.7 turns. The zigzag ("2.xml")
// swings the needle 5 mm each stitch: the sewing controller hands the needle that longest stroke,
// at 64 steps a millimetre 320 steps, and the needle asks the drive to keep "NPX_EnableThin" (57
// of 144 positions) open as long as its ramp needs for 321 steps, 33209 us, 35509 with the
// allowance. The minimum-time manager holds the shaft at ((57 x 6000000) / (144 x 35509)) x 10 =
// 660 rpm: 660 x 3 / 60 = 33 turns in 3 s, 32 when they begin just after an entry, fewer than the
// straight stitch's.
TEST_F(SewingControllerRoad, TheZigzagsNeedleSwingHoldsTheShaftBelowThePedalsSpeed)
{
    ASSERT_TRUE(m_started);
    const auto turnsIn3s = [this](const char* entry) -> size_t {
        EXPECT_TRUE(requestLoad(entry));
        EXPECT_FALSE(UMSI::CMsgUMSDisableStart::getLastSet()) << "the start is enabled";
        EXPECT_EQ(pressPedal(), (Lines{"move - v733", "result 1", "set 1/61"})) << entry;
        OXF::stepMs(2000); // past the start and its first stitches
        m_probe->takeEntries();
        OXF::stepMs(3000);
        const size_t turns = m_probe->takeEntries().size();
        EXPECT_EQ(releasePedal(), (Lines{"move USC_NeedleStopTop v25", "result 8", "set 0/0"}))
            << entry;
        return turns;
    };
    const size_t straight = turnsIn3s("1.xml");
    EXPECT_GE(straight, 33u);
    EXPECT_LE(straight, 38u);
    const size_t zigzag = turnsIn3s("2.xml");
    EXPECT_GE(zigzag, 32u) << "the swing's window allows 660 rpm";
    EXPECT_LT(zigzag, straight);
}

} // namespace SewingControllerRoad
