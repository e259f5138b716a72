// The stitch-regulator foot on the machine booted in this process, in virtual time, with the
// real "ASL" subsystem and the emulated foot on "uartZlt": the availability poll without a foot,
// a foot attached through the emulator's item "ZltConnected" right after the boot (so that the
// process's first availability report is the foot's), its initialisation, the mode poll, sewing
// requests as the upper shaft control sends them, and the sensor test of the service program.
// The requests the foot is written are logged by the emulated point with the tick of each.
//
// Expected request sequences, from the foot's protocol as the controller drives it:
// - no foot: the mode query 'J' is written three times (the first try and two repeats after
//   the 100 ms reply timeout each), then the timeout reports no foot; the next query follows
//   1000 ms after the one before, as the availability poll is periodic;
// - a foot in its bootloader: the mode query is answered 'p'; the initialisation reads 'E', 'B',
//   'H', asks 'J' ('p'), reads 'E' again, starts the application 'Z', asks 'J' ('a') and reads
//   the resolutions 'K' and 'Y' until four equal readings each (ZLT_RESOLUTION_RETRY_MAX 3 of
//   the shipped configuration); then the service information 'B', 'E', 'H', 50 ms, 'C', 'N',
//   'D'; then the mode is polled every 200 ms after the answer before.
#include "tests/RoadTestSupport.h"

#include "emulator/PFE/CZltOutputPoint.h"
#include "emulator/PFEI/CMsgPFEChangeItemValue.h"
#include "io/IOPI/IIOPointMGR.h"
#include "machine_control/MACI/CMsgMACChangeSystemMode.h"
#include "machine_control/MACI/CMsgMACLockSystemMode.h"
#include "machine_control/MACI/CMsgMACRequestedSystemModeNotSet.h"
#include "machine_control/MACI/CMsgMACSystemModeChanged.h"
#include "machine_control/MACI/CMsgMACUnlockAndChangeToPreviousSystemMode.h"
#include "main_shaft/UMSI/CMsgUMSMoveToWindow.h"
#include "main_shaft/UMSI/CMsgUMSResult.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterLayer.h"
#include "runtime/MSBI/CMsgSrcCommand.h"
#include "runtime/MSBI/IMsgBus.h"
#include "runtime/MSBI/IMsgBusMGR.h"
#include "runtime/SYMI/ERunModes.h"
#include "stitch_regulator/ASLI/CMsgASLRange.h"
#include "stitch_regulator/ASLI/CMsgASLSew.h"
#include "stitch_regulator/ASLI/CMsgASLSewResult.h"
#include "ui_utilities/UICI/CMsgUICMessageBoxShow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

