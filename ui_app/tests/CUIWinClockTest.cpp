// The user interface's clock and the clock window on the real window thread (headless), with
// the machine's local time driven from the virtual clock (a fixed host time plus the virtual
// milliseconds): the hour texts of both display formats, the alarm that rings once on the first
// tick of its minute, the real-time clock outputs written as two decimal digits, a set time that
// survives a restart, and the popup's accept, cancel, step keys, alarm page and knob mappings as
// a user and the parameter owner see them. The tree is dumped against golden text and the
// popup in the 12-hour format drawn against a golden picture.
//
// golden/clock_window.txt is transcribed from the window's table, row by row in build order: the
// yellow (0xFFE0) wallpaper of kind 1 with an empty centred bitmap slot; the dialog bar with the
// grey (128, 128, 128) 0x8410 delimiter, "esc" (close, then the parameter set's clear action) and
// "ok" (set time, then close) at 273 and 223 in (164, 164, 164) 0xA534, pressed (128, 255, 255)
// as (160, 240, 245) 0xA79E; the current-time panel on the clock's time model with " " at
// (2, 0, 2, 0, 1), the time at (1, 0, 2, 0, 1) and "WATCH_SMALL" at (1, 0, 0, 0, 0); the time
// box (kind 7, grey frame, "CLOCK" at (0, 6, 1, 0, 0)) with its group: the fields (kind 7, blue
// 0x001F model text, bold font 3, centred and shrinking) on the minute and hour models, the
// step keys (0xC618, "PLUS"/"MINUS" in the model slot, press mode 1, step -1 for "MINUS"), the
// colon and the hour suffix; the 12/24-hour key "w4726" on TAV_CLOCK_DISPLAY_FORMAT; the alarm
// box with the alarm switch "w4727" holding the bell deck (two cards: "CLOCK_ALARM0", and the
// ringing deck looping every 5 ticks over "CLOCK_ALARM1", "CLOCK_ALARM2"), the alarm page deck
// on TAV_CLOCK_ALARM_ACTIVE (an empty card, then the alarm page: the same fields and keys on the
// alarm models, the alarm text key "list" on TAV_CLOCK_ALARM_TEXT with blue text at
// (0, 8, 1, 0, 1), and the two knob pictures whose show and hide push and pop the knobs).
//
// golden/clock_window_12h.png: the popup opened at 13:05 with TAV_CLOCK_DISPLAY_FORMAT 1, the
// alarm on at 07:30 and the alarm text "Tea": the time reads "01" ":" "05" "PM", the alarm
// "07" ":" "30" "AM", the bell shows its first ringing picture and the current-time panel
// "01:05" beside the watch.
#include "WindowTestSupport.h"

#include "ui_framework/tests/GoldenPicture.h"
#include "ui_framework/tests/WindowThreadSupport.h"
#include "ui_utilities/tests/UICUtilTestSupport.h"

#include "io/IOP/CIOPointMGR.h"
#include "io/tests/IOPIFakePoints.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/PARIRegistration.h"
#include "platform/peg/PegPresentationManager.h"
#include "platform/peg/PegScreen.h"
#include "platform/win/WinLocalTime.h"
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "ui_app/UICKR7/CKR7Fonts.h"
#include "ui_app/UICKR7/CUIWinClock.h"
#include "ui_app/UICKR7/CWindowDump.h"
#include "ui_framework/UIF/CUIFCardDeck.h"
#include "ui_framework/UIF/CUIFClickable.h"
#include "ui_framework/UIF/CUIFLoadableBitmapProvider.h"
#include "ui_framework/UIF/IUIFTextProvider.h"
#include "ui_framework/UIF/UIFKit.h"
#include "ui_utilities/UICI/UICIClockRegistry.h"
#include "ui_utilities/UICUtil/CUIAudioOutputDevice.h"
#include "ui_utilities/UICUtil/CUIBitmapStreamFactory.h"
#include "ui_utilities/UICUtil/CUIClock.h"
#include "ui_utilities/UICUtil/CUIVisualStyleFactory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace clockwindowtest
{

using UICKR7::CUIWinClock;
using UICKR7::CWindowDump;
using UICUtil::CUIClock;
using windowtest::clickRow;
using windowtest::shownCardRow;

constexpr int64_t kDayMs = 86400000;
// 2026-12-15 (day 20802 after 1970-01-01), at hour:minute:second.
constexpr int64_t at(int hour, int minute, int second = 0)
{
    return 20802 * kDayMs + ((hour * 60 + minute) * 60 + second) * 1000LL;
}

// The sounds the audio output was asked to play.
class CSoundLog : public AODI::CMsgAODStartPlayingWaveFile::CMsgAODStartPlayingWaveFileReceiver
{
public:
    void receive(const AODI::CMsgAODStartPlayingWaveFile& message) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_sounds.push_back(message.getSoundEnum());
    }
    std::vector<int32_t> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_sounds, {});
    }

