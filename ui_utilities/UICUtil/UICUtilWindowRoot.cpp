/*
 * Looks up the root on each call; a manager whose root widget is still null also leads to the
 * presentation manager.
 */
#include "ui_utilities/UICUtil/UICUtilWindowRoot.h"

#include "platform/peg/PegPresentationManager.h"
#include "ui_framework/UIF/UIFKit.h"
#include "ui_framework/UUII/IUUIMGR.h"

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
