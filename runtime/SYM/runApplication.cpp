// The start-up routine. Everything runs on the process's main thread: creation and
// registration before the dispatcher starts, then a blocking wait while the system runs, then
// the teardown. Places marked "when built" are where the singletons and registrations of
// packages that this build does not contain yet go, in this order.
#include "runtime/SYM/runApplication.h"

#include "ExternalSource/PrecompiledHeader/CContainerPoolCollection.h"
#include "embroidery/EMCI/EMCIRegistration.h"
#include "embroidery/EMMI/EMMIRegistration.h"
#include "parameters/PARI/CParameterEEPromArchive.h"
#include "parameters/PARI/PARIRegistration.h"
#include "emulator/PFEI/PFEIRegistration.h"
#include "machine_control/CCVI/CCVIRegistration.h"
#include "main_shaft/UMSI/UMSIRegistration.h"
#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/FSAI/IEepromDevice.h"
#include "persistence/FSAWin32/CEepRomArchiveSimulation.h"
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "persistence/PLA/CEepromDevice.h"
#include "persistence/SDD/CDeviceMGR.h"
#include "persistence/SDDWin32/CWin32FsDevice.h"
#include "platform/oxf/OXF.h"
#include "runtime/MSGI/CMsgTimer.h"
#include "runtime/MSGI/MSGIRegistration.h"
#include "runtime/OSSI/IOSServiceMGR.h"
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "runtime/SYM/CManagerTable.h"
#include "runtime/SYM/CSystemMGR.h"
#include "runtime/THM/CThreadMGR.h"
#include "runtime/THMI/IWinThread.h"
#include "scripts/CMDI/CMDIRegistration.h"
#include "serialisation/TCS/CTraceControlMGR.h"
#include "serialisation/TCS/TCSRegistration.h"
#include "service_mode/SRCI/SRCIRegistration.h"
#include "serialisation/EXMI/EXMIRegistration.h"
#include "serialisation/TCSI/CObservableRegistry.h"

int runApplication(int argc, char** argv)
{
    // 10 ms tick, at most 100 pending timeouts.
    if (!OXF::init(argc, argv, 10, 100))
        return 1;

    OSSI::IOSServiceMGR::setInstance(new OSSWin32::COSServiceMGR());

    // The file access the thread manager reads its configuration through.
    FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory());
    // Registrations of the message, command and serialisable-class creators, each through its
    // package's registration function, with the platform singletons between them:
    // - after AOD, ASL, CNS, EMM, FFX, FFY, HSC and the stepper ramp strategies, when built: the
    //   I/O point registry, the hook position table, the TCP/IP host
    //   channel;
    // - after IOP, KIC, MIE, MSS, NBC, NPX, PDC, PFP, TTA, UFY, UMS, USS, UTO, WFC,
    //   CStepperCmdTriggerThickness, NBC, CCV, EMC, MAC and SRC, when built: the upper shaft
    //   control manager;
    EMMI::registerMessageCreators();
    EMMI::registerCommandCreators();
    EMCI::registerMessageCreators();
    EMCI::registerCommandCreators();
    SRCI::registerMessageCreators();
    UMSI::registerMessageCreators();
    UMSI::registerCommandCreators();
    CCVI::registerMessageCreators();
    // - after the adjustment and step tables, when built: the window-thread holder; then the
    //   thread manager; then, when built, the platform emulator manager.
    THM::CThreadMGR::createInstance();
    // - the message classes of MSGI and TCS, the commands of CMDI, the message classes of
    //   EXM, the commands of PAR; after VFM, when built, the message-timer slots;
    MSGI::registerMessageCreators();
    TCS::registerMessageCreators();
    CMDI::registerCommandCreators();
    CMDI::registerMessageCreators();
    EXMI::registerMessageCreators();
    PARI::registerCommandCreators();
    CCVI::registerCommandCreators();
    MSGI::CMsgTimer::initTimerSlots();
    // - after CMsgValue: the emulator's item messages; after SPD, when built: the EEPROM device.
    PFEI::registerMessageCreators();
    // The EEPROM device. Its service-object
    //   archive's creator is entered again here, so the linker keeps it.
    FSAI::IEepromDevice::setInstance(new PLA::CEepromDevice());
    FSAWin32::CEepRomArchiveSimulation::registerCreator();
    CContainerPoolCollection::create();
    // - the storage device manager and the two file-system devices (the memory cards); when
    //   built: the nine pressure-control strategy prototypes; the embroidery-design manager;
    SDD::CDeviceMGR::create();
    SDDWin32::createDevices();
    // - after UIC: the system manager, which must exist before the first manager registers.
    SYM::CSystemMGR::createInstance();

    SYM::CManagerTable::createManagers();

    OXF::start(true);
    SYM::CSystemMGR::runUntilTerminated();

    // The tick hook reaches the message timers and the emulator: stop it before anything it
    // uses goes.
    OXF::stopTick();
    // Teardown, when built: the embroidery-design manager; then the file-system devices and the
    // storage device manager.
    SDDWin32::destroyDevices();
    SDDI::IDeviceMGR::deleteInstance();
    CContainerPoolCollection::destroy();
    // The EEPROM parameter archive (nothing is written) and the EEPROM device; when built, the
    // key-code map.
    PARI::CParameterEEPromArchive::deleteInstance();
    FSAI::IEepromDevice::deleteInstance();
    // Then the trace control manager (when one was made) and the observable registry (made by the first observable); when built:
    // the serial protocol manager, the platform emulator manager.
    TCS::CTraceControlMGR::deleteInstance();
    if (TCSI::CObservableRegistry::findInstance() != nullptr)
        TCSI::CObservableRegistry::deleteInstance();
    THM::CThreadMGR::deleteInstance();
    if (THMI::IWinThread::hasInstance())
        THMI::IWinThread::stopInstance();
    // When built: the TCP/IP host channel, the hook position table.
    FSAI::IAbstractFactory::deleteInstance();
    OSSI::IOSServiceMGR::deleteInstance();
    OXF::end();
    return 0;
}
