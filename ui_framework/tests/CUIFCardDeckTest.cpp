// Card decks on the kit: the card each select mode chooses, the next and previous controls, the
// slide shows stepped on the kit's 50 ms timer and the children that slide, and the two select
// actions.
#include "ui_framework/UIF/CUIFCardDeck.h"

#include "ui_framework/UIF/CUIFButton.h"
#include "ui_framework/UIF/CUIFDefaultPresentationModel.h"
#include "ui_framework/UIF/CUIFDefaultValueModel.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_framework/UIF/UIFKit.h"
#include "ui_framework/tests/GoldenPicture.h"
#include "ui_framework/tests/KitWindow.h"

#include "platform/peg/tests/PegTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace UIF;

namespace cardtest
{

using kitwindow::look;

class CardDeckTest : public kitwindow::KitWindowTest
{
protected:
    // A deck of n cards, each a panel with a fill (so it has a look), user values 10, 20, ...
    CUIFCardDeck* deck(int n, float minimum, float maximum, float value, int mode = 0)
    {
        model = new CUIFDefaultValueModel;
        model->setMinimum(minimum);
        model->setMaximum(maximum);
        model->setValue(value);
        auto* d = new CUIFCardDeck(10, 10, 100, 50, model.get());
        d->setSelectMode(mode);
        cards.clear();
        for (int i = 0; i < n; ++i)
        {
            auto* card = new CUIFPanel(0, 0, 100, 50);
            auto* look = new CUIFVisualAspect(eVisualNormal);
            look->getFillColor() = CUIFColor(10 * i, 0, 0);
            card->addVisualAspect(look);
            card->setUserValue(10 * (i + 1));
            cards.push_back(card);
            d->addCard(card);
        }
        window->add(d, false);
        return d;
    }
    // The position of the shown card, -1 for none.
    int shown(CUIFCardDeck* d) const
    {
        for (size_t i = 0; i < cards.size(); ++i)
            if (d->getShownCard() && d->getShownCard()->getWidget() == cards[i])
            {
                EXPECT_EQ(cards[i]->getParent(), d);
                return static_cast<int>(i);
            }
        return -1;
    }
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
        {
            kit.queue.timerTick();
            kit.run();
        }
    }

    TUIFRef<CUIFDefaultValueModel> model;
    std::vector<CUIFWidget*> cards;
};

TEST_F(CardDeckTest, EachSelectModeChoosesItsCard)
{
    struct Case
    {
        const char* what;
        int mode, n;
        float minimum, maximum, value;
        int shown;
    };
    const Case cases[] = {
        {"index 1 of 3", 0, 3, 0, 2, 1, 1},
        {"index past the end: the last", 0, 3, 0, 2, 7, 2},
        {"index below the minimum: none", 0, 3, 0, 2, -1, -1},
        {"minimum 1: value 1 is the first", 0, 3, 1, 3, 1, 0},
        {"user value 20", 1, 3, 0, 100, 20, 1},
        {"user value of no card: none", 1, 3, 0, 100, 25, -1},
        {"user value of no card: the first", 2, 3, 0, 100, 25, 0},
        {"proportional half", 3, 5, 0, 100, 50, 2},
        {"proportional whole", 3, 5, 0, 100, 100, 4},
        {"proportional empty range", 3, 5, 7, 7, 99, 0},
    };
    for (const Case& c : cases)
    {
        CUIFCardDeck* d = deck(c.n, c.minimum, c.maximum, c.value, c.mode);
        EXPECT_EQ(shown(d), c.shown) << c.what;
        // The deck shows only with a card.
        EXPECT_EQ(d->isVisible(), c.shown >= 0) << c.what;
        window->remove(d, false);
        delete d;
    }
}

TEST_F(CardDeckTest, AddedCardShowsAtOnceAndValueSwitchesCards)
{
    model = new CUIFDefaultValueModel;
    model->setMaximum(1);
    auto* d = new CUIFCardDeck(10, 10, 100, 50, model.get());
    window->add(d, false);
    EXPECT_FALSE(d->isVisible());
    EXPECT_TRUE(d->mReal.isEmpty());
    auto* first = new CUIFPanel(0, 0, 100, 50);
    first->addVisualAspect(new CUIFVisualAspect(eVisualNormal));
    first->getVisualAspect(eVisualNormal)->getFillColor() = CUIFColor(1, 2, 3);
    d->addCard(first);
    EXPECT_EQ(first->getParent(), d);
    EXPECT_TRUE(first->getStatusFlags() & PegStatus::Visible);
    EXPECT_EQ(d->mReal.left, 10);
    EXPECT_EQ(first->mReal.left, 10);

    auto* second = new CUIFPanel(0, 0, 100, 50);
    second->addVisualAspect(new CUIFVisualAspect(eVisualNormal));
    second->getVisualAspect(eVisualNormal)->getFillColor() = CUIFColor(4, 5, 6);
    d->addCard(second);
    EXPECT_EQ(second->getParent(), nullptr);
    CUIFActionSelectValue(model.get(), 1).execute(nullptr);
    EXPECT_EQ(second->getParent(), d);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_FALSE(first->getStatusFlags() & PegStatus::Visible);

    TUIFRef<CUIFDefaultValueModel> source(new CUIFDefaultValueModel);
    CUIFActionSelectValueFromModel(model.get(), source.get()).execute(nullptr);
    EXPECT_EQ(first->getParent(), d);
    CUIFActionSelectValue(nullptr, 1).execute(nullptr);
    CUIFActionSelectValueFromModel(model.get(), nullptr).execute(nullptr);
    EXPECT_EQ(model->getValue(), 0);
}

