// The sewing controller on the whole machine booted in this process on the virtual clock: the
// real sewing controller boots into Sewing, its main drive makes the sewing upper shaft control,
// and a press on the emulator's foot control starts the shaft through the real foot control,
// upper shaft security, condition manager and main shaft drive, while the sewing controller
// clocks the zigzag its stitch manager loaded from the storage device "Practical". The test
// plays the operator on the emulator's panel items and listens to the messages between the
// foot control, the upper shaft control and the drive.
#include "main_shaft/UMSI/CMsgUMSDisableStart.h"
#include "main_shaft/UMSI/CMsgUMSDriveState.h"
#include "main_shaft/UMSI/CMsgUMSMoveToWindow.h"
#include "main_shaft/UMSI/CMsgUMSPositionWindowReached.h"
#include "persistence/PCC/CCatalogEntry.h"
#include "persistence/PCC/CCatalogFolder.h"
#include "persistence/SDDI/CDeviceCatalogReader.h"
#include "persistence/SDDI/CSynchronousStorageDeviceCatalog.h"
#include "sensors_inputs/MSSI/CMsgMSSResult.h"
#include "sensors_inputs/MSSI/CMsgMSSSet.h"
#include "sensors_inputs/MSSQD5/CManualSpeedSensor.h"
#include "sensors_inputs/MSSQD5/CManualSpeedSensorMGR.h"
#include "sewing_control/SWC/CStitchManager.h"
#include "sewing_production/SWC/CSwcMainDriveComposition.h"
#include "tests/RoadTestSupport.h"
#include "upper_shaft/USSI/CMsgUSSState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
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

// What passes between the foot control, the upper shaft control and the drive: "set <State>/
// <Value>" (foot control to control), "result <State>" (control to foot control), "move <window
// or -> v<Speed>" (control to drive); and the ticks at which the shaft entered the needle's top
// window.
class CProbe : public MSSI::CMsgMSSResult::CMsgMSSResultReceiver,
               public MSSI::CMsgMSSSet::CMsgMSSSetReceiver,
               public UMSI::CMsgUMSMoveToWindow::CMsgUMSMoveToWindowReceiver,
               public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver
{
public:
    CProbe() { registerWindow(NEEDLE_TOP); }

    using MSSI::CMsgMSSResult::CMsgMSSResultReceiver::receive;
    using MSSI::CMsgMSSSet::CMsgMSSSetReceiver::receive;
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

    Lines take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_lines, {});
    }
    std::vector<uint64_t> takeEntries()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_entries, {});
    }

    PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender panel;

private:
    void add(std::string line)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(std::move(line));
    }

    std::mutex m_mutex;
    Lines m_lines;
    std::vector<uint64_t> m_entries;
};

// Disabled while the manager table still boots the sewing controller's placeholder: the real
// manager, booted, also drives the axes and the screens that the roads of the other subsystems
// expect idle, and those roads are adapted first.
class SewingControllerRoad : public t52road::CProbedMachineTest<CProbe>
{
protected:
    // Sets a panel item, then lets the foot control's pollers (200 ms) read it.
    void item(const char* name, double value)
    {
        send([&](CProbe& p) { p.panel.send(name, value); });
        OXF::stepMs(400);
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

    // Loads the entry "2.xml" of the device "Practical" (the zigzag) through the stitch manager,
    // as the bus client does for a load request; whether it was loaded.
    bool loadZigzag()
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
                if (entry != nullptr && entry->getName() == "2.xml")
                    reader = catalog.openReader(SDDI::CEntryHandle(entry));
            }
        });
        if (reader.isNull())
            return false;
        bool loaded = false;
        onSwc([&] {
            SWC::CSwcModeChanger* changer = manager()->getModeChanger();
            loaded = manager()->getStitchManager()->loadNewCombination(
                reader, changer->getSewingController());
        });
        return loaded;
    }
};

// Booted into Sewing/Default, the sewing controller sews: its mode changer has started the
// regular mode and its main drive made the sewing upper shaft control, which switched the foot
// control on (State 7).
TEST_F(SewingControllerRoad,
       DISABLED_TheBootedControllerSewsAndItsShaftControlSwitchesTheFootControlOn)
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

// The pedal at 0.8 with the slider at 185 asks for 61 % (see the upper shaft control's road):
// (1200 - 5) x 61 / 100 + 5 = 733 rpm. The release stops the shaft in "USC_NeedleStopTop"
// (encoder counts 140..4 of 144) at PosSpeed 25 rpm.
TEST_F(SewingControllerRoad,
       DISABLED_ThePedalSewsTheLoadedZigzagAndTheReleaseStopsTheNeedleAtTheTop)
{
    ASSERT_TRUE(m_started);
    ASSERT_TRUE(loadZigzag());
    EXPECT_FALSE(UMSI::CMsgUMSDisableStart::getLastSet()) << "the start is enabled";
    item("SsuSlider", 185);
    item("FootControlConnected", 1);
    OXF::stepMs(1500);
    m_probe->take();
    m_probe->takeEntries();

    // The pedal arms the safety circuit; the press reaches the control once it is armed.
    send([&](CProbe& p) { p.panel.send("FootControlSensor", 0.8); });
    int ms = 0;
    for (; ms < 400 && !USSI::CMsgUSSState::getLastActive(); ms += 10)
        OXF::stepMs(10);
    EXPECT_TRUE(USSI::CMsgUSSState::getLastActive());
    OXF::stepMs(600);
    // The foot control's set and the control's answers travel on different channels: their
    // order as the probe hears them is not fixed.
    Lines lines = sorted(m_probe->take());
    EXPECT_EQ(lines, (Lines{"move - v733", "result 1", "set 1/61"}));
    EXPECT_EQ(UMSI::CMsgUMSDriveState::getLastState(), 1);
    EXPECT_TRUE(isMachineRunning());
    m_probe->takeEntries();
    OXF::stepMs(3000);
    // The drive turns the shaft on, slower than the pedal asks while the zigzag is sewn (between
    // about one and four turns a second), the needle at the top once a turn.
    const std::vector<uint64_t> entries = m_probe->takeEntries();
    EXPECT_GE(entries.size(), 2u);
    EXPECT_TRUE(isMachineRunning());

    item("FootControlSensor", 0.0);
    lines.clear();
    for (int wait = 0; wait < 4000; wait += 100)
    {
        OXF::stepMs(100);
        for (std::string& line : m_probe->take())
            lines.push_back(std::move(line));
    }
    EXPECT_EQ(sorted(lines), (Lines{"move USC_NeedleStopTop v25", "result 8", "set 0/0"}));
    const int32_t position = t52road::shaftPosition();
    EXPECT_TRUE(position >= 140 || position <= 4) << position;
    EXPECT_FALSE(isMachineRunning());
    m_probe->takeEntries();
    OXF::stepMs(1000);
    EXPECT_TRUE(m_probe->takeEntries().empty()) << "the shaft stands";
}

} // namespace SewingControllerRoad
