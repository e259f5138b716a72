// The factory of the upper shaft control: a plain object made by the start-up routine, which
// creates at most one control at a time for the thread that asks for it and destroys it on
// release. It boots with no phase and owns no thread.
//
// Types of create: 0 sewing, 1 embroidery, 2 stitch-regulator sewing. Misuse (a second create
// before release, another type, the three-argument form, release from another thread) is a
// broken invariant.
#pragma once

#include <cstdint>

class OMThread;

namespace USCI
{

class IUpperShaftControl;

class IUpperShaftControlMGR
{
public:
    // A null manager or a second registration is a broken invariant.
    static void setInstance(IUpperShaftControlMGR* manager);
    // The registered manager, or null.
    static IUpperShaftControlMGR* getInstance();
    // Deletes the registered manager (teardown), so that a later start in this process registers
    // its own.
    static void deleteInstance();

    virtual ~IUpperShaftControlMGR();

    virtual IUpperShaftControl* create(int type, OMThread* thread) = 0;
    // The sewing variant: create(0, thread).
    virtual IUpperShaftControl* create(OMThread* thread) = 0;
    // Not supported: every call is a broken invariant.
    virtual IUpperShaftControl* create(int32_t first, int32_t second, int32_t third) = 0;
    // Deletes the control; thread must be the one it was created for.
    virtual void release(OMThread* thread) = 0;
};

} // namespace USCI
