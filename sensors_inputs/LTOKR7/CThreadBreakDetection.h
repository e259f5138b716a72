// The thread break detection watches the lower (bobbin) thread while the machine sews. Once
// per stitch, at the main-shaft window "LTO_ObservingTrigger" entered turning forward, it reads
// the bobbin counter's increments, adds up the fabric's movement of the stitch (needle X or
// hoop moves across, the fabric feed per stitch or hoop moves along) and asks its configured
// chain of thread-break detectors; the first that answers true ends the chain. A break is
// reported as condition items (LowerThreadInserted false, LowerThreadNotInserted true), never as
// an exception, except during the ignore count of the run mode's first stitches after each
// start. A bobbin that keeps turning backwards (ten windows more backward than forward) is
// reported too (LowerBobbinThreadedCorrectly false, LowerThreadNotInserted false) and from then
// on evaluated as if it turned forward.
//
//     ROOT
//       Working                  evLTODeInit (its step token goes with it) --> Deinitialized
//         WaitOnStart (default)  evLTOStart --> reset
//         reset                  entry: counter read afresh, balance 0, the three condition
//                                items fulfilled, one violation report allowed for
//                                LowerBobbinThreadedCorrectly, detectors reset --> Observing
//         Observing              entry: stitch count 0, counter read afresh
//                                evLTOReset --> reset
//                                evLTOIgnoreStitches --> Observing (left and entered again)
//                                toUMSPositionChanged: evaluate the stitch, stays
//       Deinitialized
//
// The trigger event is taken at once inside the window message's handling, so a stitch is
// evaluated whole before the next message. The object is also the configuration object
// "ThreadBreakDetection" with the ignore counts and the detector list "ThreadBreakDetectors",
// whose elements it creates by class name; an unknown class or an unusable list is reported by
// checkConfiguration and fails the initialise step, naming it.
//
// Everything runs on the lower-thread subsystem's thread: the object is built there, so its
// receivers belong to it; the observer and its manager call it there directly.
#pragma once

