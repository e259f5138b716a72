// The help-page panel on the kit's in-memory screen: pages served by a test factory, opened,
// laid out, drawn and touched; the history and its controls; scrolling by dragging; links to
// pages and to scripts; placeholders; pages inside any widget; and two sample pages compared
// with golden pictures.
#include "ui_framework/UIF/CUIFHTMLPanel.h"

#include "ui_framework/UIF/CUIFButton.h"
#include "ui_framework/UIF/CUIFDefaultPresentationModel.h"
#include "ui_framework/UIF/CUIFDefaultValueModel.h"
#include "ui_framework/UIF/CUIFLoadableBitmapProvider.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_framework/UIF/CUIFSimpleTextPresentationModel.h"
#include "ui_framework/UIF/CUIFSimpleTextProvider.h"
#include "ui_framework/UIF/CUIFStreamedBitmapProvider.h"
#include "ui_framework/UIF/IUIFBitmapStreamFactory.h"
#include "ui_framework/UIF/UIFKit.h"
#include "ui_framework/tests/GoldenPicture.h"
#include "ui_framework/tests/HTMLTestSupport.h"
#include "ui_framework/tests/UIFTestFonts.h"

#include "platform/peg/tests/PegTestSupport.h"
#include "runtime/OSSI/IOSServiceMGR.h"
#include "runtime/OSSWin32/COSServiceMGR.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace UIF;

namespace htmlpaneltest
{

// Drives the panel through real kit objects and checks the state it leaves: page name, history,
// scroll value, links and pixels. Most tests build a Scene, fill its factory with page texts and
// bitmaps, open a page by name and then send pointer messages straight to the panel. Pixels are
// current only after render(), so tests that read them call it once the page is open. Tests about
// showing, hiding, pools or hosting build a kit of their own instead. The constant here is
// initialised before main, so the operating-system services exist before the first test runs.
const bool s_services = [] {
    // The parser tests install the services the same way, so an instance that is already there is
    // kept.
    if (!OSSI::IOSServiceMGR::hasInstance())
        OSSI::IOSServiceMGR::setInstance(new OSSWin32::COSServiceMGR());
    return true;
}();

using htmltest::bmp;
using htmltest::TestFactory;
using htmltest::ValueTextModel;

// A 320 x 234 window on the kit's screen with an HTML panel filling it.
struct Scene
{
    // The block fonts show where texts went; the kit's own fonts make readable pictures.
    explicit Scene(bool blockFonts = true)
    {
        // Must come before a page is opened, because layout measures text with the fonts. With
        // false the pointer stays null and the kit's own fonts are used.
        if (blockFonts)
            fonts = std::make_unique<BlockFonts>();
        window = new CUIFPanel(0, 0, 320, 234);
        kit.pm->add(window, false);
        panel = new CUIFHTMLPanel(0, 0, 320, 234);
        window->add(panel, false);
    }
    // Walks child indexes down from the document: {0, 0} is the first child of the root's first
    // child, and an empty path is the root itself. Gives null without a document; an index past
    // the children throws from at() and so fails the test.
    CUIFHTMLItem* item(std::initializer_list<int> path)
    {
        CUIFHTMLItem* at = panel->getDocument();
        for (int i : path)
            at = at ? at->getChildren().at(static_cast<size_t>(i)).get() : nullptr;
        return at;
    }
    PegPoint positionOf(std::initializer_list<int> path)
    {
        PegPoint p;
        item(path)->getPosition(p);
        return p;
    }
    // Calls the panel's message() directly, so the effect is complete on return. Window and panel
    // both start at (0, 0), so x and y are screen coordinates as well.
    void touch(int x, int y)
    {
        PegMessage down(ePegMsgPointerDown, panel);
        down.setPoint(PegPoint{static_cast<int16_t>(x), static_cast<int16_t>(y)});
        panel->message(down);
    }
    void drag(int x, int y, int dx, int dy)
    {
        // The last argument says the pointer is down; with 0 the panel ignores the move.
        PegMessage move(ePegMsgPointerMove, panel, 1);
        move.setPoint(PegPoint{static_cast<int16_t>(x), static_cast<int16_t>(y)});
        // The movement travels beside the point, in data[2] and data[3]; the point itself says
        // which item the drag is over.
        move.data[2] = static_cast<int16_t>(dx);
        move.data[3] = static_cast<int16_t>(dy);
        panel->message(move);
    }
    void render()
    {
        // The deferred repaint has to run before the draw, otherwise a test would read the picture
        // from before it.
        flushPendingRedraw();
        kit.pm->draw();
    }
    uint16_t pixel(int x, int y) { return kit.screen.getPixel(x, y); }