private:
    std::mutex m_mutex;
    std::vector<int32_t> m_sounds;
};

// The window as the main application makes it; the root of its open tree is kept for the test.
class CTestClockWindow : public CUIWinClock
{
public:
    using CUIWinClock::CUIWinClock;
    UIF::CUIFWidget* createLayout() override
    {
        root = CUIWinClock::createLayout();
        return root;
    }
    UIF::CUIFWidget* root = nullptr;
};

class CUIClockTest : public UICUtilTest::CUtilFixture
{
protected:
    void SetUp() override
    {
        m_registry = windowthread::useFreshRegistry("clock");
        WinLocalTime::reset();
        WinLocalTime::setHostSource([this] {
            return hostMs.load() + static_cast<int64_t>(OXF::getTicks() * OXF::getTickMs());
        });
        IOPI::IIOPointMGR::setInstance(new IOP::CIOPointMGR());
        IOPI::IIOPointMGR::getInstance()->registerIOPoint(CUIClock::kHourOutputName, &hourPoint);
        IOPI::IIOPointMGR::getInstance()->registerIOPoint(CUIClock::kMinuteOutputName,
                                                          &minutePoint);
        UICUtilTest::CUtilFixture::SetUp();
        PARI::registerMessageCreators();
        const char* build = std::getenv("T52_BUILD_DIR");
        ASSERT_NE(build, nullptr) << "T52_BUILD_DIR is not set";
        for (const char* file : {"ui_font_default.bin", "ui_font_bold.bin", "ui_graphics.zip"})
            std::filesystem::copy_file(std::string(build) + "/AppData/" + file,
                                       data().data() + "/" + file);
        PDCI::CMsgPDCPointingStateChanged::resetPointerState();
        win = std::make_unique<windowthread::WindowRunner>();
        windowthread::StepResult started;
        ASSERT_NO_FATAL_FAILURE(windowthread::startWindowLoop(started));
        m_peer = std::make_unique<MSGITest::CTestThread>("ClockPeer", 0);
        m_peer->run([this] { sounds = std::make_unique<CSoundLog>(); });
        win->runAndWait([this] {
            UICKR7::CKR7Fonts::forgetFonts();
            m_fonts = std::make_unique<UICKR7::CKR7Fonts>();
            m_styles = std::make_unique<UICUtil::CUIVisualStyleFactory>();
            m_pictures = std::make_unique<UICUtil::CUIBitmapStreamFactory>();
            audio = new UICUtil::CUIAudioOutputDevice(nullptr);
            map = new UICUtil::CUIManualIncrementEncoder::CMIEMapAction();
            for (int code : {1, 2})
            {
                knobs[code - 1] =
                    new UICUtil::CUIManualIncrementEncoder(code, OMThread::getCurrentThread());
                map->addEncoder(knobs[code - 1]);
            }
            window = new CTestClockWindow(map);
            window->addRef();
        });
    }
    void TearDown() override
    {
        OXF::waitAllIdle();
        win->runAndWait([this] {
            window->closeAndRelease();
            window = nullptr;
        });
        OXF::waitAllIdle();
        win->runAndWait([this] {
            delete clock;
            clock = nullptr;
            for (auto*& knob : knobs)
            {
                map->removeEncoder(knob);
                delete knob;
                knob = nullptr;
            }
            map->terminate();
            delete audio;
            m_pictures.reset();
            m_styles.reset();
            m_fonts.reset();
            UICKR7::CKR7Fonts::forgetFonts();
            UIF::CUIFLoadableBitmapProvider::unloadAll();
        });
        m_peer->run([this] { sounds.reset(); });
        m_peer.reset();
        windowthread::stopWindowLoop();
        win.reset();
        UICUtilTest::CUtilFixture::TearDown();
        IOPI::IIOPointMGR::deleteInstance();
        WinLocalTime::setHostSource({});
        WinLocalTime::reset();
        windowthread::dropRegistry(m_registry);
    }

