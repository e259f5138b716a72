// The machine controller's manager driven through its phases on its own thread, with the
// message bus booted beside it, a system manager and a main drive that the test plays, and a
// data folder of its own: the parameters it publishes when the system is initialised and when
// they arrive, the start-up archive made by zip, the calibrate step held by a waiting script,
// and the road from the end of booting through the welcome screen to Sewing and termination.
#include "io/IOP/CIOPointMGR.h"
#include "io/IOPI/IAnalogOutput.h"
#include "io/IOPI/IDigitalOutput.h"
#include "machine_control/MAC/CChangeRunModeCB.h"
#include "machine_control/MAC/CMachineControllerMGR.h"
#include "machine_control/MAC/CMessageBusClient.h"
#include "machine_control/MAC/CRotaryHookConfiguration.h"
#include "machine_control/MAC/CStartupModeInvestigator.h"
#include "machine_control/MACI/MACIRegistration.h"
#include "machine_control/MACI/TModeMessage.h"
#include "machine_control/VFM/CKeyCodeHandler.h"
#include "machine_control/tests/MACTestSupport.h"
#include "main_shaft/UMSI/CMsgUMSDisableStart.h"
#include "main_shaft/UMSI/CMsgUMSDisableStartResult.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "persistence/PLA/CZIPFileHandler.h"
#include "platform/win/WinFolders.h"
#include "runtime/MSBI/CMsgEnterInitialMode.h"
#include "runtime/MSBI/CMsgEnterServiceMode.h"
#include "runtime/tests/MSBTestSupport.h"
#include "scripts/tests/CMDITestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <unistd.h>

namespace macmgrtest
{

namespace fs = std::filesystem;
using CMDITest::CLog;
using MAC::CMachineControllerMGR;

TEST(MACMachineControllerMGR, SystemParametersFollowVersionAndSizes)
{
    // The version number gives minor and build two decimal digits each: 28.45.90 becomes 28*10000
    // + 45*100 + 90 = 284590. Sizes are whole kilobytes rounded down, so 1023 bytes give 0. A
    // negative flash size gives 0, and 1e12 is held at the largest int32_t before the division,
    // which gives 2097151.
    const struct
    {
        uint16_t major, minor, build;
        float flash;
        unsigned ram;
        int32_t version;
        const char* text;
        int32_t flashKB;
        int32_t ramKB;
    } cases[] = {
        {28, 45, 90, 1048576.0f, 2048, 284590, "V28.45.90", 1024, 2},
        {1, 2, 3, 1023.0f, 1023, 10203, "V1.2.3", 0, 0},
        {0, 9, 12, 0.0f, 1, 912, "V0.9.12", 0, 0},
        // Nothing reported, a negative and an oversized flash: no overflow of the conversion.
        {99, 99, 99, -5.0f, 0, 999999, "V99.99.99", 0, 0},
        {0, 0, 0, 1e12f, 4096, 0, "V0.0.0", std::numeric_limits<int32_t>::max() / 1024, 4},
    };
    for (const auto& c : cases)
    {
        // A static function of its arguments, so this test needs neither a thread nor the message
        // bus.
        const auto values = CMachineControllerMGR::systemParameters(
            CVersionInfo("EmulatorKR7", c.major, c.minor, c.build), "Boot 1.0", c.flash, c.ram);
        EXPECT_EQ(values.version, c.version) << c.text;
        EXPECT_EQ(values.versionText, c.text);
        EXPECT_EQ(values.bootloader, "Boot 1.0");
        EXPECT_EQ(values.flashSizeKB, c.flashKB) << c.text;
        EXPECT_EQ(values.ramSizeKB, c.ramKB) << c.text;
    }
}

// Logs each requested change and reports it done through the manager's callback, as the
// system manager does once every subsystem has entered the mode.
class CSystemManager : public MAC::CModeController::ISystemManagerPort
{
public:
    // Kept so that start() can report the end of booting through the same callback that the system
    // manager would use.
    void registerModeMaster(SYMI::IChangeRunModeCB* callback) override { master = callback; }
    // The answer goes to the callback passed with the request, not to master, and is given before
    // the call returns. A mode change is therefore complete as soon as it has been requested.
    void changeRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                       SYMI::IChangeRunModeCB* callback) override
    {
        CLog::add("sys " + MACI::modeText(runMode, subMode));
        callback->onRunModeChanged(runMode, subMode);
    }
    void terminate() override { CLog::add("sys terminate"); }
    // Null until the manager registers itself in the course of boot().
    SYMI::IChangeRunModeCB* master = nullptr;
};

