// The start-up investigation against a mode controller whose system manager and main drive the
// test plays: which first mode each start situation gives, the welcome screen's length in
// virtual time, the touch calibration and termination while the welcome screen shows.
#include "machine_control/MAC/CModeController.h"
#include "machine_control/MAC/CStartupKeyState.h"
#include "machine_control/MAC/CStartupModeInvestigator.h"
#include "machine_control/MACI/TModeMessage.h"
#include "machine_control/VFM/CKeyCodeHandler.h"
#include "main_shaft/UMSI/CMsgUMSDisableStart.h"
#include "main_shaft/UMSI/CMsgUMSDisableStartResult.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "platform/oxf/OXF.h"
#include "platform/win/WinFolders.h"
#include "platform/win/WinKeyState.h"
#include "runtime/SYMI/CStepToken.h"
#include "runtime/tests/MSGITestSupport.h"
#include "scripts/tests/CMDITestSupport.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;
using CMDITest::CLog;
using MAC::CModeController;
using MAC::CStartupModeInvestigator;

class CStartupSystemManager : public CModeController::ISystemManagerPort
{
public:
    void registerModeMaster(SYMI::IChangeRunModeCB*) override {}
    void changeRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                       SYMI::IChangeRunModeCB*) override
    {
        CLog::add("sys " + MACI::modeText(runMode, subMode));
        controller->onSystemManagerDone();
    }
    void terminate() override {}
    CModeController* controller = nullptr;
};

// Answers every start lock: the drive stands.
class CStandingDrive : public UMSI::CMsgUMSDisableStart::CMsgUMSDisableStartReceiver
{
public:
    using UMSI::CMsgUMSDisableStart::CMsgUMSDisableStartReceiver::receive;
    void receive(const UMSI::CMsgUMSDisableStart& m) override
    {
        if (m.getSet())
            m_result.send(0, static_cast<int32_t>(m.getSerialNumber()));
    }

private:
    UMSI::CMsgUMSDisableStartResult::CMsgUMSDisableStartResultSender m_result;
};

class CStartupStepCB : public SYMI::IManagerCB
{
public:
    void onDone() override { ++done; }
    void onFatalError() override { ++failed; }
    int done = 0;
    int failed = 0;
};

class MACStartupModeInvestigatorTest : public MSGITest::CMessagingFixture
{
protected:
    void SetUp() override
    {
        CMessagingFixture::SetUp();
        if (FSAI::IAbstractFactory::getInstance() == nullptr)
            FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory());
        m_folder = fs::temp_directory_path() /
                   ("mac-startup-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_folder);
        fs::create_directories(m_folder / "PC_CARD" / "AppData");
        m_oldFolder = WinFolders::getCurrentFolder();
        ASSERT_TRUE(WinFolders::setCurrentFolder(m_folder.string()));
        WinKeyState::reset();
        m_mac = std::make_unique<MSGITest::CTestThread>("MAC", 25);
        m_peer = std::make_unique<MSGITest::CTestThread>("Peer", 20);
        m_peer->run([this] { m_drive = std::make_unique<CStandingDrive>(); });
        m_mac->run([this] {
            controller = new CModeController(m_mac->get(), &m_system);
            m_system.controller = controller;
            controller->initialize(SYMI::CStepTokenPtr());
            investigator = new CStartupModeInvestigator(m_mac->get(), controller, nullptr);
            investigator->setWelcomeSink(
                [this](const std::string& text) { CLog::add("welcome '" + text + "'"); });
            investigator->initialize(SYMI::CStepTokenPtr());
        });
        OXF::waitAllIdle();
        CLog::take();
    }

    void TearDown() override
    {
        m_mac->run([this] {
            if (!investigator->isDone())
                investigator->prepareTerminate(SYMI::CStepTokenPtr());
            controller->prepareTerminate(SYMI::CStepTokenPtr());
        });
        OXF::waitAllIdle();
        m_mac->run([this] {
            delete investigator;
            delete controller;
        });
        m_peer->run([this] { m_drive.reset(); });
        m_peer.reset();
        m_mac.reset();
        WinKeyState::reset();
        WinFolders::setCurrentFolder(m_oldFolder);
        fs::remove_all(m_folder);
        CMessagingFixture::TearDown();
    }

    void systemStarted()
    {
        investigator->onSystemManagerDone();
        OXF::waitAllIdle();
    }

    void publish(int id, PARI::CVariant* value)
    {
        m_peer->run([&] {
            PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
            sender.send(PARI::CParameterPtr(new PARI::CParameter(id, value)));
        });
        OXF::waitAllIdle();
    }

    CModeController* controller = nullptr;
    CStartupModeInvestigator* investigator = nullptr;
    fs::path m_folder;

private:
    CStartupSystemManager m_system;
    std::unique_ptr<CStandingDrive> m_drive;
    std::unique_ptr<MSGITest::CTestThread> m_mac;
    std::unique_ptr<MSGITest::CTestThread> m_peer;
    std::string m_oldFolder;
};

