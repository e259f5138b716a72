#include "ui_utilities/UICUtil/CUIActionParamClearSettings.h"

namespace UICUtil
{

void CUIActionParamClearSettings::doExecute(int)
{
    (void)send(static_cast<int32_t>(m_layer));
}

} // namespace UICUtil
