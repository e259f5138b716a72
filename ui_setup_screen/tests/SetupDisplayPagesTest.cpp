// The setup window's display settings page (card 1), its colour samples page (card 7) and its
// messages and audio page (card 6) on the booted machine in Setup, driven by touches, knobs and
// keys: the value buttons step within their parameter's range, hold to repeat and reset to the
// default; the sewing light's deck and knob 2 follow the light; the knobs map while their
// pictures show and unmap when they hide; the welcome text is edited in the text-entry box; the
// style list over the wallpaper archive scrolls by four; the card keys and the dialog bar; the
// clipped row below the display's sub-cards takes no touch; the colour samples page maps both
// knobs while it shows; the beeps, their types, threadless stitching and the monitors.
//
// What the window asks is recorded in one order (CSetupRequestRecorder): change requests, the
// save, the clearing and the run-mode messages.
//
// The golden texts golden/setup_display_page.txt, setup_colour_samples_page.txt and
// setup_audio_page.txt were transcribed from the pages' tables before the pages ran, in
// CWindowDump's lines (colours as RGB565, (r >> 3) << 11 | (g >> 2) << 5 | b >> 3: silver
// 0xC618, the grey frames (128, 128, 128) 0x8410 and (98, 98, 98) 0x630C, grey (164, 164, 164)
// 0xA534 and (170, 170, 170) 0xAD55, pink (255, 153, 187) 0xFCD7, cyan (0, 255, 255) 0x07FF,
// (255, 128, 128) 0xFC10, orange (255, 128, 0) 0xFC00, blue 0x001F, black 0x0000, yellow 0xFFE0,
// and (128, 255, 255), which the colour setter shows as (160, 240, 245), 0xA79E; every picture
// keyed white 0xFFFF): the rows, places, names, classes, models, settings, looks and actions of
// the tables, the card keys' disabled faces taken after state 0's kind and fill, the clicks of
// the navigation list after the keys' own actions ("select 0" the main menu, "select 7" the
// colour samples, "select 1" the display settings).
//
// The golden pictures were drawn on their first run and looked at (derivation beside each test).
#include "SetupWindowFixture.h"

