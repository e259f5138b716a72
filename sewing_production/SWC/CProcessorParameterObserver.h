// The stitch production's observers of the pattern processor's parameters: the state-output
// observer (CStateOutputCB) and the control-input observer (CControlInputCB). The processor
// tells them, per parameter id, that a published state output or control link changed; they
// hand the change to the operations table's out- and in-operations. Until those exist, each
// records what it is told in the call log ("<Name>.changeValue <id>" ...).
//
// Registered with the processor by the facade; called on the sewing controller thread.
#pragma once

#include "pattern_model/USP/IParameterObserver.h"
#include "sewing_control/SWC/ASwcObject.h"

#include <string>

namespace SWC
{

class CSwcOperations;

class AProcessorParameterObserver : public USP::IParameterObserver, public ASwcObject
{
public:
    void changeRange(int parameterId) override;
    void changeScope(int parameterId) override;
    void changeValue(int parameterId) override;
    void enterScope(int parameterId) override;
    void exitScope(int parameterId) override;

    void setOperations(CSwcOperations* operations);
    CSwcOperations* getOperations() const { return m_operations; }

protected:
    explicit AProcessorParameterObserver(const char* name) : m_name(name) {}

private:
    void record(const char* what, int parameterId) const;

    const char* m_name;
    CSwcOperations* m_operations = nullptr;
};

class CStateOutputCB : public AProcessorParameterObserver
{
public:
    CStateOutputCB() : AProcessorParameterObserver("StateOutputCB") {}
};

class CControlInputCB : public AProcessorParameterObserver
{
public:
    CControlInputCB() : AProcessorParameterObserver("ControlInputCB") {}
};

} // namespace SWC
