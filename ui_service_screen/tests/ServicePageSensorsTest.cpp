// The sensors menus and their test pages on the booted machine in Service, touched as a technician
// does: the tiles of "3 Sensors" and "3g Sensors" ask for their sub-modes (tile "g" and the way
// back switch the menus), the pages that start their script ask once for the start each time they
// show, OK or ESC bring the menu back the page came from, the displays show their parameters as
// the Part's table says, and the shipped scripts mirror the emulated sensors into SRC_VALUE.
//
// Expected displays, from the adapters' rules: SRC_VALUE as "%d" when whole, else "%.2f", lit
// (green) while it is 0.0001 or more off its DEFAULT 0; the presser-foot field of 3a green
// from 9.00 to 13.00 mm and red otherwise, cream on 3b and 62 (no P aspect); 396 and 500 cream
// whatever they hold (no P aspect); a lower-thread lamp green while its signal is true. Colours in
// RGB565: cream (255,255,128) 0xFFF0, green (0,255,0) 0x07E0, red (255,0,0) 0xF800, probed inside
// each field beside its texts and pictures.
//
// The pictures, checked by eye: both menus (yellow, SENSOR1 at the bottom and SENSOR2 in the
// middle, with their lettered tiles), every page at rest over the values this test publishes, 3a
// once red (8.00 mm) and once green (11.00 mm). The winder's switch stays off in them: switched
// on, the machine opens its bobbin winder window over every screen.
#include "ServiceWindowFixture.h"
#include "cmake/TestSourceRoot.h"

#include "emulator/PFE/CExpression.h"
#include "emulator/PFEI/CMsgPFEChangeItemValue.h"
#include "io/IOPI/IIOPoint.h"
#include "io/IOPI/IIOPointMGR.h"
#include "parameters/PARI/EParameterId.h"
#include "runtime/MSBI/CMsgSrcResponse.h"
#include "scripts/CMDI/CCmdTraceVariable.h"
#include "ui_subapps/UICSrc/CUICSrcScriptRunner.h"

namespace servicewindowtest
{

constexpr uint16_t Cream = 0xFFF0;
constexpr uint16_t Green = 0x07E0;
constexpr uint16_t Red = 0xF800;

// The test responses on the bus, as the pages' models get them.
class CResponseRecorder : public MSBI::CMsgHandler
{
public:
    CResponseRecorder() { setSubscription(MSBI::CMsgSrcResponse::ID, true); }
    const char* getName() const override { return "SensorsResponseRecorder"; }
    void dispatchMsg(MSBI::IMsg& message) override
    {
        if (auto* response = dynamic_cast<MSBI::CMsgSrcResponse*>(&message))
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_responses.push_back(response->getResponse());
        }
    }
    std::vector<int32_t> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_responses, {});
    }

private:
    std::mutex m_mutex;
    std::vector<int32_t> m_responses;
};

class CServicePageSensorsTest : public CServiceWindowTest
{
protected:
    void SetUp() override
    {
        CServiceWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        responses.registerAtMsgBus(1);
        OXF::waitAllIdle();
    }
    void TearDown() override
    {
        // A test that stopped half-way leaves no script running into the machine's end.
        if (window != nullptr && subMode() != SYMI::Idle)
        {
            confirm(false);
            stepMs(300);
        }
        if (responses.isRegistered())
            responses.unregisterFromMsgBus();
        CServiceWindowTest::TearDown();
    }

