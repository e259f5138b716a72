/*
 * Keeps the time shown on the screens, rings the alarm and holds the models behind the clock
 * popup. Each timer tick goes to CUIClock::receive, which refreshes the time model and then tests
 * the alarm against the last published parameters. In the popup, open loads four models, the user
 * edits them, and applyTime passes the changes to setTime or sends them as parameter changes. Both
 * halves format hours through formatHour, so a new display format only needs the models to be
 * notified again. The file-wide s_clock links the parts and has to be set before the time model
 * can update.
 */
#include "ui_utilities/UICUtil/CUIClock.h"

#include "io/IOPI/IDigitalOutput.h"
#include "io/IOPI/IIOPointMGR.h"
#include "parameters/PARI/EParameterId.h"
#include "platform/win/WinLocalTime.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_framework/UIF/CUIFWidget.h"
#include "ui_utilities/UICI/UICIClockRegistry.h"
#include "ui_utilities/UICUtil/CUIAudioOutputDevice.h"
#include "ui_utilities/UICUtil/IUIWinMsgBox.h"
#include "ui_utilities/UICUtil/UICUtilTraceZone.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace UICUtil
{

// Named, not anonymous: the unity build joins this file with others of the package.
namespace uiclock
{

// Set and cleared by the clock's constructor and destructor; CUIModelTime::update and the popup
// test it before they use the clock.
CUIClock* s_clock = nullptr;

// The effective value of the last published parameter as an integer; 0 when none.
int32_t publishedInteger(int id)
{
    // Long, bool and float values are all accepted, so a flag reads as 0 or 1 and 7.9 reads as 7.
    // A value of another type gives 0, the same as an id never published.
    const PARI::CParameterPtr parameter = PARI::CMsgPARParameterChanged::getLastParameter(id);
    if (parameter.isNull())
        return 0;
    const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
    if (value == nullptr)
        return 0;
    if (value->isLong())
        return value->getLong();
    if (value->isBool())
        return value->getBool() ? 1 : 0;
    if (value->isFloat())
        return static_cast<int32_t>(value->getFloat());
    return 0;
}

// A model's value as the integer the clock takes.
int integerOf(UIF::CUIFValueModel* model)
{
    return static_cast<int>(std::trunc(model->getValue()));
}

void writeOutput(IOPI::IDigitalOutput* output, const char* name, uint32_t value)
{
    // The order of the test matters: a missing output returns before write is called, and a
    // successful write returns before anything is traced.
    if (output == nullptr || output->write(value))
        return;
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned>(value));
    traceError(std::string("clock: the real-time clock output \"") + name +
               "\" refused the value " + hex);
}

} // namespace uiclock

using uiclock::integerOf;
using uiclock::publishedInteger;
using uiclock::s_clock;

// Hours outside 0 to 23 take the plain two-digit path even in 12-hour display. The remainder by
// 100 keeps the text within three characters and the terminator, as the 4-byte buffers need.
void CUIClock::formatHour(int hour, char* text, char* suffix)
{
    // Emptied first so that a change to 24-hour display leaves no old AM or PM behind.
    suffix[0] = '\0';
    if (isTwelveHourDisplay() && hour >= 0 && hour <= 23)
    {
        // Midnight and noon both leave remainder 0 and show as 12: hour 0 gives "12" AM, 12 gives
        // "12" PM, 13 gives "01" PM.
        const int twelve = hour % 12 == 0 ? 12 : hour % 12;
        std::snprintf(text, 4, "%02d", twelve);
        std::snprintf(suffix, 4, "%s", hour <= 11 ? "AM" : "PM");
        return;
    }
    std::snprintf(text, 4, "%02d", hour % 100);
}

// Packs two decimal digits: 59 with tensBits 3 gives 5 << 4 | 9 = 0x59, and 23 with tensBits 2
// gives 0x23. Tens that do not fit the mask lose their upper bits.
uint32_t CUIClock::encodeDigits(int value, int tensBits)
{
    const uint32_t v = static_cast<uint32_t>(value);
    return (((v / 10) & ((1u << tensBits) - 1)) << 4) | ((v % 10) & 0x0F);
}

// The time model.

