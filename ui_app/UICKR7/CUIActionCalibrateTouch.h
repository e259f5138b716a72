// The three-point calibration of the touch screen as the user interface runs it: a button action
// and a statechart in one object. Executed, it covers the screen with a window that shows a
// cross-hair target at three points in turn, hands each target to the touch control of the
// pointing-device manager, waits for the verdict on each point and on the whole calibration, and
// then removes the window. While it runs, knob 1 turns the display contrast (TAV_DISPLAY_CONTRAST)
// and knob 2 the brightness (TAV_DISPLAY_BRIGHTNESS).
//
//     ROOT
//       initialized                     evUICTerminate: a calibration under way is finished
//                                       (knobs and window, failed), then the object ends
//         idle (default)                evUICPerformAction [touch control] --> point1
//                                       evUICPerformAction [none] / finish(failed)
//         calibrate (shallow history)   evUICCalibratePointFailed --> calibrate (the same
//                                       point, its target shown again)
//           point1  entry: target P1    evUICCalibratePointDone / beep --> point2
//           point2  entry: target P2    evUICCalibratePointDone / beep --> point3
//           point3  entry: target P3    evUICCalibratePointDone / beep, finishCalibration
//                                       --> waitForConfirmation
//         waitForConfirmation           evUICCalibrateDone / finish(ok) --> idle
//                                       evUICCalibrateFailed / finish(failed) --> idle
//
// A calibration always begins at point1 (the history only serves a failed point). The targets
// are P1 (left + 40, top + 40), P2 (right - 40, (top + bottom) / 2) and P3 ((left + right) / 2,
// bottom - 40) of the window root's rectangle, edges included. Finishing pops the two knob
// mappings, removes the window, shows "Calibration failed!" modally on a failure, and, when the
// calibration was asked for by run mode 5 (UICalibration), records SRC_CALIBRATION_PDC_DONE and
// saves the settings on success and in either case asks the machine for its initial run mode.
//
// This machine has no touch control (no pointing-device manager is registered): the host's mouse
// gives screen pixels already. A calibration then ends at once as a failed one and says so
// ("Calibration failed!"), so that the machine does not stay in UICalibration with nothing on the
// screen, and a button's touch is not left without an answer.
//
// The action keeps the outcome of its last calibration (running, succeeded or failed) and counts
// the calibrations it began, so that whoever started one (the setup screen's touch page, the
// service screen) can tell whether a calibration it started has succeeded.
//
// The setup and service frames each make one and hand it out as the calibrate-touch action. The
// statechart, the window and the knobs run on the window thread; the touch control may answer on
// its own thread: the callbacks only queue events. The last reference released ends the object
// through evUICTerminate; the framework deletes it on its thread.
#pragma once

#include "ExternalSource/PrecompiledHeader/CMemoryPool.h"
#include "io/PDCI/ITouchCalibrationCB.h"
#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CMsgPARSaveParameterSettings.h"
#include "platform/oxf/OMEvent.h"
#include "platform/oxf/OMReactive.h"
#include "platform/peg/PegWindow.h"
#include "ui_utilities/UICI/IUIAction.h"
#include "ui_utilities/UICI/IUIBehavior.h"

#include <cstdint>

namespace UICI
{
class CUIParameters;
}

namespace UICUtil
{
class CUIManualIncrementEncoder;
}

