// The sewing controller's client of the message bus: serves the bus's sewing requests and
// sends the stitch snapshot and the parameters the sewing controller changed. This is the least
// the facade calls: it keeps the parameters handed to it until they are taken, is never
// registered at the bus, and records each call in the call log ("BusClient.<operation>").
//
// Made by the facade; runs on the sewing controller thread.
#pragma once

#include "parameters/PARI/CParameter.h"
#include "sewing_control/SWC/ASwcObject.h"

#include <vector>

class OMThread;

namespace SWC
{

class CStitchManager;
class CSwcOperations;
class ISewingController;

class CSwcMsgBusClient : public ASwcObject
{
public:
    explicit CSwcMsgBusClient(OMThread* thread);

    bool startBehavior();
    // Keeps the parameter for the next notification, in place of one of the same id.
    void publishParameter(const PARI::CParameterPtr& parameter);
    // The kept parameters, in order; the list is emptied.
    std::vector<PARI::CParameterPtr> takePendingParameters();
    void forceNotification();
    // Takes the snapshot periods (ms) and serves the bus; disallowMessages stops serving.
    void allowMessages(int enabledTimeout, int disabledTimeout);
    void disallowMessages();
    void disableSnapshot();
    void enableSnapshot();
    bool isRegistered() const { return false; }
    void setOperations(CSwcOperations* operations);
    void setStitchManager(CStitchManager* manager);
    void setSewingController(ISewingController* controller);

private:
    std::vector<PARI::CParameterPtr> m_pending;
};

} // namespace SWC
