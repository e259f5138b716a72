#include "sensors_inputs/MSSQD5/CVFMObserver.h"

#include "machine_control/VFM/CKeyCodeHandler.h"
#include "platform/oxf/OMState.h"

namespace MSSQD5
{

using KeyObserver = CManualSpeedSensor::CVFMObserver;

KeyObserver::CVFMObserver(int32_t onCode, int32_t offCode, IManualSpeedSensorInputs& owner,
                          OMThread* thread)
    : OMReactive(thread), m_onCode(onCode), m_offCode(offCode),
      m_handler(std::make_unique<VFM::CKeyCodeHandler>(thread)), m_owner(owner)
{
    setShouldDelete(false);
    m_handler->setShouldDelete(false);
    buildStates();
    // Started as it is made, outside the foot control's steps: started at its first registration,
    // inside the foot control's step, it took its own step lock within the foot control's, where
    // a pressed button takes the foot control's within its own.
    startBehavior();
}

KeyObserver::~CVFMObserver()
{
    m_handler->unregisterStateObserver(m_onCode, m_offCode, this);
    m_handler.reset();
    cancelEvents();
}

void KeyObserver::buildStates()
{
    OMLeafState& idle = root().leaf("idle");
    OMLeafState& waitUss = root().leaf("waitUss");

    idle.on<toButtonPressed_CVFMObserver_Event>([this, &waitUss] {
            if (!forwardOnIfSecurityActive())
                transitionTo(waitUss);
        })
        .on<toButtonReleased_CVFMObserver_Event>([this, &idle] {
            forwardOff();
            transitionTo(idle);
        });

    waitUss
        .on<toUSSActivated_CVFMObserver_Event>([this, &idle] {
            if (forwardOnIfSecurityActive())
                transitionTo(idle);
        })
        .on<toButtonReleased_CVFMObserver_Event>([this, &idle] {
            forwardOff();
            transitionTo(idle);
        });
}

void KeyObserver::registerObserver()
{
    // A handler keeps an unregistered observer's codes and makes no triggers for them again, so
    // a button registered anew after a stop would stay dead: it gets a fresh handler instead.
    if (m_unregistered)
    {
        m_handler = std::make_unique<VFM::CKeyCodeHandler>(OMReactive::getThread());
        m_handler->setShouldDelete(false);
        m_unregistered = false;
    }
    if (!m_handler->isBehaviorStarted() && !m_handler->startBehavior())
        return;
    m_handler->registerStateObserver(m_onCode, m_offCode, this);
    if (!isBehaviorStarted())
        startBehavior();
}

void KeyObserver::unregisterObserver()
{
    m_handler->unregisterStateObserver(m_onCode, m_offCode, this);
    m_unregistered = true;
}

void KeyObserver::onStateOn(int)
{
    toButtonPressed();
}

void KeyObserver::onStateOff(int)
{
    toButtonReleased();
}

void KeyObserver::toButtonPressed()
{
    static_cast<void>(triggerEvent(new toButtonPressed_CVFMObserver_Event()));
}

void KeyObserver::toButtonReleased()
{
    static_cast<void>(triggerEvent(new toButtonReleased_CVFMObserver_Event()));
}

void KeyObserver::toUSSActivated()
{
    static_cast<void>(triggerEvent(new toUSSActivated_CVFMObserver_Event()));
}

void KeyObserver::receive(const USSI::CMsgUSSState& message)
{
    if (message.getActive())
        toUSSActivated();
}

bool KeyObserver::forwardOnIfSecurityActive()
{
    if (!USSI::CMsgUSSState::getLastActive())
        return false;
    m_owner.onVirtualFunction(m_onCode);
    return true;
}

void KeyObserver::forwardOff()
{
    m_owner.onVirtualFunction(m_offCode);
}

} // namespace MSSQD5