    // The clock started at that host time.
    void startClock(int64_t ms)
    {
        hostMs = ms - static_cast<int64_t>(OXF::getTicks() * OXF::getTickMs());
        win->runAndWait([this] { clock = new CUIClock(); });
    }
    void after(uint32_t ms)
    {
        OXF::stepMs(ms);
        OXF::waitAllIdle();
    }
    void alarm(bool on, int hour, int minute)
    {
        publish(UICIParamTest::makeParameter<bool>(PARI::TAV_CLOCK_ALARM_ACTIVE, false, on));
        publish(UICIParamTest::makeParameter<int32_t>(PARI::TAV_CLOCK_ALARM_HOUR, 0, hour));
        publish(UICIParamTest::makeParameter<int32_t>(PARI::TAV_CLOCK_ALARM_MINUTE, 0, minute));
    }
    void format(int32_t value)
    {
        publish(UICIParamTest::makeParameter<int32_t>(PARI::TAV_CLOCK_DISPLAY_FORMAT, 0, value));
    }
    std::string timeText()
    {
        std::string text;
        win->runAndWait([&] {
            text = std::string(clock->getTimeModel()->getTimeText()) + " " +
                   clock->getTimeModel()->getAmPmText();
        });
        return text;
    }
    bool isOpen()
    {
        bool open = false;
        win->runAndWait([&] { open = window->isOpen(); });
        return open;
    }
    void toggle()
    {
        win->runAndWait([this] { window->doExecute(0); });
    }
    // Runs on the window thread against the open tree's widgets (row numbers of the table).
    void onTree(const std::function<void(const std::vector<UIF::CUIFWidget*>&)>& fn)
    {
        win->runAndWait([&] {
            ASSERT_TRUE(window->isOpen());
            ASSERT_NE(window->root, nullptr);
            fn(CWindowDump::widgets(window->root));
        });
    }
    static std::string text(const std::vector<UIF::CUIFWidget*>& widgets, int row)
    {
        UIF::IUIFTextProvider* provider = widgets.at(row - 1)->getModel()->getTextProvider();
        return provider != nullptr && provider->getText() != nullptr ? provider->getText() : "";
    }
    std::vector<size_t> knobItems()
    {
        std::vector<size_t> items;
        win->runAndWait([&] {
            for (auto* knob : knobs)
                items.push_back(knob->getItemCount());
        });
        return items;
    }
    std::vector<uint16_t> screenPixels()
    {
        std::vector<uint16_t> pixels;
        win->runAndWait([&] { pixels = windowtest::drawnScreenRows(234); });
        return pixels;
    }

    IOPITest::CFakeDigitalOutput hourPoint;
    IOPITest::CFakeDigitalOutput minutePoint;
    std::atomic<int64_t> hostMs{at(13, 5)};
    std::unique_ptr<windowthread::WindowRunner> win;
    std::unique_ptr<CSoundLog> sounds;
    CUIClock* clock = nullptr;
    CTestClockWindow* window = nullptr;
    UICUtil::CUIAudioOutputDevice* audio = nullptr;
    UICUtil::CUIManualIncrementEncoder::CMIEMapAction* map = nullptr;
    UICUtil::CUIManualIncrementEncoder* knobs[2] = {};

private:
    std::string m_registry;
    std::unique_ptr<MSGITest::CTestThread> m_peer;
    std::unique_ptr<UICKR7::CKR7Fonts> m_fonts;
    std::unique_ptr<UICUtil::CUIVisualStyleFactory> m_styles;
    std::unique_ptr<UICUtil::CUIBitmapStreamFactory> m_pictures;
};

// The clock.

TEST_F(CUIClockTest, HourTextsFollowTheDisplayFormat)
{
    startClock(at(13, 5));
    EXPECT_EQ(timeText(), "13:05 ");
    // Format 1: 0 -> 12 AM, 1..11 AM, 12 -> 12 PM, 13..23 -> 1..11 PM.
    const struct
    {
        int format; // -1: never published
        int hour;
        const char* text;
        const char* suffix;
    } cases[] = {{-1, 13, "13", ""},  {1, 0, "12", "AM"},  {1, 11, "11", "AM"}, {1, 12, "12", "PM"},
                 {1, 13, "01", "PM"}, {1, 23, "11", "PM"}, {0, 13, "13", ""},   {2, 0, "00", ""}};
    for (const auto& c : cases)
    {
        if (c.format >= 0)
            format(c.format);
        win->runAndWait([&] {
            char text[4];
            char suffix[4];
            CUIClock::formatHour(c.hour, text, suffix);
            EXPECT_STREQ(text, c.text) << c.format << " " << c.hour;
            EXPECT_STREQ(suffix, c.suffix) << c.format << " " << c.hour;
        });
    }
    // The time model follows a new format at once.
    format(1);
    EXPECT_EQ(timeText(), "01:05 PM");
    format(0);
    EXPECT_EQ(timeText(), "13:05 ");
}

