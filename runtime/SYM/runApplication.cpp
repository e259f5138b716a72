// The start-up routine. Everything runs on the process's main thread: creation and
// registration before the dispatcher starts, then a blocking wait while the system runs, then
// the teardown. The README's boot road says where the singletons and registrations of the
// subsystems not built yet go.
#include "runtime/SYM/runApplication.h"

#include "ExternalSource/PrecompiledHeader/CContainerPoolCollection.h"
#include "actuators/CNSI/CNSIRegistration.h"
#include "actuators/FFXI/FFXIRegistration.h"
#include "actuators/FFYI/FFYIRegistration.h"
#include "actuators/HSCI/HSCIRegistration.h"
#include "actuators/HSCKR7/HSCKR7GlobalTable.h"
#include "actuators/NBCI/NBCIRegistration.h"
#include "actuators/NBCQD6/NBCQD6Registration.h"
#include "actuators/NPXI/NPXIRegistration.h"
#include "actuators/NPXQD5/NPXQD5Registration.h"
#include "actuators/TTAI/TTAIRegistration.h"
#include "actuators/UFYI/UFYIRegistration.h"
#include "embroidery/EMCI/EMCIRegistration.h"
#include "embroidery/EMMI/EMMIRegistration.h"
#include "embroidery/UEPExp/CUepExpMGR.h"
#include "emulator/PFE/CPlatformEmulatorMGR.h"
#include "emulator/PFEI/PFEIRegistration.h"
#include "emulator/PFGWin32/CPlatformEmulatorStandardGuiMGR.h"
#include "io/IOP/CIOPointMGR.h"
#include "io/IOPI/IOPIRegistration.h"
#include "io/PDCI/PDCIRegistration.h"
#include "io/PDU/PDURegistration.h"
#include "io/SPDI/ISerialProtokollMGR.h"
#include "io/SPDS/SPDSRegistration.h"
#include "io/UCSWin32/CCommunicationChannelTcpIp.h"
#include "io/UTOI/UTOIRegistration.h"
#include "machine_control/CCVI/CCVIRegistration.h"
#include "machine_control/MACI/MACIRegistration.h"
#include "machine_control/VFM/CKeyCodeMap.h"
#include "machine_control/VFM/VFMRegistration.h"
#include "main_shaft/UMSI/UMSIRegistration.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameterEEPromArchive.h"
#include "parameters/PARI/CParameterKeyTable.h"
#include "parameters/PARI/PARIRegistration.h"
#include "pattern_model/USP/CUspManager.h"
#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/FSAI/IEepromDevice.h"
#include "persistence/FSAWin32/CEepRomArchiveSimulation.h"
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "persistence/PLA/CEepromDevice.h"
#include "persistence/PLA/CPersistenceMGR.h"
#include "persistence/SDD/CDeviceMGR.h"
#include "persistence/SDDWin32/CWin32FsDevice.h"
#include "platform/oxf/OXF.h"
#include "presser_foot/PCS/CPCSFabricThicknessStratConstant.h"
#include "presser_foot/PCS/CPCSFabricThicknessStratFloating.h"
#include "presser_foot/PCS/CPCSFabricThicknessStratRegulation.h"
#include "presser_foot/PCS/CPCSPressureControllerStratConstant.h"
#include "presser_foot/PCS/CPCSPressureControllerStratFloating.h"
#include "presser_foot/PCS/CPCSPressureControllerStratRegulation.h"
#include "presser_foot/PCS/CPCSPressureSettingStratConstant.h"
#include "presser_foot/PCS/CPCSPressureSettingStratFloating.h"
#include "presser_foot/PCS/CPCSPressureSettingStratRegulation.h"
#include "presser_foot/PCS/CStrategyRegistry.h"
#include "presser_foot/PFPI/PFPIRegistration.h"
#include "runtime/MSGI/CMsgTimer.h"
#include "runtime/MSGI/LastStates.h"
#include "runtime/MSGI/MSGIRegistration.h"
#include "runtime/OSSI/IOSServiceMGR.h"
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "runtime/SYM/CBootLog.h"
#include "runtime/SYM/CManagerTable.h"
#include "runtime/SYM/CSystemMGR.h"
#include "runtime/THM/CThreadMGR.h"
#include "runtime/THMI/IWinThread.h"
#include "scripts/CMDI/CMDIRegistration.h"
#include "scripts/CMDI/CScriptBudget.h"
#include "sensors_inputs/AODI/AODIRegistration.h"
#include "sensors_inputs/KICI/KICIRegistration.h"
#include "sensors_inputs/MIEI/MIEIRegistration.h"
#include "sensors_inputs/MSSI/MSSIRegistration.h"
#include "sensors_inputs/WFC/CWirelessFootControlMGR.h"
#include "sensors_inputs/WFCI/WFCIRegistration.h"
#include "serialisation/EXMI/EXMIRegistration.h"
#include "serialisation/EXMI/EXMIStreamErrorReports.h"
#include "serialisation/TCS/CTraceControlMGR.h"
#include "serialisation/TCS/TCSRegistration.h"
#include "serialisation/TCSI/CObservableRegistry.h"
#include "service_mode/SRCI/SRCIRegistration.h"
#include "stitch_regulator/ASL/CASL.h"
#include "stitch_regulator/ASLI/ASLIRegistration.h"
#include "ui_framework/UUII/CUUIWinThread.h"
#include "ui_framework/UUII/CUUIWinThreadHolder.h"
#include "ui_utilities/UICI/UICIRegistration.h"
#include "upper_shaft/USC/CUpperShaftControlMGR.h"
#include "upper_shaft/USCI/IUpperShaftControlMGR.h"
#include "upper_shaft/USSI/USSIRegistration.h"