CUIClock::CUIModelTime::CUIModelTime()
{
    m_timeProvider = new UIF::CUIFSimpleTextProvider(m_timeText, false);
    m_amPmModel = new UIF::CUIFSimpleTextPresentationModel(m_amPmText, false);
    // The format changes the text and the alarm flag changes isSelected. Either message ends in
    // update, which notifies the observers for both cases.
    subscribe(PARI::TAV_CLOCK_DISPLAY_FORMAT, true);
    subscribe(PARI::TAV_CLOCK_ALARM_ACTIVE, true);
}

CUIClock::CUIModelTime::~CUIModelTime()
{
    subscribeAll(false);
}

bool CUIClock::CUIModelTime::isSelected()
{
    return isAlarmActive();
}

void CUIClock::CUIModelTime::prepareDraw(UIF::CUIFWidget* widget)
{
    if (widget != nullptr)
        widget->setFixedText(m_amPmModel->getTextProvider());
}

void CUIClock::CUIModelTime::update()
{
    if (s_clock == nullptr)
        return;
    char hour[4];
    // One call fills both the hour text and the AM/PM buffer, so the two agree before any observer
    // is told.
    formatHour(getHour(), hour, m_amPmText);
    std::snprintf(m_timeText, sizeof m_timeText, "%s:%02d", hour, getMinute() % 100);
    notifyObservers();
    m_amPmModel->notifyObservers();
}

void CUIClock::CUIModelTime::receive(const PARI::CMsgPARParameterChanged&)
{
    update();
}

// The clock.

CUIClock::CUIClock()
{
    TCSI_ASSERT_TEXT(s_clock == nullptr, "a second user-interface clock");
    // Has to precede the making of the time model: its update returns at once while s_clock is
    // null, and the first text would stay empty.
    s_clock = this;
    // Without a point manager both outputs stay null; writeOutput then skips them and the clock
    // still runs.
    if (IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance())
    {
        m_hourOutput = IOPI::IDigitalOutput::castFrom(points->getIOPoint(kHourOutputName));
        m_minuteOutput = IOPI::IDigitalOutput::castFrom(points->getIOPoint(kMinuteOutputName));
    }
    m_timeModel = new CUIModelTime();
    m_timeModel->update();
    // The minute the clock starts in has passed for the alarm: a machine switched on at the
    // alarm's minute does not ring at once.
    m_lastMinute = getMinute();
    // Registered after the first update, so whoever fetches the model finds a time in it.
    UICI::setUIClock(m_timeModel.get());
    if (!startPeriodicTimer(kTickMs))
        traceError("clock: no message timer is free; the time on the screens stands still");
}

CUIClock::~CUIClock()
{
    // The timer goes first because a tick uses m_timeModel, which is dropped below.
    stopTimer();
    // Another model may have been registered meanwhile; only the clock's own registration is
    // withdrawn.
    if (UICI::getUIClock() == m_timeModel.get())
        UICI::setUIClock(nullptr);
    m_timeModel = nullptr;
    s_clock = nullptr;
}

CUIClock* CUIClock::getInstance()
{
    return s_clock;
}

void CUIClock::setThread(OMThread* thread)
{
    // Stopped on the thread it ran on, so no tick already posted there runs after the move.
    stopTimer();
    MSGI::IMsgReceiverThread::setThread(thread);
    // The time model is a message receiver in its own right, for the parameter changes, so it has
    // to follow the clock to the new thread.
    m_timeModel->MSGI::IMsgReceiverThread::setThread(thread);
    if (!startPeriodicTimer(kTickMs))
        traceError("clock: no message timer is free; the time on the screens stands still");
}

int CUIClock::getHour()
{
    return WinLocalTime::get().hour;
}

int CUIClock::getMinute()
{
    return WinLocalTime::get().minute;
}

int CUIClock::getAlarmHour()
{
    return publishedInteger(PARI::TAV_CLOCK_ALARM_HOUR);
}

int CUIClock::getAlarmMinute()
{
    return publishedInteger(PARI::TAV_CLOCK_ALARM_MINUTE);
}

bool CUIClock::isAlarmActive()
{
    return publishedInteger(PARI::TAV_CLOCK_ALARM_ACTIVE) != 0;
}

bool CUIClock::isTwelveHourDisplay()
{
    return !PARI::CMsgPARParameterChanged::getLastParameter(PARI::TAV_CLOCK_DISPLAY_FORMAT)
                .isNull() &&
           publishedInteger(PARI::TAV_CLOCK_DISPLAY_FORMAT) == 1;
}

