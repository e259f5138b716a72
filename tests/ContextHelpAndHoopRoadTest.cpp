// The context help and the hoop selection on the machine booted in this process on the virtual
// clock, its window thread running the user interface headless: the help key (clicked on the
// panel, function 39 of the key code map) lays the help layer over the sewing screen, a
// touch turns it into the page of the touched control, the page's history keys follow the
// history and the knobs scroll the page until it closes; the embroidery sub-application's hoop
// dialog runs modally (posted to the window thread, not waited for) and answers touches of its
// keys; the hoop the embroidery module reports (its stand-in on the bus) is the one selected.
//
// The golden pictures (tests/golden), written by the run and checked by eye against the tables:
// - context_help_layer: the help sign (finger on a key under a question mark in a blue disc) in
//   the middle of the layer, which has no face of its own: the screen panel's dark ground shows;
// - context_help_page: the white page area (320 x 192) with the page "w4724.htm" ("Help" and its
//   two paragraphs), the page card's grey (0xC618) dialog bar at y 192 with its grey delimiter
//   line, the question mark at 7, 2, the history keys at 105 and 155 (both hidden while the
//   history holds one page), the knob sign at 227, 5 and "esc" at 273, 4;
// - hoop_dialog: the yellow (0xFFE0) box of 295 x 215 with the chamfered grey (95, 95, 95) frame,
//   centred on the screen, the five hoop keys at their places with their names on top, the hoop
//   pictures and the sizes below ("Medium" pressed: the hoop selected before; "Giant" with its
//   name and size only), the calibrate key with the reference point and the hoop calibration
//   signs at 10, 171 and "esc" at 239, 171.
#include "tests/T52UserInterfaceTools.h"

#include "tests/EmbroideryModuleStandIn.h"

