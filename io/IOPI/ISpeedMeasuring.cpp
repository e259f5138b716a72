/*
 * Casts a point to a speed sensor and follows getDelegate one step; the delegate's own delegate is
 * not asked.
 */
#include "io/IOPI/ISpeedMeasuring.h"

namespace IOPI
{

ISpeedMeasuring* ISpeedMeasuring::castFrom(IIOPoint* point)
{
    auto* speed = dynamic_cast<ISpeedMeasuring*>(point);
    if (speed == nullptr)
        return nullptr;
    ISpeedMeasuring* delegate = speed->getDelegate();
    return delegate != nullptr ? delegate : speed;
}

} // namespace IOPI
