// The fabric advisor's dialog on the machine booted in this process, on the virtual clock, in
// Sewing with the shipped data ("SewFabrisor1.xml": Batiste, Cotton, Denim, Silk, Linen, Canvas;
// Cotton's techniques Seam, Overcast, Quilting, Decorative, Seam being stitch 1 with tension 4.0
// and foot "1A"). The dialog runs modally on the window thread (posted, not waited for); the
// test reaches its widgets by their rows in the dialog's table and clicks them as the widget
// does (its click actions). The dialog is opened as the user opens it, with the key below the
// screen that the key code map gives function 38 (520), clicked on the panel. A bus recorder
// sees the load messages, a recorder of change requests on a thread of its own the settings.
//
// golden/fabrisor_dialog_widgets.txt is the widget table transcribed line by line in the tree
// dump's form: place, container flag, style class, help id, press mode (1 for the scroll, page
// and back keys) and model (the page model 0 to 2 on the deck; the advisor, value -1, over the
// six fabrics on the fabric list, each item a fabric with its techniques' range; the empty proxy,
// -1 to 0, on the technique list; the parameter models 386, 43, 220, 218; the foot picture's
// model), just after the dialog opened.
//
// Golden pictures (tests/golden/fabrisor_page_*.png) were written by the run and checked by eye
// against the widget table: page 0 the three headings (swatches with "light", "medium",
// "heavy") over three columns of grey fabric buttons with the labels, two rows, the pink scroll
// keys at the right, the dialog bar with the advisor's sign and "ESC"; page 1 Cotton's four
// techniques and the back key; page 2 the practical category sign with "1" in blue, the needle
// with "80 universal", the foot "1A" picture, "2B" as alternative, the help page "Seam" at the
// right, and the bar with back, the history keys, the knob sign, OK and ESC.
#include "cmake/TestSourceRoot.h"
#include "tests/T52UserInterfaceTools.h"

