#include "ui_utilities/UICUtil/CUIModelKeyState.h"

#include "machine_control/VFM/CKeyCodeHandler.h"
#include "machine_control/VFM/CKeyCodeMap.h"
#include "machine_control/VFM/CKeyCodeMapEntry.h"

namespace UICUtil
{

CUIModelKeyState::CUIModelKeyState(uint16_t keyCode) : m_subscribed(true), m_keyCode(keyCode)
{
    registerKey(keyCode, true, false);
}

CUIModelKeyState::~CUIModelKeyState()
{
    if (m_subscribed)
        registerKey(m_keyCode, false, false);
}

void CUIModelKeyState::receive(const KICI::CMsgKICKeyStateChanged& message)
{
    if (!m_subscribed || message.getKeyCode() != m_keyCode)
        return;
    m_pressed = message.getKeyPressed();
    VFM::CKeyCodeHandler::requestAudioFeedback(m_pressed);
    notifyObservers();
}

CUIModelKeyState* CUIModelKeyState::CUIModelKeyStateFactory::createByKey(int keyCode)
{
    return new CUIModelKeyState(static_cast<uint16_t>(keyCode));
}

CUIModelKeyState* CUIModelKeyState::CUIModelKeyStateFactory::createByFunction(int virtualFunction)
{
    const VFM::CKeyCodeMapEntry* entry =
        VFM::CKeyCodeMap::getInstance().findEntry(static_cast<uint16_t>(virtualFunction));
    if (entry == nullptr || entry->getKeyCodes().empty())
        return new CUIModelKeyState();
    return new CUIModelKeyState(entry->getKeyCodes().front());
}

void CUIModelKeyState::CUIModelKeyStateFactory::terminate()
{
    delete this;
}

} // namespace UICUtil
