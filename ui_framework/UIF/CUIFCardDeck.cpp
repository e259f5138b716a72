// The card deck's choice of card, its controls, its slide show and the two select actions.
#include "ui_framework/UIF/CUIFCardDeck.h"

#include "serialisation/TCSI/assertionFailed.h"
#include "ui_framework/UIF/CUIFDefaultValueModel.h"
#include "ui_framework/UIF/UIFKit.h"

#include <algorithm>

namespace UIF
{

// Shows one card at a time, chosen by the value of a model, and can run through the cards on a
// timer. Controls and slide show never pick a card themselves: they set the model's value, and
// modelChanged has chooseCard find the card and swaps the deck's child. The code after setValue in
// message works on m_shown, so it counts on modelChanged having run by then. The slide-show
// setters only store their settings; the show message starts the timers and the hide message stops
// them. Moves belong to the card on show and are worked out once per card by prepareMoves.
CUIFCardDeck::CChildMove::CChildMove(PegThing* child_, int16_t dx_, int16_t dy_, int steps_)
    : steps(steps_), child(child_), dx(dx_), dy(dy_)
{
    TCSI_ASSERT_TEXT(child != nullptr, "card deck child move without its child");
    // Every step is measured from this rectangle, not from the last position, so rounding does not
    // add up.
    start = child->mReal;
}

void CUIFCardDeck::CChildMove::step()
{
    // After the last step the count starts over, so the following call makes step 1 again.
    if (count >= steps)
        count = 0;
    if (steps <= 0)
        return;
    ++count;
    // Offsets are cut to whole pixels: dx = 10 over 4 steps gives 2, 5, 7 and 10. The last step
    // lands exactly on the full distance.
    const int x = static_cast<int>(static_cast<float>(dx) * count / steps);
    const int y = static_cast<int>(static_cast<float>(dy) * count / steps);
    if (x == 0 && y == 0)
        return;
    PegRect moved = start;
    moved.shift(x, y);
    if (moved.left == child->mReal.left && moved.top == child->mReal.top)
        return;
    // Invalidating before and after the resize covers both the place the child leaves and the
    // place it takes.
    child->invalidate(child->mClip);
    child->resize(moved);
    child->invalidate(child->mClip);
}

void CUIFCardDeck::CChildMove::restore()
{
    // The count goes back to zero even when the child already lies at its start and nothing else
    // is done.
    count = 0;
    const PegRect& r = child->mReal;
    if (r.left == start.left && r.top == start.top && r.right == start.right &&
        r.bottom == start.bottom)
        return;
    const bool shown = child->isVisible();
    if (shown)
        child->invalidate(child->mClip);
    child->resize(start);
    if (shown)
        child->invalidate(child->mClip);
}

CUIFCardDeck::CCard::~CCard()
{
    for (CChildMove* move : m_moves)
        delete move;
    // The field is read directly because getWidget would make a widget just to delete it.
    if (!m_widget)
        return;
    // The widget leaves its parent first, so the parent keeps no pointer to a deleted child.
    if (PegThing* parent = m_widget->getParent())
        parent->remove(m_widget, false);
    delete m_widget;
}

// A card built from a user value alone must override this, because the deck uses the result of
// getWidget unchecked.
CUIFWidget* CUIFCardDeck::CCard::makeWidget() const
{
    TCSI_FAIL("a card without a widget has none to make");
    return nullptr;
}

void CUIFCardDeck::CCard::prepareMoves(CCard* next, int ticks)
{
    if (m_prepared)
        return;
    // Set before next is checked, so a card without a successor also counts as prepared and is not
    // searched again.
    m_prepared = true;
    if (!next)
        return;
    // This makes the next card's widget if it does not exist yet, ahead of its being shown.
    const CUIFWidget* other = next->getWidget();
    for (PegThing* mine = m_widget->getFirstChild(); mine; mine = mine->getNext())
    {
        // Id 0 does not identify a child, so such children never slide. Only direct children are
        // compared, and the first with the same id is taken.
        if (mine->getId() == 0)
            continue;
        PegThing* same = other->getFirstChild();
        while (same && same->getId() != mine->getId())
            same = same->getNext();
        if (!same)
            continue;
        // Where the namesake lies, seen from this card's widget.
        PegRect target = same->mReal;
        // Takes out the distance between the two widgets. If this one starts at 0, the other at
        // 100 and the namesake at 130, the target is 30; a child at 10 then gets dx = 20.
        target.shift(m_widget->mReal.left - other->mReal.left,
                     m_widget->mReal.top - other->mReal.top);
        m_moves.push_back(new CChildMove(mine, static_cast<int16_t>(target.left - mine->mReal.left),
                                         static_cast<int16_t>(target.top - mine->mReal.top),
                                         ticks));
    }
}

CUIFCardDeck::CUIFCardDeck(int16_t x, int16_t y, uint16_t width, uint16_t height, uint16_t id,
                           uint16_t style)
    : CUIFCardDeck(x, y, width, height, new CUIFDefaultValueModel, id, style)
{
}

CUIFCardDeck::CUIFCardDeck(int16_t x, int16_t y, uint16_t width, uint16_t height,
                           CUIFValueModel* model, uint16_t id, uint16_t style)
    : CUIFWidget(x, y, width, height, id, style)
{
    setStatusFlags(kPaintsUnderlay);
    swapModel(m_model, model);
}

CUIFCardDeck::~CUIFCardDeck()
{
    CScrollItem::drop(m_nextItem);
    CScrollItem::drop(m_previousItem);
    // The shown widget leaves the deck before the cards are deleted, since each card deletes its
    // own widget.
    if (m_shown)
        remove(m_shown->getWidget(), false);
    m_shown = nullptr;
    // The list is emptied before the first delete, so code that looks at the deck meanwhile finds
    // no half-deleted cards.
    for (CCard* card : std::exchange(m_cards, {}))
        delete card;
    swapModel<CUIFValueModel>(m_model, nullptr);
}

void CUIFCardDeck::setModel(CUIFValueModel* model)
{
    swapModel(m_model, model);
}

void CUIFCardDeck::addCard(CUIFWidget* widget)
{
    addCard(new CCard(widget));
}

void CUIFCardDeck::addCard(CCard* card)
{
    m_cards.push_back(card);
    // The choice is made again after each card. In mode 0 with minimum 0 and value 2, the first
    // three additions show each new card in turn, so their widgets are made too.
    modelChanged(m_model);
}

void CUIFCardDeck::setLoopingSlideShow(int ticks)
{
    m_slideShow = true;
    m_singleRun = false;
    m_period = ticks;
}

void CUIFCardDeck::setSingleSlideShow(int ticks)
{
    m_slideShow = true;
    m_singleRun = true;
    m_period = ticks;
}

// Stepping exists only in mode 0 and goes by the model's range, not the number of cards. In the
// other modes both controls are disabled and a single slide show stops at its first tick.
bool CUIFCardDeck::canShowNext()
{
    return m_selectMode == 0 && m_model && m_model->getValue() < m_model->getMaximum();
}

bool CUIFCardDeck::canShowPrevious()
{
    return m_selectMode == 0 && m_model && m_model->getValue() > m_model->getMinimum();
}

void CUIFCardDeck::showNext()
{
    if (canShowNext())
        m_model->setValue(m_model->getValue() + 1);
}

void CUIFCardDeck::showPrevious()
{
    if (canShowPrevious())
        m_model->setValue(m_model->getValue() - 1);
}

void CUIFCardDeck::updateItem(CScrollItem* item, bool canGo)
{
    if (item && m_model && item->getWidget()->getModel())
        item->getWidget()->getModel()->setEnabled(canGo);
}

void CUIFCardDeck::setNextCardItem(CUIFWidget* widget)
{
    CScrollItem::replace(m_nextItem, this, widget, &CUIFCardDeck::showNext);
    // Sets the new control's state at once instead of waiting for the next model change.
    updateItem(m_nextItem, canShowNext());
}

void CUIFCardDeck::setPreviousCardItem(CUIFWidget* widget)
{
    CScrollItem::replace(m_previousItem, this, widget, &CUIFCardDeck::showPrevious);
    updateItem(m_previousItem, canShowPrevious());
}

// Callers must have checked m_model. A null result means that no card is shown.
CUIFCardDeck::CCard* CUIFCardDeck::chooseCard()
{
    const int n = static_cast<int>(m_cards.size());
    const float v = m_model->getValue();
    switch (m_selectMode)
    {
    case 0:
    {
        int i = static_cast<int>(v);
        // With minimum 5 and three cards, 5, 6 and 7 give the cards in order and 9 gives the last.
        // A value below the minimum gives none, and so does an empty deck.
        const int m = static_cast<int>(m_model->getMinimum());
        if (i >= m + n)
            i = m + n - 1;
        return i >= m && i - m < n ? m_cards[static_cast<size_t>(i - m)] : nullptr;
    }
    case 1:
    case 2:
    {
        // The comparison is exact, and the first of several equal cards wins. getUserValue does
        // not make a widget, so searching leaves unseen cards unmade.
        for (CCard* card : m_cards)
            if (card->getUserValue() == v)
                return card;
        return m_selectMode == 2 && n > 0 ? m_cards.front() : nullptr;
    }
    case 3:
    {
        // With five cards and a range of 0 to 100, 50 gives 4 * 50 / 100 = card 2 and 99 still
        // gives card 3; only 100 reaches card 4. An empty range picks the first card and avoids
        // dividing by zero.
        const float low = m_model->getMinimum(), range = m_model->getMaximum() - low;
        const int k = range <= 0 ? 0 : static_cast<int>((n - 1) * (v - low) / range);
        return k >= 0 && k < n ? m_cards[static_cast<size_t>(k)] : nullptr;
    }
    default:
        return nullptr;
    }
}

void CUIFCardDeck::modelChanged(CUIFModel* model)
{
    if (!m_model)
        return;
    CCard* chosen = chooseCard();
    if (chosen != m_shown)
    {
        if (m_shown)
            remove(m_shown->getWidget(), false);
        if (chosen)
            add(chosen->getWidget(), false);
        m_shown = chosen;
    }
    // Done even when the card stays the same, since the model's limits may have changed.
    updateItem(m_previousItem, canShowPrevious());
    updateItem(m_nextItem, canShowNext());
    CUIFWidget::modelChanged(model);
}

bool CUIFCardDeck::isVisible()
{
    return CUIFWidget::isVisible() && m_shown && !m_shown->getWidget()->isTransparentLook();
}

void CUIFCardDeck::drawContent() {}

void CUIFCardDeck::drawBackground()
{
    if (!m_shown || m_shown->getWidget()->isSeeThrough())
        CUIFWidget::drawBackground();
}

void CUIFCardDeck::prepareTransition()
{
    // Asks the base's visibility, not the deck's own, so a shown card with a transparent look is
    // prepared too.
    if (!m_shown || !m_slideShow || !CUIFWidget::isVisible() || m_shown->isPrepared())
        return;
    // m_shown always comes from m_cards, so the search finds it and at + 1 is valid. A lone card
    // is its own successor, and its moves have no distance.
    const auto at = std::find(m_cards.begin(), m_cards.end(), m_shown);
    CCard* next = at + 1 != m_cards.end() ? *(at + 1) : m_cards.front();
    m_shown->prepareMoves(next, m_period);
}

void CUIFCardDeck::restoreAll()
{
    for (CCard* card : m_cards)
        for (CChildMove* move : card->getMoves())
            move->restore();
}

int CUIFCardDeck::message(const PegMessage& msg)
{
    if (!m_model)
        return CUIFWidget::message(msg);
    switch (msg.type)
    {
    case ePegMsgHide:
    {
        const int result = CUIFWidget::message(msg);
        if (m_slideShow)
        {
            stopTimer(kSlideTimer);
            stopTimer(kMoveTimer);
        }
        return result;
    }
    case ePegMsgShow:
    {
        const int result = CUIFWidget::message(msg);
        if (m_slideShow)
        {
            startTimer(kSlideTimer, m_period, m_period);
            // Hiding stops the timers but leaves children where they were, so they are put back
            // before the show starts. A looping show also returns to the minimum, while a single
            // run goes on from the current value.
            restoreAll();
            if (!m_singleRun)
                m_model->setValue(m_model->getMinimum());
            prepareTransition();
            const bool moves = std::any_of(m_cards.begin(), m_cards.end(),
                                           [](CCard* c) { return !c->getMoves().empty(); });
            if (moves)
                startTimer(kMoveTimer, 1, 1);
        }
        return result;
    }
    case ePegMsgPointerMove:
    {
        const int result = CUIFWidget::message(msg);
        if (m_shown)
            m_shown->getWidget()->message(msg);
        return result;
    }
    case ePegMsgTimer:
        if (msg.param == kSlideTimer)
        {
            if (!m_slideShow)
                return 0;
            if (m_singleRun)
            {
                if (canShowNext())
                {
                    showNext();
                    prepareTransition();
                }
                else
                {
                    stopTimer(kSlideTimer);
                    stopTimer(kMoveTimer);
                }
            }
            else if (canShowNext())
            {
                showNext();
                // Nothing is prepared here on reaching the last value, as the next tick goes back
                // to the minimum instead of forward.
                if (canShowNext())
                    prepareTransition();
            }
            else
            {
                m_model->setValue(m_model->getMinimum());
                prepareTransition();
            }
            // Runs after the value has changed, so the card now on show begins its slide at step 1
            // with the next move tick.
            if (m_shown)
                for (CChildMove* move : m_shown->getMoves())
                    move->count = 0;
            return 0;
        }
        if (msg.param == kMoveTimer)
        {
            // The move timer fires every tick and each move has m_period steps, so a slide fills
            // one period: 40 pixels over 20 ticks is 2 pixels a tick.
            if (m_slideShow && m_shown)
                for (CChildMove* move : m_shown->getMoves())
                    move->step();
            return 0;
        }
        return CUIFWidget::message(msg);
    default:
        return CUIFWidget::message(msg);
    }
}

void CUIFActionSelectValue::execute(CUIFWidget*)
{
    if (m_model)
        m_model->setValue(m_value);
}

void CUIFActionSelectValueFromModel::execute(CUIFWidget*)
{
    // The source is read when the action runs, so the target gets its value at that moment, not
    // the one at construction.
    if (m_target && m_source)
        m_target->setValue(m_source->getValue());
}

} // namespace UIF
