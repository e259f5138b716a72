// The user interface's clock: the time of day on the screens, the alarm and the logic half of the
// clock popup. The time is the machine's local time (WinLocalTime: the host's time plus the
// offset the machine sets), so setting it never changes the host clock. The clock wakes every
// 10 s on a message timer, refreshes its time model (registered for UICI::getUIClock) and rings
// the alarm on the first tick of a new minute that matches TAV_CLOCK_ALARM_HOUR and
// TAV_CLOCK_ALARM_MINUTE while TAV_CLOCK_ALARM_ACTIVE is true: it runs the clock popup's action
// (which toggles the popup) and plays sound 9. Setting the time also writes the hour and minute as
// two decimal digits to the emulated real-time clock outputs "doRtcHour" and "doRtcMinute".
//
// Parameters are read from the last published value of their id (never published counts as 0 or
// false); TAV_CLOCK_DISPLAY_FORMAT 1 shows hours 12, 01 ... 11 with "AM" or "PM". At most one
// clock exists. Everything runs on the window thread, which constructs the clock; no lock.
#pragma once

#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CMsgPARSaveParameterSettings.h"
#include "runtime/MSGI/CMsgTimer.h"
#include "ui_framework/UIF/CUIFDefaultValueModel.h"
#include "ui_framework/UIF/CUIFSimpleTextPresentationModel.h"
#include "ui_framework/UIF/CUIFSimpleTextProvider.h"
#include "ui_utilities/UICUtil/IUIWinPopup.h"

#include <cstdint>

namespace IOPI
{
class IDigitalOutput;
}

namespace UICUtil
{

class CUIClock : public MSGI::CMsgTimer::CMsgTimerReceiver
{
public:
    static constexpr unsigned kTickMs = 10000;
    static constexpr int kAlarmSound = 9;
    static constexpr const char* kHourOutputName = "doRtcHour";
    static constexpr const char* kMinuteOutputName = "doRtcMinute";

    // The hour as the display format shows it: "%02d" of h, or of its 12-hour value with "AM"
    // (0 to 11) or "PM" (12 to 23) when TAV_CLOCK_DISPLAY_FORMAT is 1. Buffers of 4 bytes.
    static void formatHour(int hour, char* text, char* suffix);
    // An RTC output's value: units in bits 0 to 3, tens (masked to tensBits) from bit 4 on.
    static uint32_t encodeDigits(int value, int tensBits);

    // The time model of the screens: its text is the time ("09:05"), it is selected while the
    // alarm is on, and a widget drawing it gets the AM/PM text as its fixed text.
    class CUIModelTime : public UIF::CUIFPresentationModel,
                         public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver
    {
    public:
        CUIModelTime();
        ~CUIModelTime() override;

        UIF::IUIFTextProvider* getTextProvider() override { return m_timeProvider.get(); }
        bool isSelected() override;
        void prepareDraw(UIF::CUIFWidget* widget) override;
        UIF::CUIFPresentationModel* getAmPmModel() const { return m_amPmModel.get(); }
        const char* getTimeText() const { return m_timeText; }
        const char* getAmPmText() const { return m_amPmText; }

        // Reads the clock's time anew and tells both models' observers; nothing without a
        // clock.
        void update();

        using PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::receive;
        void receive(const PARI::CMsgPARParameterChanged& message) override;

    private:
        char m_timeText[16] = {};
        char m_amPmText[4] = {};
        UIF::TUIFRef<UIF::CUIFSimpleTextProvider> m_timeProvider;
        UIF::TUIFRef<UIF::CUIFSimpleTextPresentationModel> m_amPmModel;
    };

