#include "actuators/FFYI/CCmdFFYMoveToVariableMm.h"

#include "scripts/CMDI/CMDIVariableOrNumber.h"
#include "serialisation/SERI/Declare.h"

#include <cmath>

namespace FFYI
{

void CCmdFFYMoveToVariableMm::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "PositionMm", m_positionMm);
}

void CCmdFFYMoveToVariableMm::doExecute()
{
    double feed = 0.0;
    // A value no float holds would be no feed at all: it counts as undefined.
    if (!CMDI::readVariableOrNumber(getSession(), m_positionMm, feed) ||
        !std::isfinite(static_cast<float>(feed)))
    {
        trace("Position-Variable: " + m_positionMm + " not defined!", TCSI::eError);
        notifyFailed();
        return;
    }
    static_cast<void>(m_sender.send(static_cast<float>(feed)));
    notifySuccessful();
}

} // namespace FFYI
