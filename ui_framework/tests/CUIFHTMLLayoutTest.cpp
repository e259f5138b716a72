// The help pages' items on the kit's in-memory screen: block layout, lists with their bullets,
// tables, wrapping, styles and link underlines, placeholders that follow their models, image
// sizes and redraws, and hit testing over images and image maps.
#include "ui_framework/UIF/CUIFButton.h"
#include "ui_framework/UIF/CUIFHTMLPanel.h"
#include "ui_framework/UIF/UIFKit.h"
#include "ui_framework/tests/HTMLTestSupport.h"
#include "ui_framework/tests/UIFTestFonts.h"

#include "platform/peg/tests/PegTestSupport.h"
#include "runtime/OSSI/IOSServiceMGR.h"
#include "runtime/OSSWin32/COSServiceMGR.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

using namespace UIF;
using Panel = CUIFHTMLPanel;

namespace htmllayouttest
{

const bool s_services = [] {
    if (!OSSI::IOSServiceMGR::hasInstance())
        OSSI::IOSServiceMGR::setInstance(new OSSWin32::COSServiceMGR());
    return true;
}();

const uint16_t kBlack = 0x0000;
const uint16_t kWhite = 0xFFFF;
const uint16_t kBlue = 0x001F;
const uint16_t kRed = 0xF800;
// What the page is drawn on.
const uint16_t kPaper = 0x8410;

// A page laid out 320 wide and drawn on a shown widget that covers the screen. Test font 2 is
// 6 pixels wide with lines 9 high; font 3 (bold and "font") 7 wide, lines 10 high.
struct Page
{
    explicit Page(const std::string& text, std::map<std::string, std::vector<uint8_t>> bitmaps = {})
        : source(text)
    {
        factory.bitmaps = std::move(bitmaps);
        int length = static_cast<int>(source.size());
        root.reset(Panel::createItem(source.c_str(), length));
        EXPECT_TRUE(root) << text;
        if (!root)
            return;
        PegPoint next;
        root->layout(next, PegPoint{0, 0}, 320);
        root->resolve();
        canvas = new CUIFActionButton(0, 0, 320, 240);
        kit.pm->add(canvas, false);
    }
    ~Page()
    {
        root.reset();
        if (canvas)
            kit.pm->remove(canvas, false);
        delete canvas;
    }
    CUIFHTMLItem* item(std::initializer_list<int> path)
    {
        CUIFHTMLItem* at = root.get();
        for (int i : path)
            at = at->getChildren().at(static_cast<size_t>(i)).get();
        return at;
    }
    PegPoint positionOf(std::initializer_list<int> path)
    {
        PegPoint p;
        item(path)->getPosition(p);
        return p;
    }
    void draw()
    {
        canvas->beginDraw();
        canvas->drawRectangle(PegRect(0, 0, 319, 239), PegColor(kPaper, kPaper, PegColor::Fill), 0);
        root->draw(PegPoint{0, 0}, canvas);
        canvas->endDraw();
    }
    uint16_t pixel(int x, int y) { return kit.screen.getPixel(x, y); }
    std::string hrefAt(int x, int y)
    {
        for (CUIFHTMLItem* i =
                 root->findItemAt(PegPoint{static_cast<int16_t>(x), static_cast<int16_t>(y)});
             i; i = i->getParent())
        {
            std::string href;
            Panel::getAttribute(href, i->getAttributes(), "href");
            if (!href.empty())
                return href;
        }
        return "";
    }