#include "sensors_inputs/AODI/CMsgAODStartPlayingWaveFile.h"
#include "ui_app/UICKR7/CUIWinMsgBox.h"
#include "ui_framework/UIF/CUIFList.h"
#include "ui_utilities/UICI/UICIDebugWord.h"
#include "ui_utilities/UICUtil/CUIManualIncrementEncoder.h"
#include "ui_utilities/UICUtil/IUIWinMsgBox.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace setupwindowtest
{

// The limits and the default of a parameter as the window's adapter has them.
struct SRange
{
    float minimum;
    float maximum;
    float defaultValue;
};

class CSetupPagesTest : public CSetupWindowTest
{
protected:
    SRange rangeOf(int id)
    {
        SRange range{};
        onWin([&] {
            UIF::TUIFRef<UICI::CUIParamAdapter> adapter(window->getParameter(id));
            range = {adapter->getMinimum(), adapter->getMaximum(), adapter->getDefaultValue()};
        });
        return range;
    }
    void pressRow(int page, int row)
    {
        press([&] { return pageRow(page, row); });
    }
    int cardOf(int page, int row)
    {
        return onWinGet<int>(
            [&] { return shownIndex(dynamic_cast<UIF::CUIFCardDeck*>(pageRow(page, row))); });
    }
    bool visible(int page, int row)
    {
        return onWinGet<bool>([&] { return pageRow(page, row)->isVisible(); });
    }
    bool enabled(int page, int row)
    {
        return onWinGet<bool>([&] { return pageRow(page, row)->isEnabled(); });
    }
    // How many mappings the knob's stack holds.
    size_t knobDepth(int16_t knob)
    {
        return onWinGet<size_t>([&] {
            UICUtil::CUIManualIncrementEncoder* encoder =
                window->getMIEMapAction()->findEncoder(knob);
            return encoder != nullptr ? encoder->getItemCount() : size_t{0};
        });
    }
    static std::string change(int id, float value)
    {
        return "change " + std::to_string(id) + " " + UICKR7::CWindowDump::number(value);
    }
};

// The display page's rows.
constexpr int DisplaySubDeckRow = 2;
constexpr int BrightnessMinusRow = 5;
constexpr int BrightnessPlusRow = 6;
constexpr int BrightnessResetRow = 7;
constexpr int WelcomeTextRow = 14;
constexpr int ClippedColourSamplesRow = 18;
constexpr int LightSwitchRow = 21;
constexpr int LightDeckRow = 22;
constexpr int StyleListRow = 38;
constexpr int StyleItemRows[] = {39, 40, 41, 42};
constexpr int StyleUpRow = 43;
constexpr int StyleDownRow = 44;
constexpr int DisplayEscRow = 47;
constexpr int DisplayOkRow = 48;
constexpr int DisplayPreviousRow = 50;
constexpr int DisplayNextRow = 51;

// The boxes of the welcome text: the type of each box shown, and its answer; a confirmed box
// has the text typed in.
class CTypingBoxes : public UICUtil::IUIWinMsgBox::IFactory
{
public:
    CTypingBoxes(std::vector<int>& shown, std::string text, int answer)
        : m_shown(shown), m_text(std::move(text)), m_answer(answer)
    {
    }
    int create(int boxType, const char*, const PARI::CParameterHandle& parameter,
               UICUtil::IUIWinMsgBox**) override
    {
        m_shown.push_back(boxType);
        if (m_answer == UICUtil::IUIWinMsgBox::kConfirmed && !parameter.isNull())
            parameter->setTempValue(new PARI::CVariant(m_text));
        return m_answer;
    }

private:
    std::vector<int>& m_shown;
    std::string m_text;
    int m_answer;
};

// A wallpaper archive of six style previews, drawn by ImageMagick and packed by zip once per
// run of the program (twelve pictures drawn by another program take seconds), in a folder of its
// own that goes with the program.
class CWallpaperArchive
{
public:
    CWallpaperArchive()
    {
        namespace fs = std::filesystem;
        std::string pattern = (fs::temp_directory_path() / "t52wallpapers.XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            return;
        m_folder = pattern;
        archive = m_folder / "ui_wallpapers.zip";
        const std::string script =
            "cd '" + m_folder.string() +
            "' && for n in a b c d e f; do convert -size 40x30 xc:'#8080C0' \"${n}_.png\" && "
            "convert -size 32x32 xc:'#F0F0F0' \"${n}.png\" || exit 1; done && zip -q -X '" +
            archive.string() + "' *.png";
        if (std::system(script.c_str()) != 0)
            archive.clear();
    }
    ~CWallpaperArchive()
    {
        std::error_code ignored;
        if (!m_folder.empty())
            std::filesystem::remove_all(m_folder, ignored);
    }
    CWallpaperArchive(const CWallpaperArchive&) = delete;
    CWallpaperArchive& operator=(const CWallpaperArchive&) = delete;

    // Empty when the archive could not be made.
    std::filesystem::path archive;

private:
    std::filesystem::path m_folder;
};

class SetupPageDisplay : public CSetupPagesTest
{
protected:
    // The wallpaper archive in the test's data folder in place of the machine's.
    SetupPageDisplay()
    {
        static const CWallpaperArchive wallpapers;
        if (wallpapers.archive.empty())
            return;
        std::error_code error;
        std::filesystem::copy_file(wallpapers.archive, m_machine.data() / "ui_wallpapers.zip",
                                   std::filesystem::copy_options::overwrite_existing, error);
        m_zipped = !error;
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_zipped) << "zip could not pack the wallpapers";
        CSetupPagesTest::SetUp();
    }
    void TearDown() override
    {
        if (m_boxes)
            onWin([] { UICUtil::IUIWinMsgBox::setFactory(new UICKR7::CUIWinMsgBox::CFactory()); });
        CSetupPagesTest::TearDown();
    }

    void typeWelcomeText(const std::string& text, int answer)
    {
        onWin([&] {
            UICUtil::IUIWinMsgBox::setFactory(new CTypingBoxes(m_shownBoxes, text, answer));
        });
        m_boxes = true;
    }

    std::vector<int> m_shownBoxes;
    bool m_boxes = false;
    bool m_zipped = false;
};

TEST_F(SetupPageDisplay, ThePagesDumpAsTheirGoldens)
{
    expectPageDump(1, "setup_display_page");
    expectPageDump(7, "setup_colour_samples_page");
    expectPageDump(6, "setup_audio_page");
}

// Minus and plus step by 1 and stop at the parameter's limits, held they repeat; reset asks for
// the default. The page's show action asked for sub-mode 28 first.
TEST_F(SetupPageDisplay, TheBrightnessKeysStepStopAtTheLimitsRepeatWhileHeldAndReset)
{
    constexpr int Id = PARI::TAV_DISPLAY_BRIGHTNESS;
    recordRequests();
    openPage(1);
    EXPECT_EQ(requests(), std::vector<std::string>{"MsgEnterSetupMode 28"});
    const SRange range = rangeOf(Id);
    ASSERT_LT(range.minimum + 2.0F, range.maximum);
    const struct
    {
        int row;
        float start;
        std::vector<std::string> asked;
    } presses[] = {
        {BrightnessMinusRow, range.minimum + 1.0F, {change(Id, range.minimum)}},
        {BrightnessMinusRow, range.minimum, {}},
        {BrightnessPlusRow, range.maximum - 1.0F, {change(Id, range.maximum)}},
        {BrightnessPlusRow, range.maximum, {}},
        {BrightnessResetRow, range.minimum, {change(Id, range.defaultValue)}},
    };
    for (const auto& p : presses)
    {
        publish(Id, p.start);
        requests();
        pressRow(1, p.row);
        EXPECT_EQ(requests(), p.asked) << p.row << " from " << p.start;
    }

    publish(Id, range.minimum);
    requests();
    hold([&] { return pageRow(1, BrightnessPlusRow); }, 1000);
    EXPECT_GT(requests().size(), 1u);
    EXPECT_GT(value(Id), range.minimum + 1.0F);
}

// The light switch toggles TAV_SEWING_LIGHT_IS_ON; the light deck follows, and with it the
// knob-2 mapping of the light's brightness: off pops it, on pushes it again. Pictures:
// setup_display_light_on the brightness box (its picture, minus, the bar with the default line
// beneath, the knob, plus, reset), the light box with the switch and the light's brightness keys,
// the welcome text box; the dialog bar with the LCD picture, the card keys (previous disabled),
// OK and ESC; setup_display_light_off the same without the light's brightness keys.
TEST_F(SetupPageDisplay, TheLightSwitchTogglesTheLightWhoseDeckAndKnobTwoFollow)
{
    constexpr int Id = PARI::TAV_SEWING_LIGHT_IS_ON;
    openPage(1);
    publish(Id, 1.0F);
    EXPECT_EQ(cardOf(1, LightDeckRow), 1);
    const size_t lightOn = knobDepth(2);
    expectScreen("setup_display_light_on");

    recordRequests();
    pressRow(1, LightSwitchRow);
    EXPECT_EQ(requests(), std::vector<std::string>{"change 322 false"});
    ASSERT_TRUE(
        settle([&] { return shownIndex(deckAt(Layout::firstRow(1) + LightDeckRow - 1)) == 0; }));
    EXPECT_EQ(knobDepth(2), lightOn - 1);
    expectScreen("setup_display_light_off");

    pressRow(1, LightSwitchRow);
    EXPECT_EQ(requests(), std::vector<std::string>{"change 322 true"});
    ASSERT_TRUE(
        settle([&] { return shownIndex(deckAt(Layout::firstRow(1) + LightDeckRow - 1)) == 1; }));
    EXPECT_EQ(knobDepth(2), lightOn);
}

// Knob 1 turned while the page shows changes the brightness by the scale of the full range 500:
// (maximum - minimum) x 360 / 500 a turn, 8 of 96 ticks a twelfth of it, cut to a whole number.
TEST_F(SetupPageDisplay, KnobOneChangesTheBrightnessWhileThePageShows)
{
    constexpr int Id = PARI::TAV_DISPLAY_BRIGHTNESS;
    openPage(1);
    const SRange range = rangeOf(Id);
    publish(Id, range.minimum);
    recordRequests();
    turnKnob(1, 8);
    const float step = (range.maximum - range.minimum) * 360.0F / 500.0F * 8.0F / 96.0F;
    EXPECT_EQ(requests(), std::vector<std::string>{change(
                              Id, range.minimum + static_cast<float>(static_cast<int>(step)))});
}

// The welcome text button opens the text-entry box on the welcome text: confirmed, the entered
// text is asked for; declined, nothing.
TEST_F(SetupPageDisplay, TheWelcomeTextIsAskedForOnlyWhenTheBoxIsConfirmed)
{
    openPage(1);
    recordRequests();
    typeWelcomeText("Hello", UICUtil::IUIWinMsgBox::kConfirmed);
    pressRow(1, WelcomeTextRow);
    EXPECT_EQ(requests(), std::vector<std::string>{"change 259 'Hello'"});
    typeWelcomeText("Ignored", UICUtil::IUIWinMsgBox::kCancelled);
    pressRow(1, WelcomeTextRow);
    EXPECT_EQ(requests(), std::vector<std::string>{});
    EXPECT_EQ(m_shownBoxes, (std::vector<int>{UICUtil::IUIWinMsgBox::kEditParameter,
                                              UICUtil::IUIWinMsgBox::kEditParameter}));
}

// The card keys are enabled only where the sub-deck can move; sub-card 1 lists the six previews
// of the test's archive four at a time: a touch on an item asks for its index as the GUI style,
// the arrows scroll by four, the up arrow disabled at the start and the down arrow at the end.
// Picture setup_display_styles: the four grey previews on silver items, the pink arrows (up
// greyed), the bar with the card keys (next greyed), OK and ESC.
TEST_F(SetupPageDisplay, TheCardKeysAndTheStyleListScrollWithinTheirEnds)
{
    openPage(1);
    EXPECT_EQ(cardOf(1, DisplaySubDeckRow), 0);
    EXPECT_FALSE(enabled(1, DisplayPreviousRow));
    EXPECT_TRUE(enabled(1, DisplayNextRow));
    pressRow(1, DisplayNextRow);
    EXPECT_EQ(cardOf(1, DisplaySubDeckRow), 1);
    EXPECT_TRUE(enabled(1, DisplayPreviousRow));
    EXPECT_FALSE(enabled(1, DisplayNextRow));

    EXPECT_FALSE(enabled(1, StyleUpRow));
    EXPECT_TRUE(enabled(1, StyleDownRow));
    expectScreen("setup_display_styles");
    recordRequests();
    pressRow(1, StyleItemRows[1]);
    EXPECT_EQ(requests(), std::vector<std::string>{"change 335 1"});
    pressRow(1, StyleDownRow);
    EXPECT_TRUE(enabled(1, StyleUpRow));
    EXPECT_FALSE(enabled(1, StyleDownRow));
    pressRow(1, StyleItemRows[1]);
    EXPECT_EQ(requests(), std::vector<std::string>{"change 335 5"});
    pressRow(1, StyleUpRow);
    pressRow(1, StyleItemRows[3]);
    EXPECT_EQ(requests(), std::vector<std::string>{"change 335 3"});
    pressRow(1, DisplayPreviousRow);
    EXPECT_EQ(cardOf(1, DisplaySubDeckRow), 0);
}

// The dialog bar's ESC clears the temporary layer and OK saves, each once and before the main
// menu shows (whose show action asks for Setup/Idle).
TEST_F(SetupPageDisplay, EscClearsAndOkSavesEachOnceBeforeTheMenuShows)
{
    const struct
    {
        int row;
        const char* asked;
    } keys[] = {{DisplayEscRow, "clear 2"}, {DisplayOkRow, "save"}};
    for (const auto& k : keys)
    {
        openPage(1);
        recordRequests();
        requests();
        pressRow(1, k.row);
        EXPECT_EQ(pageShown(), 0);
        EXPECT_EQ(requests(), (std::vector<std::string>{k.asked, "MsgEnterSetupMode 1"}));
    }
}

// With the debug word the clipped "Color Samples" button says it is visible, yet it lies below
// its sub-card: a touch where it lies (beside the card keys) changes nothing.
TEST_F(SetupPageDisplay, TheClippedColourSamplesButtonTakesNoTouchEvenWithTheDebugWord)
{
    openPage(1);
    requestText(PARI::TAV_WELCOME_TEXT, UICI::getDebugWord());
    ASSERT_TRUE(settle([&] { return pageRow(1, ClippedColourSamplesRow)->isVisible(); }));
    recordRequests();
    touch(90, 213);
    touch(150, 213);
    EXPECT_EQ(pageShown(), 1);
    EXPECT_EQ(requests(), std::vector<std::string>{});
}

// The colour samples page's rows.
constexpr int SampleDeckRow = 2;
constexpr int SampleReturnRow = 3;
constexpr int SamplePreviousRow = 4;
constexpr int SampleNextRow = 5;

using SetupPageColourSamples = CSetupPagesTest;

// Shown, the page maps knob 1 on the contrast and knob 2 on the brightness (full range 500);
// leaving it drops both mappings, so five visits leave both stacks as they were. A turn of knob 1
// asks for a new contrast.
TEST_F(SetupPageColourSamples, ShowingMapsBothKnobsAndLeavingDropsThem)
{
    const size_t knob1 = knobDepth(1);
    const size_t knob2 = knobDepth(2);
    recordRequests();
    showPage(7);
    EXPECT_EQ(requests(), std::vector<std::string>{"MsgEnterSetupMode 28"});
    EXPECT_EQ(knobDepth(1), knob1 + 1);
    EXPECT_EQ(knobDepth(2), knob2 + 1);
    onWin([&] {
        auto* contrast = dynamic_cast<UICUtil::CUIManualIncrementEncoder::CActionIncrementParam*>(
            window->getMIEMapAction()->findEncoder(1)->getTopItem());
        ASSERT_NE(contrast, nullptr);
        UIF::TUIFRef<UICI::CUIParamAdapter> adapter(
            window->getParameter(PARI::TAV_DISPLAY_CONTRAST));
        EXPECT_FLOAT_EQ(contrast->getFactor(),
                        (adapter->getMaximum() - adapter->getMinimum()) * 360.0F / 500.0F);
    });
    const float contrast = value(PARI::TAV_DISPLAY_CONTRAST);
    turnKnob(1, 48);
    const std::vector<std::string> asked = requests();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].rfind("change 74 ", 0), 0u);
    EXPECT_NE(asked[0], change(PARI::TAV_DISPLAY_CONTRAST, contrast));

    for (int visit = 0; visit < 5; ++visit)
    {
        showPage(0);
        EXPECT_EQ(knobDepth(1), knob1);
        EXPECT_EQ(knobDepth(2), knob2);
        showPage(7);
    }
    showPage(0);
    EXPECT_EQ(knobDepth(1), knob1);
    EXPECT_EQ(knobDepth(2), knob2);
}

