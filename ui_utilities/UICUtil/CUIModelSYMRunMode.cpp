#include "ui_utilities/UICUtil/CUIModelSYMRunMode.h"

namespace UICUtil
{

void CUIModelSYMRunMode::setRunMode(int runMode)
{
    if (runMode == m_runMode)
        return;
    m_runMode = runMode;
    notifyObservers();
}

bool CUIModelSYMRunMode::createThings()
{
    addRef();
    return true;
}

void CUIModelSYMRunMode::terminate()
{
    release();
}

} // namespace UICUtil
