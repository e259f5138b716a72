// The setup window's maintenance page (feed-dog cleaning and buttonhole-foot calibration) on the
// booted machine in Setup: opened from the menu it shows the cleaning sub-card and asks for no
// sub-mode; the next key shows the calibration sub-card, which enters CalibrationButtonhole and
// runs the shipped preparation script (its start command reaches the bus), and the previous key
// or ESC leave it, which enters Idle. While the cleaning help shows, both knobs scroll it; after
// it their mappings before come back. The "1" and "3" keys run the first and the second cleaning
// script of the service archive at each touch (their first lines of output seen on the script
// output channel). The card
// of a successful calibration saves the parameters each time it shows, the failed one saves
// nothing; the two sensitivity panels follow their parameters.
//
// The golden text setup_cleaning_page.txt is the page's table as the Part gives it, checked line
// by line against that table. The golden pictures were drawn on their first run and looked at:
// setup_cleaning_help the cleaning sub-card, the silver keys "1" and "3" with the "2" and its
// arrow between them at the left, the help text's heading "Cleaning the feed dog", its first
// lines and the first picture (the needle up over the plate) on the right, and the bar with the
// page icon, the previous key disabled, the next key, the knob icon and ESC;
// setup_calibration_done the calibration sub-card: the box with the presser foot and the
// calibration picture, the boxes "A =" and "B =" with the sensitivities in blue, the green
// start/stop indicator between them and "Calibration successful" in green below, the next key
// disabled.
#include "SetupProcessPageFixture.h"

#include "scripts/CMDI/CCmdExecuter.h"
#include "scripts/CMDI/CMsgCMDOutput.h"
#include "ui_framework/UIF/CUIFHTMLPanel.h"
#include "ui_framework/UIF/IUIFTextProvider.h"
#include "ui_utilities/UICUtil/CUIManualIncrementEncoder.h"

#include <algorithm>

namespace setupwindowtest::cleaningpage
{

// The page's rows: ESC, previous and next, the sub-deck, the help text, the step keys, the
// sensitivity values, the state deck.
constexpr int CleaningEscRow = 4;
constexpr int PreviousRow = 6;
constexpr int NextRow = 7;
constexpr int SubDeckRow = 9;
constexpr int HelpTextRow = 12;
constexpr int Step1Row = 13;
constexpr int Step3Row = 15;
constexpr int ValueARow = 20;
constexpr int ValueBRow = 22;
constexpr int CalibrationStateRow = 23;

// The script output lines, on the peer's thread.
class COutputRecorder : public CMDI::CMsgCMDOutput::CMsgCMDOutputReceiver
{
public:
    void receive(const CMDI::CMsgCMDOutput& message) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(message.getText());
    }
    int count(const std::string& line)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return static_cast<int>(std::count(m_lines.begin(), m_lines.end(), line));
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

class SetupPageCleaning : public CSetupProcessPageTest
{
protected:
    void TearDown() override
    {
        if (m_output)
            onPeer([this] { m_output.reset(); });
        CSetupProcessPageTest::TearDown();
    }

