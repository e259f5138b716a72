// The calibration pages (6e height and pressure, 6h, 6l, 6o, 6j) and the stitch-regulator foot's
// firmware update page (100) on the booted machine in Service, each over a test archive whose
// member for the page's sub-mode prints a line and passes after half a second, or fails when
// "$abort" is set first.
//
// What the pages show follows the test response (one row per response): 0 tile dark, ESC only,
// status empty; 1 and 2 tile lit, neither OK nor ESC; 3 tile dark, OK and ESC, "Successful!";
// 4 tile dark, ESC only, "Test failed!". Page 100 shows a card per response instead of a status
// line and has no OK.
//
// What OK and ESC ask of the machine, in the order they ask it, is recorded on the bus thread
// (ServiceRequestRecorder.h). OK of the pressure page confirms, sets SRC_CALIBRATION_PFP_DONE (281)
// and saves; OK of the height page saves and leads on to sub-mode 93 without the flag and without a
// confirmation, as the flag belongs to the pressure calibration that has not run yet. ESC of
// every calibration page confirms the cancel and then clears layer 2 (TEMP), so that nothing
// of a cancelled calibration is saved by a later OK.
//
// The golden trees (golden/service_page_<sub-mode>.txt) are the page tables, compared line by
// line after the first run; the pictures (golden/service_page_<sub-mode>.png) were checked by
// eye: each page at rest, 6j with three threads, 100 updating.
#include "ServiceRequestRecorder.h"
#include "ServiceWindowFixture.h"

#include "emulator/PFE/CZltOutputPoint.h"
#include "io/IOPI/IIOPointMGR.h"
#include "parameters/PARI/EParameterId.h"
#include "ui_framework/UIF/CUIFList.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>

namespace servicewindowtest
{

// A page with a lit tile: its sub-mode, its script and the rows of its tile, OK, ESC and status.
struct SLitPage
{
    const char* name;
    int subMode;
    const char* script;
    int tile;
    int ok;
    int esc;
    int status;
};

std::ostream& operator<<(std::ostream& out, const SLitPage& page)
{
    return out << page.name;
}

const SLitPage LitPages[] = {
    {"Height", 94, "CalibrationPresserFootHeight", 5, 3, 4, 6},
    {"Pressure", 93, "CalibrationPresserFootPressure", 5, 3, 4, 6},
    {"TTA", 104, "CalibrateTTA", 2, 4, 3, 6},
    {"CNS", 87, "CalibrateHookUnlockPosition", 6, 3, 4, 5},
    {"ThreadTension", 102, "AdjustThreadTension", 6, 4, 5, 7},
};

// Prints a line, then passes after 500 ms, or fails at once when "$abort" is set before.
std::string calibrationScript(const std::string& line)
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

class CServicePageCalibrationTest : public CServiceWindowTest
{
protected:
    std::vector<SParameterRow> pageParameters() const override
    {
        return {
            {PARI::TAV_PFP_SPRING_RATE, SParameterRow::eFloat, 1.25F, 0.0F, 100.0F},
            {PARI::SRC_CALIBRATION_PFP_DONE, SParameterRow::eBool, 0.0F, 0.0F, 1.0F},
            {PARI::SRC_CALIBRATION_SSU_DONE, SParameterRow::eBool, 0.0F, 0.0F, 1.0F},
            {PARI::SRC_TTA_DEVICE_UNIT_RANGE_MIN, SParameterRow::eInt, 0.0F, -100.0F, 2000.0F},
            {PARI::SRC_TTA_DEVICE_UNIT_RANGE_MAX, SParameterRow::eInt, 1000.0F, -100.0F, 2000.0F},
            {PARI::SRC_TTA_LOWER_TENSION_STEPS, SParameterRow::eInt, 10.0F, 0.0F, 500.0F},
            {PARI::SRC_TTA_HIGHER_TENSION_STEPS, SParameterRow::eInt, 20.0F, 0.0F, 500.0F},
            {PARI::SRC_TTA_LOWER_HIGHER_TENSION_STEPS_DONE, SParameterRow::eBool, 1.0F, 0.0F,
             1.0F}};
    }