TEST_F(CUIClockTest, TheAlarmRingsOnceOnTheFirstTickOfItsMinuteAndOpensThePopup)
{
    alarm(true, 7, 30);
    startClock(at(7, 29, 55));
    after(CUIClock::kTickMs); // 07:30:05
    EXPECT_TRUE(isOpen());
    EXPECT_EQ(sounds->take().back(), CUIClock::kAlarmSound);
    EXPECT_EQ(timeText(), "07:30 ");
    after(5 * CUIClock::kTickMs); // the rest of the minute
    EXPECT_TRUE(isOpen());
    EXPECT_TRUE(sounds->take().empty());

    // A day later, with the popup still open: the alarm closes it and rings all the same
    // (ticks from 07:29:05 to 07:30:05).
    hostMs = hostMs.load() + kDayMs - 120000;
    after(7 * CUIClock::kTickMs);
    EXPECT_EQ(timeText(), "07:30 ");
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(sounds->take(), std::vector<int32_t>{CUIClock::kAlarmSound});

    // Off: the matching minute passes in silence.
    alarm(false, 7, 30);
    hostMs = hostMs.load() + kDayMs - 120000;
    after(8 * CUIClock::kTickMs);
    EXPECT_FALSE(isOpen());
    EXPECT_TRUE(sounds->take().empty());
}

TEST_F(CUIClockTest, AClockDoesNotRingInTheMinuteItStartedIn)
{
    alarm(true, 8, 30);
    startClock(at(8, 30, 1));
    after(5 * CUIClock::kTickMs);
    EXPECT_FALSE(isOpen());
    EXPECT_TRUE(sounds->take().empty());
    alarm(true, 8, 31);
    after(2 * CUIClock::kTickMs); // 08:31:11
    EXPECT_TRUE(isOpen());
    EXPECT_EQ(sounds->take().back(), CUIClock::kAlarmSound);
}

TEST_F(CUIClockTest, AClockStartedInMinuteZeroDoesNotRingThatMinute)
{
    alarm(true, 8, 0);
    startClock(at(8, 0, 1));
    after(5 * CUIClock::kTickMs);
    EXPECT_FALSE(isOpen());
    EXPECT_TRUE(sounds->take().empty());
    alarm(true, 8, 1);
    after(2 * CUIClock::kTickMs); // 08:01:11
    EXPECT_TRUE(isOpen());
    EXPECT_EQ(sounds->take().back(), CUIClock::kAlarmSound);
}

TEST_F(CUIClockTest, SettingTheTimeWritesTheRtcOutputsAndKeepsTheTimeOverARestart)
{
    startClock(at(13, 5, 30));
    // Two decimal digits: units in bits 0-3, tens in bits 4-5 (hour) or 4-6 (minute).
    const struct
    {
        int hour, minute;
        uint32_t hourValue, minuteValue;
        const char* text;
    } cases[] = {{7, 30, 0x07, 0x30, "07:30 "},
                 {23, 59, 0x23, 0x59, "23:59 "},
                 {0, 0, 0x00, 0x00, "00:00 "},
                 {19, 8, 0x19, 0x08, "19:08 "}};
    for (const auto& c : cases)
    {
        win->runAndWait([&] { clock->setTime(c.hour, c.minute); });
        EXPECT_EQ(hourPoint.value.load(), c.hourValue) << c.text;
        EXPECT_EQ(minutePoint.value.load(), c.minuteValue) << c.text;
        EXPECT_EQ(timeText(), c.text);
    }
    // The seconds stayed: 30 s later the minute turns.
    after(3 * CUIClock::kTickMs);
    EXPECT_EQ(timeText(), "19:09 ");

    // An output that refuses the value is traced; the time is set all the same.
    hourPoint.failWrites = true;
    win->runAndWait([&] { clock->setTime(6, 45); });
    EXPECT_EQ(timeText(), "06:45 ");

    // A restart with the same store: the time is the one set, while the host's time went on
    // unchanged beside it.
    win->runAndWait([&] {
        delete clock;
        clock = nullptr;
    });
    EXPECT_EQ(UICI::getUIClock(), nullptr);
    WinRegistry::reset();
    WinLocalTime::reset();
    startClock(at(13, 6, 0));
    EXPECT_EQ(timeText(), "06:45 ");
    EXPECT_EQ(WinLocalTime::fromMs(WinLocalTime::getHostMs()).hour, 13);
}