    // Members are destroyed in reverse order, so the kit goes first, while the factory and the
    // fonts its widgets may use are still alive. Keep the kit declared after both.
    std::unique_ptr<BlockFonts> fonts;
    TestFactory factory;
    PegKit kit;
    CUIFPanel* window = nullptr;
    CUIFHTMLPanel* panel = nullptr;
};

// Pixels are 16 bits, five red, six green and five blue, so full blue is the low five bits and
// full red is 0xF800.
const uint16_t kBlue = 0x001F;

TEST(HTMLPanel, OpenPageNamesAndHistoryEntries)
{
    Scene s;
    s.factory.pages["w4724.htm"] = "<body>page</body>";
    s.panel->openPage("w4724", true);
    EXPECT_EQ(s.panel->getPageName(), "w4724.htm");
    ASSERT_TRUE(s.panel->getDocument());
    s.panel->openPage("w4724.htm", true); // the current name: nothing
    EXPECT_EQ(s.panel->getHistory(), (std::vector<std::string>{"w4724.htm"}));
    // The short name does not count as the current one, although it leads to the same page name
    // once ".htm" is added.
    s.panel->openPage("w4724", true); // opened again, another entry
    EXPECT_EQ(s.panel->getHistory(), (std::vector<std::string>{"w4724.htm", "w4724.htm"}));
    s.panel->openPage("htm://w4742.htm", true);
    EXPECT_EQ(s.panel->getPageName(), "w4742.htm");
    EXPECT_FALSE(s.panel->getDocument()); // the factory has no such page
    // An empty name changes neither the page name nor the history: three entries so far leave the
    // index at 2.
    s.panel->openPage("", true);
    EXPECT_EQ(s.panel->getPageName(), "w4742.htm");
    EXPECT_EQ(s.panel->getHistoryIndex(), 2);
}

TEST(HTMLPanel, HistoryDropsTheEntriesAfterTheIndex)
{
    Scene s;
    // The factory has none of these pages; the history works on names alone.
    for (const char* p : {"a", "b", "c"})
        s.panel->openPage(p, true);
    s.panel->goBack();
    EXPECT_EQ(s.panel->getPageName(), "b.htm");
    // From b, at index 1 of a, b, c, opening d first drops c and then appends d, which lands at
    // index 2 again.
    s.panel->openPage("d", true);
    EXPECT_EQ(s.panel->getHistory(), (std::vector<std::string>{"a.htm", "b.htm", "d.htm"}));
    EXPECT_EQ(s.panel->getHistoryIndex(), 2);
    s.panel->goForward(); // nothing after d
    EXPECT_EQ(s.panel->getHistoryIndex(), 2);
    s.panel->goBack();
    s.panel->goBack();
    s.panel->goBack(); // nothing before a
    EXPECT_EQ(s.panel->getPageName(), "a.htm");
    EXPECT_EQ(s.panel->getHistoryIndex(), 0);
    s.panel->goForward();
    EXPECT_EQ(s.panel->getPageName(), "b.htm");
    // The reference keeps the new action alive for the test. Clearing empties the history and sets
    // the index to -1, but the page stays open.
    TUIFRef<IUIFActionCB> clear(s.panel->createClearHistoryAction());
    clear->execute(nullptr);
    EXPECT_TRUE(s.panel->getHistory().empty());
    EXPECT_EQ(s.panel->getHistoryIndex(), -1);
    EXPECT_EQ(s.panel->getPageName(), "b.htm");
}

TEST(HTMLPanel, HistoryControlsShowWhatIsPossible)
{
    Scene s;
    auto* back = new CUIFActionButton(0, 0, 20, 20);
    auto* forward = new CUIFActionButton(30, 0, 20, 20);
    s.window->add(back, false);
    s.window->add(forward, false);
    // Handing a button over does two things: the panel gives it a click action that moves through
    // the history, and from then on sets its model's visible and enabled flags.
    s.panel->setHistoryBackItem(back);
    s.panel->setHistoryForwardItem(forward);
    CUIFPresentationModel* b = back->getModel();
    CUIFPresentationModel* f = forward->getModel();

    s.panel->openPage("a", true); // a single entry: both hidden
    EXPECT_FALSE(b->isVisible());
    EXPECT_FALSE(f->isVisible());
    s.panel->openPage("b", true);
    s.panel->goBack(); // index 0 of two entries
    // From two entries on both controls are visible, and the one with nowhere to go is disabled.
    // At index 0 that is back; at index 1 it is forward.
    EXPECT_TRUE(b->isVisible());
    EXPECT_FALSE(b->isEnabled());
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->isEnabled());
    // A click on a control moves through the history.
    forward->runClickActions();
    EXPECT_EQ(s.panel->getPageName(), "b.htm");
    EXPECT_TRUE(b->isEnabled());
    EXPECT_FALSE(f->isEnabled());
    back->runClickActions();
    EXPECT_EQ(s.panel->getPageName(), "a.htm");
}

