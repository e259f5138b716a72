/*
 * Forwards the start-up call to the encoder message class's own registration.
 */
#include "sensors_inputs/MIEI/MIEIRegistration.h"

#include "sensors_inputs/MIEI/CMsgMIEEncoderValueChanged.h"

namespace MIEI
{

void registerMessageCreators()
{
    CMsgMIEEncoderValueChanged::registerCreator();
}

} // namespace MIEI
