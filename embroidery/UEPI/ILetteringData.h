// The lettering side of a lettering design: its text and layout.
#pragma once

#include <string>

namespace UEPI
{

class ILetteringData
{
public:
    virtual ~ILetteringData() = default;
    virtual const std::string& getText() = 0;
    // Mode 0 lays the text out straight, any other on an arc whose side the sign chooses.
    virtual void setArc(int mode, float curvature) = 0;
    // The letter spacing in design units.
    virtual void setLayoutOption(int spacing) = 0;
    virtual void setText(const std::string& text) = 0;
};

} // namespace UEPI