TEST(HTMLPanel, ControlsOutliveTheirPanelHarmlessly)
{
    PegKit kit;
    auto* back = new CUIFActionButton(0, 0, 20, 20);
    kit.pm->add(back, false);
    auto* panel = new CUIFHTMLPanel(0, 30, 100, 100);
    panel->setHistoryBackItem(back);
    // The panel was not added to any parent, so the test deletes it itself. The button still holds
    // the action, which must notice that its panel is gone.
    delete panel;
    back->runClickActions(); // the action stays with the button but does nothing
}

TEST(HTMLPanel, LinksOpenPagesAndHandScriptsToTheFactory)
{
    Scene s;
    s.factory.pages["start.htm"] = "<body><a href=\"script://V:/scripts/x.scr\">run</a><br>"
                                   "<a href=htm://next.htm>next</a></body>";
    s.factory.pages["next.htm"] = "<body>next page</body>";
    s.panel->openPage("start", true);
    s.render();
    s.touch(3, 3);
    EXPECT_EQ(s.factory.scripts, (std::vector<std::string>{"V:/scripts/x.scr"}));
    EXPECT_EQ(s.panel->getPageName(), "start.htm");
    EXPECT_EQ(s.panel->getLinkPoint(), (PegPoint{0, 0}));
    // A text line is 9 high in the block fonts, so y = 3 hits the first link and y = 12 the
    // second, which starts at 9.
    s.touch(3, 12);
    EXPECT_EQ(s.panel->getPageName(), "next.htm");
    EXPECT_EQ(s.panel->getHistory(), (std::vector<std::string>{"start.htm", "next.htm"}));
    // Touches beside every item do nothing.
    s.touch(300, 200);
    EXPECT_EQ(s.panel->getPageName(), "next.htm");
}

TEST(HTMLPanel, TheBusySignShowsOnTheLinkBeingFollowed)
{
    Scene s;
    // The busy sign is asked for by its plain name, without the "language::" prefix that images in
    // a page get.
    s.factory.bitmaps["hourglass_small"] = bmp(6, 6, 0xFF0000, 0xFF0000);
    s.factory.pages["start.htm"] = "<body>text<br><a href=script://x.scr>run the script</a></body>";
    s.panel->openPage("start", true);
    s.render();
    // The link's text is 84 x 9 at (0, 9): the sign is centred on (42, 13), drawn at once.
    s.touch(3, 12);
    EXPECT_EQ(s.pixel(42, 13), 0xF800);
    // The sign is 6 x 6, so its top left corner is half of that before the centre: 42 - 3 = 39 and
    // 13 - 3 = 10.
    EXPECT_EQ(s.pixel(39, 10), 0xF800);
    EXPECT_EQ(s.panel->getLinkPoint(), (PegPoint{0, 0}));
    // The deferred repaint that follows the script takes it away.
    EXPECT_TRUE(isRedrawPending());
    s.render();
    EXPECT_NE(s.pixel(39, 10), 0xF800);
}

