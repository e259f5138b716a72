// One numbered channel of a serial protocol, as its client sees it: a typed reader of the last
// message received on it, and a typed writer whose flush sends what was written since the last
// flush as one message (answered by IProtokollCB::onSent). How the values travel on the line is
// the protocol's business. Readers and writers belong to the thread that took them.
#pragma once

#include "ExternalSource/PrecompiledHeader/RcPtrImpl.h"

#include <cstdint>

namespace BTI
{
class ITypedReader;
class ITypedWriter;
} // namespace BTI

namespace SPDI
{

class IProtokollChannel
{
public:
    virtual ~IProtokollChannel() = default;
    virtual uint8_t getChannelNumber() const = 0;
    // The last message received; a reader that is not ok when none arrived yet.
    virtual void getReader(RcPtr<BTI::ITypedReader>& out) = 0;
    virtual void getWriter(RcPtr<BTI::ITypedWriter>& out) = 0;
};

} // namespace SPDI