// Named: the test sources of this program share unity batches.
namespace StitchRegulatorRoadTest
{

using Lines = std::vector<std::string>;

constexpr int FOOT_INSTALLED = 248;

// What the test sees of the machine, on the probe's thread; every receiver logs one line.
class CFootProbe : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                   public ASLI::CMsgASLRange::CMsgASLRangeReceiver,
                   public ASLI::CMsgASLSewResult::CMsgASLSewResultReceiver,
                   public UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowReceiver,
                   public MACI::CMsgMACLockSystemMode::CMsgMACLockSystemModeReceiver,
                   public UMSI::CMsgUMSMoveToWindow::CMsgUMSMoveToWindowReceiver,
                   public UMSI::CMsgUMSResult::CMsgUMSResultReceiver
{
public:
    CFootProbe()
    {
        subscribe(FOOT_INSTALLED, true);
        for (int id = 441; id <= 448; ++id)
            subscribe(id, true);
        for (int id = 245; id <= 247; ++id)
            subscribe(id, true);
    }
    using ASLI::CMsgASLRange::CMsgASLRangeReceiver::receive;
    using ASLI::CMsgASLSewResult::CMsgASLSewResultReceiver::receive;
    using MACI::CMsgMACLockSystemMode::CMsgMACLockSystemModeReceiver::receive;
    using PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::receive;
    using UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowReceiver::receive;
    using UMSI::CMsgUMSMoveToWindow::CMsgUMSMoveToWindowReceiver::receive;
    using UMSI::CMsgUMSResult::CMsgUMSResultReceiver::receive;
    void receive(const UMSI::CMsgUMSResult& m) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        driveResults.push_back(std::to_string(m.getState()) + "/" + std::to_string(m.getReason()));
    }
    void receive(const PARI::CMsgPARParameterChanged& m) override
    {
        const PARI::CParameterPtr p = m.getParameter();
        if (p->getId() >= 245 && p->getId() <= 247)
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++positions;
            return;
        }
        std::string line = "parameter " + std::to_string(p->getId());
        if (p->getId() == FOOT_INSTALLED)
            line += p->getValue(PARI::TEMP, true)->getBool() ? " true" : " false";
        add(line);
    }
    void receive(const ASLI::CMsgASLRange& m) override
    {
        add("range " + std::to_string(m.getStitchLengthMin()) + " " +
            std::to_string(m.getStitchLengthMax()));
    }
    void receive(const ASLI::CMsgASLSewResult& m) override
    {
        add("result " + std::to_string(m.getResult()) + " id " + std::to_string(m.getId()));
    }
    void receive(const UICI::CMsgUICMessageBoxShow& m) override
    {
        add("box " + std::to_string(m.getBoxType()) + " " + m.getText());
    }
    void receive(const MACI::CMsgMACLockSystemMode& m) override
    {
        add(std::string("lock ") + (m.getLock() ? "on" : "off"));
    }
    void receive(const UMSI::CMsgUMSMoveToWindow& m) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m.getWindowName().empty())
            ++speedMoves;
        else
            m_lines.push_back("move " + m.getWindowName());
    }

    Lines take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_lines, {});
    }
    int takeSpeedMoves()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(speedMoves, 0);
    }
    int takePositions()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(positions, 0);
    }

    ASLI::CMsgASLSew::CMsgASLSewSender sew;
    PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender item;
    MACI::CMsgMACChangeSystemMode::CMsgMACChangeSystemModeSender mode;

private:
    void add(std::string line)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(std::move(line));
    }
    std::mutex m_mutex;
    Lines m_lines;
    int speedMoves = 0;

public:
    std::vector<std::string> driveResults;
    int positions = 0;
};

