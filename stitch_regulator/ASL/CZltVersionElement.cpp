/*
 * Streams the three revisions under fixed attribute names, hardware first, although the
 * constructor takes the application revision first.
 */
#include "stitch_regulator/ASL/CZltVersionElement.h"

#include "serialisation/SERI/Declare.h"

namespace ASL
{

void CZltVersionElement::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "ZLTHardwarerevision", m_hardwareRevision);
    SERI::declare(context, "ZLTBootloaderrevision", m_bootloaderRevision);
    SERI::declare(context, "ZLTApplicationrevision", m_applicationRevision);
}

} // namespace ASL
