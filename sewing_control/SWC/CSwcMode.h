// A sewing mode: the strategy the mode changer starts when the controller enters its sewing
// mode and stops when it leaves it. It only tells the controller facade which preparation,
// which main-drive registration and which start conditions apply; the facade does the work
// with the main drive and the sewing worker. This base is the regular sewing mode; the other
// three modes (balance adjustment, ZLT sewing, ZLT free-hand sewing) override what differs.
//
// Made and owned by the mode changer; everything runs on the sewing controller thread.
#pragma once

#include "runtime/SYMI/ERunModes.h"

namespace SWC
{

class CSewingController;
class CStitchManager;

class CSwcMode
{
public:
    // Neither reference is owned.
    CSwcMode(CSewingController* controller, CStitchManager* stitchManager);
    virtual ~CSwcMode() = default;
    CSwcMode(const CSwcMode&) = delete;
    CSwcMode& operator=(const CSwcMode&) = delete;

    virtual void doRegisterMainDrive();
    virtual void doRevokeConditions();
    virtual void doSetConditions();
    // Prepares the mode; a preparation that fails is reported as a machine error
    // (SWC_UnsuportedFunction, severity error) and the caller goes on.
    virtual void doStartMode();
    // Releases the mode, ends editing and stops the message bus; when the mode that follows is
    // Embroidery the sewing pattern is exported as embroidery designs.
    virtual void doStopMode(SYMI::ERunModes nextRunMode);
    virtual void doUnregisterMainDrive();

protected:
    // The facade; a null facade is a broken invariant.
    CSewingController* controller() const;
    // Throws SWC_UnsuportedFunction with the text through the exception manager.
    static void reportStartFailure(const char* text);

    CStitchManager* itsCStitchManager;
    CSewingController* itsCSewingController;
};

} // namespace SWC