TEST(HTMLPanel, AnImageInsideALinkTogglesItsAnimationInsteadOfFollowing)
{
    Scene s;
    // The page's "pics/anim.gif" is looked up by its stem, with folder and extension removed, as
    // "language::anim".
    s.factory.bitmaps["language::anim"] = htmltest::twoFrameGif();
    s.factory.pages["start.htm"] = "<body><a href=next.htm><img src=pics/anim.gif></a></body>";
    s.panel->openPage("start", true);
    s.render();
    // The path goes from the body through the link to its image.
    auto* img = dynamic_cast<CUIFHTMLPanel::CItemImg*>(s.item({0, 0}));
    ASSERT_TRUE(img);
    EXPECT_EQ(img->getWidth(), 8);
    auto* provider = dynamic_cast<CUIFStreamedBitmapProvider*>(img->getProvider());
    ASSERT_TRUE(provider);
    EXPECT_TRUE(img->isRegistered()); // drawing started the animation
    EXPECT_TRUE(provider->isRunning());
    // The image takes the touch before the link around it does. The first touch stops the
    // animation and the second restarts it, and "next" is not opened either time.
    s.touch(4, 3);
    EXPECT_FALSE(provider->isRunning());
    EXPECT_EQ(s.panel->getPageName(), "start.htm");
    s.touch(4, 3);
    EXPECT_TRUE(provider->isRunning());
    EXPECT_EQ(s.panel->getPageName(), "start.htm");
    EXPECT_EQ(s.panel->getHistory().size(), 1u);
}

TEST(HTMLPanel, ThePanelGrowsToItsPage)
{
    Scene s;
    s.factory.bitmaps["language::tall"] = bmp(10, 500, 0x00FF00, 0x000000);
    s.factory.pages["tall.htm"] = "<body><img src=tall></body>";
    s.factory.pages["short.htm"] = "<body>short</body>";
    s.panel->openPage("tall", true);
    EXPECT_EQ(s.panel->getHeight(), 500);
    CUIFValueModel* scroll = s.panel->getScrollModel();
    // The scroll range is the part of the page that the 234 high window cannot show: 500 - 234 =
    // 266.
    EXPECT_EQ(scroll->getMaximum(), 500 - 234);
    // A shorter page leaves the panel as high as it was made.
    s.panel->openPage("short", true);
    EXPECT_EQ(s.panel->getHeight(), 234);
}

TEST(HTMLPanel, DraggingScrollsWithinTheRange)
{
    Scene s;
    s.factory.bitmaps["language::tall"] = bmp(10, 500, 0x00FF00, 0x000000);
    s.factory.pages["tall.htm"] = "<body>text<br><img src=tall></body>";
    s.panel->openPage("tall", true);
    s.render();
    CUIFValueModel* scroll = s.panel->getScrollModel();
    scroll->setValue(100);
    s.drag(3, 3, 0, 30); // 30 pixels down over the text
    EXPECT_EQ(scroll->getValue(), 70);
    s.drag(3, 100, 5, 30); // over an image the drag scrubs the image instead
    EXPECT_EQ(scroll->getValue(), 70);
    // 70 - 100 would be -30, so the value stops at 0.
    s.drag(3, 3, 0, 100);
    EXPECT_EQ(scroll->getValue(), 0);
    // Dragging up raises the value. One text line of 9 and the image of 500 make 509, and 509 -
    // 234 = 275 is the end of the range.
    s.drag(3, 3, 0, -1000); // the page is 509 high
    EXPECT_EQ(scroll->getValue(), 275);
    PegMessage up(ePegMsgPointerMove, s.panel, 0); // pointer not down: nothing
    up.data[3] = 10;
    s.panel->message(up);
    EXPECT_EQ(scroll->getValue(), 275);
}

