// The signals menu and its test pages on the booted machine in Service, touched as a technician
// does: the menu's tiles ask for their sub-modes ("e" for none, both page arrows disabled), OK
// brings the menu back, the knob page fills its bars from the knobs while it shows and gives
// the knobs back when left, the key indicators follow their keys, the start-stop unit and foot
// control pages start once when shown and show the slider and the pedal, the panel's start/stop
// key gives the start-stop unit's key line, the ZLT page starts and then steps its test and shows
// the direction as a number, the crank signals follow their parameters, the speaker plays until
// stopped or left, and the USB and magnet pages show OK and ESC by the test's state.
//
// Without a stitch-regulator foot, entering 47 brings the foot's "Please check the stitch
// regulator foot and its connection." as a modal box over the whole screen: a touch anywhere but
// its OK (where the page's ESC is) reaches nothing until it is closed. Tests that enter 47
// without the foot and go on close it or take 47 last.
//
// Expected values, derived from the pages' design: a knob's mapping (range 160, step 0) moves its
// bar by ticks / ticks-per-turn x 360 / 160 of the bar's span, so 24 of 96 ticks fill 90/160; the
// foot control's bar reads the position with negatives as 0 and its text only at 0 or more, the
// kick-back lamp lit (cyan 0xA79E, as the screen's palette gives the looks' cyan) only below 0,
// cream (0xFFF0) otherwise; the crank position as "%.2f"; the 4g status deck's card is the last
// response (0 to 4); the Surface field lies under a silver (0xC618) cover; the Direction field
// draws the direction's number in blue (0x001F) and none of the needle's colours that the
// direction model offers as its picture (line 0x0017, squares 0x05E0 and 0xB800); the magnet
// changes every 1000 ms (the script's wait on "$abort").
#include "ServiceRequestRecorder.h"
#include "ServiceWindowFixture.h"
#include "cmake/TestSourceRoot.h"

