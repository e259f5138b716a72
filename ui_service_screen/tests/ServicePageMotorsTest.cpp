// The motors menu and its nine test pages on the booted machine in Service, touched as a
// technician does, each page over a test archive whose member for the page's sub-mode prints a
// line and then passes after half a second, or fails when "$abort" is set first.
//
// The expected trees (golden/service_page_motors_menu.txt, service_page_5a.txt,
// service_page_5f.txt) are the Part's tables: the yellow menu with SENSOR1 at the bottom centre
// (C/B: (1,0,2,0,0)), ESC as a bitmap toggle to menu card 0, the tiles without fill, each with its
// picture centred and its letter at L2/T+ in text-blue (0x235F), pressed the letter centred in
// black font 2, each asking for its sub-mode ("a" 68, "b" 73, "c" 71, "f" 81, "d" 70 on the
// presence of "UFY", "e" 75, "g" 67, "h" 72, "i" 69 on the presence of "FFX"), the title bar
// "5 Motors" 17 high; page 5a: the plain page with user value 68, the title bar "5a Motoric", the
// lit menu tile "a" `SB` as a value button on the start/stop model, the cream note "Stitch Width
// Stepping Motor" at 12, 113, OK and ESC as model bitmap buttons on the confirmation models and
// the status line on the script runner at 0, 194, 218, 40; page 5f the same with its own tile
// (N yellow, P cyan, S the letter centred in black). Compared line by line after the first run.
//
// The pictures, checked by eye: the motors menu (golden/service_page_motors_menu.png) with seven
// tiles ("d" and "i" missing on this machine) over the yellow page; page 5a idle
// (service_page_5a_idle.png: dark tile, ESC only, empty status line), running (lit tile, neither
// OK nor ESC, the script's line in the status line), passed (dark tile, OK and ESC,
// "Successful!") and failed (dark tile, ESC, "Test failed!").
#include "ServiceWindowFixture.h"

#include "scripts/CMDI/CMsgCMDOutput.h"
#include "tests/RoadTestSupport.h"
#include "ui_service_screen/UICKR7/CUIWinServiceTestPage.h"
#include "ui_subapps/UICSrc/CUICSrcScriptRunner.h"

#include <algorithm>
#include <memory>

