/*
 * Converts a point to a graphic screen by its run-time type, else gives null.
 */
#include "io/IOPI/IGraphicScreen.h"

namespace IOPI
{

IGraphicScreen* IGraphicScreen::castFrom(IIOPoint* point)
{
    return dynamic_cast<IGraphicScreen*>(point);
}

} // namespace IOPI