#include "platform/peg/PegPresentationManager.h"
#include "platform/peg/PegScreen.h"
#include "runtime/MSBI/CMsgEbyCalibrate.h"
#include "runtime/MSBI/CMsgHandler.h"
#include "runtime/THMI/IWinThread.h"
#include "runtime/tests/MSGITestSupport.h"
#include "ui_app/UICKR7/CUICKR7MGR.h"
#include "ui_app/UICKR7/CUIMainApp.h"
#include "ui_app/UICKR7/CUISubAppEmbroidery.h"
#include "ui_app/UICKR7/CUISubAppSewing.h"
#include "ui_app/UICKR7/CWindowDump.h"
#include "ui_embroidery/UICEby/CUIActionEbySelectHoop.h"
#include "ui_embroidery/UICEby/CUICEbyModelHoop.h"
#include "ui_framework/UIF/CUIFContextHelpDialog.h"
#include "ui_framework/UIF/CUIFDialog.h"
#include "ui_framework/UIF/CUIFHTMLPanel.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_framework/UIF/UIFKit.h"
#include "ui_framework/tests/GoldenPicture.h"
#include "ui_utilities/UICUtil/CUIManualIncrementEncoder.h"
#include "ui_utilities/UICUtil/UICUtilWindowRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace helphooproadtest
{

using UICKR7::CUIMainApp;
using Encoder = UICUtil::CUIManualIncrementEncoder;

const char* const kGoldenFolder = "tests/golden";

// Help window rows (numbered as in its table).
constexpr int kEscRow = 7;
constexpr int kPreviousRow = 10;
constexpr int kNextRow = 11;
constexpr int kPageRow = 13;

using t52process::CBusNames;

class HelpAndHoopRoad : public t52process::CBootedUserInterfaceTest
{
protected:
    void SetUp() override
    {
        t52process::CBootedUserInterfaceTest::SetUp();
        if (HasFatalFailure())
            return;
        m_modal = std::make_unique<MSGITest::CThreadRunner>(getWinThread());
        m_bus.setSubscription(MSBI::CMsgEbyCalibrate::ID, true);
        m_bus.registerAtMsgBus(1);
    }
    void TearDown() override
    {
        if (m_bus.isRegistered())
            m_bus.unregisterFromMsgBus();
        OXF::waitAllIdle();
        m_modal.reset();
        t52process::CBootedUserInterfaceTest::TearDown();
    }

    void expectScreen(const std::string& name)
    {
        t52process::CBootedUserInterfaceTest::expectScreen(name, kGoldenFolder);
    }

    // The help key below the screen (key 523, function 39 of the key code map), clicked on the
    // panel.
    void pressHelp() { pressPanelKey(523); }
    // The help dialogs on the window root (window thread).
    static std::vector<UIF::CUIFContextHelpDialog*> helpDialogs()
    {
        std::vector<UIF::CUIFContextHelpDialog*> found;
        for (PegThing* t = UICUtil::getWindowRoot()->getFirstChild(); t; t = t->getNext())
            if (auto* dialog = dynamic_cast<UIF::CUIFContextHelpDialog*>(t))
                found.push_back(dialog);
        return found;
    }
    // The open help window's widgets in table order (window thread).
    static std::vector<UIF::CUIFWidget*> helpWidgets()
    {
        const auto dialogs = helpDialogs();
        if (dialogs.size() != 1)
            return {};
        return UICKR7::CWindowDump::widgets(
            dynamic_cast<UIF::CUIFWidget*>(dialogs[0]->getFirstChild()));
    }
    // A touch at (x, y) of the user interface's screen, as the help dialog takes it.
    void touchHelp(int x, int y)
    {
        onWin([&] {
            const auto dialogs = helpDialogs();
            ASSERT_EQ(dialogs.size(), 1u);
            const PegRect root = UICUtil::getWindowRoot()->mReal;
            PegMessage down(PegMsg::PointerDown, dialogs[0]);
            down.setPoint(
                PegPoint{static_cast<int16_t>(root.left + x), static_cast<int16_t>(root.top + y)});
            dialogs[0]->message(down);
        });
        stepMs(100);
    }
    std::string pageShown()
    {
        std::string name;
        onWin([&] {
            const auto widgets = helpWidgets();
            ASSERT_GE(widgets.size(), static_cast<size_t>(kPageRow));
            auto* page = dynamic_cast<UIF::CUIFHTMLPanel*>(widgets[kPageRow - 1]);
            ASSERT_NE(page, nullptr);
            name = page->getPageName();
        });
        return name;
    }
    // The main application's knob 1: its item count and top item.
    std::pair<size_t, Encoder::CActionItem*> knob1()
    {
        std::pair<size_t, Encoder::CActionItem*> top{0, nullptr};
        onWin([&] {
            Encoder* encoder = mainApp->getMIEMapAction()->findEncoder(1);
            ASSERT_NE(encoder, nullptr);
            top = {encoder->getItemCount(), encoder->getTopItem()};
        });
        return top;
    }
    void closeHelp()
    {
        onWin([&] { helpWidgets().at(kEscRow - 1)->runClickActions(); });
        stepMs(100);
    }

    // The hoop dialog, run modally on the window thread; done is set when it returned.
    void selectHoop(std::atomic<bool>& done)
    {
        m_modal->post([this, &done] {
            mainApp->getEmbroidery()->getActionSelectHoop()->execute();
            done = true;
        });
        stepMs(100);
    }
    // The open hoop dialog's widgets in table order (window thread).
    static std::vector<UIF::CUIFWidget*> hoopWidgets()
    {
        for (PegThing* t = UICUtil::getWindowRoot()->getFirstChild(); t; t = t->getNext())
            if (dynamic_cast<UIF::CUIFDialog*>(t) && !dynamic_cast<UIF::CUIFContextHelpDialog*>(t))
                return UICKR7::CWindowDump::widgets(
                    dynamic_cast<UIF::CUIFWidget*>(t->getFirstChild()));
        return {};
    }
    float hoop()
    {
        float value = -1;
        onWin([&] { value = mainApp->getEmbroidery()->getModelHoop()->getValue(); });
        return value;
    }

    CBusNames m_bus{"HelpHoopRecorder"};

private:
    std::unique_ptr<MSGITest::CThreadRunner> m_modal;
};

TEST_F(HelpAndHoopRoad, TheHelpKeyShowsTheLayerAndATouchOnNoNamedControlTheDefaultPage)
{
    const auto knobBefore = knob1();
    pressHelp();
    onWin([&] {
        EXPECT_TRUE(UIF::CUIFContextHelpDialog::isOpen());
        EXPECT_EQ(helpDialogs().size(), 1u);
    });
    expectScreen("context_help_layer");

    // Pressing help again changes nothing.
    pressHelp();
    onWin([&] { EXPECT_EQ(helpDialogs().size(), 1u); });
    EXPECT_EQ(knob1(), knobBefore);

    touchHelp(160, 100);
    EXPECT_EQ(pageShown(), "w4724.htm");
    // The page pushed the knobs' scrolling.
    const auto knobOnPage = knob1();
    EXPECT_EQ(knobOnPage.first, knobBefore.first + 1);
    EXPECT_NE(dynamic_cast<Encoder::CActionIncrementValue*>(knobOnPage.second), nullptr);
    expectScreen("context_help_page");

    // The history keys follow the history: a second page enables back; going back enables
    // forward and disables back.
    struct SKeys
    {
        bool back, forward;
        bool operator==(const SKeys&) const = default;
    };
    // A key is usable while it is visible and enabled.
    auto keys = [&] {
        SKeys k{};
        onWin([&] {
            const auto w = helpWidgets();
            auto usable = [](UIF::CUIFWidget* key) {
                return key->getModel()->isVisible() && key->getModel()->isEnabled();
            };
            k = {usable(w.at(kPreviousRow - 1)), usable(w.at(kNextRow - 1))};
        });
        return k;
    };
    auto page = [&](const std::function<void(UIF::CUIFHTMLPanel*)>& fn) {
        onWin([&] { fn(dynamic_cast<UIF::CUIFHTMLPanel*>(helpWidgets().at(kPageRow - 1))); });
        stepMs(50);
    };
    EXPECT_EQ(keys(), (SKeys{false, false}));
    page([](UIF::CUIFHTMLPanel* p) { p->openPage("w0326", true); });
    EXPECT_EQ(pageShown(), "w0326.htm");
    EXPECT_EQ(keys(), (SKeys{true, false}));
    page([](UIF::CUIFHTMLPanel* p) { p->goBack(); });
    EXPECT_EQ(pageShown(), "w4724.htm");
    EXPECT_EQ(keys(), (SKeys{false, true}));

    // Closing gives the knob its earlier mapping back and lets another help open.
    closeHelp();
    onWin([&] {
        EXPECT_FALSE(UIF::CUIFContextHelpDialog::isOpen());
        EXPECT_TRUE(helpDialogs().empty());
    });
    EXPECT_EQ(knob1(), knobBefore);
    pressHelp();
    onWin([&] { EXPECT_EQ(helpDialogs().size(), 1u); });
    closeHelp();
}

TEST_F(HelpAndHoopRoad, ATouchOnANamedControlShowsThePageOfItsHelpId)
{
    UIF::CUIFPanel* named = nullptr;
    onWin([&] {
        named = new UIF::CUIFPanel(100, 60, 60, 40);
        named->setName("w0326");
        PegThing* root = UICUtil::getWindowRoot();
        named->resize(PegRect(root->mReal.left + 100, root->mReal.top + 60, root->mReal.left + 159,
                              root->mReal.top + 99));
        // On top of the screen, right below where the help dialog opens.
        root->add(named, false);
    });
    pressHelp();
    touchHelp(120, 80);
    EXPECT_EQ(pageShown(), "w0326.htm");
    closeHelp();
    onWin([&] {
        UICUtil::getWindowRoot()->remove(named, false);
        delete named;
    });
}

TEST_F(HelpAndHoopRoad, TheHoopDialogSelectsTheTouchedHoopAndEscLeavesTheModel)
{
    // Rows of the dialog's table: 2 "esc", 4 "Small", 12 "Giant", 14 calibrate.
    struct SCase
    {
        int row;
        float expected;
    };
    const SCase cases[] = {{12, 4.0f}, {4, 0.0f}, {2, 1.0f}};
    bool pictureTaken = false;
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.row);
        onWin([&] { mainApp->getEmbroidery()->getModelHoop()->setValue(1.0f); });
        std::atomic<bool> done{false};
        selectHoop(done);
        EXPECT_FALSE(done.load());
        onWin([&] { ASSERT_EQ(hoopWidgets().size(), 14u); });
        if (!pictureTaken)
        {
            expectScreen("hoop_dialog");
            pictureTaken = true;
            // The calibrate key asks the module to calibrate and leaves the dialog open.
            onWin([&] { hoopWidgets().at(13)->runClickActions(); });
            stepMs(100);
            EXPECT_EQ(m_bus.count("MsgEbyCalibrate"), 1);
            EXPECT_FALSE(done.load());
        }
        onWin([&] { hoopWidgets().at(static_cast<size_t>(c.row - 1))->runClickActions(); });
        stepMs(100);
        EXPECT_TRUE(done.load());
        EXPECT_EQ(hoop(), c.expected);
        onWin([&] { EXPECT_TRUE(hoopWidgets().empty()); });
    }
}

