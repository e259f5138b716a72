/*
 * Converts a point to a channel by its run-time type, giving null for another kind.
 */
#include "io/IOPI/ICommunicationChannel.h"

namespace IOPI
{

ICommunicationChannel* ICommunicationChannel::castFrom(IIOPoint* point)
{
    return dynamic_cast<ICommunicationChannel*>(point);
}

} // namespace IOPI