class StitchRegulatorRoad : public t52process::CBootedMachineTest
{
protected:
    void SetUp() override
    {
        // Every foot starts in its bootloader.
        PFE::CZltOutputPoint::setApplicationMode(false);
        CBootedMachineTest::SetUp();
        if (!m_started)
            return;
        m_thread = std::make_unique<MSGITest::CTestThread>("RoadProbe", 0);
        THM::CThreadMGR::getInstance()->registerThread(m_thread->get(), "RoadProbe");
        m_thread->run([this] { m_probe = std::make_unique<CFootProbe>(); });
        m_foot = dynamic_cast<PFE::CZltOutputPoint*>(
            IOPI::IIOPointMGR::getInstance()->getIOPoint("uartZlt"));
        ASSERT_NE(m_foot, nullptr);
        m_foot->setRequestLog([this](const std::string& request) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_requests.emplace_back(OXF::getTicks(), request);
        });
    }

    void TearDown() override
    {
        if (m_foot != nullptr)
            m_foot->setRequestLog({});
        if (m_thread)
        {
            m_thread->run([this] { m_probe.reset(); });
            m_thread.reset();
        }
        CBootedMachineTest::TearDown();
    }

    void send(const std::function<void(CFootProbe&)>& fn)
    {
        m_thread->run([&] { fn(*m_probe); });
        OXF::waitAllIdle();
    }
    void setItem(const char* item, double value)
    {
        send([&](CFootProbe& p) { p.item.send(item, value); });
    }
    // The foot's sensor counts in micrometres per count (the emulated foot reports whole counts).
    void attachFoot(double resolution = 1000.0)
    {
        setItem("ZltResolutionX", resolution);
        setItem("ZltResolutionY", resolution);
        setItem("ZltConnected", 1.0);
    }

    // The requests written since the last call, each as "+ms request" after the one before
    // (the first after `since`).
    std::vector<std::pair<uint64_t, std::string>> takeRequests()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_requests, {});
    }
    // How many requests were written since the last take (they stay for it).
    std::size_t pendingRequests()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests.size();
    }
    static Lines letters(const std::vector<std::pair<uint64_t, std::string>>& requests)
    {
        Lines out;
        for (const auto& r : requests)
            out.push_back(r.second);
        return out;
    }

    // Whether "no foot" is the last published state of the foot (the boot's first query, or a
    // poll, timed out).
    static bool noFootPublished()
    {
        const PARI::CParameterPtr parameter =
            PARI::CMsgPARParameterChanged::getLastParameter(FOOT_INSTALLED);
        const PARI::CVariant* value =
            parameter.isNull() ? nullptr : parameter->getValue(PARI::TEMP, true);
        return value != nullptr && !value->getBool();
    }
    // Steps until the foot is reported missing (at most 2 s); the report may have come while
    // the machine booted, before the probe was made.
    bool waitForNoFoot()
    {
        for (int tick = 0; tick < 200 && !noFootPublished(); ++tick)
            OXF::stepTicks(1);
        return noFootPublished();
    }

    static std::string systemMode()
    {
        int32_t runMode = -1;
        int32_t subMode = -1;
        MACI::CMsgMACSystemModeChanged::getLastSystemMode(runMode, subMode);
        return std::to_string(runMode) + "/" + std::to_string(subMode);
    }

    std::unique_ptr<MSGITest::CTestThread> m_thread;
    std::unique_ptr<CFootProbe> m_probe;
    PFE::CZltOutputPoint* m_foot = nullptr;
    std::mutex m_mutex;
    std::vector<std::pair<uint64_t, std::string>> m_requests;
};

TEST_F(StitchRegulatorRoad, WithoutAFootTheModeIsAskedEverySecondAndNoFootIsPublishedOnce)
{
    // The first query (written while booting) has timed out: no foot, said at most once so far
    // (the boot's steppers may still have been calibrating when it was said).
    ASSERT_TRUE(waitForNoFoot());
    const Lines said = m_probe->take();
    EXPECT_LE(said.size(), 1u) << ::testing::PrintToString(said);
    EXPECT_EQ(std::count(said.begin(), said.end(), "parameter 248 false"),
              static_cast<std::ptrdiff_t>(said.size()));
    takeRequests();

    // From the next poll's first try: three polls, the fourth 3000 ms after it.
    for (int tick = 0; tick < 150 && pendingRequests() == 0; ++tick)
        OXF::stepTicks(1);
    OXF::stepMs(2900);
    const auto requests = takeRequests();
    ASSERT_EQ(letters(requests), Lines(9, "J")) << "three polls of three tries";
    for (std::size_t i = 0; i + 3 < requests.size(); i += 3)
        EXPECT_EQ(requests[i + 3].first - requests[i].first, 100u) << "poll " << i / 3;
    for (std::size_t i = 0; i < requests.size(); i += 3)
    {
        EXPECT_GE(requests[i + 1].first - requests[i].first, 10u);
        EXPECT_LE(requests[i + 2].first - requests[i].first, 25u);
    }
    // Nothing else is published while nothing changes, and the machine stays in Sewing.
    EXPECT_EQ(m_probe->take(), Lines{});
    EXPECT_EQ(systemMode(), "0/0");
}

