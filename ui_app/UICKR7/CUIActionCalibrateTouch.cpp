// The touch calibration's statechart, its window and the target picture drawn in code. Window
// thread; the two callbacks of the touch control only queue events.
#include "ui_app/UICKR7/CUIActionCalibrateTouch.h"

#include "io/PDCI/IPointingDeviceControlMGR.h"
#include "parameters/PARI/EParameterId.h"
#include "platform/peg/PegMessageQueue.h"
#include "platform/peg/PegMessageWindow.h"
#include "platform/peg/PegPresentationManager.h"
#include "runtime/MSBI/CMsgEnterInitialMode.h"
#include "runtime/MSBI/IMsgBus.h"
#include "runtime/MSBI/IMsgBusMGR.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_framework/UIF/UIFKit.h"
#include "ui_utilities/UICI/CUIParameters.h"
#include "ui_utilities/UICUtil/CUIAudioOutputDevice.h"
#include "ui_utilities/UICUtil/CUIManualIncrementEncoder.h"
#include "ui_utilities/UICUtil/UICUtilWindowRoot.h"

#include <array>
#include <utility>

namespace UICKR7
{

// A handful of each is ever queued: one calibration, one answer at a time.
CMEMORYPOOL_DEFINE(evUICTerminate, 4)
CMEMORYPOOL_DEFINE(evUICPerformAction, 8)
CMEMORYPOOL_DEFINE(evUICCalibratePointDone, 8)
CMEMORYPOOL_DEFINE(evUICCalibratePointFailed, 8)
CMEMORYPOOL_DEFINE(evUICCalibrateDone, 4)
CMEMORYPOOL_DEFINE(evUICCalibrateFailed, 4)

namespace
{

// The knobs sweep the contrast and the brightness over 500 degrees, without a step.
constexpr float kKnobAngle = 500.0f;
constexpr float kKnobStep = 0.0f;
constexpr uint16_t kBlack = 0x0000;

// Indices of the target picture's palette: 0 black, 1 red, 2 white; 255 lets the screen show.
constexpr int kSize = CUIActionCalibrateTouch::CCalibrateWindow::kPictureSize;

std::array<uint8_t, kSize * kSize> makeTargetPixels()
{
    // A black ring of radius 10.5 around a white ring and a red bull's eye of radius 4, centred
    // on the picture's middle (10.5, 10.5); corners transparent.
    std::array<uint8_t, kSize * kSize> pixels{};
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            // Coordinates are doubled so that the centre, 10.5 for a size of 22, stays a whole
            // number: x = 0 gives -21, x = 10 gives -1, x = 11 gives 1 and x = 21 gives 21.
            const int dx2 = 2 * x - (kSize - 1);
            const int dy2 = 2 * y - (kSize - 1);
            const int d2 = dx2 * dx2 + dy2 * dy2; // four times the squared distance
            uint8_t index = CUIActionCalibrateTouch::CCalibrateWindow::kTransparentIndex;
            // Tested from the inside out, the first limit that holds wins; each limit carries the
            // same factor 4 as d2. In row y = 10, x = 14 gives 49 + 1 = 50 (red), x = 15 gives 82
            // (white), x = 19 gives 290 (black); the corner gives 882 and stays transparent.
            if (d2 <= 4 * 4 * 4)
                index = 1;
            else if (d2 <= 4 * 8 * 8)
                index = 2;
            else if (d2 <= 4 * 11 * 11)
                index = 0;
            pixels[static_cast<size_t>(y * kSize + x)] = index;
        }
    return pixels;
}

std::array<uint8_t, 256 * 3> makeTargetPalette()
{
    // Three bytes an entry, so entry n starts at 3 * n; the zeroed rest makes entry 0 black.
    std::array<uint8_t, 256 * 3> palette{};
    palette[3] = 255;                           // 1 red
    palette[6] = palette[7] = palette[8] = 255; // 2 white
    return palette;
}

} // namespace

// ---- the window -------------------------------------------------------------------------------

CUIActionCalibrateTouch::CCalibrateWindow::CCalibrateWindow(const PegRect& rect)
    : PegWindow(rect, 1)
{
}

const PegBitmap& CUIActionCalibrateTouch::CCalibrateWindow::targetPicture()
{
    // The bitmap keeps bare pointers into these two arrays, so they are static like the bitmap
    // itself and are filled before it, on the first call.
    static const std::array<uint8_t, kSize* kSize> pixels = makeTargetPixels();
    static const std::array<uint8_t, 256 * 3> palette = makeTargetPalette();
    static const PegBitmap bitmap = [] {
        PegBitmap b;
        b.flags = PegBitmap::Transparent | PegBitmap::OwnPalette;
        b.bitsPerPixel = 8;
        b.width = kSize;
        b.height = kSize;
        b.transparentColor = kTransparentIndex;
        b.pixels = pixels.data();
        b.palette = palette.data();
        return b;
    }();
    return bitmap;
}

