// The length measurement as its clients see it: the fabric travel under the presser foot,
// counted by the A/B counter and reported once per stitch to every registered client.
//
// Every operation only posts an event to the length measurement and returns; answers and
// reports come later on the length measurement's thread. Any thread. The caller keeps the
// callback objects alive until they have been answered or unregistered.
#pragma once

namespace LMSI
{

class ILengthMeasurementSystemCB;
class ILengthMeasurementSystemResolutionCB;
class ILengthMeasurementSystemValueCB;

class ILengthMeasurementSystem
{
public:
    virtual ~ILengthMeasurementSystem() = default;

    // The raw counter value and range, once.
    virtual void getValue(ILengthMeasurementSystemValueCB* callback) = 0;
    // Micrometres per counter step, once.
    virtual void getResolution(ILengthMeasurementSystemResolutionCB* callback) = 0;
    // Every later movement report; a client registers once.
    virtual void registerCB(ILengthMeasurementSystemCB* callback) = 0;
    // True: the channel sensitivities as calibrated (length-controlled sewing); false: with the
    // 9 mm correction. Publishes TAV_LMS_REQUIRED.
    virtual void changeSensitivity(bool lmsRequired) = 0;
    // No more reports; the client must be registered.
    virtual void unregisterCB(ILengthMeasurementSystemCB* callback) = 0;
};

} // namespace LMSI
