// The main menu "Service - Program", the two lists of the technician's scripts, the
// placeholder, the bright and dark screens and the user-sewing page, touched on the booted
// machine in Service as a technician does.
//
// The expected trees (golden/service_page_*.txt) are the page tables of these pages: each row's
// kind, place relative to its parent, flag 0x8000 where the table says transparent, look (the
// compact notation's kinds, colours as RGB565: yellow 0xFFE0, silver 0xC618, mid-grey 0x8410,
// light-grey 0xA534, pale-cyan 0x87FF, cyan 0x07FF, green 0x07E0, pink 0xFCD7, cream 0xFFF0,
// text-blue 0x235F, blue 0x001F, red 0xF800, white 0xFFFF, black 0x0000, title-blue 0x64DF;
// placements as (horizontal, offset, vertical, offset, shrink) with L 0, C 1, R 2 and T 0, M 1,
// B 2), model, actions (the main menu shows: sub-mode 1, then parameter 90 set to 1; the script
// lists show: sub-mode 1; the tiles' menu cards from the menu graph: "1" 5, "2" 2, "3" 8, "4" 3,
// "5" 11, "6" 4, "7" 1, "8" 10, "Service Scripts" 6, the blank tile at 12, 180 card 7, every ESC
// card 0, card 7's rows its deck's card 1 and the script card's ESC its card 0), help names
// "w0326" (up) and "w0219" (down), press mode 1 on the scroll keys, scroll step 4 on the lists,
// user values 29, 30 and 88. They were compared line by line with the tables after the first run.
//
// The pictures (golden/service_page_*.png), checked by eye against the tables: the main menu on
// the root's silver, its yellow tiles in three columns of four rows with their numbers at the
// left in blue and their pictures centred, the title bar across the top, "8" (the wireless foot
// control is part of this machine) and "11 Check-Out" in the middle column, no "7" (no embroidery
// module, the empty tile shows there) and "Service Scripts" only while the welcome text is the
// debug word; card 6 yellow with its silver rows, the running script's row green; card 7's
// script card with the chosen script's silver panel under the start/stop key; the placeholder
// silver with "Not Yet Implemented!" in red in the middle; the bright screen white with a red
// frame, the dark one black with a white frame, OK and ESC at the lower right; user sewing with
// the cream message "Loading stitch program..." on the silver root.
#include "ServiceRequestRecorder.h"
#include "ServiceWindowFixture.h"

