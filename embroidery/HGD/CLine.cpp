/*
 * Declares a line's two end points to the serialiser under their stored names.
 */
#include "embroidery/HGD/CLine.h"

#include "serialisation/SERI/Declare.h"

namespace HGD
{

void CLine::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "StartPoint", m_start);
    SERI::declare(context, "EndPoint", m_end);
}

} // namespace HGD
