// The controller's automatic firmware update, on an "ASL" thread in virtual time, driven by the
// subsystem's manager as the system manager drives it, against a foot that answers by command
// (its application version, whether it fails its page writes, whether it answers at all and
// what 'E' reports once 'Z' has started the application are the test's) and a peer thread that
// plays the machine controller and the user interface: it logs every mode request, lock and
// unlock it hears and every box shown; it accepts a mode request (the fixture then enters the
// mode in the subsystem and announces it) or refuses it, and returns to the mode before on an
// unlock. The update table lists application 00.34 for the foot's bootloader 00.27 and hardware
// 00.30; the image is 8 bytes in two pages of 2 words, listed as trusted.
//
// The expected tables are one line per message the peer hears or sends, in the order it sees
// them, with the controller's state added where the test looks. From the update road: a foot
// that reports 0033 needs the download; the update waits in CASL_state_188 for a foot sub-mode
// (5, 6, or 47 in the Service run mode); then "change mode <run>/101"; the peer's announcement
// of 101 locks the mode and starts the download; the end, good or bad, sends the unlock and the
// return to the mode before. A failed update bars the next (the remove-foot box, BoxType 1,
// instead) until the foot is reported unavailable. Run mode 6 is StitchRegulator, 2 Service,
// 0 Sewing.
#include "stitch_regulator/tests/ASLCommandTestSupport.h"
#include "stitch_regulator/tests/ASLFakeUart.h"