    // The main menu's "3".
    void openSensorsMenu()
    {
        touch(212 + 48, 36 + 23);
        ASSERT_EQ(menuCard(), 8);
    }
    // The scripts archive without the sensor tests: the pages' starts load nothing.
    void withoutScripts()
    {
        ASSERT_TRUE(std::filesystem::remove(m_machine.data() / "servicescriptsstandard.zip"));
        archive("servicescriptsstandard.zip", {{"Other.xml", "<OBJECT>\r\n</OBJECT>\r\n"}});
    }
    // The screen's pixel at a point.
    uint16_t pixel(int x, int y) { return screenPixels().at(static_cast<size_t>(y * 320 + x)); }
    // The model text of a page's row.
    std::string text(int subMode, int row)
    {
        return onWinGet<std::string>([&] {
            UIF::CUIFWidget* widget = pageRow(Layout::testPage(subMode), row);
            UIF::IUIFTextProvider* provider = widget->getModel()->getTextProvider();
            const char* t = provider != nullptr ? provider->getText() : nullptr;
            return std::string(t != nullptr ? t : "");
        });
    }
    // The script runner's status; window thread.
    std::string runnerTextHere()
    {
        const char* t = window->getScriptRunner()->getTextProvider()->getText();
        return std::string(t != nullptr ? t : "");
    }
    std::string runnerText()
    {
        return onWinGet<std::string>([&] { return runnerTextHere(); });
    }
    // Steps the clock until the parameter's value as the window sees it is v; false after 3 s.
    bool waitForValue(int id, float v)
    {
        return settle([&] {
            UIF::TUIFRef<UICI::CUIParamAdapter> adapter(window->getParameter(id));
            return adapter->getValue() == v;
        });
    }
    // A value of a parameter that the machine's sensors publish and that takes no change
    // requests: the test's owner takes it over; the others are published as publish() does.
    void show(int id, float v)
    {
        const struct
        {
            int id;
            SParameterRow::EType type;
            float maximum;
        } sensed[] = {{PARI::TAV_PRESSER_FOOT_POSITION, SParameterRow::eFloat, 20.0F},
                      {PARI::TAV_UPPER_FEED_IS_ACTIVATED, SParameterRow::eBool, 1.0F}};
        for (const auto& row : sensed)
            if (row.id == id)
            {
                onPeer([&] { owner->own({id, row.type, v, 0.0F, row.maximum}, true); });
                stepMs(50);
                return;
            }
        publish(id, v);
    }
    // An emulated point's value as the emulator holds it.
    static double graph(const char* point)
    {
        auto* node =
            dynamic_cast<PFE::CExpression*>(IOPI::IIOPointMGR::getInstance()->getIOPoint(point));
        return node != nullptr ? node->getValue() : -1000.0;
    }
    // Sets an emulator item as the simulator panel does.
    void setItem(const char* item, double value)
    {
        onPeer([&] {
            PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender sender;
            sender.send(item, value);
        });
    }

    CResponseRecorder responses;
};

// ---- the menus

struct STile
{
    const char* letter;
    int menu;
    int x;
    int y;
    int subMode;
    // Starts its script when shown.
    bool starts;
};

std::ostream& operator<<(std::ostream& out, const STile& tile)
{
    return out << tile.letter;
}

const STile Tiles[] = {
    {"a", 8, 6, 30, 66, false},    {"b", 8, 71, 30, 59, true},   {"c", 8, 136, 30, 56, true},
    {"d", 8, 208, 30, 63, true},   {"e", 8, 6, 81, 60, true},    {"f", 8, 208, 85, 61, true},
    {"h", 8, 127, 164, 57, false}, {"i", 8, 208, 177, 58, true}, {"j", 9, 25, 54, 65, true},
    {"k", 9, 108, 54, 45, true},   {"l", 9, 25, 123, 64, true},
};

class ServicePageSensorsTiles : public CServicePageSensorsTest,
                                public ::testing::WithParamInterface<STile>
{
};

TEST_P(ServicePageSensorsTiles, TheTileOpensItsPageWhichStartsOnceAndESCLeadsBackToItsMenu)
{
    const STile& tile = GetParam();
    withoutScripts();
    openSensorsMenu();
    if (tile.menu == 9)
    {
        touch(6 + 27, 164 + 22); // "g"
        ASSERT_EQ(menuCard(), 9);
    }
    for (int entry = 0; entry < 2; ++entry)
    {
        touch(tile.x + 27, tile.y + 22);
        ASSERT_TRUE(waitForSubMode(tile.subMode));
        EXPECT_EQ(testCard(), tile.subMode);
        EXPECT_EQ(srcCommands.take(), tile.starts ? Lines{"eStart"} : Lines{});
        touch(273 + 20, 196 + 17); // ESC
        ASSERT_TRUE(waitForSubMode(SYMI::Idle));
        EXPECT_EQ(modeMessages().take(), (Lines{"confirmed Cancelled", "change Service::Idle"}));
        EXPECT_EQ(rootCard(), 0);
        EXPECT_EQ(menuCard(), tile.menu);
    }
}

