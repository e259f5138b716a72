#include "ui_utilities/UICUtil/CUIActionParamResetAllToFactory.h"

namespace UICUtil
{

void CUIActionParamResetAllToFactory::doExecute(int)
{
    (void)send(static_cast<int32_t>(m_scope));
}

} // namespace UICUtil
