#include "ui_utilities/UICUtil/CUIActionParamRevertAndSave.h"

#include "parameters/PARI/CParameter.h"
#include "ui_utilities/UICI/CUIThingContainer.h"
#include "ui_utilities/UICUtil/CUIActionParamApplyAndSave.h"
#include "ui_utilities/UICUtil/CUIActionParamClearSettings.h"

namespace UICUtil
{

bool CUIActionParamRevertAndSave::createThings()
{
    UICI::CUIActionContainer::createThings();
    auto* clearTemp = new CUIActionParamClearSettings(PARI::TEMP);
    auto* clearUser = new CUIActionParamClearSettings(PARI::USER);
    auto* save = new CUIActionParamApplyAndSave();
    getContainer()->add(clearTemp);
    addAction(clearTemp);
    getContainer()->add(clearUser);
    addAction(clearUser);
    getContainer()->add(save);
    addAction(save);
    return getContainer()->createThings();
}

void CUIActionParamRevertAndSave::terminate()
{
    getContainer()->terminate();
    UICI::CUIActionContainer::terminate();
}

} // namespace UICUtil