namespace servicewindowtest
{

using Page = UICKR7::CUIWinServiceTestPage;

struct SMotorPage
{
    const char* letter;
    int subMode;
    const char* script;
    // The tile's place on the motors menu; x -1: not shown on this machine.
    int tileX;
    int tileY;
};

std::ostream& operator<<(std::ostream& out, const SMotorPage& page)
{
    return out << page.letter;
}

const SMotorPage MotorPages[] = {
    {"a", 68, "TestSteppingMotorNPX", 8, 30},
    {"b", 73, "TestSteppingMotorPFP", 70, 30},
    {"c", 71, "TestSteppingMotorTTA", 132, 30},
    {"d", 70, "TestSteppingMotorUFY", -1, 0},
    {"e", 75, "TestSteppingMotorAllPinningPosition", 101, 96},
    {"f", 81, "TestBobbinWinderMotor", 210, 79},
    {"g", 67, "TestSteppingMotorFFY", 210, 128},
    {"h", 72, "TestSteppingMotorCNS", 102, 164},
    {"i", 69, "TestSteppingMotorFFX", -1, 0},
};

// Prints a line, then passes after 500 ms, or fails at once when "$abort" is set before.
std::string motorScript(const std::string& line)
{
    return "<OBJECT>\r\n<CCmdComposite ID=\"0\"><Commands SIZE=\"3\">"
           "<Element TYPE=\"CCmdSetVariable\"><Name>\"$abort\"</Name><Value>0</Value></Element>"
           "<Element TYPE=\"CCmdTrace\"><Level>\"Info\"</Level><Text>\"" +
           line +
           "\"</Text></Element>"
           "<Element TYPE=\"CCmdConditional\"><CommandCheck TYPE=\"CCmdCheckVariable\">"
           "<TimeoutMs>500</TimeoutMs><Name>\"$abort\"</Name><Value>1</Value></CommandCheck>"
           "<CommandSuccessful TYPE=\"CCmdFail\"></CommandSuccessful>"
           "<CommandFailed TYPE=\"NULL\"/></Element>"
           "</Commands></CCmdComposite>\r\n</OBJECT>\r\n";
}

class CServicePageMotorsTest : public CServiceWindowTest
{
protected:
    int testRow(const SMotorPage& motor, int row)
    {
        return Layout::whole().firstRow(Layout::testPage(motor.subMode)) + row - 1;
    }
    // What the page shows: the tile's state (0 dark, 2 lit), OK and ESC shown, the status line.
    std::string pageState(const SMotorPage& motor)
    {
        return onWinGet<std::string>([&] {
            UIF::CUIFWidget* tile = row(testRow(motor, Page::eTile));
            UIF::CUIFWidget* status = row(testRow(motor, Page::eStatus));
            const char* text = status->getModel()->getTextProvider()->getText();
            return "tile " + std::to_string(tile->getVisualState()) +
                   (row(testRow(motor, Page::eOK))->isVisible() ? ", OK" : "") +
                   (row(testRow(motor, Page::eESC))->isVisible() ? ", ESC" : "") + ", \"" +
                   (text != nullptr ? text : "") + "\"";
        });
    }
    bool waitForPage(const SMotorPage& motor, const std::string& state, int maxMs = 3000)
    {
        for (int ms = 0; ms < maxMs; ms += 10)
        {
            if (pageState(motor) == state)
                return true;
            stepMs(10);
        }
        ADD_FAILURE() << "the page shows " << pageState(motor) << ", not " << state;
        return false;
    }
    // Opens the page from the motors menu as the technician does, or, for a tile this machine
    // does not show, by asking for its sub-mode as other means would.
    void openPage(const SMotorPage& motor)
    {
        showMenuCard(11);
        if (motor.tileX < 0)
        {
            ASSERT_TRUE(enterSubMode(motor.subMode));
            return;
        }
        touch(motor.tileX + 27, motor.tileY + 22);
        ASSERT_TRUE(waitForSubMode(motor.subMode));
    }
    void touchTile() { touch(132 + 27, 41 + 25); }
};

class ServicePageMotors : public CServicePageMotorsTest,
                          public ::testing::WithParamInterface<SMotorPage>
{
};

TEST_P(ServicePageMotors, TheTileRunsThePagesScriptAndOKOrESCEndTheTest)
{
    const SMotorPage& motor = GetParam();
    const std::string line = std::string(motor.script) + " moving";
    archive("servicescriptsstandard.zip",
            {{std::string(motor.script) + ".xml", motorScript(line)}});
    openPage(motor);
    EXPECT_EQ(testCard(), motor.subMode);
    EXPECT_EQ(pageState(motor), "tile 0, ESC, \"\"");

    // A pass: the tile asks once for the start, the script's line shows, OK and ESC come back.
    touchTile();
    EXPECT_EQ(srcCommands.take(), Lines{"eStart"});
    EXPECT_EQ(pageState(motor), "tile 2, \"" + line + "\"");
    ASSERT_TRUE(waitForPage(motor, "tile 0, OK, ESC, \"Successful!\""));

    // Run again and stopped: one stop, the script fails, ESC alone.
    touchTile();
    EXPECT_EQ(pageState(motor), "tile 2, \"" + line + "\"");
    touchTile();
    EXPECT_EQ(srcCommands.take(), (Lines{"eStart", "eStop"}));
    ASSERT_TRUE(waitForPage(motor, "tile 0, ESC, \"Test failed!\""));

    touch(273 + 20, 196 + 17); // ESC
    ASSERT_TRUE(waitForSubMode(SYMI::Idle));
    EXPECT_EQ(modeMessages().take(), (Lines{"confirmed Cancelled", "change Service::Idle"}));
    EXPECT_EQ(rootCard(), 0);
    EXPECT_EQ(menuCard(), 11);

    // Entered again: a fresh page; a pass confirmed with OK.
    openPage(motor);
    EXPECT_EQ(pageState(motor), "tile 0, ESC, \"\"");
    touchTile();
    ASSERT_TRUE(waitForPage(motor, "tile 0, OK, ESC, \"Successful!\""));
    touch(223 + 20, 196 + 17); // OK
    ASSERT_TRUE(waitForSubMode(SYMI::Idle));
    EXPECT_EQ(modeMessages().take(), (Lines{"confirmed OK", "change Service::Idle"}));
    EXPECT_EQ(menuCard(), 11);
}

TEST_P(ServicePageMotors, AMissingScriptSaysItFailedToLoadAndOffersOnlyESC)
{
    const SMotorPage& motor = GetParam();
    ASSERT_TRUE(std::filesystem::remove(m_machine.data() / "servicescriptsstandard.zip"));
    archive("servicescriptsstandard.zip", {{"Other.xml", motorScript("other")}});
    openPage(motor);
    touchTile();
    EXPECT_EQ(srcCommands.take(), Lines{"eStart"});
    EXPECT_EQ(pageState(motor), std::string("tile 0, ESC, \"Failed to Load: "
                                            "servicescriptsstandard.zip|") +
                                    motor.script + ".xml\"");
}

INSTANTIATE_TEST_SUITE_P(ServicePages, ServicePageMotors, ::testing::ValuesIn(MotorPages),
                         [](const ::testing::TestParamInfo<SMotorPage>& info) {
                             return std::string(info.param.letter);
                         });

class ServicePageMotorsMenu : public CServicePageMotorsTest
{
};

TEST_F(ServicePageMotorsMenu, TheMenuAndTheStandardPageAreTheirTables)
{
    expectPageDump(Layout::menuPage(11), "service_page_motors_menu");
    expectPageDump(Layout::testPage(68), "service_page_5a");
    expectPageDump(Layout::testPage(81), "service_page_5f");
}

TEST_F(ServicePageMotorsMenu, TheMenuShowsSevenTilesAndItsESCLeadsToTheMainMenu)
{
    touch(112 + 48, 84 + 23); // the main menu's "5"
    EXPECT_EQ(menuCard(), 11);
    expectScreen("service_page_motors_menu");
    // Where "d" and "i" would be, nothing reacts.
    touch(210 + 27, 30 + 22);
    touch(210 + 27, 178 + 22);
    stepMs(300);
    EXPECT_EQ(modeMessages().take(), Lines{});
    EXPECT_EQ(subMode(), SYMI::Idle);
    touch(273 + 20, 196 + 17);
    EXPECT_EQ(menuCard(), 0);
}

TEST_F(ServicePageMotorsMenu, PageFiveAInEachTestState)
{
    const SMotorPage& motor = MotorPages[0];
    archive("servicescriptsstandard.zip",
            {{"TestSteppingMotorNPX.xml", motorScript("Needle stepper: moving")}});
    openPage(motor);
    expectScreen("service_page_5a_idle");
    touchTile();
    expectScreen("service_page_5a_running");
    ASSERT_TRUE(waitForPage(motor, "tile 0, OK, ESC, \"Successful!\""));
    expectScreen("service_page_5a_passed");
    touchTile();
    touchTile();
    ASSERT_TRUE(waitForPage(motor, "tile 0, ESC, \"Test failed!\""));
    expectScreen("service_page_5a_failed");
}

// A script that steps (response 2, as a script waiting for the technician reports it) keeps the
// tile lit and OK and ESC hidden, as while it runs; its pass then brings both back.
TEST_F(ServicePageMotorsMenu, SteppingKeepsTheTileLitAndOKAndESCHidden)
{
    const SMotorPage& motor = MotorPages[0];
    const std::string stepping =
        "<OBJECT>\r\n<CCmdComposite ID=\"0\"><Commands SIZE=\"4\">"
        "<Element TYPE=\"CCmdSetVariable\"><Name>\"$abort\"</Name><Value>0</Value></Element>"
        "<Element TYPE=\"CCmdTrace\"><Level>\"Info\"</Level><Text>\"Needle stepper: step 1\"</Text>"
        "</Element>"
        "<Element TYPE=\"CCmdMsg\"><Message TYPE=\"CMsgSRCTestResponse\"><Response>2</Response>"
        "</Message></Element>"
        "<Element TYPE=\"CCmdConditional\"><CommandCheck TYPE=\"CCmdCheckVariable\">"
        "<TimeoutMs>1000</TimeoutMs><Name>\"$abort\"</Name><Value>1</Value></CommandCheck>"
        "<CommandSuccessful TYPE=\"CCmdFail\"></CommandSuccessful>"
        "<CommandFailed TYPE=\"NULL\"/></Element>"
        "</Commands></CCmdComposite>\r\n</OBJECT>\r\n";
    archive("servicescriptsstandard.zip", {{"TestSteppingMotorNPX.xml", stepping}});
    openPage(motor);
    touchTile();
    const auto response = [&] {
        return onWinGet<int>([&] { return static_cast<int>(window->getModelState()->getValue()); });
    };
    for (int ms = 0; ms < 500 && response() != 2; ms += 10)
        stepMs(10);
    ASSERT_EQ(response(), 2) << "Stepping";
    EXPECT_EQ(pageState(motor), "tile 2, \"Needle stepper: step 1\"");
    ASSERT_TRUE(waitForPage(motor, "tile 0, OK, ESC, \"Successful!\""));
}

// The main road with the shipped test: the main menu's "5", tile "a", the page's tile runs
// TestSteppingMotorNPX on the emulator, its lines show, then "Successful!" with OK; OK confirms
// and the motors menu shows again.
TEST_F(ServicePageMotorsMenu, TheShippedStitchWidthTestRunsFromThePageAndOKLeadsBack)
{
    const SMotorPage& motor = MotorPages[0];
    touch(112 + 48, 84 + 23);
    touch(8 + 27, 30 + 22);
    ASSERT_TRUE(waitForSubMode(SYMI::TestSteppingMotorNPX));
    touchTile();
    EXPECT_EQ(srcCommands.take(), Lines{"eStart"});
    ASSERT_TRUE(waitForPage(motor, "tile 2, \"Stitch width stepper: 128 steps forward\""));
    ASSERT_TRUE(waitForPage(motor, "tile 0, OK, ESC, \"Successful!\""));
    touch(223 + 20, 196 + 17);
    ASSERT_TRUE(waitForSubMode(SYMI::Idle));
    EXPECT_EQ(modeMessages().take(), (Lines{"confirmed OK", "change Service::Idle"}));
    EXPECT_EQ(menuCard(), 11);
}

// The shipped bobbin winder test on page 5f, driven as the technician drives it: the panel's
// "Winder" switch, the page's tile and the panel's start key. The script's lines are recorded as
// the script executer sends them, and the main motor's speed is read from the emulator's output.
class ServicePageBobbinWinder : public CServicePageMotorsTest
{
protected:
    // The script output of every session.
    class COutputLog : public CMDI::CMsgCMDOutput::CMsgCMDOutputReceiver, public CLines
    {
    public:
        void receive(const CMDI::CMsgCMDOutput& message) override { add(message.getText()); }
    };