// Previous is disabled at first, next after one press; the return key shows the display
// settings and neither saves nor clears. Picture setup_colour_samples: the yellow screen with the
// card keys at the bottom left (previous greyed), the two knob pictures and the grey return key.
TEST_F(SetupPageColourSamples, TheSampleKeysStopAtTheirEndsAndReturnOnlyShowsTheDisplaySettings)
{
    showPage(7);
    EXPECT_FALSE(enabled(7, SamplePreviousRow));
    EXPECT_TRUE(enabled(7, SampleNextRow));
    expectScreen("setup_colour_samples");
    pressRow(7, SampleNextRow);
    EXPECT_TRUE(enabled(7, SamplePreviousRow));
    EXPECT_FALSE(enabled(7, SampleNextRow));
    EXPECT_EQ(onWinGet<float>([&] {
                  return dynamic_cast<UIF::CUIFCardDeck*>(pageRow(7, SampleDeckRow))
                      ->getValueModel()
                      ->getValue();
              }),
              1.0F);
    recordRequests();
    pressRow(7, SampleReturnRow);
    EXPECT_EQ(pageShown(), 1);
    EXPECT_EQ(requests(), std::vector<std::string>{"MsgEnterSetupMode 28"});
}

// The audio page's rows.
constexpr int AudioSubDeckRow = 2;
constexpr int AudioDeckRow = 4;
constexpr int StitchBeepRow = 8;
constexpr int BeepsSwitchRow = 13;
constexpr int ThreadlessRow = 15;
constexpr int MonitorDeckRow = 16;
constexpr int UpperMonitorRow = 18;
constexpr int UpperMonitorEyeRow = 19;
constexpr int LowerMonitorRow = 23;
constexpr int LowerMonitorEyeRow = 24;
constexpr int TensionMonitorRow = 28;
constexpr int TensionMonitorEyeRow = 29;
constexpr int AudioEscRow = 36;
constexpr int AudioOkRow = 37;
constexpr int MonitorAnimationRows[] = {20, 25, 30};
constexpr int AudioNextRow = 39;

