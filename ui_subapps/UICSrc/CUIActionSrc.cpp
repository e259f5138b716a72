/*
 * Turns the number stored in a service action into one bus message when the action runs; the three
 * subclasses differ only in the message they build. Startup fails without a bus, and the reference
 * taken in createThings is given back in terminate.
 */
#include "ui_subapps/UICSrc/CUIActionSrc.h"

#include "runtime/MSBI/CMsgEnterProductionTestMode.h"
#include "runtime/MSBI/CMsgEnterServiceMode.h"
#include "runtime/MSBI/CMsgSrcCommand.h"
#include "runtime/MSBI/IMsgBusMGR.h"
#include "ui_subapps/UICSrc/UICSrcBusPost.h"
#include "ui_subapps/UICSrc/UICSrcTraceZone.h"

namespace UICSrc
{

bool CUIActionSrc::createThings()
{
    addRef();
    return true;
}

bool CUIActionSrc::resolveRelations()
{
    MSBI::IMsgBusMGR* manager = MSBI::IMsgBusMGR::getInstance();
    if (manager != nullptr && manager->getMsgBus() != nullptr)
        return true;
    traceFatal("CUIActionSrc: no MSBI::IMsgBusMGR available!");
    return false;
}

void CUIActionSrc::terminate()
{
    release();
}

void CUIActionSrcCommand::doExecute(int /*argument*/)
{
    postOnBus(new MSBI::CMsgSrcCommand(getValue()));
}

void CUIActionSrcMode::doExecute(int /*argument*/)
{
    // The number is cast as it stands, so whoever creates the action must pass a valid sub-mode.
    postOnBus(new MSBI::CMsgEnterServiceMode(static_cast<SYMI::ESYMISubModes>(getValue())));
}

void CUIActionPTMode::doExecute(int /*argument*/)
{
    postOnBus(new MSBI::CMsgEnterProductionTestMode(static_cast<SYMI::ESYMISubModes>(getValue())));
}

} // namespace UICSrc
