// The sewing worker's base bodies: what a strategy must provide ends the process as a broken
// invariant when it does not.
#include "sewing_production/SWC/CSwcSewingWorker.h"

#include "serialisation/TCSI/assertionFailed.h"

namespace SWC
{

// Both pointers are kept as given and reach a strategy through getConfiguration() and
// getController(). Nothing in this class deletes them, so whoever made them must keep them alive
// as long as the worker uses them.
CSwcSewingWorker::CSwcSewingWorker(CSwcConfiguration* configuration, ISewingController* controller)
    : m_configuration(configuration), m_controller(controller)
{
    TCSI_ASSERT(configuration != nullptr);
    TCSI_ASSERT(controller != nullptr);
}

// The failing body makes a missing override show at the first call, not at build time, because in
// this class only setCombinationMode and suppressZltStitchLength are pure virtual. The false after
// it satisfies the return type.
bool CSwcSewingWorker::doCollisionCheck()
{
    TCSI_FAIL("the sewing worker does not provide this operation");
    return false;
}

void CSwcSewingWorker::doEnterSilentMode()
{
    TCSI_FAIL("the sewing worker does not provide this operation");
}

void CSwcSewingWorker::doExitSilentMode()
{
    TCSI_FAIL("the sewing worker does not provide this operation");
}

void CSwcSewingWorker::doForceProcessTrigger()
{
    TCSI_FAIL("the sewing worker does not provide this operation");
}

bool CSwcSewingWorker::doPrepareZLTFreeHandSewingMode()
{
    TCSI_FAIL("the sewing worker does not provide this operation");
    return false;
}

bool CSwcSewingWorker::doPrepareZLTSewingMode()
{
    TCSI_FAIL("the sewing worker does not provide this operation");
    return false;
}

bool CSwcSewingWorker::doPrepareSewingMode()
{
    TCSI_FAIL("the sewing worker does not provide this operation");
    return false;
}

void CSwcSewingWorker::doRegisterCB()
{
    TCSI_FAIL("the sewing worker does not provide this operation");
}

void CSwcSewingWorker::doRestartActuations()
{
    TCSI_FAIL("the sewing worker does not provide this operation");
}

void CSwcSewingWorker::doUnregisterCB()
{
    TCSI_FAIL("the sewing worker does not provide this operation");
}

void CSwcSewingWorker::doUpdateCurrentStitch(int, bool)
{
    TCSI_FAIL("the sewing worker does not provide this operation");
}

void CSwcSewingWorker::doUpdatePresserFootPressure()
{
    TCSI_FAIL("the sewing worker does not provide this operation");
}

void CSwcSewingWorker::doUpdateThreadTension()
{
    TCSI_FAIL("the sewing worker does not provide this operation");
}

void CSwcSewingWorker::doUpdateUpperFeedY()
{
    TCSI_FAIL("the sewing worker does not provide this operation");
}

void CSwcSewingWorker::handleRestartSegment()
{
    TCSI_FAIL("the sewing worker does not provide this operation");
}

// A plain false here would read as a machine without this axis. Failing keeps a forgotten override
// apart from that real answer, and the same holds for hasNeedleBarClutch below.
bool CSwcSewingWorker::hasFabricFeedX()
{
    TCSI_FAIL("the sewing worker does not provide this operation");
    return false;
}

bool CSwcSewingWorker::hasNeedleBarClutch()
{
    TCSI_FAIL("the sewing worker does not provide this operation");
    return false;
}

void CSwcSewingWorker::setZLTInsertSecuringStitchesIsActive(bool)
{
    TCSI_FAIL("the sewing worker does not provide this operation");
}

// The parameter is a reference to an array of exactly twelve floats, so a shorter array or a bare
// pointer does not compile.
void CSwcSewingWorker::setMaxDifferenceCoords(const float (&)[12], bool)
{
    TCSI_FAIL("the sewing worker does not provide this operation");
}

void CSwcSewingWorker::setMyWaitForLMS(bool)
{
    TCSI_FAIL("the sewing worker does not provide this operation");
}

void CSwcSewingWorker::setNeedleBarClutchState(bool)
{
    TCSI_FAIL("the sewing worker does not provide this operation");
}

// The call may come on the length measurement's thread, so an override must not touch state of the
// sewing controller thread directly.
void CSwcSewingWorker::valueFromLMSReceived()
{
    TCSI_FAIL("the sewing worker does not provide this operation");
}

} // namespace SWC