// The sounds the audio output is asked to play.
class CSoundRecorder : public AODI::CMsgAODStartPlayingWaveFile::CMsgAODStartPlayingWaveFileReceiver
{
public:
    CSoundRecorder() { setSynchronous(true); }
    void receive(const AODI::CMsgAODStartPlayingWaveFile& message) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_sounds.push_back(message.getSoundEnum());
    }
    std::vector<int> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_sounds, {});
    }

private:
    std::mutex m_mutex;
    std::vector<int> m_sounds;
};

class SetupPageAudio : public CSetupPagesTest
{
protected:
    void TearDown() override
    {
        if (m_sounds)
            onWin([&] { m_sounds.reset(); });
        CSetupPagesTest::TearDown();
    }
    std::unique_ptr<CSoundRecorder> m_sounds;
};

// With the beeps off only the switch shows; on, published by another, shows the three boxes
// without a touch. A beep type at its maximum steps to its minimum, and the button's user value
// 10 plays no key sound: what plays is only the preview of the new type (none for a silent 0).
// Picture setup_audio_beeps: the loudspeaker switch on, the three boxes with their pictures and
// loudspeaker keys; the bar with its pictures, the card keys (previous greyed), OK and ESC.
TEST_F(SetupPageAudio, TheBeepBoxesFollowTheSwitchAndATypeStepsFromItsMaximumToItsMinimum)
{
    constexpr int On = PARI::TAV_AUDIO_OUTPUT_IS_ON;
    constexpr int Stitch = PARI::TAV_AUDIO_SELECT_STITCH_BEEP_TYPE;
    recordRequests();
    openPage(6);
    EXPECT_EQ(requests(), std::vector<std::string>{"MsgEnterSetupMode 135"});
    publish(On, 0.0F);
    EXPECT_EQ(cardOf(6, AudioDeckRow), 0);
    publish(On, 1.0F);
    EXPECT_EQ(cardOf(6, AudioDeckRow), 1);
    expectScreen("setup_audio_beeps");

    const SRange range = rangeOf(Stitch);
    publish(Stitch, range.maximum);
    requests();
    onWin([&] { m_sounds = std::make_unique<CSoundRecorder>(); });
    pressRow(6, StitchBeepRow);
    EXPECT_EQ(requests(), std::vector<std::string>{change(Stitch, range.minimum)});
    std::vector<int> played;
    onWin([&] { played = m_sounds->take(); });
    const std::vector<int> preview = range.minimum > 0.0F
                                         ? std::vector<int>{static_cast<int>(range.minimum)}
                                         : std::vector<int>{};
    EXPECT_EQ(played, preview);

    pressRow(6, BeepsSwitchRow);
    EXPECT_EQ(requests(), std::vector<std::string>{"change 84 false"});
}