    void TearDown() override
    {
        m_requests.stop();
        CServiceWindowTest::TearDown();
    }
    void recordRequests()
    {
        m_requests.start({PARI::SRC_CALIBRATION_PFP_DONE, PARI::SRC_CALIBRATION_SSU_DONE,
                          PARI::SRC_TTA_LOWER_HIGHER_TENSION_STEPS_DONE,
                          PARI::TAV_TTA_CURRENT_THREAD, PARI::SRC_TTA_DEVICE_UNIT_RANGE_MIN,
                          PARI::SRC_TTA_DEVICE_UNIT_RANGE_MAX});
    }
    Lines requests() { return m_requests.take(); }

    // What a lit page shows: the tile's state (0 dark, 2 lit), OK and ESC shown, the status.
    std::string pageState(const SLitPage& page)
    {
        return onWinGet<std::string>([&] {
            const Layout::SPageKey key = Layout::testPage(page.subMode);
            UIF::CUIFWidget* tile = pageRow(key, page.tile);
            const char* text = pageRow(key, page.status)->getModel()->getTextProvider()->getText();
            return "tile " + std::to_string(tile->getVisualState()) +
                   (pageRow(key, page.ok)->isVisible() ? ", OK" : "") +
                   (pageRow(key, page.esc)->isVisible() ? ", ESC" : "") + ", \"" +
                   (text != nullptr ? text : "") + "\"";
        });
    }
    bool waitFor(const std::function<std::string()>& state, const std::string& expected)
    {
        for (int ms = 0; ms < 3000; ms += 10)
        {
            if (state() == expected)
                return true;
            stepMs(10);
        }
        ADD_FAILURE() << "the page shows " << state() << ", not " << expected;
        return false;
    }
    // The thread list and the current thread as change requests, which their owner (the
    // machine's service display set) answers.
    void publishThreads(const std::vector<std::string>& threads, const std::string& current)
    {
        onPeer([&] {
            PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender sender;
            PARI::CParameterPtr list(
                new PARI::CParameter(PARI::TAV_TTA_AVAILABLE_THREADS, new PARI::CVariant(threads)));
            list->setTempValue(new PARI::CVariant(threads));
            sender.send(list);
            PARI::CParameterPtr chosen(
                new PARI::CParameter(PARI::TAV_TTA_CURRENT_THREAD, new PARI::CVariant(current)));
            chosen->setTempValue(new PARI::CVariant(current));
            sender.send(chosen);
        });
        stepMs(50);
    }
    void touchTile(int16_t y = 41) { touch(132 + 27, y + 25); }
    void touchOK() { touch(223 + 20, 196 + 17); }
    void touchESC() { touch(273 + 20, 196 + 17); }

    // Runs the page's test archive member to a pass.
    void passTest(const SLitPage& page)
    {
        archive("servicescriptsstandard.zip",
                {{std::string(page.script) + ".xml", calibrationScript("calibrating")}});
        ASSERT_TRUE(enterSubMode(page.subMode));
        touchTile();
        ASSERT_TRUE(waitFor([&] { return pageState(page); }, "tile 0, OK, ESC, \"Successful!\""));
    }

