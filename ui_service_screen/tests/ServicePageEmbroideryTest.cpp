// The embroidery group on the booted machine in Service, touched as a technician does: menu card
// 1 (the main menu does not show its "7" on a machine without an embroidery controller, so the
// tests select the card as that tile would) with the group menu's tiles as one table, page 7k
// over the hoop model fed with the module's hoop status, page 7b's two cards and its purchase
// date, the test pages over scripts of the test's archive, and page 7h's jog pad on the two
// correction offsets.
//
// The hoop codes the module reports: 15 the large oval hoop (index 2), 5 the medium hoop (1), -1
// none. What the pages ask of the machine is recorded in order on the bus thread
// (ServiceRequestRecorder.h).
//
// The pictures (golden/service_page_7*.png), checked by eye against the tables: the yellow group
// menu with its fifteen lettered tiles in three rows and ESC; 7k with only title, emblem and ESC
// while a hoop is recognised, and with the five hoop pictures on cream, the third green, while
// none is; 7b's two cards with their labels, the purchase-date key yellow and the arrows; each
// test page at rest (7a and 7l to 7o with ESC alone, 7c to 7g with OK and ESC, 7c's lamp cream
// with OFF, and green with ON once the module reports the sensor); 7h with the eight yellow jog
// keys round the centre picture on the silver pad, and with the medium hoop the instruction and
// the emblem alone.
#include "ServiceRequestRecorder.h"
#include "ServiceWindowFixture.h"

#include "embroidery/EMMI/CMsgEMMEbyHoopStatus.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/EParameterId.h"
#include "ui_app/UICKR7/CUIWinMsgBox.h"
#include "ui_service_screen/UICKR7/CUIWinServiceTestPage.h"
#include "ui_utilities/UICUtil/IUIWinMsgBox.h"

#include <memory>

// Named apart: the unity build joins the page tests, whose tables share names.
namespace servicewindowtest::embroiderypages
{

const Layout::SPageKey GroupCard = Layout::menuPage(1);
const Layout::SPageKey ReferencePage = Layout::testPage(120);
constexpr int GroupDeckRow = 2;
constexpr int HoopRowDeck = 23;
constexpr int HoopCardDeck = 24;
constexpr int InfoDeck = 59;
constexpr int JogDeck = 8;
constexpr int OvalHoop = 15;
constexpr int MediumHoop = 5;
constexpr int NoHoop = -1;
constexpr std::pair<int, int> EscKey{273 + 20, 196 + 17};
constexpr std::pair<int, int> OkKey{223 + 20, 196 + 17};

// Prints a line, then passes after 500 ms, or fails at once when "$abort" is set before.
std::string embroideryScript(const std::string& line)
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

class CServicePageEmbroideryTest : public CServiceWindowTest
{
protected:
    std::vector<SParameterRow> pageParameters() const override
    {
        std::vector<SParameterRow> rows{
            {PARI::EBY_MODULE_TIME_POWER_ON, SParameterRow::eInt, 1234.0F, 0.0F, 1.0e6F},
            {PARI::EBY_MODULE_TIME_STANDBY, SParameterRow::eInt, 567.0F, 0.0F, 1.0e6F},
            {PARI::EBY_MODULE_TIME_WORKING, SParameterRow::eInt, 89.0F, 0.0F, 1.0e6F}};
        if (m_offsetsPublished)
        {
            rows.push_back({PARI::EBY_MODULE_CORRECTION_OFFSET_X, SParameterRow::eInt, 100.0F,
                            -1000.0F, 1000.0F});
            rows.push_back({PARI::EBY_MODULE_CORRECTION_OFFSET_Y, SParameterRow::eInt, 200.0F,
                            -1000.0F, 1000.0F});
        }
        return rows;
    }
    void onBooted() override
    {
        CServiceWindowTest::onBooted();
        onPeer([this] {
            m_hoopStatus =
                std::make_unique<EMMI::CMsgEMMEbyHoopStatus::CMsgEMMEbyHoopStatusSender>();
        });
    }
    void TearDown() override
    {
        m_requests.stop();
        OXF::waitAllIdle();
        onPeer([this] { m_hoopStatus.reset(); });
        CServiceWindowTest::TearDown();
    }

