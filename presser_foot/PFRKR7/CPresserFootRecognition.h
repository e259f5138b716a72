// The presser foot recognition: finds out which foot is attached and makes the machine use that
// foot's settings by loading the foot's parameter set ("TAV_PFT_<name>") and publishing it.
// Four sources decide: the optical code of the foot read through the length measurement's
// sensor "diLmsAbSignal" under four lightings (the selects "doLmsCdSignalSelect" and
// "doLmsLed2Select"), the stitch-regulator foot flag ZLT_PRESSER_FOOT_INSTALLED, the length
// measurement (a foot with a measuring wheel reports movement) and the user, who names the
// exact foot of a family (a change request of TAV_PRESSER_FOOT_NAME, kept in "pfruserfoot.xml").
//
// The object is also the subsystem's configuration record "PFRKR7_CPresserFootRecognition".
//
//     ROOT
//       working (default)   entry: periodic sensing timer (myTimerPeriodMs); exit: stopped
//                           each timer message: onTimer, one step of the sensing cycle
//                           evPFRKR7OnLengthMeasurementSystemValueChanged: myLmsAbCounter
//                           evPFRKR7DoTerminate --> terminated (the callback unregistered)
//       terminated          takes nothing
//
// One sensing step per tick: with both selects present a code is finished every 4 ticks (the
// readings with both selects off, CD only, both, LED2 only give the bits 8, 4, 1 and 2),
// without the LED2 select every 2 ticks (codes 0 and 8 only). A moving drive freezes the cycle
// with both selects off; suspension (the buttonhole calibration uses the sensor) stops the
// timer at the next tick. A code counts once two finished codes in a row agree.
//
// Everything runs on the recognition manager's thread (the object is built there, so its
// receivers and timers belong to it), except onValueChanged, which the length measurement calls
// on its own thread and which only posts a pooled event.
#pragma once

#include "main_shaft/UMSI/CMsgUMSDriveState.h"
#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CNullableValue.h"
#include "platform/oxf/OMReactive.h"
#include "presser_foot/PFRKR7/CPresserFoot.h"
#include "presser_foot/PFRKR7/CPresserFootInfo.h"
#include "runtime/MSGI/CMsgTimer.h"
#include "runtime/SYMI/CStepTokenPtr.h"
#include "sensors_inputs/LMSI/ILengthMeasurementSystemCB.h"
#include "serialisation/SERI/IComplexType.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace IOPI
{
class IDigitalInput;
class IDigitalOutput;
} // namespace IOPI

namespace LMSI
{
class ILengthMeasurementSystem;
}

namespace PARI
{
class CParamSetPacker;
}

