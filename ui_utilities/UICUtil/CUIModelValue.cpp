#include "ui_utilities/UICUtil/CUIModelValue.h"

namespace UICUtil
{

bool CUIModelValue::createThings()
{
    addRef();
    return true;
}

void CUIModelValue::terminate()
{
    release();
}

} // namespace UICUtil