INSTANTIATE_TEST_SUITE_P(ServicePages, ServicePageSensorsTiles, ::testing::ValuesIn(Tiles),
                         [](const ::testing::TestParamInfo<STile>& info) {
                             return std::string(info.param.letter);
                         });

class ServicePageSensors : public CServicePageSensorsTest
{
};

TEST_F(ServicePageSensors, TheMenusSwitchAndTheirESCShowsTheMainMenu)
{
    openSensorsMenu();
    expectScreen("service_page_sensors_menu");
    touch(6 + 27, 164 + 22); // "g"
    EXPECT_EQ(menuCard(), 9);
    expectScreen("service_page_sensors_menu_g");
    touch(108 + 27, 123 + 22); // ZOOM_OUT
    EXPECT_EQ(menuCard(), 8);
    touch(273 + 20, 196 + 17);
    EXPECT_EQ(menuCard(), 0);
    openSensorsMenu();
    touch(6 + 27, 164 + 22);
    touch(273 + 20, 196 + 17);
    EXPECT_EQ(menuCard(), 0);
    stepMs(300);
    EXPECT_EQ(modeMessages().take(), Lines{});
    EXPECT_EQ(srcCommands.take(), Lines{});
}

TEST_F(ServicePageSensors, OKAndTheReturnToTheMenu)
{
    withoutScripts();
    openSensorsMenu();
    touch(6 + 27, 164 + 22);
    touch(25 + 27, 54 + 22); // "j"
    ASSERT_TRUE(waitForSubMode(65));
    touch(223 + 20, 196 + 17); // OK, always shown
    ASSERT_TRUE(waitForSubMode(SYMI::Idle));
    EXPECT_EQ(modeMessages().take(), (Lines{"confirmed OK", "change Service::Idle"}));
    EXPECT_EQ(menuCard(), 9);
}

// Another mode change within the 150 ms after the verdict: the handler sends none of its own.
TEST_F(ServicePageSensors, AModeChangeRequestedAfterTheVerdictSilencesTheReturn)
{
    withoutScripts();
    ASSERT_TRUE(enterSubMode(58));
    touch(273 + 20, 196 + 17);
    onPeer([] {
        MACI::CMsgMACChangeSystemMode::CMsgMACChangeSystemModeSender mode;
        mode.send(SYMI::Service, SYMI::SensorKneeLever);
    });
    stepMs(300);
    EXPECT_EQ(modeMessages().take(),
              (Lines{"confirmed Cancelled", "change Service::SensorKneeLever"}));
    EXPECT_EQ(subMode(), 58);
}

// Page 62 has no tile: entered from elsewhere, it starts nothing.
TEST_F(ServicePageSensors, ThePresserFootPositionPageStartsNothing)
{
    withoutScripts();
    ASSERT_TRUE(enterSubMode(62));
    EXPECT_EQ(testCard(), 62);
    stepMs(100);
    EXPECT_EQ(srcCommands.take(), Lines{});
    show(PARI::TAV_PRESSER_FOOT_POSITION, 10.0F);
    EXPECT_EQ(text(62, 6), "10.00");
    EXPECT_EQ(pixel(296, 113), Cream);
}

// ---- page 3h's tile

TEST_F(ServicePageSensors, TheLitTileOf3hStartsAndStopsItsTest)
{
    openSensorsMenu();
    touch(127 + 27, 164 + 22);
    ASSERT_TRUE(waitForSubMode(57));
    const auto tileState = [&] {
        return onWinGet<int>([&] { return pageRow(Layout::testPage(57), 7)->getVisualState(); });
    };
    EXPECT_EQ(tileState(), 0);
    EXPECT_EQ(runnerText(), "");
    touch(132 + 27, 41 + 25);
    EXPECT_EQ(srcCommands.take(), Lines{"eStart"});
    EXPECT_EQ(tileState(), 2);
    EXPECT_EQ(pixel(135, 88), 0xA79E) << "lit: the tile is cyan";
    EXPECT_NE(runnerText().find("Console light barrier"), std::string::npos) << runnerText();
    touch(132 + 27, 41 + 25);
    EXPECT_EQ(srcCommands.take(), Lines{"eStop"});
    ASSERT_TRUE(settle([&] { return runnerTextHere() == "Successful!"; })) << runnerText();
    EXPECT_EQ(tileState(), 0);
    // After the end, the tile starts it again.
    touch(132 + 27, 41 + 25);
    EXPECT_EQ(srcCommands.take(), Lines{"eStart"});
    EXPECT_EQ(tileState(), 2);
    touch(273 + 20, 196 + 17);
    ASSERT_TRUE(waitForSubMode(SYMI::Idle));
    EXPECT_EQ(menuCard(), 8);
}

