/*
 * Holds the single registration in an atomic pointer, null until a sensor is constructed and again
 * after its destruction.
 */
#include "main_shaft/UMS/ISpeedSensor.h"

#include "serialisation/TCSI/assertionFailed.h"

#include <atomic>

namespace UMS
{

namespace
{
std::atomic<ISpeedSensor*> s_speedSensor{nullptr};
}

ISpeedSensor* ISpeedSensor::getInstance()
{
    return s_speedSensor.load();
}

ISpeedSensor::ISpeedSensor()
{
    ISpeedSensor* expected = nullptr;
    TCSI_ASSERT_TEXT(s_speedSensor.compare_exchange_strong(expected, this),
                     "a second speed sensor");
}

ISpeedSensor::~ISpeedSensor()
{
    ISpeedSensor* expected = this;
    // The exchange clears the pointer only while it still names this object.
    s_speedSensor.compare_exchange_strong(expected, nullptr);
}

} // namespace UMS