#include "parameters/PARI/EParameterId.h"
#include "runtime/MSBI/CMsgEnterServiceMode.h"
#include "scripts/CMDI/CMsgCMDOutput.h"
#include "ui_framework/UIF/CUIFDefaultPresentationModel.h"
#include "ui_framework/UIF/CUIFList.h"
#include "ui_framework/UIF/IUIFTextProvider.h"
#include "ui_service_screen/UICKR7/CUIWinServicePageLogic.h"
#include "ui_utilities/UICI/CMsgUICMessageBoxClose.h"
#include "ui_utilities/UICI/CMsgUICMessageBoxShow.h"
#include "ui_utilities/UICI/UICIDebugWord.h"
#include "ui_utilities/UICUtil/CUIModelFileContainer.h"
#include "ui_utilities/UICUtil/CUITraceLog.h"
#include "ui_utilities/tests/UICUtilTestSupport.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace servicewindowtest
{

const Layout::SPageKey MainMenu = Layout::menuPage(0);
const Layout::SPageKey RunningList = Layout::menuPage(6);
const Layout::SPageKey ChoosingList = Layout::menuPage(7);

// Centres of what the pages' tables place (screen points).
struct SPoint
{
    int x;
    int y;
};
constexpr SPoint tileAt(int x, int y)
{
    return {x + 48, y + 23};
}
constexpr SPoint Esc{273 + 20, 196 + 17};
constexpr SPoint ListEsc{273 + 20, 195 + 17};
// Row r of a list at 3, 2 of its page: the row at 0, 2 + 46 r, 312 by 44.
constexpr SPoint listRow(int r)
{
    return {3 + 156, 2 + 2 + 46 * r + 22};
}
constexpr SPoint RunningUp{170 + 20, 196 + 17};
constexpr SPoint RunningDown{218 + 20, 196 + 17};
constexpr SPoint ChoosingDown{218 + 20, 195 + 17};
constexpr SPoint StartStop{132 + 25, 22 + 25};
constexpr SPoint CheckOut = tileAt(112, 180);

class CServicePageMainTest : public CServiceWindowTest
{
protected:
    void touchAt(SPoint p) { touch(p.x, p.y); }

    // The welcome text, as the technician's script sets it.
    void setWelcomeText(const std::string& text)
    {
        runScriptOn(peer(),
                    "<OBJECT><CCmdComposite ID=\"0\"><Commands SIZE=\"1\">"
                    "<Element TYPE=\"CCmdPARChangeParameter\"><ParamName>\"TAV_WELCOME_TEXT\""
                    "</ParamName><ParamValue TYPE=\"VARIANT\"><VARIANT_TYPE>4</VARIANT_TYPE>"
                    "<VARIANT_VALUE>\"" +
                        text +
                        "\"</VARIANT_VALUE></ParamValue></Element></Commands></CCmdComposite>"
                        "</OBJECT>",
                    100);
    }

    // What a row of a page shows: its model's text, "-" when it has no model or is not visible.
    std::string shows(Layout::SPageKey page, int row)
    {
        return onWinGet<std::string>([&]() -> std::string {
            UIF::CUIFWidget* widget = pageRow(page, row);
            UIF::CUIFPresentationModel* model = widget->getModel();
            if (model == nullptr || !widget->isVisible())
                return "-";
            UIF::IUIFTextProvider* text = model->getTextProvider();
            return text != nullptr && text->getText() != nullptr ? text->getText() : "";
        });
    }
    int stateOf(Layout::SPageKey page, int row)
    {
        return onWinGet<int>([&] { return pageRow(page, row)->getVisualState(); });
    }
    bool visible(Layout::SPageKey page, int row)
    {
        return onWinGet<bool>([&] { return pageRow(page, row)->isVisible(); });
    }
    // The card of card 7's own deck.
    int scriptCard()
    {
        return onWinGet<int>([&] { return shownIndex(deckAt(pageFirst(ChoosingList) + 1)); });
    }
    int pageFirst(Layout::SPageKey page) { return Layout::whole().firstRow(page); }

    // Steps the clock until the row of the page shows the text.
    bool waitForRow(Layout::SPageKey page, int row, const std::string& text)
    {
        for (int ms = 0; ms < 5000; ms += 10)
        {
            if (shows(page, row) == text)
                return true;
            stepMs(10);
        }
        return false;
    }

    // The sub-mode requests the pages sent since the last call.
    int idleRequests()
    {
        const Lines names = bus.take();
        return static_cast<int>(std::count(names.begin(), names.end(), "MsgEnterServiceMode"));
    }

    // The output lines of every script run since the machine booted, in order. The check-out's
    // trace lines are its output too; this machine keeps no trace log of its own.
    Lines outputLines()
    {
        OXF::waitAllIdle();
        for (const std::string& line : m_output->take())
            m_outputs.push_back(line);
        return m_outputs;
    }
    bool outputHas(const std::string& text)
    {
        const Lines lines = outputLines();
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    }

    void onBooted() override
    {
        CServiceWindowTest::onBooted();
        onPeer([this] { m_output = std::make_unique<COutputRecorder>(); });
    }
    void TearDown() override
    {
        onPeer([this] { m_output.reset(); });
        CServiceWindowTest::TearDown();
    }

private:
    class COutputRecorder : public CMDI::CMsgCMDOutput::CMsgCMDOutputReceiver, public CLines
    {
    public:
        void receive(const CMDI::CMsgCMDOutput& message) override { add(message.getText()); }
    };
    std::unique_ptr<COutputRecorder> m_output;
    Lines m_outputs;
};

// ---- the main menu

class ServicePageMain : public CServicePageMainTest
{
protected:
    void TearDown() override
    {
        m_requests.stop();
        CServicePageMainTest::TearDown();
    }
    // The change requests of the upper thread monitor's switch since the last call.
    Lines monitorRequests()
    {
        Lines changes;
        for (const std::string& line : m_requests.take())
            if (line.rfind("change ", 0) == 0)
                changes.push_back(line);
        return changes;
    }
    CServiceRequests m_requests;
};

TEST_F(ServicePageMain, TheTreesAreThoseOfThePageTables)
{
    for (const auto& [page, golden] : std::vector<std::pair<Layout::SPageKey, std::string>>{
             {MainMenu, "service_page_main_menu"},
             {RunningList, "service_page_script_list"},
             {ChoosingList, "service_page_second_script_list"},
             {Layout::menuPage(10), "service_page_placeholder"},
             {Layout::testPage(29), "service_page_bright_screen"},
             {Layout::testPage(30), "service_page_dark_screen"},
             {Layout::testPage(88), "service_page_user_sewing"}})
    {
        SCOPED_TRACE(golden);
        expectPageDump(page, golden);
    }
}

TEST_F(ServicePageMain, ItsTilesOpenTheMenuCardsOfTheMenuGraph)
{
    // Where the touch lands, and the menu card then shown. "7" is missing on this machine, so
    // its place is the empty tile, which does nothing; "Service Scripts" is missing without the
    // debug word; the blank tile at 212, 132 does nothing.
    const struct
    {
        const char* tile;
        SPoint at;
        int card;
    } cases[] = {
        {"1", tileAt(12, 36), 5},
        {"2", tileAt(112, 36), 2},
        {"3", tileAt(212, 36), 8},
        {"4", tileAt(12, 84), 3},
        {"5", tileAt(112, 84), 11},
        {"6", tileAt(212, 84), 4},
        {"8", tileAt(112, 132), 10},
        {"blank under 7", tileAt(12, 132), 0},
        {"blank", tileAt(212, 132), 0},
        {"Service Scripts, hidden", tileAt(212, 180), 0},
        {"blank at 12, 180", tileAt(12, 180), 7},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.tile);
        showMenuCard(0);
        touchAt(c.at);
        EXPECT_EQ(menuCard(), c.card);
    }
    // The ESC of the script lists and of the placeholder leads back to the main menu.
    for (int card : {6, 7, 10})
    {
        SCOPED_TRACE(card);
        showMenuCard(card);
        touchAt(card == 7 ? ListEsc : Esc);
        EXPECT_EQ(menuCard(), 0);
    }
}

