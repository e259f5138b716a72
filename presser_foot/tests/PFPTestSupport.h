// Helpers of the presser foot's tests: the steppers' configuration helpers, and a recorder of
// the stepper's reports to its owner. gtest-free.
#pragma once

#include "actuators/tests/StepperTestSupport.h"
#include "presser_foot/PFPKR7/IPresserFootStepper.h"

#include <mutex>
#include <string>
#include <utility>

namespace PFPTest
{

// The data folder's files, edited, and read as configuration records as for the other steppers.
using StepperTest::dataFile;
using StepperTest::readConfiguration;
using StepperTest::replaced;

// The stepper's reports to its owner, "<position>/<next>" with "-" for none, joined by blanks.
class COwnerProbe : public PFPKR7::IPresserFootStepperOwner
{
public:
    void stepperStateChanged(const PARI::CNullableValue<int32_t>& position,
                             const PARI::CNullableValue<int32_t>& next) override
    {
        const auto text = [](const PARI::CNullableValue<int32_t>& v) {
            return v.isNull() ? std::string("-") : std::to_string(v.getValue());
        };
        std::lock_guard<std::mutex> lock(m_mutex);
        m_text += (m_text.empty() ? "" : " ") + text(position) + "/" + text(next);
    }
    std::string take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_text, {});
    }

private:
    std::mutex m_mutex;
    std::string m_text;
};

} // namespace PFPTest
