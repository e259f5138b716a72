#include "ui_subapps/UICSrc/CUICSrcModelFootControlKickBack.h"

#include "parameters/PARI/EParameterId.h"

namespace UICSrc
{

CUICSrcModelFootControlKickBack::CUICSrcModelFootControlKickBack(UICI::CUIParameters* parameters)
    : TUICSrcParamThing(parameters, PARI::SRC_FOOT_CONTROL_POSITION)
{
}

bool CUICSrcModelFootControlKickBack::isHighlighted()
{
    return getAdapter() != nullptr && getAdapter()->getValue() < 0.0F;
}

} // namespace UICSrc