// The foot, attached right after the boot, answers the next query. The boot's own query has
// timed out by then (the boot's stepper calibrations take longer than its tries), so the
// process's first availability report was "no foot".
TEST_F(StitchRegulatorRoad, AnAttachedFootIsInitialisedPublishedAndThenPolledEvery200Ms)
{
    ASSERT_TRUE(waitForNoFoot());
    attachFoot();
    OXF::stepMs(1000);
    // The first request seen is the next poll's query.
    const Lines initialisation = {"J", "E", "B", "H", "J", "E", "Z", "J", "K", "K", "K",
                                  "K", "Y", "Y", "Y", "Y", "B", "E", "H", "C", "N", "D"};
    const Lines requests = letters(takeRequests());
    ASSERT_GE(requests.size(), initialisation.size());
    EXPECT_EQ(Lines(requests.begin(),
                    requests.begin() + static_cast<std::ptrdiff_t>(initialisation.size())),
              initialisation);

    // Installed, the range once (the process's first availability report was "no foot"), the
    // six service values; the versions the initialisation read come first.
    Lines seen = m_probe->take();
    const auto installed = std::find(seen.begin(), seen.end(), "parameter 248 true");
    ASSERT_NE(installed, seen.end()) << ::testing::PrintToString(seen);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "parameter 248 true"), 1);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "parameter 248 false"), 0);
    ASSERT_GE(seen.end() - installed, 8);
    const Lines afterInstalled(installed + 1, installed + 8);
    EXPECT_EQ(afterInstalled,
              (Lines{"range 1000 6000", "parameter 444", "parameter 445", "parameter 448",
                     "parameter 442", "parameter 441", "parameter 443"}));

    // From then on the mode query every 200 ms after the answer before.
    takeRequests();
    OXF::stepMs(2000);
    const auto polls = takeRequests();
    ASSERT_GE(polls.size(), 9u);
    ASSERT_LE(polls.size(), 10u);
    for (std::size_t i = 0; i < polls.size(); ++i)
    {
        EXPECT_EQ(polls[i].second, "J");
        if (i > 0)
        {
            EXPECT_EQ(polls[i].first - polls[i - 1].first, 20u) << "poll " << i;
        }
    }

    // The machine controller saw the foot and entered StitchRegulator/6.
    EXPECT_EQ(systemMode(), std::to_string(SYMI::StitchRegulator) + "/" +
                                std::to_string(SYMI::StitchRegulatorZLTSewing));
}

TEST_F(StitchRegulatorRoad, AFootFoundInItsBootloaderWhilePolledIsInitialisedAgain)
{
    attachFoot();
    OXF::stepMs(1000);
    m_probe->take();
    takeRequests();
    PFE::CZltOutputPoint::setApplicationMode(false);
    OXF::stepMs(300);
    const Lines again = {"J", "E", "B", "H", "J", "E", "Z", "J", "K", "K", "K",
                         "K", "Y", "Y", "Y", "Y", "B", "E", "H", "C", "N", "D"};
    Lines requests = letters(takeRequests());
    ASSERT_GE(requests.size(), again.size());
    EXPECT_EQ(Lines(requests.begin(), requests.begin() + static_cast<std::ptrdiff_t>(again.size())),
              again);
    // Still installed: nothing to publish of the flag, the range again.
    const Lines seen = m_probe->take();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "range 1000 6000"), 1);
    EXPECT_EQ(std::count_if(seen.begin(), seen.end(),
                            [](const std::string& l) { return l.rfind("parameter 248", 0) == 0; }),
              0);
}

