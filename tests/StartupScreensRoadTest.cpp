// The start of the machine and its message boxes as the user meets them, on the machine booted
// in this process on the virtual clock with the headless host window: the debug word stored as
// the welcome text holds the welcome for the screen's debug page; a touch calibration the
// autorun file asks for ends in the first mode even when it fails; a fatal error keeps its
// window on the screen until the user confirmed it, or about 5 s, before the machine ends; two
// message boxes in a row are each drawn whole and centred; a box a script asks for while the
// machine comes up is shown once the screen is up.
//
// The golden pictures of tests/golden, drawn by the run and checked by eye against the message
// box's plain card: boxes_in_a_row_usb, boxes_in_a_row_failed and boot_box are the yellow box over
// the whole screen, a framed panel with its text in the middle, the dialog bar below its delimiter
// line with "OK" on grey at 273, 196. embroidery_not_supported is the yellow screen with only
// "Embroidery NOT supported!" in red in its middle, no hourglass through it.
#include "tests/ShownWidgetTools.h"
#include "tests/T52UserInterfaceTools.h"

#include "machine_control/MACI/CMsgMACSystemModeChanged.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/EParameterId.h"
#include "platform/peg/PegWindow.h"
#include "platform/win/WinRegistry.h"
#include "runtime/SYM/CSystemMGR.h"
#include "runtime/tests/MSGITestSupport.h"
#include "scripts/CMDI/CCmdExecuter.h"
#include "serialisation/EXMI/CTAV_DataError.h"
#include "serialisation/EXMI/IExmMGR.h"
#include "ui_app/UICKR7/CUICKR7MGR.h"
#include "ui_app/UICKR7/CUIWinExceptions.h"
#include "ui_app/UICKR7/CUIWinWelcome.h"
#include "ui_app/UICKR7/CWindowDump.h"
#include "ui_framework/UIF/CUIFCardDeck.h"
#include "ui_utilities/UICI/UICIDebugWord.h"
#include "ui_utilities/UICUtil/CUIModelExceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{

namespace fs = std::filesystem;

std::string readWhole(const fs::path& file)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The machine as its user last left it: the machine controller's stored set (V/MAC1.xml)
// with another welcome text.
void storeWelcomeText(const fs::path& data, const std::string& text)
{
    const fs::path set = data / "V" / "MAC1.xml";
    std::string xml = readWhole(set);
    const std::string from = "<VARIANT_VALUE>\"Welcome\"</VARIANT_VALUE>";
    const size_t at = xml.find(from);
    ASSERT_NE(at, std::string::npos);
    xml.replace(at, from.size(), "<VARIANT_VALUE>\"" + text + "\"</VARIANT_VALUE>");
    std::ofstream(set, std::ios::trunc) << xml;
}

// The welcome text the parameters published last.
std::string publishedWelcomeText()
{
    const PARI::CParameterPtr last =
        PARI::CMsgPARParameterChanged::getLastParameter(PARI::TAV_WELCOME_TEXT);
    const PARI::CVariant* value = last.isNull() ? nullptr : last->getValue(PARI::TEMP, true);
    return value != nullptr && value->isString() ? value->getString() : "(none)";
}

// The booted machine on a registry store of its own, so that the debug word is the shipped one
// ("ZEMRA", no setting names another), from a start with no mode announced yet.
class StartupRoad : public t52process::CBootedUserInterfaceTest
{
protected:
    void SetUp() override
    {
        ::setenv("T52_REGISTRY", (m_machine.dir / "registry").c_str(), 1);
        WinRegistry::reset();
        UICI::reloadDebugWord();
        MACI::CMsgMACSystemModeChanged::resetLastSystemMode();
        prepareData(m_machine.data());
        if (HasFatalFailure())
            return;
        t52process::CBootedUserInterfaceTest::SetUp();
    }
    void TearDown() override
    {
        t52process::CBootedUserInterfaceTest::TearDown();
        ::unsetenv("T52_REGISTRY");
        WinRegistry::reset();
        UICI::reloadDebugWord();
    }

    // The case's data folder before the machine starts.
    virtual void prepareData(const fs::path&) {}

    // onBooted runs before the fixture looks the main application up.
    void findMainApp()
    {
        manager = dynamic_cast<UICKR7::CUICKR7MGR*>(UICI::IUICMGR::getInstance());
        ASSERT_NE(manager, nullptr);
        mainApp = dynamic_cast<UICKR7::CUIMainApp*>(manager->getMainApp());
        ASSERT_NE(mainApp, nullptr);
    }

