#include "sensors_inputs/AODI/AODIRegistration.h"

#include "sensors_inputs/AODI/CMsgAODPlayingWaveFileStateChanged.h"
#include "sensors_inputs/AODI/CMsgAODStartPlayingWaveFile.h"
#include "sensors_inputs/AODI/CMsgAODStopPlayingWaveFile.h"

namespace AODI
{

void registerMessageCreators()
{
    CMsgAODStartPlayingWaveFile::registerCreator();
    CMsgAODStopPlayingWaveFile::registerCreator();
    CMsgAODPlayingWaveFileStateChanged::registerCreator();
}

} // namespace AODI