TEST_F(MACStartupModeInvestigatorTest, NothingSpecialShowsTheWelcomeThenSewing)
{
    systemStarted();
    EXPECT_EQ(CLog::take(), "welcome ''");
    OXF::stepMs(790);
    EXPECT_EQ(CLog::take(), "");
    OXF::stepMs(20);
    EXPECT_EQ(CLog::take(), "sys Sewing");
    EXPECT_TRUE(investigator->isDone());
    // Both key states were released.
    EXPECT_TRUE(investigator->getServiceKeyState().isDeinitialized());
    EXPECT_TRUE(investigator->getCalibrationKeyState().isDeinitialized());
    EXPECT_EQ(investigator->getKeyCodeHandler().getCallbackCount(28), 0u);
}

TEST_F(MACStartupModeInvestigatorTest, EnterInitialModeShortensTheWelcome)
{
    systemStarted();
    CLog::take();
    OXF::stepMs(100);
    investigator->enterInitialMode();
    OXF::waitAllIdle();
    EXPECT_EQ(CLog::take(), "sys Sewing");
}

TEST_F(MACStartupModeInvestigatorTest, ControlKeyHeldStartsInServiceIdle)
{
    WinKeyState::set(WinKeyState::VK_CONTROL_KEY, true);
    systemStarted();
    EXPECT_EQ(CLog::take(), "sys Service::Idle");
    EXPECT_TRUE(investigator->isDone());
}

TEST_F(MACStartupModeInvestigatorTest, ServiceKeyFunctionStartsInServiceIdle)
{
    EXPECT_EQ(investigator->getKeyCodeHandler().callVirtualFunction(29), 1);
    OXF::waitAllIdle();
    EXPECT_FALSE(investigator->getCalibrationKeyState().isPressed());
    systemStarted();
    EXPECT_EQ(CLog::take(), "sys Service::Idle");
}

TEST_F(MACStartupModeInvestigatorTest, CalibrationKeyStartsTheCalibrationAndWaits)
{
    EXPECT_EQ(investigator->getKeyCodeHandler().callVirtualFunction(28), 1);
    OXF::waitAllIdle();
    systemStarted();
    EXPECT_EQ(CLog::take(), "sys UICalibration");
    EXPECT_TRUE(investigator->isUICalibrationPending());
    EXPECT_FALSE(investigator->isDone());
    // The end of the calibration goes on with the stitch-regulator test.
    investigator->enterInitialMode();
    OXF::waitAllIdle();
    EXPECT_TRUE(investigator->isDone());
    EXPECT_FALSE(investigator->isUICalibrationPending());
}

TEST_F(MACStartupModeInvestigatorTest, InstalledFootStartsInStitchRegulator)
{
    publish(248, new PARI::CVariant(true));
    systemStarted();
    OXF::stepMs(800);
    EXPECT_EQ(CLog::take(), "welcome '' sys StitchRegulator::StitchRegulatorZLTSewing");
}

TEST_F(MACStartupModeInvestigatorTest, AutorunFileDecidesWhenItsModesResolve)
{
    const auto write = [this](const std::string& mainMode) {
        std::ofstream(m_folder / "PC_CARD" / "AppData" / "autorun.xml")
            << "<OBJECT>\n<autorunner ID=\"1 \"  VERSION=\"0 \">\n  <MainMode>\"" + mainMode +
                   "\"</MainMode>\n  <SubMode>\"\"</SubMode>\n  <Script>\"\"</Script>\n"
                   "</autorunner>\n</OBJECT>\n";
    };
    write("Setup");
    systemStarted();
    EXPECT_EQ(CLog::take(), "sys Setup::Idle");
}

TEST_F(MACStartupModeInvestigatorTest, AutorunFileWithAnUnknownModeShowsTheWelcome)
{
    std::ofstream(m_folder / "PC_CARD" / "AppData" / "autorun.xml")
        << "<OBJECT>\n<autorunner ID=\"1 \"  VERSION=\"0 \">\n  <MainMode>\"sewing\"</MainMode>\n"
           "  <SubMode>\"\"</SubMode>\n  <Script>\"\"</Script>\n</autorunner>\n</OBJECT>\n";
    systemStarted();
    EXPECT_EQ(CLog::take(), "welcome ''");
}

TEST_F(MACStartupModeInvestigatorTest, TerminationDuringTheWelcomeWaitsForAllThree)
{
    systemStarted();
    CLog::take();
    CStartupStepCB step;
    {
        SYMI::CStepTokenPtr token(new SYMI::CStepToken(&step));
        investigator->prepareTerminate(token);
    }
    OXF::waitAllIdle();
    EXPECT_EQ(step.done, 1);
    EXPECT_EQ(step.failed, 0);
    EXPECT_TRUE(investigator->isDone());
    EXPECT_TRUE(investigator->getServiceKeyState().isDeinitialized());
    EXPECT_TRUE(investigator->getCalibrationKeyState().isDeinitialized());
    OXF::stepMs(1000);
    EXPECT_EQ(CLog::take(), "");
}

} // namespace