#include "io/IOP/CIOPointMGR.h"
#include "io/IOPI/IIOPointMGR.h"
#include "machine_control/MACI/CMsgMACChangeSystemMode.h"
#include "machine_control/MACI/CMsgMACLockSystemMode.h"
#include "machine_control/MACI/CMsgMACRequestedSystemModeNotSet.h"
#include "machine_control/MACI/CMsgMACSystemModeChanged.h"
#include "machine_control/MACI/CMsgMACUnlockAndChangeToPreviousSystemMode.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "platform/oxf/OXF.h"
#include "platform/win/tests/WinTestFolder.h"
#include "runtime/MSBI/IMsg.h"
#include "runtime/MSBI/IMsgBus.h"
#include "runtime/MSBI/IMsgBusMGR.h"
#include "runtime/MSGI/CMsgTimer.h"
#include "runtime/SYMI/ERunModes.h"
#include "stitch_regulator/ASL/CASL.h"
#include "stitch_regulator/ASL/CAutomaticStitchLengthMGR.h"
#include "stitch_regulator/ASL/CDownload.h"
#include "stitch_regulator/ASL/CPage.h"
#include "stitch_regulator/ASL/CUpdateTable.h"
#include "stitch_regulator/ASL/CZltVersionElement.h"
#include "stitch_regulator/ASLI/CMsgASLFirmwareUpdate.h"
#include "stitch_regulator/ASLI/CMsgASLFirmwareUpdateResult.h"
#include "stitch_regulator/ASLI/CMsgASLRange.h"
#include "ui_utilities/UICI/CMsgUICMessageBoxResult.h"
#include "ui_utilities/UICI/CMsgUICMessageBoxShow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// Named: the test sources of this program share unity batches.
namespace ASLUpdateModeTest
{

using namespace ASL;
using asltest::CFakeUart;
using Lines = std::vector<std::string>;
using Bytes = std::vector<unsigned char>;

const Bytes kImage = {0x10, 0x11, 0x12, 0x13, 0x20, 0x21, 0x22, 0x23};

using asltest::operator+;
using asltest::runShell;

// The foot: bootloader 0027, hardware 0030, a flash of 256 words, pages of 2 words, its sensor
// at 800 and 1 micrometres a count. Called on the controller's thread; read by the test.
class CScriptedFoot
{
public:
    CFakeUart::SStep answer(const std::string& request)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_connected || request.empty())
            return CFakeUart::silence();
        const auto first = static_cast<unsigned char>(request[0]);
        if (request == "J")
            return reply(m_application ? "a" : "p");
        if (request == "E")
        {
            if (auto hook = std::exchange(m_onFirstVersionRequest, {}))
                hook();
            return reply("E" + m_version);
        }
        if (request == "B")
            return reply("B0027");
        if (request == "H")
            return reply("H0030");
        if (!m_application)
        {
            if (request == "Z")
            {
                m_application = true;
                if (!m_versionAfterStart.empty())
                    m_version = m_versionAfterStart;
                return reply(ack());
            }
            if (request == "S")
                return reply(std::string{'S', 2});
            if (first == 0x40 && request.size() >= 3)
            {
                m_address = static_cast<unsigned>(static_cast<unsigned char>(request[1]) * 256 +
                                                  static_cast<unsigned char>(request[2]));
                return reply(ack());
            }
            if (first == 'M' && request.size() >= 2)
            {
                const unsigned words = static_cast<unsigned char>(request[1]);
                for (std::size_t i = 2;
                     i < request.size() && 2 * m_address + i - 2 < m_flash.size(); ++i)
                    m_flash[2 * m_address + i - 2] = static_cast<unsigned char>(request[i]);
                const unsigned end = m_address + words;
                return reply(std::string{static_cast<char>(words),
                                         static_cast<char>(m_address >> 8),
                                         static_cast<char>(m_address), static_cast<char>(end >> 8),
                                         static_cast<char>(end)});
            }
            if (request == "m")
                return reply(m_failPageWrites ? std::string(1, '\x15') : ack());
            if (request == "e")
            {
                ++m_erases;
                m_flash.assign(m_flash.size(), 0xFF);
                return reply(ack());
            }
            if (request == "R")
            {
                const unsigned at = 2 * (m_address++ % 256);
                return reply(std::string{static_cast<char>(m_flash[at + 1]),
                                         static_cast<char>(m_flash[at])});
            }
            return reply(ack());
        }
        if (request == "K")
            return reply(std::string("K\x44\x48\x00\x00", 5));
        if (request == "Y")
            return reply(std::string("Y\x3f\x80\x00\x00", 5));
        if (request == "P")
        {
            m_application = false;
            return reply(ack());
        }
        if (request == "C")
            return reply("C06333355");
        if (request == "N")
            return reply("N3333335566");
        if (request == "D")
            return reply("D06122006");
        return reply(ack());
    }

    void setConnected(bool on)
    {
        set([&] { m_connected = on; });
    }
    void setVersion(std::string version)
    {
        set([&] { m_version = std::move(version); });
    }
    void setVersionAfterStart(std::string version)
    {
        set([&] { m_versionAfterStart = std::move(version); });
    }
    void setFailPageWrites(bool on)
    {
        set([&] { m_failPageWrites = on; });
    }
    // Runs once, on the controller's thread, when the foot is next asked for its version.
    void onFirstVersionRequest(std::function<void()> hook)
    {
        set([&] { m_onFirstVersionRequest = std::move(hook); });
    }

    // "erases <n>, <application|bootloader> <version>".
    std::string summary()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return "erases " + std::to_string(m_erases) + ", " +
               (m_application ? "application " : "bootloader ") + m_version;
    }
    Bytes flash(std::size_t bytes)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return Bytes(m_flash.begin(), m_flash.begin() + static_cast<std::ptrdiff_t>(bytes));
    }

private:
    static CFakeUart::SStep reply(const std::string& bytes) { return CFakeUart::reply(bytes); }
    static std::string ack() { return std::string(1, '\x06'); }
    template <class F> void set(F f)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        f();
    }

    std::mutex m_mutex;
    bool m_connected = true;
    bool m_application = true;
    bool m_failPageWrites = false;
    std::function<void()> m_onFirstVersionRequest;
    std::string m_version = "0033";
    std::string m_versionAfterStart;
    unsigned m_address = 0;
    int m_erases = 0;
    Bytes m_flash = Bytes(512, 0xFF);
};

