// The help pages' parser: what item tree a page text gives, entities against python3's table,
// attribute lookup, image sources, area geometry, image maps, and pages that are malformed or
// nested without end.
#include "ui_framework/UIF/CUIFHTMLPanel.h"
#include "ui_framework/UIF/CUIFLoadableBitmapProvider.h"

#include "runtime/OSSI/IOSServiceMGR.h"
#include "runtime/OSSWin32/COSServiceMGR.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

using namespace UIF;
using Panel = CUIFHTMLPanel;

namespace htmlparsertest
{

// A cut of deep nesting is traced, and tracing takes the operating-system services.
const bool s_services = [] {
    if (!OSSI::IOSServiceMGR::hasInstance())
        OSSI::IOSServiceMGR::setInstance(new OSSWin32::COSServiceMGR());
    return true;
}();

struct Parsed
{
    std::unique_ptr<CUIFHTMLItem> root;
    int consumed = 0;
};

Parsed parse(const std::string& page)
{
    Parsed p;
    p.consumed = static_cast<int>(page.size());
    p.root.reset(Panel::createItem(page.c_str(), p.consumed));
    return p;
}

// The tree as text: element names in brackets, texts in quotes.
std::string shape(CUIFHTMLItem* item)
{
    if (auto* text = dynamic_cast<Panel::CItemText*>(item))
        return "'" + text->getText() + "'";
    auto* element = dynamic_cast<Panel::CItemDefault*>(item);
    std::string out = element ? element->getName() : "?";
    if (!item->getChildren().empty())
    {
        out += "(";
        for (const auto& child : item->getChildren())
            out += (out.back() == '(' ? "" : " ") + shape(child.get());
        out += ")";
    }
    return out;
}

TEST(HTMLParser, PagesGiveTheirItemTrees)
{
    const struct
    {
        const char* page;
        const char* tree;
    } cases[] = {
        // A br ends a line; with a slash or in capitals it is a generic element.
        {"<body>a<br>b<br/>c<BR>d</body>", "body('a' br 'b' br/ 'c' BR 'd')"},
        // Comments and declarations inside an element keep no content.
        {"<html><!-- note --><!DOCTYPE html>x</html>", "html(!-- !DOCTYPE 'x')"},
        {"<ul><li>one</li><li>two</li></ul>", "ul(li('one') li('two'))"},
        // Without li end tags each open li leaves out the last character of its range.
        {"<ul><li>one<li>two</ul>", "ul(li('one' li('t')))"},
        // Two lines: the line end parts their words as one blank.
        {"<p>line one\nline two</p>", "p('line one' ' line two')"},
        // The blank after a link, bold or font text or a picture stays the next text's; none
        // is made where the page has none, nor at the start of a line or a block.
        {"<li><a href=w0260.htm>Stitch width</a> and <a href=w0257.htm>stitch length</a></li>",
         "li(a('Stitch width') ' and ' a('stitch length'))"},
        {"<p><b>bold</b>  next<font>f</font>\ntail<img src=x> after</p>",
         "p(b('bold') ' next' font('f') ' tail' img ' after')"},
        {"<p><b>bold</b>next</p>", "p(b('bold') 'next')"},
        {"<body> first<br>\n second<p>third</p> fourth</body>",
         "body('first' br 'second' p('third') 'fourth')"},
        // Elements of one name do not nest: the first end tag closes.
        {"<b>x<b>y</b>z</b>", "b('x' b 'y')"},
        // A '<' that nothing takes ends its element's content.
        {"<body>x <= y</body>", "body('x ')"},
        // An element without its end tag keeps no content; its text follows as siblings.
        {"<body><font color=red>red text</body>", "body(font 'red text')"},
        {"<table width=100><tr><td>1</td><td>2</td></tr></table>", "table(tr(td('1') td('2')))"},
    };
    for (const auto& c : cases)
    {
        Parsed p = parse(c.page);
        ASSERT_TRUE(p.root) << c.page;
        EXPECT_EQ(shape(p.root.get()), c.tree) << c.page;
    }
}

TEST(HTMLParser, KnownElementsGetTheirOwnClasses)
{
    Parsed p = parse("<body><img src=a.png><map id=m></map><area shape=rect coords=0,0,1,1>"
                     "<br><li>x</li><ul></ul><table></table><tr></tr><font>f</font><p>q</p>"
                     "<b>b</b><a href=x>a</a><td>t</td>text</body>");
    ASSERT_TRUE(p.root);
    const auto& c = p.root->getChildren();
    ASSERT_EQ(c.size(), 14u);
    EXPECT_TRUE(dynamic_cast<Panel::CItemImg*>(c[0].get()));
    EXPECT_TRUE(dynamic_cast<Panel::CItemMap*>(c[1].get()));
    EXPECT_TRUE(dynamic_cast<Panel::CItemArea*>(c[2].get()));
    EXPECT_TRUE(dynamic_cast<Panel::CItemBR*>(c[3].get()));
    EXPECT_TRUE(dynamic_cast<Panel::CItemLI*>(c[4].get()));
    EXPECT_TRUE(dynamic_cast<Panel::CItemUL*>(c[5].get()));
    EXPECT_TRUE(dynamic_cast<Panel::CItemTable*>(c[6].get()));
    EXPECT_TRUE(dynamic_cast<Panel::CItemTR*>(c[7].get()));
    EXPECT_TRUE(dynamic_cast<Panel::CItemFont*>(c[8].get()));
    EXPECT_TRUE(dynamic_cast<Panel::CItemP*>(c[9].get()));
    EXPECT_TRUE(dynamic_cast<Panel::CItemB*>(c[10].get()));
    EXPECT_TRUE(dynamic_cast<Panel::CItemA*>(c[11].get()));
    auto* generic = dynamic_cast<Panel::CItemDefault*>(c[12].get());
    ASSERT_TRUE(generic);
    EXPECT_EQ(generic->getName(), "td");
    EXPECT_TRUE(dynamic_cast<Panel::CItemText*>(c[13].get()));
    EXPECT_EQ(Panel::getPrototypeCount(), 15u);
}

TEST(HTMLParser, APageIsTheFirstItemOfItsText)
{
    // A leading declaration is the whole document, and consumes only its tag.
    Parsed p = parse("<!DOCTYPE html><html><body>x</body></html>");
    ASSERT_TRUE(p.root);
    EXPECT_EQ(shape(p.root.get()), "!DOCTYPE");
    EXPECT_EQ(p.consumed, 15);
    // Plain text first: only that text up to the line end.
    p = parse("Hello\nworld");
    EXPECT_EQ(shape(p.root.get()), "'Hello'");
    EXPECT_EQ(p.consumed, 5);
    // Nothing to take.
    EXPECT_FALSE(parse("").root);
    EXPECT_FALSE(parse("<").root);
}

TEST(HTMLParser, EntitiesAreDecodedIntoTheItemsOwnText)
{
    const std::string page = "<p>A&amp;B &Uuml;ber &mdash; &#220; &bogus; &amp</p>";
    const std::string before = page;
    Parsed p = parse(page);
    ASSERT_TRUE(p.root);
    auto* text = dynamic_cast<Panel::CItemText*>(p.root->getChildren().at(0).get());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->getText(), "A&B \xDC"
                               "ber - &#220; &bogus; &amp");
    EXPECT_EQ(page, before); // the page text is only read
    EXPECT_EQ(p.consumed, static_cast<int>(page.size()));
}