    int subCard() { return shownOfPage(10, SubDeckRow); }
    void next()
    {
        press([&] { return pageRow(10, NextRow); });
    }
    void previous()
    {
        press([&] { return pageRow(10, PreviousRow); });
    }
    UIF::CUIFHTMLPanel* helpText()
    {
        return dynamic_cast<UIF::CUIFHTMLPanel*>(pageRow(10, HelpTextRow));
    }
    float helpScroll()
    {
        return onWinGet<float>([&] { return helpText()->getScrollModel()->getValue(); });
    }
    // The mappings on the two knobs' stacks and whether the top of each scrolls a value model.
    std::vector<std::string> knobs()
    {
        std::vector<std::string> lines;
        onWin([&] {
            using Encoder = UICUtil::CUIManualIncrementEncoder;
            for (int16_t knob : {1, 2})
            {
                Encoder* encoder = window->getMIEMapAction()->findEncoder(knob);
                const bool scrolls =
                    dynamic_cast<Encoder::CActionIncrementValue*>(encoder->getTopItem()) != nullptr;
                lines.push_back(std::to_string(encoder->getItemCount()) +
                                (scrolls ? " value" : " other"));
            }
        });
        return lines;
    }
    // The text a value panel shows of its parameter.
    std::string shownValue(int row)
    {
        return onWinGet<std::string>([&] {
            UIF::IUIFTextProvider* text = pageRow(10, row)->getModel()->getTextProvider();
            return text != nullptr && text->getText() != nullptr ? std::string(text->getText())
                                                                 : std::string("-");
        });
    }
    // The calibration the preparation script started has ended: the simulated machine's sensor
    // never counts, so it fails once its sweeps are done.
    void calibrationAtRest()
    {
        ASSERT_TRUE(settle(
            [&] {
                const int32_t s = window->getModelState()->getTestState();
                return s != 1 && s != 2;
            },
            120000));
    }
    COutputRecorder& outputs()
    {
        onPeer([this] { m_output = std::make_unique<COutputRecorder>(); });
        return *m_output;
    }

private:
    std::unique_ptr<COutputRecorder> m_output;
};

TEST_F(SetupPageCleaning, TheTreeIsThePagesTable)
{
    expectPageDump(10, "setup_cleaning_page");
}

// The page enters no sub-mode; the calibration sub-card enters CalibrationButtonhole and starts
// the preparation script once each time it shows, and leaving it by the previous key or by ESC
// enters Idle (ESC: the sub-card's hide, then the menu's show). The calibration passes on the
// simulated sensor, and its success card saves the parameters as it shows.
TEST_F(SetupPageCleaning, OnlyTheCalibrationSubCardEntersItsSubModeAndRunsThePreparationOnce)
{
    recordRequests();
    openPage(10);
    EXPECT_EQ(pageShown(), 10);
    EXPECT_EQ(subCard(), 0);
    EXPECT_EQ(requests(), std::vector<std::string>{});
    EXPECT_EQ(commands->take(), std::vector<std::string>{});
    expectScreen("setup_cleaning_help");

    next();
    EXPECT_EQ(subCard(), 1);
    EXPECT_EQ(requests(), std::vector<std::string>{"MsgEnterSetupMode 90"});
    ASSERT_TRUE(settle([&] { return lastMode() == "3/90"; }));
    EXPECT_EQ(commands->take(), std::vector<std::string>{"eStart"});
    calibrationAtRest();

    previous();
    EXPECT_EQ(subCard(), 0);
    EXPECT_EQ(requests(), (std::vector<std::string>{"save", "MsgEnterSetupMode 1"}));
    EXPECT_EQ(commands->take(), std::vector<std::string>{});

    next();
    ASSERT_TRUE(settle([&] { return lastMode() == "3/90"; }));
    EXPECT_EQ(commands->take(), std::vector<std::string>{"eStart"});
    calibrationAtRest();
    press([&] { return pageRow(10, CleaningEscRow); });
    EXPECT_EQ(pageShown(), 0);
    EXPECT_EQ(requests(), (std::vector<std::string>{"MsgEnterSetupMode 90", "save",
                                                    "MsgEnterSetupMode 1", "MsgEnterSetupMode 1"}));
    ASSERT_TRUE(settle([&] { return lastMode() == "3/1"; }));

    // Opened again, the page shows the sub-card it was left on.
    openPage(10);
    EXPECT_EQ(subCard(), 1);
}

// Both knobs scroll the help text while it shows, by the whole range in a turn; the calibration
// sub-card and the menu give the knobs back their mappings before.
TEST_F(SetupPageCleaning, BothKnobsScrollTheHelpOnlyWhileItShows)
{
    const std::vector<std::string> before = knobs();
    openPage(10);
    const std::vector<std::string> shown = knobs();
    for (size_t knob = 0; knob < 2; ++knob)
    {
        EXPECT_EQ(std::stoi(shown[knob]), std::stoi(before[knob]) + 1);
        EXPECT_EQ(shown[knob].substr(shown[knob].find(' ')), " value");
    }
    ASSERT_GT(onWinGet<float>([&] { return helpText()->getScrollModel()->getMaximum(); }), 0.0F)
        << "t033.htm is too short to scroll";
    turnKnob(1, 8);
    const float once = helpScroll();
    EXPECT_GT(once, 0.0F);
    turnKnob(2, 8);
    EXPECT_GT(helpScroll(), once);
    turnKnob(1, -960);
    EXPECT_EQ(helpScroll(), 0.0F);

    next();
    EXPECT_EQ(knobs(), before);
    turnKnob(1, 8);
    EXPECT_EQ(helpScroll(), 0.0F);
    calibrationAtRest();
    previous();
    EXPECT_EQ(knobs(), shown);
    showPage(0);
    EXPECT_EQ(knobs(), before);
}

// Each touch of "1" runs the first cleaning script of the service archive anew, each touch of "3"
// the second. Nobody presses the start key here, so each run ends saying so once its 10 s are
// over (the test waits for that line, so no script outlives the test). Both scripts are read by
// the script reader as the page's runner reads them.
TEST_F(SetupPageCleaning, TheStepKeysRunTheirCleaningScriptsAtEachTouch)
{
    struct SKey
    {
        int row;
        const char* script;
        std::string first;
        std::string end;
    };
    const SKey keys[] = {
        {Step1Row, "servicescriptsstandard.zip|cleanfeeddog1.xml",
         "Feed dog cleaning 1: bringing the needle up",
         "Feed dog cleaning 1: the needle did not come up; press the start key within 10 s"},
        {Step3Row, "servicescriptsstandard.zip|cleanfeeddog2.xml",
         "Feed dog cleaning 3: bringing the needle up once round",
         "Feed dog cleaning 3: the needle did not come up; press the start key within 10 s"},
    };
    COutputRecorder& output = outputs();
    openPage(10);
    for (const SKey& key : keys)
    {
        SCOPED_TRACE(key.script);
        onWin([&] {
            auto* reader = new CMDI::CCmdExecuter(OMThread::getCurrentThread());
            EXPECT_TRUE(reader->load(key.script));
            delete reader;
        });
        press([&] { return pageRow(10, key.row); });
        ASSERT_TRUE(settle([&] { return output.count(key.first) == 1; }));
        press([&] { return pageRow(10, key.row); });
        ASSERT_TRUE(settle([&] { return output.count(key.first) == 2; }));
        ASSERT_TRUE(settle([&] { return output.count(key.end) == 2; }, 15000));
    }
}

// The card of a successful calibration asks for the save each time it shows, the failed card
// never; the value panels show the sensitivities' values as their owner publishes them.
TEST_F(SetupPageCleaning, ASuccessSavesEachTimeItShowsAndTheValuesFollowTheirParameters)
{
    openPage(10);
    next();
    ASSERT_TRUE(settle([&] { return lastMode() == "3/90"; }));
    calibrationAtRest();
    recordRequests();
    const struct
    {
        int state;
        std::vector<std::string> asked;
    } steps[] = {{1, {}}, {3, {"save"}}, {0, {}}, {3, {"save"}}, {4, {}}, {2, {}}, {4, {}}};
    for (const auto& step : steps)
    {
        respond(step.state);
        EXPECT_EQ(shownOfPage(10, CalibrationStateRow), step.state);
        EXPECT_EQ(requests(), step.asked) << "state " << step.state;
    }

    publish(PARI::SRC_CALIBRATION_LMS_SENSITIVITY_A, 77.0F);
    publish(PARI::SRC_CALIBRATION_LMS_SENSITIVITY_B, 142.0F);
    EXPECT_EQ(shownValue(ValueARow), "77");
    EXPECT_EQ(shownValue(ValueBRow), "142");
    respond(3);
    expectScreen("setup_calibration_done");
}

} // namespace setupwindowtest::cleaningpage
