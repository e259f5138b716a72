// Helpers of the thread tension's tests and fuzz target: the machine's handler configuration
// from the data folder as text, edited and read into a handler, the publication of parameters
// as their owners publish them, and probes of the handler's state reports and published
// tensions. gtest-free, so the fuzz target shares it.
#pragma once

#include "actuators/TTAI/CMsgTTAStepperStateChanged.h"
#include "actuators/TTAKR7/CTTAHandler.h"
#include "actuators/tests/StepperTestSupport.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <utility>

namespace TTATest
{

// The handler's configuration as the data folder ships it.
inline std::string machineConfiguration()
{
    return StepperTest::dataFile("V/TTAKR7_CTTAHandler1.xml");
}

using StepperTest::readConfiguration;
using StepperTest::replaced;

// Publishes a parameter as its owner does (value null: without a value); any thread that may
// send.
class CPublisher
{
public:
    void publish(int id, PARI::CVariant* value)
    {
        static_cast<void>(m_sender.send(PARI::CParameterPtr(new PARI::CParameter(id, value))));
    }
    // The calibration's parameters of the set "TTA" as the machine ships them.
    void publishCalibration(int32_t lower = 100, int32_t higher = 350, bool done = true)
    {
        publish(PARI::SRC_TTA_LOWER_TENSION_STEPS, new PARI::CVariant(lower));
        publish(PARI::SRC_TTA_HIGHER_TENSION_STEPS, new PARI::CVariant(higher));
        publish(PARI::SRC_TTA_LOWER_HIGHER_TENSION_STEPS_DONE, new PARI::CVariant(done));
    }

private:
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender m_sender;
};

// What the handler says, joined by blanks: its state reports ("<position>/<state>", "null"
// for no position) and its published tensions ("t=<value>", "t=none" without a value).
class CProbe : public TTAI::CMsgTTAStepperStateChanged::CMsgTTAStepperStateChangedReceiver,
               public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver
{
public:
    CProbe()
    {
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::subscribe(
            PARI::TAV_THREAD_TENSION, true);
    }

    using PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::receive;
    using TTAI::CMsgTTAStepperStateChanged::CMsgTTAStepperStateChangedReceiver::receive;
    void receive(const TTAI::CMsgTTAStepperStateChanged& report) override
    {
        const PARI::CNullableValue<int32_t> position = report.getPositionSteps();
        add((position.isNull() ? std::string("null") : std::to_string(position.getValue())) + "/" +
            std::to_string(report.getTensionState()));
    }
    void receive(const PARI::CMsgPARParameterChanged& message) override
    {
        const PARI::CParameterPtr parameter = message.getParameter();
        if (!PARI::CParameter::hasValue(parameter, PARI::TEMP, true))
        {
            add("t=none");
            return;
        }
        char text[32];
        std::snprintf(text, sizeof text, "t=%.6g",
                      static_cast<double>(parameter->getValue(PARI::TEMP, true)->getFloat()));
        add(text);
    }
    std::string take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_text, {});
    }

private:
    void add(const std::string& item)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_text += (m_text.empty() ? "" : " ") + item;
    }

    std::mutex m_mutex;
    std::string m_text;
};

} // namespace TTATest