#include "actuators/FFYI/CMsgFFYWorkFeedStateChanged.h"
#include "actuators/NPXI/CMsgNPXStateChanged.h"
#include "embroidery/EMMI/CMsgEMMEbyModuleMoved.h"
#include "machine_control/CCVI/CMsgCCVConditionItemStateChanged.h"
#include "main_shaft/UMSI/CMsgUMSPositionWindowReached.h"
#include "platform/oxf/OMEvent.h"
#include "runtime/SYMI/CStepTokenPtr.h"
#include "sensors_inputs/LTOKR7/CAbCounterReader.h"
#include "sensors_inputs/LTOKR7/IThreadBreakDetector.h"
#include "serialisation/SERI/IComplexType.h"
#include "serialisation/SERI/IComplexTypeFactory.h"
#include "serialisation/TCSI/CObservableReactive.h"
#include "stitch_regulator/ASLI/CMsgASLSetStitchLength.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace LTOKR7
{

// The statechart's own trigger: one stitch's window.
struct toUMSPositionChanged_CThreadBreakDetection_Event : OMEventOf<31000>
{
};

class CThreadBreakDetection
    : public SERI::IComplexType,
      public SERI::IComplexTypeFactory,
      public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver,
      public TCSI::CObservableReactive,
      public NPXI::CMsgNPXStateChanged::CMsgNPXStateChangedReceiver,
      public FFYI::CMsgFFYWorkFeedStateChanged::CMsgFFYWorkFeedStateChangedReceiver,
      public EMMI::CMsgEMMEbyModuleMoved::CMsgEMMEbyModuleMovedReceiver,
      public ASLI::CMsgASLSetStitchLength::CMsgASLSetStitchLengthReceiver
{
public:
    static constexpr const char* className = "ThreadBreakDetection";
    static constexpr const char* TRIGGER_WINDOW = "LTO_ObservingTrigger";
    // Windows more backward than forward at which the bobbin counts as turning backwards.
    static constexpr int32_t BACKWARD_BALANCE = 10;
    // Below this thread tension the cross movement draws no thread.
    static constexpr float MIN_THREAD_TENSION = 0.05f;

    // Built bound to thread (a null thread is a broken invariant), on that thread.
    explicit CThreadBreakDetection(OMThread* thread);
    ~CThreadBreakDetection() override;

    void selectSewingIgnoreStitches() { m_ignoreStitches = m_sewingIgnoreStitches; }
    void selectEmbroideryIgnoreStitches() { m_ignoreStitches = m_embroideryIgnoreStitches; }
    void selectZltIgnoreStitches() { m_ignoreStitches = m_zltIgnoreStitches; }

    // Looks for the exception manager, which notes the relation.
    void resolveRelations();
    // Opens the counter, checks the configuration and starts the statechart (WaitOnStart);
    // a missing counter, a refused configuration or a failed start fails the token.
    void initialize(SYMI::CStepTokenPtr token);
    // Leaves WaitOnStart (posts evLTOStart); nothing in any other state.
    void start();
    // Posts evLTODeInit with the token, which completes once the detection is Deinitialized.
    void deInitialize(SYMI::CStepTokenPtr token);
    void requestReset();
    void requestIgnoreStitches();
    // Subscribes (on) or leaves (off) the window "LTO_ObservingTrigger".
    void enableObservingTrigger(bool on);
    // The factory of the detector list: the detector of that type name, or null (the name is
    // kept for checkConfiguration).
    IThreadBreakDetector* createDetector(const std::string& className);

    // The reason the configuration cannot be used, naming the class or attribute; empty
    // when it can.
    std::string checkConfiguration() const;

    // SERI::IComplexType
    const char* getName() const override { return className; }
    void serializeAttributes(SERI::ISerContext& context) override;
    uint16_t getObjectId() const override { return m_objectId; }
    void setObjectId(uint16_t id) override { m_objectId = id; }
    // SERI::IComplexTypeFactory
    SERI::IComplexType* create(const std::string& className) override;

    using ASLI::CMsgASLSetStitchLength::CMsgASLSetStitchLengthReceiver::receive;
    using EMMI::CMsgEMMEbyModuleMoved::CMsgEMMEbyModuleMovedReceiver::receive;
    using FFYI::CMsgFFYWorkFeedStateChanged::CMsgFFYWorkFeedStateChangedReceiver::receive;
    using NPXI::CMsgNPXStateChanged::CMsgNPXStateChangedReceiver::receive;
    using UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver::receive;
    void receive(const UMSI::CMsgUMSPositionWindowReached& message) override;
    void receive(const FFYI::CMsgFFYWorkFeedStateChanged& message) override;
    void receive(const ASLI::CMsgASLSetStitchLength& message) override;
    void receive(const NPXI::CMsgNPXStateChanged& message) override;
    void receive(const EMMI::CMsgEMMEbyModuleMoved& message) override;

    // Asks the detectors about one stitch; true when one of them answered true.
    bool evaluateDetectors(bool ignore);

    std::vector<std::unique_ptr<IThreadBreakDetector>>& getDetectors() { return m_detectors; }
    const CAbCounterReader& getCounterReader() const { return *m_counterReader; }
    void setIgnoreStitches(uint32_t sewing, uint32_t embroidery, uint32_t zlt)
    {
        m_sewingIgnoreStitches = sewing;
        m_embroideryIgnoreStitches = embroidery;
        m_zltIgnoreStitches = zlt;
    }
    uint32_t getIgnoreStitches() const { return m_ignoreStitches; }
    uint32_t getSewingIgnoreStitches() const { return m_sewingIgnoreStitches; }
    uint32_t getEmbroideryIgnoreStitches() const { return m_embroideryIgnoreStitches; }
    uint32_t getZltIgnoreStitches() const { return m_zltIgnoreStitches; }
    int32_t getDirectionBalance() const { return m_directionBalance; }
    float getFeedPerStitchMm() const { return m_feedPerStitchMm; }
    float getDeltaXMm() const { return m_deltaXMm; }
    float getDeltaYMm() const { return m_deltaYMm; }
    uint32_t getStitchCount() const { return m_stitchCount; }

private:
    void buildStates();
    // Posts an event to the statechart; a refusal is a broken invariant.
    void post(OMEvent* event, const char* name);
    void onReset();
    void onObservingTrigger();
    void report(CCVI::ECCVConditionItem item, bool fulFilled);

    int32_t m_directionBalance = 0;
    float m_feedPerStitchMm = 0.0f;
    uint32_t m_ignoreStitches = 0;
    uint32_t m_zltIgnoreStitches = 0;
    uint32_t m_embroideryIgnoreStitches = 0;
    uint32_t m_sewingIgnoreStitches = 0;
    uint32_t m_stitchCount = 0;
    float m_deltaXMm = 0.0f;
    float m_deltaYMm = 0.0f;
    uint16_t m_objectId = 0;
    std::unique_ptr<CAbCounterReader> m_counterReader;
    std::vector<std::unique_ptr<IThreadBreakDetector>> m_detectors;
    // The last needle X position (mm) and hoop position (0.1 mm) the messages told.
    float m_lastNeedleXMm = 0.0f;
    int32_t m_lastHoopX = 0;
    int32_t m_lastHoopY = 0;
    // A detector type name the factory did not know, for checkConfiguration.
    std::string m_unknownClass;
    bool m_windowRegistered = false;
    OMState* m_waitOnStart = nullptr;
    OMState* m_deinitialized = nullptr;
    toUMSPositionChanged_CThreadBreakDetection_Event m_trigger;
    CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender m_conditions;
};

} // namespace LTOKR7