#include "emulator/PFE/CExpression.h"
#include "emulator/PFEI/CMsgPFEChangeItemValue.h"
#include "io/IOPI/IIOPoint.h"
#include "io/IOPI/IIOPointMGR.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "runtime/MSBI/CMsgSrcResponse.h"
#include "runtime/MSBI/IMsgBus.h"
#include "runtime/MSBI/IMsgBusMGR.h"
#include "scripts/CMDI/CCmdTraceVariable.h"
#include "sensors_inputs/AODI/CMsgAODStartPlayingWaveFile.h"
#include "ui_framework/UIF/CUIFBarGraph.h"
#include "ui_framework/UIF/CUIFDialog.h"
#include "ui_subapps/UICSrc/CUICSrcWinService.h"
#include "ui_utilities/UICUtil/CUIManualIncrementEncoder.h"
#include "upper_shaft/USSI/CMsgUSSState.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace servicewindowtest
{

// RGB565 of the looks' colours, as the screen's palette gives them.
constexpr uint16_t LampCream = 0xFFF0;
constexpr uint16_t LampGreen = 0x07E0;
constexpr uint16_t LampCyan = 0xA79E;
constexpr uint16_t LampSilver = 0xC618;
constexpr uint16_t TextBlue = 0x001F;

// The service mode's test responses on the bus, by their numbers (3 passed, 4 failed).
class CSrcResponseRecorder : public MSBI::CMsgHandler, public CLines
{
public:
    CSrcResponseRecorder() { setSubscription(MSBI::CMsgSrcResponse::ID, true); }
    const char* getName() const override { return "ServiceResponseRecorder"; }
    void dispatchMsg(MSBI::IMsg& message) override
    {
        if (const auto* response = dynamic_cast<const MSBI::CMsgSrcResponse*>(&message))
            add(std::to_string(response->getResponse()));
    }
};

class CServicePageSignalsTest : public CServiceWindowTest
{
protected:
    void onBooted() override
    {
        CServiceWindowTest::onBooted();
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

    CSrcResponseRecorder responses;
    void openSignalsMenu()
    {
        touch(12 + 48, 84 + 23); // the main menu's "4"
        ASSERT_EQ(menuCard(), 3);
    }
    void withoutScripts()
    {
        ASSERT_TRUE(std::filesystem::remove(m_machine.data() / "servicescriptsstandard.zip"));
        archive("servicescriptsstandard.zip", {{"Other.xml", "<OBJECT>\r\n</OBJECT>\r\n"}});
    }
    uint16_t pixel(int x, int y) { return screenPixels().at(static_cast<size_t>(y * 320 + x)); }
    UIF::CUIFWidget* widget(int subMode, int row)
    {
        return pageRow(Layout::testPage(subMode), row);
    }
    float barValue(int subMode, int row)
    {
        return onWinGet<float>([&] {
            return dynamic_cast<UIF::CUIFBarGraph*>(widget(subMode, row))
                ->getValueModel()
                ->getValue();
        });
    }
    std::string text(int subMode, int row)
    {
        return onWinGet<std::string>([&] {
            UIF::IUIFTextProvider* provider = widget(subMode, row)->getModel()->getTextProvider();
            const char* t = provider != nullptr ? provider->getText() : nullptr;
            return std::string(t != nullptr ? t : "");
        });
    }
    int state(int subMode, int row)
    {
        return onWinGet<int>([&] { return widget(subMode, row)->getVisualState(); });
    }
    bool visible(int subMode, int row)
    {
        return onWinGet<bool>([&] { return widget(subMode, row)->isVisible(); });
    }
    // The script runner's status line.
    std::string runnerText()
    {
        return onWinGet<std::string>([&] {
            const char* t = window->getScriptRunner()->getTextProvider()->getText();
            return std::string(t != nullptr ? t : "");
        });
    }
    // The last test state the pages know (0 not started ... 4 failed).
    int testState()
    {
        return onWinGet<int>([&] { return static_cast<int>(window->getModelState()->getValue()); });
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
    // A test response as the service mode sends it.
    void respond(int32_t response)
    {
        MSBI::IMsgBusMGR::getInstance()->getMsgBus()->sendMsg(new MSBI::CMsgSrcResponse(response));
        stepMs(50);
    }
    // A parameter that a machine's owner publishes, taken over by the test's owner.
    void show(int id, SParameterRow::EType type, float v, float minimum, float maximum)
    {
        onPeer([&] { owner->own({id, type, v, minimum, maximum}, true); });
        stepMs(50);
    }
    // Steps the clock until the condition holds on the test's thread; false after 5 s.
    bool waitFor(const std::function<bool()>& condition)
    {
        for (int ms = 0; ms < 5000; ms += 10)
        {
            if (condition())
                return true;
            stepMs(10);
        }
        return condition();
    }

    // The items on the stack of the sub-application's knob.
    int knobDepth(int knob)
    {
        return onWinGet<int>([&] {
            UICUtil::CUIManualIncrementEncoder* encoder =
                window->getMIEMapAction()->findEncoder(static_cast<int16_t>(knob));
            return encoder != nullptr ? static_cast<int>(encoder->getItemCount()) : -1;
        });
    }
};

class ServicePageSignals : public CServicePageSignalsTest
{
};

struct SSignalTile
{
    const char* letter;
    int x;
    int y;
    int subMode;
    // Left by the page's own OK (always shown, or for 4m once the test passed), else by the
    // confirmation the page's test would give.
    bool okTouched;
};

// Each tile asks for its sub-mode; the page's OK (223, 196) of 4a, 4b, 4g, 4h, 4i and 4m
// confirms and leads back to the signals menu, whose showing asks for Idle. 4g first has the
// check-foot box closed by its OK, as the technician must. 4m, last, shows its OK once the
// panel's stitch-regulator foot is on and the machine has answered the interface's test.
TEST_F(ServicePageSignals, TheMenuTilesAskForTheirSubModeAndOKBringsTheMenuBack)
{
    const SSignalTile tiles[] = {
        {"a", 12, 2, 36, true},    {"b", 72, 2, 37, true},    {"c", 132, 2, 38, false},
        {"d", 191, 2, 39, false},  {"f", 12, 55, 46, false},  {"i", 191, 55, 32, true},
        {"j", 251, 55, 51, false}, {"k", 12, 108, 82, false}, {"l", 72, 108, 48, false},
        {"h", 132, 55, 49, true},  {"g", 72, 55, 47, true},   {"m", 132, 108, 55, true},
    };
    withoutScripts();
    CServiceRequests requests;
    requests.start({});
    // Stopped on the bus thread however the test ends.
    struct SStop
    {
        CServiceRequests& requests;
        ~SStop() { requests.stop(); }
    } stop{requests};
    openSignalsMenu();
    EXPECT_EQ(requests.take(), Lines{"enter 1"});
    expectScreen("service_page_signals_menu");
    for (const SSignalTile& tile : tiles)
    {
        SCOPED_TRACE(tile.letter);
        touch(tile.x + 27, 30 + tile.y + 25);
        ASSERT_TRUE(waitForSubMode(tile.subMode));
        EXPECT_EQ(testCard(), tile.subMode);
        modeMessages().take();
        if (tile.okTouched)
        {
            if (tile.subMode == SYMI::InterfacePresserFoot)
            {
                clickPanel(kPanelZltFoot);
                ASSERT_TRUE(waitFor([&] { return visible(55, 6); })) << "4m's OK";
            }
            if (tile.subMode == SYMI::SensorZLT)
            {
                ASSERT_TRUE(settle([] {
                    for (PegThing* t = UICUtil::getWindowRoot()->getFirstChild(); t;
                         t = t->getNext())
                        if (dynamic_cast<UIF::CUIFDialog*>(t) != nullptr)
                            return true;
                    return false;
                })) << "the check-foot box";
                touch(273 + 20, 196 + 17);
                stepMs(200);
            }
            touch(223 + 20, 196 + 17);
        }
        else
            confirm(true);
        ASSERT_TRUE(waitForSubMode(SYMI::Idle));
        if (tile.okTouched)
        {
            EXPECT_EQ(modeMessages().take(), (Lines{"confirmed OK", "change Service::Idle"}));
        }
        EXPECT_EQ(rootCard(), 0);
        EXPECT_EQ(menuCard(), 3);
        const Lines asked = requests.take();
        if (tile.okTouched)
        {
            EXPECT_EQ(std::count(asked.begin(), asked.end(), "enter 1"), 1)
                << ::testing::PrintToString(asked);
        }
    }
    // "e" does nothing; the arrows are disabled.
    modeMessages().take();
    touch(251 + 27, 30 + 2 + 25);
    stepMs(300);
    EXPECT_EQ(modeMessages().take(), Lines{});
    EXPECT_EQ(subMode(), SYMI::Idle);
    for (int row : {20, 21})
        EXPECT_FALSE(onWinGet<bool>([&] { return pageRow(Layout::menuPage(3), row)->isEnabled(); }))
            << row;
}

TEST_F(ServicePageSignals, TheKnobsFillTheirBarsWhileThePageShows)
{
    const int before1 = knobDepth(1);
    const int before2 = knobDepth(2);
    ASSERT_TRUE(enterSubMode(36));
    EXPECT_EQ(knobDepth(1), before1 + 1);
    EXPECT_EQ(knobDepth(2), before2 + 1);
    turnKnob(2, 24);
    EXPECT_FLOAT_EQ(barValue(36, 6), 90.0F / 160.0F);
    EXPECT_FLOAT_EQ(barValue(36, 8), 0.0F);
    turnKnob(1, 96);
    EXPECT_FLOAT_EQ(barValue(36, 8), 1.0F) << "held at full";
    expectScreen("service_page_4a");
    confirm(false);
    ASSERT_TRUE(waitForSubMode(SYMI::Idle));
    EXPECT_EQ(knobDepth(1), before1);
    EXPECT_EQ(knobDepth(2), before2);
    ASSERT_TRUE(enterSubMode(36));
    EXPECT_FLOAT_EQ(barValue(36, 6), 0.0F);
    EXPECT_FLOAT_EQ(barValue(36, 8), 0.0F);
}

// A machine whose encoder map lacks encoder 1 (the map thinned on the window thread, as the
// sub-application would build it without that knob): the horizontal bar's mapping finds no
// encoder and the bar stays empty whatever the knob does; the other knob still fills its bar.
TEST_F(ServicePageSignals, WithoutEncoderOneTheHorizontalBarStaysEmpty)
{
    UICUtil::CUIManualIncrementEncoder* one = nullptr;
    onWin([&] {
        one = window->getMIEMapAction()->findEncoder(1);
        window->getMIEMapAction()->removeEncoder(one);
    });
    ASSERT_NE(one, nullptr);
    ASSERT_TRUE(enterSubMode(36));
    turnKnob(1, 24);
    EXPECT_FLOAT_EQ(barValue(36, 8), 0.0F);
    turnKnob(2, 24);
    EXPECT_FLOAT_EQ(barValue(36, 6), 90.0F / 160.0F);
    confirm(false);
    ASSERT_TRUE(waitForSubMode(SYMI::Idle));
    onWin([&] { window->getMIEMapAction()->addEncoder(one); });
}

// Each entry into 4c, 4d and 4f sends one start; 4j, 4k and 4m start with ESC shown and OK
// hidden, the others show both; every page at rest against its golden.
TEST_F(ServicePageSignals, EveryPageAtRestAndWhatItStarts)
{
    const struct
    {
        int subMode;
        bool starts;
        // Row numbers of OK and ESC; whether OK is shown at rest.
        int ok;
        int esc;
        bool okShown;
        const char* golden;
    } pages[] = {
        {37, false, 3, 4, true, "service_page_4b"},
        {38, true, 4, 5, true, "service_page_4c"},
        {39, true, 4, 5, true, "service_page_4d"},
        {46, true, 4, 5, true, "service_page_4f"},
        {49, false, 10, 11, true, "service_page_4h"},
        {32, false, 4, 5, true, "service_page_4i"},
        {51, false, 3, 4, false, "service_page_4j"},
        {82, false, 5, 6, false, "service_page_4k"},
        {55, false, 6, 5, false, "service_page_4m"},
        // Last: without a stitch-regulator foot its sensor test leaves a message over the screen.
        {47, false, 3, 4, true, "service_page_4g"},
    };
    withoutScripts();
    for (const auto& page : pages)
    {
        SCOPED_TRACE(page.golden);
        for (int entry = 0; entry < 2; ++entry)
        {
            ASSERT_TRUE(enterSubMode(page.subMode));
            EXPECT_EQ(srcCommands.take(), page.starts ? Lines{"eStart"} : Lines{});
            EXPECT_EQ(visible(page.subMode, page.ok), page.okShown);
            EXPECT_TRUE(visible(page.subMode, page.esc));
            if (entry == 0)
                expectScreen(page.golden);
            confirm(false);
            ASSERT_TRUE(waitForSubMode(SYMI::Idle));
        }
    }
}

// The test sound of 4i: Start plays sound 1 every 200 ms from 200 ms after the tap and shows
// Stop; ESC while it plays ends it; entered again, the page shows Start.
class CSpeakerSounds : public AODI::CMsgAODStartPlayingWaveFile::CMsgAODStartPlayingWaveFileReceiver
{
public:
    void receive(const AODI::CMsgAODStartPlayingWaveFile& message) override
    {
        if (message.getSoundEnum() == 1)
            ++count;
    }
    std::atomic<int> count{0};
};

TEST_F(ServicePageSignals, TheSpeakerPlaysUntilStoppedOrLeft)
{
    std::unique_ptr<CSpeakerSounds> sounds;
    onPeer([&] { sounds = std::make_unique<CSpeakerSounds>(); });
    const auto speakerCard = [&] { return onWinGet<int>([&] { return shown(widget(32, 6)); }); };
    ASSERT_TRUE(enterSubMode(32));
    EXPECT_EQ(speakerCard(), 0);
    touch(57 + 100, 110 + 20); // Start Speaker Test
    EXPECT_EQ(speakerCard(), 1);
    const int atTap = sounds->count.load();
    stepMs(1000);
    const int played = sounds->count.load() - atTap;
    EXPECT_TRUE(played >= 4 && played <= 5) << played;
    touch(57 + 100, 110 + 20); // Stop Speaker Test
    EXPECT_EQ(speakerCard(), 0);
    const int atStop = sounds->count.load();
    stepMs(600);
    EXPECT_EQ(sounds->count.load(), atStop);

    touch(57 + 100, 110 + 20);
    stepMs(400);
    touch(273 + 20, 196 + 17); // ESC while it plays
    ASSERT_TRUE(waitForSubMode(SYMI::Idle));
    const int atESC = sounds->count.load();
    stepMs(600);
    EXPECT_EQ(sounds->count.load(), atESC);
    ASSERT_TRUE(enterSubMode(32));
    EXPECT_EQ(speakerCard(), 0);
    onPeer([&] { sounds.reset(); });
}

// 4b over a key-code map of the test's own: the first eight functions of the indicators on the
// keys 0 to 7 (function 42's first of two keys), 43 and 44 on none. A mapped indicator is green
// (visual state 2) while its key is held, also when the key was held before the page showed,
// and yellow (0) once it is released; the others stay as they were. An unmapped one is disabled
// (1, the greyed OFF) whatever is pressed.
class ServicePageSignalsKeyMap : public CServicePageSignalsTest
{
protected:
    ServicePageSignalsKeyMap()
    {
        const struct
        {
            int function;
            const char* keys;
            int count;
        } entries[] = {{2, "7 ", 1},  {6, "0 ", 1},  {7, "1 ", 1},  {12, "4 ", 1},
                       {13, "3 ", 1}, {30, "2 ", 1}, {35, "6 ", 1}, {42, "5 8 ", 2}};
        std::string text = "<OBJECT>\r\n<VFM::CKeyCodeMap ID=\"1 \"  VERSION=\"0 \">\r\n"
                           "  <Entries SIZE=\"8 \">\r\n";
        for (const auto& e : entries)
            text += "    <Element TYPE=\"KeyCodeMapEntry\">\r\n"
                    "      <Priority>0 </Priority>\r\n"
                    "      <ActivationOnPressed>1 </ActivationOnPressed>\r\n"
                    "      <KeyCode SIZE=\"" +
                    std::to_string(e.count) + " \">" + e.keys +
                    "</KeyCode>\r\n"
                    "      <VirtualFunctionCode>" +
                    std::to_string(e.function) +
                    " </VirtualFunctionCode>\r\n"
                    "      <XOR_Functions SIZE=\"0 \"></XOR_Functions>\r\n"
                    "    </Element>\r\n";
        text += "  </Entries>\r\n</VFM::CKeyCodeMap>\r\n</OBJECT>\r\n";
        std::ofstream(m_machine.data() / "V" / "VFM_CKeyCodeMap1.xml", std::ios::binary) << text;
    }
};

TEST_F(ServicePageSignalsKeyMap, EachIndicatorFollowsTheFirstKeyOfItsFunction)
{
    // Rows 7 to 16 in the order of the page: functions 6, 7, 30, 13, 12, 42, 35, 2, 43, 44.
    const int keys[] = {0, 1, 2, 3, 4, 5, 6, 7, -1, -1};
    const auto states = [&] {
        std::string all;
        for (int row = 7; row <= 16; ++row)
            all += std::to_string(state(37, row));
        return all;
    };
    ASSERT_TRUE(enterSubMode(37));
    EXPECT_EQ(states(), "0000000011");
    confirm(false);
    ASSERT_TRUE(waitForSubMode(SYMI::Idle));
    for (int i = 0; i < 8; ++i)
    {
        SCOPED_TRACE(i);
        std::string held = "0000000011";
        held[static_cast<size_t>(i)] = '2';
        setKey(keys[i], true);
        ASSERT_TRUE(enterSubMode(37));
        EXPECT_EQ(states(), held) << "held before the page showed";
        setKey(keys[i], false);
        EXPECT_EQ(states(), "0000000011");
        setKey(keys[i], true);
        EXPECT_EQ(states(), held);
        setKey(keys[i], false);
        confirm(false);
        ASSERT_TRUE(waitForSubMode(SYMI::Idle));
    }
    // Function 42's second key lights nothing: the indicator watches the first.
    ASSERT_TRUE(enterSubMode(37));
    setKey(8, true);
    EXPECT_EQ(states(), "0000000011");
    setKey(8, false);
}

// 4b over the machine's key-code map: function 6 is key 5, function 7 key 2. An indicator is lit
// while its key is held, also when the key was held before the page showed.
TEST_F(ServicePageSignals, TheKeyIndicatorsFollowTheirKeys)
{
    setKey(2, true);
    ASSERT_TRUE(enterSubMode(37));
    EXPECT_EQ(state(37, 8), 2) << "held before the page showed";
    EXPECT_EQ(state(37, 7), 0);
    setKey(5, true);
    stepMs(50);
    EXPECT_EQ(state(37, 7), 2);
    expectScreen("service_page_4b_held");
    setKey(5, false);
    setKey(2, false);
    stepMs(50);
    EXPECT_EQ(state(37, 7), 0);
    EXPECT_EQ(state(37, 8), 0);
}

// 4j and 4k over a test archive whose member passes after half a second, or fails when stopped:
// their tile starts it (lit, neither OK nor ESC while it runs), a second press stops it (ESC
// again, no OK), and a pass shows OK and ESC.
TEST_F(ServicePageSignals, TheUSBAndMagnetTilesStartAndStopTheirTest)
{
    const std::string script =
        "<OBJECT>\r\n<CCmdComposite ID=\"0\"><Commands SIZE=\"2\">"
        "<Element TYPE=\"CCmdSetVariable\"><Name>\"$abort\"</Name><Value>0</Value></Element>"
        "<Element TYPE=\"CCmdConditional\"><CommandCheck TYPE=\"CCmdCheckVariable\">"
        "<TimeoutMs>500</TimeoutMs><Name>\"$abort\"</Name><Value>1</Value></CommandCheck>"
        "<CommandSuccessful TYPE=\"CCmdFail\"></CommandSuccessful>"
        "<CommandFailed TYPE=\"NULL\"/></Element>"
        "</Commands></CCmdComposite>\r\n</OBJECT>\r\n";
    ASSERT_TRUE(std::filesystem::remove(m_machine.data() / "servicescriptsstandard.zip"));
    archive("servicescriptsstandard.zip",
            {{"InterfaceUSBHost.xml", script}, {"TestBastingSolenoid.xml", script}});
    const struct
    {
        int subMode;
        int tile;
        int ok;
        int esc;
    } pages[] = {{51, 5, 3, 4}, {82, 2, 5, 6}};
    for (const auto& page : pages)
    {
        SCOPED_TRACE(page.subMode);
        const auto shows = [&] {
            return std::to_string(state(page.subMode, page.tile)) +
                   (visible(page.subMode, page.ok) ? " OK" : "") +
                   (visible(page.subMode, page.esc) ? " ESC" : "");
        };
        showMenuCard(3);
        ASSERT_TRUE(enterSubMode(page.subMode));
        EXPECT_EQ(shows(), "0 ESC");
        touch(132 + 27, 41 + 25);
        EXPECT_EQ(shows(), "2");
        touch(132 + 27, 41 + 25);
        EXPECT_EQ(srcCommands.take(), (Lines{"eStart", "eStop"}));
        stepMs(100);
        EXPECT_EQ(shows(), "0 ESC");
        touch(132 + 27, 41 + 25);
        stepMs(700);
        EXPECT_EQ(shows(), "0 OK ESC");
        touch(223 + 20, 196 + 17); // OK
        ASSERT_TRUE(waitForSubMode(SYMI::Idle));
        EXPECT_EQ(menuCard(), 3);
        srcCommands.take();
    }
}

// ---- the displays

// 4c's bar shows the slider's percentage with its text; 4d's bar the pedal's, empty without a
// number while it is kicked back (-1), when the kick-back lamp turns cyan.
TEST_F(ServicePageSignals, TheStartStopAndFootControlBarsShowTheirParameters)
{
    withoutScripts();
    ASSERT_TRUE(enterSubMode(38));
    show(PARI::TAV_SSU_SLIDER_POS, SParameterRow::eInt, 50.0F, 0.0F, 100.0F);
    EXPECT_FLOAT_EQ(barValue(38, 6), 50.0F);
    EXPECT_EQ(text(38, 6), "50");
    confirm(false);
    ASSERT_TRUE(waitForSubMode(SYMI::Idle));

    const struct
    {
        float position;
        float bar;
        const char* text;
        uint16_t lamp;
    } pedal[] = {
        {50.0F, 50.0F, "50", LampCream},
        {0.0F, 0.0F, "0", LampCream},
        {-1.0F, 0.0F, "", LampCyan},
    };
    ASSERT_TRUE(enterSubMode(39));
    for (const auto& row : pedal)
    {
        SCOPED_TRACE(row.position);
        // The test's owner keeps a value within its limits, so the kick-back's -1 needs a
        // minimum of -1; the bar's model reads its minimum as 0 whatever the parameter says.
        show(PARI::SRC_FOOT_CONTROL_POSITION, SParameterRow::eInt, row.position, -1.0F, 100.0F);
        EXPECT_FLOAT_EQ(barValue(39, 6), row.bar);
        EXPECT_EQ(text(39, 6), row.text);
        EXPECT_EQ(pixel(135, 161), row.lamp);
        if (row.position < 0.0F)
            expectScreen("service_page_4d_kicked_back");
    }
}

// 4h's lamps light green while their signal is true; the position shows with two decimals.
TEST_F(ServicePageSignals, TheCrankLampsFollowTheirSignalsAndThePositionHasTwoDecimals)
{
    withoutScripts();
    ASSERT_TRUE(enterSubMode(49));
    const struct
    {
        int id;
        int row;
        int x;
        int y;
    } lamps[] = {{PARI::SRC_PPRINT_1, 2, 37, 64}, {PARI::SRC_PPRINT_2, 3, 37, 94}};
    for (const auto& lamp : lamps)
    {
        SCOPED_TRACE(lamp.row);
        for (float on : {1.0F, 0.0F, 1.0F})
        {
            show(lamp.id, SParameterRow::eBool, on, 0.0F, 1.0F);
            EXPECT_EQ(pixel(lamp.x, lamp.y), on != 0.0F ? LampGreen : LampCream);
        }
    }
    show(PARI::SRC_PPRINT_POSITION, SParameterRow::eFloat, 123.5F, 0.0F, 360.0F);
    EXPECT_EQ(text(49, 7), "123.50");
    show(PARI::SRC_PPRINT_POSITION, SParameterRow::eFloat, 7.0F, 0.0F, 360.0F);
    EXPECT_EQ(text(49, 7), "7.00");
}

// 4m starts nothing: the machine answers the interface's state once the page is entered, and
// again when a foot comes or goes. Without a stitch-regulator foot it answers failed: ESC alone,
// the lamp cream, and a touch on OK's place reaches nothing. The panel's "ZLT" foot button
// mounts the foot: the lamp turns green and OK shows (passed); the "5 mm" button takes it off
// again: OK goes. With the foot on once more, OK confirms and leads back to the signals menu.
TEST_F(ServicePageSignals, ThePresserFootInterfaceAnswersTheFootThePanelMounts)
{
    const PegPoint fiveMillimetreFoot{4 + 36, 548 + 12};
    const auto shows = [&] {
        return std::string(visible(55, 6) ? "OK" : "") + (visible(55, 5) ? " ESC" : "");
    };
    const auto installed = [] {
        const PARI::CParameterPtr p =
            PARI::CMsgPARParameterChanged::getLastParameter(PARI::ZLT_PRESSER_FOOT_INSTALLED);
        return PARI::CParameter::hasValue(p, PARI::TEMP, true) &&
               p->getValue(PARI::TEMP, true)->getBool();
    };
    openSignalsMenu();
    responses.take();
    touch(132 + 27, 30 + 108 + 25); // "m"
    ASSERT_TRUE(waitForSubMode(SYMI::InterfacePresserFoot));
    ASSERT_TRUE(waitFor([&] { return !responses.take().empty(); })) << "the machine's answer";
    EXPECT_EQ(testState(), 4);
    EXPECT_EQ(shows(), " ESC");
    EXPECT_EQ(srcCommands.take(), Lines{});
    EXPECT_EQ(pixel(250, 120), LampCream);
    touch(223 + 20, 196 + 17); // where OK would be
    stepMs(300);
    EXPECT_EQ(subMode(), SYMI::InterfacePresserFoot);
    EXPECT_EQ(modeMessages().take(), Lines{});

    clickPanel(kPanelZltFoot);
    ASSERT_TRUE(waitFor([&] { return shows() == "OK ESC"; })) << shows();
    EXPECT_TRUE(installed());
    EXPECT_EQ(testState(), 3);
    EXPECT_EQ(pixel(250, 120), LampGreen);
    EXPECT_EQ(responses.take(), Lines{"3"});

    clickPanel(fiveMillimetreFoot);
    ASSERT_TRUE(waitFor([&] { return shows() == " ESC"; })) << shows();
    EXPECT_FALSE(installed());
    EXPECT_EQ(responses.take(), Lines{"4"});

    clickPanel(kPanelZltFoot);
    ASSERT_TRUE(waitFor([&] { return shows() == "OK ESC"; })) << shows();
    EXPECT_EQ(responses.take(), Lines{"3"});
    touch(223 + 20, 196 + 17); // OK
    ASSERT_TRUE(waitForSubMode(SYMI::Idle));
    EXPECT_EQ(modeMessages().take(), (Lines{"confirmed OK", "change Service::Idle"}));
    EXPECT_EQ(menuCard(), 3);
    // Left, the interface answers nothing more.
    clickPanel(fiveMillimetreFoot);
    ASSERT_TRUE(waitFor([&] { return !installed(); }));
    stepMs(500);
    EXPECT_EQ(responses.take(), Lines{});
}

// ---- 4g, the stitch-regulator foot's sensor test

// With the foot attached: the "g" button's first press starts the test, every further press
// steps it (never a stop); the status deck shows the card of the last response; the Surface
// field stays under its silver cover whatever it holds.
TEST_F(ServicePageSignals, TheZLTButtonStartsThenStepsAndTheStatusFollowsTheResponses)
{
    withoutScripts();
    setItem("ZltConnected", 1.0);
    stepMs(1500);
    openSignalsMenu();
    touch(72 + 27, 30 + 55 + 25); // "g"
    ASSERT_TRUE(waitForSubMode(47));
    srcCommands.take();
    touch(132 + 27, 41 + 25);
    touch(132 + 27, 41 + 25);
    touch(132 + 27, 41 + 25);
    EXPECT_EQ(srcCommands.take(), (Lines{"eStart", "eStep", "eStep"}));

    const auto statusCard = [&] { return onWinGet<int>([&] { return shown(widget(47, 11)); }); };
    for (int32_t response : {0, 1, 2, 3, 4})
    {
        SCOPED_TRACE(response);
        respond(response);
        EXPECT_EQ(statusCard(), response);
    }
    publish(PARI::ZLT_SURFACE, 77.0F);
    EXPECT_EQ(pixel(60, 160), LampSilver);
    EXPECT_EQ(pixel(110, 190), LampSilver);
    // The Direction field shows its number in blue and no needle: none of the needle's colours
    // (its line 0x0017, its squares 0x05E0 and 0xB800) anywhere in the field.
    show(PARI::ZLT_DIRECTION, SParameterRow::eFloat, 135.0F, 0.0F, 360.0F);
    ASSERT_FLOAT_EQ(onWinGet<float>([&] { return window->getModelZLTDirection()->getValue(); }),
                    135.0F);
    stepMs(100);
    const std::vector<uint16_t> screen = screenPixels();
    int needle = 0;
    int number = 0;
    for (int y = 96; y < 96 + 96; ++y)
        for (int x = 184; x < 184 + 127; ++x)
        {
            const uint16_t c = screen.at(static_cast<size_t>(y * 320 + x));
            needle += c == 0x0017 || c == 0x05E0 || c == 0xB800 ? 1 : 0;
            number += c == TextBlue ? 1 : 0;
        }
    EXPECT_EQ(needle, 0);
    EXPECT_GT(number, 0);
    respond(1);
    expectScreen("service_page_4g_running");
    touch(273 + 20, 196 + 17); // ESC
    ASSERT_TRUE(waitForSubMode(SYMI::Idle));
    setItem("ZltConnected", 0.0);
}

// Without the foot, entering 47 says to check it; the technician closes the message and leaves,
// and the next tile opens its page.
TEST_F(ServicePageSignals, WithoutTheFootThe4gPageSaysSoAndTheTechnicianCanLeave)
{
    withoutScripts();
    openSignalsMenu();
    touch(72 + 27, 30 + 55 + 25); // "g"
    ASSERT_TRUE(waitForSubMode(47));
    stepMs(500);
    expectScreen("service_page_4g_without_foot");
    touch(273 + 20, 196 + 17); // the message's OK
    stepMs(200);
    expectScreen("service_page_4g_message_closed");
    touch(273 + 20, 196 + 17); // ESC
    ASSERT_TRUE(waitForSubMode(SYMI::Idle));
    EXPECT_EQ(menuCard(), 3);
    touch(12 + 27, 30 + 2 + 25); // "a"
    EXPECT_TRUE(waitForSubMode(36));
}

// ---- the shipped scripts on the emulated machine

struct SWatcher
{
    const char* name;
    int subMode;
    int tileX;
    int tileY;
    // The emulator's item that moves the input, and one set to 1 before (none: nothing).
    const char* item;
    const char* plugged;
    int id;
    // The values set in turn, the status line each gives (the last line the script printed) and
    // the page's text for it (none: the page shows the reading by a lamp).
    struct SStep
    {
        double item;
        const char* line;
        const char* pageText;
    };
    std::vector<SStep> steps;
};

std::ostream& operator<<(std::ostream& out, const SWatcher& row)
{
    return out << row.name;
}

// The readings, derived from the stored configuration: the slider's point "aiSsuSlider" reads the
// item (range 0..185; both calibration corrections 0 on a new machine), the position is
// reading x 100 / 185: 74 -> 40, 185 -> 100, 0 -> 0. The pedal's point reads item x 185;
// "MSS_FootControlSensorObserver": below 5 inactive (0), 40..54 kicked back (-1), from 80
// forward with (max(r, 105) - 105) x 185 / 70, at most 185, published x 100 / 185:
// 1.0 -> 185 -> 100 %, 0.25 -> 46 -> -1, 0 -> 0. The pedal is read only while plugged in
// ("FootControlConnected"). The bar shows the percentage, nothing while kicked back.
const SWatcher Watchers[] = {
    {"SensorStartStopUnit",
     38,
     132,
     2,
     "SsuSlider",
     nullptr,
     PARI::TAV_SSU_SLIDER_POS,
     {{74.0, "Slider: 40", "40"}, {185.0, "Slider: 100", "100"}, {0.0, "Slider: 0", "0"}}},
    {"SensorFootControl",
     39,
     191,
     2,
     "FootControlSensor",
     "FootControlConnected",
     PARI::SRC_FOOT_CONTROL_POSITION,
     {{1.0, "Pedal: 100", "100"},
      {0.25, "Kick-back: 1", ""},
      {0.0, "Kick-back: 0", "0"},
      {1.0, "Pedal: 100", "100"}}},
    {"SensorUpperThread",
     46,
     12,
     55,
     "UpperThread",
     nullptr,
     PARI::SRC_UPPER_THREAD_DETECTED,
     {{1.0, "Upper thread: 1", nullptr},
      {0.0, "Upper thread: 0", nullptr},
      {1.0, "Upper thread: 1", nullptr},
      {0.0, "Upper thread: 0", nullptr}}},
};

class ServicePageSignalsShipped : public CServicePageSignalsTest,
                                  public ::testing::WithParamInterface<SWatcher>
{
};

// The page's start runs the shipped script, which switches the foot control on for the slider
// and the pedal: each move of the panel's item gives a line and the page follows (the upper
// thread's reading reaches the page's lamp through SRC_UPPER_THREAD_DETECTED); OK ends it.
TEST_P(ServicePageSignalsShipped, TheScriptPrintsEachNewReadingUntilOKEndsIt)
{
    const SWatcher& row = GetParam();
    if (row.plugged != nullptr)
        setItem(row.plugged, 1.0);
    openSignalsMenu();
    touch(row.tileX + 27, 30 + row.tileY + 25);
    ASSERT_TRUE(waitForSubMode(row.subMode));
    EXPECT_EQ(srcCommands.take(), Lines{"eStart"});
    // The first readings are printed at once, the status showing the last of them.
    ASSERT_TRUE(waitFor([&] {
        const std::string text = runnerText();
        return text.find(": ") != std::string::npos && text.find("watching") == std::string::npos;
    })) << runnerText();
    for (const SWatcher::SStep& step : row.steps)
    {
        SCOPED_TRACE(step.line);
        setItem(row.item, step.item);
        ASSERT_TRUE(waitFor([&] { return runnerText().rfind(step.line, 0) == 0; })) << runnerText();
        if (step.pageText != nullptr)
        {
            EXPECT_TRUE(waitFor([&] { return text(row.subMode, 6) == step.pageText; }))
                << text(row.subMode, 6);
        }
        else
        {
            const double v = step.item;
            EXPECT_EQ(value(row.id), static_cast<float>(v));
            EXPECT_EQ(pixel(296, 113), v != 0.0 ? LampGreen : LampCream);
        }
    }
    responses.take();
    touch(223 + 20, 196 + 17); // OK
    ASSERT_TRUE(waitForSubMode(SYMI::Idle));
    EXPECT_EQ(modeMessages().take(), (Lines{"confirmed OK", "change Service::Idle"}));
    EXPECT_EQ(menuCard(), 3);
    // OK's stop sets "$abort": the script ends its watch and passes.
    EXPECT_EQ(responses.take(), Lines{"3"});
}

// The start/stop key on 4c, pressed on the machine's panel (its box at 169, 382 of the
// simulator, 30 by 30) as the technician presses it. The panel raises the key's sense line
// ("SCKeySenseActive") before the key message: the upper shaft security arms the safety circuit
// from it, and the foot control's key observer passes a press on only while the security says
// Active. Without a pedal the foot control then starts once the key was held for its 2000 ms
// ("MSS_ManualSpeedSensor"), announcing State 2, and stops at the next press (State 0), which the
// script answers as stopped; a shorter hold announces nothing. The script prints each
// announcement as its key line, for every start and stop.
//
// A key message whose sense line stays low (a broken line) arms nothing, and the press never
// reaches the foot control: the machine must not start without its safety circuit.
TEST_F(ServicePageSignals, TheStartStopKeyOn4cGivesTheKeyLine)
{
    const auto keyLine = [&](const char* line) {
        return waitFor([&] { return runnerText().rfind(line, 0) == 0; });
    };
    openSignalsMenu();
    touch(132 + 27, 30 + 2 + 25); // "c"
    ASSERT_TRUE(waitForSubMode(38));
    ASSERT_TRUE(keyLine("Start/stop key: 0")) << runnerText();

    setKey(6, true);
    stepMs(2500);
    setKey(6, false);
    EXPECT_FALSE(USSI::CMsgUSSState::getLastActive());
    pressPanelStartKey(1000);
    stepMs(1500);
    EXPECT_EQ(runnerText().rfind("Start/stop key: 0", 0), 0U) << runnerText();

    for (int run = 0; run < 2; ++run)
    {
        SCOPED_TRACE(run);
        pressPanelStartKey(2500);
        EXPECT_TRUE(keyLine("Start/stop key: 2")) << runnerText();
        pressPanelStartKey(100);
        EXPECT_TRUE(keyLine("Start/stop key: 0")) << runnerText();
    }
    touch(223 + 20, 196 + 17); // OK
    ASSERT_TRUE(waitForSubMode(SYMI::Idle));
}

INSTANTIATE_TEST_SUITE_P(ServicePages, ServicePageSignalsShipped, ::testing::ValuesIn(Watchers),
                         [](const ::testing::TestParamInfo<SWatcher>& info) {
                             return std::string(info.param.name);
                         });

// "4", "k" and the tile: the basting magnet turns every second until the tile is touched again,
// then it is off and the test has passed.
TEST_F(ServicePageSignals, TheMagnetTestTogglesTheMagnetEverySecondUntilStopped)
{
    openSignalsMenu();
    touch(12 + 27, 30 + 108 + 25); // "k"
    ASSERT_TRUE(waitForSubMode(82));
    touch(132 + 27, 41 + 25);
    EXPECT_EQ(srcCommands.take(), Lines{"eStart"});
    // The times of the magnet's changes over 4.5 s.
    std::vector<int> changes;
    double last = graph("doNbcMagnet");
    for (int ms = 0; ms < 4500; ms += 10)
    {
        stepMs(10);
        const double now = graph("doNbcMagnet");
        if (now != last)
            changes.push_back(ms);
        last = now;
    }
    ASSERT_GE(changes.size(), 4U) << runnerText();
    for (size_t i = 1; i < changes.size(); ++i)
        EXPECT_NEAR(changes[i] - changes[i - 1], 1000, 30) << i;
    touch(132 + 27, 41 + 25);
    EXPECT_EQ(srcCommands.take(), Lines{"eStop"});
    ASSERT_TRUE(waitFor([&] { return testState() == 3; })) << runnerText();
    stepMs(100);
    EXPECT_EQ(graph("doNbcMagnet"), 0.0);
    EXPECT_TRUE(visible(82, 5)) << "OK after the pass";
    touch(223 + 20, 196 + 17); // OK
    ASSERT_TRUE(waitForSubMode(SYMI::Idle));
    EXPECT_EQ(menuCard(), 3);
}

// The USB test writes to the card and compares what it reads back: it passes with the card's
// folder there and fails without it. The card is the customer's: the test file is gone again
// after the pass, and the customer's own file beside it stays as it was.
TEST_F(ServicePageSignals, TheUSBTestPassesWithTheCardAndFailsWithoutIt)
{
    const auto bytes = [](const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::filesystem::path customer = m_machine.data() / "PC_CARD" / "Customer.txt";
    std::filesystem::create_directories(customer.parent_path());
    std::ofstream(customer, std::ios::binary) << "the customer's";
    openSignalsMenu();
    for (bool card : {true, false})
    {
        SCOPED_TRACE(card);
        if (!card)
            std::filesystem::remove_all(m_machine.data() / "PC_CARD");
        touch(251 + 27, 30 + 55 + 25); // "j"
        ASSERT_TRUE(waitForSubMode(51));
        touch(132 + 27, 41 + 25);
        EXPECT_EQ(srcCommands.take(), Lines{"eStart"});
        ASSERT_TRUE(waitFor([&] { return testState() >= 3; })) << runnerText();
        EXPECT_EQ(testState(), card ? 3 : 4) << runnerText();
        EXPECT_EQ(visible(51, 3), card);
        EXPECT_TRUE(visible(51, 4));
        if (card)
        {
            EXPECT_FALSE(
                std::filesystem::exists(m_machine.data() / "PC_CARD" / "ServiceUSBTest.bin"));
            EXPECT_EQ(bytes(customer), "the customer's");
        }
        touch(card ? 223 + 20 : 273 + 20, 196 + 17);
        ASSERT_TRUE(waitForSubMode(SYMI::Idle));
        EXPECT_EQ(menuCard(), 3);
    }
}

TEST(ServicePageSignalsFiles, TheSignalScriptsAreWellFormedXml)
{
    const std::string folder = std::string(t52test::sourceRoot()) + "/data/servicescriptsstandard/";
    for (const char* name : {"SensorStartStopUnit", "SensorFootControl", "SensorUpperThread",
                             "InterfaceUSBHost", "TestBastingSolenoid"})
        EXPECT_EQ(0, std::system(("xmllint --noout '" + folder + name + ".xml'").c_str())) << name;
}

} // namespace servicewindowtest
