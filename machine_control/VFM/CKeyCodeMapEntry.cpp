/*
 * Binds the fields of one map row to their stored attribute names and answers membership questions
 * by linear search over its two lists.
 */
#include "machine_control/VFM/CKeyCodeMapEntry.h"

#include "serialisation/SERI/Declare.h"

#include <algorithm>

namespace VFM
{

void CKeyCodeMapEntry::serializeAttributes(SERI::ISerContext& context)
{
    // The strings are the names in the stored data; renaming one breaks the match with maps
    // already stored.
    SERI::declare(context, "Priority", m_priority);
    SERI::declare(context, "ActivationOnPressed", m_activationOnPressed);
    SERI::declare(context, "KeyCode", m_keyCodes);
    SERI::declare(context, "VirtualFunctionCode", m_virtualFunctionCode);
    SERI::declare(context, "XOR_Functions", m_xorFunctions);
}

bool CKeyCodeMapEntry::hasKeyCode(uint16_t keyCode) const
{
    return std::find(m_keyCodes.begin(), m_keyCodes.end(), keyCode) != m_keyCodes.end();
}

bool CKeyCodeMapEntry::shutsOut(uint16_t virtualFunctionCode) const
{
    // One-sided: this entry's list says nothing about whether the other function shuts this one
    // out. An empty list shuts out nobody.
    return std::find(m_xorFunctions.begin(), m_xorFunctions.end(), virtualFunctionCode) !=
           m_xorFunctions.end();
}

} // namespace VFM
