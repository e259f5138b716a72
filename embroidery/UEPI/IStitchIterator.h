// A walk over stitch nodes. A fresh iterator's first next (or current) shows the first node;
// nextWithInfo hands the stitch data out as signed byte displacements, each with the function
// of the step, and reports the end once with (0, 0, end of data).
#pragma once

#include "embroidery/UEPI/IRCIterator.h"

namespace UEPI
{

class IStitchCoord;

class IStitchIterator : public IRCIterator
{
public:
    ~IStitchIterator() override = default;
    void destroy() override = 0;
    // The number of elements from the start, whatever the position.
    virtual int getCount() = 0;
    // The element at the position without moving; null at the end.
    virtual IStitchCoord* current() = 0;
    // The element at the position, then moves on; null at the end.
    virtual IStitchCoord* next() = 0;
    // False once the end was reported; the outputs are then unchanged.
    virtual bool nextWithInfo(char& dx, char& dy, int& function) = 0;
};

} // namespace UEPI