namespace UICKR7
{

// The calibration's events, each from a pool of its own.
#define UICKR7_CALIBRATION_EVENT(Name, Id)                                                         \
    class Name : public OMEventOf<Id>                                                              \
    {                                                                                              \
        CMEMORYPOOL_DECLARE(Name)                                                                  \
    };
UICKR7_CALIBRATION_EVENT(evUICTerminate, 30401)
UICKR7_CALIBRATION_EVENT(evUICPerformAction, 30402)
UICKR7_CALIBRATION_EVENT(evUICCalibratePointDone, 30403)
UICKR7_CALIBRATION_EVENT(evUICCalibratePointFailed, 30404)
UICKR7_CALIBRATION_EVENT(evUICCalibrateDone, 30405)
UICKR7_CALIBRATION_EVENT(evUICCalibrateFailed, 30406)
#undef UICKR7_CALIBRATION_EVENT

class CUIActionCalibrateTouch
    : public OMReactive,
      public UICI::IUIAction,
      public PDCI::ITouchCalibrationCB,
      public UICI::IUIBehavior,
      public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender,
      public PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsSender
{
public:
    static constexpr int kTargetOffset = 40;
    static constexpr const char* kFailureTitle = "Touch Calibration";
    static constexpr const char* kFailureText = "Calibration failed!";

    // What became of the last calibration.
    enum class EOutcome
    {
        eNone, // none began yet
        eRunning,
        eSucceeded,
        eFailed,
    };

    // The window over the screen that shows the current target: a cross 61 pixels wide, a square
    // of 13 pixels and the target picture below right of the centre.
    class CCalibrateWindow : public PegWindow
    {
    public:
        static constexpr int kPictureSize = 22;
        static constexpr uint8_t kTransparentIndex = 255;

        explicit CCalibrateWindow(const PegRect& rect);
        // Keeps the target and redraws at once.
        void setTarget(int x, int y);
        void draw() override;

        int getTargetX() const { return m_targetX; }
        int getTargetY() const { return m_targetY; }
        // The 22 x 22 raw 8-bit target picture (palette indices, 255 transparent).
        static const PegBitmap& targetPicture();

    private:
        int32_t m_targetX = -1;
        int32_t m_targetY = -1;
    };

    // The owners pass no thread and bind it through setThread.
    explicit CUIActionCalibrateTouch(OMThread* thread = nullptr);
    ~CUIActionCalibrateTouch() override;

    // Encoders and parameters may be null: the knobs then keep their mappings.
    void setRelations(UICUtil::CUIManualIncrementEncoder* encoder1,
                      UICUtil::CUIManualIncrementEncoder* encoder2,
                      UICI::CUIParameters* parameters);
    void setRequestedByRunMode() { m_requested = true; }
    bool isRequestedByRunMode() const { return m_requested; }

    // Asks the statechart to start a calibration.
    void doExecute(int argument) override;
    // The last reference went: the statechart ends instead of an immediate delete.
    void destroy() override;

    // Any thread.
    void onCalibrationDone(bool success) override;
    void onCalibrationPointDone(bool success) override;

    // Takes a reference on itself, released by terminate (which ends an object that never took
    // it, when nobody else holds one).
    bool createThings() override;
    void deInitialize(UICI::CUIConfirmationPtr handle) override;
    void initialize(UICI::CUIConfirmationPtr handle) override;
    // Takes the touch control of the pointing-device manager, when there is one.
    bool resolveRelations() override;
    // A touch control in place of the manager's (a device that comes later, a test's); null for
    // none. Window thread, between calibrations.
    void setTouchControl(PDCI::ITouchControl* control) { m_touchControl = control; }
    void terminate() override;
    // Binds the statechart to the thread and starts it.
    bool setThread(OMThread* thread) override;
    void start() override {}

    // The last calibration's outcome and the number of calibrations begun so far (one that
    // ends at once without a touch control counts); window thread.
    EOutcome getOutcome() const { return m_outcome; }
    uint32_t getCalibrationCount() const { return m_calibrations; }

    // The targets of the calibration under way (or the last one).
    PegPoint getTarget(int index) const;
    PDCI::ITouchControl* getTouchControl() const { return m_touchControl; }
    CCalibrateWindow* getWindow() const { return m_window; }

protected:
    // The beep of a point taken.
    virtual void beep();

private:
    void buildStates();
    void post(OMEvent* event);
    void startCalibration();
    void showTarget(int x, int y);
    void finish(bool ok);
    // Knobs back and window gone.
    void cleanUp();

    bool m_requested = false;
    int32_t m_x1 = 0;
    int32_t m_x2 = 0;
    int32_t m_x3 = 0;
    int32_t m_y1 = 0;
    int32_t m_y2 = 0;
    int32_t m_y3 = 0;
    UICUtil::CUIManualIncrementEncoder* m_encoder2 = nullptr;
    UICUtil::CUIManualIncrementEncoder* m_encoder1 = nullptr;
    UICI::CUIParameters* m_parameters = nullptr;
    PDCI::ITouchControl* m_touchControl = nullptr;
    CCalibrateWindow* m_window = nullptr;
    bool m_pushed1 = false;
    bool m_pushed2 = false;
    bool m_selfReferenced = false;
    EOutcome m_outcome = EOutcome::eNone;
    uint32_t m_calibrations = 0;
};

} // namespace UICKR7
