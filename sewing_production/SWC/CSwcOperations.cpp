// The operations table: in-operations by parameter id, in registration order. Registrations and
// removals are recorded in the call log ("Operations.register <class> <id>").
#include "sewing_production/SWC/CSwcOperations.h"

#include "parameters/PARI/EParameterId.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "sewing_control/SWC/CSwcCallLog.h"
#include "sewing_production/SWC/SWCInOperations.h"

#include <algorithm>
#include <string>

namespace SWC
{

namespace
{
void logOperations(const std::string& line)
{
    CSwcCallLog::add("Operations." + line);
}
} // namespace

CSwcOperations::CSwcOperations(ISewingController* controller)
    : m_backSteppingPressed(std::make_unique<CInOpBackSteppingPressed>()),
      m_backSteppingReleased(std::make_unique<CInOpBackSteppingReleased>()),
      m_segmentChange(std::make_unique<CInOpSegmentChange>()),
      m_temporaryBreak(std::make_unique<CInOpPatternTemporaryBreakAtEnd>()),
      m_functionChain(std::make_unique<CInOpFunctionChainSecuring>()),
      m_singleMode(std::make_unique<CInOpInsertSecuringStitchesInSingleMode>()),
      m_tieUp(std::make_unique<CInOpInsertTieUpStitches>())
{
    TCSI_ASSERT(controller != nullptr);
}

CSwcOperations::~CSwcOperations() = default;

bool CSwcOperations::readConfiguration()
{
    logOperations("readConfiguration");
    return true;
}

void CSwcOperations::registerInOperation(int parameterId, AInOperation* operation)
{
    TCSI_ASSERT(operation != nullptr);
    logOperations(std::string("register ") + operation->getName() + " " +
                  std::to_string(parameterId));
    if (!isRegistered(parameterId, operation))
        m_table.emplace_back(parameterId, operation);
}

void CSwcOperations::removeInOperation(int parameterId, AInOperation* operation)
{
    logOperations(std::string("remove ") + (operation != nullptr ? operation->getName() : "null") +
                  " " + std::to_string(parameterId));
    std::erase(m_table, std::make_pair(parameterId, operation));
}

bool CSwcOperations::isRegistered(int parameterId, const AInOperation* operation) const
{
    return std::any_of(m_table.begin(), m_table.end(), [&](const auto& entry) {
        return entry.first == parameterId && entry.second == operation;
    });
}

std::vector<AInOperation*> CSwcOperations::getInOperations(int parameterId) const
{
    std::vector<AInOperation*> found;
    for (const auto& [id, operation] : m_table)
        if (id == parameterId)
            found.push_back(operation);
    return found;
}

void CSwcOperations::injectChangeRequest(const PARI::CParameterPtr& parameter)
{
    for (AInOperation* operation : getInOperations(PARI::CParameter::getIdOf(parameter)))
        operation->notifyChange(parameter);
}

void CSwcOperations::injectRelativeChange(const PARI::CParameterPtr& parameter)
{
    for (AInOperation* operation : getInOperations(PARI::CParameter::getIdOf(parameter)))
        operation->notifyRelativeChange(parameter);
}

void CSwcOperations::setTieUpStitchesObserved(bool on)
{
    if (on)
    {
        registerInOperation(PARI::TAV_TIE_UP_STITCHES, m_tieUp.get());
        registerInOperation(PARI::SEW_TIE_UP_STITCHES, m_tieUp.get());
    }
    else
    {
        removeInOperation(PARI::SEW_TIE_UP_STITCHES, m_tieUp.get());
        removeInOperation(PARI::TAV_TIE_UP_STITCHES, m_tieUp.get());
    }
}

void CSwcOperations::enableMessages(bool on)
{
    logOperations(std::string("enableMessages ") + (on ? "true" : "false"));
}

void CSwcOperations::reactivateLengthControl()
{
    logOperations("reactivateLengthControl");
}

} // namespace SWC
