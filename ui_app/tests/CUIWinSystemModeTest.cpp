// The system-mode window on the real window thread (headless), opened by system-mode messages
// from a peer thread: its tree dumped and compared with golden text, the page each sub-mode shows,
// the threading, hook-out and machine-state pages' behaviour as a user or a peer sees it (input
// texts sent, parameter requests, cards shown), and the pictures it names against the shipped
// archive.
//
// golden/system_mode_window.txt is transcribed from the window's tables, row by row in build
// order (but for the four presser-foot and feed-dog texts, placed 60 pixels from the top so that
// their moving pictures in the middle do not cover them; and for the machine-state page's track
// list, six rows of 157 by 17 in two columns at x 0 and 157 with scroll step 6 in place of nine of
// 104 in three, and bar E's label 44 wide with its page keys at x 114 and 157 in place of 33, 104
// and 147, so that the longest track name and "Params" fit): the root's yellow (0xFFE0) face of
// kind 2 with "Mode not visually supported!" in bold black, centred and shrinking, and an empty
// bitmap slot; the page deck on the sub-mode model (select by user value; its maximum set to the
// minimum plus 14, fifteen cards); the fifteen pages with their user values 137, 138, 143, 144, 146
// to 149, 150, 140, 141, 142, 152, 151, 101 (the slide shows are not in the dump: the road test's
// pictures show them); the frames' arrows placed (2, 0, 2, 0, 0) and the moving parts (thing id 1)
// at (0, 0, 0, 0, 0), 12, 11 and 8 pixels apart; "FEEDDOGDOWN" keyed yellow 0xFFE0, "ANIMATION_18"
// unkeyed, every other picture keyed white 0xFFFF; the threading deck selecting its minimum plus 0
// when shown, the manual and back keys its minimum plus 1 and 0; the machine-state page's state
// deck with its three cards, the lists' rows at the places of the table ("SRC" at x 36, 36 and 35),
// its page keys selecting minimum plus 1; 0 and 2; 1. The time panel shows the user interface's
// clock, or its own empty model while there is no clock. Colours in RGB565: grey 0xC618, esc grey
// (164, 164, 164) 0xA534, the pressed faces (128, 255, 255) and (0, 255, 255) as the framework
// shows them, (160, 240, 245) 0xA79E, scroll face (255, 153, 187) 0xFCD7, delimiter and frames
// (128, 128, 128) 0x8410, selected rows (0, 255, 0) 0x07E0, blue 0x001F, white 0xFFFF, black
// 0x0000; a derived disabled face has kind 5 and its fill off.
#include "WindowTestSupport.h"

#include "ui_framework/tests/WindowThreadSupport.h"
#include "ui_utilities/tests/UICIParamTestSupport.h"

#include "parameters/PARI/EParameterId.h"
#include "sensors_inputs/WFCI/WFCIRegistration.h"
#include "ui_app/UICKR7/CUIWinSystemMode.h"
#include "ui_app/UICKR7/CWindowDump.h"
#include "ui_framework/UIF/CUIFCardDeck.h"
#include "ui_framework/UIF/CUIFClickable.h"
#include "ui_framework/UIF/CUIFVisualLook.h"
#include "ui_utilities/UICI/CMsgUICInput.h"
#include "ui_utilities/UICI/UICIRegistration.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace sysmodewindowtest
{

using UICKR7::CUIWinSystemMode;
using UICKR7::CWindowDump;
using windowtest::clickRow;
using windowtest::shownCardRow;

// The input texts it received, in order.
class CInputLog : public UICI::CMsgUICInput::CMsgUICInputReceiver
{
public:
    using UICI::CMsgUICInput::CMsgUICInputReceiver::receive;
    void receive(const UICI::CMsgUICInput& message) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_texts.push_back(message.getText());
    }
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_texts, {});
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_texts;
};

// The peer: the machine controller's mode messages, a script reading the input texts, and the
// parameters' owner.
struct SPeer
{
    MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender modes;
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender publisher;
    CInputLog inputs;
    UICIParamTest::COwner owner;
};

class CUIWinSystemModeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registry = windowthread::useFreshRegistry("sysmode-window");
        ASSERT_NO_FATAL_FAILURE(windowthread::startFramework(true));
        UICI::registerMessageCreators();
        WFCI::registerMessageCreators();
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        win = std::make_unique<windowthread::WindowRunner>();
        windowthread::StepResult started;
        ASSERT_NO_FATAL_FAILURE(windowthread::startWindowLoop(started));
        peerThread = std::make_unique<MSGITest::CTestThread>("Peer", 0);
        peerThread->run([this] { peer = std::make_unique<SPeer>(); });
        win->runAndWait([this] {
            window = new CUIWinSystemMode();
            for (int subMode : CUIWinSystemMode::SHOWN_SUB_MODES)
                window->setSubModeFlag(subMode, true);
        });
    }
    void TearDown() override
    {
        OXF::waitAllIdle();
        win->runAndWait([this] { delete window; });
        peerThread->run([this] { peer.reset(); });
        peerThread.reset();
        windowthread::stopWindowLoop();
        win.reset();
        windowthread::endFramework();
        windowthread::dropRegistry(registry);
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        MACI::CMsgMACSystemModeChanged::resetLastSystemMode();
    }

    void mode(int32_t runMode, int32_t subMode)
    {
        peerThread->run([&] { peer->modes.send(runMode, subMode); });
        OXF::waitAllIdle();
    }
    void publish(const PARI::CParameterPtr& parameter)
    {
        peerThread->run([&] { peer->publisher.send(parameter); });
        OXF::waitAllIdle();
    }
    // Runs on the window thread against the open tree's widgets (row numbers of the table).
    void onTree(const std::function<void(const windowtest::Widgets&)>& fn)
    {
        windowtest::onOpenTree(*win, window, fn);
    }
    // The row number of the page the page deck shows, 0 for none.
    int shownPage()
    {
        int row = -1;
        onTree(
            [&](const std::vector<UIF::CUIFWidget*>& widgets) { row = shownCardRow(widgets, 2); });
        return row;
    }

    std::string registry;
    std::unique_ptr<windowthread::WindowRunner> win;
    std::unique_ptr<MSGITest::CTestThread> peerThread;
    std::unique_ptr<SPeer> peer;
    CUIWinSystemMode* window = nullptr;
};

TEST_F(CUIWinSystemModeTest, TreeDumpEqualsItsGolden)
{
    mode(0, 146);
    std::string text;
    win->runAndWait([&] { text = CWindowDump::dump(window->getContent()); });
    windowtest::expectGoldenText(text, "system_mode_window");
}

TEST_F(CUIWinSystemModeTest, NamesOnlyShippedPictures)
{
    mode(0, 150);
    std::vector<std::string> missing;
    win->runAndWait([&] { missing = windowtest::unshippedPictures(window->getContent()); });
    EXPECT_TRUE(missing.empty()) << missing.front();
}

// Each flagged sub-mode shows its page in the one tree; a sub-mode without a page (the model
// set as a flagged mode of the run mode would) shows none, so the root's face shows.
TEST_F(CUIWinSystemModeTest, EachSubModeShowsItsPageInTheSameTree)
{
    mode(0, 137);
    UIF::CUIFWidget* tree = nullptr;
    win->runAndWait([&] { tree = window->getContent(); });
    const struct
    {
        int subMode;
        int row;
    } pages[] = {{137, 3},  {138, 20}, {143, 21}, {144, 22}, {146, 23}, {147, 29},  {148, 35},
                 {149, 42}, {150, 49}, {140, 54}, {141, 55}, {142, 56}, {151, 123}, {101, 127}};
    for (const auto& page : pages)
    {
        mode(0, page.subMode);
        EXPECT_EQ(shownPage(), page.row) << page.subMode;
    }
    win->runAndWait([&] {
        EXPECT_EQ(window->getContent(), tree);
        window->setRunModeFlag(2, true);
    });
    mode(2, 139);
    EXPECT_EQ(shownPage(), 0);
    onTree([](const std::vector<UIF::CUIFWidget*>& widgets) {
        UIF::CUIFTextDescriptor* text =
            widgets.at(0)->getVisualAspect(UIF::eVisualNormal)->findFixedText();
        ASSERT_NE(text, nullptr);
        EXPECT_STREQ(text->getTextProvider()->getText(), "Mode not visually supported!");
    });
}