TEST_F(ServicePageSensors, AMissingScriptOn3hSaysItFailedToLoad)
{
    withoutScripts();
    ASSERT_TRUE(enterSubMode(57));
    touch(132 + 27, 41 + 25);
    EXPECT_EQ(srcCommands.take(), Lines{"eStart"});
    EXPECT_EQ(runnerText(), "Failed to Load: servicescriptsstandard.zip|SensorCNSPosition.xml");
    EXPECT_EQ(onWinGet<int>([&] { return pageRow(Layout::testPage(57), 7)->getVisualState(); }), 0);
    EXPECT_EQ(text(57, 6), "Failed to Load: servicescriptsstandard.zip|SensorCNSPosition.xml");
}

// ---- the displays

struct SDisplay
{
    int subMode;
    int row;
    int id;
    float value;
    const char* text;
    int x;
    int y;
    uint16_t face;
};

std::ostream& operator<<(std::ostream& out, const SDisplay& d)
{
    return out << "page " << d.subMode << " row " << d.row << " id " << d.id << " = " << d.value;
}

TEST_F(ServicePageSensors, TheDisplaysShowTheirParametersAsTheTableSays)
{
    const SDisplay rows[] = {
        {56, 6, PARI::SRC_VALUE, 3.0F, "3", 296, 113, Green},
        {56, 6, PARI::SRC_VALUE, 2.5F, "2.50", 296, 113, Green},
        {56, 6, PARI::SRC_VALUE, -1.0F, "-1", 296, 113, Green},
        {56, 6, PARI::SRC_VALUE, 0.0002F, "0.00", 296, 113, Green},
        {56, 6, PARI::SRC_VALUE, 0.00005F, "0.00", 296, 113, Cream},
        {56, 6, PARI::SRC_VALUE, 0.0F, "0", 296, 113, Cream},
        {45, 9, PARI::SRC_VALUE, 12.0F, "12", 255, 144, Cream},
        {66, 7, PARI::TAV_PRESSER_FOOT_POSITION, 8.99F, "8.99", 296, 155, Red},
        {66, 7, PARI::TAV_PRESSER_FOOT_POSITION, 9.0F, "9.00", 296, 155, Green},
        {66, 7, PARI::TAV_PRESSER_FOOT_POSITION, 13.0F, "13.00", 296, 155, Green},
        {66, 7, PARI::TAV_PRESSER_FOOT_POSITION, 13.01F, "13.01", 296, 155, Red},
        {59, 7, PARI::TAV_PRESSER_FOOT_POSITION, 11.0F, "11.00", 148, 144, Cream},
        {59, 8, PARI::TAV_PFP_SENSOR_RESOLUTION, 0.2F, "0.200", 302, 144, Cream},
        {59, 8, PARI::TAV_PFP_SENSOR_RESOLUTION, 0.14F, "0.140", 302, 144, Cream},
        {61, 6, PARI::TAV_BOBBIN_WINDER_FILL_LEVEL_SENSOR, 40.0F, "40", 305, 113, Cream},
        {61, 6, PARI::TAV_BOBBIN_WINDER_FILL_LEVEL_SENSOR, 0.0F, "0", 305, 113, Cream},
        {61, 7, PARI::TAV_BOBBIN_WINDER_IS_ACTIVATED, 0.0F, "0", 88, 113, Cream},
        {66, 6, PARI::TAV_UPPER_FEED_IS_ACTIVATED, 1.0F, "1", 296, 101, Green},
        {66, 6, PARI::TAV_UPPER_FEED_IS_ACTIVATED, 0.0F, "0", 296, 101, Cream},
    };
    withoutScripts();
    int shown = -1;
    for (const SDisplay& row : rows)
    {
        SCOPED_TRACE(::testing::Message() << row);
        if (row.subMode != shown)
        {
            ASSERT_TRUE(enterSubMode(row.subMode));
            shown = row.subMode;
        }
        show(row.id, row.value);
        ASSERT_TRUE(waitForValue(row.id, row.value));
        EXPECT_EQ(text(row.subMode, row.row), row.text);
        EXPECT_EQ(pixel(row.x, row.y), row.face);
    }
}

