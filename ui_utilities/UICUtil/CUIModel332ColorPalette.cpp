/*
 * Hands the drawing of a missing bitmap back to the model, which divides the widget's client area
 * into equal cells and paints one colour code in each.
 */
#include "ui_utilities/UICUtil/CUIModel332ColorPalette.h"

#include "platform/peg/PegColor.h"
#include "platform/peg/PegThing.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace UICUtil
{

namespace
{
constexpr int kCells = 16;
} // namespace

CUIModel332ColorPalette::CDrawer::CDrawer(CUIModel332ColorPalette* model) : m_model(model)
{
    TCSI_ASSERT(model != nullptr);
}

void CUIModel332ColorPalette::CDrawer::drawMissing(PegThing* thing)
{
    m_model->drawPalette(thing);
}

CUIModel332ColorPalette::CUIModel332ColorPalette()
{
    m_drawer = new CDrawer(this);
}

void CUIModel332ColorPalette::drawPalette(PegThing* widget)
{
    if (widget == nullptr)
        return;
    const PegRect& client = widget->mClient;
    // Integer division drops the remainder: a width of 170 gives cells of 10 and leaves the last
    // 10 at the right unpainted; a width below 16 gives cells of width 0.
    const int width = client.width() / kCells;
    const int height = client.height() / kCells;
    uint16_t code = 0;
    for (int row = 0; row < kCells; ++row)
        for (int column = 0; column < kCells; ++column, ++code)
        {
            const int left = client.left + column * width;
            const int top = client.top + row * height;
            widget->drawRectangle(PegRect(left, top, left + width, top + height),
                                  PegColor(0, code, PegColor::Fill));
        }
}

} // namespace UICUtil