    // The module's hoop status at rest: the hoop code and the two axis sensors.
    void reportHoop(int32_t hoopType, bool xSensorOk = false, bool ySensorOk = false)
    {
        onPeer([&] { m_hoopStatus->send(hoopType, 0, 0, 0, xSensorOk, ySensorOk, 0, 0); });
        stepMs(50);
    }

    void recordRequests()
    {
        m_requests.start({PARI::EBY_MODULE_CORRECTION_OFFSET_X,
                          PARI::EBY_MODULE_CORRECTION_OFFSET_Y, PARI::EBY_MODULE_PURCHASE_DATE});
    }
    Lines requests() { return m_requests.take(); }

    // A text parameter published as its owner on the module's side would.
    void publishText(int id, const std::string& text)
    {
        onPeer([&] {
            PARI::CParameterPtr parameter(new PARI::CParameter(id));
            parameter->setTempValue(new PARI::CVariant(text));
            PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender().send(parameter);
        });
        stepMs(50);
    }

    // Menu card 1, as the main menu's "7" would show it.
    void openGroup()
    {
        showMenuCard(1);
        ASSERT_EQ(menuCard(), 1);
        ASSERT_EQ(groupCard(), 0);
    }
    int groupCard() { return deckCard(GroupCard, GroupDeckRow); }
    int deckCard(Layout::SPageKey page, int row)
    {
        return onWinGet<int>(
            [&] { return shownIndex(static_cast<UIF::CUIFCardDeck*>(pageRow(page, row))); });
    }
    bool visible(Layout::SPageKey page, int row)
    {
        return onWinGet<bool>([&] { return pageRow(page, row)->isVisible(); });
    }
    std::string modelText(Layout::SPageKey page, int row)
    {
        return onWinGet<std::string>([&] {
            const char* text = pageRow(page, row)->getModel()->getTextProvider()->getText();
            return std::string(text != nullptr ? text : "");
        });
    }

