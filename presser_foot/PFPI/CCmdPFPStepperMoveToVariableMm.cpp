#include "presser_foot/PFPI/CCmdPFPStepperMoveToVariableMm.h"

#include "scripts/CMDI/CMDIVariableOrNumber.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/TCSI/ETraceLevel.h"

#include <cmath>

namespace PFPI
{

void CCmdPFPStepperMoveToVariableMm::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "PositionMm", m_positionMm);
}

void CCmdPFPStepperMoveToVariableMm::doExecute()
{
    double mm = 0.0;
    // "inf" and "nan" read as numbers, but no foot stands there: they count as undefined.
    if (!CMDI::readVariableOrNumber(getSession(), m_positionMm, mm) || !std::isfinite(mm))
    {
        trace("Position-Variable: " + m_positionMm + " not defined!", TCSI::eError);
        notifyFailed();
        return;
    }
    moveToMm(mm);
}

} // namespace PFPI