    CServiceRequests m_requests;
};

class ServicePageCalibration : public CServicePageCalibrationTest,
                               public ::testing::WithParamInterface<SLitPage>
{
};

TEST_P(ServicePageCalibration, TheTileRunsThePagesScriptAndThePageFollowsTheResponse)
{
    const SLitPage& page = GetParam();
    archive("servicescriptsstandard.zip",
            {{std::string(page.script) + ".xml", calibrationScript("calibrating")}});
    ASSERT_TRUE(enterSubMode(page.subMode));
    EXPECT_EQ(testCard(), page.subMode);
    EXPECT_EQ(pageState(page), "tile 0, ESC, \"\"");

    touchTile();
    EXPECT_EQ(srcCommands.take(), Lines{"eStart"});
    EXPECT_EQ(pageState(page), "tile 2, \"calibrating\"");
    ASSERT_TRUE(waitFor([&] { return pageState(page); }, "tile 0, OK, ESC, \"Successful!\""));

    // A second touch while running asks once for the stop; the script fails.
    touchTile();
    touchTile();
    EXPECT_EQ(srcCommands.take(), (Lines{"eStart", "eStop"}));
    ASSERT_TRUE(waitFor([&] { return pageState(page); }, "tile 0, ESC, \"Test failed!\""));
}

TEST_P(ServicePageCalibration, AMissingScriptSaysItFailedToLoadAndOffersOnlyESC)
{
    const SLitPage& page = GetParam();
    ASSERT_TRUE(std::filesystem::remove(m_machine.data() / "servicescriptsstandard.zip"));
    archive("servicescriptsstandard.zip", {{"Other.xml", calibrationScript("other")}});
    ASSERT_TRUE(enterSubMode(page.subMode));
    touchTile();
    EXPECT_EQ(srcCommands.take(), Lines{"eStart"});
    EXPECT_EQ(pageState(page), std::string("tile 0, ESC, \"Failed to Load: "
                                           "servicescriptsstandard.zip|") +
                                   page.script + ".xml\"");
}

INSTANTIATE_TEST_SUITE_P(ServicePages, ServicePageCalibration, ::testing::ValuesIn(LitPages),
                         [](const ::testing::TestParamInfo<SLitPage>& info) {
                             return std::string(info.param.name);
                         });

// OK and ESC of every calibration page, as recorded: what each asks, in order.
struct SClickOrder
{
    const char* name;
    int subMode;
    const char* script;
    bool ok;
    Lines expected;
};

std::ostream& operator<<(std::ostream& out, const SClickOrder& row)
{
    return out << row.name;
}

const SClickOrder ClickOrders[] = {
    {"PressureOK",
     93,
     "CalibrationPresserFootPressure",
     true,
     {"confirmed OK", "change 281 true", "save"}},
    {"HeightOK", 94, "CalibrationPresserFootHeight", true, {"save", "enter 93"}},
    {"TTAOK", 104, "CalibrateTTA", true, {"confirmed OK", "save"}},
    {"StartStopUnitOK",
     78,
     "CalibrateStartStopUnit",
     true,
     {"confirmed OK", "change 270 true", "save"}},
    {"CNSOK", 87, "CalibrateHookUnlockPosition", true, {"confirmed OK"}},
    {"ThreadTensionOK",
     102,
     "AdjustThreadTension",
     true,
     {"confirmed OK", "change 429 true", "save"}},
    {"HeightESC", 94, "CalibrationPresserFootHeight", false, {"confirmed Cancelled", "clear 2"}},
    {"PressureESC",
     93,
     "CalibrationPresserFootPressure",
     false,
     {"confirmed Cancelled", "clear 2"}},
    {"TTAESC", 104, "CalibrateTTA", false, {"confirmed Cancelled", "clear 2"}},
    {"StartStopUnitESC", 78, "CalibrateStartStopUnit", false, {"confirmed Cancelled", "clear 2"}},
    {"CNSESC", 87, "CalibrateHookUnlockPosition", false, {"confirmed Cancelled", "clear 2"}},
    {"ThreadTensionESC", 102, "AdjustThreadTension", false, {"confirmed Cancelled", "clear 2"}},
    {"FirmwareESC", 100, "ZLTFirmwareUpdate", false, {"confirmed Cancelled"}},
};

class ServicePageCalibrationClicks : public CServicePageCalibrationTest,
                                     public ::testing::WithParamInterface<SClickOrder>
{
};

TEST_P(ServicePageCalibrationClicks, OKAndESCAskInTheirOrder)
{
    const SClickOrder& row = GetParam();
    archive("servicescriptsstandard.zip",
            {{std::string(row.script) + ".xml", calibrationScript("calibrating")}});
    ASSERT_TRUE(enterSubMode(row.subMode));
    // Page 6l starts its test when it shows; the others by the tile.
    if (row.subMode != 78)
        touchTile(row.subMode == 100 ? 59 : 41);
    stepMs(1000); // the member's half second, and its end
    EXPECT_EQ(onWinGet<int>([&] { return static_cast<int>(window->getModelState()->getValue()); }),
              3);
    recordRequests();
    if (row.ok)
        touchOK();
    else
        touchESC();
    EXPECT_EQ(requests(), row.expected);
    // The confirmation returns to the menus; the height page leads on to the pressure page.
    ASSERT_TRUE(waitForSubMode(row.subMode == 94 && row.ok ? 93 : SYMI::Idle));
}

INSTANTIATE_TEST_SUITE_P(ServicePages, ServicePageCalibrationClicks,
                         ::testing::ValuesIn(ClickOrders),
                         [](const ::testing::TestParamInfo<SClickOrder>& info) {
                             return std::string(info.param.name);
                         });

class ServicePageCalibrationPages : public CServicePageCalibrationTest
{
};

TEST_F(ServicePageCalibrationPages, ThePagesAreTheirTables)
{
    for (int subMode : {78, 87, 93, 94, 100, 102, 104})
        expectPageDump(Layout::testPage(subMode), "service_page_" + std::to_string(subMode));
}

TEST_F(ServicePageCalibrationPages, EachPageAtRest)
{
    archive("servicescriptsstandard.zip",
            {{"CalibrateStartStopUnit.xml", calibrationScript("Move the slider to its ends")}});
    for (int subMode : {94, 93, 104, 87, 102, 78})
    {
        ASSERT_TRUE(enterSubMode(subMode));
        stepMs(100);
        expectScreen("service_page_" + std::to_string(subMode));
    }
}

// Page 6l starts its test whenever it shows; shown again while it runs, the second start asks
// the running script to stop.
TEST_F(ServicePageCalibrationPages, TheStartStopUnitPageStartsItsTestWhenShown)
{
    archive("servicescriptsstandard.zip",
            {{"CalibrateStartStopUnit.xml", calibrationScript("Move the slider to its ends")}});
    ASSERT_TRUE(enterSubMode(78));
    EXPECT_EQ(srcCommands.take(), Lines{"eStart"});
    const auto box = [&] {
        return onWinGet<std::string>([&] {
            const Layout::SPageKey key = Layout::testPage(78);
            const char* text = pageRow(key, 6)->getModel()->getTextProvider()->getText();
            return std::string(text != nullptr ? text : "") +
                   (pageRow(key, 3)->isVisible() ? ", OK" : "") +
                   (pageRow(key, 4)->isVisible() ? ", ESC" : "");
        });
    };
    EXPECT_EQ(box(), "Move the slider to its ends");
    onWin([&] {
        UIF::CUIFWidget* page = pageRow(Layout::testPage(78), 1);
        page->runShowActions();
    });
    stepMs(50);
    EXPECT_EQ(srcCommands.take(), Lines{"eStart"});
    ASSERT_TRUE(waitFor(box, "Test failed!, ESC"));
}

// Page 100: a card per response; no status line and no OK.
TEST_F(ServicePageCalibrationPages, TheFirmwarePageShowsTheUpdatesProgress)
{
    archive("servicescriptsstandard.zip",
            {{"ZLTFirmwareUpdate.xml", calibrationScript("updating")}});
    ASSERT_TRUE(enterSubMode(100));
    const auto progress = [&] {
        return onWinGet<std::string>([&] {
            const Layout::SPageKey key = Layout::testPage(100);
            auto* deck = static_cast<UIF::CUIFCardDeck*>(pageRow(key, 3));
            return "card " + std::to_string(shownIndex(deck)) + ", tile " +
                   std::to_string(pageRow(key, 9)->getVisualState()) +
                   (pageRow(key, 2)->isVisible() ? ", ESC" : "");
        });
    };
    EXPECT_EQ(progress(), "card 0, tile 0, ESC");
    touchTile(59);
    EXPECT_EQ(progress(), "card 1, tile 2");
    expectScreen("service_page_100_updating");
    ASSERT_TRUE(waitFor(progress, "card 3, tile 0, ESC"));
    touchTile(59);
    touchTile(59);
    ASSERT_TRUE(waitFor(progress, "card 4, tile 0, ESC"));
    // Started again: from the beginning.
    touchTile(59);
    EXPECT_EQ(progress(), "card 1, tile 2");
}

// Page 6j over threads A, B, C: the arrows move the choice one up or down and stop at the ends;
// a current thread not in the list makes down choose the first and up do nothing. The picture is
// the page with the three threads, "B" chosen.
TEST_F(ServicePageCalibrationPages, TheThreadArrowsMoveTheChoiceWithinTheList)
{
    // The page entered with a current thread the list does not hold: the list stands at its
    // start, so up cannot go back and down goes to the first thread.
    const std::vector<std::string> abc = {"A", "B", "C"};
    publishThreads(abc, "Z");
    ASSERT_TRUE(enterSubMode(102));
    recordRequests();
    struct SStep
    {
        const char* current;
        int arrow; // 12 up, 13 down
        Lines expected;
    };
    const SStep steps[] = {
        {"Z", 12, {}}, {"Z", 13, {"change 502 'A'"}}, {"B", 12, {"change 502 'A'"}},
        {"A", 12, {}}, {"B", 13, {"change 502 'C'"}}, {"C", 13, {}},
    };
    for (const SStep& step : steps)
    {
        publishThreads(abc, step.current);
        requests();
        press([&] { return pageRow(Layout::testPage(102), step.arrow); });
        EXPECT_EQ(requests(), step.expected)
            << step.current << " " << step.arrow << ": list value " << onWinGet<float>([&] {
                   return static_cast<UIF::CUIFValueModel*>(
                              pageRow(Layout::testPage(102), 10)->getModel())
                       ->getValue();
               })
            << ", arrow enabled " << onWinGet<bool>([&] {
                   return pageRow(Layout::testPage(102), step.arrow)->getModel()->isEnabled();
               });
    }
    publishThreads(abc, "B");
    expectScreen("service_page_102_threads");
}

// The shipped thread-tension calibration from the adjustments menu's "h" on the emulator: it
// finds the light barrier, sends the ends of the range its stepper reports (0 and 900 in the
// machine file) as change requests and passes; OK confirms and saves them.
TEST_F(ServicePageCalibrationPages, TheShippedTTACalibrationRunsAndOKSavesTheRange)
{
    const SLitPage& page = LitPages[2];
    touch(212 + 48, 84 + 23); // the main menu's "6"
    EXPECT_EQ(menuCard(), 4);
    touch(132 + 27, 30 + 55 + 25); // the adjustments' "h"
    ASSERT_TRUE(waitForSubMode(SYMI::CalibrateTTA));
    recordRequests();
    touchTile();
    for (int ms = 0; ms < 20000 && pageState(page) != "tile 0, OK, ESC, \"Successful!\""; ms += 10)
        stepMs(10);
    ASSERT_EQ(pageState(page), "tile 0, OK, ESC, \"Successful!\"");
    touchOK();
    EXPECT_EQ(requests(), (Lines{"change 375 0", "change 376 900", "confirmed OK", "save"}));
    ASSERT_TRUE(waitForSubMode(SYMI::Idle));
    EXPECT_EQ(value(PARI::SRC_TTA_DEVICE_UNIT_RANGE_MIN), 0.0F);
    EXPECT_EQ(value(PARI::SRC_TTA_DEVICE_UNIT_RANGE_MAX), 900.0F);
}

// The shipped firmware update on the emulated stitch-regulator foot. The technician's own script
// takes the machine to sub-mode 100 (no button of the service window asks for it); the
// technician then puts the foot on (the panel's presser-foot choice) and touches the tile. The
// image lies on the stick only ("PC_CARD\AppData\"): 140 bytes of the test's own, written as
// Intel HEX by objcopy, whose digest the test lists as trusted, or does not list.
class CServicePageFirmwareTest : public CServicePageCalibrationTest
{
protected:
    static constexpr std::size_t IMAGE_BYTES = 140;

