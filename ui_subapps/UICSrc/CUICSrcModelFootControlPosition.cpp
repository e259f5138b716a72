#include "ui_subapps/UICSrc/CUICSrcModelFootControlPosition.h"

#include "parameters/PARI/EParameterId.h"
#include "ui_framework/UIF/CUIFSimpleTextProvider.h"

namespace UICSrc
{

CUICSrcModelFootControlPosition::CUICSrcModelFootControlPosition(UICI::CUIParameters* parameters)
    : TUICSrcParamThing(parameters, PARI::SRC_FOOT_CONTROL_POSITION),
      m_noText(new UIF::CUIFSimpleTextProvider(nullptr, false))
{
    m_noText->addRef();
}

CUICSrcModelFootControlPosition::~CUICSrcModelFootControlPosition()
{
    m_noText->release();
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
    if (getAdapter() == nullptr)
        return nullptr;
    return getAdapter()->getValue() < 0.0F ? m_noText : getAdapter()->getTextProvider();
}

} // namespace UICSrc