TEST(HTMLParser, EntityTableMatchesPythonsHtmlEntities)
{
    std::size_t count = 0;
    const CUIFHTMLEntity* table = getHTMLEntities(count);
    ASSERT_EQ(count, 125u);
    // From a folder that surely exists: other tests may leave the working folder removed.
    FILE* pipe = popen("cd / && python3 -c \"import html.entities as e\n"
                       "for c in range(0xA0, 0x100): print(e.codepoint2name[c], c)\"",
                       "r");
    ASSERT_TRUE(pipe);
    char name[32];
    int code = 0, row = 4;
    while (std::fscanf(pipe, "%31s %d", name, &code) == 2)
    {
        ASSERT_LT(row, 100);
        EXPECT_EQ(std::string(table[row].text), "&" + std::string(name) + ";");
        EXPECT_EQ(table[row].code, code);
        ++row;
    }
    pclose(pipe);
    EXPECT_EQ(row, 100);
    // Every entity decodes to its code through the parser.
    for (std::size_t i = 0; i < count; ++i)
    {
        Parsed p = parse(std::string("x") + table[i].text + "y");
        auto* text = dynamic_cast<Panel::CItemText*>(p.root.get());
        ASSERT_TRUE(text);
        EXPECT_EQ(text->getText(), std::string("x") + static_cast<char>(table[i].code) + "y")
            << table[i].text;
    }
}

TEST(HTMLParser, AttributeLookup)
{
    const struct
    {
        const char* attributes;
        const char* name;
        const char* value;
    } cases[] = {
        {" bgcolor=red color=blue", "color", "red"}, // a plain substring search
        {" src=\"pics/a.png\" width=50%", "src", "pics/a.png"},
        {" width=50%", "width", "50%"},
        {" href = 'w4724.htm'", "href", "w4724.htm"},
        {" size=3", "color", ""},
        {" nowrap", "nowrap", ""}, // no '=' after it
        {"", "src", ""},
    };
    for (const auto& c : cases)
    {
        std::string value = "old";
        Panel::getAttribute(value, c.attributes, c.name);
        EXPECT_EQ(value, c.value) << c.attributes;
    }
    std::string value = "old";
    Panel::getAttribute(value, nullptr, "src");
    EXPECT_EQ(value, "");

    long number = 0;
    EXPECT_TRUE(Panel::parseNumber("50%", number));
    EXPECT_EQ(number, 50);
    EXPECT_TRUE(Panel::parseNumber(" -7", number));
    EXPECT_EQ(number, -7);
    EXPECT_TRUE(Panel::parseNumber("99999999999", number));
    EXPECT_EQ(number, INT32_MAX);
    EXPECT_FALSE(Panel::parseNumber("", number));
    EXPECT_FALSE(Panel::parseNumber("abc", number));
}