    void onBooted() override
    {
        CServicePageMotorsTest::onBooted();
        onPeer([this] { m_output = std::make_unique<COutputLog>(); });
    }
    void SetUp() override
    {
        CServicePageMotorsTest::SetUp();
        if (HasFatalFailure())
            return;
        touch(112 + 48, 84 + 23); // the main menu's "5"
        touch(210 + 27, 79 + 22); // tile "f"
        ASSERT_TRUE(waitForSubMode(SYMI::TestBobbinWinderMotor));
        output().take();
    }
    void TearDown() override
    {
        OXF::waitAllIdle();
        if (m_output)
            onPeer([this] { m_output.reset(); });
        CServicePageMotorsTest::TearDown();
    }

    CLines& output() { return *m_output; }
    static double motorSpeed() { return t52road::graph("aoMainMotor"); }

    // Steps the clock until the page shows the state, at most maxMs; the highest motor speed seen
    // on the way.
    double runUntil(const std::string& state, int maxMs)
    {
        double fastest = motorSpeed();
        for (int ms = 0; ms < maxMs && pageState(page) != state; ms += 10)
        {
            stepMs(10);
            fastest = std::max(fastest, motorSpeed());
        }
        EXPECT_EQ(pageState(page), state);
        return fastest;
    }

    // The winding speed of a line "Bobbin winder: main motor at N rpm", or -1.
    static int windingSpeed(const std::string& line)
    {
        const std::string prefix = "Bobbin winder: main motor at ";
        const std::string suffix = " rpm";
        if (line.rfind(prefix, 0) != 0 || line.size() <= prefix.size() + suffix.size() ||
            line.compare(line.size() - suffix.size(), suffix.size(), suffix) != 0)
            return -1;
        const std::string number =
            line.substr(prefix.size(), line.size() - prefix.size() - suffix.size());
        if (number.find_first_not_of("0123456789") != std::string::npos)
            return -1;
        return std::stoi(number);
    }