TEST(CUIClockDeathTest, ASecondClockIsABrokenInvariant)
{
    EXPECT_EQ(CUIClock::encodeDigits(23, 2), 0x23u);
    EXPECT_EQ(CUIClock::encodeDigits(59, 3), 0x59u);
    // Tens beyond their bits are cut off, as the outputs hold no more.
    EXPECT_EQ(CUIClock::encodeDigits(99, 2), 0x19u);
    EXPECT_DEATH(
        {
            OSSWin32::COSServiceMGR::installDefault();
            ASSERT_TRUE(OXF::init(0, nullptr, 10, 100, OXF::Clock::Virtual));
            MSGITest::CTestThread thread("Clock", 0);
            thread.run([] {
                CUIClock first;
                CUIClock second;
            });
        },
        "a second user-interface clock");
}

// The popup.

TEST_F(CUIClockTest, ThePopupActionTogglesAndOpeningLoadsTheModels)
{
    startClock(at(13, 5));
    alarm(false, 7, 30);
    toggle();
    ASSERT_TRUE(isOpen());
    onTree([](const std::vector<UIF::CUIFWidget*>& widgets) {
        EXPECT_EQ(text(widgets, 13), "13");
        EXPECT_EQ(text(widgets, 9), "05");
        EXPECT_EQ(text(widgets, 34), "07");
        EXPECT_EQ(text(widgets, 30), "30");
        EXPECT_EQ(text(widgets, 6), "13:05");
    });
    toggle();
    EXPECT_FALSE(isOpen());
    toggle();
    EXPECT_TRUE(isOpen());
    win->runAndWait([this] { window->doExecute(0); });
    EXPECT_FALSE(isOpen());
    EXPECT_TRUE(requests().empty());
}

TEST_F(CUIClockTest, AcceptWithoutChangesSendsOnlyTheSaveRequest)
{
    startClock(at(13, 5));
    alarm(true, 7, 30);
    toggle();
    onTree([](const std::vector<UIF::CUIFWidget*>& widgets) { clickRow(widgets, 5); });
    EXPECT_EQ(requests(), std::vector<std::string>{"save"});
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(hourPoint.writes.load(), 0);
    EXPECT_EQ(WinLocalTime::getOffsetMs(), 0);
}

TEST_F(CUIClockTest, ChangingOnlyTheMinuteSetsTheShownHourAndTheNewMinute)
{
    startClock(at(13, 5));
    alarm(true, 7, 30);
    toggle();
    onTree([](const std::vector<UIF::CUIFWidget*>& widgets) {
        clickRow(widgets, 10); // minute up
        clickRow(widgets, 10);
        EXPECT_EQ(text(widgets, 9), "07");
        clickRow(widgets, 5);
    });
    EXPECT_EQ(requests(), std::vector<std::string>{"save"});
    EXPECT_EQ(hourPoint.value.load(), 0x13u);
    EXPECT_EQ(minutePoint.value.load(), 0x07u);
    EXPECT_EQ(timeText(), "13:07 ");
}

TEST_F(CUIClockTest, AnAlarmHourSetBackSendsNothingAndAChangedMinuteIsSent)
{
    startClock(at(13, 5));
    alarm(true, 7, 30);
    toggle();
    onTree([](const std::vector<UIF::CUIFWidget*>& widgets) {
        clickRow(widgets, 35); // alarm hour up, then down again
        EXPECT_EQ(text(widgets, 34), "08");
        clickRow(widgets, 36);
        clickRow(widgets, 32); // alarm minute down
        clickRow(widgets, 5);
    });
    EXPECT_EQ(requests(),
              (std::vector<std::string>{
                  "change " + std::to_string(PARI::TAV_CLOCK_ALARM_MINUTE) + " long 29", "save"}));
    EXPECT_EQ(hourPoint.writes.load(), 0);
}

