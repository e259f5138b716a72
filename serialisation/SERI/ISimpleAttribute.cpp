#include "serialisation/SERI/ISimpleAttribute.h"

#include "serialisation/SERI/IInputStreamer.h"
#include "serialisation/SERI/IOutputStreamer.h"

namespace SERI
{

void ISimpleAttribute::read(IInputStreamer& streamer)
{
    streamer.readSimpleAttribute(*this);
}

void ISimpleAttribute::write(IOutputStreamer& streamer)
{
    streamer.writeSimpleAttribute(*this);
}

void ISimpleAttribute::accept(IStreamer& streamer)
{
    streamer.stream(*this);
}

} // namespace SERI
