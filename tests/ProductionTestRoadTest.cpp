// The whole machine booted in this process on the virtual clock, in a fresh copy of the data
// folder: with the shipped sample configuration copied into V/PC_CARD/PTConfig.xml by the
// recipe of data/README.md, run as written on the copy (home IdleProduction;
// steps TestMainMotor, TestStartStopUnit not offered, CalibrateMainMotor) the start-up
// investigation finds production test and the machine starts in ProductionTest/IdleProduction,
// where the service subsystem publishes every step's status; the operator's page asks for a step
// over the bus, and its OK asks for the next offered one. Without the file the machine starts in
// Sewing. A handler on the bus records what the service subsystem sends: "status <test>
// <enabled> <result>" (MsgPTStatus) and "request <sub-mode>" (MsgEnterProductionTestMode).
#include "cmake/TestSourceRoot.h"
#include "machine_control/MACI/CMsgMACSystemModeChanged.h"
#include "platform/oxf/OXF.h"
#include "runtime/MSBI/CMsgEnterProductionTestMode.h"
#include "runtime/MSBI/CMsgHandler.h"
#include "runtime/MSBI/CMsgPTStatus.h"
#include "runtime/MSBI/CMsgPTUserConfirmed.h"
#include "runtime/MSBI/IMsgBus.h"
#include "runtime/MSBI/IMsgBusMGR.h"
#include "runtime/SYM/CSystemMGR.h"
#include "runtime/SYMI/ERunModes.h"
#include "tests/T52ProcessTools.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Records on the bus thread what the service subsystem sends.
class CServiceRecorder : public MSBI::CMsgHandler
{
public:
    CServiceRecorder()
    {
        setSubscription(MSBI::CMsgPTStatus::ID, true);
        setSubscription(MSBI::CMsgEnterProductionTestMode::ID, true);
    }
    const char* getName() const override { return "ServiceRecorder"; }
    void dispatchMsg(MSBI::IMsg& message) override
    {
        std::string text;
        if (auto* status = dynamic_cast<MSBI::CMsgPTStatus*>(&message))
            text = "status " + std::to_string(status->getTest()) + " " +
                   std::to_string(status->isEnabled() ? 1 : 0) + " " +
                   std::to_string(status->getStatus());
        else if (auto* request = dynamic_cast<MSBI::CMsgEnterProductionTestMode*>(&message))
            text = "request " + std::to_string(request->getSubMode());
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(text);
    }
    Lines take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_lines, {});
    }

private:
    std::mutex m_mutex;
    Lines m_lines;
};

