// The window table of the encoder manager as others may ask it: a window's limits and length by
// name. One instance at a time registers itself on construction (a second is a broken
// invariant) and leaves on destruction.
#pragma once

#include <string>

namespace UMSI
{

class IWindowData
{
public:
    IWindowData();
    virtual ~IWindowData();
    IWindowData(const IWindowData&) = delete;
    IWindowData& operator=(const IWindowData&) = delete;

    virtual bool getWindowLimits(const std::string& name, short& start, short& stop) = 0;
    virtual short getWindowLength(const std::string& name) = 0;

    // The registered instance, or null.
    static IWindowData* getInstance();
};

} // namespace UMSI
