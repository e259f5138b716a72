/*
 * Keeps the registry that maps names to I/O points and finds them for typed getters. An enumerator
 * is turned into a legacy name through the group table, the name is looked up under the mutex, and
 * the result is cast to the wanted interface. Points with a fixed name skip the table. Registering
 * and unregistering change the map and renew a stamp, while a single cursor walks the names that
 * are not legacy ones.
 */
#include "io/IOP/CIOPointMGR.h"

#include "io/IOPI/IAnalogInput.h"
#include "io/IOPI/IAnalogOutput.h"
#include "io/IOPI/IAsyncSerialInputOutput.h"
#include "io/IOPI/IDigitalInput.h"
#include "io/IOPI/IDigitalOutput.h"
#include "io/IOPI/IExtendedStepper.h"
#include "io/IOPI/IGraphicScreen.h"
#include "io/IOPI/IHardwareTimer.h"
#include "io/IOPI/IIicDevice.h"
#include "io/IOPI/IMachinePosition.h"
#include "io/IOPI/IOPTraceZone.h"
#include "io/IOPI/ISpeedMeasuring.h"
#include "io/IOPI/IStepper.h"
#include "io/IOPI/ITouch.h"
#include "io/IOPI/IUartDevice.h"
#include "io/IOPI/IWatchDog.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace IOP
{

namespace
{

// The legacy point names, stored exactly as the providers registered them.
const char* const s_legacyNames[] = {
    // analog inputs
    "aiFootControl", "aiSsuSlider", "aiMainMotorSpeed", "aiMainMotorCurrent", "aiTemperature",
    "eAI_PresserFootPressureSensor", "aiTouchX", "aiTouchY",
    // analog outputs
    "eAO_MainMotorSpeed", "aoBobbinWinder", "eAO_BacklightBrightness", "eAO_DisplayContrast",
    "eAO_LengthMeasurementSystemChannelA", "eAO_LengthMeasurementSystemChannelB",
    // asynchronous serial lines
    "eASIO_Monitor", "eASIO_EmbroideryModule",
    // digital inputs
    "eDI_AbsoluteMaschinePosition", "eDI_MaschinePositionABSignals", "eDI_SecurityCircuit",
    "eDI_PresserFootLowering", "eDI_FeedDogLowering", "eDI_FootControlSensorConnected",
    "eDI_UpperThreadObserver", "eDI_ManualIncrementEncoderStitchWidth",
    "eDI_ManualIncrementEncoderStitchLength", "eDI_StartStopBotton", "eDI_BobbinWinderSwitch",
    "eDI_KeyInput", "eDI_TouchPressed", "eDI_LengthMeasurementSystem", "eDI_PcCardDetect",
    "eDI_LengthMeasurementSignalAB", "eDI_NeedleThreaderSensor", "eDI_SCMotorStopCtrl",
    "eDI_SCFootControlActive", "eDI_SCKeySenseActive", "eDI_QD6Detect", "eDI_MainDriveSpeed",
    "eDI_MainDriveDirection", "eDI_PowerDownDetection", "eDI_DriveSpeedTimeout",
    "eDI_LowerThreadObserverCounter", "eDI_LowerThreadObserverSignal", "eDI_KeyInput2",
    "eDI_PresserFootPositionEncoder", "eDI_PresserFoot10_5mm", "eDI_CalibrationPosTTS",
    "eDI_ThreadTakingSignal", "eDI_CalibrationPosCNS", "eDI_HookSwingPosition",
    "eDI_BobbinCaseSwivel", "eDI_UpperThreadObserverCounter", "eDI_UpperThreadObserverCounterMin",
    "eDI_UpperThreadObserverCounterMax", "eDI_PresserFootPositionCounter", "eDI_LowerSwivelSensor",
    // digital outputs
    "eDO_FfyStepper", "eDO_NpxStepper", "eDO_TTAStepper", "eDO_FlipFlop", "eDO_Brake", "eDO_LcdOn",
    "eDO_TouchControls", "eDO_SewingLightOn", "eDO_BeeperOn", "eDO_SCFlipFlop", "eDO_SCMonoFlop",
    "eDO_NpxCurrent", "eDO_MainMachineDirection", "eDO_UpperThreadClamp", "eDO_TestPoint9",
    "eDO_TestPoint14", "eDO_TestPoint15", "eDO_NbcPower", "eDO_NbcDirection", "eDO_NbcCurrent",
    "eDO_LengthMeasurementFilter", "eDO_USBSlaveDetect", "eDO_RotaryHookSelect",
    "eDO_SecurityCircuitActivate", "eDO_UpperThreadObserverEncoderReset", "eDO_EFControlEnable",
    "eDO_EFControlREPosition", "eDO_EFControlFEPosition",
    // hardware timers
    "eHT_FfyStepper", "eHT_NpxStepper",
    // steppers: the enumeration reaches the first three
    "eST_FabricFeedY", "eST_NeedlePositionX", "eST_ThreadTension", "eST_PresserFoot", "eST_Console",
    "eST_FabricFeedX",
    // UARTs
    "eUART_Embroidery", "eUART_StitchRegulator", "eUART_Monitor", "eUART_HID"};

constexpr int s_nameCount = static_cast<int>(sizeof s_legacyNames / sizeof s_legacyNames[0]);
// The group offsets below are written by hand, so adding or removing a name must fail here until
// they are adjusted.
static_assert(s_nameCount == 96);

// One slice of the name table. A group may hold more names than its enumeration reaches; the rest
// are found only by name.
struct CGroup
{
    int first;     // index of the group's first name in the table
    int size;      // names of the group
    int reachable; // values its enumeration has
};

// Indexed by EGroup, so the order must match that enumeration. Each first is the sum of the sizes
// before it: 8 + 6 + 2 = 16 for the digital inputs.
constexpr CGroup s_groups[CIOPointMGR::eGroupCount] = {
    {0, 8, IOPI::eAI_Count},   {8, 6, IOPI::eAO_Count},   {14, 2, IOPI::eASIO_Count},
    {16, 40, IOPI::eDI_Count}, {56, 28, IOPI::eDO_Count}, {84, 2, IOPI::eHT_Count},
    {86, 6, IOPI::eST_Count},  {92, 4, IOPI::eUART_Count}};
// Proves only that the last group ends with the table. A shift between two earlier groups would
// pass, so check their offsets by hand.
static_assert(s_groups[CIOPointMGR::eUartDevices].first +
                  s_groups[CIOPointMGR::eUartDevices].size ==
              s_nameCount);

} // namespace

// One string serves all managers and is overwritten by each step of a walk, so a caller that needs
// a name for longer must copy it.
std::string CIOPointMGR::s_iterationResult;

namespace
{

// Shared by all managers, so two of them do not get the same stamp. The first one handed out is 1.
std::atomic<uint64_t> s_lastRegistrationStamp{0};

uint64_t nextRegistrationStamp()
{
    // Relaxed order is enough to make the numbers distinct; the stores into m_stamp do the
    // publishing.
    return s_lastRegistrationStamp.fetch_add(1, std::memory_order_relaxed) + 1;
}

} // namespace

CIOPointMGR::CIOPointMGR() : m_stamp(nextRegistrationStamp())
{
    // With the cursor at the end, asking for a next name before the first gives an empty string.
    m_cursor = m_points.end();
}

CIOPointMGR::~CIOPointMGR() = default;

// The value counts from the start of its group: digital input 2 is entry 16 + 2 = 18,
// "eDI_SecurityCircuit". The check uses reachable and not size, so names beyond the enumeration
// cannot be asked for this way.
const char* CIOPointMGR::getLegacyName(EGroup group, int value)
{
    TCSI_ASSERT_TEXT(group >= 0 && group < eGroupCount, "unknown I/O point group");
    const CGroup& g = s_groups[group];
    TCSI_ASSERT_TEXT(value >= 0 && value < g.reachable, "I/O point enumerator outside its group");
    return s_legacyNames[g.first + value];
}

// Counts the names in the table, including those the enumeration does not reach.
int CIOPointMGR::getLegacyGroupSize(EGroup group)
{
    TCSI_ASSERT_TEXT(group >= 0 && group < eGroupCount, "unknown I/O point group");
    return s_groups[group].size;
}

int CIOPointMGR::getLegacyNameCount()
{
    return s_nameCount;
}

IOPI::IIOPoint* CIOPointMGR::lookUp(EGroup group, int value)
{
    return getIOPoint(getLegacyName(group, value));
}

IOPI::IAnalogInput* CIOPointMGR::getAnalogInput(IOPI::EAnalogInput e)
{
    return IOPI::IAnalogInput::castFrom(lookUp(eAnalogInputs, e));
}

IOPI::IAnalogOutput* CIOPointMGR::getAnalogOutput(IOPI::EAnalogOutput e)
{
    return IOPI::IAnalogOutput::castFrom(lookUp(eAnalogOutputs, e));
}

IOPI::IAsyncSerialInputOutput*
CIOPointMGR::getAsyncSerialInputOutput(IOPI::EAsyncSerialInputOutput e)
{
    return IOPI::IAsyncSerialInputOutput::castFrom(lookUp(eAsyncSerialInputOutputs, e));
}

IOPI::IDigitalInput* CIOPointMGR::getDigitalInput(IOPI::EDigitalInput e)
{
    return IOPI::IDigitalInput::castFrom(lookUp(eDigitalInputs, e));
}

IOPI::IDigitalOutput* CIOPointMGR::getDigitalOutput(IOPI::EDigitalOutput e)
{
    return IOPI::IDigitalOutput::castFrom(lookUp(eDigitalOutputs, e));
}

// Looks up the same names as getStepper and differs only in the interface it casts to.
IOPI::IExtendedStepper* CIOPointMGR::getExtendedStepper(IOPI::EStepper e)
{
    return IOPI::IExtendedStepper::castFrom(lookUp(eSteppers, e));
}

IOPI::IHardwareTimer* CIOPointMGR::getHardwareTimer(IOPI::EHardwareTimer e)
{
    return IOPI::IHardwareTimer::castFrom(lookUp(eHardwareTimers, e));
}

IOPI::IStepper* CIOPointMGR::getStepper(IOPI::EStepper e)
{
    return IOPI::IStepper::castFrom(lookUp(eSteppers, e));
}

IOPI::IUartDevice* CIOPointMGR::getUartDevice(IOPI::EUartDevice e)
{
    return IOPI::IUartDevice::castFrom(lookUp(eUartDevices, e));
}

// This getter and the five after it use names outside the legacy table, so no group or range check
// applies.
IOPI::IIicDevice* CIOPointMGR::getIicDevice()
{
    return IOPI::IIicDevice::castFrom(getIOPoint("IO_IicDevice"));
}

IOPI::IMachinePosition* CIOPointMGR::getMachinePosition()
{
    return IOPI::IMachinePosition::castFrom(getIOPoint("IO_MachinePosition"));
}

IOPI::ISpeedMeasuring* CIOPointMGR::getSpeedMeasuring()
{
    return IOPI::ISpeedMeasuring::castFrom(getIOPoint("IO_SpeedMeasuring"));
}

IOPI::ITouch* CIOPointMGR::getTouch()
{
    return IOPI::ITouch::castFrom(getIOPoint("IO_Touch"));
}

IOPI::IWatchDog* CIOPointMGR::getWatchDog()
{
    return IOPI::IWatchDog::castFrom(getIOPoint("IO_WatchDog"));
}

IOPI::IGraphicScreen* CIOPointMGR::getGraphicScreen()
{
    return IOPI::IGraphicScreen::castFrom(getIOPoint("IO_GraphicScreen"));
}

// An unknown name gives null. The lock covers only the lookup, not the use of the returned point,
// so an owner must unregister a point and see that nobody still uses it before deleting it.
IOPI::IIOPoint* CIOPointMGR::getIOPoint(const std::string& name)
{
    CMutexGuard guard(m_mutex);
    auto it = m_points.find(name);
    return it == m_points.end() ? nullptr : it->second->getPoint();
}

// Tells whether the name is taken, without looking at the point behind it.
bool CIOPointMGR::hasIOPoint(const std::string& name)
{
    CMutexGuard guard(m_mutex);
    return m_points.find(name) != m_points.end();
}

void CIOPointMGR::registerIOPoint(const char* name, IOPI::IIOPoint* point, bool legacy)
{
    // Checked first, since a std::string must not be built from null.
    TCSI_ASSERT_TEXT(name != nullptr, "I/O point registered without a name");
    std::string key(name);
    bool inserted = false;
    {
        CMutexGuard guard(m_mutex);
        // try_emplace leaves an existing entry alone, so with a duplicate name the first
        // registration stays in force.
        inserted =
            m_points.try_emplace(key, std::make_unique<CIOPointEntry>(name, point, legacy)).second;
        // Only a real change renews the stamp, and it does so under the lock that guards the map.
        if (inserted)
            m_stamp.store(nextRegistrationStamp(), std::memory_order_release);
    }
    // The duplicate is reported after the guard's scope has ended, so tracing and the failure
    // handler run without the mutex.
    if (!inserted)
    {
        IOPI::traceIOP(TCSI::eError, std::string("I/O point registered twice: ") + name);
        TCSI_FAIL("I/O point name registered twice");
    }
}

// Points registered through this overload are not legacy ones and therefore appear in the name
// walk.
void CIOPointMGR::registerIOPoint(const char* name, IOPI::IIOPoint* point)
{
    registerIOPoint(name, point, false);
}

// A null or unknown name returns false and leaves the stamp as it was.
bool CIOPointMGR::unregisterIOPoint(const char* name)
{
    if (name == nullptr)
        return false;
    CMutexGuard guard(m_mutex);
    auto it = m_points.find(name);
    if (it == m_points.end())
        return false;
    // Erasing invalidates the iterator to the removed entry. The cursor steps off it first, so a
    // walk under way goes on with the following name.
    if (m_cursor == it)
        ++m_cursor;
    m_points.erase(it);
    m_stamp.store(nextRegistrationStamp(), std::memory_order_release);
    return true;
}

// Each manager has one cursor, so starting a walk abandons the one in progress.
const std::string& CIOPointMGR::getFirstIOPointName()
{
    m_cursor = m_points.begin();
    return getNextIOPointName();
}

// Skips legacy entries. An empty string marks the end, and further calls keep returning it.
const std::string& CIOPointMGR::getNextIOPointName()
{
    s_iterationResult.clear();
    while (m_cursor != m_points.end())
    {
        // The cursor moves on before the entry is judged, so the next call starts behind it
        // whether it was skipped or returned.
        const CIOPointEntry& entry = *(m_cursor++)->second;
        if (!entry.isLegacy())
        {
            s_iterationResult = entry.getName();
            break;
        }
    }
    return s_iterationResult;
}

} // namespace IOP
