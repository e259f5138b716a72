/*
 * Tracks one key for one virtual function and passes each event on to the delegator, which then
 * asks all its reflectors for their state. It also enters itself in, and removes itself from, the
 * registry of its key.
 */
#include "machine_control/VFM/CKeyStateReflector.h"

#include "machine_control/VFM/CVirtualFunctionDelegator.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace VFM
{

CKeyStateReflector::CKeyStateReflector(CVirtualFunctionDelegator* delegator, uint16_t keyCode,
                                       const CKeyCodeMapEntry* entry)
    : m_entry(entry), m_keyCode(keyCode), m_delegator(delegator)
{
    TCSI_ASSERT(delegator != nullptr);
    TCSI_ASSERT(entry != nullptr);
}

bool CKeyStateReflector::registerWith(KeyRegistries& registries, CKeyCodeHandler& handler)
{
    auto found = registries.find(m_keyCode);
    if (found == registries.end())
        found = registries
                    .emplace(m_keyCode,
                             std::make_unique<CKeyStateReflectorRegistry>(m_keyCode, handler))
                    .first;
    return found->second->add(this);
}

bool CKeyStateReflector::unregisterFrom(KeyRegistries& registries)
{
    const auto found = registries.find(m_keyCode);
    // A missing registry gives false and is not created here; one that becomes empty stays in the
    // map.
    return found != registries.end() && found->second->remove(this);
}

void CKeyStateReflector::keyPressed(uint16_t keyCode)
{
    // Set for any key code, since it records the delivery and not the key's state.
    m_touched = true;
    if (keyCode == m_keyCode)
        m_pressed = true;
    m_delegator->onVirtualFunctionCalled();
}

void CKeyStateReflector::keyReleased(uint16_t keyCode)
{
    m_touched = true;
    if (keyCode == m_keyCode)
        m_pressed = false;
    // Comes last: the delegator reads isPressed during this call and must see the new state.
    m_delegator->onVirtualFunctionCalled();
}

} // namespace VFM
