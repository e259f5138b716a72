#include "ui_utilities/UICUtil/CUIActionChangeParameter.h"

namespace UICUtil
{

void CUIActionChangeParameter::doExecute(int)
{
    if (isActive())
        (void)send(makeParameter(getId(), getValue()));
}

} // namespace UICUtil