// ---- pictures

TEST_F(ServicePageSensors, EveryPageAtRest)
{
    withoutScripts();
    show(PARI::SRC_VALUE, 1.0F);
    show(PARI::TAV_PRESSER_FOOT_POSITION, 8.0F);
    show(PARI::TAV_PFP_SENSOR_RESOLUTION, 0.14F);
    show(PARI::TAV_BOBBIN_WINDER_FILL_LEVEL_SENSOR, 35.0F);
    show(PARI::TAV_UPPER_FEED_IS_ACTIVATED, 0.0F);
    const struct
    {
        int subMode;
        const char* golden;
    } pages[] = {
        {66, "service_page_3a_red"}, {59, "service_page_3b"}, {56, "service_page_3c"},
        {63, "service_page_3d"},     {60, "service_page_3e"}, {61, "service_page_3f"},
        {57, "service_page_3h"},     {58, "service_page_3i"}, {65, "service_page_3j"},
        {45, "service_page_3k"},     {64, "service_page_3l"}, {62, "service_page_62"},
    };
    for (const auto& page : pages)
    {
        SCOPED_TRACE(page.golden);
        ASSERT_TRUE(enterSubMode(page.subMode));
        // The start a page asks for fails to load: the values stay as published.
        expectScreen(page.golden);
    }
    ASSERT_TRUE(enterSubMode(66));
    show(PARI::TAV_PRESSER_FOOT_POSITION, 11.0F);
    expectScreen("service_page_3a_green");
}

// ---- the shipped scripts on the emulated machine

struct SShippedSensor
{
    const char* name;
    int subMode;
    // Menu 9: tile "g" first.
    int menu;
    int tileX;
    int tileY;
    // The emulator's item, the value it is set to and its value at rest; none where nothing a
    // user reaches moves the input.
    const char* item;
    double set;
    double rest;
    // The parameter the script mirrors the input into and its values at rest and set.
    int id;
    float atRest;
    float whenSet;
    // The Signal field's probe (none: no lit face).
    int x;
    int y;
};

std::ostream& operator<<(std::ostream& out, const SShippedSensor& row)
{
    return out << row.name;
}

// The overlift switch closes above 10.5 mm of the foot's height, the larger of the foot stepper's
// and the fabric's. The boot's calibration leaves the stepper on the switch's rising edge, only
// scripts move it (the pinning test lowers it 16 quarter steps while it holds, and its end moves
// it back), and fabric only lifts the foot: so the switch reads 1 wherever a user takes the
// machine, and its page shows that reading, lit.
const SShippedSensor ShippedSensors[] = {
    {"SensorPFPOverlift", 59, 8, 71, 30, nullptr, 0.0, 0.0, PARI::SRC_VALUE, 1.0F, 1.0F, 296, 100},
    {"SensorLowerSwivelPosition", 60, 8, 6, 81, "LowerSwivelSensor", 1.0, 0.0, PARI::SRC_VALUE,
     0.0F, 1.0F, 296, 113},
    {"SensorThreadPreload", 63, 8, 208, 30, "ThreadPreload", 1.0, 0.0, PARI::SRC_VALUE, 0.0F, 1.0F,
     296, 113},
    {"SensorKneeLever", 58, 8, 208, 177, "KneeLever", 1.0, 0.0, PARI::SRC_VALUE, 0.0F, 1.0F, 296,
     113},
    {"SensorHookSwingPosition", 65, 9, 25, 54, "HookSwingPosition", 1.0, 0.0, PARI::SRC_VALUE, 0.0F,
     1.0F, 296, 113},
    {"SensorBobbinCaseCoverPosition", 64, 9, 25, 123, "BobbinCaseCover", 0.0, 1.0, PARI::SRC_VALUE,
     1.0F, 0.0F, 296, 113},
    {"SensorBobbinWinderFillLevel", 61, 8, 208, 85, "BobbinWinderFillLevel", 0.5, 0.0,
     PARI::TAV_BOBBIN_WINDER_FILL_LEVEL_SENSOR, 0.0F, 50.0F, -1, -1},
};