    explicit CServicePageFirmwareTest(bool listed) : m_listed(listed) {}

    void SetUp() override
    {
        namespace fs = std::filesystem;
        // Every foot starts in its bootloader.
        PFE::CZltOutputPoint::setApplicationMode(false);
        const fs::path data = m_machine.data();
        fs::remove(data / "ZLTApplication0033.hex");
        const fs::path stick = data / "PC_CARD" / "AppData";
        fs::create_directories(stick);
        for (std::size_t i = 0; i < IMAGE_BYTES; ++i)
            m_image.push_back(static_cast<unsigned char>((i * 37 + 3) & 0xFF));
        std::ofstream(stick / "image.bin", std::ios::binary)
            .write(reinterpret_cast<const char*>(m_image.data()),
                   static_cast<std::streamsize>(m_image.size()));
        const fs::path hex = stick / "ZLTApplication0033.hex";
        ASSERT_EQ(std::system(("objcopy -I binary -O ihex '" + (stick / "image.bin").string() +
                               "' '" + hex.string() + "'")
                                  .c_str()),
                  0);
        fs::remove(stick / "image.bin");
        if (m_listed)
        {
            const fs::path digest = data / "image.sha256";
            ASSERT_EQ(std::system(
                          ("sha256sum '" + hex.string() + "' > '" + digest.string() + "'").c_str()),
                      0);
            std::string line;
            std::getline(std::ifstream(digest), line);
            fs::remove(digest);
            std::ofstream(data / "trusted-imports.txt", std::ios::app)
                << line.substr(0, 64) << "\n";
        }
        CServicePageCalibrationTest::SetUp();
        if (HasFatalFailure())
            return;
        m_foot = dynamic_cast<PFE::CZltOutputPoint*>(
            IOPI::IIOPointMGR::getInstance()->getIOPoint("uartZlt"));
        ASSERT_NE(m_foot, nullptr);
        m_foot->setRequestLog([this](const std::string& request) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_erases += request == "e" ? 1 : 0;
        });
    }
    void TearDown() override
    {
        if (m_foot != nullptr)
            m_foot->setRequestLog({});
        CServicePageCalibrationTest::TearDown();
    }