void CUIClock::setTime(int hour, int minute)
{
    // The outputs are written before the local time is set, and a refusal by either does not stop
    // the rest.
    uiclock::writeOutput(m_hourOutput, kHourOutputName, encodeDigits(hour, 2));
    uiclock::writeOutput(m_minuteOutput, kMinuteOutputName, encodeDigits(minute, 3));
    // Starting from the current time means that only the hour and minute fields differ in what is
    // stored.
    WinSystemTime time = WinLocalTime::get();
    time.hour = static_cast<uint16_t>(hour);
    time.minute = static_cast<uint16_t>(minute);
    if (!WinLocalTime::set(time))
        traceError("clock: the time " + std::to_string(hour) + ":" + std::to_string(minute) +
                   " could not be kept (out of range, or the registry store " +
                   "cannot be written)");
    // Shows the new time now instead of at the next tick. m_lastMinute is left alone, so if the
    // new minute differs from it, the next tick treats it as a new minute and can ring the alarm.
    m_timeModel->update();
}

void CUIClock::receive(const MSGI::CMsgTimer&)
{
    // The display is refreshed on each tick, while the alarm test below is reached only when the
    // minute has changed.
    m_timeModel->update();
    const int minute = getMinute();
    if (minute == m_lastMinute)
        return;
    // Stored before the alarm is tested, so the minute counts as used whatever the outcome. With
    // ticks 10 s apart, about six fall in one minute and only the first can ring; an alarm
    // switched on for the current minute after that tick stays silent for this minute.
    m_lastMinute = minute;
    if (!isAlarmActive() || getAlarmMinute() != minute || getHour() != getAlarmHour())
        return;
    if (UICI::IUIAction* popup = UICI::getClockWindow())
    {
        // The reference keeps the popup alive while its own action runs, even if that action drops
        // other references to it.
        popup->addRef();
        popup->doExecute(0);
        popup->release();
    }
    // Outside the popup test, so the alarm is heard even when no clock window is registered.
    CUIAudioOutputDevice::playSound(kAlarmSound);
}

// The popup's models.

CUIClock::IUIWinClock::CModelHour::CModelHour()
{
    // Made first: setting the range notifies, which tells the AM/PM model too.
    m_amPmModel = new UIF::CUIFSimpleTextPresentationModel(m_amPmText, false);
    setMinimum(0.0f);
    setMaximum(23.0f);
    formatHour(0, m_text, m_amPmText);
}

CUIClock::IUIWinClock::CModelHour::~CModelHour() = default;

void CUIClock::IUIWinClock::CModelHour::setValue(float value)
{
    // Dropping the fraction here keeps the stored value equal to the number shown: 12.9 is stored
    // as 12.
    UIF::CUIFDefaultValueModel::setValue(std::trunc(value));
}

void CUIClock::IUIWinClock::CModelHour::notifyObservers()
{
    // The texts are rebuilt before either group of observers is told. They depend on the display
    // format as well as the value, so calling this with an unchanged value is how a new format
    // reaches the screen.
    formatHour(integerOf(this), m_text, m_amPmText);
    UIF::CUIFDefaultValueModel::notifyObservers();
    m_amPmModel->notifyObservers();
}

UIF::IUIFTextProvider* CUIClock::IUIWinClock::CModelHour::getTextProvider()
{
    // Made at the first request and kept, so later calls return the same provider; the model holds
    // the reference.
    if (m_textProvider.get() == nullptr)
        m_textProvider = new UIF::CUIFSimpleTextProvider(m_text, false);
    return m_textProvider.get();
}

CUIClock::IUIWinClock::CModelMinute::CModelMinute()
{
    setMinimum(0.0f);
    setMaximum(59.0f);
    std::snprintf(m_text, sizeof m_text, "00");
}

CUIClock::IUIWinClock::CModelMinute::~CModelMinute() = default;

void CUIClock::IUIWinClock::CModelMinute::setValue(float value)
{
    UIF::CUIFDefaultValueModel::setValue(std::trunc(value));
}

void CUIClock::IUIWinClock::CModelMinute::notifyObservers()
{
    // The remainder keeps the text within the 4-byte buffer.
    std::snprintf(m_text, sizeof m_text, "%02d", integerOf(this) % 100);
    UIF::CUIFDefaultValueModel::notifyObservers();
}