// The presser-foot recognition publishes threadless stitching (off) while the machine boots, so
// its switch shows (hidden before that, the model's own test shows). Switched off while the
// presser foot is "PUNCH", it also asks for the foot as not recognised. With threadless stitching
// on the monitor deck shows its empty card. Picture setup_audio_monitors: the threadless switch,
// the lower thread's and the thread tension's boxes with their first pictures and their eyes
// closed (both monitors start off; the upper thread's box hidden), the bar with the card keys
// (next greyed).
TEST_F(SetupPageAudio, TheThreadlessSwitchAndTheMonitorDeckFollowThreadlessStitching)
{
    openPage(6);
    pressRow(6, AudioNextRow);
    ASSERT_EQ(cardOf(6, AudioSubDeckRow), 1);
    EXPECT_TRUE(visible(6, ThreadlessRow));
    EXPECT_EQ(cardOf(6, MonitorDeckRow), 0);
    expectScreen("setup_audio_monitors");

    // Threadless stitching and the foot's name are the test's from here.
    onPeer([&] {
        owner->own({PARI::TAV_THREADLESS_STITCHING, SParameterRow::eBool, 1.0F, 0.0F, 1.0F}, true);
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
        sender.send(PARI::CParameterPtr(
            new PARI::CParameter(PARI::TAV_PRESSER_FOOT_NAME, new PARI::CVariant("PUNCH"))));
    });
    stepMs(50);
    EXPECT_EQ(cardOf(6, MonitorDeckRow), 1);

    recordRequests();
    requests();
    pressRow(6, ThreadlessRow);
    EXPECT_EQ(requests(), (std::vector<std::string>{"change 440 false", "change 369 false"}));
}