// A message bus that takes what it is sent and drops it: the service sub-mode's bus client
// subscribes there.
class CNullBus : public MSBI::IMsgBusMGR, public MSBI::IMsgBus
{
public:
    MSBI::IMsgBus* getMsgBus() const override { return const_cast<CNullBus*>(this); }
    unsigned getPriority() const override { return 0; }
    void doCreateSubSystem() override {}
    void doInitialize(SYMI::CStepTokenPtr) override {}
    bool doReadConfiguration() override { return true; }
    bool doResolveRelations() override { return true; }
    void doTerminate() override {}
    void sendMsg(MSBI::IMsg* message) override
    {
        message->addRef();
        message->release();
    }
    void subscribeMsgHandler(MSBI::IMsgHandler*, int) override {}
    void unsubscribeMsgHandler(MSBI::IMsgHandler*) override {}
};

// The machine controller and the user interface, on the peer's thread.
class CPeer : public MACI::CMsgMACChangeSystemMode::CMsgMACChangeSystemModeReceiver,
              public MACI::CMsgMACLockSystemMode::CMsgMACLockSystemModeReceiver,
              public MACI::CMsgMACUnlockAndChangeToPreviousSystemMode::
                  CMsgMACUnlockAndChangeToPreviousSystemModeReceiver,
              public UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowReceiver,
              public ASLI::CMsgASLFirmwareUpdateResult::CMsgASLFirmwareUpdateResultReceiver
{
public:
    // A request: a mode, or the return to the mode before (run mode -1).
    struct SRequest
    {
        int32_t runMode;
        int32_t subMode;
    };

    using ASLI::CMsgASLFirmwareUpdateResult::CMsgASLFirmwareUpdateResultReceiver::receive;
    using MACI::CMsgMACChangeSystemMode::CMsgMACChangeSystemModeReceiver::receive;
    using MACI::CMsgMACLockSystemMode::CMsgMACLockSystemModeReceiver::receive;
    using MACI::CMsgMACUnlockAndChangeToPreviousSystemMode::
        CMsgMACUnlockAndChangeToPreviousSystemModeReceiver::receive;
    using UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowReceiver::receive;

    void receive(const MACI::CMsgMACChangeSystemMode& m) override
    {
        add("change mode " + mode(m.getRunMode(), m.getSubMode()));
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.push_back({m.getRunMode(), m.getSubMode()});
    }
    void receive(const MACI::CMsgMACLockSystemMode& m) override
    {
        add(std::string("lock ") + (m.getLock() ? "on" : "off"));
    }
    void receive(const MACI::CMsgMACUnlockAndChangeToPreviousSystemMode&) override
    {
        add("unlock and previous mode");
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.push_back({-1, -1});
    }
    void receive(const ASLI::CMsgASLFirmwareUpdateResult& m) override
    {
        add("update result " + std::to_string(m.getResult()));
    }
    void receive(const UICI::CMsgUICMessageBoxShow& m) override
    {
        add("box " + std::to_string(m.getBoxType()));
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lastBox = static_cast<int32_t>(m.getSerialNumber());
    }

    // On the peer's thread.
    void announce(int32_t runMode, int32_t subMode)
    {
        add("mode changed " + mode(runMode, subMode));
        static_cast<void>(changed.send(runMode, subMode));
    }
    void refuse(int32_t runMode, int32_t subMode)
    {
        add("mode not set " + mode(runMode, subMode));
        static_cast<void>(notSet.send(runMode, subMode));
    }
    void answerBox(int32_t result)
    {
        add("answer " + std::to_string(result));
        static_cast<void>(boxResult.send(lastBox(), result));
    }

    // From the test's thread.
    void add(std::string line)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(std::move(line));
    }
    Lines take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_lines, {});
    }
    std::vector<SRequest> takeRequests()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_requests, {});
    }
    int32_t lastBox()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lastBox;
    }

    MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender changed;
    MACI::CMsgMACRequestedSystemModeNotSet::CMsgMACRequestedSystemModeNotSetSender notSet;
    UICI::CMsgUICMessageBoxResult::CMsgUICMessageBoxResultSender boxResult;

private:
    static std::string mode(int32_t runMode, int32_t subMode)
    {
        return std::to_string(runMode) + "/" + std::to_string(subMode);
    }

    std::mutex m_mutex;
    Lines m_lines;
    std::vector<SRequest> m_requests;
    int32_t m_lastBox = 0;
};

