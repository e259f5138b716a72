// The service information group on the booted machine in Service, touched as a technician does:
// the group menu (menu card 5) with its group deck as one table of what each tile shows or asks
// for, the read-out pages, the two-card deck of 1b, the lubrication and service check (24), the
// customer settings pages (20, 21) over scripts of the test's archive and, as a road, over the
// shipped ones, the boxes of a note and of the service reset (answered by a box factory of the
// test), and the log's snapshots over a trace controller of the test and its write.
//
// What the pages ask of the machine is recorded in order on the bus thread
// (ServiceRequestRecorder.h). The pictures (golden/service_page_info_*.png) were checked by eye
// against the page tables: service_page_info_20_insert the save page's title, tile "g", the
// yellow large button and "Insert USB Stick" with ESC in the strip; _20_running the large button
// in its cyan pressed face and "Saving... Please wait!" without a button; _20_passed "Settings
// were successfully saved" with OK; _20_failed "Failed to save settings!" in red with ESC;
// _21_insert the load page with the red warning "Attention: Previous Customer Settings will be
// overwritten!"; service_page_info_log three entries (info silver, error red, warning orange),
// then the empty current row in orange, the scroll controls hidden (the list cannot move).
#include "ServiceRequestRecorder.h"
#include "ServiceWindowFixture.h"

