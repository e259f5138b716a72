#include "persistence/FSAI/IEepromDevice.h"

#include "platform/oxf/OMOSMutex.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <atomic>

namespace FSAI
{

namespace
{
std::atomic<IEepromDevice*> g_eepromDevice{nullptr};
} // namespace

IEepromDevice::CAcquire::CAcquire() : m_locked(hasInstance())
{
    if (m_locked)
        lock().lock();
}

IEepromDevice::CAcquire::~CAcquire()
{
    if (m_locked)
        lock().unlock();
}

IEepromDevice* IEepromDevice::CAcquire::operator->() const
{
    IEepromDevice* device = g_eepromDevice.load();
    TCSI_ASSERT(device != nullptr);
    return device;
}

IEepromDevice::~IEepromDevice()
{
    IEepromDevice* expected = this;
    const bool registered = g_eepromDevice.compare_exchange_strong(expected, nullptr);
    TCSI_ASSERT(registered);
}

bool IEepromDevice::readUniqueId(std::string& /*id*/)
{
    return false;
}

void IEepromDevice::setInstance(IEepromDevice* device)
{
    TCSI_ASSERT(device != nullptr);
    IEepromDevice* expected = nullptr;
    const bool first = g_eepromDevice.compare_exchange_strong(expected, device);
    TCSI_ASSERT(first);
}

bool IEepromDevice::hasInstance()
{
    return g_eepromDevice.load() != nullptr;
}

void IEepromDevice::deleteInstance()
{
    // Taken under the lock, so that no user is inside a call while the device goes.
    IEepromDevice* device = g_eepromDevice.load();
    if (device == nullptr)
        return;
    lock().lock();
    delete device;
    lock().unlock();
}

OMOSMutex& IEepromDevice::lock()
{
    // Never destroyed: users may still lock it while statics are torn down.
    static OMOSMutex* mutex = new OMOSMutex();
    return *mutex;
}

} // namespace FSAI