class ASLUpdateMode : public MSGITest::CMessagingFixture
{
protected:
    void SetUp() override
    {
        CMessagingFixture::SetUp();
        MSGI::CMsgTimer::initTimerSlots();
        m_folder = std::make_unique<WinTestFolder>();
        FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory);
        MSBI::IMsgBusMGR::setInstance(&m_bus);
        m_pagesBefore = CPage::getPageSize();
        writeImage("ZLTApplication0034.hex");
        IOPI::IIOPointMGR::setInstance(new IOP::CIOPointMGR());
        IOPI::IIOPointMGR::getInstance()->registerIOPoint(CASL::UART_POINT, &m_uart);
        m_uart.respond([this](const std::string& request) { return m_foot.answer(request); });
        m_peerThread = std::make_unique<MSGITest::CTestThread>("Peer", 8);
        m_peerThread->run([this] { m_peer = std::make_unique<CPeer>(); });
        m_thread = std::make_unique<MSGITest::CTestThread>("ASL", 9);
        m_manager = std::make_unique<CAutomaticStitchLengthMGR>();
        m_manager->setThread(m_thread->get());
        m_thread->run([this] {
            m_manager->doCreateSubSystem();
            ASSERT_TRUE(m_manager->doResolveRelations());
            CUpdateTable& table = controller().getDownload().getUpdateTable();
            table.clearVersions();
            table.addVersion(std::make_unique<CZltVersionElement>("00.34", "00.27", "00.30"));
        });
    }
    void TearDown() override
    {
        settle();
        m_thread->run([this] { m_manager->doTerminate(); });
        m_manager->setThread(nullptr);
        m_manager.reset();
        m_thread.reset();
        m_peerThread->run([this] { m_peer.reset(); });
        m_peerThread.reset();
        m_uart.respond({});
        m_uart.waitIdle();
        IOPI::IIOPointMGR::deleteInstance();
        CPage::setPageSize(m_pagesBefore);
        FSAI::IAbstractFactory::deleteInstance();
        m_folder.reset();
        // What the messages keep for the process: the foot's range, its installed flag, the mode.
        ASLI::CMsgASLRange::resetLastMessage();
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        MACI::CMsgMACSystemModeChanged::resetLastSystemMode();
        CASL::forgetProcessState();
        CMessagingFixture::TearDown();
    }

    CASL& controller() { return *m_manager->getController(); }

    void writeImage(const std::string& name)
    {
        const std::string binary = m_folder->data() + "/" + name + ".bin";
        const std::string image = m_folder->data() + "/" + name;
        std::ofstream(binary, std::ios::binary)
            .write(reinterpret_cast<const char*>(kImage.data()),
                   static_cast<std::streamsize>(kImage.size()));
        runShell("objcopy -I binary -O ihex '" + binary + "' '" + image + "'");
        const std::string digest = runShell("sha256sum '" + image + "'").substr(0, 64);
        std::ofstream(m_folder->data() + "/trusted-imports.txt", std::ios::app) << digest << "\n";
    }

    // Starts the controller in the machine's first mode (announced, then the start call).
    void boot(int32_t runMode, int32_t subMode)
    {
        m_thread->run([this] { m_manager->doInitialize(SYMI::CStepTokenPtr()); });
        settle();
        enter(runMode, subMode, false);
    }

    // The system manager's part of a mode change: prepare (not before the first), the entry,
    // the announcement, then the start call.
    void enter(int32_t runMode, int32_t subMode, bool prepare = true)
    {
        m_thread->run([&] {
            if (prepare)
                m_manager->doPrepareModeChange(SYMI::CStepTokenPtr());
            m_manager->onEnterRunMode(static_cast<SYMI::ERunModes>(runMode),
                                      static_cast<SYMI::ESYMISubModes>(subMode),
                                      SYMI::CStepTokenPtr());
        });
        OXF::waitAllIdle();
        m_peerThread->run([&] { m_peer->announce(runMode, subMode); });
        OXF::waitAllIdle();
        m_thread->run([this] { m_manager->doStart(); });
        m_history.push_back({runMode, subMode});
    }

    // Serves the mode requests the peer heard: refused when the test said so, else entered.
    bool serve()
    {
        if (m_answer == eHold)
            return false;
        const std::vector<CPeer::SRequest> requests = m_peer->takeRequests();
        for (const CPeer::SRequest& r : requests)
        {
            if (r.runMode < 0)
            {
                if (m_history.size() < 2)
                {
                    ADD_FAILURE() << "no mode to return to";
                    continue;
                }
                m_history.pop_back();
                const CPeer::SRequest before = m_history.back();
                m_history.pop_back();
                enter(before.runMode, before.subMode);
            }
            else if (m_answer == eRefuse)
                m_peerThread->run([&] { m_peer->refuse(r.runMode, r.subMode); });
            else
                enter(r.runMode, r.subMode);
        }
        return !requests.empty();
    }

    void settle()
    {
        for (int round = 0; round < 1000; ++round)
        {
            const uint64_t before = m_uart.waitIdle();
            OXF::waitAllIdle();
            if (!serve() && m_uart.waitIdle() == before)
                return;
        }
        FAIL() << "the controller did not settle";
    }
    void runFor(int ms)
    {
        for (int tick = 0; tick < ms / 10; ++tick)
        {
            settle();
            OXF::stepTicks(1);
        }
        settle();
    }
    // Steps until the controller is in the state (a minute at most); false when it never was.
    bool runUntil(const std::string& state)
    {
        for (int tick = 0; tick < 6000; ++tick)
        {
            settle();
            if (this->state() == state)
                return true;
            OXF::stepTicks(1);
        }
        return false;
    }
    std::string state()
    {
        std::string name;
        m_thread->run([&] { name = controller().getCurrentStateName(); });
        return name;
    }
    // Adds the controller's state to the log.
    void noteState() { m_peer->add("state " + state()); }
    bool updateAllowed()
    {
        bool allowed = false;
        m_thread->run([&] { allowed = controller().isUpdateAllowed(); });
        return allowed;
    }
    void answerBox(int32_t result)
    {
        m_peerThread->run([&] { m_peer->answerBox(result); });
        settle();
    }

    // Boots in Sewing, enters StitchRegulator/6 and lets the download fail on the page writes:
    // after the erase, the update-failed box.
    void failFirstDownload()
    {
        m_foot.setFailPageWrites(true);
        boot(SYMI::Sewing, SYMI::Default);
        enter(SYMI::StitchRegulator, SYMI::StitchRegulatorZLTSewing);
        settle();
        for (int tick = 0; tick < 6000 && m_peer->lastBox() == 0; ++tick)
        {
            settle();
            OXF::stepTicks(1);
        }
        settle();
        noteState();
        EXPECT_EQ(m_peer->take(), (Lines{"mode changed 0/0", "mode changed 6/6",
                                         "change mode 6/101", "mode changed 6/101", "lock on",
                                         "box 3", "state CASL_downloadingUpdateZLTSoftware"}));
        EXPECT_EQ(m_foot.summary(), "erases 1, bootloader 0033");
    }

    std::unique_ptr<WinTestFolder> m_folder;
    CNullBus m_bus;
    CScriptedFoot m_foot;
    CFakeUart m_uart;
    std::unique_ptr<MSGITest::CTestThread> m_peerThread;
    std::unique_ptr<CPeer> m_peer;
    std::unique_ptr<MSGITest::CTestThread> m_thread;
    std::unique_ptr<CAutomaticStitchLengthMGR> m_manager;
    std::vector<CPeer::SRequest> m_history;
    // What the machine controller does with a mode request.
    enum EAnswer
    {
        eAccept,
        eRefuse,
        eHold
    };
    EAnswer m_answer = eAccept;
    uint16_t m_pagesBefore = 0;
};