    static std::string noModeYet()
    {
        return std::to_string(SYMI::LAST_RUNMODE) + "/" + std::to_string(SYMI::LAST_SUBMODE);
    }
};

// The debug word stored as the welcome text: the welcome window's orange debug page, its deck
// at "Confirm Debug Mode!" (card 0). Left alone for 60 ticks of the UI timer (3 s), it shows
// "Debug Mode deactivated!" (card 1), which empties the welcome text and saves it, and 3 s later
// "Starting..." (card 2), which asks for the first mode; a touch before that goes straight to
// "Starting..." and keeps the word. The machine controller holds its long welcome (10 s) for
// the same word, so nothing else ends the page early.
class DebugWelcomeRoad : public StartupRoad, public ::testing::WithParamInterface<bool>
{
protected:
    void prepareData(const fs::path& data) override { storeWelcomeText(data, "ZEMRA"); }

    // Before Sewing: what the user sees while the page runs.
    void onBooted() override
    {
        ASSERT_NO_FATAL_FAILURE(findMainApp());
        ASSERT_TRUE(settle([&] { return welcomeStatus() == 4; }, 500)) << "no debug page";
        EXPECT_EQ(debugCard(), 0);
        if (GetParam())
        {
            stepMs(1000);
            touchScreen(160, 117, 10);
            ASSERT_TRUE(settle([&] { return debugCardOnWin() == 2; }, 100));
            return;
        }
        stepMs(2900);
        EXPECT_EQ(debugCard(), 0);
        EXPECT_EQ(lastMode(), noModeYet()) << "the page was ended early";
        ASSERT_TRUE(settle([&] { return debugCardOnWin() == 1; }, 200));
        EXPECT_EQ(lastMode(), noModeYet());
    }

    int welcomeStatus() { return mainApp->getWelcomeWindow()->getAppStatus(); }
    int debugCard()
    {
        int card = -1;
        onWin([&] { card = debugCardOnWin(); });
        return card;
    }
    // The card the debug deck shows (window thread).
    int debugCardOnWin()
    {
        const auto widgets = UICKR7::CWindowDump::widgets(mainApp->getWelcomeWindow()->getRoot());
        auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(widgets.at(20));
        if (deck == nullptr)
            return -1;
        return t52process::shownCardIndex(deck);
    }
};

TEST_P(DebugWelcomeRoad, ThePageRunsItsCourseAndOnlyATouchKeepsTheWord)
{
    // SetUp saw the page and waited for Sewing.
    EXPECT_EQ(lastMode(), "0/0");
    if (GetParam())
    {
        EXPECT_EQ(publishedWelcomeText(), "ZEMRA");
        return;
    }
    EXPECT_EQ(publishedWelcomeText(), "");
    // Switched off and on: the word is gone for good, the splash shows.
    restartMachine();
    EXPECT_EQ(publishedWelcomeText(), "");
    int status = -1;
    onWin([&] { status = mainApp->getWelcomeWindow()->getAppStatus(); });
    EXPECT_NE(status, 4);
}

INSTANTIATE_TEST_SUITE_P(LeftAloneOrTouched, DebugWelcomeRoad, ::testing::Values(false, true));

// An autorun file that asks for the touch calibration (PC_CARD\AppData\autorun.xml, MainMode
// "UICalibration"): this machine has no touch control, so the calibration fails at once and
// says "Calibration failed!" in a message window; the user's touch on it ends the calibration,
// and the machine goes on to its first mode, Sewing, as after the calibration key.
class AutorunCalibrationRoad : public StartupRoad
{
protected:
    void prepareData(const fs::path& data) override
    {
        fs::create_directories(data / "PC_CARD" / "AppData");
        std::ofstream(data / "PC_CARD" / "AppData" / "autorun.xml")
            << "<OBJECT>\n<autorunner ID=\"1 \"  VERSION=\"0 \">\n"
               "  <MainMode>\"UICalibration\"</MainMode>\n  <SubMode>\"\"</SubMode>\n"
               "  <Script>\"\"</Script>\n</autorunner>\n</OBJECT>\n";
    }

    void onBooted() override
    {
        ASSERT_TRUE(settle([&] { return PegWindow::getModalRunCount() > 0; }, 2000))
            << "no failure message; mode " << lastMode();
        touchScreen(160, 117);
    }
};

TEST_F(AutorunCalibrationRoad, AFailedCalibrationGoesOnToSewing)
{
    EXPECT_EQ(lastMode(), "0/0");
}

// The program's answer to a fatal error: it asks for its termination at once.
void terminateOnFatalError(const std::string&)
{
    SYM::CSystemMGR::requestTermination();
}