TEST_F(CardDeckTest, ControlsStepAndAreDisabledAtTheEnds)
{
    CUIFCardDeck* d = deck(3, 0, 2, 1);
    auto* next = new CUIFActionButton(200, 10, 20, 20);
    auto* previous = new CUIFActionButton(230, 10, 20, 20);
    window->add(next, false);
    window->add(previous, false);
    d->setNextCardItem(next);
    d->setPreviousCardItem(previous);
    EXPECT_TRUE(next->getModel()->isEnabled());
    EXPECT_TRUE(previous->getModel()->isEnabled());

    next->runClickActions();
    EXPECT_EQ(shown(d), 2);
    EXPECT_FALSE(next->getModel()->isEnabled());
    next->runClickActions();
    EXPECT_EQ(model->getValue(), 2);

    previous->runClickActions();
    previous->runClickActions();
    EXPECT_EQ(shown(d), 0);
    EXPECT_FALSE(previous->getModel()->isEnabled());
    EXPECT_TRUE(next->getModel()->isEnabled());
    previous->runClickActions();
    EXPECT_EQ(model->getValue(), 0);

    // Controls only step an index deck.
    d->setSelectMode(1);
    EXPECT_FALSE(d->canShowNext());
    // The deck goes first; its controls then do nothing.
    window->remove(d, false);
    delete d;
    next->runClickActions();
    EXPECT_EQ(model->getValue(), 0);
}

TEST_F(CardDeckTest, SlideShowsAdvanceEverySecondOfVirtualTime)
{
    // Looping over 3 cards with a period of 20 ticks of 50 ms: restarts at the first card.
    CUIFCardDeck* looping = deck(3, 0, 2, 2);
    window->remove(looping, false);
    looping->setLoopingSlideShow(20);
    window->add(looping, false);
    std::vector<int> seen{shown(looping)};
    for (int second = 0; second < 4; ++second)
    {
        ticks(19);
        EXPECT_EQ(shown(looping), seen.back()) << "before second " << second + 1;
        ticks(1);
        seen.push_back(shown(looping));
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 0, 1}));

    // Hidden, it stops; a single run stops at the last card.
    window->remove(looping, false);
    ticks(40);
    EXPECT_EQ(model->getValue(), 1);
    delete looping;
    CUIFCardDeck* single = deck(3, 0, 2, 0);
    window->remove(single, false);
    single->setSingleSlideShow(20);
    window->add(single, false);
    ticks(100);
    EXPECT_EQ(shown(single), 2);
}

TEST_F(CardDeckTest, ChildrenWithTheSameIdSlideToWhereTheNextCardHasThem)
{
    CUIFCardDeck* d = deck(2, 0, 1, 0);
    window->remove(d, false);
    auto* mover = new CUIFActionButton(0, 0, 10, 10, 7);
    auto* target = new CUIFActionButton(40, 20, 10, 10, 7);
    auto* still = new CUIFActionButton(60, 0, 10, 10);
    cards[0]->add(mover, false);
    cards[0]->add(still, false);
    cards[1]->add(target, false);
    d->setLoopingSlideShow(4);
    window->add(d, false);
    const PegRect start = mover->mReal;
    ASSERT_EQ(d->getShownCard()->getMoves().size(), 1u);
    std::vector<int> lefts;
    for (int i = 0; i < 3; ++i)
    {
        ticks(1);
        lefts.push_back(mover->mReal.left - start.left);
        EXPECT_EQ(mover->mReal.top - start.top, 5 * (i + 1));
    }
    EXPECT_EQ(lefts, (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(still->mReal.left, 70);

    // Shown again, every child is back at its start.
    window->remove(d, false);
    window->add(d, false);
    EXPECT_EQ(mover->mReal.left, start.left);
    EXPECT_EQ(mover->mReal.top, start.top);
}

TEST_F(CardDeckTest, PageMatchesTheGoldenPicture)
{
    look(window, eAspectFill, CUIFColor(240, 240, 235), CUIFColor());
    model = new CUIFDefaultValueModel;
    model->setMaximum(2);
    auto* d = new CUIFCardDeck(10, 10, 300, 180, model.get());
    const char* titles[3] = {"Page one", "Page two", "Page three"};
    for (int i = 0; i < 3; ++i)
    {
        auto* page = new CUIFPanel(0, 0, 300, 180);
        look(page, eAspectFrame, CUIFColor(200, 215 - 20 * i, 230), CUIFColor(0, 0, 90));
        auto* title = new CUIFPanel(10, 10, 280, 30);
        look(title, eAspectFill, CUIFColor(0, 0, 90), CUIFColor(), titles[i])
            ->getFixedText()
            ->setColor(CUIFColor(255, 255, 255));
        page->add(title, false);
        for (int b = 0; b <= i; ++b)
        {
            auto* button = new CUIFActionButton(static_cast<int16_t>(10 + 95 * b), 60, 85, 40);
            look(button, eAspectButton, CUIFColor(230, 230, 230), CUIFColor(),
                 b == 0   ? "First"
                 : b == 1 ? "Second"
                          : "Third");
            page->add(button, false);
        }
        d->addCard(page);
    }
    auto* previous = new CUIFActionButton(10, 200, 60, 30);
    look(previous, eAspectButton, CUIFColor(230, 230, 230), CUIFColor(), "<");
    auto* next = new CUIFActionButton(250, 200, 60, 30);
    look(next, eAspectButton, CUIFColor(230, 230, 230), CUIFColor(), ">");
    window->add(previous, false);
    window->add(next, false);
    window->add(d, false);
    d->setPreviousCardItem(previous);
    d->setNextCardItem(next);
    next->runClickActions();
    next->runClickActions();
    flushPendingRedraw();
    kit.pm->draw();
    goldenpicture::expectGoldenPicture(kit.screen.frame(), "card_deck_page");
}

} // namespace cardtest
