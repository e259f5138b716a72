// Helpers of the presser foot recognition's tests: the optical sensor as fake points (the input
// answers from the foot's code and the two selects as the emulator's expression does), a length
// measurement manager whose service only keeps its clients, and a recorder of the parameters
// published and requested for the foot.
#pragma once

#include "io/tests/IOPIFakePoints.h"
#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "sensors_inputs/LMSI/ILengthMeasurementSystem.h"
#include "sensors_inputs/LMSI/ILengthMeasurementSystemCB.h"
#include "sensors_inputs/LMSI/ILengthMeasurementSystemMGR.h"
#include "sensors_inputs/tests/SensorsInputsTestSupport.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

namespace PFRTest
{

using Lines = std::vector<std::string>;

// The optical sensor: each lighting shows one bit of the foot's code as light on both
// channels (3): both selects off bit 8, CD alone bit 4, both bit 1, LED2 alone bit 2. With both
// selects off, ambient light adds channel A (1) or B (2). Every read is logged with the
// lighting it was taken in ("00" both off, "10" CD alone, "11" both, "01" LED2 alone).
class CFakeOptics : public IOPITest::CFakeDigitalInput
{
public:
    bool read(int& v) override
    {
        const uint32_t cd = cdSelect.value.load();
        const uint32_t led2 = led2Select.value.load();
        const int c = code.load();
        int bit = 8;
        if (cd != 0)
            bit = led2 != 0 ? 1 : 4;
        else if (led2 != 0)
            bit = 2;
        int signal = (c & bit) != 0 ? 3 : 0;
        if (cd == 0 && led2 == 0)
            signal |= (ambientA.load() ? 1 : 0) | (ambientB.load() ? 2 : 0);
        if (forced.load() >= 0)
            signal = forced.load();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_lightings.push_back(std::to_string(cd) + std::to_string(led2));
        }
        v = signal;
        ++reads;
        return true;
    }

    Lines takeLightings()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_lightings, {});
    }

    IOPITest::CFakeDigitalOutput cdSelect;
    IOPITest::CFakeDigitalOutput led2Select;
    std::atomic<int> code{0};
    std::atomic<bool> ambientA{false};
    std::atomic<bool> ambientB{false};
    // A value the sensor gives whatever the lighting; -1: none.
    std::atomic<int> forced{-1};

private:
    std::mutex m_mutex;
    Lines m_lightings;
};

// The length measurement as its clients see it: it keeps who registered.
class CFakeLengthMeasurement : public LMSI::ILengthMeasurementSystem
{
public:
    void getValue(LMSI::ILengthMeasurementSystemValueCB*) override {}
    void getResolution(LMSI::ILengthMeasurementSystemResolutionCB*) override {}
    void registerCB(LMSI::ILengthMeasurementSystemCB* callback) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_clients.push_back(callback);
    }
    void changeSensitivity(bool) override {}
    void unregisterCB(LMSI::ILengthMeasurementSystemCB* callback) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_clients.erase(std::remove(m_clients.begin(), m_clients.end(), callback), m_clients.end());
    }
    std::size_t clientCount()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_clients.size();
    }

private:
    std::mutex m_mutex;
    std::vector<LMSI::ILengthMeasurementSystemCB*> m_clients;
};

class CFakeLengthMeasurementMGR : public LMSI::ILengthMeasurementSystemMGR
{
public:
    CFakeLengthMeasurementMGR() { LMSI::ILengthMeasurementSystemMGR::setInstance(this); }

    unsigned getPriority() const override { return 5; }
    void doCreateSubSystem() override {}
    bool doResolveRelations() override { return true; }
    bool doReadConfiguration() override { return true; }
    void doInitialize(SYMI::CStepTokenPtr) override {}
    void doTerminate() override {}
    LMSI::ILengthMeasurementSystem* getLengthMeasurementSystem() override
    {
        return withService ? &service : nullptr;
    }

    CFakeLengthMeasurement service;
    bool withService = true;
};

// A parameter as one line: "<key>=<effective value>", "<key>=none" without one; a list of
// texts joined by ",", a list of numbers by blanks.
inline std::string text(const PARI::CParameterPtr& parameter)
{
    std::string line = std::string(parameter->getName()) + "=";
    if (!PARI::CParameter::hasValue(parameter, PARI::TEMP, true))
        return line + "none";
    const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
    switch (value->getType())
    {
    case PARI::VT_STRING:
        return line + value->getString();
    case PARI::VT_STRING_LIST:
    {
        const std::vector<std::string>& items = value->getStringList();
        for (std::size_t i = 0; i < items.size(); ++i)
            line += (i == 0 ? "" : ",") + items[i];
        return line;
    }
    case PARI::VT_DOUBLE_LIST:
    {
        const std::vector<double>& items = value->getDoubleList();
        for (std::size_t i = 0; i < items.size(); ++i)
        {
            char number[32];
            std::snprintf(number, sizeof number, "%s%g", i == 0 ? "" : " ", items[i]);
            line += number;
        }
        return line;
    }
    default:
        value->toText(line);
        // Numbers are written with a blank after them.
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        return line;
    }
}

// What the recognition and the threader tell: the parameters published for the ids given, and
// the change requests of the foot name ("request <line>").
class CLog : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
             public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver
{
public:
    explicit CLog(std::initializer_list<int> ids)
    {
        for (int id : ids)
            PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::subscribe(id, true);
        PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::subscribe(
            PARI::TAV_PRESSER_FOOT_NAME, true);
    }

    using PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::receive;
    using PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::receive;
    void receive(const PARI::CMsgPARParameterChanged& message) override
    {
        lines.add(text(message.getParameter()));
    }
    void receive(const PARI::CMsgPARChangeParameter& message) override
    {
        lines.add("request " + text(message.getParameter()));
    }

    SensorsInputsTest::CLines lines;
};

} // namespace PFRTest