TEST_F(ServicePageMain, ItAsksForIdleAndTheThreadMonitorEachTimeItShows)
{
    const Lines monitorOn{"change 90 true"};
    // Entering Service showed the main menu: the switch was asked for then, and the user
    // interface's settings, which own it, switched it on.
    EXPECT_EQ(value(PARI::TAV_UPPER_THREAD_MONITOR_IS_ON), 1.0F);
    m_requests.start({PARI::TAV_UPPER_THREAD_MONITOR_IS_ON});
    recordBus({MSBI::CMsgEnterServiceMode::ID});
    showMenuCard(5);
    publish(PARI::TAV_UPPER_THREAD_MONITOR_IS_ON, 0.0F);
    monitorRequests();
    idleRequests();

    showMenuCard(0);
    EXPECT_EQ(idleRequests(), 1);
    EXPECT_EQ(monitorRequests(), monitorOn);
    EXPECT_EQ(value(PARI::TAV_UPPER_THREAD_MONITOR_IS_ON), 1.0F);

    // Back from a test page the menus show again: the page asks once more.
    ASSERT_TRUE(enterSubMode(SYMI::AVBrightscreen));
    idleRequests();
    touchAt(Esc);
    ASSERT_TRUE(waitForSubMode(SYMI::Idle));
    stepMs(100);
    EXPECT_EQ(menuCard(), 0);
    EXPECT_EQ(idleRequests(), 1);
    EXPECT_EQ(monitorRequests(), monitorOn);
}

TEST_F(ServicePageMain, ServiceScriptsShowsOnlyWhileTheWelcomeTextIsTheDebugWord)
{
    const std::string word = onWinGet<std::string>([] { return UICI::getDebugWord(); });
    ASSERT_FALSE(word.empty());
    setWelcomeText(word);
    EXPECT_TRUE(visible(MainMenu, 9));
    expectScreen("service_page_main_menu_debug");
    touchAt(tileAt(212, 180));
    EXPECT_EQ(menuCard(), 6);

    showMenuCard(0);
    setWelcomeText(word + "x");
    EXPECT_FALSE(visible(MainMenu, 9));
    expectScreen("service_page_main_menu");
    touchAt(tileAt(212, 180));
    EXPECT_EQ(menuCard(), 0);
    touchAt(tileAt(12, 180));
    EXPECT_EQ(menuCard(), 7);
}

