// A graphic screen point. No point of this system implements it.
#pragma once

#include "io/IOPI/IIOPoint.h"

#include <cstdint>

namespace IOPI
{

class IGraphicScreen : public IIOPoint
{
public:
    static IGraphicScreen* castFrom(IIOPoint* point);

    virtual bool getSize(uint32_t& width, uint32_t& height) = 0;
    virtual bool update(const void* frame, uint32_t length) = 0;
};

} // namespace IOPI