#include "parameters/PARI/EParameterId.h"
#include "runtime/MSBI/CMsgHandler.h"
#include "runtime/MSBI/CMsgSewLoadNewCombination.h"
#include "runtime/tests/MSGITestSupport.h"
#include "ui_app/UICKR7/CUISubAppSewing.h"
#include "ui_app/UICKR7/CWindowDump.h"
#include "ui_framework/UIF/CUIFCardDeck.h"
#include "ui_framework/UIF/CUIFDialog.h"
#include "ui_framework/UIF/CUIFHTMLPanel.h"
#include "ui_framework/UIF/CUIFList.h"
#include "ui_framework/UIF/IUIFTextProvider.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewing.h"
#include "ui_subapps/UICSew/CUICSewFabrisor.h"
#include "ui_subapps/UICSew/CUICSewStitchSnapshotCombination.h"
#include "ui_subapps/UICSew/IUICSewWinFabrisor.h"
#include "ui_utilities/UICUtil/UICUtilWindowRoot.h"
#include "ui_utilities/tests/UICIParamTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace fabrisorroadtest
{

const char* const kGoldenFolder = "tests/golden";

// Rows of the dialog's table.
constexpr int kDeck = 2;
constexpr int kFabricList = 4;
constexpr int kFirstFabric = 5;
constexpr int kFabricScrollUp = 14;
constexpr int kFabricScrollDown = 15;
constexpr int kEscape0 = 18;
constexpr int kTechniqueList = 24;
constexpr int kFirstTechnique = 25;
constexpr int kEscape1 = 38;
constexpr int kBackToFabrics = 39;
constexpr int kEscape2 = 43;
constexpr int kOK = 44;
constexpr int kBackToTechniques = 45;
constexpr int kFoot = 55;

std::string sourceDir()
{
    return t52test::sourceRoot();
}

using t52process::CBusNames;

// The widget lines of a tree dump (the looks and actions left out).
std::string widgetLines(const std::string& dump)
{
    std::istringstream in(dump);
    std::string line;
    std::string out;
    while (std::getline(in, line))
        if (line.find_first_not_of(' ') != std::string::npos &&
            line[line.find_first_not_of(' ')] == '#')
            out += line + "\n";
    return out;
}

class FabrisorRoad : public t52process::CBootedUserInterfaceTest
{
protected:
    void onBooted() override
    {
        m_ownerThread = std::make_unique<MSGITest::CTestThread>("FabrisorOwner", 0);
        m_ownerThread->run([this] { m_owner = std::make_unique<UICIParamTest::COwner>(); });
    }
    void SetUp() override
    {
        t52process::CBootedUserInterfaceTest::SetUp();
        if (HasFatalFailure())
            return;
        // The machine loads its last combination as it boots; the recorder starts once that
        // load's snapshot has reached the sewing window, so it counts the dialog's loads only.
        float selected = -1.0F;
        for (int tick = 0; tick < 1000 && selected < 0.0F; ++tick)
        {
            onWin([&] {
                UICKR7::CUIWinSewing* window = mainApp->getSewing()->getWindow();
                if (window != nullptr)
                    selected = window->getStitchSnapshotCombination()->getValue();
            });
            if (selected < 0.0F)
                stepMs(10);
        }
        ASSERT_GE(selected, 0.0F) << "the boot's combination never reached the sewing window";
        m_bus.setSubscription(MSBI::CMsgSewLoadNewCombination::ID, true);
        m_bus.registerAtMsgBus(1);
    }
    void TearDown() override
    {
        if (m_bus.isRegistered())
            m_bus.unregisterFromMsgBus();
        OXF::waitAllIdle();
        if (m_ownerThread)
            m_ownerThread->run([this] { m_owner.reset(); });
        m_ownerThread.reset();
        t52process::CBootedUserInterfaceTest::TearDown();
    }

    // Replaces the data file the dialog reads at its next opening (the advisor has not read one
    // yet).
    static void writeData(const std::string& text)
    {
        std::ofstream(WinFolders::getDataFolder() + "/V/SewFabrisor1.xml", std::ios::binary)
            << text;
    }

    // The fabric advisor's key, clicked on the panel: function 38 opens the dialog, which runs
    // modally on the window thread until it is left.
    void pressFabrisorKey() { pressPanelKey(520); }
    bool dialogOpen()
    {
        bool open = false;
        onWin([&] { open = !dialogs().empty(); });
        return open;
    }
    // The open fabric advisor dialogs on the window root: those whose deck shows the advisor's
    // pages (window thread).
    std::vector<UIF::CUIFDialog*> dialogs()
    {
        std::vector<UIF::CUIFDialog*> found;
        for (PegThing* t = UICUtil::getWindowRoot()->getFirstChild(); t; t = t->getNext())
            if (auto* dialog = dynamic_cast<UIF::CUIFDialog*>(t))
            {
                const auto all = UICKR7::CWindowDump::widgets(
                    dynamic_cast<UIF::CUIFWidget*>(dialog->getFirstChild()));
                auto* deck = all.size() > 1 ? dynamic_cast<UIF::CUIFCardDeck*>(all[1]) : nullptr;
                if (deck && deck->getValueModel() == fabrisor()->getPageModel())
                    found.push_back(dialog);
            }
        return found;
    }
    // The open dialog's widgets in table order (window thread).
    std::vector<UIF::CUIFWidget*> widgets()
    {
        const auto open = dialogs();
        if (open.size() != 1)
            return {};
        return UICKR7::CWindowDump::widgets(
            dynamic_cast<UIF::CUIFWidget*>(open[0]->getFirstChild()));
    }
    UIF::CUIFWidget* row(int number)
    {
        const auto all = widgets();
        if (all.size() < static_cast<size_t>(number))
        {
            ADD_FAILURE() << "no dialog row " << number;
            return nullptr;
        }
        return all[static_cast<size_t>(number - 1)];
    }
    void click(int number)
    {
        onWin([&] {
            if (UIF::CUIFWidget* widget = row(number))
                widget->runClickActions();
        });
        stepMs(100);
    }
    int page()
    {
        int value = -1;
        onWin([&] {
            auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(row(kDeck));
            ASSERT_NE(deck, nullptr);
            value = static_cast<int>(deck->getValueModel()->getValue());
        });
        return value;
    }
    // The labels the nine buttons of a list show ("" for an empty one).
    std::vector<std::string> labels(int firstButton)
    {
        std::vector<std::string> out;
        onWin([&] {
            for (int i = 0; i < 9; ++i)
            {
                UIF::CUIFPresentationModel* model = row(firstButton + i)->getModel();
                UIF::IUIFTextProvider* text = model ? model->getTextProvider() : nullptr;
                out.emplace_back(text && text->getText() ? text->getText() : "");
            }
        });
        return out;
    }
    UICSew::CUICSewFabrisor* fabrisor() const { return mainApp->getSewing()->getFabrisor(); }
    // The owner's change requests of the advisor's settings.
    std::vector<std::string> settings()
    {
        std::vector<std::string> out;
        for (const std::string& line : m_owner->take())
            for (const char* id : {"change 14 ", "change 215 ", "change 217 ", "change 218 ",
                                   "change 220 ", "change 386 ", "change 43 "})
                if (line.rfind(id, 0) == 0)
                    out.push_back(line);
        return out;
    }
    void expectScreen(const std::string& name)
    {
        t52process::CBootedUserInterfaceTest::expectScreen(name, kGoldenFolder);
    }

    CBusNames m_bus{"FabrisorRecorder"};

private:
    std::unique_ptr<MSGITest::CTestThread> m_ownerThread;
    std::unique_ptr<UICIParamTest::COwner> m_owner;
};

TEST_F(FabrisorRoad, TheKeyOpensTheDialogAndOKLoadsTheStitchThenItsSettings)
{
    pressFabrisorKey();
    onWin([&] {
        ASSERT_EQ(dialogs().size(), 1u);
        ASSERT_EQ(widgets().size(), 56u);
        std::ifstream in(sourceDir() + "/tests/golden/fabrisor_dialog_widgets.txt");
        std::stringstream golden;
        golden << in.rdbuf();
        UIF::CUIFWidget* root = row(1);
        EXPECT_EQ(widgetLines(UICKR7::CWindowDump::dump(root)), golden.str());
        const std::vector<std::string> pictures{"ESC",
                                                "FABRISOR",
                                                "FB_HEAVY_FABRICS",
                                                "FB_LIGHT_FABRICS",
                                                "FB_MEDIUM_FABRICS",
                                                "NEEDLEUP_SMALL",
                                                "NEXT_PAGE_DISABLED",
                                                "NEXT_PAGE_ENABLED",
                                                "OK",
                                                "PRESSERFOOT",
                                                "PREVIOUS_PAGE_DISABLED",
                                                "PREVIOUS_PAGE_ENABLED",
                                                "SCROLLDOWN",
                                                "SCROLLUP",
                                                "SCROLL_DOWN_DISABLED",
                                                "SCROLL_UP_DISABLED",
                                                "STANDARDNEEDLE",
                                                "STITCHCATEGORY_PRACTICAL",
                                                "SW_KNOB_SL_KNOB"};
        EXPECT_EQ(UICKR7::CWindowDump::pictureNames(root), pictures);
    });
    EXPECT_EQ(page(), 0);
    EXPECT_EQ(labels(kFirstFabric), (std::vector<std::string>{"Batiste", "Cotton", "Denim", "Silk",
                                                              "Linen", "Canvas", "", "", ""}));
    expectScreen("fabrisor_page_0");

    click(kFirstFabric + 1);
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(labels(kFirstTechnique),
              (std::vector<std::string>{"Seam", "Overcast", "Quilting", "Decorative", "", "", "",
                                        "", ""}));
    expectScreen("fabrisor_page_1");

    click(kFirstTechnique);
    EXPECT_EQ(page(), 2);
    onWin([&] {
        EXPECT_FALSE(row(kFoot)->getModel()->isSelected()) << "the foot's picture exists";
        auto* help = dynamic_cast<UIF::CUIFHTMLPanel*>(row(54));
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->getPageName(), "fb_seam.htm");
    });
    expectScreen("fabrisor_page_2");
    EXPECT_EQ(m_bus.count("MsgSewLoadNewCombination"), 0);
    settings();

    click(kOK);
    EXPECT_FALSE(dialogOpen());
    // The stitch at once; the settings 600 ms after the click (100 ms of it have passed).
    stepMs(100);
    EXPECT_EQ(m_bus.count("MsgSewLoadNewCombination"), 1);
    stepMs(300);
    EXPECT_TRUE(settings().empty());
    stepMs(200);
    EXPECT_EQ(settings(),
              (std::vector<std::string>{"change 14 float 4.000000", "change 217 string 1A",
                                        "change 218 string 2B", "change 220 string 80 universal",
                                        "change 386 string fb_seam.htm"}));
}

