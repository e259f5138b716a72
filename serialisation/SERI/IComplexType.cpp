#include "serialisation/SERI/IComplexType.h"

#include "serialisation/SERI/IInputStreamer.h"
#include "serialisation/SERI/IOutputStreamer.h"
#include "serialisation/SERI/ISerContext.h"

namespace SERI
{

void IComplexType::read(IInputStreamer& streamer)
{
    ISerContext& context = streamer.getContext();
    serializeAttributes(context);
    streamer.releaseContext();
}

void IComplexType::write(IOutputStreamer& streamer)
{
    ISerContext& context = streamer.getContext();
    serializeAttributes(context);
    streamer.releaseContext();
}

} // namespace SERI