    // The logic half of the clock popup: the hour and minute models loaded with the clock's time
    // and the alarm's when it opens, the set-time action that applies what the user changed, and
    // the model of the alarm text's edit. It registers its action part for UICI::getClockWindow.
    class IUIWinClock
        : public IUIWinPopup,
          public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
          public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender,
          public PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsSender
    {
    public:
        // An hour 0 to 23 whose text follows the display format; its AM/PM text is a model of
        // its own.
        class CModelHour : public UIF::CUIFDefaultValueModel
        {
        public:
            CModelHour();
            ~CModelHour() override;
            // Stores the value truncated to an integer.
            void setValue(float value) override;
            // Recomputes the texts, then tells its observers and those of the AM/PM model.
            void notifyObservers() override;
            UIF::IUIFTextProvider* getTextProvider() override;
            UIF::CUIFPresentationModel* getAmPmModel() const { return m_amPmModel.get(); }
            const char* getText() const { return m_text; }

        private:
            char m_text[4] = {};
            char m_amPmText[4] = {};
            UIF::TUIFRef<UIF::CUIFSimpleTextProvider> m_textProvider;
            UIF::TUIFRef<UIF::CUIFSimpleTextPresentationModel> m_amPmModel;
        };

        // A minute 0 to 59 shown as "%02d".
        class CModelMinute : public UIF::CUIFDefaultValueModel
        {
        public:
            CModelMinute();
            ~CModelMinute() override;
            void setValue(float value) override;
            void notifyObservers() override;
            UIF::IUIFTextProvider* getTextProvider() override;
            const char* getText() const { return m_text; }

        private:
            char m_text[4] = {};
            UIF::TUIFRef<UIF::CUIFSimpleTextProvider> m_textProvider;
        };

        // Runs the window's applyTime (a null window is a broken invariant).
        class CActionSetTime : public UICI::IUIAction
        {
        public:
            explicit CActionSetTime(IUIWinClock* window);
            void doExecute(int argument) override;

        private:
            IUIWinClock* m_window;
        };

        // Closed, exempt from the upper-shaft security.
        IUIWinClock();
        ~IUIWinClock() override;

        // Loads the four models (when a clock exists), then opens as every popup does.
        void open(PegThing* parent) override;

        // With a clock: the changed time set, the changed alarm hour and minute sent; then, in
        // every case, the request to save the parameter sets.
        void applyTime();

        CModelHour* getHourModel() const { return m_hourModel.get(); }
        CModelMinute* getMinuteModel() const { return m_minuteModel.get(); }
        CModelHour* getAlarmHourModel() const { return m_alarmHourModel.get(); }
        CModelMinute* getAlarmMinuteModel() const { return m_alarmMinuteModel.get(); }
        UIF::CUIFPresentationModel* getHourSuffixModel() const;
        UIF::CUIFPresentationModel* getAlarmHourSuffixModel() const;
        UICI::IUIAction* getSetTimeAction() const { return m_setTimeAction.get(); }
        // A new action without a reference that edits TAV_CLOCK_ALARM_TEXT in a message box.
        static UICI::IUIAction* createAlarmTextAction();

        using IUIWinPopup::receive;
        using PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::receive;
        // A new display format: the four models tell their observers.
        void receive(const PARI::CMsgPARParameterChanged& message) override;

    private:
        UIF::TUIFRef<CActionSetTime> m_setTimeAction;
        UIF::TUIFRef<CModelHour> m_hourModel;
        UIF::TUIFRef<CModelMinute> m_minuteModel;
        UIF::TUIFRef<CModelHour> m_alarmHourModel;
        UIF::TUIFRef<CModelMinute> m_alarmMinuteModel;
    };

    // The only clock; looks up the RTC outputs, makes and registers the time model and starts
    // the 10 s timer. A second clock is a broken invariant.
    CUIClock();
    ~CUIClock() override;
    CUIClock(const CUIClock&) = delete;
    CUIClock& operator=(const CUIClock&) = delete;

    // Null when there is none.
    static CUIClock* getInstance();
    // Moves the clock and its time model to the thread (the window thread), when the clock was
    // made on another; called on the thread that made it. The timer starts again there.
    void setThread(OMThread* thread);

    // The machine's local time.
    static int getHour();
    static int getMinute();
    // TAV_CLOCK_ALARM_HOUR and TAV_CLOCK_ALARM_MINUTE, 0 when never published.
    static int getAlarmHour();
    static int getAlarmMinute();
    static bool isAlarmActive();
    // TAV_CLOCK_DISPLAY_FORMAT is published and 1.
    static bool isTwelveHourDisplay();

    // Writes the RTC outputs, makes hour:minute the machine's local time (date and seconds
    // stay) and updates the time model. An output that refuses the value, and a time that cannot
    // be kept, are traced as errors of the "UICUtil" zone.
    void setTime(int hour, int minute);

    CUIModelTime* getTimeModel() const { return m_timeModel.get(); }

    using MSGI::CMsgTimer::CMsgTimerReceiver::receive;
    // The 10 s tick.
    void receive(const MSGI::CMsgTimer& message) override;

private:
    int m_lastMinute = 0;
    UIF::TUIFRef<CUIModelTime> m_timeModel;
    IOPI::IDigitalOutput* m_hourOutput = nullptr;
    IOPI::IDigitalOutput* m_minuteOutput = nullptr;
};

} // namespace UICUtil