    BlockFonts fonts;
    htmltest::TestFactory factory;
    PegKit kit;
    std::string source;
    std::unique_ptr<CUIFHTMLItem> root;
    CUIFActionButton* canvas = nullptr;
};

TEST(HTMLLayout, ParagraphsAndLineBreaks)
{
    {
        Page page("<body><p>a</p><p>b</p>c<br><br>d<br>e f</body>");
        // A p leaves 10 pixels above and below its content.
        EXPECT_EQ(page.positionOf({0}), (PegPoint{0, 10}));
        EXPECT_EQ(page.item({0})->getHeight(), 19);
        EXPECT_EQ(page.positionOf({1}), (PegPoint{0, 39}));
        EXPECT_EQ(page.positionOf({2}), (PegPoint{0, 58}));
        // Two br in a row give no empty line.
        EXPECT_EQ(page.positionOf({5}), (PegPoint{0, 67}));
        EXPECT_EQ(page.positionOf({7}), (PegPoint{0, 76}));
        EXPECT_EQ(page.root->getHeight(), 85);
    }
    // Texts and inline elements flow to the right.
    Page inline_("<body>ab<b>cd</b>e</body>");
    EXPECT_EQ(inline_.positionOf({1}), (PegPoint{12, 0}));
    EXPECT_EQ(inline_.item({1})->getWidth(), 14); // bold: font 3
    EXPECT_EQ(inline_.positionOf({2}), (PegPoint{26, 0}));
    EXPECT_EQ(inline_.root->getHeight(), 10);
}

TEST(HTMLLayout, ListItemsIndentTheirContentAndDrawBullets)
{
    Page page("<body><ul><li>one</li><li type=square>two</li><li type=circle>three</li>"
              "<li><a href=x>go</a></li></ul></body>");
    auto* li = dynamic_cast<Panel::CItemLI*>(page.item({0, 0}));
    ASSERT_TRUE(li);
    EXPECT_EQ(li->getIndent(), 30); // "ooooo"
    EXPECT_EQ(li->getWidth(), 30 + 18);
    EXPECT_EQ(page.positionOf({0, 1}), (PegPoint{0, 9}));
    page.draw();
    // The text one indent to the right; a disc of 30 / 6 + 1 pixels at (15, 5).
    EXPECT_EQ(page.pixel(30, 2), kBlack);
    EXPECT_EQ(page.pixel(23, 2), kPaper);
    EXPECT_EQ(page.pixel(17, 7), kBlack);
    EXPECT_EQ(page.pixel(14, 7), kPaper);
    // The square fills its corner; the ring leaves its centre.
    EXPECT_EQ(page.pixel(15, 14), kBlack);
    EXPECT_EQ(page.pixel(17, 25), kPaper);
    EXPECT_EQ(page.pixel(15, 25), kBlack);
    // A link inside a list item is hit at its laid-out place, one indent left of its text.
    EXPECT_EQ(page.hrefAt(3, 29), "x");
    EXPECT_EQ(page.hrefAt(35, 29), "");
}

TEST(HTMLLayout, TablesRowsAndWrapping)
{
    Page page("<body><table width=100><tr><td>aaa bbb ccc ddd eee fff</td><td>b</td></tr>"
              "</table>x<table width=200><tr><td width=50%>aaa bbb ccc ddd eee fff</td></tr>"
              "</table></body>");
    CUIFHTMLItem* row = page.item({0, 0});
    auto* wrapped = dynamic_cast<Panel::CItemText*>(page.item({0, 0, 0, 0}));
    ASSERT_TRUE(wrapped);
    EXPECT_GE(wrapped->getLines().size(), 2u);
    EXPECT_LE(wrapped->getWidth(), 100);
    EXPECT_EQ(wrapped->getHeight(), 9 * static_cast<int>(wrapped->getLines().size()));
    // Cells flow left to right and take the row's height.
    EXPECT_EQ(page.positionOf({0, 0, 1}).x, page.item({0, 0, 0})->getWidth());
    EXPECT_EQ(page.item({0, 0, 1})->getHeight(), row->getHeight());
    // The next item starts under the table.
    EXPECT_EQ(page.positionOf({1}), (PegPoint{0, static_cast<int16_t>(row->getHeight())}));
    // A width in percent is taken of the nearest ancestor with a width.
    EXPECT_LE(page.item({2, 0, 0, 0})->getWidth(), 100);
    EXPECT_GE(page.item({2, 0, 0, 0})->getWidth(), 90);
}

TEST(HTMLLayout, StylesColoursAndLinkUnderlines)
{
    Page page("<body><a href=b>ab</a><font color=red>r</font><font color=teal>t</font>"
              "<font>u</font><p bgcolor=yellow>y</p><p bgcolor=nocolour>n</p></body>");
    page.draw();
    EXPECT_EQ(page.pixel(1, 1), kBlue);
    // The underline two pixels above the line's bottom, one pixel past the text.
    EXPECT_EQ(page.pixel(11, 7), kBlue);
    EXPECT_EQ(page.pixel(11, 6), kPaper);
    EXPECT_EQ(page.pixel(12, 3), kRed);
    EXPECT_EQ(page.pixel(19, 3), kBlack); // an unknown colour name gives black
    EXPECT_EQ(page.pixel(26, 3), kBlack); // no colour: black
    // A background fills the element's rectangle; an unknown colour name gives white.
    PegPoint at = page.positionOf({4});
    EXPECT_EQ(page.pixel(5, at.y + 12), 0xFFE0);
    EXPECT_EQ(page.pixel(6, at.y + 12), kPaper);
    at = page.positionOf({5});
    EXPECT_EQ(page.pixel(5, at.y + 12), kWhite);
}

TEST(HTMLLayout, PlaceholdersShowTheirModelsAndRedraw)
{
    Page page("<body>n=$$speed$$ rpm<br>cost $5 $$open</body>");
    TUIFRef<htmltest::ValueTextModel> speed(new htmltest::ValueTextModel);
    speed->setMaximum(2000);
    speed->setValue(800);
    page.factory.parameters["speed"] = speed.get();
    page.draw();
    auto* first = dynamic_cast<Panel::CItemText*>(page.item({0}));
    auto* second = dynamic_cast<Panel::CItemText*>(page.item({2}));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->expandPlaceholders(first->getLines()[0]), "n=800 rpm");
    // A single dollar stays; an unterminated placeholder is dropped to the end of the line.
    EXPECT_EQ(second->expandPlaceholders(second->getLines()[0]), "cost $5 ");
    EXPECT_EQ(page.pixel(52, 2), kBlack); // "n=800 rpm" reaches x 52
    EXPECT_EQ(page.pixel(56, 2), kPaper);
    EXPECT_EQ(speed->getObserverCount(), 1u);
    EXPECT_EQ(speed->getRefCount(), 2);
    flushPendingRedraw();
    speed->setValue(900);
    EXPECT_TRUE(isRedrawPending());
    EXPECT_EQ(first->expandPlaceholders(first->getLines()[0]), "n=900 rpm");
    page.root.reset();
    EXPECT_EQ(speed->getObserverCount(), 0u);
    EXPECT_EQ(speed->getRefCount(), 1);
}