    // Page 100 entered, the foot put on and found, the tile touched: the card the update ends
    // on, after at most two minutes of machine time.
    std::string updateFromThePage()
    {
        changeMode("Service", "ZLTFirmwareUpdate");
        if (!waitForSubMode(SYMI::ZLTFirmwareUpdate))
            return "sub-mode 100 not entered";
        clickPanel(kPanelZltFoot);
        stepMs(3000); // the foot answers, is started and initialised
        touchTile(59);
        const auto progress = [&] {
            return onWinGet<std::string>([&] {
                const Layout::SPageKey key = Layout::testPage(100);
                auto* deck = static_cast<UIF::CUIFCardDeck*>(pageRow(key, 3));
                return "card " + std::to_string(shownIndex(deck)) +
                       (pageRow(key, 2)->isVisible() ? ", ESC" : "");
            });
        };
        // "Updating..." until the update ends; a refused image ends it at once.
        const auto ended = [&] {
            const std::string now = progress();
            return now.rfind("card 3", 0) == 0 || now.rfind("card 4", 0) == 0;
        };
        for (int ms = 0; ms < 120000 && !ended(); ms += 100)
        {
            EXPECT_EQ(progress(), "card 1");
            stepMs(100);
        }
        return progress();
    }
    int erases()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_erases;
    }

    std::vector<unsigned char> m_image;
    PFE::CZltOutputPoint* m_foot = nullptr;

