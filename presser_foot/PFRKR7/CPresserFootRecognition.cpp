// The recognition's chart, its sensing cycle, the foot decision and the loading of a foot's set;
// see the header for the diagram.
#include "presser_foot/PFRKR7/CPresserFootRecognition.h"

#include "actuators/FFXI/CMsgFFXWorkFeedStateChanged.h"
#include "embroidery/EMCI/CMsgEMCEbyStitchingStatus.h"
#include "io/IOPI/IDigitalInput.h"
#include "io/IOPI/IDigitalOutput.h"
#include "io/IOPI/IIOPointMGR.h"
#include "parameters/PARI/CParamSetPacker.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "persistence/PLAI/IPersistenceMGR.h"
#include "presser_foot/PFRKR7/CThreaderServer.h"
#include "presser_foot/PFRKR7/PFRKR7Events.h"
#include "presser_foot/PFRKR7/PFRKR7TraceZone.h"
#include "runtime/SYMI/CStepToken.h"
#include "sensors_inputs/LMSI/ILengthMeasurementSystem.h"
#include "sensors_inputs/LMSI/ILengthMeasurementSystemMGR.h"
#include "serialisation/SERI/CBufferedFileReader.h"
#include "serialisation/SERI/CStringBufferWriter.h"
#include "serialisation/SERI/CTextFileInput.h"
#include "serialisation/SERI/CTextFileOutput.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/SERI/ISerContext.h"
#include "serialisation/SERI/SERIUtilities.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>

