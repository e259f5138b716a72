#include "presser_foot/PFPI/CCmdPFPStepperMoveToPositionMm.h"

#include "serialisation/SERI/Declare.h"
#include "serialisation/TCSI/ETraceLevel.h"

#include <cmath>
#include <sstream>

namespace PFPI
{

void CCmdPFPStepperMoveToPositionMm::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "PositionMm", m_positionMm);
}

void CCmdPFPStepperMoveToPositionMm::doExecute()
{
    if (!std::isfinite(m_positionMm))
    {
        std::ostringstream text;
        text << "PositionMm " << m_positionMm << " is no height";
        trace(text.str(), TCSI::eError);
        notifyFailed();
        return;
    }
    moveToMm(m_positionMm);
}

} // namespace PFPI