TEST_F(StitchRegulatorRoad, RequestsThatCannotBeServedAreAnsweredAtOnce)
{
    // No foot: Command 1 is answered with Result 1 and the check-foot box; a Command outside
    // 0 to 3 is answered with Result 1 and the machine goes on.
    OXF::stepMs(500);
    m_probe->take();
    uint32_t start = 0;
    uint32_t bad = 0;
    send([&](CFootProbe& p) { start = p.sew.send(ASLI::CMsgASLSew::eStartSewing); });
    send([&](CFootProbe& p) { bad = p.sew.send(7); });
    OXF::stepTicks(1);
    EXPECT_EQ(m_probe->take(),
              (Lines{"result 1 id " + std::to_string(start),
                     "box 1 Please check the stitch regulator foot and its connection.",
                     "result 1 id " + std::to_string(bad)}));
    OXF::stepMs(1000);
    EXPECT_FALSE(letters(takeRequests()).empty()) << "the poll goes on";
}

// The seam: the test plays the upper shaft control of the stitch-regulator sub-mode.
TEST_F(StitchRegulatorRoad, ASeamFollowsTheFabricAndItsStopIsAnsweredOnceWithTheLockReleased)
{
    attachFoot(10.0);
    OXF::stepMs(1000);
    ASSERT_EQ(systemMode(), std::to_string(SYMI::StitchRegulator) + "/" +
                                std::to_string(SYMI::StitchRegulatorZLTSewing));
    m_probe->take();
    ASSERT_TRUE(t52road::armSecurity(*m_thread));

    uint32_t start = 0;
    send([&](CFootProbe& p) { start = p.sew.send(ASLI::CMsgASLSew::eStartSewing); });
    // The fabric moves 0.02 mm a tick (2 mm/s), two counts of the foot's 10 micrometres.
    double fabric = 0.0;
    const int32_t before = t52road::shaftPosition();
    for (int tick = 0; tick < 300; ++tick)
    {
        fabric += 0.02;
        setItem("FabricPositionY", fabric);
        OXF::stepTicks(1);
    }
    EXPECT_EQ(m_probe->take(), Lines{"lock on"});
    EXPECT_GT(m_probe->takeSpeedMoves(), 0);
    EXPECT_NE(t52road::shaftPosition(), before) << "the speed moves turned the shaft";

    uint32_t stop = 0;
    send([&](CFootProbe& p) { stop = p.sew.send(ASLI::CMsgASLSew::eStopSewing); });
    Lines seen;
    for (int tick = 0; tick < 500 && std::find(seen.begin(), seen.end(), "lock off") == seen.end();
         ++tick)
    {
        OXF::stepTicks(1);
        const Lines more = m_probe->take();
        seen.insert(seen.end(), more.begin(), more.end());
    }
    OXF::stepMs(1000);
    const Lines after = m_probe->take();
    seen.insert(seen.end(), after.begin(), after.end());
    EXPECT_EQ(seen, (Lines{"move USC_NeedleStopBottom", "move USCT_BigWindow",
                           "result 1 id " + std::to_string(stop), "lock off"}))
        << "start was " << start;
}

TEST_F(StitchRegulatorRoad, TheServiceSensorTestRunsOnBusCommandsUntilTheModeChanges)
{
    attachFoot(10.0);
    OXF::stepMs(1000);
    send([](CFootProbe& p) { p.mode.send(SYMI::Service, SYMI::SensorZLT); });
    OXF::stepMs(500);
    ASSERT_EQ(systemMode(), std::to_string(SYMI::Service) + "/" + std::to_string(SYMI::SensorZLT));
    m_probe->take();
    m_probe->takePositions();
    EXPECT_EQ(t52road::graph("uartZlt"), 0.0) << "the LED is off before the test starts";

    MSBI::IMsgBusMGR::getInstance()->getMsgBus()->sendMsg(
        new MSBI::CMsgSrcCommand(MSBI::CMsgSrcCommand::eStart));
    OXF::waitAllIdle();
    double fabric = 0.0;
    for (int tick = 0; tick < 100; ++tick)
    {
        fabric += 0.02;
        setItem("FabricPositionY", fabric);
        OXF::stepTicks(1);
    }
    EXPECT_EQ(t52road::graph("uartZlt"), 1.0) << "the LED is on";
    EXPECT_GT(m_probe->takePositions(), 3) << "positions are published as the fabric moves";

    send([](CFootProbe& p) { p.mode.send(SYMI::Sewing, SYMI::Default); });
    OXF::stepMs(500);
    EXPECT_EQ(t52road::graph("uartZlt"), 0.0) << "the mode change switched the LED off";
}