UIF::IUIFTextProvider* CUIClock::IUIWinClock::CModelMinute::getTextProvider()
{
    if (m_textProvider.get() == nullptr)
        m_textProvider = new UIF::CUIFSimpleTextProvider(m_text, false);
    return m_textProvider.get();
}

CUIClock::IUIWinClock::CActionSetTime::CActionSetTime(IUIWinClock* window) : m_window(window)
{
    TCSI_ASSERT(window != nullptr);
}

void CUIClock::IUIWinClock::CActionSetTime::doExecute(int)
{
    m_window->applyTime();
}

// The popup.

CUIClock::IUIWinClock::IUIWinClock() : IUIWinPopup(true)
{
    subscribe(PARI::TAV_CLOCK_DISPLAY_FORMAT, true);
    UICI::setClockWindow(this);
    m_setTimeAction = new CActionSetTime(this);
    m_hourModel = new CModelHour();
    m_minuteModel = new CModelMinute();
    m_alarmHourModel = new CModelHour();
    m_alarmMinuteModel = new CModelMinute();
}

CUIClock::IUIWinClock::~IUIWinClock()
{
    // Done before the models are released, because receive uses all four without a null test.
    subscribeAll(false);
    if (UICI::getClockWindow() == this)
        UICI::setClockWindow(nullptr);
    m_setTimeAction = nullptr;
    m_hourModel = nullptr;
    m_minuteModel = nullptr;
    m_alarmHourModel = nullptr;
    m_alarmMinuteModel = nullptr;
}

void CUIClock::IUIWinClock::open(PegThing* parent)
{
    if (CUIClock::getInstance() != nullptr)
    {
        const struct
        {
            UIF::CUIFValueModel* model;
            int value;
        } loads[] = {{m_hourModel.get(), getHour()},
                     {m_minuteModel.get(), getMinute()},
                     {m_alarmHourModel.get(), getAlarmHour()},
                     {m_alarmMinuteModel.get(), getAlarmMinute()}};
        for (const auto& load : loads)
        {
            // Default and value get the same number, which is the baseline against which applyTime
            // later asks isHighlighted what the user changed.
            load.model->setDefaultValue(static_cast<float>(load.value));
            load.model->setValue(static_cast<float>(load.value));
        }
    }
    IUIWinPopup::open(parent);
}

void CUIClock::IUIWinClock::applyTime()
{
    if (CUIClock* clock = CUIClock::getInstance())
    {
        // A change to either field sets both, since setTime takes a full time: opened at 9:30 with
        // only the minute moved to 45, this calls setTime(9, 45). The alarm's hour and minute are
        // separate parameters and are sent independently.
        if (m_hourModel->isHighlighted() || m_minuteModel->isHighlighted())
            clock->setTime(integerOf(m_hourModel.get()), integerOf(m_minuteModel.get()));
        if (m_alarmHourModel->isHighlighted())
            (void)sendLong(PARI::TAV_CLOCK_ALARM_HOUR, integerOf(m_alarmHourModel.get()));
        if (m_alarmMinuteModel->isHighlighted())
            (void)sendLong(PARI::TAV_CLOCK_ALARM_MINUTE, integerOf(m_alarmMinuteModel.get()));
    }
    PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsSender::send();
}

UIF::CUIFPresentationModel* CUIClock::IUIWinClock::getHourSuffixModel() const
{
    return m_hourModel->getAmPmModel();
}

UIF::CUIFPresentationModel* CUIClock::IUIWinClock::getAlarmHourSuffixModel() const
{
    return m_alarmHourModel->getAmPmModel();
}

UICI::IUIAction* CUIClock::IUIWinClock::createAlarmTextAction()
{
    return IUIWinMsgBox::createChangeParamAction(PARI::TAV_CLOCK_ALARM_TEXT);
}

void CUIClock::IUIWinClock::receive(const PARI::CMsgPARParameterChanged&)
{
    // Only the hour texts depend on the format; the minute models rebuild the same text and merely
    // tell their observers again.
    m_hourModel->notifyObservers();
    m_minuteModel->notifyObservers();
    m_alarmHourModel->notifyObservers();
    m_alarmMinuteModel->notifyObservers();
}

} // namespace UICUtil