    bool m_offsetsPublished = true;
    CServiceRequests m_requests;

private:
    std::unique_ptr<EMMI::CMsgEMMEbyHoopStatus::CMsgEMMEbyHoopStatusSender> m_hoopStatus;
};

// ---- the group menu

// A tile of the group menu: a point on it, and the group card it shows or the sub-mode it asks
// for, with the test page shown then (-1: none, the window has no page of it).
struct SEmbroideryTile
{
    const char* letter;
    int x;
    int y;
    int card;
    int subMode;
};

std::ostream& operator<<(std::ostream& out, const SEmbroideryTile& tile)
{
    return out << tile.letter;
}

const SEmbroideryTile Tiles[] = {
    {"a", 12, 32, -1, 53},    {"b", 73, 32, 2, -1},     {"c", 132, 32, -1, 115},
    {"d", 192, 32, -1, 116},  {"e", 252, 32, -1, 117},  {"f", 12, 85, -1, 118},
    {"g", 73, 85, -1, 119},   {"h", 132, 85, -1, 120},  {"i", 192, 85, -1, 123},
    {"j", 252, 85, -1, 124},  {"k", 12, 138, 1, -1},    {"l", 73, 138, -1, 128},
    {"m", 132, 138, -1, 127}, {"n", 192, 138, -1, 126}, {"o", 252, 138, -1, 125},
};

class ServicePageEmbroideryTiles : public CServicePageEmbroideryTest,
                                   public ::testing::WithParamInterface<SEmbroideryTile>
{
protected:
    // Each case opens its page from the menu of Service/Idle, where SetUp puts the screen.
    bool sharesBoot() const override { return true; }
};

// A sub-mode tile asks for its sub-mode, whose page then shows, and ESC of the page brings the
// group menu back (i and j have no page: the embroidery screens take over); b and k show their
// group card without asking for anything, and its ESC the group menu.
TEST_P(ServicePageEmbroideryTiles, TheTileShowsItsPageAndTheWayBackIsTheGroupMenu)
{
    const SEmbroideryTile& tile = GetParam();
    openGroup();
    recordRequests();
    touch(tile.x + 27, tile.y + 25);
    if (tile.subMode > 0)
    {
        EXPECT_EQ(requests(), Lines{"enter " + std::to_string(tile.subMode)});
        if (tile.subMode == SYMI::UserEbyTestPattern || tile.subMode == SYMI::UserEmbroidery)
        {
            // The embroidery screens serve them: the service screen gives way, and a new entry
            // starts on the main menu.
            EXPECT_TRUE(settle([&] { return mainApp->getCurrentSubApp() != service; }));
            changeMode("Service", "Idle");
            ASSERT_TRUE(settle([&] { return mainApp->getCurrentSubApp() == service; }));
            EXPECT_EQ(menuCard(), 0);
            return;
        }
        else
        {
            ASSERT_TRUE(waitForSubMode(tile.subMode));
            EXPECT_EQ(rootCard(), 1);
            EXPECT_EQ(testCard(), tile.subMode);
            modeMessages().take();
            touch(EscKey.first, EscKey.second);
            ASSERT_TRUE(waitForSubMode(SYMI::Idle));
            EXPECT_EQ(modeMessages().take(),
                      (Lines{"confirmed Cancelled", "change Service::Idle"}));
        }
        EXPECT_EQ(rootCard(), 0);
        EXPECT_EQ(menuCard(), 1);
        EXPECT_EQ(groupCard(), 0);
        return;
    }
    EXPECT_EQ(groupCard(), tile.card);
    EXPECT_EQ(requests(), Lines{});
    EXPECT_EQ(subMode(), SYMI::Idle);
    touch(EscKey.first, EscKey.second);
    EXPECT_EQ(groupCard(), 0);
    EXPECT_EQ(menuCard(), 1);
    // The group menu asks for Idle again as it shows.
    EXPECT_EQ(requests(), Lines{"enter 1"});
}

INSTANTIATE_TEST_SUITE_P(ServicePages, ServicePageEmbroideryTiles, ::testing::ValuesIn(Tiles),
                         [](const ::testing::TestParamInfo<SEmbroideryTile>& info) {
                             return std::string(info.param.letter);
                         });

class ServicePageEmbroidery : public CServicePageEmbroideryTest
{
};

// The trees of the group card and of pages 7c and 7h, compared line by line with their tables
// (golden/service_page_7_group.txt, service_page_7c.txt, service_page_7h.txt): places, the
// transparent flag 0x8000 on the panels and decks the tables name, the looks, the purchase-date
// key named "w4706", the arrows and jog keys in press mode 1, the jog deck in select mode 1 on
// the hoop model with its card of user value 2.
TEST_F(ServicePageEmbroidery, TheGroupCardAndThePagesAreTheirTables)
{
    expectPageDump(GroupCard, "service_page_7_group");
    expectPageDump(Layout::testPage(115), "service_page_7c");
    expectPageDump(ReferencePage, "service_page_7h");
}

// The group menu's ESC shows the main menu, the group deck staying on the menu.
TEST_F(ServicePageEmbroidery, TheGroupMenusESCShowsTheMainMenu)
{
    openGroup();
    expectScreen("service_page_7_menu");
    touch(EscKey.first, EscKey.second);
    EXPECT_EQ(menuCard(), 0);
    EXPECT_EQ(groupCard(), 0);
}

// ---- page 7k

// Before any hoop is selected the row shows no card; a recognised hoop shows the empty card; the
// module reporting none keeps the selected hoop and shows the row with it green; another hoop
// recognised hides the row again.
TEST_F(ServicePageEmbroidery, TheHoopRowShowsOnlyWhileNoHoopIsRecognised)
{
    openGroup();
    touch(12 + 27, 138 + 25);
    ASSERT_EQ(groupCard(), 1);
    EXPECT_EQ(deckCard(GroupCard, HoopRowDeck), 0);
    EXPECT_EQ(deckCard(GroupCard, HoopCardDeck), -1);
    expectScreen("service_page_7k_no_hoop_selected");

    reportHoop(OvalHoop);
    EXPECT_EQ(deckCard(GroupCard, HoopRowDeck), 1);
    expectScreen("service_page_7k_recognised");

    reportHoop(NoHoop);
    EXPECT_EQ(deckCard(GroupCard, HoopRowDeck), 0);
    EXPECT_EQ(deckCard(GroupCard, HoopCardDeck), 2);
    expectScreen("service_page_7k_oval_selected");

    reportHoop(MediumHoop);
    EXPECT_EQ(deckCard(GroupCard, HoopRowDeck), 1);
    reportHoop(NoHoop);
    EXPECT_EQ(deckCard(GroupCard, HoopCardDeck), 1);
}

// ---- page 7b

// The arrows are disabled at their ends and, held, stop there; the page reopens on the card it
// was left on; the operation times show their parameters.
TEST_F(ServicePageEmbroidery, TheModuleInformationDeckPagesAndKeepsItsCard)
{
    publishText(PARI::EBY_MODULE_APPLICATIONVERSION, "2.10.04");
    publishText(PARI::EBY_MODULE_PURCHASE_DATE, "06302026");
    openGroup();
    touch(73 + 27, 32 + 25);
    ASSERT_EQ(groupCard(), 2);
    EXPECT_EQ(modelText(GroupCard, 62), "2.10.04");
    auto enabled = [&](int row) {
        return onWinGet<bool>([&] { return pageRow(GroupCard, row)->getModel()->isEnabled(); });
    };
    EXPECT_EQ(deckCard(GroupCard, InfoDeck), 0);
    EXPECT_FALSE(enabled(69));
    EXPECT_TRUE(enabled(70));
    expectScreen("service_page_7b_version");
    hold([&] { return pageRow(GroupCard, 70); }, 2000);
    EXPECT_EQ(deckCard(GroupCard, InfoDeck), 1);
    EXPECT_TRUE(enabled(69));
    EXPECT_FALSE(enabled(70));
    // The adapters show the minutes as hours and minutes.
    EXPECT_EQ(modelText(GroupCard, 66), "20:34");
    EXPECT_EQ(modelText(GroupCard, 67), "9:27");
    EXPECT_EQ(modelText(GroupCard, 68), "1:29");
    expectScreen("service_page_7b_times");

    touch(EscKey.first, EscKey.second);
    ASSERT_EQ(groupCard(), 0);
    touch(73 + 27, 32 + 25);
    EXPECT_EQ(deckCard(GroupCard, InfoDeck), 1);
    hold([&] { return pageRow(GroupCard, 69); }, 2000);
    EXPECT_EQ(deckCard(GroupCard, InfoDeck), 0);
}

// The boxes the purchase-date key opens, answered at once: a confirmed box with the entered text.
class CAnsweringBoxes : public UICUtil::IUIWinMsgBox::IFactory
{
public:
    CAnsweringBoxes(Lines& shown, std::string entered, int result)
        : m_shown(shown), m_entered(std::move(entered)), m_result(result)
    {
    }
    int create(int boxType, const char*, const PARI::CParameterHandle& parameter,
               UICUtil::IUIWinMsgBox**) override
    {
        m_shown.push_back(std::to_string(boxType) + " " +
                          (parameter.isNull() ? "none" : std::to_string(parameter->getId())));
        if (boxType == UICUtil::IUIWinMsgBox::kEditParameter && !parameter.isNull() &&
            m_result == UICUtil::IUIWinMsgBox::kConfirmed)
            parameter->setTempValue(new PARI::CVariant(m_entered));
        return m_result;
    }

private:
    Lines& m_shown;
    std::string m_entered;
    int m_result;
};

// The purchase-date key opens the edit box on the parameter; confirmed, one change request with
// the entered text; cancelled, none.
TEST_F(ServicePageEmbroidery, ThePurchaseDateIsEditedInTheBox)
{
    publishText(PARI::EBY_MODULE_PURCHASE_DATE, "01012020");
    openGroup();
    touch(73 + 27, 32 + 25);
    EXPECT_EQ(modelText(GroupCard, 63), "01012020");
    Lines shown;
    recordRequests();
    for (const int result : {UICUtil::IUIWinMsgBox::kConfirmed, UICUtil::IUIWinMsgBox::kCancelled})
    {
        onWin([&] {
            UICUtil::IUIWinMsgBox::setFactory(new CAnsweringBoxes(shown, "03152024", result));
        });
        touch(4 + 150, 86 + 20);
        EXPECT_EQ(requests(), result == UICUtil::IUIWinMsgBox::kConfirmed
                                  ? Lines{"change 177 '03152024'"}
                                  : Lines{});
    }
    EXPECT_EQ(shown, (Lines{"5 177", "5 177"}));
    onWin([&] { UICUtil::IUIWinMsgBox::setFactory(new UICKR7::CUIWinMsgBox::CFactory()); });
}

// ---- the test pages

// A test page: its sub-mode and script, the rows of its start key, OK, ESC and status text,
// where its start key lies, and whether OK and ESC always show.
struct STestPage
{
    const char* name;
    int subMode;
    const char* script;
    int tileRow;
    int okRow;
    int escRow;
    int statusRow;
    int keyX;
    int keyY;
    bool keysAlwaysShown;
};

std::ostream& operator<<(std::ostream& out, const STestPage& page)
{
    return out << page.name;
}

using StdPage = UICKR7::CUIWinServiceTestPage;
const STestPage TestPages[] = {
    {"7a", 53, "InterfaceEmbroidery", 5, 3, 4, 6, 132, 41, false},
    {"7c", 115, "SensorEbyXAxis", 5, 3, 4, 7, 132, 41, true},
    {"7d", 116, "SensorEbyYAxis", 6, 3, 4, 5, 134, 37, true},
    {"7e", 117, "TestEbyStepperMotors", 6, 3, 4, 5, 132, 41, true},
    {"7f", 118, "TestEbyStepperMotorX", 6, 3, 4, 5, 132, 41, true},
    {"7g", 119, "TestEbyStepperMotorY", 6, 3, 4, 5, 132, 41, true},
    {"7o", 125, "EbyAdjustBeltXTension", StdPage::eTile, StdPage::eOK, StdPage::eESC,
     StdPage::eStatus, 132, 41, false},
    {"7n", 126, "EbyAdjustBeltYTension", StdPage::eTile, StdPage::eOK, StdPage::eESC,
     StdPage::eStatus, 132, 41, false},
    {"7m", 127, "EbyPositionTestX", StdPage::eTile, StdPage::eOK, StdPage::eESC, StdPage::eStatus,
     132, 41, false},
    {"7l", 128, "EbyPositionTestY", StdPage::eTile, StdPage::eOK, StdPage::eESC, StdPage::eStatus,
     132, 41, false},
};

class ServicePageEmbroideryTests : public CServicePageEmbroideryTest,
                                   public ::testing::WithParamInterface<STestPage>
{
protected:
    // What the page shows: the start key's state (0 dark, 2 lit), OK and ESC shown, the status.
    std::string pageState()
    {
        const STestPage& page = GetParam();
        const Layout::SPageKey key = Layout::testPage(page.subMode);
        return onWinGet<std::string>([&] {
            const char* text =
                pageRow(key, page.statusRow)->getModel()->getTextProvider()->getText();
            return "tile " + std::to_string(pageRow(key, page.tileRow)->getVisualState()) +
                   (pageRow(key, page.okRow)->isVisible() ? ", OK" : "") +
                   (pageRow(key, page.escRow)->isVisible() ? ", ESC" : "") + ", \"" +
                   (text != nullptr ? text : "") + "\"";
        });
    }
    // The state with OK and ESC as the page shows them: always, or by the test state.
    std::string expected(int tile, bool ok, bool esc, const std::string& status)
    {
        const bool always = GetParam().keysAlwaysShown;
        return "tile " + std::to_string(tile) + (always || ok ? ", OK" : "") +
               (always || esc ? ", ESC" : "") + ", \"" + status + "\"";
    }
    bool waitForPage(const std::string& state)
    {
        for (int ms = 0; ms < 3000; ms += 10)
        {
            if (pageState() == state)
                return true;
            stepMs(10);
        }
        ADD_FAILURE() << "the page shows " << pageState() << ", not " << state;
        return false;
    }
    void openPage()
    {
        const STestPage& page = GetParam();
        openGroup();
        const SEmbroideryTile* tile = nullptr;
        for (const SEmbroideryTile& t : Tiles)
            if (t.subMode == page.subMode)
                tile = &t;
        ASSERT_NE(tile, nullptr);
        touch(tile->x + 27, tile->y + 25);
        ASSERT_TRUE(waitForSubMode(page.subMode));
    }
    void touchKey() { touch(GetParam().keyX + 27, GetParam().keyY + 25); }
};

// The start key runs the page's script: lit while it runs, the script's line in the status, then
// the verdict; a second touch stops it; ESC and OK confirm and lead back to the group menu.
TEST_P(ServicePageEmbroideryTests, TheStartKeyRunsThePagesScriptAndOKOrESCEndTheTest)
{
    const STestPage& page = GetParam();
    const std::string line = std::string(page.script) + " moving";
    archive("servicescriptsstandard.zip",
            {{std::string(page.script) + ".xml", embroideryScript(line)}});
    openPage();
    EXPECT_EQ(testCard(), page.subMode);
    EXPECT_EQ(pageState(), expected(0, false, true, ""));
    expectScreen(std::string("service_page_") + page.name);

    touchKey();
    EXPECT_EQ(srcCommands.take(), Lines{"eStart"});
    EXPECT_EQ(pageState(), expected(2, false, false, line));
    ASSERT_TRUE(waitForPage(expected(0, true, true, "Successful!")));

    touchKey();
    touchKey();
    EXPECT_EQ(srcCommands.take(), (Lines{"eStart", "eStop"}));
    ASSERT_TRUE(waitForPage(expected(0, false, true, "Test failed!")));

    touch(EscKey.first, EscKey.second);
    ASSERT_TRUE(waitForSubMode(SYMI::Idle));
    EXPECT_EQ(modeMessages().take(), (Lines{"confirmed Cancelled", "change Service::Idle"}));
    EXPECT_EQ(menuCard(), 1);
    EXPECT_EQ(groupCard(), 0);

    openPage();
    EXPECT_EQ(pageState(), expected(0, false, true, ""));
    touchKey();
    ASSERT_TRUE(waitForPage(expected(0, true, true, "Successful!")));
    touch(OkKey.first, OkKey.second);
    ASSERT_TRUE(waitForSubMode(SYMI::Idle));
    EXPECT_EQ(modeMessages().take(), (Lines{"confirmed OK", "change Service::Idle"}));
    EXPECT_EQ(groupCard(), 0);
}

INSTANTIATE_TEST_SUITE_P(ServicePages, ServicePageEmbroideryTests, ::testing::ValuesIn(TestPages),
                         [](const ::testing::TestParamInfo<STestPage>& info) {
                             return std::string(info.param.name);
                         });

// Pages 7c and 7d: the lamp follows the module's report of its axis sensor, also before any test
// is started, and changes nothing else.
TEST_F(ServicePageEmbroidery, TheAxisLampsFollowTheModulesSensorReports)
{
    const struct
    {
        int subMode;
        int lampRow;
        bool x;
    } pages[] = {{115, 6, true}, {116, 7, false}};
    for (const auto& page : pages)
    {
        SCOPED_TRACE(page.subMode);
        const Layout::SPageKey key = Layout::testPage(page.subMode);
        auto lamp = [&] {
            return onWinGet<int>([&] { return pageRow(key, page.lampRow)->getVisualState(); });
        };
        reportHoop(OvalHoop, false, false);
        ASSERT_TRUE(enterSubMode(page.subMode));
        EXPECT_EQ(lamp(), 0);
        reportHoop(OvalHoop, !page.x, page.x);
        EXPECT_EQ(lamp(), 0) << "the other axis' sensor";
        reportHoop(OvalHoop, page.x, !page.x);
        EXPECT_EQ(lamp(), 2);
        if (page.x)
            expectScreen("service_page_7c_sensor_ok");
        EXPECT_EQ(srcCommands.take(), Lines{});
        reportHoop(OvalHoop, false, false);
        EXPECT_EQ(lamp(), 0);
        ASSERT_TRUE(enterSubMode(SYMI::Idle));
    }
}

// ---- page 7h

// A jog key and the requests one touch sends from X 100 and Y 200, in the action's order.
struct SJogKey
{
    const char* name;
    int row;
    Lines requests;
};

std::ostream& operator<<(std::ostream& out, const SJogKey& key)
{
    return out << key.name;
}

const SJogKey JogKeys[] = {
    {"UpLeft", 10, {"change 134 205", "change 133 95"}},
    {"Up", 11, {"change 134 205"}},
    {"UpRight", 12, {"change 134 205", "change 133 105"}},
    {"Left", 13, {"change 133 95"}},
    {"Right", 14, {"change 133 105"}},
    {"DownLeft", 15, {"change 134 195", "change 133 95"}},
    {"Down", 16, {"change 134 195"}},
    {"DownRight", 17, {"change 134 195", "change 133 105"}},
};

class ServicePageEmbroideryJog : public CServicePageEmbroideryTest,
                                 public ::testing::WithParamInterface<SJogKey>
{
protected:
    // Each case opens its page from the menu of Service/Idle, where SetUp puts the screen.
    bool sharesBoot() const override { return true; }
};

TEST_P(ServicePageEmbroideryJog, AJogKeyStepsItsOffsetsByFive)
{
    reportHoop(OvalHoop);
    ASSERT_TRUE(enterSubMode(120));
    ASSERT_EQ(deckCard(ReferencePage, JogDeck), 0);
    recordRequests();
    pressWidget(onWinGet<UIF::CUIFWidget*>([&] { return pageRow(ReferencePage, GetParam().row); }));
    EXPECT_EQ(requests(), GetParam().requests);
}

INSTANTIATE_TEST_SUITE_P(ServicePages, ServicePageEmbroideryJog, ::testing::ValuesIn(JogKeys),
                         [](const ::testing::TestParamInfo<SJogKey>& info) {
                             return std::string(info.param.name);
                         });

// Held, a key repeats its step from the value last published each time.
TEST_F(ServicePageEmbroidery, AHeldJogKeyRepeats)
{
    reportHoop(OvalHoop);
    ASSERT_TRUE(enterSubMode(120));
    expectScreen("service_page_7h");
    recordRequests();
    hold([&] { return pageRow(ReferencePage, 11); }, 2000);
    const Lines lines = requests();
    ASSERT_GE(lines.size(), 3u) << ::testing::PrintToString(lines);
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i], "change 134 " + std::to_string(205 + 5 * static_cast<int>(i)));
}

