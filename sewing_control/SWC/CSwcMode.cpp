// The four sewing modes: what each asks of the controller facade. Sewing controller thread.
#include "sewing_control/SWC/CSwcMode.h"

#include "serialisation/EXMI/CSWC_UnsuportedFunction.h"
#include "serialisation/EXMI/IExmMGR.h"
#include "serialisation/TCSI/ETraceLevel.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "sewing_control/SWC/CSewingController.h"
#include "sewing_control/SWC/CStitchManager.h"
#include "sewing_control/SWC/CSwcModeServiceBalanceAdjustmentSewing.h"
#include "sewing_control/SWC/CSwcModeZltFreeHandSewing.h"
#include "sewing_control/SWC/CSwcModeZltSewing.h"
#include "sewing_control/SWC/SWCAccess.h"

namespace SWC
{

// Both pointers are stored unchecked: the facade is asserted on each use through controller(), the
// stitch manager only when doStopMode needs it.
CSwcMode::CSwcMode(CSewingController* controller, CStitchManager* stitchManager)
    : itsCStitchManager(stitchManager), itsCSewingController(controller)
{
}

CSewingController* CSwcMode::controller() const
{
    TCSI_ASSERT(itsCSewingController != nullptr);
    return itsCSewingController;
}

// The trace comes first, so the failure is recorded even when there is no exception manager to
// take the error object.
void CSwcMode::reportStartFailure(const char* text)
{
    trace(TCSI::eError, text);
    if (EXMI::IExmMGR* exceptions = EXMI::IExmMGR::getInstance())
        exceptions->throwException(new EXMI::CSWC_UnsuportedFunction(text, 1));
}

void CSwcMode::doRegisterMainDrive()
{
    controller()->registerMainDriveForRegularSewing();
}

void CSwcMode::doRevokeConditions()
{
    controller()->revokeConditions();
}

void CSwcMode::doSetConditions()
{
    controller()->setConditionsForSewingMode();
}

// A failed preparation does not stop the mode change: the mode changer's sewingMode entry goes on
// and sets inSewingMode all the same.
void CSwcMode::doStartMode()
{
    if (!controller()->prepareSewingMode())
        reportStartFailure("CSwcMode::doStartMode() failed ");
}

// The sewing mode is released before editing ends, and the export comes last, so it works on a
// pattern that is no longer being edited. For Embroidery all four steps run; for another run mode
// the first three do.
void CSwcMode::doStopMode(SYMI::ERunModes nextRunMode)
{
    controller()->releaseSewingMode();
    TCSI_ASSERT(itsCStitchManager != nullptr);
    itsCStitchManager->quitEditing();
    controller()->setMsgBusAllowed(false);
    if (nextRunMode == SYMI::Embroidery)
        itsCStitchManager->exportSewingPattern();
}

void CSwcMode::doUnregisterMainDrive()
{
    controller()->unregisterMainDrive();
}

void CSwcModeServiceBalanceAdjustmentSewing::doSetConditions()
{
    controller()->setConditionsForServiceBalanceAdjustmentMode();
}

void CSwcModeZltSewing::doRegisterMainDrive()
{
    controller()->registerMainDriveForZLT();
}

void CSwcModeZltSewing::doSetConditions()
{
    controller()->setConditionsForZLTMode();
}

// This replaces the regular preparation rather than adding to it; prepareSewingMode is not called
// for this mode.
void CSwcModeZltSewing::doStartMode()
{
    if (!controller()->prepareZLTSewingMode())
        reportStartFailure("CSwcModeZltSewing::doStartMode() failed ");
}

// The ZLT part is stopped before the common release. Its result is dropped on purpose, so the base
// steps run whatever it returns.
void CSwcModeZltSewing::doStopMode(SYMI::ERunModes nextRunMode)
{
    static_cast<void>(controller()->stopZLTMode());
    CSwcMode::doStopMode(nextRunMode);
}

void CSwcModeZltFreeHandSewing::doRegisterMainDrive()
{
    controller()->registerMainDriveForZLTFreeHandSewing();
}

void CSwcModeZltFreeHandSewing::doSetConditions()
{
    controller()->setConditionsForFreeHandSewingMode();
}

void CSwcModeZltFreeHandSewing::doStartMode()
{
    if (!controller()->prepareZLTFreeHandSewingMode())
        reportStartFailure("CSwcModeZltFreeHandSewing::doStartMode() failed ");
}

// Free-hand sewing has its own preparation but shares stopZLTMode with ZLT sewing, again ahead of
// the common steps.
void CSwcModeZltFreeHandSewing::doStopMode(SYMI::ERunModes nextRunMode)
{
    static_cast<void>(controller()->stopZLTMode());
    CSwcMode::doStopMode(nextRunMode);
}

} // namespace SWC
