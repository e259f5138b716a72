// A walk over colour blocks; selectByThreads computes the order in which blocks with equal
// threads can follow each other.
#pragma once

#include "embroidery/UEPI/IRCIterator.h"

#include <vector>

namespace UEPI
{

class IStopLayer;

class IStopLayerIterator : public IRCIterator
{
public:
    ~IStopLayerIterator() override = default;
    void destroy() override = 0;
    virtual int getCount() = 0;
    virtual bool selectByThreads(std::vector<int>& order) = 0;
    virtual IStopLayer* current() = 0;
    virtual IStopLayer* next() = 0;
};

} // namespace UEPI