class ProductionTestRoad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_machine.dir.empty()) << "no temporary folder for the data";
        WinFolders::setModulePath((m_machine.dir / "t52sim").string());
        ASSERT_TRUE(WinFolders::setCurrentFolder(WinFolders::getDataFolder()));
        MACI::CMsgMACSystemModeChanged::resetLastSystemMode();
    }

    void TearDown() override
    {
        if (m_recorder.isRegistered() && MSBI::IMsgBusMGR::findMsgBus() != nullptr)
            m_recorder.unregisterFromMsgBus();
        if (m_started)
            t52process::terminateMachine();
    }

    // The recipe of data/README.md as a production line runs it, on this copy of the data folder
    // in place of the build's: the one line that copies the sample into drive V:'s PC_CARD.
    void putSampleConfiguration()
    {
        std::ifstream readme(fs::path(t52test::sourceRoot()) / "data" / "README.md");
        const std::string builtFolder = "build/AppData";
        std::string recipe;
        for (std::string line; std::getline(readme, line);)
            if (line.find("cp " + builtFolder + "/ProductionTest/PTConfig.xml") !=
                std::string::npos)
                recipe = line;
        ASSERT_FALSE(recipe.empty()) << "no production-test recipe in data/README.md";
        for (size_t at = recipe.find(builtFolder); at != std::string::npos;
             at = recipe.find(builtFolder, at))
        {
            recipe.replace(at, builtFolder.size(), m_machine.data().string());
            at += m_machine.data().string().size();
        }
        ASSERT_EQ(std::system(recipe.c_str()), 0) << recipe;
        ASSERT_TRUE(fs::is_regular_file(m_machine.data() / "V" / "PC_CARD" / "PTConfig.xml"));
    }

    // Boots as t52process::bootMachine does, with the recorder on the bus from the first tick
    // at which the bus exists, and steps the clock until the first run mode is entered.
    void boot()
    {
        if (OSSI::IOSServiceMGR::hasInstance())
            OSSI::IOSServiceMGR::deleteInstance();
        MSGI::CPendingMessages::getInstance().resetForTest();
        ASSERT_TRUE(startApplication(0, nullptr, OXF::Clock::Virtual));
        m_started = true;
        for (int tick = 0; tick < t52process::BOOT_TICK_LIMIT && !isRunModeSet(); ++tick)
        {
            if (!m_recorder.isRegistered() && MSBI::IMsgBusMGR::findMsgBus() != nullptr)
            {
                m_recorder.registerAtMsgBus(1);
                m_registeredBeforeTheFirstMode = lastSystemMode() == NO_MODE;
            }
            OXF::stepTicks(1);
        }
        ASSERT_TRUE(isRunModeSet()) << "the system did not enter its first run mode";
    }

    // Every thread idle and the system manager done with a run-mode entry.
    static bool isRunModeSet()
    {
        OXF::waitAllIdle();
        return SYM::CSystemMGR::getInstance()->isIn("RunModeSet");
    }

    static std::string lastSystemMode()
    {
        int32_t runMode = -1;
        int32_t subMode = -1;
        MACI::CMsgMACSystemModeChanged::getLastSystemMode(runMode, subMode);
        return std::to_string(runMode) + "/" + std::to_string(subMode);
    }

    // Sends the message on the bus and steps the clock until the system mode is the one
    // expected and the system manager is done with the change.
    void sendAndWaitFor(MSBI::IMsg* message, const std::string& mode)
    {
        MSBI::IMsgBusMGR::findMsgBus()->sendMsg(message);
        for (int tick = 0; tick < t52process::BOOT_TICK_LIMIT; ++tick)
        {
            if (lastSystemMode() == mode && isRunModeSet())
                return;
            OXF::stepTicks(1);
        }
    }

    const std::string NO_MODE =
        std::to_string(SYMI::LAST_RUNMODE) + "/" + std::to_string(SYMI::LAST_SUBMODE);

    t52process::CMachineCopy m_machine{t52process::CMachineCopy::EContent::eDataOnly};
    CServiceRecorder m_recorder;
    bool m_started = false;
    bool m_registeredBeforeTheFirstMode = false;
};

TEST_F(ProductionTestRoad, TheSampleStartsProductionTestAndOkAsksForTheNextOfferedStep)
{
    ASSERT_NO_FATAL_FAILURE(putSampleConfiguration());
    ASSERT_NO_FATAL_FAILURE(boot());
    ASSERT_TRUE(m_registeredBeforeTheFirstMode);
    EXPECT_EQ("4/4", lastSystemMode()); // ProductionTest/IdleProduction
    EXPECT_EQ((Lines{"status 77 1 0", "status 79 0 0", "status 76 1 0"}), m_recorder.take());

    // The page asks for the first step (the recorder sees the page's own request); the
    // operator's OK skips the step not offered.
    sendAndWaitFor(new MSBI::CMsgEnterProductionTestMode(SYMI::TestMainMotor), "4/77");
    EXPECT_EQ("4/77", lastSystemMode());
    EXPECT_EQ(Lines{"request 77"}, m_recorder.take());
    sendAndWaitFor(new MSBI::CMsgPTUserConfirmed(MSBI::CMsgPTUserConfirmed::eConfirmedOK), "4/76");
    EXPECT_EQ("4/76", lastSystemMode());
    EXPECT_EQ(Lines{"request 76"}, m_recorder.take());
}

TEST_F(ProductionTestRoad, WithoutTheFileTheMachineStartsInSewing)
{
    ASSERT_NO_FATAL_FAILURE(boot());
    EXPECT_EQ("0/0", lastSystemMode());
    EXPECT_TRUE(m_recorder.take().empty());
}

} // namespace
