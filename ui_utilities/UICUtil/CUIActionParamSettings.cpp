#include "ui_utilities/UICUtil/CUIActionParamSettings.h"

#include "ui_utilities/UICUtil/UICUtilMsgBus.h"

namespace UICUtil
{

bool CUIActionParamSettings::createThings()
{
    addRef();
    return true;
}

bool CUIActionParamSettings::resolveRelations()
{
    return findMsgBus() != nullptr;
}

void CUIActionParamSettings::terminate()
{
    release();
}

} // namespace UICUtil