void CUIActionCalibrateTouch::CCalibrateWindow::setTarget(int x, int y)
{
    m_targetX = x;
    m_targetY = y;
    // The whole window is redrawn, not just the new target: the white face in draw() is what wipes
    // out the previous cross.
    invalidate(mReal);
    draw();
}

void CUIActionCalibrateTouch::CCalibrateWindow::draw()
{
    beginDraw();
    // The window's own face: white over its whole area.
    drawRectangle(mReal, PegColor(0xFFFF, 0xFFFF, PegColor::Fill), 0);
    drawChildren();
    // Both coordinates start at -1, so a draw before the first setTarget shows just the white
    // face.
    if (m_targetX >= 0 && m_targetY >= 0)
    {
        const int x = m_targetX;
        const int y = m_targetY;
        const PegColor line(kBlack, kBlack, 0);
        // The arms reach 30 pixels, less than the 40 of kTargetOffset, so the cross is not cut off
        // at a target near the screen's edge.
        drawLine(x - 30, y, x + 30, y, line);
        drawLine(x, y - 30, x, y + 30, line);
        drawRectangle(PegRect(x - 6, y - 6, x + 6, y + 6), line, 1);
        // The picture covers x + 8 to x + 29 and so leaves the square, which ends at x + 6, and
        // the point to be touched uncovered.
        drawBitmap(PegPoint{static_cast<int16_t>(x + 8), static_cast<int16_t>(y + 8)},
                   targetPicture());
    }
    endDraw();
}

// ---- the action -------------------------------------------------------------------------------

CUIActionCalibrateTouch::CUIActionCalibrateTouch(OMThread* thread) : OMReactive(thread)
{
    buildStates();
}

CUIActionCalibrateTouch::~CUIActionCalibrateTouch()
{
    // Covers an object deleted with its window or knob mappings still in place; after an earlier
    // cleanUp it finds nothing left to do.
    cleanUp();
}

void CUIActionCalibrateTouch::buildStates()
{
    // The states a transition names are made before the transitions are added, because on() and
    // transitionTo() take references to them.
    OMOrState& initialized = root().orState("CUIActionCalibrateTouch_initialized");
    OMState& ended = root().finalState("CUIActionCalibrateTouch_terminate");
    OMLeafState& idle = initialized.leaf("CUIActionCalibrateTouch_idle");
    OMOrState& calibrate = initialized.orState("CUIActionCalibrateTouch_calibrate");
    OMLeafState& waitForConfirmation =
        initialized.leaf("CUIActionCalibrateTouch_waitForConfirmation");
    OMLeafState& point1 = calibrate.leaf("CUIActionCalibrateTouch_point1");
    OMLeafState& point2 = calibrate.leaf("CUIActionCalibrateTouch_point2");
    OMLeafState& point3 = calibrate.leaf("CUIActionCalibrateTouch_point3");
    // A failed point targets calibrate itself; the history then leads back to the point that was
    // active, whose entry action shows the target again and asks for it anew.
    calibrate.setHistory(true);

    // Ending during a calibration finishes it as failed, without the message: knobs back, window
    // gone.
    initialized.on<evUICTerminate>(ended, [this] {
        // An outcome already reached, or eNone, is kept when the object ends outside a
        // calibration.
        if (m_outcome == EOutcome::eRunning)
            m_outcome = EOutcome::eFailed;
        cleanUp();
    });

    // This is the one state that reacts to evUICPerformAction, so a request during a calibration
    // does not start a second one.
    idle.on<evUICPerformAction>([this, &point1]() -> bool {
        ++m_calibrations;
        if (m_touchControl != nullptr)
        {
            m_outcome = EOutcome::eRunning;
            // startCalibration has to run as the transition's action, before the entry of point1:
            // showTarget there needs m_x1, m_y1 and the window, and returns without asking for a
            // point when the window is null.
            transitionTo(point1, [this] { startCalibration(); });
            return true;
        }
        // Nothing can calibrate: a failure at once, said on the screen to whoever asked (before,
        // a button's calibration ended unseen, the page looking as if nothing had been touched).
        finish(false);
        return true;
    });

    calibrate.on<evUICCalibratePointFailed>(calibrate);
    // Each point works alike: the entry shows the target and hands it to the touch control, whose
    // answer comes back through onCalibrationPointDone as a queued event that moves on or repeats
    // the point.
    point1.onEntry([this] { showTarget(m_x1, m_y1); }).on<evUICCalibratePointDone>(point2, [this] {
        beep();
    });
    point2.onEntry([this] { showTarget(m_x2, m_y2); }).on<evUICCalibratePointDone>(point3, [this] {
        beep();
    });
    point3.onEntry([this] { showTarget(m_x3, m_y3); })
        .on<evUICCalibratePointDone>(waitForConfirmation, [this] {
            beep();
            // The third point is in, so the control is asked to conclude; its verdict arrives
            // through onCalibrationDone and is awaited in the next state.
            if (m_touchControl != nullptr)
                m_touchControl->finishCalibration();
        });

    // The verdict on the whole calibration is handled in this state alone, and either result leads
    // back to idle, ready for another run.
    waitForConfirmation.on<evUICCalibrateDone>(idle, [this] { finish(true); })
        .on<evUICCalibrateFailed>(idle, [this] { finish(false); });
}

