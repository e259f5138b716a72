// The interface of the manual increment encoders' subsystem manager ("MIE"): the one way to
// the encoders that turn the simulator panel's knob turns into encoder messages.
#pragma once

#include "runtime/SYMI/ISubSystemMGR.h"

#include <cstdint>

namespace MIEI
{

class IManualIncrementEncoder;

class IManualIncrementEncoderMGR : public SYMI::ISubSystemMGR
{
public:
    // Forgets the registered manager when it is this one.
    ~IManualIncrementEncoderMGR() override;

    const char* getName() const override { return "MIE"; }
    // The first encoder whose code equals code, or null.
    virtual IManualIncrementEncoder* getEncoder(uint16_t code) = 0;

    // Keeps the manager and registers it with the system manager (when one exists). A null
    // manager or a second registration is a broken invariant.
    static void setInstance(IManualIncrementEncoderMGR* manager);
    // The registered manager, or null; reports the caller's relation to the system manager.
    static IManualIncrementEncoderMGR* getInstance();
};

} // namespace MIEI
