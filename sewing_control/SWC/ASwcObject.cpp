/*
 * Deletes the objects of a list through their virtual destructor, then empties the list.
 */
#include "sewing_control/SWC/ASwcObject.h"

namespace SWC
{

void deleteSwcObjects(std::vector<ASwcObject*>* objects)
{
    if (objects == nullptr)
        return;
    for (ASwcObject*& object : *objects)
    {
        // Set to null at once, so the list holds no dangling pointer while later destructors run.
        delete object;
        object = nullptr;
    }
    objects->clear();
}

} // namespace SWC