class ServicePageSensorsShipped : public CServicePageSensorsTest,
                                  public ::testing::WithParamInterface<SShippedSensor>
{
};

TEST_P(ServicePageSensorsShipped, TheScriptMirrorsItsSensorUntilOKEndsItWithSuccess)
{
    const SShippedSensor& row = GetParam();
    openSensorsMenu();
    if (row.menu == 9)
        touch(6 + 27, 164 + 22);
    touch(row.tileX + 27, row.tileY + 22);
    ASSERT_TRUE(waitForSubMode(row.subMode));
    EXPECT_EQ(srcCommands.take(), Lines{"eStart"});
    // The first reading is sent at once.
    ASSERT_TRUE(waitForValue(row.id, row.atRest)) << value(row.id) << " " << runnerText();
    EXPECT_EQ(responses.take(), std::vector<int32_t>{1});
    stepMs(50);
    if (row.x >= 0)
    {
        EXPECT_EQ(pixel(row.x, row.y), row.atRest != 0.0F ? Green : Cream);
    }

    for (int round = 0; round < 2 && row.item != nullptr; ++round)
    {
        setItem(row.item, row.set);
        for (int ms = 0; ms < 3000 && value(row.id) != row.whenSet; ms += 10)
            stepMs(10);
        EXPECT_EQ(value(row.id), row.whenSet) << "the script never sent the reading";
        if (row.x >= 0)
        {
            EXPECT_EQ(pixel(row.x, row.y), row.whenSet != 0.0F ? Green : Cream);
        }
        setItem(row.item, row.rest);
        for (int ms = 0; ms < 3000 && value(row.id) != row.atRest; ms += 10)
            stepMs(10);
        EXPECT_EQ(value(row.id), row.atRest) << "the script never sent the reading";
        if (row.x >= 0)
        {
            EXPECT_EQ(pixel(row.x, row.y), row.atRest != 0.0F ? Green : Cream);
        }
    }
    if (row.id == PARI::TAV_BOBBIN_WINDER_FILL_LEVEL_SENSOR)
    {
        // Its other half: the winder's switch, switched on the panel and back.
        EXPECT_EQ(value(PARI::TAV_BOBBIN_WINDER_IS_ACTIVATED), 0.0F);
        for (const float on : {1.0F, 0.0F})
        {
            clickPanel(kPanelWinderSwitch);
            for (int ms = 0; ms < 3000 && value(PARI::TAV_BOBBIN_WINDER_IS_ACTIVATED) != on;
                 ms += 10)
                stepMs(10);
            EXPECT_EQ(value(PARI::TAV_BOBBIN_WINDER_IS_ACTIVATED), on) << "the winder switch";
        }
    }
    else
        EXPECT_NE(runnerText().find(": "), std::string::npos) << runnerText();

    // OK asks the script to stop: it ends with success, and the menu shows again.
    touch(223 + 20, 196 + 17);
    ASSERT_TRUE(waitForSubMode(SYMI::Idle));
    EXPECT_EQ(responses.take(), std::vector<int32_t>{3});
    EXPECT_EQ(modeMessages().take(), (Lines{"confirmed OK", "change Service::Idle"}));
    EXPECT_EQ(menuCard(), row.menu);
}

INSTANTIATE_TEST_SUITE_P(ServicePages, ServicePageSensorsShipped,
                         ::testing::ValuesIn(ShippedSensors),
                         [](const ::testing::TestParamInfo<SShippedSensor>& info) {
                             return std::string(info.param.name);
                         });

