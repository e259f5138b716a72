#include "runtime/SYM/CManagerTable.h"

#include "actuators/CNSKR7/CConsoleStepperMGR.h"
#include "actuators/FFYQD5/CFabricFeedYMGR.h"
#include "actuators/HSCKR7/CHookSwivelControlMGR.h"
#include "actuators/NBCQD6/CNeedleBarClutchMGR.h"
#include "actuators/NPXQD5/CNeedlePositionXMGR.h"
#include "actuators/TTAKR7/CThreadingRegulationMGR.h"
#include "emulator/PFE/CListenerMGR.h"
#include "io/ATMELKR7/CAtmelMGR.h"
#include "machine_control/CCV/CCCVMGR.h"
#include "machine_control/MAC/CMachineControllerMGR.h"
#include "main_shaft/UMS/CUpperMainShaftMGR.h"
#include "persistence/PLA/CPersistenceMGR.h"
#include "presser_foot/PFPKR7/CPresserFootPressureMGR.h"
#include "presser_foot/PFRKR7/CPresserFootRecognitionMGR.h"
#include "runtime/MSB/CMsgBusMGR.h"
#include "runtime/SYM/CPlaceholderMGR.h"
#include "runtime/SYM/CSystemMGR.h"
#include "runtime/SYMI/ISubSystemMGR.h"
#include "sensors_inputs/KICS/CKeyInputControlMGR.h"
#include "sensors_inputs/LMSFum/CLengthMeasurementSystemMGR.h"
#include "sensors_inputs/LTOKR7/CLowerThreadObserverMGR.h"
#include "sensors_inputs/MIES/CManualIncrementEncoderMGR.h"
#include "sensors_inputs/MSSQD5/CManualSpeedSensorMGR.h"
#include "sensors_inputs/WFC/CWirelessFootControlMGR.h"
#include "serialisation/EXM/CExmMGR.h"
#include "service_mode/SRC/CSRCMGR.h"
#include "sewing_control/SWC/CSewingControllerMGR.h"
#include "stitch_regulator/ASL/CAutomaticStitchLengthMGR.h"
#include "ui_app/UICKR7/CUICKR7MGR.h"
#include "ui_framework/UUIWin32/CUUIWin32MGR.h"
#include "ui_simulator/UICSimKR7/CUICSimD5MGR.h"
#include "upper_shaft/USSQD5/CUpperShaftSecurityMGR.h"

namespace SYM
{

namespace
{

using CNSKR7::CConsoleStepperMGR;
using CStitchRegulatorMGR = ASL::CAutomaticStitchLengthMGR;
using HSCKR7::CHookSwivelControlMGR;
using CLengthMeasurementMGR = LMSFum::CLengthMeasurementSystemMGR;
using LTOKR7::CLowerThreadObserverMGR;
using MIES::CManualIncrementEncoderMGR;
using MSSQD5::CManualSpeedSensorMGR;
using PFPKR7::CPresserFootPressureMGR;
using CFootRecognitionMGR = PFRKR7::CPresserFootRecognitionMGR;
using TTAKR7::CThreadingRegulationMGR;
using UICSimKR7::CUICSimD5MGR;
using USSQD5::CUpperShaftSecurityMGR;
using WFC::CWirelessFootControlMGR;

const CManagerTable::SEntry s_managerTableEntries[CManagerTable::SIZE] = {
    {"ASL", &CStitchRegulatorMGR::create},        // stitch-regulator foot
    {"CAtmelMGR", &ATMELKR7::CAtmelMGR::create},  // microcontroller link
    {"CNS", &CConsoleStepperMGR::create},         // console stepper
    {"HSC", &CHookSwivelControlMGR::create},      // hook swivel
    {"LTO", &CLowerThreadObserverMGR::create},    // lower thread
    {"PFP", &CPresserFootPressureMGR::create},    // presser-foot pressure
    {"PFRKR7", &CFootRecognitionMGR::create},     // presser-foot recognition
    {"TTA", &CThreadingRegulationMGR::create},    // thread tension
    {"FFY", FFYQD5::CFabricFeedYMGR::create},     // fabric feed Y
    {"MSS", &CManualSpeedSensorMGR::create},      // foot control
    {"NPX", NPXQD5::CNeedlePositionXMGR::create}, // needle position X
    {"USS", &CUpperShaftSecurityMGR::create},     // upper shaft security
    {"UMS", &UMS::CUpperMainShaftMGR::create},    // main shaft
    {"WFC", &CWirelessFootControlMGR::create},    // wireless foot control
    {"KIC", &KICS::CKeyInputControlMGR::create},  // keys
    {"MIE", &CManualIncrementEncoderMGR::create}, // encoder
    {"LMS", &CLengthMeasurementMGR::create},      // length measurement
    {"NBC", NBCQD6::CNeedleBarClutchMGR::create}, // needle bar clutch
    {"CCV", &CCV::CCCVMGR::create},               // conditions
    {"MAC", &MAC::CMachineControllerMGR::create}, // machine controller
    {"SRC", &SRC::CSRCMGR::create},               // service mode
    {"SWC", &SWC::CSewingControllerMGR::create},  // sewing controller
    {"EXM", &EXM::CExmMGR::create},               // exceptions
    {"MSB", &MSB::CMsgBusMGR::create},            // message bus
    {"PFE", &PFE::CListenerMGR::create},          // emulator listener
    {"PLA", &PLA::CPersistenceMGR::create},       // persistence
    {"UUI", &UUIWin32::CUUIWin32MGR::create},     // window host
    {"UIC", &UICKR7::CUICKR7MGR::create},         // user interface
    {"CUICSimKR7MGR", &CUICSimD5MGR::create},     // simulator panel
};

void createPlaceholder(const char* name)
{
    auto* manager = new CPlaceholderMGR(name);
    // The thread has to be assigned before registration: the runner's constructor reads the
    // manager's thread to bind itself to it, and in the reverse order it would find none.
    SYMI::registerThreadOwner(manager);
    // The runner that the system manager makes for it owns it from here on.
    CSystemMGR::getInstance()->registerSubSystem(manager);
}

} // namespace

// end() adds SIZE to this address, giving a half-open range: with 29 rows it points one past index
// 28 and must not be read.
const CManagerTable::SEntry* CManagerTable::begin()
{
    return s_managerTableEntries;
}

// Nothing records that the table has been walked, so a second call would run the same create
// functions again.
void CManagerTable::createManagers()
{
    for (const SEntry* entry = begin(); entry != end(); ++entry)
    {
        if (entry->create != nullptr)
            entry->create();
        else
            createPlaceholder(entry->name);
    }
}

} // namespace SYM
