// A logic device's implementation: the internal storage devices and the host folder devices. A
// provider registers with the storage device manager under its name; while the device automaton
// of that name holds it, the automaton hands it every request, on the "SDD" thread. A provider
// answers each request through the client callback before it returns; it never tells observers
// (the automaton does). Counted: the creator holds one reference while the provider is
// registered, the automaton another while it is bound; the last release deletes it.
#pragma once

#include "ExternalSource/PrecompiledHeader/RcHandle.h"
#include "persistence/SDDI/ILogicDeviceRequest.h"

#include <cstdint>

namespace SDDI
{

class ILogicDeviceProvider : public ILogicDeviceRequest
{
public:
    ILogicDeviceProvider() = default;
    ILogicDeviceProvider(const ILogicDeviceProvider&) = delete;
    ILogicDeviceProvider& operator=(const ILogicDeviceProvider&) = delete;

    // Whether the provider can serve its device now.
    virtual bool isProvider() = 0;

    void addRef() const;
    void release() const;
    uint16_t getRefCount() const;

private:
    mutable uint16_t m_refCount = 0;
};

using CProviderHandle = RcHandle<ILogicDeviceProvider>;

} // namespace SDDI