// The threading page sends "" as it shows; the manual card "ManualThreading", and "" as it goes;
// "esc" sends "Exit". Coming back to the page starts on the automatic card again.
TEST_F(CUIWinSystemModeTest, TheThreadingPageAlwaysStartsOnItsAutomaticCard)
{
    mode(0, 137);
    EXPECT_EQ(peer->inputs.take(), std::vector<std::string>{""});
    onTree([](const std::vector<UIF::CUIFWidget*>& widgets) {
        EXPECT_EQ(shownCardRow(widgets, 4), 5);
        clickRow(widgets, 6); // manual
        EXPECT_EQ(shownCardRow(widgets, 4), 14);
    });
    EXPECT_EQ(peer->inputs.take(), std::vector<std::string>{"ManualThreading"});
    mode(0, 146);
    EXPECT_EQ(peer->inputs.take(), std::vector<std::string>{""});
    mode(0, 137);
    onTree([](const std::vector<UIF::CUIFWidget*>& widgets) {
        EXPECT_EQ(shownCardRow(widgets, 4), 5);
        clickRow(widgets, 13); // esc
    });
    EXPECT_EQ(peer->inputs.take(), (std::vector<std::string>{"", "Exit"}));
    onTree([](const std::vector<UIF::CUIFWidget*>& widgets) {
        clickRow(widgets, 6);
        clickRow(widgets, 18); // back
        EXPECT_EQ(shownCardRow(widgets, 4), 5);
    });
    EXPECT_EQ(peer->inputs.take(), (std::vector<std::string>{"ManualThreading", "", ""}));
}

// Whatever the light key did meanwhile, the light is asked back to its value of when the page
// appeared as the page goes.
TEST_F(CUIWinSystemModeTest, LeavingTheHookOutPageRestoresTheSewingLight)
{
    publish(UICIParamTest::makeParameter<bool>(PARI::TAV_SEWING_LIGHT_IS_ON, false, true));
    mode(0, 142);
    onTree([](const std::vector<UIF::CUIFWidget*>& widgets) { clickRow(widgets, 57); });
    EXPECT_EQ(peer->owner.take(),
              std::vector<std::string>{"change " + std::to_string(PARI::TAV_SEWING_LIGHT_IS_ON) +
                                       " bool false"});
    publish(UICIParamTest::makeParameter<bool>(PARI::TAV_SEWING_LIGHT_IS_ON, false, false));
    mode(0, 140);
    EXPECT_EQ(peer->owner.take(),
              std::vector<std::string>{"change " + std::to_string(PARI::TAV_SEWING_LIGHT_IS_ON) +
                                       " bool true"});
}

// The machine-state page starts on its observables card at every opening; its page keys lead
// observables -> parameters -> tracker and back; "esc" closes the window.
TEST_F(CUIWinSystemModeTest, TheMachineStatePageStartsOnItsObservablesCardAtEveryOpening)
{
    for (int opening = 0; opening < 2; ++opening)
    {
        win->runAndWait([this] { window->showMachineState(); });
        onTree([](const std::vector<UIF::CUIFWidget*>& widgets) {
            EXPECT_EQ(shownCardRow(widgets, 2), 64);
            EXPECT_EQ(shownCardRow(widgets, 65), 66);
            clickRow(widgets, 81); // next
            EXPECT_EQ(shownCardRow(widgets, 65), 82);
            clickRow(widgets, 92); // next
            EXPECT_EQ(shownCardRow(widgets, 65), 106);
            clickRow(widgets, 121); // previous
            EXPECT_EQ(shownCardRow(widgets, 65), 82);
            clickRow(widgets, 91); // previous
            EXPECT_EQ(shownCardRow(widgets, 65), 66);
            clickRow(widgets, 92 - 11); // next again, the window closes on another card
            EXPECT_EQ(widgets.at(119)->getPosition().x - widgets.at(113)->getPosition().x, 35);
            EXPECT_EQ(widgets.at(88)->getPosition().x - widgets.at(82)->getPosition().x, 36);
            clickRow(widgets, 85); // esc
        });
        OXF::waitAllIdle();
        win->runAndWait([this] { EXPECT_FALSE(window->isOpen()); });
    }
}

} // namespace sysmodewindowtest