// ---- the automatic firmware update ----

// The machine controller's side of the update and the boxes shown, one line each.
class CUpdateProbe
    : public MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedReceiver,
      public MACI::CMsgMACRequestedSystemModeNotSet::CMsgMACRequestedSystemModeNotSetReceiver,
      public MACI::CMsgMACLockSystemMode::CMsgMACLockSystemModeReceiver,
      public MACI::CMsgMACUnlockAndChangeToPreviousSystemMode::
          CMsgMACUnlockAndChangeToPreviousSystemModeReceiver,
      public UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowReceiver
{
public:
    using MACI::CMsgMACRequestedSystemModeNotSet::CMsgMACRequestedSystemModeNotSetReceiver::receive;
    void receive(const MACI::CMsgMACRequestedSystemModeNotSet& m) override
    {
        add("mode not set " + std::to_string(m.getRunMode()) + "/" +
            std::to_string(m.getSubMode()));
    }
    using MACI::CMsgMACLockSystemMode::CMsgMACLockSystemModeReceiver::receive;
    using MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedReceiver::receive;
    using MACI::CMsgMACUnlockAndChangeToPreviousSystemMode::
        CMsgMACUnlockAndChangeToPreviousSystemModeReceiver::receive;
    using UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowReceiver::receive;
    void receive(const MACI::CMsgMACSystemModeChanged& m) override
    {
        add("mode " + std::to_string(m.getRunMode()) + "/" + std::to_string(m.getSubMode()));
    }
    void receive(const MACI::CMsgMACLockSystemMode& m) override
    {
        add(std::string("lock ") + (m.getLock() ? "on" : "off"));
    }
    void receive(const MACI::CMsgMACUnlockAndChangeToPreviousSystemMode&) override
    {
        add("lock off, previous mode");
    }
    void receive(const UICI::CMsgUICMessageBoxShow& m) override
    {
        add("box " + std::to_string(m.getBoxType()) + " " + m.getText());
    }
    Lines take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_lines, {});
    }

private:
    void add(std::string line)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(std::move(line));
    }
    std::mutex m_mutex;
    Lines m_lines;
};

// A data folder whose update table lists application 00.34 for the emulated foot (bootloader
// 00.27, hardware 00.30) and holds its image, 140 bytes (pages of 64, 64 and 12 bytes on the
// emulated foot), listed as trusted. The emulated foot reports application 0033 whatever it is
// sent.
class StitchRegulatorUpdateRoad : public StitchRegulatorRoad
{
protected:
    static constexpr std::size_t IMAGE_BYTES = 140;