namespace PFRKR7
{

class CThreaderServer;

class CPresserFootRecognition
    : public OMReactive,
      public MSGI::CMsgTimer::CMsgTimerReceiver,
      public SERI::IComplexType,
      public LMSI::ILengthMeasurementSystemCB,
      public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
      public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
      public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver,
      public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender,
      public UMSI::CMsgUMSDriveState::CMsgUMSDriveStateReceiver
{
public:
    static constexpr const char* className = "PFRKR7_CPresserFootRecognition";
    static constexpr const char* SIGNAL_NAME = "diLmsAbSignal";
    static constexpr const char* CD_SELECT_NAME = "doLmsCdSignalSelect";
    static constexpr const char* LED2_SELECT_NAME = "doLmsLed2Select";
    static constexpr const char* USER_FOOT_FILE = "pfruserfoot.xml";
    static constexpr const char* SET_PREFIX = "TAV_PFT_";
    // The one set that may be loaded while the drive moves.
    static constexpr const char* SEWING_SET = "TAV_PFT_9XZ";
    // The removable feet of a family set that need a machine part: the side-motion foot needs
    // the fabric feed X, the two embroidery feet the embroidery module.
    static constexpr const char* SIDE_MOTION_FOOT = "SideMotion";
    static constexpr const char* EMBROIDERY_FOOT_A = "EmbroideryA";
    static constexpr const char* EMBROIDERY_FOOT_B = "EmbroideryB";
    static constexpr int CODE_COUNT = 16;
    // The largest value of the two-bit sensor.
    static constexpr int MAX_SIGNAL = 3;
    // The applied foot's code before the first decision: no optical code, so the first
    // confirmed code always loads its set.
    static constexpr int32_t NO_CODE = 1000;
    // Length values posted while at most this many of the event pool's blocks are in use.
    static constexpr int MAX_QUEUED_VALUES = 3;

    // Built bound to thread (null is a broken invariant), on that thread; subscribes to the
    // parameters and change requests it follows. The class-wide sensing values start afresh.
    explicit CPresserFootRecognition(OMThread* thread);
    ~CPresserFootRecognition() override;
    CPresserFootRecognition(const CPresserFootRecognition&) = delete;
    CPresserFootRecognition& operator=(const CPresserFootRecognition&) = delete;

    // Finds "diLmsAbSignal" (required), the two selects (optional) and the length measurement's
    // service; false, with an error trace naming what is missing, at the first that is missing.
    bool resolveRelations();
    // The tables of a loaded configuration: empty when usable, else what is wrong (the code
    // tables need 16 entries, the ZLT and LMS tables at least one; the mask must fit a timer).
    std::string checkConfiguration() const;
    // Opens and activates the input and the selects (writing 0 to each), hands the thresholds to
    // the threader server and starts the statechart; then registers with the length
    // measurement. Any failure fails the token, and nothing is registered.
    virtual void initialize(SYMI::CStepTokenPtr token);
    // Posts evPFRKR7DoTerminate with a copy of the token; a refused post is handled at once.
    virtual void prepareTerminate(SYMI::CStepTokenPtr token);
    // On: the next tick switches the selects off and stops the timer. Off after on: the
    // periodic timer runs again (stopped first when the tick that would stop it has not come).
    void setSuspended(bool on);
    void setThreaderServer(CThreaderServer* server) { myThreaderServer = server; }

    // The length measurement's report, on its thread: posted while few are queued.
    void onValueChanged(int32_t value) override;

    // Steps of the sensing and decision, on the recognition's thread.
    void onTimer();
    void evaluate();
    void sendParamOpticRecognized(uint32_t code);
    void loadParameterSet(const std::string& setName);
    void rememberCurrentFoot();
    void restorePreviousFoot();
    static bool isDriveMoving();

    // The user's foot: read once per run, written on every name request and when the
    // recognition flag is requested false. Writing replaces the file whole.
    void readUserFoot();
    void writeUserFoot(const std::string& name);
    // The file is "pfruserfoot.xml" of the current folder unless a test names another.
    void setUserFootFile(const std::string& fileName) { m_userFootFile = fileName; }

    using MSGI::CMsgTimer::CMsgTimerReceiver::receive;
    using PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::receive;
    using PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::receive;
    using UMSI::CMsgUMSDriveState::CMsgUMSDriveStateReceiver::receive;
    void receive(const MSGI::CMsgTimer& message) override;
    void receive(const PARI::CMsgPARParameterChanged& message) override;
    void receive(const PARI::CMsgPARChangeParameter& message) override;
    // The drive's state is read from the message class's last state when needed.
    void receive(const UMSI::CMsgUMSDriveState& /*message*/) override {}

    // SERI::IComplexType: the configuration record.
    const char* getName() const override { return className; }
    void serializeAttributes(SERI::ISerContext& context) override;
    uint16_t getObjectId() const override { return m_objectId; }
    void setObjectId(uint16_t id) override { m_objectId = id; }

    // What tests and diagnostics read.
    const CPresserFootInfo& getPresserFoot() const { return myPresserFoot; }
    int32_t getLmsAbCounter() const { return myLmsAbCounter; }
    bool isSuspended() const { return mySuspended; }
    static uint32_t getSensingStep() { return s_step; }
    CPresserFoot& getFootMemory() { return myFootMemory; }

private:
    void buildStates();
    // Publishes a parameter of the id with the value (null: none), no limits.
    void publish(int id, PARI::CVariant* value);
    void applyNewFoot();
    // The name of a table's entry; false, traced with the table's name, past its end.
    bool lookup(const std::vector<std::string>& table, const char* tableName, uint32_t index,
                std::string& name) const;
    // The sensor's value; false after a failed read or a value above 3 (both traced; the cycle
    // then starts again at step 0).
    bool readSensor(int& value);
    void writeCdSelect(uint32_t value);
    void writeLed2Select(uint32_t value);
    void runStep();
    void shortenPossibleNames(const std::string& setName);
    void handleTerminate();

    PARI::CNullableValue<bool> myZltFootInstalled{false};
    std::vector<std::string> ZLTPresserFootNameTable;
    CPresserFoot myFootMemory;
    bool mySuspended = false;
    float DarningFootDetectionPos = 0.0f;
    float DarningFootThreshold = 0.0f;
    float DarningFootThresholdWhileThreading = 0.0f;
    bool myAmbientSignalA = false;
    bool myAmbientSignalB = false;
    IOPI::IDigitalInput* myLmsAbSignal = nullptr;
    IOPI::IDigitalOutput* myLmsCdSignalSelect = nullptr;
    IOPI::IDigitalOutput* myLmsLed2Select = nullptr;
    std::vector<std::string> HopperPresserFootNameTable;
    uint8_t myLmsState = 0;
    std::vector<std::string> LMSPresserFootNameTable;
    PARI::CNullableValue<bool> myLmsRequired{false};
    int32_t myLmsAbCounter = 0;
    bool myForceRecognition = false;
    std::vector<std::string> Non_HopperPresserFootNameTable;
    PARI::CNullableValue<int32_t> myLastOpticRecognized{0};
    int32_t myTimerPeriodMs = 100;
    std::vector<std::string> myPossibleNames;
    // The set the recognition itself last applied (the foot the machine found, a family holder
    // among them): a request of its name is taken as well as one of the possible names, so the
    // name the presser foot page saved before a sole was chosen brings that foot back.
    std::string myRecognizedSet;
    CPresserFootInfo myPresserFoot;
    CPresserFootInfo myNewPresserFoot;
    CPresserFootInfo myPreviousPresserFoot;
    std::vector<std::string> PresserFootNameTable;
    std::vector<uint32_t> ResultID2ParamTable;
    uint16_t m_objectId = 1;
    std::unique_ptr<PARI::CParamSetPacker> myLoadedParameterSet;
    CThreaderServer* myThreaderServer = nullptr;
    LMSI::ILengthMeasurementSystem* myLengthMeasurementSystem = nullptr;
    bool m_registered = false;
    std::string m_userFootFile = USER_FOOT_FILE;
    OMState* m_working = nullptr;

    // Class-wide sensing values (one cycle per machine), touched only on the recognition's
    // thread.
    static uint32_t s_step;
    static uint32_t s_code;
    static bool s_driveMoving;
    static bool s_userFootFilePending;
};

} // namespace PFRKR7