TEST(HTMLPanel, ALinkInAListItemIsFollowedAtItsLaidOutPlace)
{
    Scene s;
    s.factory.pages["l.htm"] = "<body><ul><li>one</li><li><a href=x>go</a></li></ul></body>";
    s.panel->openPage("l", true);
    s.render();
    // The text is drawn one indent (30) to the right, but hit where it was laid out.
    EXPECT_EQ(s.pixel(30, 11), kBlue);
    // At 6 pixels a character, "go" was laid out at x 0 to 11, so 35 misses the link although its
    // text is drawn there, and 3 hits it.
    s.touch(35, 11);
    EXPECT_EQ(s.panel->getPageName(), "l.htm");
    s.touch(3, 11);
    EXPECT_EQ(s.panel->getPageName(), "x.htm");
}

TEST(HTMLPanel, ShowOpensTheModelsPageAndHideReturnsToTheFirst)
{
    PegKit kit;
    BlockFonts fonts;
    TestFactory factory;
    factory.pages["help.htm"] = "<body><a href=more>more</a></body>";
    factory.pages["more.htm"] = "<body>more</body>";
    auto* window = new CUIFPanel(0, 0, 320, 234);
    kit.pm->add(window, false);
    auto* model = new CUIFSimpleTextPresentationModel("help", true);
    auto* panel = new CUIFHTMLPanel(0, 0, 320, 234, model);
    // Opened before the panel is shown. Showing it starts over with the model's text as the page
    // name, so "stale" must not survive in the history.
    panel->openPage("stale", true);
    window->add(panel, true); // shown
    EXPECT_EQ(panel->getPageName(), "help.htm");
    EXPECT_EQ(panel->getHistory(), (std::vector<std::string>{"help.htm"}));
    ASSERT_TRUE(panel->getDocument());
    kit.pm->draw();
    panel->openPage("more", true);
    // Hiding also releases the document, so afterwards the panel has a page name but no items.
    // Once removed, the panel belongs to the test, which deletes it below.
    window->remove(panel, false); // hidden: back to the first page, alone in the history
    EXPECT_EQ(panel->getPageName(), "help.htm");
    EXPECT_EQ(panel->getHistory(), (std::vector<std::string>{"help.htm"}));
    EXPECT_FALSE(panel->getDocument());
    delete panel;
}

TEST(HTMLPanel, PanelsComeFromTheirOwnPool)
{
    PegKit kit;
    CMemoryPool& pool = CUIFHTMLPanel::getMemoryPool();
    EXPECT_STREQ(pool.getName(), "CUIFHTMLPanel");
    EXPECT_EQ(pool.getCount(), 8);
    // The pool is shared by all the panels of the program, so the test compares against the count
    // at its start and does not expect zero.
    const int before = pool.getUsedCount();
    auto* panel = new CUIFHTMLPanel(0, 0, 10, 10);
    EXPECT_EQ(pool.getUsedCount(), before + 1);
    delete panel;
    EXPECT_EQ(pool.getUsedCount(), before);
}

TEST(HTMLPanel, APageInAnyWidget)
{
    PegKit kit;
    BlockFonts fonts;
    TestFactory factory;
    factory.pages["help.htm"] = "<body>help</body>";
    struct
    {
        int kind;
        int inset;
    } cases[] = {{-1, 0}, {0, 0}, {1, 0}, {4, 3}};
    for (const auto& c : cases)
    {
        auto* host = new CUIFActionButton(10, 20, 100, 80);
        if (c.kind >= 0)
        {
            auto* aspect = new CUIFVisualAspect(eVisualNormal);
            aspect->getKind() = c.kind;
            host->addVisualAspect(aspect);
        }
        kit.pm->add(host, true);
        host->showHtmlPage("help");
        // showHtmlPage() puts a panel into the host as its first child and opens the page in it.
        auto* panel = dynamic_cast<CUIFHTMLPanel*>(host->getFirstChild());
        ASSERT_TRUE(panel) << c.kind;
        EXPECT_TRUE(host->getStatusFlags() & CUIFWidget::kPaintsUnderlay);
        // Rectangles include their last pixel: a host at (10, 20) of 100 x 80 ends at (109, 99).
        // With an inset of 3 the panel covers (13, 23) to (106, 96).
        EXPECT_EQ(panel->mReal, PegRect(10 + c.inset, 20 + c.inset, 109 - c.inset, 99 - c.inset))
            << c.kind;
        EXPECT_EQ(panel->getPageName(), "help.htm");
        EXPECT_EQ(panel->getHistory().size(), 1u);
        ASSERT_TRUE(panel->getDocument());
        // The host has to leave the kit before it is deleted, and the next case starts with a
        // fresh one at the same place.
        kit.pm->remove(host, false);
        delete host;
    }
}

