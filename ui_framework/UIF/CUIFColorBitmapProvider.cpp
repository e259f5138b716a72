/*
 * Draws a framed, filled rectangle where a picture would go, computing its place from the thing's
 * client area at each draw, so it follows a change of that area.
 */
#include "ui_framework/UIF/CUIFColorBitmapProvider.h"

#include "platform/peg/PegThing.h"

namespace UIF
{

CUIFColorBitmapProvider::CUIFColorBitmapProvider(const CUIFColor& fill, const CUIFColor& frame,
                                                 const CUIFPlacement& placement)
    : m_placement(placement), m_fill(fill), m_frame(frame)
{
}

void CUIFColorBitmapProvider::drawMissing(PegThing* thing)
{
    if (!thing)
        return;
    const PegRect rect = m_placement.computeRect(thing->mClient, m_width, m_height, nullptr);
    thing->drawRectangle(rect, PegColor(m_frame.getRGB565(), m_fill.getRGB565(), PegColor::Fill));
}

} // namespace UIF
