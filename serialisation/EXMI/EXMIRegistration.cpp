/*
 * Registers the creator of the message type that throws exceptions.
 */
#include "serialisation/EXMI/EXMIRegistration.h"

#include "serialisation/EXMI/CMsgEXMThrowException.h"

namespace EXMI
{

void registerMessageCreators()
{
    CMsgEXMThrowException::registerCreator();
}

} // namespace EXMI