#include <cstdio>
#include <string>

int runApplication(int argc, char** argv, WinFolderLock* folderLock)
{
    if (!startApplication(argc, argv, OXF::Clock::Real, folderLock))
        return 1;
    finishApplication();
    return 0;
}

namespace
{

// Undoes what the start made up to the emulator manager, when that one fails.
void abandonStart()
{
    USCI::IUpperShaftControlMGR::deleteInstance();
    THM::CThreadMGR::deleteInstance();
    if (THMI::IWinThread::hasInstance())
    {
        THMI::IWinThread* winThread = THMI::IWinThread::getInstance();
        THMI::IWinThread::stopInstance();
        delete winThread;
    }
    UUII::CUUIWinThread::deleteInstance();
    HSCKR7::destroyGlobalTable();
    IOPI::IIOPointMGR::deleteInstance();
    FSAI::IAbstractFactory::deleteInstance();
    OSSI::IOSServiceMGR::deleteInstance();
    OXF::end();
}

// The whole-machine check of parameter owners, on the boot log before its closing line: every id
// that something subscribed to or read during the run and that nothing published, with its key
// name.
void reportUnpublishedParameters()
{
    std::string list;
    for (int id : PARI::CMsgPARParameterChanged::getUnpublishedWantedIds())
    {
        const char* name = PARI::CParameterKeyTable::getNameById(static_cast<int16_t>(id));
        list += (list.empty() ? "" : ", ") + std::to_string(id) + " " + (name ? name : "?");
    }
    SYM::CBootLog::write("parameters never published:", list.empty() ? "none" : list.c_str());
}

} // namespace

