// A walk over designs.
#pragma once

#include "embroidery/UEPI/IRCIterator.h"

namespace UEPI
{

class IDesign;

class IDesignIterator : public IRCIterator
{
public:
    ~IDesignIterator() override = default;
    void destroy() override = 0;
    virtual int getCount() = 0;
    virtual IDesign* current() = 0;
    // Must give null at the end: ICombinedDesign::findDesign and getDesign have no other sign to
    // stop on.
    virtual IDesign* next() = 0;
};

} // namespace UEPI