    const SMotorPage& page = MotorPages[5];
    const std::string waitingForKey = "tile 2, \"Bobbin winder: press the start key\"";
    const std::string winding = "tile 2, \"Bobbin winder: winding at 700 rpm\"";
    const std::string failed = "tile 0, ESC, \"Test failed!\"";

private:
    std::unique_ptr<COutputLog> m_output;
};

// With the winder switch off, the test says so and fails, and the motor never turns. The panel's
// switch button then pushes the switch over; after the start key the test winds for three seconds
// with a speed line each second, the motor coming up to 700 rpm, passes, and the motor stands
// afterwards. OK leads back to the motors menu.
TEST_F(ServicePageBobbinWinder, ItNeedsThePanelsSwitchAndTheStartKeyAndWindsForThreeSeconds)
{
    touchTile();
    EXPECT_EQ(runUntil(failed, 1000), 0.0);
    EXPECT_EQ(output().take(), (Lines{"Bobbin winder: checking the winder switch",
                                      "Bobbin winder: the winder switch is off"}));

    clickPanel(kPanelWinderSwitch);
    touchTile();
    EXPECT_EQ(runUntil(waitingForKey, 1000), 0.0);
    stepMs(500);
    EXPECT_EQ(motorSpeed(), 0.0) << "not before the start key";
    pressPanelKey(6, 50);
    EXPECT_GT(runUntil("tile 0, OK, ESC, \"Successful!\"", 5000), 600.0);
    stepMs(500);
    EXPECT_EQ(motorSpeed(), 0.0);
    const Lines lines = output().take();
    ASSERT_EQ(lines.size(), 7u) << ::testing::PrintToString(lines);
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 3),
              (Lines{"Bobbin winder: checking the winder switch",
                     "Bobbin winder: press the start key", "Bobbin winder: winding at 700 rpm"}));
    // In the test's sub-mode the drive takes more than a second to come up to speed, so the first
    // line may still be on the ramp; the two after it are at the winding speed.
    EXPECT_GT(windingSpeed(lines[3]), 300) << ::testing::PrintToString(lines);
    EXPECT_LE(windingSpeed(lines[3]), 770) << ::testing::PrintToString(lines);
    for (size_t i = 4; i < 6; ++i)
        EXPECT_NEAR(windingSpeed(lines[i]), 700, 70) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines[6], "Bobbin winder: main motor stopped");

    touch(223 + 20, 196 + 17);
    ASSERT_TRUE(waitForSubMode(SYMI::Idle));
    EXPECT_EQ(modeMessages().take(), (Lines{"confirmed OK", "change Service::Idle"}));
    EXPECT_EQ(menuCard(), 11);
}