// Entering sub-mode 6 while the update waits in CASL_state_188, then the start call: the request
// for 101 in run mode 6; the announcement of 101 locks and starts the download (which waits in
// the erase pause when the time stands); its end unlocks and returns to 6/6, where the new
// application (00.34 from 'Z' on) is initialised as any foot and then polled.
TEST_F(ASLUpdateMode, ANecessaryDownloadRunsInSubMode101LockedAndReturnsToTheModeBefore)
{
    m_foot.setVersionAfterStart("0034");
    boot(SYMI::Sewing, SYMI::Default);
    noteState();
    enter(SYMI::StitchRegulator, SYMI::StitchRegulatorZLTSewing);
    settle();
    noteState();
    ASSERT_TRUE(runUntil("CASL_applicationIsStarted_idle"));
    noteState();
    EXPECT_EQ(m_peer->take(),
              (Lines{"mode changed 0/0", "state CASL_state_188", "mode changed 6/6",
                     "change mode 6/101", "mode changed 6/101", "lock on",
                     "state CASL_downloadingUpdateZLTSoftware", "unlock and previous mode",
                     "mode changed 6/6", "state CASL_applicationIsStarted_idle"}));
    EXPECT_EQ(m_foot.summary(), "erases 1, application 0034");
    EXPECT_EQ(m_foot.flash(10), (kImage + Bytes{0xFF, 0xFF}));
    EXPECT_TRUE(updateAllowed());
    runFor(2000);
    EXPECT_EQ(m_peer->take(), Lines{}) << "one download";
    EXPECT_EQ(m_foot.summary(), "erases 1, application 0034");
}