TEST(HTMLLayout, ImagesAndImageMaps)
{
    const std::map<std::string, std::vector<uint8_t>> pictures{
        {"language::pic", htmltest::bmp(20, 10, 0xFF0000, 0x000000)}};
    {
        // A map after its image is linked but never hit: the image is found first.
        Page page("<body>x<img src=pics/pic.png usemap=#m><map name=m>"
                  "<area shape=rect coords=0,0,10,10 href=area></map></body>",
                  pictures);
        auto* map = dynamic_cast<Panel::CItemMap*>(page.item({2}));
        ASSERT_TRUE(map);
        EXPECT_EQ(map->getImage(), page.item({1}));
        EXPECT_EQ(page.item({1})->getWidth(), 20);
        EXPECT_EQ(page.positionOf({1}), (PegPoint{6, 0}));
        EXPECT_EQ(page.root->findItemAt(PegPoint{8, 2}), page.item({1}));
        page.draw();
        EXPECT_EQ(page.pixel(10, 5), kRed);
        // A new frame redraws the image's rectangle.
        flushPendingRedraw();
        dynamic_cast<Panel::CItemImg*>(page.item({1}))->bitmapChanged(nullptr);
        EXPECT_EQ(getPendingRedraw(), PegRect(6, 0, 25, 9));
    }
    {
        // A map before its image answers over the image's rectangle.
        Page page("<body><map id=m><area shape=rect coords=0,0,10,10 href=area></map>"
                  "<img src=pic usemap=#m></body>",
                  pictures);
        EXPECT_EQ(page.hrefAt(5, 5), "area");
        EXPECT_EQ(page.hrefAt(15, 5), "");
    }
}

} // namespace htmllayouttest
