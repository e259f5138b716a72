#include "ui_utilities/UICUtil/CUIActionEditParameter.h"

#include "ui_utilities/UICUtil/IUIWinMsgBox.h"

namespace UICUtil
{

void CUIActionEditParameter::doExecute(int)
{
    if (m_id != -1)
        IUIWinMsgBox::editParameter(m_id, *this);
}

} // namespace UICUtil
