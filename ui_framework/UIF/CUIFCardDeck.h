// The card deck: a stack of cards, each a widget, of which exactly the one the selector model
// chooses is shown (the only card widget that is a child of the deck). Select modes: 0 the
// value is an index from the model's minimum, 1 the card whose widget's user value equals the
// value, 2 as 1 falling back to the first card, 3 the value's proportion of the model's range.
// Next and previous controls step the value and are disabled at the ends. As a slide show the
// deck advances on timer 1 every period, looping or once, and slides the children that the
// shown card and the next one share by id on timer 2, one step a tick.
//
// CUIFActionSelectValue and CUIFActionSelectValueFromModel are the actions that switch decks
// (pages): a fixed value, or another model's value. Window thread only.
#pragma once

#include "ui_framework/UIF/CUIFValueModel.h"
#include "ui_framework/UIF/CUIFWidget.h"
#include "ui_framework/UIF/TUIFStepControl.h"

#include <vector>

namespace UIF
{

class CUIFCardDeck : public CUIFWidget
{
public:
    static constexpr uint16_t kSlideTimer = 1;
    static constexpr uint16_t kMoveTimer = 2;

    // One child that slides during a slide-show period from its start rectangle by (dx, dy).
    struct CChildMove
    {
        // A null child is a broken invariant.
        CChildMove(PegThing* child, int16_t dx, int16_t dy, int steps);
        // One step along the way; past the last step it starts again.
        void step();
        // Back at the start rectangle.
        void restore();

        int count = 0;
        int steps;
        PegRect start;
        PegThing* child;
        int16_t dx;
        int16_t dy;
    };

    // A card and its widget. A card may be made before its widget, which it then makes the first
    // time the widget is asked for (shown, dumped, looked into): a window's decks show one card
    // of many, and the others need not exist until then. Its user value is known before.
    class CCard
    {
    public:
        explicit CCard(CUIFWidget* widget) : m_widget(widget) {}
        virtual ~CCard();
        CCard(const CCard&) = delete;
        CCard& operator=(const CCard&) = delete;

        // Once per card: the moves of this card's children that have a namesake by id in the
        // next card's widget, from where they are to where the namesake lies.
        void prepareMoves(CCard* next, int ticks);
        // The card's widget, made now when it is not yet (const, as the deck's readers ask).
        CUIFWidget* getWidget() const
        {
            if (!m_widget)
                m_widget = makeWidget();
            return m_widget;
        }
        bool isWidgetMade() const { return m_widget != nullptr; }
        // The user value the deck chooses by (select modes 1 and 2), without making the widget.
        float getUserValue() const { return m_widget ? m_widget->getUserValue() : m_userValue; }
        bool isPrepared() const { return m_prepared; }
        std::vector<CChildMove*>& getMoves() { return m_moves; }

    protected:
        // A card whose widget, with this user value, makeWidget makes when first asked for.
        explicit CCard(float userValue) : m_userValue(userValue) {}
        // The widget of a card made without one; the base has none to make.
        virtual CUIFWidget* makeWidget() const;

    private:
        bool m_prepared = false;
        std::vector<CChildMove*> m_moves;
        mutable CUIFWidget* m_widget = nullptr;
        float m_userValue = 0.0f;
    };

    // A next or previous control: a click action of its widget.
    using CScrollItem = TUIFStepControl<CUIFCardDeck>;

    CUIFCardDeck(int16_t x, int16_t y, uint16_t width, uint16_t height, uint16_t id = 0,
                 uint16_t style = 0);
    CUIFCardDeck(int16_t x, int16_t y, uint16_t width, uint16_t height, CUIFValueModel* model,
                 uint16_t id = 0, uint16_t style = 0);
    ~CUIFCardDeck() override;

    int message(const PegMessage& msg) override;
    CUIFPresentationModel* getModel() override { return m_model; }
    int getWidgetType() override { return eWidgetCardDeck; }
    // Only with a shown card that has a look of its own.
    bool isVisible() override;
    void drawContent() override;
    // Only where no card covers the deck.
    void drawBackground() override;
    // Chooses the card, then updates the controls and repaints.
    void modelChanged(CUIFModel* model) override;

    void addCard(CUIFWidget* widget);
    // Adds a card, which the deck owns from here; its widget is made when the deck shows it.
    void addCard(CCard* card);
    void setModel(CUIFValueModel* model);
    CUIFValueModel* getValueModel() const { return m_model; }
    void setSelectMode(int mode) { m_selectMode = mode; }
    void setLoopingSlideShow(int ticks);
    void setSingleSlideShow(int ticks);
    bool canShowNext();
    bool canShowPrevious();
    void showNext();
    void showPrevious();
    void setNextCardItem(CUIFWidget* widget);
    void setPreviousCardItem(CUIFWidget* widget);

    // The card on show (null: none) and the cards in order.
    CCard* getShownCard() const { return m_shown; }
    const std::vector<CCard*>& getCards() const { return m_cards; }

private:
    CCard* chooseCard();
    void prepareTransition();
    void restoreAll();
    // The control's model enabled while the deck can go its way.
    void updateItem(CScrollItem* item, bool canGo);

    int m_period = 0;
    bool m_slideShow = false;
    bool m_singleRun = false;
    int m_selectMode = 0;
    std::vector<CCard*> m_cards;
    CCard* m_shown = nullptr;
    CScrollItem* m_nextItem = nullptr;
    CScrollItem* m_previousItem = nullptr;
    CUIFValueModel* m_model = nullptr;
};

// Sets a value model to a fixed value.
class CUIFActionSelectValue : public IUIFActionCB
{
public:
    CUIFActionSelectValue(CUIFValueModel* model, float value) : m_value(value), m_model(model) {}
    void execute(CUIFWidget* source) override;
    CUIFValueModel* getModel() const { return m_model.get(); }
    float getValue() const { return m_value; }

private:
    float m_value;
    TUIFRef<CUIFValueModel> m_model;
};

// Sets the target model to the source model's value.
class CUIFActionSelectValueFromModel : public IUIFActionCB
{
public:
    CUIFActionSelectValueFromModel(CUIFValueModel* target, CUIFValueModel* source)
        : m_target(target), m_source(source)
    {
    }
    void execute(CUIFWidget* source) override;

private:
    TUIFRef<CUIFValueModel> m_target;
    TUIFRef<CUIFValueModel> m_source;
};

} // namespace UIF