// The system manager's start call may come before the machine controller, which refuses
// requests until its change has ended, announces the mode: the request waits for it.
TEST_F(ASLUpdateMode, SubMode101IsAskedForOnlyOnceTheModeEnteredIsAnnounced)
{
    boot(SYMI::Sewing, SYMI::Default);
    m_answer = eHold;
    m_thread->run([this] {
        m_manager->doPrepareModeChange(SYMI::CStepTokenPtr());
        m_manager->onEnterRunMode(SYMI::StitchRegulator, SYMI::StitchRegulatorZLTSewing,
                                  SYMI::CStepTokenPtr());
        m_manager->doStart();
    });
    runFor(2000);
    noteState();
    m_peerThread->run(
        [this] { m_peer->announce(SYMI::StitchRegulator, SYMI::StitchRegulatorZLTSewing); });
    settle();
    noteState();
    EXPECT_EQ(m_peer->take(), (Lines{"mode changed 0/0", "state CASL_state_188", "mode changed 6/6",
                                     "change mode 6/101", "state CASL_state_187"}));
}

TEST_F(ASLUpdateMode, AFootAlreadyCurrentWhenInitialisedIn101EndsAsASuccessWithoutADownload)
{
    boot(SYMI::Sewing, SYMI::Default);
    // Someone else brought the foot up to date while the update waited.
    m_foot.setVersion("0034");
    enter(SYMI::StitchRegulator, SYMI::StitchRegulatorZLTSewing);
    ASSERT_TRUE(runUntil("CASL_applicationIsStarted_idle"));
    EXPECT_EQ(m_peer->take(), (Lines{"mode changed 0/0", "mode changed 6/6", "change mode 6/101",
                                     "mode changed 6/101", "lock on", "unlock and previous mode",
                                     "mode changed 6/6"}));
    EXPECT_EQ(m_foot.summary(), "erases 0, application 0034");
}

// The mode poll's answers go on in CASL_state_188; only in the Service run mode does the
// service sub-mode 47 turn an answer into a start.
TEST_F(ASLUpdateMode, InServiceSubMode47EveryModeAnswerStartsTheUpdateInOtherRunModesNone)
{
    struct SRow
    {
        SYMI::ERunModes runMode;
        Lines expected;
        const char* state;
    };
    // The last row leaves the update waiting for 101.
    const SRow rows[] = {
        {SYMI::StitchRegulator, {}, "CASL_state_188"},
        {SYMI::Sewing, {}, "CASL_state_188"},
        {SYMI::Service, {"change mode 2/101"}, "CASL_state_187"},
    };
    boot(SYMI::Sewing, SYMI::Default);
    m_peer->take();
    m_answer = eHold;
    for (const SRow& row : rows)
    {
        // The entry without its start call: only the mode answers may start the update.
        m_thread->run([&] {
            m_manager->onEnterRunMode(row.runMode, SYMI::SensorZLT, SYMI::CStepTokenPtr());
        });
        runFor(3000);
        EXPECT_EQ(m_peer->take(), row.expected) << row.runMode;
        EXPECT_EQ(state(), row.state) << row.runMode;
    }
}

