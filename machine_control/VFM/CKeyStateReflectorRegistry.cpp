/*
 * Subscribes the handler to one key and spreads that key's events over the reflectors sharing it.
 * add and remove sort the reflectors into two lists by priority; dispatch serves the plain list in
 * full and lets the prioritised one compete. The touched flag on the reflectors keeps a winner
 * from being served twice.
 */
#include "machine_control/VFM/CKeyStateReflectorRegistry.h"

#include "machine_control/VFM/CKeyCodeHandler.h"
#include "machine_control/VFM/CKeyCodeMap.h"
#include "machine_control/VFM/CKeyStateReflector.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>

namespace VFM
{

CKeyStateReflectorRegistry::CKeyStateReflectorRegistry(uint16_t keyCode, CKeyCodeHandler& handler)
    : m_keyCode(keyCode), m_handler(handler)
{
    const CKeyCodeMap& map = CKeyCodeMap::getInstance();
    // Asked of the whole map, not of the reflector being registered: a key that belongs to either
    // chord is delivered at once whichever function registers it first.
    const bool deliverIfDown =
        map.hasKeyCode(SERVICE_FUNCTION, keyCode) || map.hasKeyCode(CALIBRATION_FUNCTION, keyCode);
    m_handler.registerKey(keyCode, true, deliverIfDown);
}

CKeyStateReflectorRegistry::~CKeyStateReflectorRegistry()
{
    m_handler.registerKey(m_keyCode, false, false);
}

std::vector<CKeyStateReflector*>&
CKeyStateReflectorRegistry::listOf(const CKeyStateReflector& reflector)
{
    // An entry's priority does not change after loading, so remove looks in the same list that add
    // used.
    return reflector.getEntry().getPriority() == 0 ? m_plain : m_prioritised;
}

bool CKeyStateReflectorRegistry::add(CKeyStateReflector* reflector)
{
    TCSI_ASSERT(reflector != nullptr);
    std::vector<CKeyStateReflector*>& list = listOf(*reflector);
    if (std::find(list.begin(), list.end(), reflector) != list.end())
        return false;
    list.push_back(reflector);
    return true;
}

bool CKeyStateReflectorRegistry::remove(CKeyStateReflector* reflector)
{
    TCSI_ASSERT(reflector != nullptr);
    std::vector<CKeyStateReflector*>& list = listOf(*reflector);
    const auto found = std::find(list.begin(), list.end(), reflector);
    if (found == list.end())
        return false;
    list.erase(found);
    return true;
}

void CKeyStateReflectorRegistry::keyPressed(uint16_t keyCode)
{
    dispatch([keyCode](CKeyStateReflector& reflector) { reflector.keyPressed(keyCode); });
}

void CKeyStateReflectorRegistry::keyReleased(uint16_t keyCode)
{
    dispatch([keyCode](CKeyStateReflector& reflector) { reflector.keyReleased(keyCode); });
}

template <class Deliver> void CKeyStateReflectorRegistry::dispatch(Deliver deliver)
{
    // A callback may unregister (or register) while the event goes round, which changes the
    // lists: the event goes to the reflectors registered when it came. Reflectors live as long
    // as the handler, so the copies stay valid.
    const std::vector<CKeyStateReflector*> plain = m_plain;
    // The copy also fixes the order of the competition, which depends on who was added first.
    const std::vector<CKeyStateReflector*> prioritised = m_prioritised;
    for (CKeyStateReflector* reflector : plain)
        deliver(*reflector);

    if (prioritised.empty())
        return;
    // Clears marks left by earlier events; a stale one would make a winner miss this event.
    for (CKeyStateReflector* reflector : prioritised)
        reflector->setTouched(false);
    std::vector<CKeyStateReflector*> winners{prioritised.front()};
    for (size_t n = 1; n < prioritised.size(); ++n)
    {
        CKeyStateReflector* newcomer = prioritised[n];
        const CKeyCodeMapEntry& entry = newcomer->getEntry();
        bool conflicts = false;
        // Goes on after a conflict, because the newcomer may name several winners. If A and B hold
        // places with priority 1 and C with priority 5 names both, the winners become C, C. If A
        // had priority 7, A would stay and C would take only B's place.
        for (CKeyStateReflector*& winner : winners)
        {
            if (!entry.shutsOut(winner->getEntry().getVirtualFunctionCode()))
                continue;
            conflicts = true;
            if (entry.getPriority() > winner->getEntry().getPriority())
                winner = newcomer;
        }
        // A newcomer that named a winner but outranked none of those it named is dropped here and
        // does not get the event.
        if (!conflicts)
            winners.push_back(newcomer);
    }
    // A reflector that took several places is touched after its first event.
    for (CKeyStateReflector* winner : winners)
        if (!winner->isTouched())
            deliver(*winner);
}

} // namespace VFM