void CUIActionCalibrateTouch::setRelations(UICUtil::CUIManualIncrementEncoder* encoder1,
                                           UICUtil::CUIManualIncrementEncoder* encoder2,
                                           UICI::CUIParameters* parameters)
{
    // cleanUp pops through these pointers, so the encoders must not be exchanged while a
    // calibration has its mappings pushed.
    m_encoder1 = encoder1;
    m_encoder2 = encoder2;
    m_parameters = parameters;
}

void CUIActionCalibrateTouch::post(OMEvent* event)
{
    if (!OMReactive::send(event))
        TCSI_FAIL("the touch calibration's event was refused");
}

void CUIActionCalibrateTouch::doExecute(int)
{
    // Returns before the statechart has reacted; a caller learns the result later from getOutcome
    // and getCalibrationCount.
    post(new evUICPerformAction());
}

void CUIActionCalibrateTouch::destroy()
{
    // Never started, nothing can take the event: the object goes at once.
    if (!isBehaviorStarted())
    {
        // No member may be touched after this, hence the return at once.
        delete this;
        return;
    }
    // Once the statechart has reached its final state there is nothing left to end, so no further
    // event is queued.
    if (!isTerminated())
        post(new evUICTerminate());
}

void CUIActionCalibrateTouch::onCalibrationDone(bool success)
{
    // No member is read or changed here, since the call may come on the touch control's thread;
    // the outcome is set when the window thread takes the event.
    if (success)
        post(new evUICCalibrateDone());
    else
        post(new evUICCalibrateFailed());
}

void CUIActionCalibrateTouch::onCalibrationPointDone(bool success)
{
    if (success)
        post(new evUICCalibratePointDone());
    else
        post(new evUICCalibratePointFailed());
}

bool CUIActionCalibrateTouch::createThings()
{
    // The flag makes a repeated call take no second reference, as terminate gives back just one.
    if (!m_selfReferenced)
        UICI::IUIAction::addRef();
    m_selfReferenced = true;
    return true;
}

void CUIActionCalibrateTouch::deInitialize(UICI::CUIConfirmationPtr) {}

void CUIActionCalibrateTouch::initialize(UICI::CUIConfirmationPtr) {}

bool CUIActionCalibrateTouch::resolveRelations()
{
    // Without a manager m_touchControl keeps its value, so a control given earlier through
    // setTouchControl stays; with one, the manager's answer replaces it. A null control is no
    // error here: the idle state turns it into a failed calibration.
    if (PDCI::IPointingDeviceControlMGR* manager = PDCI::IPointingDeviceControlMGR::getInstance())
        m_touchControl = manager->getTouchControl();
    return true;
}

void CUIActionCalibrateTouch::terminate()
{
    // An owner that ends before its things were created never gave the reference.
    if (std::exchange(m_selfReferenced, false))
        UICI::IUIAction::release();
    else if (getRefCount() == 0)
        destroy();
}

bool CUIActionCalibrateTouch::setThread(OMThread* thread)
{
    OMReactive::setThread(thread);
    // The thread is bound before the statechart starts, so that its events are handled there; a
    // later call does not start it again and returns true.
    return isBehaviorStarted() || startBehavior();
}

PegPoint CUIActionCalibrateTouch::getTarget(int index) const
{
    // Index 0 to 2 stands for P1 to P3; until a first calibration has started, all three are (0,
    // 0).
    const int32_t xs[] = {m_x1, m_x2, m_x3};
    const int32_t ys[] = {m_y1, m_y2, m_y3};
    TCSI_ASSERT(index >= 0 && index < 3);
    return PegPoint{static_cast<int16_t>(xs[index]), static_cast<int16_t>(ys[index])};
}

void CUIActionCalibrateTouch::beep()
{
    UICUtil::CUIAudioOutputDevice::playEvent(0);
}

