#include "ui_utilities/UICUtil/CUIActionMsg.h"

#include "ui_utilities/UICUtil/UICUtilMsgBus.h"

namespace UICUtil
{

bool CUIActionMsg::createThings()
{
    addRef();
    return true;
}

bool CUIActionMsg::resolveRelations()
{
    return findMsgBus() != nullptr;
}

void CUIActionMsg::terminate()
{
    release();
}

} // namespace UICUtil
