// The interface of a serial-protocol manager: a thread owner that runs a line protocol for its
// clients and opens a numbered channel for each (the trace controller's monitor link asks for
// two). This machine installs none; the holder below keeps one when a build does.
#pragma once

#include "runtime/THMI/IThreadOwner.h"

#include <cstdint>

namespace SPDI
{

class IProtokollCB;
class IProtokollChannel;

class ISerialProtokollMGR : public THMI::IThreadOwner
{
public:
    // Forgets the installed manager when it is this one.
    ~ISerialProtokollMGR() override;

    // Gives back a channel of createProtocolChannel; the client's pointer is cleared.
    virtual void releaseProtocolChannel(IProtokollChannel*& channel) = 0;
    // Opens channel number channel for the client's callback; null when it cannot.
    virtual IProtokollChannel* createProtocolChannel(uint8_t channel, IProtokollCB* callback) = 0;

    // A null manager or a second one is a broken invariant.
    static void setInstance(ISerialProtokollMGR* manager);
    // None installed is a broken invariant.
    static ISerialProtokollMGR* getInstance();
    static bool hasInstance();
    // Deletes the installed manager; none installed is a broken invariant, so a teardown asks
    // hasInstance first.
    static void deleteInstance();
};

} // namespace SPDI
