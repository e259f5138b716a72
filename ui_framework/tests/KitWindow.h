// The widgets' tests on the kit: a fixture with a window panel on the kit's presentation manager,
// no redraw left over from another test either side, and a look made in one call.
#pragma once

#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_framework/UIF/CUIFSimpleTextProvider.h"
#include "ui_framework/UIF/UIFKit.h"

#include "platform/peg/PegDefaultFonts.h"
#include "platform/peg/tests/PegTestSupport.h"

#include <gtest/gtest.h>

namespace kitwindow
{

class KitWindowTest : public ::testing::Test
{
protected:
    KitWindowTest() = default;
    KitWindowTest(int16_t x, int16_t y, uint16_t width, uint16_t height)
        : m_x(x), m_y(y), m_width(width), m_height(height)
    {
    }
    void SetUp() override
    {
        UIF::flushPendingRedraw();
        window = new UIF::CUIFPanel(m_x, m_y, m_width, m_height);
        kit.pm->add(window, false);
    }
    void TearDown() override { UIF::flushPendingRedraw(); }

    PegKit kit;
    UIF::CUIFPanel* window = nullptr;

private:
    int16_t m_x = 0;
    int16_t m_y = 0;
    uint16_t m_width = 320;
    uint16_t m_height = 240;
};

// A normal look of the kind and colours, with a text in the default font 2 when given.
inline UIF::CUIFVisualAspect* look(UIF::CUIFWidget* w, int kind, const UIF::CUIFColor& fill,
                                   const UIF::CUIFColor& frame, const char* text = nullptr)
{
    auto* a = new UIF::CUIFVisualAspect(UIF::eVisualNormal);
    a->getKind() = kind;
    a->getFillColor() = fill;
    a->getFrameColor() = frame;
    if (text)
    {
        UIF::TUIFRef<UIF::IUIFTextProvider> provider(new UIF::CUIFSimpleTextProvider(text, false));
        UIF::TUIFRef<UIF::CUIFTextDescriptor> d(new UIF::CUIFTextDescriptor());
        d->setText(provider.get(), UIF::CUIFPlacement(), UIF::CUIFColor(0, 0, 0),
                   pegDefaultFont(2));
        a->setFixedTextDescriptor(d.get());
    }
    w->addVisualAspect(a);
    return a;
}

} // namespace kitwindow