// The user switches the sewing monitors on the audio page's second card. All three start off
// (their owners' factory values: the lower-thread subsystem's set for the lower thread, the user
// interface's settings for the other two). Each eye asks for its monitor on, and the owner
// switches it and opens the eye; the upper thread's eye shows with the debug word, asked for as
// the welcome text's button asks for it. ESC drops the changes, OK keeps them: after OK an ESC
// on the page leaves them on.
TEST_F(SetupPageAudio, TheEyesSwitchTheMonitorsAndOkKeepsWhatEscDrops)
{
    constexpr int Lower = PARI::TAV_LOWER_THREAD_MONITOR_IS_ON;
    constexpr int Upper = PARI::TAV_UPPER_THREAD_MONITOR_IS_ON;
    constexpr int Tension = PARI::TAV_THREAD_TENSION_MONITOR_IS_ON;
    requestText(PARI::TAV_WELCOME_TEXT, UICI::getDebugWord());
    openPage(6);
    pressRow(6, AudioNextRow);
    ASSERT_EQ(cardOf(6, MonitorDeckRow), 0);
    auto eyes = [&] {
        return onWinGet<std::string>([&] {
            std::string text;
            for (int row : {UpperMonitorEyeRow, LowerMonitorEyeRow, TensionMonitorEyeRow})
                text += pageRow(6, row)->isVisible()
                            ? std::to_string(pageRow(6, row)->getVisualState())
                            : "-";
            return text;
        });
    };
    auto monitors = [&] {
        return std::to_string(static_cast<int>(value(Upper))) +
               std::to_string(static_cast<int>(value(Lower))) +
               std::to_string(static_cast<int>(value(Tension)));
    };
    EXPECT_EQ(monitors(), "000");
    EXPECT_EQ(eyes(), "000");

    recordRequests();
    requests();
    pressRow(6, LowerMonitorEyeRow);
    EXPECT_EQ(requests(), std::vector<std::string>{"change 89 true"});
    EXPECT_EQ(monitors(), "010");
    pressRow(6, TensionMonitorEyeRow);
    pressRow(6, UpperMonitorEyeRow);
    EXPECT_EQ(requests(), (std::vector<std::string>{"change 425 true", "change 90 true"}));
    EXPECT_EQ(monitors(), "111");
    const std::string open = eyes();
    EXPECT_EQ(open.find_first_of("0-"), std::string::npos) << open;

    pressRow(6, AudioEscRow);
    EXPECT_EQ(requests(), (std::vector<std::string>{"clear 2", "MsgEnterSetupMode 1"}));
    EXPECT_EQ(monitors(), "000");
    EXPECT_EQ(eyes(), "000");

    openPage(6);
    pressRow(6, LowerMonitorEyeRow);
    pressRow(6, AudioOkRow);
    EXPECT_EQ(requests(), (std::vector<std::string>{"MsgEnterSetupMode 135", "change 89 true",
                                                    "save", "MsgEnterSetupMode 1"}));
    openPage(6);
    pressRow(6, AudioEscRow);
    EXPECT_EQ(monitors(), "010");
    EXPECT_EQ(eyes(), "0" + open.substr(1, 1) + "0");
}

