// The base of every I/O point: a piece of hardware (or its emulation) that a driver reaches by
// name through the point registry and converts to the interface it needs with that interface's
// castFrom.
//
// A point is owned by its provider; users hold plain pointers and never delete them. The order
// of use every user keeps: look up and convert, register callbacks, open once, activate before
// use, deactivate when stopping. Operations are called from the users' threads; a point used by
// several threads guards its own state.
#pragma once

namespace IOPI
{

class IIOPoint
{
public:
    virtual ~IIOPoint() = default;
    // Stop using the point (a UART point also discards its buffered data).
    virtual bool deactivate() = 0;
    // Start using the point; reads, writes and motions follow.
    virtual bool activate() = 0;
    // A kind code; nothing in the system gives it a meaning.
    virtual int getKind() { return 0; }
    // Prepares the point once after its lookup; false fails the user's initialisation.
    virtual bool open() = 0;
};

} // namespace IOPI