#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/EParameterId.h"
#include "runtime/MSBI/CMsgSrcResponse.h"
#include "runtime/MSBI/IMsgBus.h"
#include "runtime/MSBI/IMsgBusMGR.h"
#include "serialisation/TCS/CLogEntry.h"
#include "serialisation/TCSI/ITraceController.h"
#include "tests/FixedLogController.h"
#include "ui_framework/UIF/CUIFClickable.h"
#include "ui_framework/UIF/CUIFList.h"
#include "ui_utilities/UICUtil/CUIActionExecuteCmd.h"
#include "ui_utilities/UICUtil/IUIWinMsgBox.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace servicewindowtest
{

// Passes after half a second, or fails at once when "$abort" is set before.
std::string passingScript()
{
    return "<OBJECT>\r\n<CCmdComposite ID=\"0\"><Commands SIZE=\"2\">"
           "<Element TYPE=\"CCmdSetVariable\"><Name>\"$abort\"</Name><Value>0</Value></Element>"
           "<Element TYPE=\"CCmdConditional\"><CommandCheck TYPE=\"CCmdCheckVariable\">"
           "<TimeoutMs>500</TimeoutMs><Name>\"$abort\"</Name><Value>1</Value></CommandCheck>"
           "<CommandSuccessful TYPE=\"CCmdFail\"></CommandSuccessful>"
           "<CommandFailed TYPE=\"NULL\"/></Element>"
           "</Commands></CCmdComposite>\r\n</OBJECT>\r\n";
}
// Fails after half a second.
std::string failingScript()
{
    return "<OBJECT>\r\n<CCmdComposite ID=\"0\"><Commands SIZE=\"2\">"
           "<Element TYPE=\"CCmdSetVariable\"><Name>\"$abort\"</Name><Value>0</Value></Element>"
           "<Element TYPE=\"CCmdConditional\"><CommandCheck TYPE=\"CCmdCheckVariable\">"
           "<TimeoutMs>500</TimeoutMs><Name>\"$abort\"</Name><Value>1</Value></CommandCheck>"
           "<CommandSuccessful TYPE=\"NULL\"/>"
           "<CommandFailed TYPE=\"CCmdFail\"></CommandFailed></Element>"
           "</Commands></CCmdComposite>\r\n</OBJECT>\r\n";
}

const Layout::SPageKey InfoCard = Layout::menuPage(5);
constexpr int GroupDeckRow = 2;
constexpr std::pair<int, int> Corner{273 + 20, 196 + 17};
constexpr int LogCard = 2;

// The boxes the pages open: each recorded as "<type> <id of its parameter>", then answered with
// the result, a confirmed edit box taking the entered text first. Window thread; the window
// logic deletes it with the machine.
class CAnsweringBoxes : public UICUtil::IUIWinMsgBox::IFactory
{
public:
    CAnsweringBoxes(CLines& shown, std::string entered, int result)
        : m_shown(shown), m_entered(std::move(entered)), m_result(result)
    {
    }
    int create(int boxType, const char*, const PARI::CParameterHandle& parameter,
               UICUtil::IUIWinMsgBox** box) override
    {
        if (box != nullptr)
            *box = nullptr;
        m_shown.add(std::to_string(boxType) + " " +
                    (parameter.isNull() ? "-" : std::to_string(parameter->getId())));
        if (m_result == UICUtil::IUIWinMsgBox::kConfirmed && !parameter.isNull() &&
            (boxType == UICUtil::IUIWinMsgBox::kEditParameter ||
             boxType == UICUtil::IUIWinMsgBox::kEditParameterToo))
            parameter->setTempValue(new PARI::CVariant(m_entered));
        return m_result;
    }

private:
    CLines& m_shown;
    std::string m_entered;
    int m_result;
};

using t52process::CFixedLogController;

class CServicePageInformationTest : public CServiceWindowTest
{
protected:
    void TearDown() override
    {
        m_requests.stop();
        if (m_fixedLog)
            TCSI::ITraceController::setInstance(m_machineLog);
        CServiceWindowTest::TearDown();
    }
    void recordRequests()
    {
        m_requests.start({PARI::TAV_STITCHES_OVER_LUBRICATION, PARI::TAV_STITCHES_OVER_MAINTENANCE,
                          PARI::TAV_CURRENT_LANGUAGE, PARI::TAV_PURCHASE_DATE,
                          PARI::SRC_MAINTENANCE1, PARI::SRC_MAINTENANCE2, PARI::SRC_MAINTENANCE3,
                          PARI::SRC_MAINTENANCE4, PARI::SRC_MAINTENANCE5});
    }
    // Every box from now on is answered at once with the result (see CAnsweringBoxes).
    void answerBoxes(const std::string& entered, int result)
    {
        onWin([&] {
            UICUtil::IUIWinMsgBox::setFactory(new CAnsweringBoxes(m_boxes, entered, result));
        });
    }
    // The trace log's snapshots read these entries (level, text) from now on.
    void traceLog(const std::vector<std::pair<int, std::string>>& entries)
    {
        if (!m_fixedLog)
        {
            m_machineLog = TCSI::ITraceController::getInstance();
            ASSERT_NE(m_machineLog, nullptr);
            m_fixedLog = std::make_unique<CFixedLogController>(m_machineLog);
            TCSI::ITraceController::setInstance(m_fixedLog.get());
        }
        std::vector<TCS::CLogEntry> log;
        for (const auto& [level, text] : entries)
            log.emplace_back("UI", level, text, "WinThread", 0);
        onWin([&] { m_fixedLog->log = log; });
    }
    // The log page's list: its first position, and the text of each of its six rows ("-" for a
    // row without model).
    int logPosition()
    {
        return onWinGet<int>(
            [&] { return static_cast<UIF::CUIFList*>(cardRow(LogCard, 2))->getFirstValue(); });
    }
    Lines logRows()
    {
        return onWinGet<Lines>([&] {
            Lines rows;
            for (int row = 3; row <= 8; ++row)
            {
                UIF::CUIFPresentationModel* model = cardRow(LogCard, row)->getModel();
                UIF::IUIFTextProvider* text = model != nullptr ? model->getTextProvider() : nullptr;
                rows.push_back(model == nullptr                                ? "-"
                               : text != nullptr && text->getText() != nullptr ? text->getText()
                                                                               : "");
            }
            return rows;
        });
    }
    int rowState(int row)
    {
        return onWinGet<int>([&] { return cardRow(LogCard, row)->getVisualState(); });
    }
    Lines requests() { return m_requests.take(); }

    // The main menu's "1": the group menu.
    void openMenu()
    {
        touch(12 + 48, 36 + 23);
        ASSERT_EQ(menuCard(), 5);
        ASSERT_EQ(groupCard(), 0);
    }
    int groupCard() { return deckCard(InfoCard, GroupDeckRow); }
    // From the group menu to the end of a test of page 1g, by its button's height; the card
    // the status strip ends on (3 passed, 4 failed), or -1 and -2 when a sub-mode never came.
    int runCustomerSettingsTest(int buttonY, int subMode)
    {
        const int status = subMode == 20 ? 3 : 4;
        touch(72 + 27, 85 + 25);
        touch(12 + 147, buttonY + 20);
        if (!waitForSubMode(subMode))
            return -1;
        touch(10 + 150, 97 + 25);
        settle([&] {
            return shownIndex(static_cast<UIF::CUIFCardDeck*>(
                       pageRow(Layout::testPage(subMode), status))) >= 3;
        });
        const int shown = deckCard(Layout::testPage(subMode), status);
        touch(Corner.first, 194 + 2 + 17);
        if (!waitForSubMode(SYMI::Idle))
            return -2;
        touch(Corner.first, Corner.second);
        return shown;
    }
    int deckCard(Layout::SPageKey page, int row)
    {
        return onWinGet<int>(
            [&] { return shownIndex(static_cast<UIF::CUIFCardDeck*>(pageRow(page, row))); });
    }
    bool enabled(Layout::SPageKey page, int row)
    {
        return onWinGet<bool>([&] { return pageRow(page, row)->getModel()->isEnabled(); });
    }
    // A widget of a group card by its row in the card's own table (1 the card); window thread.
    UIF::CUIFWidget* cardRow(int card, int row)
    {
        auto* deck = static_cast<UIF::CUIFCardDeck*>(pageRow(InfoCard, GroupDeckRow));
        return UICKR7::CWindowDump::widgets(deck->getCards().at(card)->getWidget())
            .at(static_cast<size_t>(row - 1));
    }

    CServiceRequests m_requests;
    CLines m_boxes;

private:
    TCSI::ITraceController* m_machineLog = nullptr;
    std::unique_ptr<CFixedLogController> m_fixedLog;
};

// A tile of the group menu: a point on it, and the group card it shows or the sub-mode it asks
// for (-1: neither, a blank tile).
struct SInfoTile
{
    const char* name;
    int x;
    int y;
    int card;
    int subMode;
};

std::ostream& operator<<(std::ostream& out, const SInfoTile& tile)
{
    return out << tile.name;
}

const SInfoTile InfoTiles[] = {
    {"a", 12 + 27, 32 + 25, 5, -1},         {"b", 72 + 27, 32 + 25, 6, -1},
    {"c", 132 + 27, 32 + 25, 7, -1},        {"d", 192 + 27, 32 + 25, 8, -1},
    {"e", 252 + 27, 32 + 25, 9, -1},        {"f", 12 + 27, 85 + 25, -1, 24},
    {"g", 72 + 27, 85 + 25, 1, -1},         {"h", 132 + 27, 85 + 25, 4, -1},
    {"i", 193 + 27, 86 + 25, 3, -1},        {"j", 252 + 3, 85 + 3, 2, -1},
    {"blank1", 12 + 27, 138 + 25, -1, -1},  {"blank2", 72 + 27, 138 + 25, -1, -1},
    {"blank3", 132 + 27, 138 + 25, -1, -1}, {"blank4", 192 + 27, 138 + 25, -1, -1},
    {"blank5", 252 + 27, 138 + 25, -1, -1},
};

class ServicePageInformationTiles : public CServicePageInformationTest,
                                    public ::testing::WithParamInterface<SInfoTile>
{
};

// A tile shows its card, whose ESC (or OK on page 24) brings the group menu back; a blank tile
// does nothing.
TEST_P(ServicePageInformationTiles, TheTileShowsItsPageAndTheWayBackIsTheGroupMenu)
{
    const SInfoTile& tile = GetParam();
    openMenu();
    recordRequests();
    touch(tile.x, tile.y);
    if (tile.subMode > 0)
    {
        EXPECT_EQ(requests(), Lines{"enter 24"});
        ASSERT_TRUE(waitForSubMode(tile.subMode));
        EXPECT_EQ(testCard(), tile.subMode);
        modeMessages().take();
        touch(Corner.first, Corner.second); // its OK
        ASSERT_TRUE(waitForSubMode(SYMI::Idle));
        EXPECT_EQ(modeMessages().take(), (Lines{"confirmed OK", "change Service::Idle"}));
        EXPECT_EQ(menuCard(), 5);
        EXPECT_EQ(groupCard(), 0);
        return;
    }
    EXPECT_EQ(groupCard(), tile.card < 0 ? 0 : tile.card);
    if (tile.card < 0)
    {
        EXPECT_EQ(requests(), Lines{});
        return;
    }
    // Page 1g asks for Idle when it shows, as the menu pages do.
    EXPECT_EQ(requests(), tile.card == 1 ? Lines{"enter 1"} : Lines{});
    touch(Corner.first, Corner.second);
    EXPECT_EQ(groupCard(), 0);
    EXPECT_EQ(menuCard(), 5);
}

INSTANTIATE_TEST_SUITE_P(ServicePages, ServicePageInformationTiles, ::testing::ValuesIn(InfoTiles),
                         [](const ::testing::TestParamInfo<SInfoTile>& info) {
                             return std::string(info.param.name);
                         });

class ServicePageInformation : public CServicePageInformationTest
{
protected:
    // The effective value of a published text or number, "none" without one.
    static std::string published(int id)
    {
        const PARI::CParameterPtr last = PARI::CMsgPARParameterChanged::browseLastParameter(id);
        if (!PARI::CParameter::hasValue(last, PARI::TEMP, true))
            return "none";
        const PARI::CVariant* value = last->getValue(PARI::TEMP, true);
        if (value->isString())
            return value->getString();
        if (value->isFloat())
            return std::to_string(value->getFloat());
        return std::to_string(value->getLong());
    }
};

// The group menu's ESC shows the main menu and leaves the group deck where it is.
TEST_F(ServicePageInformation, TheMenusESCShowsTheMainMenu)
{
    openMenu();
    expectScreen("service_page_info_menu");
    touch(Corner.first, Corner.second);
    EXPECT_EQ(menuCard(), 0);
    EXPECT_EQ(groupCard(), 0);
}

// Each read-out page at rest, and the language row of 1a, which is no button. As the machine's
// owners publish them on a new machine: 1b with the stitch-regulator foot's application version
// line, empty, and "Memory KB:" with the test's 524288 (the host's own figure differs from host
// to host; 1b was drawn again when the line first showed the host's memory: only its figure
// changed, from "0"); 1e with every line of the foot's identity, empty, and its resolutions 0.00
// (no foot has told them); 1h with the customer's four records, empty, each a button to edit it.
TEST_F(ServicePageInformation, TheReadOutPages)
{
    onPeer([&] {
        owner->own({PARI::TAV_RAM_SIZE_KB, SParameterRow::eInt, 524288.0F, 0.0F, 1.0e9F}, true);
    });
    openMenu();
    const struct
    {
        int x, y;
        const char* name;
    } pages[] = {{12, 32, "1a"},  {72, 32, "1b"}, {132, 32, "1c"}, {192, 32, "1d"},
                 {252, 32, "1e"}, {72, 85, "1g"}, {193, 86, "1i"}, {132, 85, "1h"}};
    for (const auto& page : pages)
    {
        touch(page.x + 27, page.y + 25);
        expectScreen(std::string("service_page_info_") + page.name);
        touch(Corner.first, Corner.second);
        ASSERT_EQ(groupCard(), 0) << page.name;
    }
    onWin([&] {
        EXPECT_EQ(dynamic_cast<UIF::CUIFClickable*>(cardRow(5, 6)), nullptr);
        EXPECT_NE(dynamic_cast<UIF::CUIFClickable*>(cardRow(5, 5)), nullptr);
    });
}

// Page 1b's arrows: disabled at their ends, held they stop there; the page keeps its card.
TEST_F(ServicePageInformation, TheVersionsDeckKeepsItsCard)
{
    openMenu();
    touch(72 + 27, 32 + 25);
    UIF::CUIFWidget* back = onWinGet<UIF::CUIFWidget*>([&] { return cardRow(6, 24); });
    UIF::CUIFWidget* forward = onWinGet<UIF::CUIFWidget*>([&] { return cardRow(6, 25); });
    auto deck = [&] {
        return onWinGet<int>(
            [&] { return shownIndex(static_cast<UIF::CUIFCardDeck*>(cardRow(6, 2))); });
    };
    auto isEnabled = [&](UIF::CUIFWidget* key) {
        return onWinGet<bool>([&] { return key->getModel()->isEnabled(); });
    };
    EXPECT_EQ(deck(), 0);
    EXPECT_FALSE(isEnabled(back));
    EXPECT_TRUE(isEnabled(forward));
    hold([&] { return forward; }, 2000);
    EXPECT_EQ(deck(), 1);
    EXPECT_TRUE(isEnabled(back));
    EXPECT_FALSE(isEnabled(forward));
    touch(Corner.first, Corner.second);
    touch(72 + 27, 32 + 25);
    EXPECT_EQ(deck(), 1);
    hold([&] { return back; }, 2000);
    EXPECT_EQ(deck(), 0);
}

// Page 24: both decks on their first card when shown; the lubrication reset asks first, then
// requests 254 = 0, ESC on the question nothing.
TEST_F(ServicePageInformation, TheLubricationResetAsksFirst)
{
    const Layout::SPageKey page = Layout::testPage(24);
    ASSERT_TRUE(enterSubMode(SYMI::InfoServiceCheck));
    EXPECT_EQ(deckCard(page, 3), 0);
    EXPECT_EQ(deckCard(page, 8), 0);
    expectScreen("service_page_info_24");
    recordRequests();
    pressWidget(onWinGet<UIF::CUIFWidget*>([&] { return pageRow(page, 10); }));
    EXPECT_EQ(deckCard(page, 8), 1);
    expectScreen("service_page_info_24_question");
    touch(4 + 269 + 20, 69 + 2 + 17); // ESC of the question
    EXPECT_EQ(deckCard(page, 8), 0);
    EXPECT_EQ(requests(), Lines{});
    pressWidget(onWinGet<UIF::CUIFWidget*>([&] { return pageRow(page, 10); }));
    touch(4 + 218 + 20, 69 + 2 + 17); // OK of the question
    EXPECT_EQ(requests(), Lines{"change 254 0"});
    EXPECT_EQ(deckCard(page, 8), 0);

    // The second card, and back on the first when the page shows again.
    touch(168 + 20, 196 + 17);
    EXPECT_EQ(deckCard(page, 3), 1);
    expectScreen("service_page_info_24_records");
    pressWidget(onWinGet<UIF::CUIFWidget*>([&] { return pageRow(page, 10); }));
    ASSERT_TRUE(enterSubMode(SYMI::Idle));
    ASSERT_TRUE(enterSubMode(SYMI::InfoServiceCheck));
    EXPECT_EQ(deckCard(page, 3), 0);
}

// The settings pages over scripts of the test's archive: "Insert USB Stick" with ESC at first,
// the large button starts the test and steps it while it runs, then the verdict's card.
struct SSettingsRun
{
    const char* name;
    int subMode;
    bool passes;
};

std::ostream& operator<<(std::ostream& out, const SSettingsRun& row)
{
    return out << row.name;
}

const SSettingsRun SettingsRuns[] = {
    {"SavePasses", 20, true},
    {"SaveFails", 20, false},
    {"LoadPasses", 21, true},
    {"LoadFails", 21, false},
};

class ServicePageInformationSettings : public CServicePageInformationTest,
                                       public ::testing::WithParamInterface<SSettingsRun>
{
};

TEST_P(ServicePageInformationSettings, TheStatusFollowsTheTest)
{
    const SSettingsRun& row = GetParam();
    const std::string member =
        row.subMode == 20 ? "SaveUserSettings.xml" : "RestoreUserSettings.xml";
    archive("servicescriptsstandard.zip",
            {{member, row.passes ? passingScript() : failingScript()}});
    const Layout::SPageKey page = Layout::testPage(row.subMode);
    const int status = row.subMode == 20 ? 3 : 4;
    openMenu();
    touch(72 + 27, 85 + 25);
    touch(12 + 147, 61 + 20 + (row.subMode == 20 ? 0 : 51));
    ASSERT_TRUE(waitForSubMode(row.subMode));
    EXPECT_EQ(deckCard(page, status), 0);
    // The pictures of the save page in each state, and the load page with its warning.
    const std::string picture = "service_page_info_" + std::to_string(row.subMode);
    if (row.passes)
        expectScreen(picture + "_insert");
    srcCommands.take();
    touch(10 + 150, 97 + 25);
    EXPECT_EQ(srcCommands.take(), Lines{"eStart"});
    EXPECT_EQ(deckCard(page, status), 1);
    if (row.passes && row.subMode == 20)
        expectScreen(picture + "_running");
    for (int ms = 0; ms < 3000 && deckCard(page, status) < 3; ms += 10)
        stepMs(10);
    EXPECT_EQ(deckCard(page, status), row.passes ? 3 : 4);
    if (row.subMode == 20)
        expectScreen(picture + (row.passes ? "_passed" : "_failed"));
    modeMessages().take();
    touch(Corner.first, 194 + 2 + 17);
    ASSERT_TRUE(waitForSubMode(SYMI::Idle));
    EXPECT_EQ(modeMessages().take(),
              (Lines{row.passes ? "confirmed OK" : "confirmed Cancelled", "change Service::Idle"}));
    EXPECT_EQ(groupCard(), 1);
    // Entered again, the page starts over.
    ASSERT_TRUE(enterSubMode(row.subMode));
    EXPECT_EQ(deckCard(page, status), 0);
}

INSTANTIATE_TEST_SUITE_P(ServicePages, ServicePageInformationSettings,
                         ::testing::ValuesIn(SettingsRuns),
                         [](const ::testing::TestParamInfo<SSettingsRun>& info) {
                             return std::string(info.param.name);
                         });

// Each test response shows its status card with its button: ESC (cancel) before the start and
// after a failure, OK after a pass, none while the test runs or steps, when the large button
// shows its pressed face.
TEST_F(ServicePageInformation, TheStatusCardFollowsEachResponse)
{
    const struct
    {
        int response;
        bool pressed;
        Lines confirmed;
    } responses[] = {
        {0, false, {"confirmed Cancelled", "change Service::Idle"}},
        {1, true, {}},
        {2, true, {}},
        {3, false, {"confirmed OK", "change Service::Idle"}},
        {4, false, {"confirmed Cancelled", "change Service::Idle"}},
    };
    for (int subMode : {SYMI::SaveUserSettings, SYMI::RestoreUserSettings})
    {
        const Layout::SPageKey page = Layout::testPage(subMode);
        const int status = subMode == SYMI::SaveUserSettings ? 3 : 4;
        const int large = subMode == SYMI::SaveUserSettings ? 12 : 3;
        for (const auto& row : responses)
        {
            SCOPED_TRACE(std::to_string(subMode) + " response " + std::to_string(row.response));
            ASSERT_TRUE(enterSubMode(subMode));
            MSBI::IMsgBusMGR::getInstance()->getMsgBus()->sendMsg(
                new MSBI::CMsgSrcResponse(row.response));
            stepMs(50);
            EXPECT_EQ(deckCard(page, status), row.response);
            EXPECT_EQ(onWinGet<int>([&] { return pageRow(page, large)->getVisualState(); }),
                      row.pressed ? UIF::eVisualHighlighted : UIF::eVisualNormal);
            modeMessages().take();
            touch(Corner.first, 194 + 2 + 17);
            if (row.confirmed.empty())
            {
                stepMs(300);
                EXPECT_EQ(modeMessages().take(), Lines{});
                ASSERT_TRUE(enterSubMode(SYMI::Idle));
                continue;
            }
            ASSERT_TRUE(waitForSubMode(SYMI::Idle));
            EXPECT_EQ(modeMessages().take(), row.confirmed);
        }
    }
}

// A touch of the large button while the test runs steps it instead of starting it again.
TEST_F(ServicePageInformation, TheLargeButtonStepsARunningTest)
{
    archive("servicescriptsstandard.zip", {{"SaveUserSettings.xml", passingScript()}});
    ASSERT_TRUE(enterSubMode(SYMI::SaveUserSettings));
    srcCommands.take();
    touch(10 + 150, 97 + 25);
    touch(10 + 150, 97 + 25);
    EXPECT_EQ(srcCommands.take(), (Lines{"eStart", "eStep"}));
    EXPECT_NE(deckCard(Layout::testPage(20), 3), 0);
}

// The language button of 1h runs its two scripts through the command layer: the language
// "Undefined", then the save request.
TEST_F(ServicePageInformation, TheLanguageButtonResetsTheLanguageAndSaves)
{
    openMenu();
    touch(132 + 27, 85 + 25);
    m_requests.start({PARI::TAV_CURRENT_LANGUAGE});
    touch(51 + 93, 196 + 17);
    stepMs(200);
    // The user interface may ask for the undefined language again once it is published.
    Lines sent = requests();
    sent.resize(std::min<size_t>(sent.size(), 2));
    EXPECT_EQ(sent, (Lines{"change 138 'Undefined'", "save"}));
    // Both inline scripts are well-formed XML as written, the blanks around the message type's
    // "=" included.
    const Lines scripts = onWinGet<Lines>([&] {
        Lines texts;
        for (UIF::IUIFActionCB* action : cardRow(4, 10)->getClickActions())
            if (auto* run = dynamic_cast<UICUtil::CUIActionExecuteCmd*>(action))
                texts.push_back(run->getCommand());
        return texts;
    });
    ASSERT_EQ(scripts.size(), 2u);
    EXPECT_NE(scripts[1].find("<Message TYPE = \"CMsgPARSaveParameterSettings\">"),
              std::string::npos);
    for (size_t i = 0; i < scripts.size(); ++i)
    {
        const std::filesystem::path file = m_machine.dir / ("inline" + std::to_string(i) + ".xml");
        std::ofstream(file, std::ios::binary) << scripts[i];
        EXPECT_EQ(std::system(("xmllint --noout '" + file.string() + "'").c_str()), 0)
            << scripts[i];
    }
}

// The log page's write button writes the card's log file.
TEST_F(ServicePageInformation, TheLogIsWrittenToTheCard)
{
    openMenu();
    touch(252 + 3, 85 + 3);
    ASSERT_EQ(groupCard(), 2);
    touch(4 + 47, 196 + 17);
    std::ifstream file(m_machine.data() / "PC_CARD" / "log.txt", std::ios::binary);
    ASSERT_TRUE(file.good());
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    EXPECT_EQ(text.rfind("*** Params Begin ***\r\n", 0), 0u);
    EXPECT_NE(text.find("*** Params End ***\r\n"), std::string::npos);
}

// A note of page 1a edited through its box: one change request when the box is confirmed, none
// when it is cancelled.
TEST_F(ServicePageInformation, ANoteIsSentOnlyWhenItsBoxIsConfirmed)
{
    openMenu();
    touch(12 + 27, 32 + 25);
    recordRequests();
    answerBoxes("12312026", UICUtil::IUIWinMsgBox::kCancelled);
    touch(4 + 155, 38 + 45 + 20);
    EXPECT_EQ(m_boxes.take(), Lines{"5 453"});
    EXPECT_EQ(requests(), Lines{});
    answerBoxes("12312026", UICUtil::IUIWinMsgBox::kConfirmed);
    touch(4 + 155, 38 + 45 + 20);
    EXPECT_EQ(m_boxes.take(), Lines{"5 453"});
    EXPECT_EQ(requests(), Lines{"change 453 '12312026'"});
}

// "Reset Service Stitches" asks for the record of the first empty service slot in a box; a
// confirmed text writes it, empties the next slot and restarts the service count, an empty text
// or a cancelled box sends nothing.
TEST_F(ServicePageInformation, TheServiceResetAsksForItsRecord)
{
    const Layout::SPageKey page = Layout::testPage(24);
    ASSERT_TRUE(enterSubMode(SYMI::InfoServiceCheck));
    recordRequests();
    auto reset = [&] {
        pressWidget(onWinGet<UIF::CUIFWidget*>([&] { return pageRow(page, 14); }));
        stepMs(50);
    };
    answerBoxes("Tom 12/2026", UICUtil::IUIWinMsgBox::kConfirmed);
    reset();
    EXPECT_EQ(m_boxes.take(), Lines{"5 478"});
    EXPECT_EQ(requests(), (Lines{"change 478 'Tom 12/2026'", "change 479 ?", "change 252 0"}));
    // An empty text and a cancelled box: one box each, nothing sent.
    for (const auto& [entered, result] :
         {std::pair<std::string, int>{"", UICUtil::IUIWinMsgBox::kConfirmed},
          std::pair<std::string, int>{"Ann", UICUtil::IUIWinMsgBox::kCancelled}})
    {
        answerBoxes(entered, result);
        reset();
        EXPECT_EQ(m_boxes.take().size(), 1u);
        EXPECT_EQ(requests(), Lines{});
    }
}

// The log's snapshot on showing the page: the list moves by its step of six toward the position
// after the last entry, an empty orange row, with no model on the rows after it.
struct SLogCase
{
    const char* name;
    int entries;
    int position;
};

std::ostream& operator<<(std::ostream& out, const SLogCase& row)
{
    return out << row.name;
}

const SLogCase LogCases[] = {
    {"Twenty", 20, 18},
    {"Six", 6, 6},
    {"Three", 3, 0},
};

class ServicePageInformationLog : public CServicePageInformationTest,
                                  public ::testing::WithParamInterface<SLogCase>
{
};

TEST_P(ServicePageInformationLog, TheSnapshotMovesTheListToItsEnd)
{
    const SLogCase& c = GetParam();
    std::vector<std::pair<int, std::string>> entries;
    // Levels in turn: info, error, warning.
    for (int i = 1; i <= c.entries; ++i)
        entries.emplace_back(i % 3 == 1 ? 4 : i % 3 == 2 ? 2 : 3, "entry " + std::to_string(i));
    traceLog(entries);
    openMenu();
    touch(252 + 3, 85 + 3);
    ASSERT_EQ(groupCard(), LogCard);
    EXPECT_EQ(logPosition(), c.position);
    Lines rows;
    for (int i = c.position; i < c.position + 6; ++i)
        rows.push_back(i < c.entries    ? "UI/WinThread>entry " + std::to_string(i + 1)
                       : i == c.entries ? ""
                                        : "-");
    EXPECT_EQ(logRows(), rows);
    // The row after the last entry is the list's current one, in the pressed face.
    EXPECT_EQ(rowState(3 + c.entries - c.position), UIF::eVisualHighlighted);
    if (c.entries == 3)
        expectScreen("service_page_info_log");
    if (c.entries == 6)
    {
        // The scroll-up control brings the entries back.
        touch(176 + 20, 196 + 17);
        EXPECT_EQ(logPosition(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(ServicePages, ServicePageInformationLog, ::testing::ValuesIn(LogCases),
                         [](const ::testing::TestParamInfo<SLogCase>& info) {
                             return std::string(info.param.name);
                         });

// Each showing of the log page takes a snapshot of its own: the second shows what was traced in
// between.
TEST_F(ServicePageInformation, ShowingTheLogTwiceTakesTwoSnapshots)
{
    traceLog({{4, "first"}});
    openMenu();
    touch(252 + 3, 85 + 3);
    EXPECT_EQ(logRows(), (Lines{"UI/WinThread>first", "", "-", "-", "-", "-"}));
    traceLog({{4, "first"}, {3, "second"}});
    EXPECT_EQ(logRows(), (Lines{"UI/WinThread>first", "", "-", "-", "-", "-"}));
    touch(Corner.first, Corner.second);
    touch(252 + 3, 85 + 3);
    EXPECT_EQ(logRows(), (Lines{"UI/WinThread>first", "UI/WinThread>second", "", "-", "-", "-"}));
}

// The customer settings over the shipped scripts, touched as the technician does: "1", "g",
// "Save the customer settings" and the large button write them to the card; the language reset
// of page 1h changes one of them afterwards, and "Load the customer settings" brings it back.
// Without the card the save fails and ESC ends the page.
TEST_F(ServicePageInformation, TheCustomerSettingsGoToTheCardAndComeBack)
{
    auto language = [] {
        const PARI::CParameterPtr published =
            PARI::CMsgPARParameterChanged::browseLastParameter(PARI::TAV_CURRENT_LANGUAGE);
        return PARI::CParameter::hasValue(published, PARI::TEMP, true)
                   ? published->getValue(PARI::TEMP, true)->getString()
                   : std::string("none");
    };
    auto runTest = [&](int buttonY, int subMode) {
        return runCustomerSettingsTest(buttonY, subMode);
    };
    const std::string before = language();
    ASSERT_NE(before, "Undefined");
    openMenu();
    EXPECT_EQ(runTest(61, SYMI::SaveUserSettings), 3); // "Settings were successfully saved"
    EXPECT_TRUE(std::filesystem::exists(m_machine.data() / "PC_CARD" / "UserSettings.xml"));

    touch(132 + 27, 85 + 25);
    touch(51 + 93, 196 + 17);
    ASSERT_TRUE(settle([&] { return language() == "Undefined"; }));
    touch(Corner.first, Corner.second);

    EXPECT_EQ(runTest(112, SYMI::RestoreUserSettings), 3); // "Settings were successfully loaded"
    EXPECT_TRUE(settle([&] { return language() == before; })) << language();
    EXPECT_EQ(groupCard(), 0);

    std::filesystem::remove_all(m_machine.data() / "PC_CARD");
    EXPECT_EQ(runTest(61, SYMI::SaveUserSettings), 4);     // "Failed to save settings!"
    EXPECT_EQ(runTest(112, SYMI::RestoreUserSettings), 4); // "Failed to load settings!"
    EXPECT_EQ(language(), before);
}

// Customer settings files a card may hold that the machine cannot use, each the smallest that
// showed the fault: "Load the customer settings" ends with "Failed to load settings!" and none
// of the settings changes (the empty file used to end the machine).
TEST_F(ServicePageInformation, ASettingsFileTheMachineCannotUseIsRefusedWhole)
{
    openMenu();
    ASSERT_EQ(runCustomerSettingsTest(61, SYMI::SaveUserSettings), 3);
    const std::filesystem::path file = m_machine.data() / "PC_CARD" / "UserSettings.xml";
    std::string good;
    {
        std::ifstream in(file, std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The saved file with the value of one key replaced (the first value after its id).
    auto withValue = [&](int id, const std::string& value) {
        std::string text = good;
        const std::size_t key = text.find("<PARAM_ID>" + std::to_string(id) + " ");
        const std::size_t at = text.find("<VARIANT_VALUE>", key);
        const std::size_t end = text.find("</VARIANT_VALUE>", at);
        if (key == std::string::npos || at == std::string::npos || end == std::string::npos)
            return std::string();
        return text.replace(at + 15, end - at - 15, value);
    };
    const struct
    {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"over the size bound", std::string((1 << 20) + 1, ' ')},
        {"tension offset minus infinity", withValue(PARI::SEW_THREAD_TENSION_OFFSET, "-inf")},
        {"securing stitch mode over its maximum", withValue(PARI::SEW_SECURING_STITCH_MODE, "6 ")},
        {"a language the machine has no archive for",
         withValue(PARI::TAV_CURRENT_LANGUAGE, "\"Klingon\"")},
        {"welcome text of 900 KB",
         withValue(PARI::TAV_WELCOME_TEXT, "\"" + std::string(900 * 1024, 'W') + "\"")},
    };
    const int watched[] = {PARI::SEW_THREAD_TENSION_OFFSET, PARI::SEW_SECURING_STITCH_MODE,
                           PARI::TAV_WELCOME_TEXT, PARI::TAV_CURRENT_LANGUAGE};
    std::vector<std::string> before;
    for (int id : watched)
        before.push_back(published(id));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.text.empty() == (std::string(c.name) == "empty")) << "the case was made";
        {
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out << c.text;
        }
        EXPECT_EQ(runCustomerSettingsTest(112, SYMI::RestoreUserSettings), 4);
        for (std::size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(published(watched[i]), before[i]) << watched[i];
    }
    // The saved file itself still loads.
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << good;
    }
    EXPECT_EQ(runCustomerSettingsTest(112, SYMI::RestoreUserSettings), 3);
}

// The value the settings file (the object format's parameter set) holds for the id: the text of
// its VALUE's VARIANT_VALUE, without the blank the format puts after it; "none" without one.
std::string savedValue(const std::string& file, int id)
{
    const size_t element = file.find("<PARAM_ID>" + std::to_string(id) + " ");
    const size_t end = file.find("</Element>", element);
    const std::string tag = "<VALUE TYPE=\"VARIANT\">";
    const size_t value = file.find(tag, element);
    const size_t text = file.find("<VARIANT_VALUE>", value);
    if (element == std::string::npos || value > end || text > end)
        return "none";
    const size_t from = text + std::strlen("<VARIANT_VALUE>");
    std::string found = file.substr(from, file.find('<', from) - from);
    while (!found.empty() && found.back() == ' ')
        found.pop_back();
    return found;
}

// The customer settings on the card are the values the sets hold when they are written, however
// they came there: "2", "b", plus twice and OK keep the display brightness at 87 (the set's save
// moves it from the temporary into the saved layer); "1", "g", "Save the customer settings"
// writes it to the card; the brightness raised and kept again (89), "Load the customer settings"
// brings 87 back, and the file on the card holds 87.
TEST_F(ServicePageInformation, TheCardHoldsTheSettingsAsTheSetsHoldThemAndLoadsThemBack)
{
    // From the main menu: "2", "b", plus twice, OK, and back to the main menu.
    const auto raiseBrightness = [&] {
        touch(112 + 48, 36 + 23);
        ASSERT_EQ(menuCard(), 2);
        touch(72 + 27, 32 + 25);
        ASSERT_TRUE(waitForSubMode(28));
        touch(4 + 208 + 20, 105 + 4 + 20);
        touch(4 + 208 + 20, 105 + 4 + 20);
        touch(223 + 20, 196 + 17); // OK
        ASSERT_TRUE(waitForSubMode(SYMI::Idle));
        ASSERT_EQ(menuCard(), 2);
        touch(Corner.first, Corner.second);
        ASSERT_EQ(menuCard(), 0);
    };
    ASSERT_EQ(value(PARI::TAV_DISPLAY_BRIGHTNESS), 85.0F);
    raiseBrightness();
    ASSERT_EQ(value(PARI::TAV_DISPLAY_BRIGHTNESS), 87.0F);
    openMenu();
    EXPECT_EQ(runCustomerSettingsTest(61, SYMI::SaveUserSettings), 3);
    const std::filesystem::path card = m_machine.data() / "PC_CARD" / "UserSettings.xml";
    std::string saved;
    {
        std::ifstream in(card, std::ios::binary);
        saved.assign(std::istreambuf_iterator<char>(in), {});
    }
    touch(Corner.first, Corner.second);
    ASSERT_EQ(menuCard(), 0);

    raiseBrightness();
    ASSERT_EQ(value(PARI::TAV_DISPLAY_BRIGHTNESS), 89.0F);
    openMenu();
    EXPECT_EQ(runCustomerSettingsTest(112, SYMI::RestoreUserSettings), 3);
    for (int ms = 0; ms < 5000 && value(PARI::TAV_DISPLAY_BRIGHTNESS) != 87.0F; ms += 50)
        stepMs(50);
    EXPECT_EQ(value(PARI::TAV_DISPLAY_BRIGHTNESS), 87.0F);
    EXPECT_EQ(savedValue(saved, PARI::TAV_DISPLAY_BRIGHTNESS), "87") << saved;
}

} // namespace servicewindowtest