// The lower-thread counter never counts back (the link adds a turn when its input falls), so the
// test of "3k" sees the counter go up by what the item moves.
TEST_F(ServicePageSensors, TheLowerBobbinTestSendsTheCounter)
{
    openSensorsMenu();
    touch(6 + 27, 164 + 22);
    touch(108 + 27, 54 + 22);
    ASSERT_TRUE(waitForSubMode(45));
    ASSERT_TRUE(settle([&] { return runnerTextHere().find("Lower thread counter:") == 0; }))
        << runnerText();
    const float base = value(PARI::SRC_VALUE);
    setItem("LowerThreadCounter", 17.0);
    for (int ms = 0; ms < 3000 && value(PARI::SRC_VALUE) != base + 17.0F; ms += 10)
        stepMs(10);
    EXPECT_EQ(value(PARI::SRC_VALUE), base + 17.0F) << "the script never sent the reading";
    EXPECT_EQ(text(45, 9), CMDI::CCmdTraceVariable::formatValue(base + 17.0));
    touch(223 + 20, 196 + 17);
    ASSERT_TRUE(waitForSubMode(SYMI::Idle));
    EXPECT_EQ(responses.take(), (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(menuCard(), 9);
}

// The light-barrier tests move their stepper across the barrier (on from step 99.5 up) and back:
// the service value turns with the stepper's side of the edge, read within two hops of it (the
// stepper moves on while the script polls).
struct SBarrier
{
    const char* name;
    int subMode;
    const char* stepper;
    bool tileStarts;
    // The script's hop in steps.
    double hop;
    // Nothing else moves the stepper once the test has ended (the thread tension is set anew
    // when the sub-mode changes): it stands where its sweep began, for the console on its
    // barrier's edge, where the test first brings it.
    bool backAtStart;
};

class ServicePageSensorsBarrier : public CServicePageSensorsTest,
                                  public ::testing::WithParamInterface<SBarrier>
{
protected:
    // Each case opens its page from the menu of Service/Idle, where SetUp puts the screen.
    bool sharesBoot() const override { return true; }
};

TEST_P(ServicePageSensorsBarrier, TheStepperCrossesTheBarrierAndTheValueChangesAtItsEdge)
{
    const SBarrier& row = GetParam();
    const double start = graph(row.stepper);
    ASSERT_TRUE(enterSubMode(row.subMode));
    if (row.tileStarts)
        touch(132 + 27, 41 + 25);
    EXPECT_EQ(srcCommands.take(), Lines{"eStart"});
    ASSERT_TRUE(waitForValue(PARI::SRC_VALUE, 1.0F));
    // Each change of the value finds the stepper on the side of the edge the value says, within
    // a hop of it.
    int changes = 0;
    float last = 1.0F;
    for (int ms = 0; ms < 12000 && changes < 4; ms += 10)
    {
        stepMs(10);
        const float now = value(PARI::SRC_VALUE);
        if (now == last)
            continue;
        const double at = graph(row.stepper);
        if (now == 1.0F)
        {
            EXPECT_TRUE(at > 99.5 && at < 99.5 + 2 * row.hop)
                << at << " from " << start << " value " << now << " at " << ms;
        }
        else
        {
            EXPECT_TRUE(at < 99.5 && at > 99.5 - 2 * row.hop)
                << at << " from " << start << " value " << now << " at " << ms;
        }
        last = now;
        ++changes;
    }
    EXPECT_EQ(changes, 4) << "start " << start << ", now " << graph(row.stepper) << " "
                          << runnerText();
    touch(273 + 20, 196 + 17); // ESC stops it: back where it began
    ASSERT_TRUE(waitForSubMode(SYMI::Idle));
    EXPECT_EQ(responses.take(), (std::vector<int32_t>{1, 3}));
    stepMs(200);
    if (row.backAtStart)
    {
        const double at = graph(row.stepper);
        EXPECT_TRUE(at > 99.5 && at < 99.5 + 2 * row.hop) << at << " from " << start;
    }
}

INSTANTIATE_TEST_SUITE_P(
    ServicePages, ServicePageSensorsBarrier,
    ::testing::Values(SBarrier{"3c", 56, "stThreadTension", false, 20.0, false},
                      SBarrier{"3h", 57, "stConsole", true, 5.0, true}),
    [](const ::testing::TestParamInfo<SBarrier>& info) { return std::string(info.param.name); });

TEST(ServicePageSensorsFiles, TheSensorScriptsAreWellFormedXml)
{
    const std::string folder = std::string(t52test::sourceRoot()) + "/data/servicescriptsstandard/";
    for (const char* name : {"SensorPFPOverlift", "SensorTTAPosition", "SensorCNSPosition",
                             "SensorLowerSwivelPosition", "SensorHookSwingPosition",
                             "SensorBobbinCaseCoverPosition", "SensorThreadPreload",
                             "SensorKneeLever", "SensorBobbinWinderFillLevel", "SensorLowerBobbin"})
        EXPECT_EQ(0, std::system(("xmllint --noout '" + folder + name + ".xml'").c_str())) << name;
}

} // namespace servicewindowtest