// The presence models of "7" and "8" are fixed when the window is built; a machine with an
// embroidery module ("EMC") is faked by building the window with the table whose "7" has a
// model that answers present.
UIF::CUIFPresentationModel* presentModel(UICI::IUIWinAdapter&)
{
    return new UIF::CUIFDefaultPresentationModel;
}

TEST_F(ServicePageMain, SevenIsDrawnAndOpensTheEmbroideryMenuOnlyWhereTheModuleIsPresent)
{
    EXPECT_FALSE(visible(MainMenu, 8));
    EXPECT_TRUE(visible(MainMenu, 15)); // "8": the wireless foot control is registered

    std::vector<Layout::SGroup> groups = Layout::groups();
    for (Layout::SGroup& group : groups)
        for (Layout::SGroupPage& entry : group)
            if (entry.key == MainMenu)
                entry.rows.at(7).bind(UICKR7::SModel::logic(presentModel));
    const UICKR7::CWindowLayout layout = Layout::compose(groups, Layout::navigation()).layout;
    onWin([&] {
        window->close();
        window->build(UICUtil::getWindowRoot(), layout);
    });
    stepMs(50);
    EXPECT_TRUE(visible(MainMenu, 8));
    touchAt(tileAt(12, 132));
    EXPECT_EQ(menuCard(), 1);
}

TEST_F(ServicePageMain, ThePlainPagesShowAsTheirTables)
{
    showMenuCard(10);
    expectScreen("service_page_placeholder");
    ASSERT_TRUE(enterSubMode(SYMI::AVBrightscreen));
    expectScreen("service_page_bright_screen");
    ASSERT_TRUE(enterSubMode(SYMI::AVDarkscreen));
    expectScreen("service_page_dark_screen");
    // OK answers the running test as the technician's OK.
    touchAt({223 + 20, 196 + 17});
    ASSERT_TRUE(waitForSubMode(SYMI::Idle));
    EXPECT_EQ(modeMessages().take(), (Lines{"confirmed OK", "change Service::Idle"}));
}

TEST_F(ServicePageMain, UserSewingShowsItsMessageWhileTheServiceWindowIsStillCurrent)
{
    // Sub-mode 88 hands the screen to the sewing sub-application; the page is shown while the
    // service window still is the current one, as here by the window logic's own sub-mode model.
    onWin([&] { service->getModelSYMSubMode()->setSubMode(SYMI::UserSewing); });
    stepMs(50);
    EXPECT_EQ(testCard(), 88);
    expectScreen("service_page_user_sewing");
}

// ---- the check-out

// The boxes the check-out asks the user interface for, on the fixture's peer thread: "show
// <type> <text>" and "close <id>", in order.
class CBoxRequests : public UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowReceiver,
                     public UICI::CMsgUICMessageBoxClose::CMsgUICMessageBoxCloseReceiver,
                     public CLines
{
public:
    using UICI::CMsgUICMessageBoxClose::CMsgUICMessageBoxCloseReceiver::receive;
    using UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowReceiver::receive;
    void receive(const UICI::CMsgUICMessageBoxShow& message) override
    {
        add("show " + std::to_string(message.getBoxType()) + " " + message.getText());
    }
    void receive(const UICI::CMsgUICMessageBoxClose& message) override
    {
        add("close " + std::to_string(message.getBoxId()));
    }
};

// The check-out as the technician meets it: the tile starts it, a notice asks for the start key,
// a notice names each test while it runs, and a box with OK says how it ended; the log page
// holds one Info line per test and the verdict. The motor test waits 10 s for the key.
class ServicePageCheckOut : public CServicePageMainTest
{
protected:
    void onBooted() override
    {
        CServicePageMainTest::onBooted();
        onPeer([this] { m_boxes = std::make_unique<CBoxRequests>(); });
    }
    void TearDown() override
    {
        onPeer([this] { m_boxes.reset(); });
        CServicePageMainTest::TearDown();
    }