void CUIActionCalibrateTouch::startCalibration()
{
    // Each knob is mapped on its own, and its flag records the push, so that cleanUp pops exactly
    // what was pushed here, even with one encoder missing.
    if (m_parameters != nullptr && m_encoder1 != nullptr)
    {
        m_encoder1->pushIncrementParam(m_parameters->getParamAdapter(PARI::TAV_DISPLAY_CONTRAST),
                                       kKnobAngle, kKnobStep);
        m_pushed1 = true;
    }
    if (m_parameters != nullptr && m_encoder2 != nullptr)
    {
        m_encoder2->pushIncrementParam(m_parameters->getParamAdapter(PARI::TAV_DISPLAY_BRIGHTNESS),
                                       kKnobAngle, kKnobStep);
        m_pushed2 = true;
    }
    PegThing* root = UICUtil::getWindowRoot();
    // The fallback rectangle gives P1 (40, 40), P2 (279, 119) and P3 (159, 199); the halves are
    // rounded down by the integer division.
    const PegRect r = root != nullptr ? root->mReal : PegRect(0, 0, 319, 239);
    m_x1 = r.left + kTargetOffset;
    m_y1 = r.top + kTargetOffset;
    m_x2 = r.right - kTargetOffset;
    m_y2 = (r.top + r.bottom) / 2;
    m_x3 = (r.left + r.right) / 2;
    m_y3 = r.bottom - kTargetOffset;
    // The idle state has checked that the control is not null. Even an answer given during this
    // call is just queued, so it cannot overtake the entry of point1.
    m_touchControl->startCalibration(this);
    if (root != nullptr)
    {
        // The window joins the root's tree, and m_window is kept so that showTarget can reach it
        // and cleanUp can remove it.
        m_window = new CCalibrateWindow(r);
        root->add(m_window);
    }
}

void CUIActionCalibrateTouch::showTarget(int x, int y)
{
    if (m_window == nullptr || m_touchControl == nullptr)
        return;
    // The target is drawn before the control is told to expect it, so the user sees the point that
    // the next touch is measured against.
    m_window->setTarget(x, y);
    m_touchControl->calibratePoint(x, y);
}

void CUIActionCalibrateTouch::cleanUp()
{
    // Can run more than once: the flags and the window pointer are cleared along the way. A set
    // flag also implies that its encoder was not null when the mapping was pushed.
    if (m_pushed1)
        m_encoder1->popItem();
    if (m_pushed2)
        m_encoder2->popItem();
    m_pushed1 = m_pushed2 = false;
    if (m_window != nullptr)
    {
        // The member is cleared first, so getWindow no longer hands out a window that is being
        // destroyed.
        PegWindow* window = std::exchange(m_window, nullptr);
        if (PegPresentationManager* manager = UIF::getPresentationManager())
        {
            manager->destroy(window);
            // Has the screen drawn again where the window covered it.
            if (PegMessageQueue* queue = UIF::getMessageQueue())
                queue->push(PegMessage(PegMsg::Draw, manager));
        }
        else
        {
            // With no presentation manager to destroy it, the window is taken out of its parent
            // before the delete, which would otherwise leave the parent a dangling pointer.
            if (PegThing* parent = window->getParent())
                parent->remove(window, false);
            delete window;
        }
    }
}

void CUIActionCalibrateTouch::finish(bool ok)
{
    m_outcome = ok ? EOutcome::eSucceeded : EOutcome::eFailed;
    // Comes before the failure box, which is modal: the box then stands on the normal screen with
    // the knobs back in their earlier use, and the messages below wait until it is closed.
    cleanUp();
    if (!ok)
    {
        if (PegThing* root = UICUtil::getWindowRoot())
        {
            auto* box =
                new PegMessageWindow(kFailureTitle, kFailureText, PegMessageWindow::kStyleOk);
            root->center(box);
            root->add(box);
            // Closed by the user, the kit deletes it; a run the kit ended leaves it to us.
            if (box->execute() != PegMsg::CloseDialog)
                root->destroy(box);
        }
    }
    if (!m_requested)
        return;
    // Cleared for the next run, so that one started by a button sends no run-mode message.
    m_requested = false;
    if (ok)
    {
        (void)sendBool(PARI::SRC_CALIBRATION_PDC_DONE, true);
        // Follows the parameter change above, so that the save takes in the new value.
        PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsSender::send();
    }
    MSBI::IMsgBusMGR* busManager = MSBI::IMsgBusMGR::getInstance();
    if (MSBI::IMsgBus* bus = busManager != nullptr ? busManager->getMsgBus() : nullptr)
        bus->sendMsg(new MSBI::CMsgEnterInitialMode());
}

} // namespace UICKR7
