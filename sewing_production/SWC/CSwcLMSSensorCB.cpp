// The length-measurement callback until the coupling exists: it keeps its partners and records.
#include "sewing_production/SWC/CSwcLMSSensorCB.h"

#include "serialisation/TCSI/assertionFailed.h"
#include "sewing_control/SWC/CSwcCallLog.h"

#include <string>

namespace SWC
{

CSwcLMSSensorCB::CSwcLMSSensorCB(ISewingController* controller, OMThread*)
{
    TCSI_ASSERT(controller != nullptr);
}

bool CSwcLMSSensorCB::startBehavior()
{
    CSwcCallLog::add("LMSSensorCB.startBehavior");
    return true;
}

void CSwcLMSSensorCB::postValueChanged(int32_t counts)
{
    CSwcCallLog::add("LMSSensorCB.valueChanged " + std::to_string(counts));
}

void CSwcLMSSensorCB::setOperations(CSwcOperations* operations)
{
    m_operations = operations;
    CSwcCallLog::add("LMSSensorCB.setOperations");
}

void CSwcLMSSensorCB::setLengthMeasurementSystem(LMSI::ILengthMeasurementSystem* system)
{
    m_system = system;
    CSwcCallLog::add("LMSSensorCB.setLengthMeasurementSystem");
}

void CSwcLMSSensorCB::registerWithLengthMeasurementSystem()
{
    CSwcCallLog::add("LMSSensorCB.register");
}

} // namespace SWC