    // The box requests since the last call.
    Lines boxes()
    {
        OXF::waitAllIdle();
        for (const std::string& line : m_boxes->take())
            m_seen.push_back(line);
        return std::exchange(m_seen, {});
    }
    // Steps the clock until the box request came; the requests before it and it stay unread.
    bool waitForBox(const std::string& request, int ms = 5000)
    {
        for (int t = 0; t <= ms; t += 100)
        {
            OXF::waitAllIdle();
            for (const std::string& line : m_boxes->take())
                m_seen.push_back(line);
            if (std::find(m_seen.begin(), m_seen.end(), request) != m_seen.end())
                return true;
            stepMs(100);
        }
        return false;
    }
    // The check-out's lines on the log page, level and text.
    std::vector<std::pair<int, std::string>> logged()
    {
        std::vector<std::pair<int, std::string>> lines;
        onWin([&] {
            UICUtil::CUITraceLog* log = service->getServiceWindow()->getTraceLog();
            ASSERT_NE(log, nullptr);
            log->doSnapshot();
            for (std::size_t i = 0; i < log->getEntryCount(); ++i)
            {
                UIF::TUIFRef<UIF::CUIFPresentationModel> item(log->getItem(static_cast<float>(i)));
                const auto* entry = dynamic_cast<UICUtil::CUITraceLog::CTraceEntry*>(item.get());
                if (entry == nullptr)
                    continue;
                const std::string& text = entry->getEntry().getText();
                if (text.find(": passed") != std::string::npos ||
                    text.find(": failed") != std::string::npos ||
                    text.find("Check-out") != std::string::npos)
                    lines.emplace_back(entry->getEntry().getLevel(), text);
            }
        });
        return lines;
    }

    // What the boxes say from the start of the check-out to its verdict, the key pressed when
    // the notice asks for it or never.
    static Lines expectedBoxes(bool keyPressed)
    {
        // Without the key the motor test's wait fails, and its notice is closed once.
        Lines expected{"show 0 Check-out: press the start key", "close 0"};
        if (keyPressed)
            expected.insert(expected.end(), {"show 0 Check-out: TestMainMotor", "close 0"});
        for (const char* test :
             {"TestSteppingMotorNPX", "TestSteppingMotorFFY", "TestSteppingMotorTTA",
              "TestSteppingMotorCNS", "TestSteppingMotorPFP"})
            expected.insert(expected.end(), {std::string("show 0 Check-out: ") + test, "close 0"});
        expected.push_back(keyPressed ? "show 1 Check-out passed"
                                      : "show 1 Check-out failed: TestMainMotor");
        return expected;
    }
    static std::vector<std::pair<int, std::string>> expectedLog(bool keyPressed)
    {
        std::vector<std::pair<int, std::string>> expected;
        for (const char* test :
             {"TestMainMotor", "TestSteppingMotorNPX", "TestSteppingMotorFFY",
              "TestSteppingMotorTTA", "TestSteppingMotorCNS", "TestSteppingMotorPFP"})
            expected.emplace_back(
                TCSI::eInfo,
                std::string("CCmdTrace: ") + test +
                    (keyPressed || std::string(test) != "TestMainMotor" ? ": passed" : ": failed"));
        if (keyPressed)
            expected.emplace_back(TCSI::eInfo, "CCmdTrace: Check-out passed");
        else
            expected.emplace_back(TCSI::eError, "CCmdTrace: Check-out failed: TestMainMotor");
        return expected;
    }

    // The tile, the start key when asked (or not), the verdict's box, its OK.
    void runCheckOut(bool pressKey)
    {
        touchAt(CheckOut);
        ASSERT_TRUE(waitForBox("show 0 Check-out: press the start key", 1000));
        stepMs(200);
        if (pressKey)
        {
            expectScreen("service_page_checkout_start_key");
            pressPanelStartKey();
            ASSERT_TRUE(waitForBox("show 0 Check-out: TestMainMotor", 1000))
                << "the start key was not taken";
        }
        const std::string verdict =
            pressKey ? "show 1 Check-out passed" : "show 1 Check-out failed: TestMainMotor";
        ASSERT_TRUE(waitForBox(verdict, 90000)) << ::testing::PrintToString(boxes());
        stepMs(300);
        expectScreen(pressKey ? "service_page_checkout_passed" : "service_page_checkout_failed");
        EXPECT_EQ(boxes(), expectedBoxes(pressKey));
        EXPECT_EQ(logged(), expectedLog(pressKey));
        const int before = rootChildren();
        touchAt(Esc); // the verdict's OK, at the place of the pages' ESC
        EXPECT_EQ(rootChildren(), before - 1) << "the verdict's box stays";
        EXPECT_EQ(menuCard(), 0);
        stepMs(1000);
        EXPECT_EQ(boxes(), Lines{});
    }

private:
    std::unique_ptr<CBoxRequests> m_boxes;
    Lines m_seen;
};