TEST_F(ASLUpdateMode, AModePollFailingWhileWaitingReturnsStraightToTheAvailabilityPoll)
{
    boot(SYMI::Sewing, SYMI::Default);
    ASSERT_EQ(state(), "CASL_state_188");
    m_foot.setConnected(false);
    ASSERT_TRUE(runUntil("CASL_applicationIsNotStarted"));
    EXPECT_FALSE(updateAllowed());
    // Nothing asked of the machine controller: nothing to undo.
    EXPECT_EQ(m_peer->take(), Lines{"mode changed 0/0"});
    // The poll goes on; its first timeout reports the foot unavailable, which re-arms the update.
    runFor(1500);
    EXPECT_TRUE(updateAllowed());
    EXPECT_EQ(state(), "CASL_applicationIsNotStarted");
}

// Result 1 tries again from CASL_init (the foot, in its bootloader, is found needing the
// download at once); Result 0 ends the update, unlocked and back in 6/6, polling for the foot.
struct SBoxCase
{
    const char* name;
    int32_t result;
    Lines expected;
    const char* state;
    const char* foot;
};

std::ostream& operator<<(std::ostream& out, const SBoxCase& c)
{
    return out << c.name;
}

class ASLUpdateModeFailedBox : public ASLUpdateMode, public ::testing::WithParamInterface<SBoxCase>
{
};

TEST_P(ASLUpdateModeFailedBox, TheAnswerRepeatsTheDownloadOrEndsTheUpdate)
{
    const SBoxCase& c = GetParam();
    failFirstDownload();
    m_foot.setFailPageWrites(false);
    m_foot.setVersionAfterStart("0034");
    answerBox(c.result);
    ASSERT_TRUE(runUntil(c.state));
    EXPECT_EQ(m_peer->take(), c.expected);
    EXPECT_EQ(m_foot.summary(), c.foot);
    EXPECT_EQ(updateAllowed(), c.result == 1);
}

INSTANTIATE_TEST_SUITE_P(
    Results, ASLUpdateModeFailedBox,
    ::testing::Values(SBoxCase{"Repeat",
                               1,
                               {"answer 1", "unlock and previous mode", "mode changed 6/6"},
                               "CASL_applicationIsStarted_idle",
                               "erases 2, application 0034"},
                      SBoxCase{"End",
                               0,
                               {"answer 0", "unlock and previous mode", "mode changed 6/6"},
                               "CASL_applicationIsNotStarted",
                               "erases 1, bootloader 0033"}),
    [](const ::testing::TestParamInfo<SBoxCase>& info) { return info.param.name; });

// After a failed update the foot stays in its bootloader with its flash erased; the download's
// guard offers it the download again, but the update is barred: the remove-foot box, no second
// erase. A foot reported unavailable re-arms it: attached again while the machine is in 6/6 with
// its start call made, the update asks for 101 at once and replaces the firmware.
TEST_F(ASLUpdateMode, AFailedUpdateBarsTheNextUntilTheFootIsReportedUnavailable)
{
    failFirstDownload();
    answerBox(0);
    ASSERT_TRUE(runUntil("CASL_applicationIsNotStarted"));
    bool unverified = false;
    m_thread->run([&] { unverified = controller().getDownload().isFlashUnverified(); });
    EXPECT_TRUE(unverified);
    runFor(1000);
    noteState();
    EXPECT_EQ(m_peer->take(), (Lines{"answer 0", "unlock and previous mode", "mode changed 6/6",
                                     "box 1", "state CASL_checkAction"}));
    EXPECT_EQ(m_foot.summary(), "erases 1, bootloader 0033");

    answerBox(1);
    m_foot.setConnected(false);
    runFor(1500);
    EXPECT_TRUE(updateAllowed());
    m_foot.setFailPageWrites(false);
    m_foot.setVersionAfterStart("0034");
    m_foot.setConnected(true);
    ASSERT_TRUE(runUntil("CASL_applicationIsStarted_idle"));
    EXPECT_EQ(m_peer->take(), (Lines{"answer 1", "change mode 6/101", "mode changed 6/101",
                                     "lock on", "unlock and previous mode", "mode changed 6/6"}));
    EXPECT_EQ(m_foot.summary(), "erases 2, application 0034");
}