TEST_F(FabrisorRoad, BackKeepsTheChoicesAndEscapeOnAnyPageSendsNothing)
{
    for (int escapeOnPage : {0, 1, 2})
    {
        SCOPED_TRACE(escapeOnPage);
        pressFabrisorKey();
        ASSERT_TRUE(dialogOpen());
        // Each opening starts on page 0 with no fabric highlighted.
        EXPECT_EQ(page(), 0);
        onWin([&] {
            for (int i = 0; i < 6; ++i)
                EXPECT_FALSE(row(kFirstFabric + i)->getModel()->isHighlighted()) << i;
        });
        if (escapeOnPage >= 1)
        {
            click(kFirstFabric + 2);
            click(kFirstTechnique + 1);
            EXPECT_EQ(page(), 2);
            click(kBackToTechniques);
            EXPECT_EQ(page(), 1);
            EXPECT_EQ(labels(kFirstTechnique)[1], "Overcast");
            click(kBackToFabrics);
            EXPECT_EQ(page(), 0);
            onWin([&] { EXPECT_TRUE(row(kFirstFabric + 2)->getModel()->isHighlighted()); });
            click(kFirstFabric + 2);
            if (escapeOnPage == 2)
                click(kFirstTechnique + 1);
            EXPECT_EQ(page(), escapeOnPage);
        }
        click(escapeOnPage == 0 ? kEscape0 : escapeOnPage == 1 ? kEscape1 : kEscape2);
        EXPECT_FALSE(dialogOpen());
        stepMs(1000);
        EXPECT_EQ(m_bus.count("MsgSewLoadNewCombination"), 0);
        EXPECT_TRUE(settings().empty());
    }
}