// The goldens, drawn on the first run and looked at: service_page_checkout_start_key the
// notice's yellow panel over the whole screen with "Check-out: press the start key" in its
// middle and no button; service_page_checkout_passed and _failed the box's framed panel with
// "Check-out passed" and "Check-out failed: TestMainMotor", the dialog bar under it with OK at
// 273, 196. The panel's start key (head key 6) works while the notice is open.
TEST_F(ServicePageCheckOut, WithTheStartKeyWhenAskedItPassesAndSaysSo)
{
    runCheckOut(true);
}

TEST_F(ServicePageCheckOut, WithoutTheStartKeyTheMotorTestFailsAndTheRestStillRun)
{
    runCheckOut(false);
}

TEST_F(ServicePageMain, CheckOutWithoutItsScriptRunsNothing)
{
    namespace fs = std::filesystem;
    ASSERT_TRUE(fs::remove(m_machine.data() / "servicescriptsstandard.zip"));
    archive("servicescriptsstandard.zip", {{"TestMainMotor.xml", "<OBJECT></OBJECT>"}});
    touchAt(CheckOut);
    stepMs(12000);
    for (const std::string& line : outputLines())
    {
        EXPECT_EQ(line.find("TestMainMotor:"), std::string::npos) << line;
        EXPECT_EQ(line.find("Check-out"), std::string::npos) << line;
    }
    EXPECT_EQ(menuCard(), 0);
}

// ---- the script lists, over an archive of the test's own

// servicescripts.zip holds: "a.xml" printing two lines after 200 ms and waiting for "$abort", its
// picture
// "a.png", a broken "b.xml", and "c.xml" to "f.xml" that each wait; six scripts in all, so the
// lists' four rows show a to d and, one step down, e and f.
class ServicePageScripts : public CServicePageMainTest
{
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        // Read when the window is first built: made before the machine boots.
        fs::remove(m_machine.data() / "servicescripts.zip");
        if (withArchive())
        {
            using UICUtilTest::script;
            using UICUtilTest::traceCommand;
            const std::string waits =
                "<Element TYPE=\"CCmdSetVariable\"><Name>\"$abort\"</Name><Value>0</Value>"
                "</Element><Element TYPE=\"CCmdCheckVariable\"><TimeoutMs>-1</TimeoutMs><Name>"
                "\"$abort\"</Name><Value>1</Value></Element>";
            Members members{
                {"a.xml", script(UICUtilTest::waitCommand(200) + traceCommand("a: first") +
                                     traceCommand("a: second") + waits,
                                 5)},
                {"a.png", UICUtilTest::png(24, 24, 255, 0, 0)},
                {"b.xml", "<OBJECT><CCmdComposite ID=\"0\"><Commands SIZE=\"1\">"},
            };
            for (const char* name : {"c.xml", "d.xml", "e.xml", "f.xml"})
                members.emplace_back(name, script(waits, 2));
            archive("servicescripts.zip", members);
        }
        CServicePageMainTest::SetUp();
    }
    virtual bool withArchive() const { return true; }

    using Members = std::vector<std::pair<std::string, std::string>>;
};

TEST_F(ServicePageScripts, ARowRunsItsScriptAndStopsItWhenTouchedAgain)
{
    showMenuCard(6);
    EXPECT_EQ(shows(RunningList, 4), "");
    EXPECT_EQ(shows(RunningList, 5), "b.xml");
    touchAt(listRow(0));
    EXPECT_EQ(shows(RunningList, 4), "Running. Press to stop");
    ASSERT_TRUE(waitForRow(RunningList, 4, "a: second"));
    EXPECT_EQ(stateOf(RunningList, 4), 3); // selected while it runs
    expectScreen("service_page_script_list_running");

    // Another row does nothing while a script runs.
    touchAt(listRow(1));
    EXPECT_EQ(shows(RunningList, 5), "b.xml");

    touchAt(listRow(0));
    ASSERT_TRUE(waitForRow(RunningList, 4, ""));
    EXPECT_NE(stateOf(RunningList, 4), 3);
}