TEST(HTMLPanel, APanelScrollsWithItsHTMLFirstChild)
{
    PegKit kit;
    auto* outer = new CUIFPanel(0, 0, 320, 234);
    kit.pm->add(outer, false);
    auto* html = new CUIFHTMLPanel(0, 0, 320, 234);
    outer->add(html, false);
    // The outer panel hands out the scroll model of its HTML child, so a scroll control bound to
    // either one moves the page.
    EXPECT_EQ(outer->getScrollModel(), html->getScrollModel());
    auto* plain = new CUIFPanel(0, 0, 320, 234);
    kit.pm->add(plain, false);
    plain->add(new CUIFPanel(0, 0, 10, 10), false);
    // With an ordinary first child the panel still has a scroll model to give.
    EXPECT_NE(plain->getScrollModel(), nullptr);
}

TEST(HTMLPanel, SamplePagesMatchTheGoldenPictures)
{
    // The kit's own fonts are used, so the golden pictures depend on them: a change to a font
    // changes both pictures.
    Scene s(false);
    auto* paper = new CUIFVisualAspect(eVisualNormal);
    paper->getKind() = eAspectFill;
    paper->getFillColor() = CUIFColor(250, 250, 245);
    s.window->addVisualAspect(paper);
    TUIFRef<ValueTextModel> speed(new ValueTextModel);
    speed->setMaximum(2000);
    speed->setValue(800);
    // The page's $$speed$$ is replaced by the text of the parameter with that name.
    s.factory.parameters["speed"] = speed.get();
    s.factory.bitmaps["language::help1"] = bmp(40, 24, 0x3060C0, 0x000000);
    // Covers entities, a parameter, the three list markers, a link, an image found by its stem and
    // coloured text.
    s.factory.pages["sample1.htm"] =
        "<html><body bgcolor=white>\n"
        "<p><b>Thread tension</b></p>\n"
        "Set the tension &amp; check the seam.<br>\n"
        "<ul><li>Speed: $$speed$$ stitches</li>\n"
        "<li type=square>Foot &Uuml;ber &mdash; high</li>\n"
        "<li type=circle><a href=htm://sample2.htm>Next page</a></li></ul>\n"
        "<img src=pics/help1.png> <font color=red>Caution</font>\n"
        "</body></html>";
    // Covers a table with a width in percent, a cell background, wrapping, named colours and a
    // font element without attributes.
    s.factory.pages["sample2.htm"] =
        "<html><body bgcolor=silver>\n"
        "<table width=50%><tr><td bgcolor=yellow>left cell</td><td>right</td></tr></table>\n"
        "<p>A long paragraph that has to wrap over several lines because the panel is only "
        "three hundred and twenty pixels wide.</p>\n"
        "<font color=green>green</font> <font color=blue>blue</font> <font>plain</font>\n"
        "<br><a href=\"script://V:/scripts/demo.scr\">Run the demo</a>\n"
        "</body></html>";
    s.panel->openPage("sample1", true);
    s.render();
    goldenpicture::expectGoldenPicture(s.kit.screen.frame(), "html_sample1");
    // The same panel goes on to the second page, so anything left over from the first would show
    // up in this picture.
    s.panel->openPage("sample2", true);
    s.render();
    goldenpicture::expectGoldenPicture(s.kit.screen.frame(), "html_sample2");
}

} // namespace htmlpaneltest