// The key pressed again while the dialog is open opens no second one.
TEST_F(FabrisorRoad, ASecondOpeningWhileOpenDoesNothing)
{
    pressFabrisorKey();
    pressFabrisorKey();
    onWin([&] {
        EXPECT_EQ(dialogs().size(), 1u);
        EXPECT_TRUE(UICSew::IUICSewWinFabrisor::isOpen());
    });
    click(kEscape0);
    EXPECT_FALSE(dialogOpen());
    onWin([&] { EXPECT_FALSE(UICSew::IUICSewWinFabrisor::isOpen()); });
}

// Twelve fabrics "F1" to "F12", the first recommending a foot that has no picture.
TEST_F(FabrisorRoad, TwelveFabricsScrollByNineAndAFootWithoutPictureShowsItsName)
{
    std::string fabrics;
    for (int i = 1; i <= 12; ++i)
        fabrics += "<Element TYPE=\"Fabric\"><Label>\"F" + std::to_string(i) +
                   "\"</Label><Image>\"\"</Image><Technics SIZE=\"1 \"><Element "
                   "TYPE=\"CTechnic\"><Label>\"T\"</Label><Image>\"\"</Image><Parameters "
                   "TYPE=\"ParameterSet\"><Content SIZE=\"1 \"><Element TYPE=\"Parameter\">"
                   "<PARAM_ID>217 </PARAM_ID><MIN_VALUE TYPE=\"VARIANT\"><VARIANT_TYPE>0 "
                   "</VARIANT_TYPE></MIN_VALUE><VALUE TYPE=\"VARIANT\"><VARIANT_TYPE>4 "
                   "</VARIANT_TYPE><VARIANT_VALUE>\"Walking\" </VARIANT_VALUE></VALUE><MAX_VALUE "
                   "TYPE=\"VARIANT\"><VARIANT_TYPE>0 </VARIANT_TYPE></MAX_VALUE></Element>"
                   "</Content></Parameters></Element></Technics></Element>\n";
    writeData("<OBJECT>\n<SewFabrisor ID=\"1 \" VERSION=\"0 \">\n<Fabrics SIZE=\"12 \">\n" +
              fabrics + "</Fabrics>\n</SewFabrisor>\n</OBJECT>\n");
    pressFabrisorKey();
    const std::vector<std::string> first{"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9"};
    EXPECT_EQ(labels(kFirstFabric), first);
    click(kFabricScrollDown);
    EXPECT_EQ(labels(kFirstFabric),
              (std::vector<std::string>{"F10", "F11", "F12", "", "", "", "", "", ""}));
    // A click on the first visible button chooses fabric 10 (index 9).
    click(kFirstFabric);
    onWin([&] { EXPECT_EQ(fabrisor()->getSelectedFabric(), 9); });
    click(kBackToFabrics);
    click(kFabricScrollUp);
    EXPECT_EQ(labels(kFirstFabric), first);
    onWin([&] {
        auto* list = dynamic_cast<UIF::CUIFList*>(row(kFabricList));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->getFirstValue(), 0);
        ASSERT_NE(row(kTechniqueList), nullptr);
    });

    click(kFirstFabric);
    click(kFirstTechnique);
    EXPECT_EQ(page(), 2);
    onWin([&] {
        UIF::CUIFPresentationModel* foot = row(kFoot)->getModel();
        EXPECT_TRUE(foot->isSelected()) << "no picture \"presser_foot_Walking\"";
        ASSERT_NE(foot->getTextProvider(), nullptr);
        EXPECT_STREQ(foot->getTextProvider()->getText(), "Walking");
    });
    click(kEscape2);
    EXPECT_FALSE(dialogOpen());
}

} // namespace fabrisorroadtest
