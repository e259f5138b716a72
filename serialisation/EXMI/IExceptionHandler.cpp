/*
 * Supplies the default body of each typed operation, and each one forwards its exception to
 * handleException. The exception arrives through its own dispatch, which picks the typed
 * operation; that operation either is overridden or falls through to the generic one. The calls
 * are virtual, so overriding handleException alone collects whatever has no typed override.
 * Nothing here takes a reference, so an override that keeps the exception beyond the call must add
 * its own.
 */
#include "serialisation/EXMI/IExceptionHandler.h"

#include "serialisation/EXMI/CSWC_UnsuportedFunction.h"
#include "serialisation/EXMI/CTAV_Abort.h"
#include "serialisation/EXMI/CTAV_DataError.h"
#include "serialisation/EXMI/CTAV_DataNotFound.h"
#include "serialisation/EXMI/CTAV_HwError.h"
#include "serialisation/EXMI/CTAV_Info.h"
#include "serialisation/EXMI/CTAV_LowMemory.h"
#include "serialisation/EXMI/CTAV_MainDriveBlocked.h"
#include "serialisation/EXMI/CTAV_MemoryPoolEmpty.h"
#include "serialisation/EXMI/CTAV_MemoryPoolLow.h"
#include "serialisation/EXMI/CTAV_OutOfMemory.h"
#include "serialisation/EXMI/CTAV_SerialBufferOverflow.h"
#include "serialisation/EXMI/CTAV_ThreadWatchdogDeadlineMissed.h"
#include "serialisation/EXMI/IException.h"

namespace EXMI
{

// Does nothing, so an exception that meets neither a typed nor a generic override ends here
// without a trace.
void IExceptionHandler::handleException(IException&) {}

void IExceptionHandler::handleEMM_Busy(IException& exception)
{
    // An override of a typed operation replaces this forwarding; it has to call handleException
    // itself if the generic path should still run.
    handleException(exception);
}

void IExceptionHandler::handleEMM_HwError(IException& exception)
{
    handleException(exception);
}

void IExceptionHandler::handleEMM_NotAvailable(IException& exception)
{
    handleException(exception);
}

void IExceptionHandler::handleMDC_NotReachable(IException& exception)
{
    handleException(exception);
}

void IExceptionHandler::handlePDC_TouchOutOfRange(IException& exception)
{
    handleException(exception);
}

void IExceptionHandler::handleSWC_UnavailableXAxis(IException& exception)
{
    handleException(exception);
}

// The conversion to IException& needs the complete class, which is why its header is included
// above; the forward declaration in the interface is not enough. The same holds for the other
// operations that take a concrete class.
void IExceptionHandler::handleSWC_UnsuportedFunction(CSWC_UnsuportedFunction& exception)
{
    handleException(exception);
}

void IExceptionHandler::handleTAV_Abort(CTAV_Abort& exception)
{
    handleException(exception);
}

void IExceptionHandler::handleTAV_ZltError(IException& exception)
{
    handleException(exception);
}

void IExceptionHandler::handleTAV_ConditionViolation(IException& exception)
{
    handleException(exception);
}

void IExceptionHandler::handleTAV_CurrentOverload(IException& exception)
{
    handleException(exception);
}

void IExceptionHandler::handleTAV_DataCatalogError(IException& exception)
{
    handleException(exception);
}

// Stream format and read/write errors are raised as CTAV_DataError, so they belong to this
// operation and not to handleTAV_DataFormatError.
void IExceptionHandler::handleTAV_DataError(CTAV_DataError& exception)
{
    handleException(exception);
}

void IExceptionHandler::handleTAV_DataFormatError(IException& exception)
{
    handleException(exception);
}

void IExceptionHandler::handleTAV_DataNotFound(CTAV_DataNotFound& exception)
{
    handleException(exception);
}

void IExceptionHandler::handleTAV_EbyError(IException& exception)
{
    handleException(exception);
}

void IExceptionHandler::handleTAV_GoniometryFailure(IException& exception)
{
    handleException(exception);
}

// Separate from handleEMM_HwError: overriding one does not catch the other.
void IExceptionHandler::handleTAV_HwError(CTAV_HwError& exception)
{
    handleException(exception);
}

void IExceptionHandler::handleTAV_IllegalSimultaneousMove(IException& exception)
{
    handleException(exception);
}

// Information takes the same generic path as errors; a handleException override that must tell
// them apart can look at getSeverity or getId.
void IExceptionHandler::handleTAV_Info(CTAV_Info& exception)
{
    handleException(exception);
}

// Low memory, out of memory, pool low and pool empty are four independent operations; a handler
// interested in all of them overrides four, or the generic one.
void IExceptionHandler::handleTAV_LowMemory(CTAV_LowMemory& exception)
{
    handleException(exception);
}

void IExceptionHandler::handleTAV_MainDriveBlocked(CTAV_MainDriveBlocked& exception)
{
    handleException(exception);
}

void IExceptionHandler::handleTAV_MemoryPoolEmpty(CTAV_MemoryPoolEmpty& exception)
{
    handleException(exception);
}

void IExceptionHandler::handleTAV_MemoryPoolLow(CTAV_MemoryPoolLow& exception)
{
    handleException(exception);
}

void IExceptionHandler::handleTAV_OutOfMemory(CTAV_OutOfMemory& exception)
{
    handleException(exception);
}

void IExceptionHandler::handleTAV_PositioningSpeedNotReached(IException& exception)
{
    handleException(exception);
}

void IExceptionHandler::handleTAV_SerialBufferOverflow(CTAV_SerialBufferOverflow& exception)
{
    handleException(exception);
}

void IExceptionHandler::handleTAV_SewError(IException& exception)
{
    handleException(exception);
}

void IExceptionHandler::handleTAV_ThreadBreak(IException& exception)
{
    handleException(exception);
}

void IExceptionHandler::handleTAV_ThreadRunOut(IException& exception)
{
    handleException(exception);
}

void IExceptionHandler::handleTAV_ThreadWatchdogDeadlineMissed(
    CTAV_ThreadWatchdogDeadlineMissed& exception)
{
    handleException(exception);
}

void IExceptionHandler::handleTAV_UspError(IException& exception)
{
    handleException(exception);
}

} // namespace EXMI