// A component fails fatally (a fatal machine error through the exception manager stands in for
// it). The exceptions window lists the error and the user interface's "FATAL ERROR! PLEASE
// RESTART MACHINE!" while the machine ends: the user's touch on OK (273, 196, 40 x 35) lets it
// end; left alone it ends after the grace period of about 5 s.
class FatalErrorRoad : public StartupRoad, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        StartupRoad::SetUp();
        SYM::CSystemMGR::setFatalErrorObserver(&terminateOnFatalError);
    }
    void TearDown() override
    {
        SYM::CSystemMGR::setFatalErrorObserver(nullptr);
        StartupRoad::TearDown();
    }

    bool fatalErrorShown()
    {
        bool shown = false;
        onWin([&] {
            UICUtil::CUIModelExceptions* model = mainApp->getExceptionsModel();
            if (!mainApp->getExceptionsWindow()->isOpen())
                return;
            for (float i = 1; i <= model->getMaximum(); ++i)
                shown = shown ||
                        static_cast<UICUtil::CUIModelExceptions::CException*>(model->getItem(i))
                                ->getText() == UICKR7::CUICKR7MGR::FATAL_ERROR_TEXT;
        });
        return shown;
    }
};

TEST_P(FatalErrorRoad, TheWindowSaysWhyBeforeTheMachineEnds)
{
    EXMI::IExmMGR::getInstance()->throwException(
        new EXMI::CTAV_DataError("Motor driver lost", EXMI::eSeverityFatal));
    OXF::waitAllIdle();
    for (int tick = 0; tick < 100 && !fatalErrorShown(); ++tick)
        stepMs(10);
    ASSERT_TRUE(fatalErrorShown());
    ASSERT_TRUE(SYM::CSystemMGR::isTerminationRequested());
    stepMs(3000);
    ASSERT_TRUE(fatalErrorShown()) << "the machine did not wait for the user";
    EXPECT_TRUE(SYM::CSystemMGR::hasInstance());
    if (GetParam())
    {
        touchScreen(273 + 20, 196 + 17, 10);
        // What is left is the termination's own pause.
        EXPECT_GT(awaitTermination(150), 0);
        return;
    }
    stepMs(1500);
    EXPECT_TRUE(SYM::CSystemMGR::hasInstance());
    EXPECT_GT(awaitTermination(200), 0);
}

INSTANTIATE_TEST_SUITE_P(ConfirmedOrNot, FatalErrorRoad, ::testing::Values(true, false));

// A script of one message box (the request's type 1: the plain card with "OK") that succeeds
// when the user confirms it.
std::string boxScript(const std::string& text)
{
    return "<OBJECT>\r\n<CCmdComposite ID=\"0\"><Commands SIZE=\"1\">"
           "<Element TYPE=\"CCmdUICMessageBox\"><BoxType>1</BoxType><Text>\"" +
           text +
           "\"</Text><RequestedResult>1</RequestedResult></Element></Commands></CCmdComposite>"
           "\r\n</OBJECT>\r\n";
}

// Two scripts each ask for a box, the second while the first is open (as a firmware update's
// "Update failed!" follows the request to check the stick): the second opens over the first,
// and once the user confirmed it the first is back whole and centred where it was. Either order.
class BoxesInARowRoad : public StartupRoad, public ::testing::WithParamInterface<bool>
{
protected:
    void onBooted() override { m_peer = std::make_unique<MSGITest::CTestThread>("BoxPeer", 0); }
    void TearDown() override
    {
        OXF::waitAllIdle();
        m_peer.reset();
        StartupRoad::TearDown();
    }
    void startScript(const std::string& text, t52process::CScriptOutcome& outcome)
    {
        m_peer->run([&] {
            auto* executer = new CMDI::CCmdExecuter(m_peer->get());
            ASSERT_TRUE(executer->loadFromString(text));
            executer->execute(&outcome, true);
        });
        OXF::waitAllIdle();
        stepMs(200);
    }
    void expectScreen(const std::string& name)
    {
        t52process::CBootedUserInterfaceTest::expectScreen(name, "tests/golden");
    }

    std::unique_ptr<MSGITest::CTestThread> m_peer;
};

