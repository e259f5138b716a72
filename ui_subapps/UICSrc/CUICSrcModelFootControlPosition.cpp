#include "ui_subapps/UICSrc/CUICSrcModelFootControlPosition.h"

#include "parameters/PARI/EParameterId.h"

namespace UICSrc
{

CUICSrcModelFootControlPosition::CUICSrcModelFootControlPosition(UICI::CUIParameters* parameters)
    : TUICSrcParamThing(parameters, PARI::SRC_FOOT_CONTROL_POSITION)
{
}

float CUICSrcModelFootControlPosition::getMaximum()
{
    return getAdapter() != nullptr ? getAdapter()->getMaximum() : 0.0F;
}

float CUICSrcModelFootControlPosition::getValue()
{
    if (getAdapter() == nullptr)
        return 0.0F;
    const float value = getAdapter()->getValue();
    return value < 0.0F ? 0.0F : value;
}

UIF::IUIFTextProvider* CUICSrcModelFootControlPosition::getTextProvider()
{
    if (getAdapter() == nullptr || getAdapter()->getValue() < 0.0F)
        return nullptr;
    return getAdapter()->getTextProvider();
}

} // namespace UICSrc
