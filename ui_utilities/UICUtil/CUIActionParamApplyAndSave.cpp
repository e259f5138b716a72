#include "ui_utilities/UICUtil/CUIActionParamApplyAndSave.h"

#include "ui_utilities/UICI/CUIThingContainer.h"

namespace UICUtil
{

void CUIActionParamApplyAndSave::doExecute(int)
{
    (void)send();
}

bool CUIActionParamApplyAndSave::createThings()
{
    UICI::CUIActionContainer::createThings();
    return getContainer()->createThings();
}

void CUIActionParamApplyAndSave::terminate()
{
    getContainer()->terminate();
    UICI::CUIActionContainer::terminate();
}

} // namespace UICUtil
