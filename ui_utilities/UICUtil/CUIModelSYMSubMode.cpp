#include "ui_utilities/UICUtil/CUIModelSYMSubMode.h"

namespace UICUtil
{

void CUIModelSYMSubMode::setSubMode(int subMode)
{
    if (subMode == m_subMode)
        return;
    m_subMode = subMode;
    notifyObservers();
}

bool CUIModelSYMSubMode::createThings()
{
    addRef();
    return true;
}

void CUIModelSYMSubMode::terminate()
{
    release();
}

} // namespace UICUtil
