// The interface of the length measurement's subsystem manager ("LMS"): the one way to the
// length measurement's service interface.
#pragma once

#include "runtime/SYMI/ISubSystemMGR.h"

namespace LMSI
{

class ILengthMeasurementSystem;

class ILengthMeasurementSystemMGR : public SYMI::ISubSystemMGR
{
public:
    // Forgets the registered manager when it is this one.
    ~ILengthMeasurementSystemMGR() override;

    const char* getName() const override { return "LMS"; }
    // Null before the subsystem is created and after it has terminated. Any thread.
    virtual ILengthMeasurementSystem* getLengthMeasurementSystem() = 0;

    // Keeps the manager and registers it with the system manager (when one exists). A null
    // manager or a second registration is a broken invariant.
    static void setInstance(ILengthMeasurementSystemMGR* manager);
    // The registered manager, or null; reports the caller's relation to the system manager.
    static ILengthMeasurementSystemMGR* getInstance();
};

} // namespace LMSI
