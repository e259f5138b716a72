#include "ui_utilities/UICUtil/UICUtilWindowRoot.h"

#include "ui_framework/UIF/UIFKit.h"
#include "ui_framework/UUII/IUUIMGR.h"
#include "platform/peg/PegPresentationManager.h"

namespace UICUtil
{

PegThing* getWindowRoot()
{
    if (UUII::IUUIMGR* manager = UUII::IUUIMGR::getInstance())
        if (PegThing* root = manager->getWindowManager()->getRootWidget())
            return root;
    return UIF::getPresentationManager();
}

} // namespace UICUtil