namespace PFRKR7
{

// The cycle's state is class-wide, so the constructor sets all four values again; otherwise a
// second recognition in the same process would go on in the middle of the first one's cycle.
uint32_t CPresserFootRecognition::s_step = 0;
uint32_t CPresserFootRecognition::s_code = 0;
bool CPresserFootRecognition::s_driveMoving = false;
bool CPresserFootRecognition::s_userFootFilePending = true;

namespace
{

void failToken(const SYMI::CStepTokenPtr& token)
{
    if (token.get() != nullptr)
        token.get()->fail();
}

// The effective value of a parameter, or null when it has none.
const PARI::CVariant* effective(const PARI::CParameterPtr& parameter)
{
    if (!PARI::CParameter::hasValue(parameter, PARI::TEMP, true))
        return nullptr;
    return parameter->getValue(PARI::TEMP, true);
}

// Numbers count as switch values too, so a parameter published as 0 or 1 works like a bool.
// Strings, lists and a missing value do not.
bool isBoolLike(const PARI::CVariant* value)
{
    return value != nullptr &&
           (value->getType() == PARI::VT_BOOL || value->getType() == PARI::VT_LONG ||
            value->getType() == PARI::VT_FLOAT);
}

// A list of strings as a parameter holds it; false when it holds none.
bool stringList(const PARI::CParameterPtr& parameter, std::vector<std::string>& out)
{
    // out is written only when a list is found, so a caller keeps its former list otherwise.
    const PARI::CVariant* value = effective(parameter);
    if (value == nullptr || value->getType() != PARI::VT_STRING_LIST)
        return false;
    out = value->getStringList();
    return true;
}

bool contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

} // namespace

CPresserFootRecognition::CPresserFootRecognition(OMThread* thread)
{
    TCSI_ASSERT_TEXT(thread != nullptr, "presser foot recognition without a thread");
    // The manager owns the recognition and deletes it when the subsystem ends.
    setShouldDelete(false);
    // One recognition per run: the cycle, and the user's file, start afresh with it.
    s_step = 0;
    s_code = 0;
    s_driveMoving = false;
    s_userFootFilePending = true;
    // A fresh record has result ID 0, which is also a code the sensing can give. NO_CODE keeps the
    // first code 0 from being taken for a foot already applied.
    myPresserFoot.myResultID = NO_CODE;
    buildStates();
    OMReactive::setThread(thread);
    using Changed = PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver;
    // Two kinds of message arrive: published values, which update what evaluate decides on, and
    // change requests, by which others name a foot or demand a new recognition.
    // TAV_PRESSER_FOOT_RECOGNIZED is heard only as a request, so the value loadParameterSet
    // publishes does not come back as a demand.
    Changed::subscribe(PARI::ZLT_PRESSER_FOOT_INSTALLED, true);
    Changed::subscribe(PARI::TAV_LMS_REQUIRED, true);
    Changed::subscribe(PARI::TAV_PRESSER_FOOT_OPTIC_RECOGNIZED, true);
    Changed::subscribe(PARI::TAV_PRESSER_FOOT_POSSIBLE_NAMES, true);
    using Requests = PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver;
    Requests::subscribe(PARI::TAV_PRESSER_FOOT_NAME, true);
    Requests::subscribe(PARI::TAV_PRESSER_FOOT_RECOGNIZED, true);
}

CPresserFootRecognition::~CPresserFootRecognition()
{
    cancelEvents();
    if (isTimerRunning())
        stopTimer();
    // Ended without its terminate step (a boot that failed): no report may reach it any more.
    if (m_registered && myLengthMeasurementSystem != nullptr)
        myLengthMeasurementSystem->unregisterCB(this);
}

// The timer belongs to the state "working": entry starts it and exit stops it, so a terminated
// chart senses nothing. The entry can only trace a failed start, which is why initialize checks
// the timer afterwards.
void CPresserFootRecognition::buildStates()
{
    OMLeafState& working = root().leaf("working");
    OMLeafState& terminated = root().leaf("terminated");
    root().setDefault(working);
    m_working = &working;

    working
        .onEntry([this] {
            if (!startPeriodicTimer(static_cast<unsigned>(myTimerPeriodMs)))
                trace(TCSI::eError, "CPresserFootRecognition: no timer for the sensing cycle");
        })
        .onExit([this] { stopTimer(); })
        .on<evPFRKR7OnLengthMeasurementSystemValueChanged>(
            [this](evPFRKR7OnLengthMeasurementSystemValueChanged& event) {
                myLmsAbCounter = event.value;
            })
        .on<evPFRKR7DoTerminate>(terminated, [this] { handleTerminate(); });
    static_cast<void>(terminated);
}

// May run more than once: m_registered is cleared here, so neither a second call nor the
// destructor unregisters again.
void CPresserFootRecognition::handleTerminate()
{
    if (m_registered && myLengthMeasurementSystem != nullptr)
        myLengthMeasurementSystem->unregisterCB(this);
    m_registered = false;
}

bool CPresserFootRecognition::resolveRelations()
{
    const auto missing = [](const std::string& what) {
        trace(TCSI::eError, "CPresserFootRecognition: " + what + " is missing");
        return false;
    };
    IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
    if (points == nullptr)
        return missing("the I/O point registry");
    myLmsAbSignal = IOPI::IDigitalInput::castFrom(points->getIOPoint(SIGNAL_NAME));
    if (myLmsAbSignal == nullptr)
        return missing(std::string("the digital input \"") + SIGNAL_NAME + "\"");
    // The two select outputs may be absent and stay null without an error. Writes to them are then
    // skipped, and without the LED2 select runStep takes its short cycle. The input and the length
    // measurement are required.
    myLmsCdSignalSelect = IOPI::IDigitalOutput::castFrom(points->getIOPoint(CD_SELECT_NAME));
    myLmsLed2Select = IOPI::IDigitalOutput::castFrom(points->getIOPoint(LED2_SELECT_NAME));
    LMSI::ILengthMeasurementSystemMGR* lms = LMSI::ILengthMeasurementSystemMGR::getInstance();
    if (lms == nullptr)
        return missing("the length measurement's manager");
    myLengthMeasurementSystem = lms->getLengthMeasurementSystem();
    if (myLengthMeasurementSystem == nullptr)
        return missing("the length measurement");
    return true;
}

// Returns an empty string when the configuration can be used, otherwise the text of the first
// problem found. The sensing combines the bits 8, 4, 2 and 1, so codes run from 0 to 15 and the
// two tables indexed by code need an entry for each.
std::string CPresserFootRecognition::checkConfiguration() const
{
    const auto size = [](const char* table, std::size_t have, const char* need) {
        return std::string(table) + " has " + std::to_string(have) + " entries, needs " + need;
    };
    if (PresserFootNameTable.size() < CODE_COUNT)
        return size("PresserFootNameTable", PresserFootNameTable.size(), "16");
    if (ResultID2ParamTable.size() < CODE_COUNT)
        return size("ResultID2ParamTable", ResultID2ParamTable.size(), "16");
    if (ZLTPresserFootNameTable.empty())
        return size("ZLTPresserFootNameTable", 0, "at least 1");
    if (LMSPresserFootNameTable.empty())
        return size("LMSPresserFootNameTable", 0, "at least 1");
    // The division rounds down: at a tick of 10 ms, 1005 ms count as 100 ticks. A tick unit of 0
    // skips the check, as it cannot be divided by, and the product in the message is formed in 64
    // bits so that it does not overflow.
    const uint32_t tick = MSGI::CMsgTimer::getTickUnit();
    if (tick != 0 && myFootMemory.MaskedOpticTime / tick > MSGI::CMsgTimer::MAX_TICKS)
        return "MaskedOpticTime " + std::to_string(myFootMemory.MaskedOpticTime) +
               " ms is longer than a timer runs (" +
               std::to_string(uint64_t{MSGI::CMsgTimer::MAX_TICKS} * tick) + " ms)";
    return {};
}

// Needs a successful resolveRelations before it, since the length measurement is used without a
// null check at the end. The points are opened before the chart starts, because entering "working"
// starts the timer whose ticks read and write them.
void CPresserFootRecognition::initialize(SYMI::CStepTokenPtr token)
{
    bool ok = myLmsAbSignal != nullptr && myLmsAbSignal->open() && myLmsAbSignal->activate();
    for (IOPI::IDigitalOutput* select : {myLmsLed2Select, myLmsCdSignalSelect})
    {
        // ok stands last in the chain so that the second output is still opened and set to 0 when
        // something before it failed.
        if (select != nullptr)
            ok = select->open() && select->activate() && select->write(0) && ok;
    }
    if (myThreaderServer != nullptr)
    {
        myThreaderServer->setDarningFootThresholdWhileThreading(DarningFootThresholdWhileThreading);
        myThreaderServer->setDarningFootDetectionPos(DarningFootDetectionPos);
    }
    if (!ok)
    {
        trace(TCSI::eError,
              "CPresserFootRecognition: the optical sensor's points cannot be opened");
        failToken(token);
        return;
    }
    if (!startBehavior() || !isTimerRunning())
    {
        trace(TCSI::eError, "CPresserFootRecognition: the statechart does not start");
        failToken(token);
        return;
    }
    // Registered last, so that reports come only to a chart that is running; the failing paths
    // above leave nothing to unregister.
    myLengthMeasurementSystem->registerCB(this);
    m_registered = true;
}

// Normally the event carries the token through the queue to the chart. When the queue refuses it,
// a running chart gets a new event directly and so still leaves "working" and stops its timer. A
// chart that never started or has already ended would not handle the event, so only the callback
// is removed.
void CPresserFootRecognition::prepareTerminate(SYMI::CStepTokenPtr token)
{
    if (OMReactive::send(new evPFRKR7DoTerminate(token)))
        return;
    // The queue refused it (and released its copy of the token): the step is taken here.
    trace(TCSI::eWarning, std::string("CPresserFootRecognition: ") +
                              evPFRKR7DoTerminate::eventName +
                              " refused by the event queue; terminated at once");
    if (!isBehaviorStarted() || isTerminated())
    {
        handleTerminate();
        return;
    }
    static_cast<void>(triggerEvent(new evPFRKR7DoTerminate(token)));
}

// Suspending only sets the flag; the next tick clears the outputs, stops the timer and resets the
// step. Resuming has to start the timer again, but only in "working", as a chart not yet started
// gets its timer from the state's entry. Repeating the same value does nothing.
void CPresserFootRecognition::setSuspended(bool on)
{
    if (on && !mySuspended)
    {
        mySuspended = true;
    }
    else if (!on && mySuspended)
    {
        mySuspended = false;
        if (m_working == nullptr || !isIn(*m_working))
            return;
        // The tick that stops the timer after the suspension may not have come yet.
        if (isTimerRunning())
            stopTimer();
        if (!startPeriodicTimer(static_cast<unsigned>(myTimerPeriodMs)))
            trace(TCSI::eError, "CPresserFootRecognition: no timer for the sensing cycle");
    }
}

// The value goes through the event queue, so myLmsAbCounter changes within the chart's own event
// handling. When more than MAX_QUEUED_VALUES events are in use, the new value is dropped and those
// already waiting are kept, so fast reports cannot fill the queue.
void CPresserFootRecognition::onValueChanged(int32_t value)
{
    if (evPFRKR7OnLengthMeasurementSystemValueChanged::getUsedCount() > MAX_QUEUED_VALUES)
        return;
    if (!OMReactive::send(new evPFRKR7OnLengthMeasurementSystemValueChanged(value)))
        trace(TCSI::eWarning, std::string("CPresserFootRecognition: ") +
                                  evPFRKR7OnLengthMeasurementSystemValueChanged::eventName +
                                  " refused by the event queue; the value " +
                                  std::to_string(value) + " is dropped");
}

void CPresserFootRecognition::receive(const MSGI::CMsgTimer& /*message*/)
{
    // A tick can still be delivered after the chart has left "working" or before it has entered
    // it; it is ignored.
    if (m_working != nullptr && isIn(*m_working))
        onTimer();
}

bool CPresserFootRecognition::isDriveMoving()
{
    return UMSI::CMsgUMSDriveState::getLastState() == 1;
}

// Returns true only for a reading from 0 to MAX_SIGNAL. On failure it sets the step back to 0, and
// the caller must return at once: running on to the increment in runStep would skip step 0 and
// leave the CD select as it was.
bool CPresserFootRecognition::readSensor(int& value)
{
    value = 0;
    if (myLmsAbSignal == nullptr || !myLmsAbSignal->read(value))
    {
        trace(TCSI::eWarning, std::string("CPresserFootRecognition: \"") + SIGNAL_NAME +
                                  "\" cannot be read; the sensing starts again");
        s_step = 0;
        return false;
    }
    if (value < 0 || value > MAX_SIGNAL)
    {
        trace(TCSI::eError, std::string("CPresserFootRecognition: \"") + SIGNAL_NAME + "\" gives " +
                                std::to_string(value) + ", above " + std::to_string(MAX_SIGNAL) +
                                "; the sensing starts again");
        s_step = 0;
        return false;
    }
    return true;
}

void CPresserFootRecognition::writeCdSelect(uint32_t value)
{
    if (myLmsCdSignalSelect != nullptr)
        static_cast<void>(myLmsCdSignalSelect->write(value));
}

void CPresserFootRecognition::writeLed2Select(uint32_t value)
{
    if (myLmsLed2Select != nullptr)
        static_cast<void>(myLmsLed2Select->write(value));
}

// One tick of the sensing. Suspension comes first, then the drive: while it moves, no step runs
// and no foot is decided on. The first tick with a moving drive only clears the outputs, and the
// reading starts with the tick after it.
void CPresserFootRecognition::onTimer()
{
    if (mySuspended)
    {
        writeCdSelect(0);
        writeLed2Select(0);
        stopTimer();
        s_step = 0;
        return;
    }
    if (isDriveMoving())
    {
        if (!s_driveMoving)
        {
            writeCdSelect(0);
            writeLed2Select(0);
            s_driveMoving = true;
        }
        else
        {
            int value = 0;
            if (readSensor(value))
                s_code = value != 0 ? 8 : 0;
        }
        return;
    }
    // The moving drive broke into the cycle and the outputs were cleared, so the bits gathered
    // before are worthless. Sensing starts again at step 0, which leads on to clearing the code.
    if (s_driveMoving)
    {
        s_driveMoving = false;
        s_step = 0;
    }
    runStep();
}

// Builds the code from four readings, one per tick, with CD/LED2 select at 0/0, 1/0, 1/1 and 0/1.
// They give the bits 8, 4, 1 and 2. Each tick first reads under the outputs set one tick earlier
// and then changes one output for the next reading, so the signal has a full period to settle. A
// signal in the second and fourth readings only gives 4 | 2 = 6.
void CPresserFootRecognition::runStep()
{
    int value = 0;
    switch (s_step)
    {
    case 0:
        writeCdSelect(0);
        s_step = 1;
        [[fallthrough]];
    case 1:
        writeLed2Select(0);
        s_code = 0;
        break;
    case 2:
        if (!readSensor(value))
            return;
        // Both bits are kept from this reading, with both selects at 0, and
        // sendParamOpticRecognized uses them at the end of the cycle.
        myAmbientSignalA = (value & 1) != 0;
        myAmbientSignalB = (value & 2) != 0;
        if (value != 0)
            s_code = 8;
        s_step = 3;
        // Without an LED2 select the other three readings are left out: the step becomes 8, the
        // increment below makes it 9, and the next tick evaluates a code that can only be 0 or 8.
        if (myLmsLed2Select != nullptr)
            writeCdSelect(1);
        else
            s_step = 8;
        break;
    case 3:
        writeCdSelect(1);
        break;
    case 4:
        if (!readSensor(value))
            return;
        if (value != 0)
            s_code |= 4;
        s_step = 5;
        writeLed2Select(1);
        break;
    case 5:
        writeLed2Select(1);
        break;
    case 6:
        if (!readSensor(value))
            return;
        if (value != 0)
            s_code |= 1;
        s_step = 7;
        writeCdSelect(0);
        break;
    case 7:
        writeCdSelect(0);
        break;
    case 8:
        if (!readSensor(value))
            return;
        if (value != 0)
            s_code |= 2;
        s_step = 9;
        [[fallthrough]];
    case 9:
        // The finished code is evaluated before its optical state is published, and both use the
        // same cycle's readings.
        myNewPresserFoot.myResultID = static_cast<int32_t>(s_code);
        evaluate();
        sendParamOpticRecognized(s_code);
        break;
    default:
        TCSI_FAIL("presser foot recognition: sensing step beyond 9");
    }
    // The cases set s_step to one less than the step they want next: step 2 leaves 3, which
    // becomes 4 here.
    ++s_step;
    if (s_step == 10)
    {
        // The code is finished: the next cycle begins at once with step 1.
        s_step = 1;
        // Goes one call deep: step 1 clears LED2 and the code and leaves s_step at 2. The first
        // reading of the next cycle therefore comes on the next tick, and a full cycle takes four
        // ticks.
        runStep();
    }
}

void CPresserFootRecognition::sendParamOpticRecognized(uint32_t code)
{
    if (code >= ResultID2ParamTable.size())
    {
        trace(TCSI::eError,
              "CPresserFootRecognition: ResultID2ParamTable has no entry " + std::to_string(code));
        return;
    }
    // The table turns the code into a state, but light in just one of the two ambient bits
    // overrides it. A first reading of 1 gives state 8 and a reading of 2 gives state 9, whatever
    // the table says; with 0 or 3 the table's entry stands.
    uint32_t state = ResultID2ParamTable[code];
    if (myAmbientSignalA && !myAmbientSignalB)
        state = 8;
    else if (myAmbientSignalB && !myAmbientSignalA)
        state = 9;
    if (state < 1 || state > 9)
        return;
    // The last state comes from the published parameter itself, which receive stores, so a state
    // is sent again only after it has changed or lost its value.
    if (!myLastOpticRecognized.isNull() &&
        myLastOpticRecognized.getValue() == static_cast<int32_t>(state))
        return;
    publish(PARI::TAV_PRESSER_FOOT_OPTIC_RECOGNIZED,
            new PARI::CVariant(static_cast<int32_t>(state)));
}

bool CPresserFootRecognition::lookup(const std::vector<std::string>& table, const char* tableName,
                                     uint32_t index, std::string& name) const
{
    if (index >= table.size())
    {
        trace(TCSI::eError, std::string("CPresserFootRecognition: ") + tableName +
                                " has no entry " + std::to_string(index));
        return false;
    }
    name = table[index];
    return true;
}

// The record is replaced before the load because loadParameterSet looks at the name in
// myPresserFoot. myRecognizedSet keeps the sensed foot's set, so that a request for it is accepted
// even after another set has been loaded by name.
void CPresserFootRecognition::applyNewFoot()
{
    myPresserFoot = myNewPresserFoot;
    myRecognizedSet = myPresserFoot.myName;
    loadParameterSet(myPresserFoot.myName);
}

// Decides once per cycle, in this order: an installed ZLT foot, the length measurement's foot, the
// applied foot unchanged, a new foot. The first two use table entry 0 or a fixed code and apply at
// once. The last needs the same code in two cycles running: with foot 5 applied, a first 12 is
// only noted, and a second 12 loads the foot.
void CPresserFootRecognition::evaluate()
{
    const int32_t code = myNewPresserFoot.myResultID;
    if (!myZltFootInstalled.isNull() && myZltFootInstalled.getValue())
    {
        // The mark is copied into myPresserFoot when the foot is applied, so the set is loaded
        // once and not in every cycle while the foot stays installed.
        myNewPresserFoot.myZLTResultID = 1;
        if (lookup(ZLTPresserFootNameTable, "ZLTPresserFootNameTable", 0,
                   myNewPresserFoot.myName) &&
            myPresserFoot.myZLTResultID != 1)
            applyNewFoot();
    }
    else if (!myLmsRequired.isNull() && myLmsRequired.getValue() && !myForceRecognition &&
             (code == 0 || code == 8))
    {
        // A count other than 0 from the length measurement shows its foot. Once applied, the
        // record carries the mark, and both branches here are passed over until another foot
        // replaces it.
        if (myLmsAbCounter != 0 && myPresserFoot.myLMSResultID != 1)
        {
            myNewPresserFoot.myLMSResultID = 1;
            if (lookup(LMSPresserFootNameTable, "LMSPresserFootNameTable", 0,
                       myNewPresserFoot.myName))
                applyNewFoot();
        }
        else if (myPresserFoot.myLMSResultID != 1)
        {
            // Without a count, the code alone decides. myLmsState goes from 0 to 1 on code 0 and
            // from 0 or 1 to 2 on code 8, so each step is taken once. State 2 stays, even when
            // code 0 returns, until the last branch of evaluate sets it back to 0.
            if (myLmsState == 0 && code == 0)
            {
                myLmsState = 1;
                if (myPresserFoot.myResultID != 0 &&
                    lookup(PresserFootNameTable, "PresserFootNameTable", 0,
                           myNewPresserFoot.myName))
                    applyNewFoot();
            }
            else if ((myLmsState == 0 || myLmsState == 1) && code == 8)
            {
                publish(PARI::TAV_PRESSER_FOOT_WIDTH_RANGE,
                        new PARI::CVariant(std::vector<double>{-4.5, 4.5}));
                myLmsState = 2;
                if (myPresserFoot.myResultID != 8 &&
                    lookup(PresserFootNameTable, "PresserFootNameTable", 8,
                           myNewPresserFoot.myName))
                    applyNewFoot();
            }
        }
    }
    else if (myPresserFoot.myResultID == code && myPresserFoot.myZLTResultID != 1 &&
             myPresserFoot.myLMSResultID != 1 && myLmsState == 0 && !myForceRecognition)
    {
        // The applied foot is still there.
    }
    else
    {
        // The length measurement's count and state belong to the foot that is going, so they are
        // cleared even when the new code is not yet confirmed by a second cycle.
        myLmsAbCounter = 0;
        myLmsState = 0;
        myForceRecognition = false;
        if (code == myPreviousPresserFoot.myResultID &&
            lookup(PresserFootNameTable, "PresserFootNameTable", static_cast<uint32_t>(code),
                   myNewPresserFoot.myName))
        {
            // While the mask runs, a return to the remembered code brings the old foot back. After
            // a change from 5 to 12, a confirmed 5 within MaskedOpticTime restores foot 5; after
            // that time it counts as a new foot. Restoring neither restarts the mask nor changes
            // the memory.
            if (!CPresserFoot::isMaskExpired() && code == myFootMemory.mySavedFoot.myResultID)
            {
                restorePreviousFoot();
            }
            else
            {
                // The order matters: applyNewFoot overwrites myPresserFoot and publishes the new
                // set's names, so the old foot and its names must be saved before it.
                rememberCurrentFoot();
                applyNewFoot();
                myFootMemory.startMask();
            }
        }
    }
    // Stored in every cycle, whatever branch ran, as the next cycle compares its code with this
    // one. The reset then takes the ZLT and length measurement marks off the record for the next
    // cycle.
    myPreviousPresserFoot = myNewPresserFoot;
    myNewPresserFoot.reset();
}

// Loads a foot's set and publishes it, then the values that depend on its name. While the drive
// moves it loads only if the current record's name is SEWING_SET. After applyNewFoot that is the
// new foot's own name; for a requested name it is still the name of the foot before.
void CPresserFootRecognition::loadParameterSet(const std::string& setName)
{
    if (isDriveMoving() && myPresserFoot.myName != SEWING_SET)
        return;
    if (setName == CPresserFootInfo::NOT_DEFINED)
        return;
    publish(PARI::SEW_LAST_NPX_PENETRATION, nullptr);
    myLoadedParameterSet = std::make_unique<PARI::CParamSetPacker>(setName);
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    if (persistence == nullptr || !persistence->loadObject(myLoadedParameterSet.get()))
    {
        trace(TCSI::eWarning,
              "CPresserFootRecognition: the foot set \"" + setName + "\" cannot be loaded");
        publish(PARI::TAV_PRESSER_FOOT_RECOGNIZED, new PARI::CVariant(false));
        return;
    }
    // Set only after a successful load, so a requested set that failed is not taken for the loaded
    // one and can be requested again.
    myPresserFoot.myName = setName;
    PARI::CRwParamSet& set = myLoadedParameterSet->getSet();
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender::sendRwSet(set);
    // A set that says nothing about threadless stitching gets false, so that a true published with
    // an earlier foot does not stay in force.
    if (!set.contains(PARI::TAV_THREADLESS_STITCHING))
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender::send(PARI::CParameterPtr(
            new PARI::CParameter(PARI::TAV_THREADLESS_STITCHING, new PARI::CVariant(false),
                                 new PARI::CVariant(false), new PARI::CVariant(true))));
    const bool family = contains(setName, "FAMILY");
    if (family)
        shortenPossibleNames(setName);
    // A family name stands for several possible feet, so recognized is published as false for it
    // and as true for a single foot. The answer is in the TEMP value, which readers of the
    // effective value see before the false beneath it.
    auto* recognized =
        new PARI::CParameter(PARI::TAV_PRESSER_FOOT_RECOGNIZED, new PARI::CVariant(false));
    recognized->setTempValue(new PARI::CVariant(!family));
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender::send(
        PARI::CParameterPtr(recognized));
    if (!contains(setName, "FAMILY7"))
        publish(PARI::TAV_PRESSER_FOOT_WARNING_LEVEL, new PARI::CVariant(int32_t{0}));
    // Done once per run, after the first set that loads. The saved name is checked against the
    // possible names, so the set that can bring them has to be published first.
    if (s_userFootFilePending)
    {
        readUserFoot();
        s_userFootFilePending = false;
    }
}

// Takes out the feet this machine cannot use: without a sender of the work feed state the side
// motion foot, and without a sender of the embroidery status both embroidery feet. The shortened
// list is published over the set's own, and only when a name was really removed; the loaded set
// keeps its full list.
void CPresserFootRecognition::shortenPossibleNames(const std::string& /*setName*/)
{
    const bool noFeedX = FFXI::CMsgFFXWorkFeedStateChanged::getSenderCount() == 0;
    const bool noEmbroidery = EMCI::CMsgEMCEbyStitchingStatus::getSenderCount() == 0;
    if (!noFeedX && !noEmbroidery)
        return;
    PARI::CParameterPtr names;
    myLoadedParameterSet->getSet().getParameter(names, PARI::TAV_PRESSER_FOOT_POSSIBLE_NAMES);
    std::vector<std::string> list;
    if (!stringList(names, list))
        return;
    const std::size_t before = list.size();
    const auto drop = [&list](const char* name) {
        list.erase(std::remove(list.begin(), list.end(), name), list.end());
    };
    if (noFeedX)
        drop(SIDE_MOTION_FOOT);
    if (noEmbroidery)
    {
        drop(EMBROIDERY_FOOT_A);
        drop(EMBROIDERY_FOOT_B);
    }
    if (list.size() != before)
        publish(PARI::TAV_PRESSER_FOOT_POSSIBLE_NAMES, new PARI::CVariant(list));
}

void CPresserFootRecognition::rememberCurrentFoot()
{
    myFootMemory.mySavedFoot = myPresserFoot;
    // Cleared first, so that without a published list the memory is empty and restorePreviousFoot
    // does not publish the names of an older foot.
    myFootMemory.mySavedPossibleNames.clear();
    std::vector<std::string> names;
    if (stringList(
            PARI::CMsgPARParameterChanged::getLastParameter(PARI::TAV_PRESSER_FOOT_POSSIBLE_NAMES),
            names))
        myFootMemory.mySavedPossibleNames = names;
}

void CPresserFootRecognition::restorePreviousFoot()
{
    myPresserFoot = myFootMemory.mySavedFoot;
    myRecognizedSet = myPresserFoot.myName;
    loadParameterSet(myPresserFoot.myName);
    // Must follow the load, which publishes the list stored in the set; the names that applied
    // when the foot was left then replace it.
    if (!myFootMemory.mySavedPossibleNames.empty())
        publish(PARI::TAV_PRESSER_FOOT_POSSIBLE_NAMES,
                new PARI::CVariant(myFootMemory.mySavedPossibleNames));
}

void CPresserFootRecognition::publish(int id, PARI::CVariant* value)
{
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender::send(
        PARI::CParameterPtr(new PARI::CParameter(id, value)));
}

void CPresserFootRecognition::receive(const PARI::CMsgPARParameterChanged& message)
{
    const PARI::CParameterPtr parameter = message.getParameter();
    if (parameter.isNull())
        return;
    const PARI::CVariant* value = effective(parameter);
    switch (parameter->getId())
    {
    case PARI::ZLT_PRESSER_FOOT_INSTALLED:
        // A published parameter without a usable value counts as false. The null state thus means
        // that nothing has been received yet, and evaluate treats both alike.
        myZltFootInstalled = PARI::CNullableValue<bool>(isBoolLike(value) && value->getBool());
        break;
    case PARI::TAV_LMS_REQUIRED:
        myLmsRequired = PARI::CNullableValue<bool>(isBoolLike(value) && value->getBool());
        // Counts from before the change must not select the length measurement's foot, so counting
        // starts again with each publication, even one of the same value.
        myLmsAbCounter = 0;
        break;
    case PARI::TAV_PRESSER_FOOT_OPTIC_RECOGNIZED:
        if (isBoolLike(value))
            myLastOpticRecognized = PARI::CNullableValue<int32_t>(value->getLong());
        else
            myLastOpticRecognized.setNull();
        break;
    case PARI::TAV_PRESSER_FOOT_POSSIBLE_NAMES:
        static_cast<void>(stringList(parameter, myPossibleNames));
        break;
    default:
        break;
    }
}

void CPresserFootRecognition::receive(const PARI::CMsgPARChangeParameter& message)
{
    const PARI::CParameterPtr parameter = message.getParameter();
    if (parameter.isNull())
        return;
    const PARI::CVariant* value = effective(parameter);
    if (value == nullptr)
        return;
    switch (parameter->getId())
    {
    case PARI::TAV_PRESSER_FOOT_NAME:
    {
        if (value->getType() != PARI::VT_STRING)
            return;
        const std::string name = value->getString();
        // The request is saved before it is checked, so a name that does not fit the present foot
        // is kept in the file too.
        writeUserFoot(name);
        if (name.empty())
        {
            // An empty name takes the user's choice back. The flag keeps evaluate from regarding
            // the applied foot as unchanged, so the sensed foot's set is loaded again.
            myForceRecognition = true;
        }
        else if (std::find(myPossibleNames.begin(), myPossibleNames.end(), name) !=
                     myPossibleNames.end() ||
                 SET_PREFIX + name == myRecognizedSet)
        {
            // The parameter holds the name without the prefix, while sets are stored and compared
            // with it. A set that is already loaded is not loaded a second time.
            const std::string setName = SET_PREFIX + name;
            if (setName != myPresserFoot.myName)
                loadParameterSet(setName);
        }
        break;
    }
    case PARI::TAV_PRESSER_FOOT_RECOGNIZED:
        if (!isBoolLike(value))
            return;
        myForceRecognition = !value->getBool();
        if (myForceRecognition)
        {
            // A request for false drops everything known of the foot: the record, the count and
            // the user's saved choice, which would otherwise be requested again in the next run.
            myPresserFoot.reset();
            myLmsAbCounter = 0;
            writeUserFoot("");
        }
        break;
    default:
        break;
    }
}

void CPresserFootRecognition::readUserFoot()
{
    std::string name;
    {
        // The block ends the reader before the request goes out, since handling that request
        // writes the same file. A file that cannot be opened is passed over without a message,
        // while one without a readable name is traced.
        SERI::CTextFileInput input(m_userFootFile, "", SERI::CTextFileOutput::eXml, false,
                                   SERI::EFileSource::eMachineOnly);
        if (!input.isOk())
            return;
        input.read(name);
        if (!input.isOk())
        {
            trace(TCSI::eWarning, "CPresserFootRecognition: \"" + m_userFootFile +
                                      "\" holds no foot name; none is requested");
            return;
        }
    }
    if (name.empty())
        return;
    // The name takes the same way as a user's request and so passes the same check against the
    // possible names.
    static_cast<void>(
        PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender::send(PARI::CParameterPtr(
            new PARI::CParameter(PARI::TAV_PRESSER_FOOT_NAME, new PARI::CVariant(name)))));
}

void CPresserFootRecognition::writeUserFoot(const std::string& name)
{
    std::string text;
    bool written = false;
    {
        // The text is first made complete in memory and the file is written only if that
        // succeeded, so a failed conversion leaves the old file as it is. The block ends the
        // writer before its buffer is used.
        SERI::CTextFileOutput output(RcPtr<BTI::ITypedWriter>(new SERI::CStringBufferWriter(&text)),
                                     SERI::CTextFileOutput::eXml);
        output.write(name);
        written = output.close();
    }
    if (written)
        written =
            SERI::writeFileWhole(m_userFootFile, text.data(), static_cast<int>(text.size()), false);
    if (!written)
        trace(TCSI::eError,
              "CPresserFootRecognition: \"" + m_userFootFile + "\" cannot be written");
}

void CPresserFootRecognition::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "DarningFootThreshold", DarningFootThreshold);
    SERI::declare(context, "DarningFootThresholdWhileThreading",
                  DarningFootThresholdWhileThreading);
    SERI::declare(context, "DarningFootDetectionPos", DarningFootDetectionPos);
    // This value belongs to the foot memory, whose startMask uses it as the timer's length, but it
    // is configured here with the recognition's own attributes.
    SERI::declare(context, "MaskedOpticTime", myFootMemory.MaskedOpticTime);
    SERI::declare(context, "PresserFootNameTable", PresserFootNameTable);
    SERI::declare(context, "Non_HopperPresserFootNameTable", Non_HopperPresserFootNameTable);
    SERI::declare(context, "HopperPresserFootNameTable", HopperPresserFootNameTable);
    SERI::declare(context, "ZLTPresserFootNameTable", ZLTPresserFootNameTable);
    SERI::declare(context, "LMSPresserFootNameTable", LMSPresserFootNameTable);
    SERI::declare(context, "ResultID2ParamTable", ResultID2ParamTable);
}

} // namespace PFRKR7
