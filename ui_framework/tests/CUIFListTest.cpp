// Lists on the kit: the window of values over the model, the step, items past the maximum, the
// scroll controls and a change while hidden.
#include "ui_framework/UIF/CUIFList.h"

#include "ui_framework/UIF/CUIFButton.h"
#include "ui_framework/UIF/CUIFDefaultValueModel.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_framework/UIF/UIFKit.h"
#include "ui_framework/tests/KitWindow.h"

#include "platform/peg/tests/PegTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace UIF;

namespace listtest
{

class ListTest : public kitwindow::KitWindowTest
{
protected:
    // A list of n items (buttons 20 high) over minimum..maximum with the value, and its two
    // controls; shown unless asked.
    CUIFList* list(int n, float minimum, float maximum, float value, int step = 1,
                   bool shown = true)
    {
        model = new CUIFDefaultValueModel;
        model->setMinimum(minimum);
        model->setMaximum(maximum);
        model->setValue(value);
        auto* l = new CUIFList(10, 10, 100, static_cast<uint16_t>(20 * n), model.get());
        l->setScrollStep(step);
        items.clear();
        for (int i = 0; i < n; ++i)
        {
            auto* item = new CUIFActionButton(0, static_cast<int16_t>(20 * i), 100, 20);
            items.push_back(item);
            l->addItem(item);
        }
        forward = new CUIFActionButton(120, 10, 20, 20);
        back = new CUIFActionButton(120, 40, 20, 20);
        window->add(forward, false);
        window->add(back, false);
        l->setScrollForwardItem(forward);
        l->setScrollBackItem(back);
        if (shown)
            window->add(l, false);
        return l;
    }
    // The values the items show ("12*" when highlighted, "-" when the item has no model).
    std::string shown(CUIFList* l) const
    {
        std::string out;
        for (size_t i = 0; i < items.size(); ++i)
        {
            if (!out.empty())
                out += " ";
            if (!items[i]->getModel() || items[i]->mReal.isEmpty())
                out += "-";
            else
                out += std::to_string(l->getFirstValue() + static_cast<int>(i)) +
                       (items[i]->getModel()->isHighlighted() ? "*" : "");
        }
        return out;
    }
    // The controls: "hidden", "enabled" or "disabled".
    static std::string state(CUIFActionButton* control)
    {
        CUIFPresentationModel* m = control->getModel();
        return !m->isVisible() ? "hidden" : m->isEnabled() ? "enabled" : "disabled";
    }

    TUIFRef<CUIFDefaultValueModel> model;
    std::vector<CUIFActionButton*> items;
    CUIFActionButton* forward = nullptr;
    CUIFActionButton* back = nullptr;
};

TEST_F(ListTest, WindowFollowsTheValueInSteps)
{
    CUIFList* l = list(5, 0, 20, 12);
    EXPECT_EQ(shown(l), "8 9 10 11 12*");
    EXPECT_EQ(state(back), "enabled");
    EXPECT_EQ(state(forward), "enabled");

    window->remove(l, false);
    delete l;
    l = list(5, 0, 20, 12, 5);
    EXPECT_EQ(shown(l), "10 11 12* 13 14");

    // A click on an item selects its value; the window stays.
    items[4]->runClickActions();
    EXPECT_EQ(model->getValue(), 14);
    EXPECT_EQ(shown(l), "10 11 12 13 14*");
}

TEST_F(ListTest, ScrollingStopsAtTheEndsAndLeavesValuesPastTheMaximumUnshown)
{
    CUIFList* l = list(5, 0, 6, 0, 5);
    EXPECT_EQ(shown(l), "0* 1 2 3 4");
    EXPECT_EQ(state(back), "disabled");
    forward->runClickActions();
    EXPECT_EQ(shown(l), "5 6 - - -");
    EXPECT_EQ(state(forward), "disabled");
    EXPECT_EQ(state(back), "enabled");
    // Past the end a click on an empty item does nothing.
    items[3]->runClickActions();
    EXPECT_EQ(model->getValue(), 0);
    forward->runClickActions();
    EXPECT_EQ(l->getFirstValue(), 5);
    back->runClickActions();
    EXPECT_EQ(shown(l), "0* 1 2 3 4");

    // The maximum drops below the window: back to the start.
    forward->runClickActions();
    model->setMaximum(3);
    EXPECT_EQ(l->getFirstValue(), 0);
    EXPECT_EQ(shown(l), "0* 1 2 3 -");
    // All of it fits: both controls hidden.
    EXPECT_EQ(state(back), "hidden");
    EXPECT_EQ(state(forward), "hidden");
}

TEST_F(ListTest, ChangeWhileHiddenIsAppliedWhenShown)
{
    CUIFList* l = list(3, 0, 10, 0);
    EXPECT_EQ(shown(l), "0* 1 2");
    window->remove(l, false);
    model->setValue(9);
    EXPECT_EQ(l->getFirstValue(), 0);
    window->add(l, false);
    EXPECT_EQ(shown(l), "7 8 9*");
}

} // namespace listtest
