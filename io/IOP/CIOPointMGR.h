// The I/O point registry: an ordered map (byte-wise ascending names) from a point's name to an
// entry that the registry owns; the points themselves stay their providers'. A provider
// unregisters a point before destroying it.
//
// The typed lookups by enumerator read one constant table of 96 legacy point names cut into
// groups; a value outside its group is a broken invariant and never reads another group. The
// iteration passes legacy entries over and returns one result string shared by all callers.
// Registration and lookups by name hold the registry's mutex, so a lookup may run on any thread
// while a provider registers; iteration happens during start-up only (see IIOPointMGR).
#pragma once

#include "ExternalSource/PrecompiledHeader/CMutex.h"
#include "io/IOPI/IIOPointMGR.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace IOPI
{
class IGraphicScreen;
}

namespace IOP
{

class CIOPointMGR : public IOPI::IIOPointMGR
{
public:
    class CIOPointEntry
    {
    public:
        CIOPointEntry(const char* name, IOPI::IIOPoint* point, bool legacy)
            : m_legacy(legacy), m_name(name), m_point(point)
        {
        }
        bool isLegacy() const { return m_legacy; }
        const std::string& getName() const { return m_name; }
        IOPI::IIOPoint* getPoint() const { return m_point; }

    private:
        bool m_legacy;
        std::string m_name;
        IOPI::IIOPoint* m_point;
    };

    CIOPointMGR();
    ~CIOPointMGR() override;

    IOPI::IAnalogInput* getAnalogInput(IOPI::EAnalogInput e) override;
    IOPI::IAnalogOutput* getAnalogOutput(IOPI::EAnalogOutput e) override;
    IOPI::IAsyncSerialInputOutput*
    getAsyncSerialInputOutput(IOPI::EAsyncSerialInputOutput e) override;
    IOPI::IDigitalInput* getDigitalInput(IOPI::EDigitalInput e) override;
    IOPI::IDigitalOutput* getDigitalOutput(IOPI::EDigitalOutput e) override;
    IOPI::IExtendedStepper* getExtendedStepper(IOPI::EStepper e) override;
    const std::string& getFirstIOPointName() override;
    IOPI::IHardwareTimer* getHardwareTimer(IOPI::EHardwareTimer e) override;
    IOPI::IIOPoint* getIOPoint(const std::string& name) override;
    IOPI::IIicDevice* getIicDevice() override;
    IOPI::IMachinePosition* getMachinePosition() override;
    const std::string& getNextIOPointName() override;
    IOPI::ISpeedMeasuring* getSpeedMeasuring() override;
    IOPI::IStepper* getStepper(IOPI::EStepper e) override;
    IOPI::ITouch* getTouch() override;
    IOPI::IUartDevice* getUartDevice(IOPI::EUartDevice e) override;
    IOPI::IWatchDog* getWatchDog() override;
    bool hasIOPoint(const std::string& name) override;
    void registerIOPoint(const char* name, IOPI::IIOPoint* point, bool legacy) override;
    void registerIOPoint(const char* name, IOPI::IIOPoint* point) override;
    bool unregisterIOPoint(const char* name) override;
    uint64_t getRegistrationStamp() const override
    {
        return m_stamp.load(std::memory_order_acquire);
    }
    virtual IOPI::IGraphicScreen* getGraphicScreen();

    // The groups of the legacy name table, in table order.
    enum EGroup
    {
        eAnalogInputs,
        eAnalogOutputs,
        eAsyncSerialInputOutputs,
        eDigitalInputs,
        eDigitalOutputs,
        eHardwareTimers,
        eSteppers,
        eUartDevices,
        eGroupCount
    };
    // The name of value in group; a value outside the group (or outside the part of it that
    // its enumeration reaches) is a broken invariant.
    static const char* getLegacyName(EGroup group, int value);
    // All names of a group, including the steppers that no enumerator reaches.
    static int getLegacyGroupSize(EGroup group);
    static int getLegacyNameCount();

private:
    IOPI::IIOPoint* lookUp(EGroup group, int value);

    using CMap = std::map<std::string, std::unique_ptr<CIOPointEntry>>;
    CMap::iterator m_cursor;
    CMap m_points;
    CMutex m_mutex;
    // Taken from one count of the process at construction and at every change of m_points (under
    // m_mutex), so a registry made again at the same address never repeats an earlier stamp.
    std::atomic<uint64_t> m_stamp;
    // The iteration's one result, shared by every caller.
    static std::string s_iterationResult;
};

} // namespace IOP
