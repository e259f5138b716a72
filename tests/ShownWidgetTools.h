// Where a road touches a key of the machine's screen that it knows by name: the key as the user
// sees it, found in the tree that is on the screen. Window thread.
#pragma once

#include "platform/peg/PegThing.h"
#include "ui_framework/UIF/CUIFCardDeck.h"
#include "ui_framework/UIF/CUIFWidget.h"
#include "ui_utilities/UICUtil/UICUtilWindowRoot.h"

#include <cstring>
#include <vector>

namespace t52process
{

// The index of a deck's shown card (-1: none shown).
inline int shownCardIndex(UIF::CUIFCardDeck* deck)
{
    const auto& cards = deck->getCards();
    for (size_t i = 0; i < cards.size(); ++i)
        if (cards[i] == deck->getShownCard())
            return static_cast<int>(i);
    return -1;
}

// Visits every thing on the screen (in the tree below the window root, it and every widget above
// it visible) in drawing order: later children are drawn over earlier ones, so they come later.
template <typename Visit> void forEachShown(Visit visit)
{
    std::vector<PegThing*> open{UICUtil::getWindowRoot()};
    while (!open.empty())
    {
        PegThing* thing = open.back();
        open.pop_back();
        auto* widget = dynamic_cast<UIF::CUIFWidget*>(thing);
        if (widget != nullptr && !widget->isVisible())
            continue;
        visit(thing);
        std::vector<PegThing*> children;
        for (PegThing* child = thing->getFirstChild(); child; child = child->getNext())
            children.push_back(child);
        open.insert(open.end(), children.rbegin(), children.rend());
    }
}

// The centre, in the machine screen's coordinates, of the last widget named name that is on the
// screen; the last is the one drawn over the others. (-1, -1) when none is shown.
inline PegPoint shownWidgetCentre(const char* name)
{
    PegPoint at{-1, -1};
    const PegRect& root = UICUtil::getWindowRoot()->mReal;
    forEachShown([&](PegThing* thing) {
        auto* widget = dynamic_cast<UIF::CUIFWidget*>(thing);
        if (widget != nullptr && widget->getName() != nullptr &&
            std::strcmp(widget->getName(), name) == 0)
            at = PegPoint{
                static_cast<int16_t>((widget->mReal.left + widget->mReal.right) / 2 - root.left),
                static_cast<int16_t>((widget->mReal.top + widget->mReal.bottom) / 2 - root.top)};
    });
    return at;
}

} // namespace t52process