bool startApplication(int argc, char** argv, OXF::Clock clock, WinFolderLock* folderLock)
{
    // 10 ms tick, at most 100 pending timeouts.
    if (!OXF::init(argc, argv, 10, 100, clock))
        return false;

    OSSI::IOSServiceMGR::setInstance(new OSSWin32::COSServiceMGR());
    // Damaged or refused data met from here on reaches the exception manager.
    EXMI::installStreamErrorReports();

    // The file access the thread manager reads its configuration through. It chooses the data
    // folder; one that another machine uses is not touched.
    auto* files = new FSAWin32::CFileAccessFactory(folderLock);
    FSAI::IAbstractFactory::setInstance(files);
    if (files->isFolderRefused())
    {
        FSAI::IAbstractFactory::deleteInstance();
        OSSI::IOSServiceMGR::deleteInstance();
        OXF::end();
        return false;
    }
    // The persistence recovers its files (a store of several sets cut short) before anything
    // reads them.
    PLA::CPersistenceMGR::recoverStoredFiles();
    // Registrations of the message, command and serialisable-class creators, each through its
    // package's registration function, with the platform singletons between them.
    AODI::registerMessageCreators();
    ASLI::registerMessageCreators();
    ASLI::registerCommandCreators();
    EMMI::registerMessageCreators();
    EMMI::registerCommandCreators();
    IOPI::registerStrategyCreators();
    IOPI::IIOPointMGR::setInstance(new IOP::CIOPointMGR());
    // The host channel registers itself in the point registry; it listens once its user
    // activates it.
    UCSWin32::CCommunicationChannelTcpIp::createInstance();
    // The hook swivel control's messages and commands, and its package table.
    HSCI::registerMessageCreators();
    HSCI::registerCommandCreators();
    HSCKR7::createGlobalTable();
    // The fabric feeds X and Y: their messages and commands.
    FFXI::registerMessageCreators();
    FFXI::registerCommandCreators();
    FFYI::registerMessageCreators();
    FFYI::registerCommandCreators();
    // The console stepper's messages and commands.
    CNSI::registerMessageCreators();
    CNSI::registerCommandCreators();
    IOPI::registerCommandCreators();
    KICI::registerMessageCreators();
    KICI::registerCommandCreators();
    MIEI::registerMessageCreators();
    MSSI::registerMessageCreators();
    MSSI::registerCommandCreators();
    WFCI::registerMessageCreators();
    UTOI::registerMessageCreators();
    UTOI::registerCommandCreators();
    PDCI::registerMessageCreators();
    SPDS::registerMessageCreators();
    IOPI::registerMessageCreators();
    PDU::registerTableCreators();
    EMCI::registerMessageCreators();
    EMCI::registerCommandCreators();
    SRCI::registerMessageCreators();
    SRCI::registerCommandCreators();
    UMSI::registerMessageCreators();
    UMSI::registerCommandCreators();
    USSI::registerMessageCreators();
    USSI::registerCommandCreators();
    CCVI::registerMessageCreators();
    MACI::registerMessageCreators();
    // The needle position's messages and commands, then its thickness band.
    NPXI::registerMessageCreators();
    NPXI::registerCommandCreators();
    NPXQD5::registerClassCreators();
    // The needle bar clutch's messages, its basting message and its state command.
    NBCI::registerMessageCreators();
    NBCI::registerCommandCreators();
    NBCQD6::registerMessageCreators();
    UFYI::registerMessageCreators();
    // The presser foot's messages and stepper commands.
    PFPI::registerMessageCreators();
    PFPI::registerCommandCreators();
    // The thread tension's messages and commands.
    TTAI::registerMessageCreators();
    TTAI::registerCommandCreators();
    // The upper shaft control manager, which the sewing controller asks for its control.
    USCI::IUpperShaftControlMGR::setInstance(new USC::CUpperShaftControlMGR());
    // The window-thread holder before the thread manager.
    THMI::IWinThread::setInstance(new UUII::CUUIWinThreadHolder());
    THM::CThreadMGR::createInstance();
    // The platform emulator: from here on every simulated point and the EEPROM's IIC device
    // exist. An expression file that cannot be set up ends the start.
    if (!PFE::CPlatformEmulatorMGR::createInstance())
    {
        std::fprintf(stderr, "t52sim: %s\n", PFE::CPlatformEmulatorMGR::getStartupError().c_str());
        abandonStart();
        return false;
    }
    // The trace controller on a thread of its own: from here on every trace zone writes into
    // the binary log "logData.log" of the data folder.
    TCS::CTraceControlMGR::createInstance();
    // The message classes of MSGI and TCS, the commands of CMDI, the message classes of EXM,
    // the messages and commands of PAR, the commands of CCV, MAC and VFM, then the message-timer
    // slots.
    MSGI::registerMessageCreators();
    TCS::registerMessageCreators();
    CMDI::registerCommandCreators();
    // A script being read when the machine is asked to end stops reading.
    CMDI::CScriptBudget::setStopQuery(&SYM::CSystemMGR::isTerminationRequested);
    CMDI::registerMessageCreators();
    EXMI::registerMessageCreators();
    PARI::registerMessageCreators();
    PARI::registerCommandCreators();
    CCVI::registerCommandCreators();
    MACI::registerCommandCreators();
    VFM::registerCommandCreators();
    MSGI::CMsgTimer::initTimerSlots();
    // The emulator's item messages.
    PFEI::registerMessageCreators();
    // The EEPROM device. Its service-object archive's creator is entered again here, so the
    // linker keeps it.
    FSAI::IEepromDevice::setInstance(new PLA::CEepromDevice());
    FSAWin32::CEepRomArchiveSimulation::registerCreator();
    CContainerPoolCollection::create();
    // The storage device manager and the two file-system devices (the memory cards).
    SDD::CDeviceMGR::create();
    SDDWin32::createDevices();
    // The design provider.
    UEPI::IUepMGR::setInstance(new UEPExp::CUepExpMGR());
    // The pressure-control strategy prototypes; a later start in this process replaces them.
    PCS::CPCSFabricThicknessStratFloating::registerStrategy();
    PCS::CPCSFabricThicknessStratRegulation::registerStrategy();
    PCS::CPCSFabricThicknessStratConstant::registerStrategy();
    PCS::CPCSPressureSettingStratRegulation::registerStrategy();
    PCS::CPCSPressureSettingStratFloating::registerStrategy();
    PCS::CPCSPressureSettingStratConstant::registerStrategy();
    PCS::CPCSPressureControllerStratFloating::registerStrategy();
    PCS::CPCSPressureControllerStratRegulation::registerStrategy();
    PCS::CPCSPressureControllerStratConstant::registerStrategy();
    // The user interface's messages and script commands (UIC).
    UICI::registerMessageCreators();
    UICI::registerCommandCreators();
    // The system manager, which must exist before the first manager registers.
    SYM::CSystemMGR::setTerminationReport(&reportUnpublishedParameters);
    SYM::CSystemMGR::createInstance();

    SYM::CManagerTable::createManagers();

    OXF::start(true);
    SYM::CSystemMGR::postSubSystemsRegistered();
    return true;
}

