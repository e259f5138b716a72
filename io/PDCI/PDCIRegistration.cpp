/*
 * Registers the creator of the pointing message, the one message class handled here.
 */
#include "io/PDCI/PDCIRegistration.h"

#include "io/PDCI/CMsgPDCPointingStateChanged.h"

namespace PDCI
{

void registerMessageCreators()
{
    CMsgPDCPointingStateChanged::registerCreator();
}

} // namespace PDCI