// The embroidery module (the stand-in on the bus) reports the large oval hoop: the hoop model
// selects it and the hoop dialog shows it pressed (list row 8, "Large Oval"). Touching "Giant"
// selects a hoop by hand that is not the attached one, so the module is sent to its exchange
// position; a detection the module answers with the oval again gives the oval back.
TEST_F(HelpAndHoopRoad, TheHoopTheModuleReportsIsSelectedAndShownInTheDialog)
{
    t52process::CEmbroideryModuleStandIn module;
    module.setHoop({15, 1000, 1000, true, true});
    module.reportHoopStatus();
    stepMs(100);
    EXPECT_EQ(hoop(), 2.0f);

    std::atomic<bool> done{false};
    selectHoop(done);
    onWin([&] {
        const auto widgets = hoopWidgets();
        ASSERT_EQ(widgets.size(), 14u);
        EXPECT_EQ(widgets.at(7)->getVisualState(), UIF::eVisualHighlighted);
        EXPECT_EQ(widgets.at(5)->getVisualState(), UIF::eVisualNormal);
    });
    onWin([&] { hoopWidgets().at(11)->runClickActions(); });
    stepMs(100);
    EXPECT_TRUE(done.load());
    EXPECT_EQ(hoop(), 4.0f);
    EXPECT_EQ(module.take(), std::vector<std::string>{"MsgEbyMoveHoopToExchangePos"});

    onWin([&] { mainApp->getEmbroidery()->getModelHoop()->detectHoop(); });
    stepMs(100);
    EXPECT_EQ(module.take(), std::vector<std::string>{"MsgEbyDetectHoop"});
    EXPECT_EQ(hoop(), 2.0f);
}

TEST_F(HelpAndHoopRoad, TheEmbroideryScreenBuiltTwiceAddsOnePanel)
{
    onWin([&] {
        PegThing* root = UICUtil::getWindowRoot();
        auto children = [root] {
            int n = 0;
            for (PegThing* t = root->getFirstChild(); t; t = t->getNext())
                ++n;
            return n;
        };
        UICKR7::CUIWinEmbroidery* window = mainApp->getEmbroidery()->getWindow();
        const int before = children();
        window->build(root);
        window->build(root);
        EXPECT_EQ(children(), before + 1);
        EXPECT_TRUE(window->isShown());
        window->close();
        EXPECT_EQ(children(), before);
        window->close();
        EXPECT_EQ(children(), before);
    });
}

} // namespace helphooproadtest
