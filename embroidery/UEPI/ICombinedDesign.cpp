/*
 * Gives default look-ups by id and by place, each walking a fresh iterator from the first element.
 * A missing iterator counts as an empty list and gives null.
 */
#include "embroidery/UEPI/ICombinedDesign.h"

#include "embroidery/UEPI/IStopLayer.h"

namespace UEPI
{

IDesign* ICombinedDesign::findDesign(int id)
{
    CIteratorAccess<IDesignIterator> designs = createDesignIterator();
    if (designs.get() == nullptr)
        return nullptr;
    while (IDesign* design = designs->next())
    {
        if (design->getId() == id)
            return design;
    }
    return nullptr;
}

IDesign* ICombinedDesign::getDesign(unsigned short index)
{
    CIteratorAccess<IDesignIterator> designs = createDesignIterator();
    if (designs.get() == nullptr)
        return nullptr;
    IDesign* design = designs->next();
    // The first next above gave place 0, so index 2 takes two more steps. The null test ends the
    // walk early when the index lies past the end.
    for (unsigned i = 0; i < index && design != nullptr; ++i)
        design = designs->next();
    return design;
}

IStopLayer* ICombinedDesign::getStopLayer(unsigned short index)
{
    // The iterator of the combined design itself is used, so the index runs on across its designs
    // instead of starting again in each.
    CIteratorAccess<IStopLayerIterator> layers = createStopLayerIterator();
    if (layers.get() == nullptr)
        return nullptr;
    IStopLayer* layer = layers->next();
    for (unsigned i = 0; i < index && layer != nullptr; ++i)
        layer = layers->next();
    return layer;
}

} // namespace UEPI
