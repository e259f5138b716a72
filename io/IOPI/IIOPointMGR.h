// The I/O point registry's interface: the one place where every driver finds its hardware by
// name. Providers (the emulator, the host channel, the microcontroller link, the wireless foot
// control) register their points; users look them up during construction or configuration and
// convert them with the interfaces' castFrom. The registry maps names to points and owns none.
//
// One registry per process, installed by the start-up routine before any subsystem manager and
// never deleted. Registration and lookups by name may meet on any threads (a provider may
// register a point while another thread looks points up); iteration happens during start-up
// and configuration only.
#pragma once

#include "io/IOPI/IOPIPointEnums.h"

#include <cstdint>
#include <string>

namespace IOPI
{

class IAnalogInput;
class IAnalogOutput;
class IAsyncSerialInputOutput;
class IDigitalInput;
class IDigitalOutput;
class IExtendedStepper;
class IHardwareTimer;
class IIOPoint;
class IIicDevice;
class IMachinePosition;
class ISpeedMeasuring;
class IStepper;
class ITouch;
class IUartDevice;
class IWatchDog;

class IIOPointMGR
{
public:
    // Null when none is installed.
    static IIOPointMGR* getInstance();
    // Null, or a second registry, is a broken invariant.
    static void setInstance(IIOPointMGR* registry);
    // Deletes the installed registry; none installed is a broken invariant.
    static void deleteInstance();

    virtual ~IIOPointMGR() = default;
    // The typed lookups by enumerator: a value outside its group is a broken invariant; a name
    // not registered, or a point of another kind, gives null.
    virtual IAnalogInput* getAnalogInput(EAnalogInput e) = 0;
    virtual IAnalogOutput* getAnalogOutput(EAnalogOutput e) = 0;
    virtual IAsyncSerialInputOutput* getAsyncSerialInputOutput(EAsyncSerialInputOutput)
    {
        return nullptr;
    }
    virtual IDigitalInput* getDigitalInput(EDigitalInput e) = 0;
    virtual IDigitalOutput* getDigitalOutput(EDigitalOutput e) = 0;
    virtual IExtendedStepper* getExtendedStepper(EStepper e) = 0;
    // The first non-legacy name in byte-wise ascending order; see getNextIOPointName.
    virtual const std::string& getFirstIOPointName();
    virtual IHardwareTimer* getHardwareTimer(EHardwareTimer e) = 0;
    // The point registered under exactly this name (case-sensitive), or null.
    virtual IIOPoint* getIOPoint(const std::string& name);
    // A value that changes whenever a point is registered or unregistered, and that no other
    // registry of the process ever had: a reader that looks the same name up again and again may
    // keep what it found while this stays. 0 for a registry that does not say (look up each time).
    virtual uint64_t getRegistrationStamp() const { return 0; }
    virtual IIicDevice* getIicDevice() = 0;
    virtual IMachinePosition* getMachinePosition() = 0;
    // The next non-legacy name, or "" at the end. One string shared by all callers and
    // overwritten by the next call: copy it to keep it.
    virtual const std::string& getNextIOPointName();
    virtual ISpeedMeasuring* getSpeedMeasuring() { return nullptr; }
    virtual IStepper* getStepper(EStepper e) = 0;
    virtual ITouch* getTouch() = 0;
    virtual IUartDevice* getUartDevice(EUartDevice e) = 0;
    virtual IWatchDog* getWatchDog() = 0;
    // Legacy entries count too.
    virtual bool hasIOPoint(const std::string& name) = 0;
    // A name registered already is a broken invariant.
    virtual void registerIOPoint(const char* name, IIOPoint* point, bool legacy);
    virtual void registerIOPoint(const char* name, IIOPoint* point);
    // False when the name was not registered; the point itself is not touched.
    virtual bool unregisterIOPoint(const char* name);
};

} // namespace IOPI