// The machine controller refuses 101 from sub-mode 6 (the automatic-update flag is clear, so
// the refusal alone must end the wait): the update fails, nothing was locked, and the next
// initialisation shows the remove-foot box; either answer of that box returns to the poll, which
// finds the foot and shows the box again.
TEST_F(ASLUpdateMode, ARefusedUpdateSubModeEndsTheUpdateAndEitherRemoveFootAnswerPollsAgain)
{
    m_answer = eRefuse;
    boot(SYMI::Sewing, SYMI::Default);
    enter(SYMI::StitchRegulator, SYMI::StitchRegulatorZLTSewing);
    settle();
    noteState();
    EXPECT_FALSE(updateAllowed());
    runFor(1000);
    noteState();
    EXPECT_EQ(m_peer->take(), (Lines{"mode changed 0/0", "mode changed 6/6", "change mode 6/101",
                                     "mode not set 6/101", "state CASL_applicationIsNotStarted",
                                     "box 1", "state CASL_checkAction"}));
    for (const int32_t result : {0, 1})
    {
        answerBox(result);
        noteState();
        runFor(1000);
        EXPECT_EQ(m_peer->take(), (Lines{"answer " + std::to_string(result),
                                         "state CASL_applicationIsNotStarted", "box 1"}))
            << result;
        EXPECT_EQ(state(), "CASL_checkAction") << result;
    }
    EXPECT_EQ(m_foot.summary(), "erases 0, application 0033");
}

// An image that leaves the application version as it was: the initialisation back in 6/6 asks
// for the download again; that ends as a failed update (one remove-foot box), not a second one.
TEST_F(ASLUpdateMode, AnImageThatDoesNotChangeTheVersionIsDownloadedOnce)
{
    boot(SYMI::Sewing, SYMI::Default);
    enter(SYMI::StitchRegulator, SYMI::StitchRegulatorZLTSewing);
    ASSERT_TRUE(runUntil("CASL_checkAction"));
    EXPECT_EQ(m_peer->take(), (Lines{"mode changed 0/0", "mode changed 6/6", "change mode 6/101",
                                     "mode changed 6/101", "lock on", "unlock and previous mode",
                                     "mode changed 6/6", "box 1"}));
    EXPECT_FALSE(updateAllowed());
    runFor(3000);
    EXPECT_EQ(m_peer->take(), Lines{});
    EXPECT_EQ(m_foot.summary(), "erases 1, application 0033");
    EXPECT_EQ(m_foot.flash(8), kImage);
}

// The service program's update asked for while the initialisation runs (on the foot's version
// request), which then finds the foot out of date and waits in CASL_state_188 for a foot
// sub-mode that Sewing never brings: the request is served from there, as it would be at idle,
// and not left waiting for an idle state this run never reaches. The service update reads the
// update table again, and this fixture stores none, so the answer is "no image" (2) and nothing
// is erased.
TEST_F(ASLUpdateMode, AServiceUpdateAskedWhileInitialisingIsAnsweredWhereTheUpdateWaits)
{
    std::thread::id hookThread;
    m_foot.onFirstVersionRequest([this, &hookThread] {
        hookThread = std::this_thread::get_id();
        controller().receive(ASLI::CMsgASLFirmwareUpdate());
    });
    std::thread::id controllerThread;
    m_thread->run([&] { controllerThread = std::this_thread::get_id(); });
    boot(SYMI::Sewing, SYMI::Default);
    runFor(100);
    noteState();
    EXPECT_EQ(hookThread, controllerThread);
    EXPECT_EQ(m_peer->take(),
              (Lines{"update result 2", "mode changed 0/0", "state CASL_state_188"}));
    EXPECT_EQ(m_foot.summary(), "erases 0, application 0033");
}

} // namespace ASLUpdateModeTest
