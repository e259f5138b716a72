// The generated windows' builder on a sample window that has every frame element: the tree it
// builds (dumped and compared with golden text written from the table), what the built tree does
// when clicked, the disabled scroll key as drawn, two widgets on one parameter, two builds, a
// deck choosing its card by user value, a button gated by the enable model its logic hands out,
// the pictures checked against the shipped archive, and tables that break the build order.
//
// golden/sample_window.txt was written by hand from SampleWindow.cpp's table and the build rules
// before the builder ran: the colours as RGB565 truncate each channel ((92, 92, 92) and (95, 95,
// 95) 0x5AEB, (128, 128, 128) 0x8410, (164, 164, 164) 0xA534, (255, 153, 187) 0xFCD7, (0, 255,
// 0) 0x07E0; (128, 255, 255) and (0, 255, 255) are shown as 0xA79E); the page deck's maximum is
// its minimum 5 plus three cards less one, 7; the page keys select 5 + 0 and 5 + 2; state 1 of a
// scroll key is state 0 with kind 4 made 5 and its fill switched off, taken before state 0 had
// its picture, so it shows only its own disabled picture; the close action attached twice is
// listed once.
#include "SampleWindow.h"
#include "WindowTestSupport.h"

#include "runtime/OSSWin32/COSServiceMGR.h"
#include "ui_app/UICKR7/CUIWinSubAppScreen.h"
#include "ui_app/UICKR7/CWindowBuilder.h"
#include "ui_app/UICKR7/CWindowDump.h"
#include "ui_app/UICKR7/CWindowFrame.h"
#include "ui_app/UICKR7/CWindowTree.h"
#include "ui_framework/UIF/CUIFBarGraph.h"
#include "ui_framework/UIF/CUIFButton.h"
#include "ui_framework/UIF/CUIFCardDeck.h"
#include "ui_framework/UIF/CUIFHTMLPanel.h"
#include "ui_framework/UIF/CUIFList.h"
#include "ui_framework/UIF/CUIFLoadableBitmapProvider.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_framework/UIF/IUIFBitmapStreamFactory.h"
#include "ui_framework/UIF/UIFBitmapStreams.h"
#include "ui_framework/UIF/UIFKit.h"
#include "ui_utilities/UICI/CUIParamAdapter.h"
#include "ui_utilities/UICI/CUIParameters.h"
#include "ui_utilities/tests/UICIParamTestSupport.h"

