// The common root of the sewing controller's objects (axes, drives, workers, operations,
// observers, the owners of statecharts): an owner keeps objects of any of these kinds in one
// list and deletes them through this base.
#pragma once

#include <vector>

namespace SWC
{

class ASwcObject
{
public:
    virtual ~ASwcObject() = default;
};

// Deletes every non-null entry in list order, then empties the list; a null list does nothing.
void deleteSwcObjects(std::vector<ASwcObject*>* objects);

} // namespace SWC
