// The base of every out-operation: what the running pattern reports about one parameter id
// (a control link, CL, or a state output, SO: a change of range, scope or value, entering or
// leaving its scope) becomes the parameter published by the sewing controller. On entering and
// leaving a control link's scope the machine function bound to the id is switched on and off
// (the controller does so for three ids only); leaving a scope publishes the id once more with
// no value and no limits. Members add what their ids mean for the sewing run.
//
// Owned by the operations registry; called inside the processor's notifications on the
// sewing controller thread.
#pragma once

#include "sewing_production/SWC/CSwcInOutOperation.h"

namespace SWC
{

class COutOperation : public CSwcInOutOperation
{
public:
    // name is the class name, kept for the sewing controller's call log and the tests.
    explicit COutOperation(ISewingController* controller, const char* name = "COutOperation");

    // Runs on the parameter just before it is published.
    virtual void adjustParameter(PARI::CParameterPtr& parameter);
    virtual void onCLChangeRange(int parameterId);
    virtual void onCLChangeScope(int parameterId);
    virtual void onCLChangeValue(int parameterId);
    virtual void onCLEnterScope(int parameterId);
    virtual void onCLExitScope(int parameterId);
    virtual void onSOChangeRange(int parameterId);
    virtual void onSOChangeScope(int parameterId);
    virtual void onSOChangeValue(int parameterId);
    virtual void onSOEnterScope(int parameterId);
    virtual void onSOExitScope(int parameterId);
    // Runs when the parameter leaves its scope, before the empty parameter is published.
    virtual void resetOutput();

    // The processor's control link (state output) of the id becomes the current parameter;
    // false when the processor has none. An answer of another id is a broken invariant.
    bool fetchControlLinkParameter(int parameterId);
    bool fetchStateOutputParameter(int parameterId);
    // adjustParameter, then a copy of the current parameter to the published set; nothing
    // while there is no current parameter.
    void publishCurrent();
    void setCurrent(const PARI::CParameterPtr& parameter);
    const PARI::CParameterPtr& getCurrent() const { return m_current; }
    // Writes the parameter as the processor's control link (TEMP layer); null does nothing.
    static void setControlLinkValue(const PARI::CParameterPtr& parameter);

    const char* getName() const { return m_name; }

private:
    bool takeAnswer(int parameterId, const PARI::CParameterPtr& answer);
    // The id leaves its scope: an empty parameter of it is published without adjustParameter.
    void publishEmpty(int parameterId);

    const char* m_name;
    PARI::CParameterPtr m_current;
};

} // namespace SWC