    void SetUp() override
    {
        namespace fs = std::filesystem;
        const fs::path data = m_machine.data();
        std::ofstream(data / "V" / "ZltUpdateTable1.xml")
            << "<OBJECT>\n<ZltUpdateTable ID=\"1 \"  VERSION=\"0 \">\n"
               "  <Date>\"2026-12-15\"</Date>\n"
               "  <Updatetablerevision>\"01.01\"</Updatetablerevision>\n"
               "  <Versions SIZE=\"1 \">\n"
               "    <Element TYPE=\"ASL::CZltVersionElement\">\n"
               "      <ZLTHardwarerevision>\"00.30\"</ZLTHardwarerevision>\n"
               "      <ZLTBootloaderrevision>\"00.27\"</ZLTBootloaderrevision>\n"
               "      <ZLTApplicationrevision>\"00.34\"</ZLTApplicationrevision>\n"
               "    </Element>\n  </Versions>\n</ZltUpdateTable>\n</OBJECT>\n";
        for (std::size_t i = 0; i < IMAGE_BYTES; ++i)
            m_image.push_back(static_cast<unsigned char>((i * 37 + 3) & 0xFF));
        const fs::path binary = data / "image.bin";
        const fs::path image = data / "ZLTApplication0034.hex";
        std::ofstream(binary, std::ios::binary)
            .write(reinterpret_cast<const char*>(m_image.data()),
                   static_cast<std::streamsize>(m_image.size()));
        ASSERT_EQ(std::system(("objcopy -I binary -O ihex '" + binary.string() + "' '" +
                               image.string() + "'")
                                  .c_str()),
                  0);
        fs::remove(binary);
        const fs::path digest = data / "image.sha256";
        ASSERT_EQ(
            std::system(("sha256sum '" + image.string() + "' > '" + digest.string() + "'").c_str()),
            0);
        std::string line;
        std::getline(std::ifstream(digest), line);
        fs::remove(digest);
        std::ofstream(data / "trusted-imports.txt", std::ios::app) << line.substr(0, 64) << "\n";

        StitchRegulatorRoad::SetUp();
        if (!m_started)
            return;
        m_thread->run([this] { m_update = std::make_unique<CUpdateProbe>(); });
    }
    void TearDown() override
    {
        if (m_thread)
            m_thread->run([this] { m_update.reset(); });
        StitchRegulatorRoad::TearDown();
    }

    std::vector<unsigned char> m_image;
    std::unique_ptr<CUpdateProbe> m_update;
};

// The foot is found needing 00.34 in Sewing; its installation takes the machine to
// StitchRegulator/6, whose start call makes the update ask for 101; 101 is locked for the
// download and left for 6 again. The foot still reports 0033 afterwards: the update ends as
// failed, with one remove-foot box and no second download.
TEST_F(StitchRegulatorUpdateRoad, TheFootsFirmwareIsReplacedInSubMode101AndTheModeRestored)
{
    for (int step = 0; step < 100 && systemMode() != "0/0"; ++step)
        OXF::stepMs(100);
    ASSERT_EQ(systemMode(), "0/0");
    m_update->take();
    attachFoot();
    Lines seen;
    for (int step = 0; step < 200 && std::find_if(seen.begin(), seen.end(),
                                                  [](const auto& l) {
                                                      return l.rfind("box", 0) == 0;
                                                  }) == seen.end();
         ++step)
    {
        OXF::stepMs(100);
        const Lines more = m_update->take();
        seen.insert(seen.end(), more.begin(), more.end());
    }
    OXF::stepMs(3000);
    const Lines after = m_update->take();
    seen.insert(seen.end(), after.begin(), after.end());
    const std::string sr = std::to_string(SYMI::StitchRegulator) + "/";
    // The announcements and the foot's messages come from two threads: each in its own order.
    Lines modes;
    Lines others;
    for (const std::string& line : seen)
        (line.rfind("mode ", 0) == 0 ? modes : others).push_back(line);
    EXPECT_EQ(modes, (Lines{"mode " + sr + std::to_string(SYMI::StitchRegulatorZLTSewing),
                            "mode " + sr + std::to_string(SYMI::ZLTFirmwareAutoUpdate),
                            "mode " + sr + std::to_string(SYMI::StitchRegulatorZLTSewing)}));
    EXPECT_EQ(others, (Lines{"lock on", "lock off, previous mode",
                             "box 1 Please remove the stitch regulator foot."}));
    EXPECT_EQ(systemMode(), sr + std::to_string(SYMI::StitchRegulatorZLTSewing));
    EXPECT_EQ(m_foot->getFlash(0, IMAGE_BYTES + 2), [&] {
        auto expected = m_image;
        expected.push_back(0xFF);
        expected.push_back(0xFF);
        return expected;
    }());
    const Lines requests = letters(takeRequests());
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "e"), 1) << "one erase: one download";
}

} // namespace StitchRegulatorRoadTest
