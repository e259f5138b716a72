#include "ui_utilities/UICUtil/CUIActionIncrementParameter.h"

namespace UICUtil
{

void CUIActionIncrementParameter::doExecute(int)
{
    if (isActive())
        increment(getId(), getValue());
}

} // namespace UICUtil