using MACTest::CStandingDrive;

// Logs the ids of the published system parameters with their values.
class CParameterLog : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver
{
public:
    CParameterLog()
    {
        // Only these five ids are subscribed, so other parameters the manager publishes do not get
        // into the log.
        for (int id :
             {PARI::TAV_SW_VERSION, PARI::TAV_SW_VERSION_TEXT, PARI::TAV_BOOTLOADER_VERSION,
              PARI::TAV_FLASH_SIZE_KB, PARI::TAV_RAM_SIZE_KB})
            subscribe(id, true);
    }
    void receive(const PARI::CMsgPARParameterChanged& m) override
    {
        const PARI::CParameterPtr p = m.getParameter();
        const PARI::CVariant* value = p->getValue(PARI::TEMP, true);
        // Text and number values share one form, as in "454=V28.45.90" and "431=284590".
        CLog::add(std::to_string(p->getId()) + "=" +
                  (value->isString() ? value->getString() : std::to_string(value->getLong())));
    }
};

// The step token refers to the watcher by address, so it has to stay alive until the step has
// ended. The manager's thread can set the flags while the test's thread reads them.
class CTokenWatcher : public SYMI::IManagerCB
{
public:
    void onDone() override { done = true; }
    void onFatalError() override { failed = true; }
    std::atomic<bool> done{false};
    std::atomic<bool> failed{false};
};

