#include "ui_utilities/UICI/UICIRegistration.h"

#include "ui_utilities/UICI/CCmdUICInput.h"
#include "ui_utilities/UICI/CCmdUICMessageBox.h"
#include "ui_utilities/UICI/CMsgUICInput.h"
#include "ui_utilities/UICI/CMsgUICMessageBoxClose.h"
#include "ui_utilities/UICI/CMsgUICMessageBoxResult.h"
#include "ui_utilities/UICI/CMsgUICMessageBoxShow.h"

namespace UICI
{

void registerMessageCreators()
{
    CMsgUICMessageBoxShow::registerCreator();
    CMsgUICMessageBoxClose::registerCreator();
    CMsgUICMessageBoxResult::registerCreator();
    CMsgUICInput::registerCreator();
}

void registerCommandCreators()
{
    CCmdUICInput::registerClass();
    CCmdUICMessageBox::registerClass();
}

} // namespace UICI