// The upper thread's monitor shows only with the debug word, the other two staying where they
// are; each monitor's animation shows its next picture every 20 ticks of the kit's timer.
TEST_F(SetupPageAudio, TheUpperMonitorNeedsTheDebugWordAndTheAnimationsChangeEvery20Ticks)
{
    openPage(6);
    pressRow(6, AudioNextRow);
    auto place = [&](int row) {
        return onWinGet<int>([&] {
            const PegRect r = pageRow(6, row)->mReal;
            return r.left * 1000 + r.top;
        });
    };
    const int lower = place(LowerMonitorRow);
    const int tension = place(TensionMonitorRow);
    EXPECT_FALSE(visible(6, UpperMonitorRow));
    requestText(PARI::TAV_WELCOME_TEXT, UICI::getDebugWord());
    ASSERT_TRUE(settle([&] { return pageRow(6, UpperMonitorRow)->isVisible(); }));
    EXPECT_EQ(place(LowerMonitorRow), lower);
    EXPECT_EQ(place(TensionMonitorRow), tension);

    for (int deckRow : MonitorAnimationRows)
    {
        auto frame = [&] { return cardOf(6, deckRow); };
        const int first = frame();
        int waited = 0;
        for (; waited < 2000 && frame() == first; waited += 10)
            stepMs(10);
        const int second = frame();
        EXPECT_NE(second, first) << deckRow;
        waited = 0;
        for (; waited < 2000 && frame() == second; waited += 10)
            stepMs(10);
        EXPECT_GE(waited, 990) << deckRow;
        EXPECT_LE(waited, 1010) << deckRow;
    }
}

} // namespace setupwindowtest
