// The main shaft's absolute position encoder: a position from 0 to the encoder's largest,
// wrapping once per turn. For every enabled position the shaft passes, in the order passed, the
// position callback gets onInterruptData(position, 1 forwards or 0 backwards).
#pragma once

#include "io/IOPI/IIOPoint.h"

#include <cstdint>

class OMThread;

namespace IOPI
{

class IInterruptCB;

class IMachinePosition : public IIOPoint
{
public:
    static IMachinePosition* castFrom(IIOPoint* point);

    virtual bool getPosition(int& position) = 0;
    virtual bool isSynchronized(bool& synchronized) = 0;
    virtual bool enablePositionCB(int32_t position) = 0;
    // The position callback.
    virtual bool setPositionParameter(IInterruptCB* callback) = 0;
    // The callback of a loss of synchronisation; not supported by default.
    virtual bool registerPositionCB(IInterruptCB* /*callback*/) { return false; }
    // Calls onInterruptData(position, 1) once the encoder is synchronised.
    virtual bool requestPosition(IInterruptCB* callback) = 0;
    // Names the thread on which the callbacks' receiver runs.
    virtual void cancelRequest(OMThread* thread) = 0;
    virtual bool disablePositionCB(int32_t position) = 0;
};

} // namespace IOPI
