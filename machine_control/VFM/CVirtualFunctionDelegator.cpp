/*
 * Decides when a virtual function triggers and which callback runs. Reflectors report each key
 * event to onVirtualFunctionCalled, which checks the rule against their pressed states and invokes
 * the top of the callback stack. The stack also controls registration: the reflectors join the key
 * registries when it gets its first callback and leave when it loses its last.
 */
#include "machine_control/VFM/CVirtualFunctionDelegator.h"

#include "machine_control/VFM/CKeyCodeHandler.h"
#include "machine_control/VFM/CKeyCodeMapEntry.h"
#include "machine_control/VFM/CKeyStateReflector.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>

namespace VFM
{

CVirtualFunctionDelegator::CVirtualFunctionDelegator(const CKeyCodeMapEntry* entry,
                                                     KeyRegistries& registries,
                                                     CKeyCodeHandler& handler)
    : m_entry(entry), m_registries(registries), m_handler(handler)
{
    TCSI_ASSERT(entry != nullptr);
    for (uint16_t keyCode : entry->getKeyCodes())
        m_reflectors.push_back(std::make_unique<CKeyStateReflector>(this, keyCode, entry));
}

CVirtualFunctionDelegator::~CVirtualFunctionDelegator() = default;

void CVirtualFunctionDelegator::addCallback(IVirtualFunctionCB* callback)
{
    m_callbacks.push_back(callback);
    // Only the step from empty to one callback registers; later callbacks share the reflectors
    // already there.
    if (m_callbacks.size() != 1)
        return;
    for (const auto& reflector : m_reflectors)
        if (!reflector->registerWith(m_registries, m_handler))
            break;
}

bool CVirtualFunctionDelegator::removeCallback(IVirtualFunctionCB* callback)
{
    // A callback that is not on the stack counts as removed and leaves the registrations alone.
    if (m_callbacks.empty())
        return true;
    const auto found = std::find(m_callbacks.rbegin(), m_callbacks.rend(), callback);
    if (found == m_callbacks.rend())
        return true;
    // A reverse iterator's base points one element further on, hence the step first. With the
    // stack A, B, A, removing A erases index 2 and leaves A, B.
    m_callbacks.erase(std::next(found).base());
    if (!m_callbacks.empty())
        return true;
    bool result = true;
    for (const auto& reflector : m_reflectors)
        if (!(result = reflector->unregisterFrom(m_registries)))
            break;
    return result;
}

IVirtualFunctionCB* CVirtualFunctionDelegator::getTopCallback() const
{
    return m_callbacks.empty() ? nullptr : m_callbacks.back();
}

bool CVirtualFunctionDelegator::activationRuleHolds() const
{
    if (m_reflectors.size() >= 2)
        return std::all_of(m_reflectors.begin(), m_reflectors.end(),
                           [](const auto& reflector) { return reflector->isPressed(); });
    // Equality covers both kinds: started on the press, the key must be down (true, true); on the
    // release, up (false, false).
    if (m_reflectors.size() == 1)
        return m_entry->isActivationOnPressed() == m_reflectors.front()->isPressed();
    return false;
}

void CVirtualFunctionDelegator::onVirtualFunctionCalled()
{
    IVirtualFunctionCB* top = getTopCallback();
    if (top == nullptr || !activationRuleHolds())
        return;
    // The front reflector exists here, because the rule never holds for a function without keys.
    CKeyCodeHandler::requestAudioFeedback(m_reflectors.front()->isPressed());
    // Runs last, since the callback may change the stack; nothing here reads it afterwards.
    top->invoke();
}

} // namespace VFM
