/*
 * Declares the single integer attribute that the pattern command reads and writes.
 */
#include "scripts/CMDI/CCmdXXXYYY.h"

#include "serialisation/SERI/Declare.h"

namespace CMDI
{

void CCmdXXXYYY::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "MyArgument", m_myArgument);
}

} // namespace CMDI