TEST_P(BoxesInARowRoad, EachBoxIsDrawnWholeAndCentred)
{
    struct SBox
    {
        const char* text;
        const char* golden;
    };
    const SBox usb{"Please check the USB stick.", "boxes_in_a_row_usb"};
    const SBox failed{"Update failed!", "boxes_in_a_row_failed"};
    const SBox first = GetParam() ? failed : usb;
    const SBox second = GetParam() ? usb : failed;

    t52process::CScriptOutcome firstOutcome;
    t52process::CScriptOutcome secondOutcome;
    startScript(boxScript(first.text), firstOutcome);
    expectScreen(first.golden);
    startScript(boxScript(second.text), secondOutcome);
    expectScreen(second.golden);

    touchScreen(273 + 20, 196 + 17, 200);
    EXPECT_EQ(secondOutcome.outcome.load(), 1);
    EXPECT_EQ(firstOutcome.outcome.load(), 0);
    expectScreen(first.golden);
    touchScreen(273 + 20, 196 + 17, 200);
    EXPECT_EQ(firstOutcome.outcome.load(), 1);
}

INSTANTIATE_TEST_SUITE_P(EitherOrder, BoxesInARowRoad, ::testing::Values(false, true));

// A script the autorun file starts while the machine comes up (V:boot_box.xml) asks for a box,
// then leaves a mark once the user confirmed it.
void writeBootBox(const fs::path& data)
{
    fs::create_directories(data / "PC_CARD" / "AppData");
    std::ofstream(data / "PC_CARD" / "AppData" / "autorun.xml")
        << "<OBJECT>\n<autorunner ID=\"1 \"  VERSION=\"0 \">\n"
           "  <MainMode>\"\"</MainMode>\n  <SubMode>\"\"</SubMode>\n"
           "  <Script>\"boot_box.xml\"</Script>\n</autorunner>\n</OBJECT>\n";
    std::ofstream(data / "V" / "boot_mark_source.txt") << "confirmed";
    std::ofstream(data / "V" / "boot_box.xml")
        << "<OBJECT>\r\n<CCmdComposite ID=\"0\"><Commands SIZE=\"2\">"
           "<Element TYPE=\"CCmdUICMessageBox\"><BoxType>1</BoxType><Text>\"Hello at boot\""
           "</Text><RequestedResult>1</RequestedResult></Element>"
           "<Element "
           "TYPE=\"CCmdCopyFile\"><SourcePath>\"V:\\boot_mark_source.txt\"</SourcePath>"
           "<DestinationPath>\"V:\\boot_mark.txt\"</DestinationPath></Element>"
           "</Commands></CCmdComposite>\r\n</OBJECT>\r\n";
}

class BootBoxRoad : public StartupRoad
{
protected:
    void prepareData(const fs::path& data) override { writeBootBox(data); }
};

// The box waited for the screen: it is on top of the sewing screen, and confirming it lets the
// script go on.
TEST_F(BootBoxRoad, TheBoxIsOnTheScreenOnceItIsUp)
{
    stepMs(200);
    expectScreen("boot_box", "tests/golden");
    const fs::path mark = m_machine.data() / "V" / "boot_mark.txt";
    EXPECT_FALSE(fs::exists(mark));
    touchScreen(273 + 20, 196 + 17, 200);
    EXPECT_TRUE(fs::exists(mark)) << "the script did not go on";
}

// SIGTERM while a box waits for its answer (the program run whole on a copy, the boot's box
// asked for by its script): the box is cancelled and the machine ends in order, with exit
// status 0. How soon is measured in bench/boot_time.cpp.
TEST(SigtermRoad, WithABoxOpenTheMachineEndsInOrder)
{
    t52process::CMachineCopy machine;
    ASSERT_FALSE(machine.dir.empty());
    writeBootBox(machine.data());
    t52process::CMachineRun run;
    ASSERT_TRUE(run.start(machine.dir, {"T52_REGISTRY=" + (machine.dir / "registry").string()}));
    ASSERT_TRUE(run.readUntil("boot: UIC message box open")) << run.text();
    ASSERT_TRUE(run.signal(SIGTERM));
    EXPECT_EQ(run.waitForExit(), 0) << run.text();
    const auto& lines = run.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "boot: SYM terminated"), lines.end())
        << run.text();
}

// The embroidery screen of this build is one panel with "Embroidery NOT supported!" in red: it
// covers the screens below it, the welcome window's wait page with its hourglass among them.
class EmbroideryScreenRoad : public StartupRoad
{
protected:
    void onBooted() override { m_peer = std::make_unique<MSGITest::CTestThread>("EbyPeer", 0); }
    void TearDown() override
    {
        OXF::waitAllIdle();
        m_peer.reset();
        StartupRoad::TearDown();
    }
    std::unique_ptr<MSGITest::CTestThread> m_peer;
};

TEST_F(EmbroideryScreenRoad, TheTextStandsAloneOnTheScreen)
{
    runScriptOn(*m_peer, modeChangeScript("Embroidery", "Default"), 500);
    expectScreen("embroidery_not_supported", "tests/golden");
}

} // namespace
