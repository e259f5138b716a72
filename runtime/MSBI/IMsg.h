// A message of the message bus: a small fixed id that handlers subscribe to, a name for
// traces, a reference count that keeps it alive while the bus and the handlers' threads hold
// it, a double dispatch to the handler's typed handle operation, and a text description.
//
// A sender makes a message with new (no reference yet) and hands it to IMsgBus::sendMsg, which
// takes the first reference. The message is destroyed on the thread that drops the last one.
// Fields are set by the constructor and only read afterwards, so any thread may read them.
#pragma once

#include "serialisation/BTI/ITypedWriter.h"

namespace MSBI
{

class IMsgHandler;

class IMsg
{
public:
    virtual ~IMsg() = default;

    virtual void addRef() = 0;
    // Destroys the message.
    virtual void deleteMsg() = 0;
    // The class name without the leading C, e.g. "MsgSrcCommand".
    virtual const char* getName() const = 0;
    virtual int getId() const = 0;
    // Calls handler.handle(*this) with the message's own class.
    virtual void dispatch(IMsgHandler& handler) = 0;
    virtual void release() = 0;
    // Whether a handler's full queue may drop the message: its class's property, stated once.
    // Only repeatable reports that come in floods (progress of a job) opt in; a request, a
    // response, a result or a mode message is never dropped.
    virtual bool isDroppable() const { return false; }
    // Writes the message's data; the base writes nothing.
    virtual BTI::ITypedWriter& describe(BTI::ITypedWriter& out) const { return out; }
    // Writes getName().
    virtual BTI::ITypedWriter& print(BTI::ITypedWriter& out) const { return out.write(getName()); }

    // The handler that built the message to pass on something it received elsewhere, or null.
    // The bridge to the typed channels marks what it forwards, so it never takes it back.
    const IMsgHandler* getOrigin() const { return m_origin; }
    void setOrigin(const IMsgHandler* origin) { m_origin = origin; }

private:
    const IMsgHandler* m_origin = nullptr;
};

} // namespace MSBI