TEST_F(ServicePageScripts, ABrokenScriptSaysItFailedToLoad)
{
    showMenuCard(6);
    touchAt(listRow(1));
    EXPECT_EQ(shows(RunningList, 5), "b.xml: Failed to Load: servicescripts.zip|b.xml");
    EXPECT_NE(stateOf(RunningList, 5), 3);
}

TEST_F(ServicePageScripts, TheDownKeyShowsTheLastScriptsAndTheRowsAfterThemRunNothing)
{
    showMenuCard(6);
    EXPECT_FALSE(visible(RunningList, 8) && stateOf(RunningList, 8) != 1) << "up disabled";
    EXPECT_EQ(stateOf(RunningList, 9), 0);
    touchAt(RunningDown);
    EXPECT_EQ(shows(RunningList, 4), "e.xml");
    EXPECT_EQ(shows(RunningList, 5), "f.xml");
    EXPECT_EQ(shows(RunningList, 6), "-");
    EXPECT_EQ(stateOf(RunningList, 9), 1); // down disabled at the end
    EXPECT_EQ(stateOf(RunningList, 8), 0);

    touchAt(listRow(2));
    stepMs(100);
    EXPECT_EQ(shows(RunningList, 4), "e.xml");
    EXPECT_EQ(shows(RunningList, 5), "f.xml");
    touchAt(RunningUp);
    EXPECT_EQ(shows(RunningList, 4), "");
    for (int row = 4; row <= 7; ++row)
        EXPECT_NE(stateOf(RunningList, row), 3) << "row " << row;
}

TEST_F(ServicePageScripts, TheSecondListChoosesAScriptAndItsKeyStartsAndStopsIt)
{
    recordBus({MSBI::CMsgEnterServiceMode::ID});
    showMenuCard(7);
    EXPECT_EQ(scriptCard(), 0);
    // The start/stop key on the script card is disabled while no script is chosen.
    EXPECT_EQ(stateOf(ChoosingList, 16), 1);

    touchAt(ChoosingDown);
    touchAt(listRow(1)); // "f.xml"
    EXPECT_EQ(scriptCard(), 1);
    EXPECT_EQ(shows(ChoosingList, 15), "f.xml");
    EXPECT_EQ(stateOf(ChoosingList, 16), 0);
    touchAt(StartStop);
    EXPECT_EQ(shows(ChoosingList, 15), "f.xml: Running. Press to stop");
    EXPECT_EQ(stateOf(ChoosingList, 16), 2); // lit while it runs
    expectScreen("service_page_script_card");
    touchAt(StartStop);
    ASSERT_TRUE(waitForRow(ChoosingList, 15, "f.xml"));
    EXPECT_EQ(stateOf(ChoosingList, 16), 0);

    idleRequests();
    touchAt(ListEsc);
    EXPECT_EQ(scriptCard(), 0);
    EXPECT_EQ(idleRequests(), 1);
    touchAt(ListEsc);
    EXPECT_EQ(menuCard(), 0);
}

class ServicePageScriptsMissing : public ServicePageScripts
{
protected:
    bool withArchive() const override { return false; }
};

TEST_F(ServicePageScriptsMissing, WithoutTheArchiveTheListsRunNothingAndHaveNoKeys)
{
    showMenuCard(6);
    EXPECT_FALSE(visible(RunningList, 8));
    EXPECT_FALSE(visible(RunningList, 9));
    touchAt(listRow(0));
    for (int row = 4; row <= 7; ++row)
        EXPECT_EQ(shows(RunningList, row), "-") << "row " << row;
    // Card 7's rows are bare too: a touch chooses nothing and stays on the list card.
    touchAt(Esc);
    touchAt(tileAt(12, 180));
    touchAt(listRow(0));
    EXPECT_EQ(scriptCard(), 0);
    EXPECT_FALSE(visible(ChoosingList, 10));
    EXPECT_FALSE(visible(ChoosingList, 11));
}

} // namespace servicewindowtest
