// The interface of the message bus's subsystem manager ("MSB"): the one way to the bus.
#pragma once

#include "runtime/SYMI/ISubSystemMGR.h"

namespace MSBI
{

class IMsgBus;

class IMsgBusMGR : public SYMI::ISubSystemMGR
{
public:
    // Forgets the registered manager when it is this one.
    ~IMsgBusMGR() override;

    const char* getName() const override { return "MSB"; }
    // The bus, or null before the subsystem is created and after it has terminated.
    virtual IMsgBus* getMsgBus() const = 0;

    // Keeps the manager and registers it with the system manager (when one exists). A null
    // manager or a second registration is a broken invariant.
    static void setInstance(IMsgBusMGR* manager);
    // The registered manager, or null; reports the relation to the system manager while it
    // orders the boot.
    static IMsgBusMGR* getInstance();
    // The bus of the registered manager, or null; reports nothing (for teardown paths).
    static IMsgBus* findMsgBus();
};

} // namespace MSBI