// The machine ends while the test still waits for the start key. Nothing of that run may outlive
// it: the next machine booted in this process boots, enters Service as the first did, and its
// winder test runs to its verdict.
TEST_F(ServicePageBobbinWinder, AScriptStillRunningWhenTheMachineEndsLeavesTheNextMachineSound)
{
    clickPanel(kPanelWinderSwitch);
    touchTile();
    runUntil(waitingForKey, 1000);
    TearDown();
    SetUp();
    ASSERT_FALSE(HasFatalFailure());
    touchTile();
    EXPECT_EQ(runUntil(failed, 1000), 0.0);
    EXPECT_EQ(output().take(), (Lines{"Bobbin winder: checking the winder switch",
                                      "Bobbin winder: the winder switch is off"}));
}

// A second touch of the tile while the motor winds stops it: the test ends within 200 ms with
// "Test aborted" and fails, and the motor comes to a stand.
TEST_F(ServicePageBobbinWinder, ASecondTouchWhileWindingStopsTheMotorAndFails)
{
    clickPanel(kPanelWinderSwitch);
    touchTile();
    runUntil(waitingForKey, 1000);
    pressPanelKey(6, 50);
    runUntil(winding, 1000);
    for (int ms = 0; ms < 3000 && motorSpeed() < 600.0; ms += 10)
        stepMs(10);
    ASSERT_GT(motorSpeed(), 600.0);
    touchTile();
    EXPECT_EQ(srcCommands.take(), (Lines{"eStart", "eStop"}));
    runUntil(failed, 200);
    stepMs(1000);
    EXPECT_EQ(motorSpeed(), 0.0);
    const Lines lines = output().take();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Test aborted");
}

// A second touch while the test waits for the start key ends it at once, and the motor never
// turns.
TEST_F(ServicePageBobbinWinder, ASecondTouchWhileWaitingForTheStartKeyFailsAtOnce)
{
    clickPanel(kPanelWinderSwitch);
    touchTile();
    EXPECT_EQ(runUntil(waitingForKey, 1000), 0.0);
    stepMs(1000);
    EXPECT_EQ(pageState(page), waitingForKey);
    touchTile();
    EXPECT_EQ(runUntil(failed, 200), 0.0);
    EXPECT_EQ(output().take().back(), "Test aborted");
}

} // namespace servicewindowtest