private:
    bool m_listed;
    std::mutex m_mutex;
    int m_erases = 0;
};

class ServicePageFirmwareListed : public CServicePageFirmwareTest
{
protected:
    ServicePageFirmwareListed() : CServicePageFirmwareTest(true) {}
};

TEST_F(ServicePageFirmwareListed, TheListedImageFromTheStickIsWrittenAndShownUpdated)
{
    EXPECT_EQ(updateFromThePage(), "card 3, ESC"); // "Updated successfully"
    EXPECT_EQ(erases(), 1);
    EXPECT_EQ(m_foot->getFlash(0, IMAGE_BYTES), m_image);
    recordRequests();
    touchESC();
    EXPECT_EQ(requests(), Lines{"confirmed Cancelled"});
    ASSERT_TRUE(waitForSubMode(SYMI::Idle));
}

class ServicePageFirmwareUnlisted : public CServicePageFirmwareTest
{
protected:
    ServicePageFirmwareUnlisted() : CServicePageFirmwareTest(false) {}
};

TEST_F(ServicePageFirmwareUnlisted, AnUnlistedImageShowsUpdateFailedAndNothingIsErased)
{
    const std::vector<unsigned char> before = m_foot->getFlash(0, IMAGE_BYTES);
    EXPECT_EQ(updateFromThePage(), "card 4, ESC"); // "Update failed!"
    EXPECT_EQ(erases(), 0);
    EXPECT_EQ(m_foot->getFlash(0, IMAGE_BYTES), before);
}

} // namespace servicewindowtest
