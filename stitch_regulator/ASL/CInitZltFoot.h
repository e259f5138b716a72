// Brings a foot found on the line into a known state: reads its application, bootloader and
// hardware identities, asks the download whether its firmware must be replaced, starts the
// application when the foot sits in its bootloader, and reads the resolution of its sensor in X
// and Y. The values land in the versions record through the commands. A run ends with exactly
// one report to the controller: applicationStarted, downloadIsNecessary or commandFailed (never
// commandTimeout). A timeout of the first read or of a resolution clears the versions record
// first; a rejected resolution sets hasResolutionFailed until the next run.
//
//     CInitZltFoot_ROOT
//       CInitZltFoot_working                     evASLDoPrepareTerminate
//                                                  --> CInitZltFoot_terminationPrepared
//         CInitZltFoot_initZltFootIdle           evASLCommandDone --> CInitZltFoot_initRunning
//                                                evASLCommandFailed --> sendingCommandFailed
//                                                evASLCommandTimeout / reset versions
//                                                  --> sendingCommandFailed
//           CInitZltFoot_idle
//           CInitZltFoot_sendingCommandFailed    (entry: caller's commandFailed, finish)
//         CInitZltFoot_initRunning               evASLDoPrepareTerminate --> idle (no report)
//           CInitZltFoot_gettingBootloaderVersion  (entry: 'B')  done --> gettingHardwareVersion
//           CInitZltFoot_gettingHardwareVersion    (entry: 'H')  done [download necessary]
//                                                  / downloadIsNecessary --> idle
//                                                  done [else] --> gettingMode
//           CInitZltFoot_gettingMode               (entry: 'J')  mode 'a' / 'K' --> X
//                                                  mode 'p' / 'E' --> startingApplication
//           CInitZltFoot_startingApplication       (entry: 'Z')  done --> gettingMode
//           CInitZltFoot_gettingResolutionX        resolution / 'Y' --> gettingResolutionY
//           CInitZltFoot_gettingResolutionY        resolution / applicationStarted --> idle
//         failures of initRunning's states --> sendingCommandFailed (resolution states: a
//         rejected reply sets the flag, a timeout resets the versions)
//       CInitZltFoot_terminationPrepared
//
// A run starts with execute while the statechart waits in initZltFootIdle: execute queues the
// application-version read, whose outcome arrives there. In the bootloader path the second 'E'
// and the start are queued together; the start's commandDone reaches gettingMode and is dropped.
// Runs on the stitch-regulator subsystem's thread.
#pragma once

#include "stitch_regulator/ASL/CZltCompositeCommand.h"

namespace ASL
{

class CAslConfigurations;
class CDownload;
class CGetMode;
class CGetResolutionX;
class CGetResolutionY;
class CGetVersion;
class CStartApplication;
class CZltVersions;

class CInitZltFoot : public CZltCompositeCommand
{
public:
    CInitZltFoot(OMThread* thread, CZLTReader& reader, CZLTWriter& writer);

    // Collaborators, set once by the controller right after construction; none is owned.
    void setConfiguration(CAslConfigurations* configuration) { m_configuration = configuration; }
    void setVersions(CZltVersions* versions) { m_versions = versions; }
    void setDownload(CDownload* download) { m_download = download; }
    void setModeCommand(CGetMode* command) { m_mode = command; }
    void setResolutionXCommand(CGetResolutionX* command) { m_resolutionX = command; }
    void setResolutionYCommand(CGetResolutionY* command) { m_resolutionY = command; }
    void setVersionCommand(CGetVersion* command) { m_version = command; }
    void setStartCommand(CStartApplication* command) { m_start = command; }

    void execute(IZLTFootCB* callback, IZltCommandExecutor* executor) override;
    bool hasResolutionFailed() const { return m_resolutionFailed; }

    // Pass the outcome to the caller, then end the run.
    void applicationStarted() override;
    void downloadIsNecessary() override;

private:
    void buildStates();
    void queueVersion(char type);
    void resetVersions();

    bool m_resolutionFailed = false;
    CAslConfigurations* m_configuration = nullptr;
    CZltVersions* m_versions = nullptr;
    CDownload* m_download = nullptr;
    CGetMode* m_mode = nullptr;
    CGetResolutionX* m_resolutionX = nullptr;
    CGetResolutionY* m_resolutionY = nullptr;
    CGetVersion* m_version = nullptr;
    CStartApplication* m_start = nullptr;
};

} // namespace ASL
