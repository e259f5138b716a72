// The receiver of machine errors: one operation per exception id.
//
// The exception manager calls receiveException on its own thread for every exception thrown;
// the exception's dispatch then calls the typed operation of its class. Every typed operation
// calls handleException by default, so a handler overrides the operations it cares about, or
// handleException to see everything. Ids without an exception class of their own take the
// base class. Most handlers derive from CExceptionHandler, which moves the exceptions onto the
// handler's own thread.
#pragma once

namespace EXMI
{

class IException;
class CSWC_UnsuportedFunction;
class CTAV_Abort;
class CTAV_DataError;
class CTAV_DataNotFound;
class CTAV_HwError;
class CTAV_Info;
class CTAV_LowMemory;
class CTAV_MainDriveBlocked;
class CTAV_MemoryPoolEmpty;
class CTAV_MemoryPoolLow;
class CTAV_OutOfMemory;
class CTAV_SerialBufferOverflow;
class CTAV_ThreadWatchdogDeadlineMissed;

class IExceptionHandler
{
public:
    virtual ~IExceptionHandler() = default;

    // On the exception manager's thread; a handler that keeps the exception takes a reference.
    virtual void receiveException(IException& exception) = 0;

    virtual void handleEMM_Busy(IException& exception);
    virtual void handleEMM_HwError(IException& exception);
    virtual void handleEMM_NotAvailable(IException& exception);
    // The generic operation: every typed operation ends here unless overridden.
    virtual void handleException(IException& exception);
    virtual void handleMDC_NotReachable(IException& exception);
    virtual void handlePDC_TouchOutOfRange(IException& exception);
    virtual void handleSWC_UnavailableXAxis(IException& exception);
    virtual void handleSWC_UnsuportedFunction(CSWC_UnsuportedFunction& exception);
    virtual void handleTAV_Abort(CTAV_Abort& exception);
    virtual void handleTAV_ZltError(IException& exception);
    virtual void handleTAV_ConditionViolation(IException& exception);
    virtual void handleTAV_CurrentOverload(IException& exception);
    virtual void handleTAV_DataCatalogError(IException& exception);
    virtual void handleTAV_DataError(CTAV_DataError& exception);
    virtual void handleTAV_DataFormatError(IException& exception);
    virtual void handleTAV_DataNotFound(CTAV_DataNotFound& exception);
    virtual void handleTAV_EbyError(IException& exception);
    virtual void handleTAV_GoniometryFailure(IException& exception);
    virtual void handleTAV_HwError(CTAV_HwError& exception);
    virtual void handleTAV_IllegalSimultaneousMove(IException& exception);
    virtual void handleTAV_Info(CTAV_Info& exception);
    virtual void handleTAV_LowMemory(CTAV_LowMemory& exception);
    virtual void handleTAV_MainDriveBlocked(CTAV_MainDriveBlocked& exception);
    virtual void handleTAV_MemoryPoolEmpty(CTAV_MemoryPoolEmpty& exception);
    virtual void handleTAV_MemoryPoolLow(CTAV_MemoryPoolLow& exception);
    virtual void handleTAV_OutOfMemory(CTAV_OutOfMemory& exception);
    virtual void handleTAV_PositioningSpeedNotReached(IException& exception);
    virtual void handleTAV_SerialBufferOverflow(CTAV_SerialBufferOverflow& exception);
    virtual void handleTAV_SewError(IException& exception);
    virtual void handleTAV_ThreadBreak(IException& exception);
    virtual void handleTAV_ThreadRunOut(IException& exception);
    virtual void
    handleTAV_ThreadWatchdogDeadlineMissed(CTAV_ThreadWatchdogDeadlineMissed& exception);
    virtual void handleTAV_UspError(IException& exception);
};

} // namespace EXMI