TEST_F(CUIClockTest, CancelClearsLayerTwoAndLeavesClockAndAlarm)
{
    startClock(at(13, 5));
    alarm(true, 7, 30);
    toggle();
    onTree([](const std::vector<UIF::CUIFWidget*>& widgets) {
        clickRow(widgets, 14); // hour up
        clickRow(widgets, 35); // alarm hour up
        clickRow(widgets, 17); // display format
        clickRow(widgets, 4);  // esc
    });
    const std::vector<std::string> sent = requests();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), "clear 2");
    for (const std::string& line : sent)
    {
        EXPECT_EQ(line.find("change " + std::to_string(PARI::TAV_CLOCK_ALARM_HOUR) + " "),
                  std::string::npos);
        EXPECT_NE(line, "save");
    }
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(hourPoint.writes.load(), 0);
    EXPECT_EQ(timeText(), "13:05 ");
}

TEST_F(CUIClockTest, TheHourSteppedUpFrom23Shows00AndDownFrom00Shows23)
{
    startClock(at(23, 59));
    toggle();
    onTree([](const std::vector<UIF::CUIFWidget*>& widgets) {
        clickRow(widgets, 14);
        EXPECT_EQ(text(widgets, 13), "00");
        clickRow(widgets, 15);
        EXPECT_EQ(text(widgets, 13), "23");
        clickRow(widgets, 10); // minute 59 -> 00
        EXPECT_EQ(text(widgets, 9), "00");
    });
}

TEST_F(CUIClockTest, TheAlarmPageAndItsKnobsExistOnlyWhileTheAlarmIsOn)
{
    startClock(at(13, 5));
    alarm(false, 7, 30);
    toggle();
    onTree([](const std::vector<UIF::CUIFWidget*>& widgets) {
        EXPECT_EQ(shownCardRow(widgets, 26), 27);
        EXPECT_EQ(shownCardRow(widgets, 20), 21);
    });
    EXPECT_EQ(knobItems(), (std::vector<size_t>{0, 0}));
    publish(UICIParamTest::makeParameter<bool>(PARI::TAV_CLOCK_ALARM_ACTIVE, false, true));
    onTree([](const std::vector<UIF::CUIFWidget*>& widgets) {
        EXPECT_EQ(shownCardRow(widgets, 26), 28);
        EXPECT_EQ(shownCardRow(widgets, 20), 22);
    });
    EXPECT_EQ(knobItems(), (std::vector<size_t>{1, 1}));
    publish(UICIParamTest::makeParameter<bool>(PARI::TAV_CLOCK_ALARM_ACTIVE, false, false));
    onTree([](const std::vector<UIF::CUIFWidget*>& widgets) {
        EXPECT_EQ(shownCardRow(widgets, 26), 27);
    });
    EXPECT_EQ(knobItems(), (std::vector<size_t>{0, 0}));
    // The switch itself asks the owner for the change.
    onTree([](const std::vector<UIF::CUIFWidget*>& widgets) { clickRow(widgets, 19); });
    EXPECT_EQ(requests(),
              std::vector<std::string>{"change " + std::to_string(PARI::TAV_CLOCK_ALARM_ACTIVE) +
                                       " bool true"});
}

TEST_F(CUIClockTest, TreeDumpEqualsItsGoldenAndNamesOnlyShippedPictures)
{
    startClock(at(13, 5));
    alarm(true, 7, 30);
    toggle();
    std::string dump;
    std::vector<std::string> missing;
    win->runAndWait([&] {
        dump = CWindowDump::dump(window->root);
        missing = windowtest::unshippedPictures(window->root);
    });
    windowtest::expectGoldenText(dump, "clock_window");
    EXPECT_TRUE(missing.empty()) << missing.front();
}

TEST_F(CUIClockTest, ThePopupInTheTwelveHourFormatLooksAsItsGoldenPicture)
{
    format(1);
    alarm(true, 7, 30);
    publish(UICIParamTest::makeParameter<std::string>(PARI::TAV_CLOCK_ALARM_TEXT, "", "Tea"));
    startClock(at(13, 5));
    toggle();
    goldenpicture::expectGoldenPicture(screenPixels().data(), "clock_window_12h",
                                       "ui_app/tests/golden", 320, 234);
}

} // namespace clockwindowtest