void finishApplication()
{
    SYM::CSystemMGR::waitUntilTerminated();
    // The pattern package the sewing controller made, so that a later start in this process
    // begins without this machine's combination.
    USP::CUspManager::destroy();

    // The tick hook reaches the message timers and the emulator: stop it before anything it
    // uses goes.
    OXF::stopTick();
    // The strategies: a pressure controller's window observer is a receiver, which must leave
    // while the message layer and its thread still exist.
    PCS::CStrategyRegistry::getInstance().clear();
    // Teardown: the design provider with every design it holds, the file-system devices and the
    // storage device manager.
    UEPI::IUepMGR::deleteInstance();
    SDDWin32::destroyDevices();
    SDDI::IDeviceMGR::deleteInstance();
    CContainerPoolCollection::destroy();
    // The EEPROM parameter archive (nothing is written) and the EEPROM device.
    PARI::CParameterEEPromArchive::deleteInstance();
    FSAI::IEepromDevice::deleteInstance();
    // The key code map, which no key code handler uses any more.
    VFM::CKeyCodeMap::deleteInstance();
    // The upper shaft control manager and its set "USC" (the control's user released the control
    // when it ended).
    USCI::IUpperShaftControlMGR::deleteInstance();
    // Then the trace control manager and the observable registry (made by
    // the first observable).
    TCS::CTraceControlMGR::deleteInstance();
    if (TCSI::CObservableRegistry::findInstance() != nullptr)
        TCSI::CObservableRegistry::deleteInstance();
    // The machine installs no serial-protocol manager; a build that does gets it deleted here.
    if (SPDI::ISerialProtokollMGR::hasInstance())
        SPDI::ISerialProtokollMGR::deleteInstance();
    // The platform emulator: its points leave the registry before its nodes go.
    if (PFE::CPlatformEmulatorMGR::getInstance() != nullptr)
        PFE::CPlatformEmulatorMGR::deleteInstance();
    // The wireless pedal's points, which the foot control polled up to its termination and the
    // emulator's registered point values read on each of its ticks: they go once the emulator
    // has shut down, as a tick already queued when the tick hook stopped still reads them.
    WFC::CWirelessFootControlMGR::releasePoints();
    THM::CThreadMGR::deleteInstance();
    if (THMI::IWinThread::hasInstance())
    {
        // The registry only forgets its provider; the routine made it and deletes it.
        THMI::IWinThread* winThread = THMI::IWinThread::getInstance();
        THMI::IWinThread::stopInstance();
        delete winThread;
    }
    // The emulator's operating-item window, when one was made: its creator lived on the window
    // thread, which takes no more events now.
    PFGWin32::CPlatformEmulatorStandardGuiMGR::deleteInstance();
    // The window thread has ended its loop; join and delete it.
    UUII::CUUIWinThread::deleteInstance();
    UCSWin32::CCommunicationChannelTcpIp::deleteInstance();
    // No thread publishes any more: what this machine's messages told last (the parameters,
    // the system mode, the condition items, the drive, the safety circuit, the pedal) is
    // forgotten, so that a later start in this process boots meeting none of it: a machine ended
    // while it sewed would have the next one start believing its drive runs, and a condition
    // item's state equal to the remembered one would never reach the next machine's receivers.
    MSGI::forgetLastStates();
    ASL::CASL::forgetProcessState();
    HSCKR7::destroyGlobalTable();
    // The point registry, empty by now, so that a later start in this process makes its own.
    IOPI::IIOPointMGR::deleteInstance();
    FSAI::IAbstractFactory::deleteInstance();
    OSSI::IOSServiceMGR::deleteInstance();
    OXF::end();
}