// OK confirms, then saves; ESC confirms the cancel, then drops the unsaved changes.
TEST_F(ServicePageEmbroidery, OKSavesTheOffsetsAndESCDropsThem)
{
    reportHoop(OvalHoop);
    recordRequests();
    for (const bool ok : {false, true})
    {
        ASSERT_TRUE(enterSubMode(120));
        requests();
        pressWidget(onWinGet<UIF::CUIFWidget*>([&] { return pageRow(ReferencePage, 14); }));
        EXPECT_EQ(requests().size(), 1u);
        if (ok)
            touch(OkKey.first, OkKey.second);
        else
            touch(EscKey.first, EscKey.second);
        // The clear drops the temporary layer (2), where the jogged values lie unsaved.
        EXPECT_EQ(requests(),
                  ok ? (Lines{"confirmed OK", "save"}) : (Lines{"confirmed Cancelled", "clear 2"}));
        ASSERT_TRUE(waitForSubMode(SYMI::Idle));
    }
}

// With the medium hoop the pad does not show, only the instruction and the emblem.
TEST_F(ServicePageEmbroidery, ThePadShowsOnlyForTheOvalHoop)
{
    reportHoop(MediumHoop);
    ASSERT_TRUE(enterSubMode(120));
    EXPECT_EQ(deckCard(ReferencePage, JogDeck), -1);
    EXPECT_TRUE(visible(ReferencePage, 6));
    EXPECT_TRUE(visible(ReferencePage, 7));
    expectScreen("service_page_7h_medium_hoop");
    recordRequests();
    touch(139 + 20, 41 + 4 + 20); // where the up key would be
    EXPECT_EQ(requests(), Lines{});
    reportHoop(OvalHoop);
    EXPECT_EQ(deckCard(ReferencePage, JogDeck), 0);
}

class ServicePageEmbroideryUnpublished : public CServicePageEmbroideryTest
{
protected:
    ServicePageEmbroideryUnpublished() { m_offsetsPublished = false; }
};

// Offsets never published: a jog key sends nothing.
TEST_F(ServicePageEmbroideryUnpublished, AJogKeySendsNothingForOffsetsNeverPublished)
{
    reportHoop(OvalHoop);
    ASSERT_TRUE(enterSubMode(120));
    recordRequests();
    for (int row = 10; row <= 17; ++row)
        pressWidget(onWinGet<UIF::CUIFWidget*>([&] { return pageRow(ReferencePage, row); }));
    EXPECT_EQ(requests(), Lines{});
}

} // namespace servicewindowtest::embroiderypages