class MACMachineControllerMGRTest : public ::testing::Test
{
protected:
    // The order follows a real boot: time and messaging first, then the data folder, the thread
    // manager, the message bus and its thread, and last the manager under test, which is only
    // constructed here. Its phases are left to boot().
    void SetUp() override
    {
        (void)MSGI::CMyTimerFactory::getInstance();
        // The service manager serves the whole process and is not removed in TearDown, so only the
        // first test creates it.
        if (!OSSI::IOSServiceMGR::hasInstance())
            OSSI::IOSServiceMGR::setInstance(new OSSWin32::COSServiceMGR());
        // With the virtual clock, time moves only through OXF::stepMs(), which lets the tests
        // place a check a few milliseconds before and after a deadline.
        ASSERT_TRUE(OXF::init(0, nullptr, 10, 100, OXF::Clock::Virtual));
        // Messaging parks until the manager starts it, as at a real boot.
        MSGI::CPendingMessages::getInstance().resetForTest();
        MSGI::CMsgTimer::initTimerSlots();
        CMDI::registerCommandCreators();
        CMDITest::CCmdTestStep::registerClass();
        MACI::registerMessageCreators();
        MACI::registerCommandCreators();
        m_fileAccess.emplace();
        m_folder = fs::temp_directory_path() /
                   ("mac-mgr-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_folder);
        fs::create_directories(m_folder / "PC_CARD" / "AppData");
        m_oldFolder = WinFolders::getCurrentFolder();
        ASSERT_TRUE(WinFolders::setCurrentFolder(m_folder.string()));
        // Drops what an earlier test in this process may have left in the log.
        CLog::take();

        THM::CThreadMGR::createInstance();
        m_bus = new MSB::CMsgBusMGR();
        SYMI::registerThreadOwner(m_bus);
        MSBI::IMsgBusMGR::setInstance(m_bus);
        m_busThread = std::make_unique<MSBTest::CThreadRunner>(m_bus->getThread());
        // The bus goes through its phases in its own thread and before the manager exists, so the
        // manager's bus client finds it ready.
        m_busThread->run([this] {
            m_bus->doCreateSubSystem();
            m_bus->doInitialize(new SYMI::CStepToken(&m_busStep));
        });

        m_peer = std::make_unique<MSGITest::CTestThread>("Peer", 20);
        // Drive and parameter log receive messages, so they are made in the peer's thread and
        // destroyed there in TearDown.
        m_peer->run([this] {
            m_drive = std::make_unique<CStandingDrive>();
            m_parameterLog = std::make_unique<CParameterLog>();
        });
        m_scripts = std::make_unique<MSGITest::CTestThread>("Script", 10);

        manager = new CMachineControllerMGR(&m_system);
        SYMI::registerThreadOwner(manager);
        m_mac = std::make_unique<MSBTest::CThreadRunner>(manager->getThread());
        OXF::waitAllIdle();
    }

    void TearDown() override
    {
        OXF::waitAllIdle();
        // doTerminate() clears the mode controller, so a null pointer tells that the test has
        // already terminated the manager, or that it was never booted.
        if (manager->getModeController() != nullptr)
        {
            // A test can stop at a failed ASSERT between the two phases; m_terminated then keeps
            // the first from running twice while the second is still made up for. The empty token
            // means that nobody waits for the step.
            if (!m_terminated)
                onMac([this] { manager->doPrepareTerminate(SYMI::CStepTokenPtr()); });
            OXF::waitAllIdle();
            onMac([this] { manager->doTerminate(); });
        }
        // The runner's last closure has answered, but its thread may still be leaving the
        // dispatch that ran it.
        OXF::waitAllIdle();
        // The runner works on the manager's thread object, so it has to go before the manager is
        // deleted.
        m_mac.reset();
        delete manager;
        m_scripts.reset();
        m_peer->run([this] {
            m_parameterLog.reset();
            m_drive.reset();
        });
        m_peer.reset();
        // The bus ends after the manager, the scripts and the peer, since all of them may still
        // send through it while they are taken down.
        m_busThread->run([this] { m_bus->doTerminate(); });
        OXF::waitAllIdle();
        m_busThread.reset();
        delete m_bus;
        // Only now have the threads of the manager and of the bus been given up.
        THM::CThreadMGR::deleteInstance();
        WinFolders::setCurrentFolder(m_oldFolder);
        fs::remove_all(m_folder);
        m_fileAccess.reset();
        // Goes last, because everything above still waits for idle or runs closures on the
        // scheduler.
        OXF::end();
    }

    // The phases belong to the manager's own thread; calling them from the test's thread would let
    // them run beside its message handlers.
    void onMac(std::function<void()> fn) { m_mac->run(std::move(fn)); }

    // The phases up to initialise, as the system manager runs them.
    void boot()
    {
        // The phases build on each other, so the order is fixed. Initialising finishes through its
        // token and not by returning, which is why the result is checked only after all is idle.
        onMac([this] {
            manager->doCreateSubSystem();
            EXPECT_TRUE(manager->doResolveRelations());
            EXPECT_TRUE(manager->doReadConfiguration());
            manager->doInitialize(new SYMI::CStepToken(&m_initialised));
        });
        OXF::waitAllIdle();
        ASSERT_TRUE(m_initialised.done);
        // By the end of these phases the manager has registered its callback; start() depends on
        // it.
        ASSERT_EQ(m_system.master, manager->getChangeRunModeCB());
    }

    // onSystemInitialized, then the end of booting as the system manager reports it.
    void start()
    {
        // No stitch-regulator foot, whatever an earlier test in this process published.
        m_peer->run([] {
            // The sender is made in the peer's thread, as a message has to come from a thread that
            // takes part in messaging.
            PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
            sender.send(PARI::CParameterPtr(new PARI::CParameter(
                MAC::CStartupModeInvestigator::FOOT_INSTALLED_ID, new PARI::CVariant(false))));
        });
        onMac([this] { manager->onSystemInitialized(); });
        // The published parameters have to be in the log before it is emptied. Everything logged
        // after that comes from onSystemStarted().
        OXF::waitAllIdle();
        CLog::take(); // the system parameters
        m_system.master->onSystemStarted();
        OXF::waitAllIdle();
    }

    void sendToBus(MSBI::IMsg* message)
    {
        m_bus->getMsgBus()->sendMsg(message);
        // Waits for the reaction as well, so the log is complete when this returns.
        OXF::waitAllIdle();
    }

    // An archive made by the zip tool in the data folder, of members name -> script text.
    void zipStartupScripts(const std::vector<std::pair<std::string, std::string>>& members)
    {
        // A folder of its own keeps the loose member files away from the current folder, where the
        // manager looks for the archive.
        const fs::path source = m_folder / "zip-source";
        fs::create_directories(source);
        std::string names;
        for (const auto& [name, text] : members)
        {
            std::ofstream(source / name) << text;
            names += " '" + name + "'";
        }
        // zip runs inside the source folder so that the members get bare names without a path, and
        // "../" puts the archive into the data folder above.
        const std::string command = "cd '" + source.string() + "' && zip -q ../" +
                                    CMachineControllerMGR::STARTUP_SCRIPTS + names;
        // Fails as well when there is no zip tool. The ASSERT leaves only this helper; the test
        // itself goes on.
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    CMachineControllerMGR* manager = nullptr;
    fs::path m_folder;
    std::unique_ptr<MSGITest::CTestThread> m_scripts;
    // Set by a test that has called doPrepareTerminate() itself, so that TearDown does not call it
    // again.
    bool m_terminated = false;

private:
    // The manager gets the address of this member. It stays valid because TearDown deletes the
    // manager before the fixture's members go.
    CSystemManager m_system;
    CTokenWatcher m_initialised;
    MSBTest::CStepCB m_busStep;
    MSB::CMsgBusMGR* m_bus = nullptr;
    std::unique_ptr<MSBTest::CThreadRunner> m_busThread;
    std::unique_ptr<MSBTest::CThreadRunner> m_mac;
    std::unique_ptr<MSGITest::CTestThread> m_peer;
    std::unique_ptr<CStandingDrive> m_drive;
    std::unique_ptr<CParameterLog> m_parameterLog;
    std::string m_oldFolder;
    std::optional<MACTest::CHostFileAccess> m_fileAccess;
};

TEST_F(MACMachineControllerMGRTest, SystemParametersArriveInOrderOnceMessagingStarts)
{
    boot();
    // Has to come before onSystemInitialized(), which publishes the version.
    manager->setVersion(CVersionInfo("EmulatorKR7", 28, 45, 90));
    // Up to here messages are parked, so the parameters cannot arrive during the earlier phases.
    EXPECT_FALSE(MSGI::CPendingMessages::isMessagingStarted());
    onMac([this] { manager->onSystemInitialized(); });
    OXF::waitAllIdle();
    EXPECT_TRUE(MSGI::CPendingMessages::isMessagingStarted());
    const std::string log = CLog::take();
    // rfind() from position 0 asks whether the log starts with this text. The value after 455 is
    // left open, as are the two sizes, because they depend on the machine the test runs on.
    EXPECT_EQ(log.rfind("431=284590 454=V28.45.90 455=", 0), 0u) << log;
    // The blank in front ties the match to the start of an entry, so the digits cannot be found
    // inside another value.
    const std::size_t flash = log.find(" 456=");
    const std::size_t ram = log.find(" 457=");
    EXPECT_NE(flash, std::string::npos) << log;
    EXPECT_GT(ram, flash) << log;
}

TEST_F(MACMachineControllerMGRTest, StartupArchiveRunsItsXmlMembersNotStartingWithUnderscore)
{
    // Each member holds a script that would log its step, so an entry missing from the log means
    // that the member was not run. The name alone decides: it has to end in .xml, which
    // first.xml.bak does not, and must not start with an underscore.
    zipStartupScripts({
        {"first.xml", CMDITest::script(CMDITest::step("first"), 1)},
        {"second.xml", CMDITest::script(CMDITest::step("second"), 1)},
        {"_disabled.xml", CMDITest::script(CMDITest::step("disabled"), 1)},
        {"notes.txt", CMDITest::script(CMDITest::step("notes"), 1)},
        {"first.xml.bak", CMDITest::script(CMDITest::step("backup"), 1)},
    });
    PLA::CZIPFileHandler zipFiles;
    boot();
    onMac([this] { manager->onSystemInitialized(); });
    OXF::waitAllIdle();
    std::string log = CLog::take();
    // The log also holds the system parameters, so the names are searched for and the order of the
    // two scripts is left open.
    for (const char* ran : {"first", "second"})
        EXPECT_NE(log.find(ran), std::string::npos) << ran << " in " << log;
    for (const char* skipped : {"disabled", "notes", "backup"})
        EXPECT_EQ(log.find(skipped), std::string::npos) << skipped << " in " << log;
}

TEST_F(MACMachineControllerMGRTest, AWaitingScriptHoldsTheCalibrateStepOpen)
{
    boot();
    onMac([this] { manager->onSystemInitialized(); });
    // The script waits on a thread of its own, which leaves the manager's thread free to enter the
    // phase it is waiting for.
    m_scripts->run([this] {
        auto* executer = new CMDI::CCmdExecuter(m_scripts->get());
        ASSERT_TRUE(executer->loadFromString(CMDITest::script(
            CMDITest::element("CCmdMACWaitSystemDoCalibrate", "<PostCalibrate>0</PostCalibrate>") +
                CMDITest::wait(100),
            2)));
        executer->execute(nullptr, true);
    });
    // Without this the phase could start before the script listens, and the step would complete
    // with nobody to hold it.
    OXF::waitAllIdle();

    CTokenWatcher calibrate;
    onMac([&] { manager->doCalibrate(new SYMI::CStepToken(&calibrate)); });
    OXF::waitAllIdle();
    EXPECT_FALSE(calibrate.done);
    // The script's 100 ms begin with the phase, so after 110 ms it has ended and given the step
    // back.
    OXF::stepMs(110);
    EXPECT_TRUE(calibrate.done);
    EXPECT_FALSE(calibrate.failed);

    // Nobody waits for the post-calibrate phase: it completes at once.
    CTokenWatcher postCalibrate;
    onMac([&] { manager->doPostCalibrate(new SYMI::CStepToken(&postCalibrate)); });
    OXF::waitAllIdle();
    EXPECT_TRUE(postCalibrate.done);
}

TEST_F(MACMachineControllerMGRTest, BootsThroughTheWelcomeIntoSewingAndTakesBusRequests)
{
    boot();
    start();
    CLog::take();
    // The welcome screen lasts until some point between 790 and 810 ms of virtual time: nothing is
    // requested before it, and Sewing right after it.
    OXF::stepMs(790);
    EXPECT_EQ(CLog::take(), "");
    OXF::stepMs(20);
    EXPECT_EQ(CLog::take(), "sys Sewing");
    // A finished investigator is kept until doStart(), which drops it.
    ASSERT_NE(manager->getInvestigator(), nullptr);
    onMac([this] { manager->doStart(); });
    EXPECT_EQ(manager->getInvestigator(), nullptr);

    // Without an investigator the initial-mode request is ignored; mode requests go on.
    sendToBus(new MSBI::CMsgEnterInitialMode());
    EXPECT_EQ(CLog::take(), "");
    sendToBus(new MSBI::CMsgEnterServiceMode(SYMI::Idle));
    EXPECT_EQ(CLog::take(), "sys Service::Idle");

    CTokenWatcher prepared;
    // Preparing takes the client off the bus, so no further bus request reaches the mode
    // controller while it is being taken down.
    onMac([&] { manager->doPrepareTerminate(new SYMI::CStepToken(&prepared)); });
    m_terminated = true;
    OXF::waitAllIdle();
    EXPECT_TRUE(prepared.done);
    EXPECT_FALSE(manager->getBusClient()->isRegistered());
    onMac([this] { manager->doTerminate(); });
    // TearDown looks at this same pointer and skips its own termination when it is null.
    EXPECT_EQ(manager->getModeController(), nullptr);
    EXPECT_EQ(manager->getObserver(), nullptr);
}

TEST_F(MACMachineControllerMGRTest, ATouchCalibrationKeepsTheInvestigatorPastStart)
{
    boot();
    // The key code is given straight to the handler after boot() and before start(), because the
    // choice of the first mode depends on it.
    EXPECT_EQ(manager->getInvestigator()->getKeyCodeHandler().callVirtualFunction(28), 1);
    OXF::waitAllIdle();
    start();
    // No time has been stepped: the calibration is requested at once, without the wait for the
    // welcome screen.
    EXPECT_EQ(CLog::take(), "sys UICalibration");
    onMac([this] { manager->doStart(); });
    // doStart() drops an investigator only when it has finished; this one still waits for the
    // calibration to end.
    ASSERT_NE(manager->getInvestigator(), nullptr);
    // The end of the calibration reaches it over the bus and the start goes on.
    sendToBus(new MSBI::CMsgEnterInitialMode());
    EXPECT_EQ(CLog::take(), "sys Sewing");
    // Done, but still there: doStart() is over, so it stays until doTerminate() removes it.
    EXPECT_TRUE(manager->getInvestigator()->isDone());
    onMac([this] { manager->doPrepareTerminate(SYMI::CStepTokenPtr()); });
    m_terminated = true;
    OXF::waitAllIdle();
    onMac([this] { manager->doTerminate(); });
    EXPECT_EQ(manager->getInvestigator(), nullptr);
}

TEST_F(MACMachineControllerMGRTest, TerminationDuringTheWelcomeWaitsForTheInvestigation)
{
    boot();
    start();
    // Well inside the welcome time, which ends only after 790 ms.
    OXF::stepMs(100);
    CTokenWatcher prepared;
    onMac([&] { manager->doPrepareTerminate(new SYMI::CStepToken(&prepared)); });
    m_terminated = true;
    OXF::waitAllIdle();
    EXPECT_TRUE(prepared.done);
    // Preparing the termination ends the investigation itself; it does not wait for the welcome
    // time to run out.
    EXPECT_TRUE(manager->getInvestigator()->isDone());
    // The welcome's end changes nothing any more.
    OXF::stepMs(800);
    // The clock now stands at 900 ms, past the time at which Sewing is requested in an undisturbed
    // start. Only that entry is ruled out; others may be in the log.
    EXPECT_EQ(CLog::take().find("sys Sewing"), std::string::npos);
    onMac([this] { manager->doTerminate(); });
    EXPECT_EQ(manager->getInvestigator(), nullptr);
}

} // namespace macmgrtest

namespace macmgrtest
{

// Logs what is done to it, as digital or analog output.
template <class Output> class CLoggedOutput : public Output
{
public:
    // The base class is a parameter so that a digital and an analog output log in the same words,
    // and a difference in the log can come only from the code that drives them.
    bool open() override { return log("open"); }
    bool activate() override { return log("activate"); }
    bool deactivate() override { return log("deactivate"); }
    uint32_t getRangeMax() override { return 1; }
    uint32_t getRangeMin() override { return 0; }
    bool write(uint32_t value) override { return log("write " + std::to_string(value)); }
    std::string text;

private:
    // Returns true for each call, so the configuration always sees success and goes through its
    // whole sequence.
    bool log(const std::string& what)
    {
        text += (text.empty() ? "" : " ") + what;
        return true;
    }
};

TEST(MACRotaryHookConfiguration, WritesTheSelectionOnlyToADigitalOutputOfItsName)
{
    // The registry is global to the process, so the test sets it up itself and deletes it at the
    // end.
    IOPI::IIOPointMGR::setInstance(new IOP::CIOPointMGR());
    IOPI::IIOPointMGR* registry = IOPI::IIOPointMGR::getInstance();
    MAC::CRotaryHookConfiguration configuration;
    // No point: nothing happens.
    configuration.setRotaryHookSelect(true);
    configuration.apply();

    CLoggedOutput<IOPI::IAnalogOutput> analog;
    // The right name on the wrong kind of output: it must not even be opened.
    registry->registerIOPoint(MAC::CRotaryHookConfiguration::POINT_NAME, &analog);
    configuration.apply();
    EXPECT_EQ(analog.text, "");
    // Frees the name for the digital output and takes out the pointer to a local object.
    ASSERT_TRUE(registry->unregisterIOPoint(MAC::CRotaryHookConfiguration::POINT_NAME));

    CLoggedOutput<IOPI::IDigitalOutput> digital;
    registry->registerIOPoint(MAC::CRotaryHookConfiguration::POINT_NAME, &digital);
    // The selection made at the start is still held, although no point existed then, so this
    // writes 1.
    configuration.apply();
    configuration.setRotaryHookSelect(false);
    configuration.apply();
    // Each apply() is a full cycle from open to deactivate; the output does not stay active
    // between two of them.
    EXPECT_EQ(digital.text, "open activate write 1 deactivate open activate write 0 deactivate");
    // The registry holds the address of a local variable, so the point is taken out before that
    // variable goes.
    ASSERT_TRUE(registry->unregisterIOPoint(MAC::CRotaryHookConfiguration::POINT_NAME));
    IOPI::IIOPointMGR::deleteInstance();
}

} // namespace macmgrtest
