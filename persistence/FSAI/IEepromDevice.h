// The machine's EEPROM as its users see it: fifteen numbered header words (display settings,
// usage counters, maintenance references), the compressed parameter block, the service area
// and the unique id. One device is registered for the whole process by the start-up routine.
//
// Every user holds a CAcquire around its calls: it takes the process-wide EEPROM lock (a
// recursive mutex of the framework's OS layer, made on first use and kept to the end of the
// process) and hands out the registered device. The device itself takes no lock. Every
// operation answers true on success.
#pragma once

#include "persistence/FSAI/CMachineCounters.h"

#include <string>

class OMOSMutex;

namespace FSAI
{

class IEepromDevice
{
public:
    // Holds the EEPROM lock for its scope while a device is registered.
    class CAcquire
    {
    public:
        CAcquire();
        virtual ~CAcquire();
        CAcquire(const CAcquire&) = delete;
        CAcquire& operator=(const CAcquire&) = delete;

        // The registered device; none registered is a broken invariant.
        IEepromDevice* operator->() const;

    private:
        bool m_locked;
    };

    IEepromDevice() = default;
    // Only the registered device may be deleted; the registration is cleared.
    virtual ~IEepromDevice();
    IEepromDevice(const IEepromDevice&) = delete;
    IEepromDevice& operator=(const IEepromDevice&) = delete;

    // value is set only on success; callers use indices 0 to 14.
    virtual bool readHeaderWord(int index, int& value) = 0;
    virtual bool readParamData(std::string& data) = 0;
    // data is sized to length and filled from the service area at offset.
    virtual bool readServiceData(int offset, std::string& data, int length) = 0;
    virtual bool readCounters(CMachineCounters& counters) = 0;
    // id is sized to 16 bytes.
    virtual bool readUniqueId(std::string& id);
    virtual bool writeHeaderWord(int index, int value) = 0;
    virtual bool writeParamData(const std::string& data) = 0;
    // All of data into the service area at offset.
    virtual bool writeServiceData(int offset, const std::string& data) = 0;
    virtual bool writeCounters(const CMachineCounters& counters) = 0;

    // A second registration is a broken invariant.
    static void setInstance(IEepromDevice* device);
    static bool hasInstance();
    // Deletes the registered device, if any.
    static void deleteInstance();

private:
    static OMOSMutex& lock();
};

} // namespace FSAI
