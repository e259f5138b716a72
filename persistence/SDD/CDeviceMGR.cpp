#include "persistence/SDD/CDeviceMGR.h"

#include "persistence/SDD/CDeviceRegistration.h"
#include "persistence/SDD/SDDEvents.h"
#include "platform/oxf/OMThread.h"
#include "runtime/THM/CThreadMGR.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace SDD
{

void CDeviceMGR::create()
{
    SDDI::IDeviceMGR::setInstance(new CDeviceMGR());
}

CDeviceMGR::CDeviceMGR()
{
    THM::CThreadMGR::getInstance()->registerThreadOwner(this);
    m_registration = std::make_unique<CDeviceRegistration>(getThread());
    TCSI_ASSERT(m_registration->startBehavior());
}

CDeviceMGR::~CDeviceMGR()
{
    OMThread* thread = getThread();
    m_registration->cancelEvents();
    for (const auto& device : m_registration->getDevices())
        device->cancelEvents();
    // Let a step in progress end before its statecharts go.
    if (OMThread::getCurrentThread() != thread && thread->isRunning())
        thread->waitIdle();
    m_registration.reset();
    if (THM::CThreadMGR::hasInstance())
        THM::CThreadMGR::getInstance()->unregisterThreadOwner(this);
}

void CDeviceMGR::getDeviceByName(const char* name, SDDI::IDeviceNotificationCB* callback)
{
    TCSI_ASSERT(name != nullptr && callback != nullptr);
    m_registration->post(new evSDDgetDeviceByName(name, callback));
}

void CDeviceMGR::getKnownDevices(SDDI::IDeviceNotificationCB* callback)
{
    TCSI_ASSERT(callback != nullptr);
    m_registration->post(new evSDDgetKnownDevices(callback));
}

void CDeviceMGR::registerDevice(SDDI::ILogicDeviceProvider* provider)
{
    TCSI_ASSERT(provider != nullptr);
    m_registration->post(new evSDDRegisterDevice(provider, true));
}

void CDeviceMGR::registerNotificationCB(SDDI::IDeviceNotificationCB* callback)
{
    TCSI_ASSERT(callback != nullptr);
    m_registration->post(new evSDDregisterNotificationCB(callback));
}

void CDeviceMGR::unregisterDevice(SDDI::ILogicDeviceProvider* provider)
{
    TCSI_ASSERT(provider != nullptr);
    m_registration->post(new evSDDRegisterDevice(provider, false));
}

void CDeviceMGR::unregisterNotificationCB(SDDI::IDeviceNotificationCB* callback)
{
    TCSI_ASSERT(callback != nullptr);
    m_registration->post(new evSDDunregisterNotificationCB(callback));
}

} // namespace SDD