TEST(HTMLParser, ImagesComeFromTheLanguageArchiveByStem)
{
    const struct
    {
        const char* page;
        const char* provider;
    } cases[] = {
        {"<img src=pics/help1.png>", "language::help1"},
        {"<img src=help1>", "language::help1"},
        {"<img src=\"a/b/c.gif\" usemap=#m>", "language::c"},
        {"<img src=abc>", "language::abc"},
        {"<img src=x.y.bmp>", "language::x.y"},
    };
    for (const auto& c : cases)
    {
        Parsed p = parse(c.page);
        auto* img = dynamic_cast<Panel::CItemImg*>(p.root.get());
        ASSERT_TRUE(img) << c.page;
        auto* provider = dynamic_cast<CUIFLoadableBitmapProvider*>(img->getProvider());
        ASSERT_TRUE(provider) << c.page;
        EXPECT_EQ(provider->getName(), c.provider);
        EXPECT_EQ(provider->getRefCount(), 1);
    }
    Parsed p = parse("<img alt=none>");
    ASSERT_TRUE(dynamic_cast<Panel::CItemImg*>(p.root.get()));
    EXPECT_FALSE(dynamic_cast<Panel::CItemImg*>(p.root.get())->getProvider());
}

TEST(HTMLParser, AreaGeometryAndMapLinking)
{
    Parsed p = parse("<body><img src=pic usemap=#m><map name=m>"
                     "<area shape=rect coords=10,20,50,40 href=a><area shape=circle coords=1,2,3>"
                     "<area shape=rect coords=1,2,3></map></body>");
    ASSERT_TRUE(p.root);
    const auto& c = p.root->getChildren();
    ASSERT_EQ(c.size(), 2u);
    auto* map = dynamic_cast<Panel::CItemMap*>(c[1].get());
    ASSERT_TRUE(map);
    ASSERT_EQ(map->getChildren().size(), 3u);
    CUIFHTMLItem* area = map->getChildren()[0].get();
    PegPoint at;
    area->getPosition(at);
    EXPECT_EQ(at, (PegPoint{10, 20}));
    EXPECT_EQ(area->getWidth(), 40);
    EXPECT_EQ(area->getHeight(), 20);
    for (int i : {1, 2})
    {
        EXPECT_EQ(map->getChildren()[i]->getWidth(), 0);
        EXPECT_EQ(map->getChildren()[i]->getHeight(), 0);
    }
    EXPECT_EQ(map->getImage(), nullptr);
    p.root->resolve();
    EXPECT_EQ(map->getImage(), c[0].get());

    // "id" wins over "name"; no image with that usemap leaves the map alone.
    p = parse("<body><img usemap=#m><map id=other name=m></map></body>");
    p.root->resolve();
    EXPECT_EQ(dynamic_cast<Panel::CItemMap*>(p.root->getChildren()[1].get())->getImage(), nullptr);
}

int depthOf(CUIFHTMLItem* item)
{
    int deepest = 0;
    for (const auto& child : item->getChildren())
        deepest = std::max(deepest, depthOf(child.get()));
    return deepest + 1;
}

TEST(HTMLParser, NestingIsCutAtTheStatedDepth)
{
    // Distinct names, each closed: a deep but well-formed page.
    std::string page;
    for (int i = 0; i < 200; ++i)
        page += "<e" + std::to_string(i) + ">";
    page += "deep";
    for (int i = 199; i >= 0; --i)
        page += "</e" + std::to_string(i) + ">";
    const int cutsBefore = Panel::getDepthCutCount();
    Parsed p = parse(page);
    ASSERT_TRUE(p.root);
    EXPECT_EQ(p.consumed, static_cast<int>(page.size()));
    EXPECT_EQ(depthOf(p.root.get()), Panel::kMaxDepth + 1);
    EXPECT_EQ(Panel::getDepthCutCount(), cutsBefore + 1);

    // Open list items without end tags nest into each other.
    std::string items = "<ul>";
    for (int i = 0; i < 20000; ++i)
        items += "<li>x";
    p = parse(items + "</ul>");
    ASSERT_TRUE(p.root);
    EXPECT_LE(depthOf(p.root.get()), Panel::kMaxDepth + 2);
}

TEST(HTMLParser, LongNamesAreNotTaken)
{
    // A name of 20 characters or more is not read; the '<' then ends the content.
    Parsed p = parse("<body>a<abcdefghijklmnopqrst>b</body>");
    EXPECT_EQ(shape(p.root.get()), "body('a')");
    p = parse("<body>a<abcdefghijklmnopqrs>b</body>");
    EXPECT_EQ(shape(p.root.get()), "body('a' abcdefghijklmnopqrs 'b')");
}

} // namespace htmlparsertest