#include "platform/peg/tests/PegTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace windowbuildertest
{

using namespace UICKR7;
using samplewindow::CSampleWindow;
using samplewindow::sampleLayout;
using Widgets = std::vector<UIF::CUIFWidget*>;

// Serves each picture it holds as a solid block of one colour (a 16-bit BMP); any other name
// cannot be opened and has no missing-picture stand-in, so it draws nothing.
class CBlockPictures : public UIF::IUIFBitmapStreamFactory
{
public:
    class CReader : public IStreamReader
    {
    public:
        explicit CReader(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {}
        int getSize() override { return static_cast<int>(m_bytes.size()); }
        std::string getType() override { return "bmp"; }
        int read(uint8_t* buffer, int count) override
        {
            const int n = std::min(count, static_cast<int>(m_bytes.size() - m_at));
            std::memcpy(buffer, m_bytes.data() + m_at, static_cast<size_t>(n));
            m_at += static_cast<size_t>(n);
            return n;
        }

    private:
        std::vector<uint8_t> m_bytes;
        size_t m_at = 0;
    };

    CBlockPictures() { UIF::setBitmapStreamFactory(this); }
    ~CBlockPictures() override { UIF::setBitmapStreamFactory(nullptr); }

    void add(const std::string& name, uint16_t colour, int size)
    {
        std::vector<uint16_t> pixels(static_cast<size_t>(size * size), colour);
        PegBitmap bitmap;
        bitmap.width = bitmap.height = static_cast<uint16_t>(size);
        bitmap.pixels = reinterpret_cast<const uint8_t*>(pixels.data());
        int32_t length = 0;
        std::unique_ptr<uint8_t[]> stream = UIF::createBmpStream(&bitmap, length);
        // Without the stream's "bmp" tag: the reader names the type.
        m_pictures[name] = std::vector<uint8_t>(stream.get() + 3, stream.get() + length);
    }

    UIF::CUIFValueModel* createLanguageModel() override { return nullptr; }
    const uint8_t* getMissingBitmapStream(const char*, int32_t& length) override
    {
        length = 0;
        return nullptr;
    }
    IStreamReader* openStream(const char* name) override
    {
        auto it = m_pictures.find(name);
        return it == m_pictures.end() ? nullptr : new CReader(it->second);
    }
    bool exists(const char* name) override { return m_pictures.count(name) != 0; }
    void setLanguage(const char*) override {}

private:
    std::map<std::string, std::vector<uint8_t>> m_pictures;
};

class WindowBuilderTest : public UICIParamTest::CParamFixture
{
protected:
    void SetUp() override
    {
        UICIParamTest::CParamFixture::SetUp();
        onWin([this] {
            UIF::flushPendingRedraw();
            window = std::make_unique<CSampleWindow>();
        });
    }
    void TearDown() override
    {
        onWin([this] {
            UIF::flushPendingRedraw();
            window.reset();
        });
        UICIParamTest::CParamFixture::TearDown();
    }

    // The sample's tree (call on the window thread).
    std::unique_ptr<UIF::CUIFWidget> build()
    {
        return std::unique_ptr<UIF::CUIFWidget>(CWindowBuilder::build(sampleLayout(), *window));
    }
    // Widget #n of a tree in build order.
    template <class T = UIF::CUIFWidget> static T* row(const Widgets& widgets, int number)
    {
        auto* widget = dynamic_cast<T*>(widgets.at(static_cast<size_t>(number - 1)));
        EXPECT_NE(widget, nullptr) << "#" << number;
        return widget;
    }

    std::unique_ptr<CSampleWindow> window;
};

TEST_F(WindowBuilderTest, SampleWindowDumpEqualsItsGolden)
{
    std::string text;
    onWin([&] { text = CWindowDump::dump(build().get()); });
    windowtest::expectGoldenText(text, "sample_window");
}

// A table that lives as long as its trees may hand its looks out to be taken on first use: the
// tree is the same as built at once, but no widget has made its look before it is asked.
TEST_F(WindowBuilderTest, LooksOnDemandGiveTheSameTreeWithEveryLookPendingUntilAsked)
{
    onWin([&] {
        CWindowLayout onDemand = sampleLayout();
        onDemand.looksOnDemand = true;
        std::unique_ptr<UIF::CUIFWidget> root(CWindowBuilder::build(onDemand, *window));
        const Widgets widgets = CWindowDump::widgets(root.get());
        ASSERT_EQ(widgets.size(), onDemand.widgets.size());
        int pending = 0;
        for (size_t i = 0; i < widgets.size(); ++i)
        {
            EXPECT_EQ(!onDemand.widgets[i].looks.empty(), widgets[i]->hasDeferredLook())
                << "#" << i + 1;
            pending += widgets[i]->hasDeferredLook() ? 1 : 0;
        }
        EXPECT_GT(pending, 10);
        EXPECT_EQ(CWindowDump::dump(root.get()), CWindowDump::dump(build().get()));
        for (UIF::CUIFWidget* widget : widgets)
            EXPECT_FALSE(widget->hasDeferredLook());
    });
}

// A table may have its decks' cards built when first shown: the tree starts with the shown
// card's subtree alone, a card shown later is built then with its references (the list's scroll
// keys), and a dump builds the rest into the same tree as one built at once.
TEST_F(WindowBuilderTest, CardsOnDemandBuildTheShownCardOnlyUntilAnotherIsShownOrDumped)
{
    onWin([&] {
        // The deck chooses by user value: as cards by index, it would show each card as it
        // arrives, up to the value's.
        CWindowLayout byUserValue = sampleLayout();
        byUserValue.widgets[1].settings.selectMode = 1;
        CWindowLayout onDemand = byUserValue;
        onDemand.cardsOnDemand = true;
        window->pages->setValue(3.0f); // the third card first
        std::unique_ptr<UIF::CUIFWidget> root(CWindowBuilder::build(onDemand, *window));
        UIF::CUIFCardDeck* deck = nullptr;
        for (UIF::CUIFWidget* child : CWindowDump::children(root.get()))
            if (auto* found = dynamic_cast<UIF::CUIFCardDeck*>(child))
                deck = found;
        ASSERT_NE(deck, nullptr);
        const auto made = [&] {
            std::vector<bool> cards;
            for (UIF::CUIFCardDeck::CCard* card : deck->getCards())
                cards.push_back(card->isWidgetMade());
            return cards;
        };
        EXPECT_EQ(made(), (std::vector<bool>{false, false, true}));
        EXPECT_EQ(deck->getShownCard(), deck->getCards()[2]);

        window->pages->setValue(0.0f);
        EXPECT_EQ(made(), (std::vector<bool>{true, false, true}));
        UIF::CUIFWidget* first = deck->getShownCard()->getWidget();
        EXPECT_EQ(first->getParent(), deck);
        const Widgets w = CWindowDump::widgets(first);
        ASSERT_EQ(w.size(), 7u); // the card, its box, the list and its rows, the scroll keys
        auto* list = dynamic_cast<UIF::CUIFList*>(w[2]);
        ASSERT_NE(list, nullptr);
        w[6]->runClickActions(); // down
        EXPECT_EQ(list->getFirstValue(), 2);

        std::unique_ptr<UIF::CUIFWidget> atOnce(CWindowBuilder::build(byUserValue, *window));
        EXPECT_EQ(CWindowDump::dump(root.get()), CWindowDump::dump(atOnce.get()));
        EXPECT_EQ(made(), (std::vector<bool>{true, true, true}));
    });
}

TEST_F(WindowBuilderTest, TheBuiltTreeSelectsPagesScrollsAndRunsTheWindowsActions)
{
    onWin([&] {
        auto root = build();
        const Widgets w = CWindowDump::widgets(root.get());
        ASSERT_EQ(w.size(), 19u);
        auto* deck = row<UIF::CUIFCardDeck>(w, 2);
        auto* list = row<UIF::CUIFList>(w, 5);
        EXPECT_EQ(deck->getShownCard()->getWidget(), row(w, 3));

        row(w, 17)->runClickActions(); // next page key: card 2
        EXPECT_EQ(window->pages->getValue(), 7.0f);
        EXPECT_EQ(deck->getShownCard()->getWidget(), row(w, 11));
        row(w, 16)->runClickActions();
        EXPECT_EQ(deck->getShownCard()->getWidget(), row(w, 3));

        // The down arrow moves the list on by its step of 2, the up arrow back.
        EXPECT_EQ(list->getFirstValue(), 0);
        row(w, 9)->runClickActions();
        EXPECT_EQ(list->getFirstValue(), 2);
        row(w, 8)->runClickActions();
        EXPECT_EQ(list->getFirstValue(), 0);

        row(w, 18)->runClickActions();
        row(w, 19)->runClickActions();
        EXPECT_EQ(window->log, (std::vector<std::string>{"ok", "close"}));
    });
}

TEST_F(WindowBuilderTest, ADisabledScrollKeyShowsOnlyItsDisabledPictureOnAFaceWithoutFill)
{
    onWin([&] {
        PegKit kit;
        CBlockPictures pictures;
        pictures.add("SCROLLUP", 0xF800, 9);           // red
        pictures.add("SCROLL_UP_DISABLED", 0x001F, 9); // blue
        pictures.add("SCROLLDOWN", 0xF800, 9);
        UIF::CUIFWidget* root = CWindowBuilder::build(sampleLayout(), *window);
        const Widgets w = CWindowDump::widgets(root);
        kit.pm->add(root);
        kit.run();
        // The list of 10 rows, 2 shown, stands at its start: it cannot go back.
        ASSERT_FALSE(row(w, 8)->isEnabled());
        ASSERT_TRUE(row(w, 9)->isEnabled());
        UIF::flushPendingRedraw();
        kit.pm->draw();

        // Count the colours inside a key's frame (the box at 10, 10 holds the keys).
        auto count = [&](UIF::CUIFWidget* key, uint16_t colour) {
            const PegRect r = key->mReal;
            int n = 0;
            for (int y = r.top + 3; y <= r.bottom - 3; ++y)
                for (int x = r.left + 3; x <= r.right - 3; ++x)
                    n += kit.screen.frame()[y * kit.screen.width() + x] == colour;
            return n;
        };
        UIF::CUIFWidget* up = row(w, 8);
        UIF::CUIFWidget* down = row(w, 9);
        EXPECT_EQ(up->mReal, PegRect(174, 14, 204, 44));
        EXPECT_EQ(count(up, 0x001F), 81);  // the disabled picture, whole
        EXPECT_EQ(count(up, 0xF800), 0);   // no arrow over it
        EXPECT_EQ(count(up, 0xFCD7), 0);   // no face fill: the root's yellow shows
        EXPECT_GT(count(up, 0xFFE0), 400); // (25 x 25 inner pixels less the picture)
        // The enabled key shows its face and its arrow.
        EXPECT_EQ(count(down, 0xF800), 81);
        EXPECT_GT(count(down, 0xFCD7), 400);
        EXPECT_EQ(count(down, 0x001F), 0);
        UIF::flushPendingRedraw();
    });
}

TEST_F(WindowBuilderTest, AnAttachedTreeIsDrawnOnceByTheKitsRedrawOrAtOnceWithoutAKit)
{
    onWin([&] {
        CBlockPictures pictures;
        pictures.add("SCROLLDOWN", 0xF800, 9);
        auto frame = [](const L16Screen& screen) {
            return std::vector<uint16_t>(screen.frame(),
                                         screen.frame() + screen.width() * screen.height());
        };
        std::vector<uint16_t> blank, drawn;
        {
            PegKit kit;
            kit.pm->draw();
            blank = frame(kit.screen);
            // An entry: the tree is attached while the closing window's redraw is queued.
            CUIWinSubAppScreen::postRedraw();
            UIF::CUIFPanel* root = CWindowTree::attach(sampleLayout(), *window, kit.pm.get());
            EXPECT_EQ(frame(kit.screen), blank) << "drawn as it was added";
            EXPECT_EQ(kit.queue.size(), 1u) << "a second redraw queued";
            kit.run();
            drawn = frame(kit.screen);
            EXPECT_NE(drawn, blank);
            // What the redraw painted is the whole tree as drawn anew.
            UIF::flushPendingRedraw();
            kit.screen.invalidate(kit.screen.rect());
            kit.pm->draw();
            EXPECT_EQ(frame(kit.screen), drawn);
            // Taken off, the tree paints nothing at once; the redraw it queues paints the screen
            // it leaves.
            CWindowTree::detach(root);
            EXPECT_EQ(frame(kit.screen), drawn) << "the screen drawn as the tree was taken off";
            kit.run();
            UIF::flushPendingRedraw();
            EXPECT_EQ(frame(kit.screen), blank);
            // With no redraw queued the tree queues its own.
            root = CWindowTree::attach(sampleLayout(), *window, kit.pm.get());
            EXPECT_EQ(kit.queue.size(), 1u);
            CWindowTree::detach(root);
            kit.run();
        }
        {
            // Without a queue nothing would redraw later: the tree is drawn as it is added.
            PegKit kit;
            PegThing::setMessageQueue(nullptr);
            kit.pm->draw();
            UIF::CUIFPanel* root = CWindowTree::attach(sampleLayout(), *window, kit.pm.get());
            EXPECT_EQ(frame(kit.screen), drawn);
            CWindowTree::detach(root);
        }
        UIF::flushPendingRedraw();
    });
}

TEST_F(WindowBuilderTest, WidgetsBoundToOneIdShareOneAdapter)
{
    UIF::CUIFWidget* root = nullptr;
    Widgets w;
    onWin([&] {
        root = build().release();
        w = CWindowDump::widgets(root);
        EXPECT_EQ(row(w, 12)->getModel(), row(w, 13)->getModel());
        EXPECT_EQ(window->getParameters()->getAdapterCount(), 1u);
    });
    publish(UICIParamTest::makeParameter<int32_t>(samplewindow::SPEED_ID, 0, 40, 0, 100));
    onWin([&] { row<UIF::CUIFValueButton>(w, 12)->click(); });
    EXPECT_EQ(requests(), (std::vector<std::string>{"change 258 long 50"}));
    publish(UICIParamTest::makeParameter<int32_t>(samplewindow::SPEED_ID, 0, 50, 0, 100));
    onWin([&] {
        // The bar shows the value the key asked for once its owner published it.
        UIF::IUIFTextProvider* text = row(w, 13)->getModel()->getTextProvider();
        ASSERT_NE(text, nullptr);
        EXPECT_STREQ(text->getText(), "50");
        delete root;
    });
}

TEST_F(WindowBuilderTest, TwoBuildsAreIndependentTrees)
{
    onWin([&] {
        auto first = build();
        auto second = build();
        const Widgets a = CWindowDump::widgets(first.get());
        const Widgets b = CWindowDump::widgets(second.get());
        ASSERT_EQ(a.size(), b.size());

        // Everything a look holds, by object: aspects, descriptors and providers.
        auto parts = [](const Widgets& widgets) {
            std::set<const void*> out;
            for (UIF::CUIFWidget* widget : widgets)
            {
                out.insert(widget);
                for (int state = 0; state < 4; ++state)
                {
                    UIF::CUIFVisualAspect* aspect = widget->findVisualAspect(state);
                    if (!aspect)
                        continue;
                    out.insert(aspect);
                    for (UIF::CUIFBitmapDescriptor* d :
                         {aspect->findFixedBitmap(), aspect->findModelBitmap()})
                        if (d)
                            out.insert({d, d->getProvider()});
                    for (UIF::CUIFTextDescriptor* d :
                         {aspect->findFixedText(), aspect->findModelText()})
                        if (d)
                            out.insert({d, d->getTextProvider()});
                }
            }
            out.erase(nullptr);
            return out;
        };
        const std::set<const void*> pa = parts(a);
        for (const void* part : parts(b))
            EXPECT_EQ(pa.count(part), 0u);

        // Within one look, the states that show one literal share its provider.
        UIF::CUIFWidget* plus = row(a, 12);
        EXPECT_EQ(plus->findVisualAspect(0)->findFixedText()->getTextProvider(),
                  plus->findVisualAspect(2)->findFixedText()->getTextProvider());
        // Two uses of one picture are two providers.
        UIF::CUIFWidget* ok = row(a, 18);
        EXPECT_NE(ok->findVisualAspect(0)->findFixedBitmap()->getProvider(),
                  ok->findVisualAspect(2)->findFixedBitmap()->getProvider());

        const std::string before = CWindowDump::dump(second.get());
        first.reset();
        EXPECT_EQ(CWindowDump::dump(second.get()), before);
        row(b, 17)->runClickActions();
        EXPECT_EQ(dynamic_cast<UIF::CUIFCardDeck*>(row(b, 2))->getShownCard()->getWidget(),
                  row(b, 11));
    });
}

// A window of one deck in user-value mode on a model of its own, with cards 10, 20 and 30.
class CDeckWindow : public UICI::IUIWinAdapter
{
public:
    CDeckWindow() { model->setMinimum(4); }
    void close() override {}
    static UIF::CUIFPresentationModel* deckModel(UICI::IUIWinAdapter& window)
    {
        return static_cast<CDeckWindow&>(window).model.get();
    }

    UIF::TUIFRef<UIF::CUIFDefaultValueModel> model{new UIF::CUIFDefaultValueModel()};
};

const CWindowLayout& deckLayout()
{
    static const CWindowLayout layout{
        {},
        {CWindowFrame::root(1, UIF::eAspectFill),
         CWindowFrame::pageDeck(2, 1, &CDeckWindow::deckModel).selectMode(1),
         CWindowFrame::page(3, 2, false).userValue(10),
         CWindowFrame::page(4, 2, false).userValue(20),
         CWindowFrame::page(5, 2, false).userValue(30)}};
    return layout;
}

TEST(WindowBuilder, ADeckGetsItsMaximumAndChoosesItsCardByUserValue)
{
    struct Case
    {
        float value;
        int shownRow; // 0: no card
    };
    for (const Case& c : {Case{20, 4}, Case{30, 5}, Case{25, 0}})
    {
        SCOPED_TRACE(c.value);
        CDeckWindow window;
        window.model->setValue(c.value);
        std::unique_ptr<UIF::CUIFWidget> root(CWindowBuilder::build(deckLayout(), window));
        const Widgets w = CWindowDump::widgets(root.get());
        // Minimum 4, three cards: the maximum is 6, set before the cards came.
        EXPECT_EQ(window.model->getMaximum(), 6.0f);
        auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(w.at(1));
        ASSERT_NE(deck, nullptr);
        UIF::CUIFCardDeck::CCard* shown = deck->getShownCard();
        EXPECT_EQ(shown ? shown->getWidget() : nullptr,
                  c.shownRow ? w.at(c.shownRow - 1) : nullptr);
    }
}

// A table with its cards on demand keeps where its rows' subtrees end and how many cards its decks
// have from its first build; a copy, or a table assigned another, works them out from its own
// rows: a fourth card added to a copy of a table built before counts in the deck's maximum and is
// chosen by its user value, and builds of the first table are unchanged.
TEST(WindowBuilder, ACopiedOrAssignedTableWorksOutItsOwnRowsAgain)
{
    CWindowLayout three = deckLayout();
    three.cardsOnDemand = true;
    CWindowLayout four = three;
    four.widgets.push_back(CWindowFrame::page(6, 2, false).userValue(40));
    CWindowLayout assigned = three;
    const auto check = [](const CWindowLayout& layout, float value, float maximum, int shownRow) {
        CDeckWindow window;
        window.model->setValue(value);
        std::unique_ptr<UIF::CUIFWidget> root(CWindowBuilder::build(layout, window));
        EXPECT_EQ(window.model->getMaximum(), maximum);
        auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(CWindowDump::children(root.get()).at(0));
        ASSERT_NE(deck, nullptr);
        UIF::CUIFCardDeck::CCard* shown = deck->getShownCard();
        ASSERT_NE(shown, nullptr);
        // The card's subtree is its page alone: its widget is the page built on demand.
        EXPECT_EQ(shown->getWidget()->getUserValue(), static_cast<float>(10 * (shownRow - 2)));
        EXPECT_EQ(CWindowDump::widgets(root.get()).size(), layout.widgets.size());
    };
    check(three, 30, 6, 5);
    check(assigned, 30, 6, 5);
    check(four, 40, 7, 6);
    assigned = four;
    check(assigned, 40, 7, 6);
    check(three, 20, 6, 4);
}

// A button's enable model comes from the window's logic: the button takes clicks only while that
// model is enabled too.
TEST(WindowBuilder, AButtonIsGatedByTheEnableModelItsLogicHandsOut)
{
    CDeckWindow window;
    const CWindowLayout layout{
        {},
        {CWindowFrame::root(1, UIF::eAspectFill),
         SWidget(2, EWidget::ActionButton, 1, 0, 0, 40, 35).enabledBy(&CDeckWindow::deckModel)}};
    std::unique_ptr<UIF::CUIFWidget> root(CWindowBuilder::build(layout, window));
    auto* button = dynamic_cast<UIF::CUIFClickable*>(CWindowDump::widgets(root.get()).at(1));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());
    window.model->setEnabled(false);
    EXPECT_FALSE(button->isEnabled());
    window.model->setEnabled(true);
    EXPECT_TRUE(button->isEnabled());
}

TEST_F(WindowBuilderTest, EveryPictureTheSampleNamesIsShipped)
{
    onWin([&] {
        auto root = build();
        EXPECT_EQ(CWindowDump::pictureNames(root.get()).size(), 11u);
        EXPECT_EQ(windowtest::unshippedPictures(root.get()), std::vector<std::string>{});
    });
}

TEST(WindowBuilder, ThePictureCheckNamesAPictureTheArchiveLacks)
{
    static const CWindowLayout layout{
        {{"OK"}, {"NO_SUCH_PICTURE"}},
        {CWindowFrame::root(1, UIF::eAspectFill, "NO_SUCH_PICTURE"), CWindowFrame::okKey(2, 1)}};
    CDeckWindow window;
    std::unique_ptr<UIF::CUIFWidget> root(CWindowBuilder::build(layout, window));
    EXPECT_EQ(CWindowDump::pictureNames(root.get()),
              (std::vector<std::string>{"NO_SUCH_PICTURE", "OK"}));
    EXPECT_EQ(windowtest::unshippedPictures(root.get()),
              std::vector<std::string>{"NO_SUCH_PICTURE"});
}

// A picture's provider takes the keying of the entry of the table it is made from, wherever the
// same name was found before: in another table, or in this table before it was rewritten.
TEST(WindowBuilder, APictureTakesItsKeyingFromTheTableItIsMadeFrom)
{
    static const char* const name = "TILE";
    const std::string sameText = name;
    auto keyingOf = [](const CWindowLayout& layout, const char* picture) -> int {
        UIF::TUIFRef<UIF::IUIFBitmapProvider> provider(CWindowBuilder::makeBitmap(layout, picture));
        auto* loadable = dynamic_cast<UIF::CUIFLoadableBitmapProvider*>(provider.get());
        EXPECT_NE(loadable, nullptr);
        if (!loadable)
            return -2;
        EXPECT_EQ(loadable->getName(), "TILE");
        return loadable->hasTransparentColor() ? loadable->getTransparentColor() : -1;
    };
    CWindowLayout white, red;
    white.bitmaps = {CWindowLayout::keyedBy("OTHER", 0, 0, 0),
                     CWindowLayout::keyedBy(name, 255, 255, 255)};
    red.bitmaps = {CWindowLayout::keyedBy(sameText.c_str(), 255, 0, 0)};

    EXPECT_EQ(keyingOf(white, name), 0xFFFF);
    EXPECT_EQ(keyingOf(red, name), 0xF800);
    EXPECT_EQ(keyingOf(white, name), 0xFFFF);
    EXPECT_EQ(keyingOf(red, sameText.c_str()), 0xF800);
    // The same table's storage, rewritten: the name moved to the front, its first entry counts.
    white.bitmaps[1] = CWindowLayout::unkeyed("ELSE");
    white.bitmaps[0] = CWindowLayout::keyedBy(sameText.c_str(), 0, 0, 255);
    EXPECT_EQ(keyingOf(white, name), 0x001F);
    white.bitmaps[0] = CWindowLayout::unkeyed(name);
    EXPECT_EQ(keyingOf(white, name), -1);
    EXPECT_EQ(CWindowBuilder::makeBitmap(white, nullptr), nullptr);
}

// An HTML panel opens its first page in the build, and its keys become its history controls once
// the tree exists: hidden while the history holds one page, then each enabled only while its own
// step is possible.
TEST(WindowBuilder, AnHtmlPanelOpensItsPageAndItsKeysFollowItsHistory)
{
    // The panel looks its pages up through the operating-system services.
    OSSWin32::COSServiceMGR::installDefault();
    CDeckWindow window;
    const CWindowLayout layout{{},
                               {CWindowFrame::root(1, UIF::eAspectFill),
                                SWidget(2, EWidget::ActionButton, 1, 0, 200, 40, 35),
                                SWidget(3, EWidget::ActionButton, 1, 50, 200, 40, 35),
                                SWidget(4, EWidget::HTMLPanel, 1, 0, 0, 320, 192)
                                    .opensHtmlPage("first.htm")
                                    .scrollKeys(2, 3)}};
    std::unique_ptr<UIF::CUIFWidget> root(CWindowBuilder::build(layout, window));
    const Widgets w = CWindowDump::widgets(root.get());
    auto* html = dynamic_cast<UIF::CUIFHTMLPanel*>(w.at(3));
    ASSERT_NE(html, nullptr);
    EXPECT_EQ(html->getHistory(), std::vector<std::string>{"first.htm"});
    auto state = [&](int row) {
        UIF::CUIFPresentationModel* model = w.at(static_cast<size_t>(row - 1))->getModel();
        return std::make_pair(model->isVisible(), model->isEnabled());
    };
    EXPECT_FALSE(state(2).first);
    EXPECT_FALSE(state(3).first);

    html->openPage("second.htm", true);
    EXPECT_EQ(state(2), std::make_pair(true, true));
    EXPECT_EQ(state(3), std::make_pair(true, false));
    w.at(1)->runClickActions();
    EXPECT_EQ(html->getPageName(), "first.htm");
    EXPECT_EQ(state(2), std::make_pair(true, false));
    EXPECT_EQ(state(3), std::make_pair(true, true));
}

// A card deck's keys become its previous and next card controls once the tree exists: each click
// steps the deck's own model by one card, and each key is enabled only while its step is
// possible.
TEST(WindowBuilder, ADecksKeysShowItsPreviousAndNextCards)
{
    CDeckWindow window;
    const CWindowLayout layout{{},
                               {CWindowFrame::root(1, UIF::eAspectFill),
                                SWidget(2, EWidget::ActionButton, 1, 0, 200, 40, 35),
                                SWidget(3, EWidget::ActionButton, 1, 50, 200, 40, 35),
                                SWidget(4, EWidget::CardDeck, 1, 0, 0, 320, 192).scrollKeys(2, 3),
                                CWindowFrame::page(5, 4, false), CWindowFrame::page(6, 4, false),
                                CWindowFrame::page(7, 4, false)}};
    std::unique_ptr<UIF::CUIFWidget> root(CWindowBuilder::build(layout, window));
    const Widgets w = CWindowDump::widgets(root.get());
    auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(w.at(3));
    ASSERT_NE(deck, nullptr);
    auto enabled = [&](int row) {
        return w.at(static_cast<size_t>(row - 1))->getModel()->isEnabled();
    };
    EXPECT_EQ(windowtest::shownCardRow(w, 4), 5);
    EXPECT_FALSE(enabled(2));
    EXPECT_TRUE(enabled(3));
    for (int shown : {6, 7, 7})
    {
        windowtest::clickRow(w, 3);
        EXPECT_EQ(windowtest::shownCardRow(w, 4), shown);
    }
    EXPECT_TRUE(enabled(2));
    EXPECT_FALSE(enabled(3));
    windowtest::clickRow(w, 2);
    EXPECT_EQ(windowtest::shownCardRow(w, 4), 6);
    EXPECT_TRUE(enabled(2) && enabled(3));
}

TEST(WindowBuilderDeathTest, TablesThatBreakTheBuildOrderAreBrokenInvariants)
{
    auto buildOf = [](const CWindowLayout& layout) {
        CDeckWindow window;
        delete CWindowBuilder::build(layout, window);
    };
    // Row 4 goes back under row 2 after row 3 began another branch.
    EXPECT_DEATH(buildOf({{},
                          {CWindowFrame::root(1, 1), CWindowFrame::page(2, 1, true),
                           CWindowFrame::page(3, 1, false), CWindowFrame::page(4, 2, false)}}),
                 "row out of build order");
    // Rows not numbered in order, in a table built at once or with its cards on demand.
    EXPECT_DEATH(buildOf({{}, {CWindowFrame::root(1, 1), CWindowFrame::page(3, 1, false)}}),
                 "rows are not numbered in build order");
    CWindowLayout onDemand{{}, {CWindowFrame::root(1, 1), CWindowFrame::page(3, 1, false)}};
    onDemand.cardsOnDemand = true;
    EXPECT_DEATH(buildOf(onDemand), "rows are not numbered in build order");
    // A picture the window's list lacks.
    EXPECT_DEATH(buildOf({{}, {CWindowFrame::root(1, 1, "ESC")}}),
                 "names a picture its layout does not list");
    // An enable model on a widget that is no button.
    EXPECT_DEATH(
        buildOf({{},
                 {CWindowFrame::root(1, 1),
                  SWidget(2, EWidget::Panel, 1, 0, 0, 40, 35).enabledBy(&CDeckWindow::deckModel)}}),
        "an enable model on a widget that is no button");
    // A page to open on a widget that is no HTML panel.
    EXPECT_DEATH(buildOf({{},
                          {CWindowFrame::root(1, 1),
                           SWidget(2, EWidget::Panel, 1, 0, 0, 40, 35).opensHtmlPage("a.htm")}}),
                 "a page to open on a widget that is no HTML panel");
    // A page key selecting a card of a widget that is no deck.
    EXPECT_DEATH(buildOf({{{"NEXT_PAGE_ENABLED"}, {"NEXT_PAGE_DISABLED"}},
                          {CWindowFrame::root(1, 1),
                           CWindowFrame::pageKey(2, 1, false, 0, 0).selectsPage(1, 0)}}),
                 "page selection of no card deck");
}

// The disabled face is the normal face as it stands when it is first asked for: in the global
// windows right after the normal face's kind and colours, so it has none of its items; in a
// layout that derives it before the model picture, with the normal face's texts and its fixed
// picture (greyed, as every copied picture), but never its model picture. A look that names its
// own moment is derived then, in any layout.
TEST(WindowBuilderLooks, TheDisabledFaceIsTakenWhereTheLookOrElseTheLayoutSays)
{
    using EDerivation = CWindowLayout::EDisabledDerivation;
    const std::string disabled = "  state 1 kind 5 fill off frame -\n";
    const std::string items = "    fixed text \"T\" (1,0,1,0,0) colour 0x0000 font 2\n"
                              "    model text (1,0,1,0,1) colour 0x0000 font 3\n"
                              "    fixed bitmap \"A\" key 0xFFFF (1,0,1,0,0) greyed\n";
    const std::string own = "    model bitmap \"C\" key 0xFFFF (1,0,1,0,0)\n";
    const std::optional<EDerivation> choices[] = {std::nullopt, EDerivation::eBeforeItems,
                                                  EDerivation::eBeforeModelBitmap};
    for (auto derivation : {EDerivation::eBeforeItems, EDerivation::eBeforeModelBitmap})
        for (const std::optional<EDerivation>& ofLook : choices)
        {
            SAspect ownDisabled(UIF::eVisualDisabled);
            ownDisabled.modelBitmap("C", centred());
            if (ofLook)
                ownDisabled.derivedFromNormal(*ofLook);
            const SLook look{SAspect(UIF::eVisualNormal, UIF::eAspectButton)
                                 .fill(rgb(221, 221, 187))
                                 .text("T", centred(), black(), 2)
                                 .modelText(centredShrink(), black(), 3)
                                 .bitmap("A", centred())
                                 .modelBitmap("B", centred()),
                             ownDisabled};
            CWindowLayout layout{{{"A"}, {"B"}, {"C"}}, {}};
            layout.disabledDerivation = derivation;
            UIF::CUIFActionButton button(0, 0, 40, 40);
            CWindowBuilder::applyLook(layout, look, &button);
            const std::string dump = CWindowDump::dump(&button);
            const size_t at = dump.find("  state 1");
            ASSERT_NE(at, std::string::npos);
            const std::string state1 = dump.substr(at, dump.find("  state", at + 1) - at);
            EXPECT_EQ(state1, ofLook.value_or(derivation) == EDerivation::eBeforeItems
                                  ? disabled + own
                                  : disabled + items + own);
        }
}

} // namespace windowbuildertest
