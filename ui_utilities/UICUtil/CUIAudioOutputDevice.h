// The user interface's beeps. The device makes no sound itself: it decides which sound number
// an event makes and sends it as AODI::CMsgAODStartPlayingWaveFile (FileName empty, Repeat 1).
// Which sound an event makes is a user setting, a beep type per event in the public set
// "UIIBeepTypes", with the master switch TAV_AUDIO_OUTPUT_IS_ON; sound 9 (the clock's alarm)
// plays even with the switch off. It beeps on every press of a screen button (by the widget's
// user value as event), on machine keys (through the key-code handler's audio feedback), on the
// stitch regulator's warning that the fabric moves too fast, when a beep type is changed (a
// preview), on request, and plays the repeating test sound while the service screen asks for it:
//
//     started
//       idle (default)      evUICUtilTestSoundOn --> playTestSound
//       playTestSound       200 ms timeout: sound 1 sent, re-entered (the next 200 ms)
//                           evUICUtilTestSoundOff --> idle
//
// There is at most one device; the class operations work on it and do nothing without it. It
// is made on the window thread (its receiver and its set's handler bind there) and given that
// thread; its key-code handler is made on the same thread once setThread has it.
#pragma once

#include "machine_control/VFM/IAudioFeedback.h"
#include "parameters/PARI/CPublicParamSetPacker.h"
#include "sensors_inputs/AODI/CMsgAODStartPlayingWaveFile.h"
#include "stitch_regulator/ASLI/CMsgASLFabricMovedTooFast.h"
#include "ui_utilities/UICI/IUIAction.h"
#include "ui_utilities/UICI/IUIReactiveAndMsgHandler.h"

#include <cstdint>
#include <memory>

namespace VFM
{
class CKeyCodeHandler;
}

namespace UICUtil
{

class CUIAudioOutputDevice
    : public UICI::IUIReactiveAndMsgHandler,
      public PARI::CPublicParamSetPacker::CPublicParamSetPackerCB,
      public ASLI::CMsgASLFabricMovedTooFast::CMsgASLFabricMovedTooFastReceiver,
      public AODI::CMsgAODStartPlayingWaveFile::CMsgAODStartPlayingWaveFileSender
{
public:
    static constexpr const char* kSetName = "UIIBeepTypes";
    static constexpr int kTestSoundPeriodMs = 200;
    // Sounds: 1 the test sound's tick, 9 the alarm (always plays), 10 and 11 test sound on and
    // off, 12 the fabric warning.
    static constexpr int kTestSound = 1;
    static constexpr int kAlarmSound = 9;
    static constexpr int kTestSoundOn = 10;
    static constexpr int kTestSoundOff = 11;
    static constexpr int kFabricWarningSound = 12;
    static constexpr int kFabricMovedTooFastEvent = 9;

    // Beeps for button presses: the widget's user value is the event; without a widget, event 0.
    class CKeyStrokeAction : public UICI::IUIAction
    {
    public:
        // A null device is a broken invariant (also for the two classes below).
        explicit CKeyStrokeAction(CUIAudioOutputDevice* device);
        void execute(UIF::CUIFWidget* source) override;
        void doExecute(int argument) override;
    };

    class CActionPlaySound : public UICI::IUIAction
    {
    public:
        CActionPlaySound(CUIAudioOutputDevice* device, int sound);
        void doExecute(int argument) override;

    private:
        int m_sound;
    };

    // Beeps for machine keys: a press plays event 0.
    class CVFMAudioFeedBack : public VFM::IAudioFeedback
    {
    public:
        explicit CVFMAudioFeedBack(CUIAudioOutputDevice* device);
        void playFeedback(bool pressed) override;
    };

    // A second device is a broken invariant.
    explicit CUIAudioOutputDevice(OMThread* thread = nullptr);
    ~CUIAudioOutputDevice() override;

    static CUIAudioOutputDevice* getInstance();
    // A new action without a reference, or null without a device.
    static UICI::IUIAction* createPlaySoundAction(int sound);
    // The master switch; on while it has no bool value (and without a device).
    static bool isAudioOn();
    // Events 0 to 9 play the sound of their beep type while the switch is on.
    static void playEvent(int event);
    // Sounds 1 to 12; see the constants above.
    static void playSound(int sound);

    const char* getName() const override { return "CUIAudioOutputDevice"; }
    PARI::CPublicParamSetPacker& getParameterSet() { return *m_beepSet; }
    VFM::CKeyCodeHandler* getKeyCodeHandler() const { return m_keyCodeHandler.get(); }
    UICI::IUIAction* getKeyStrokeAction() const { return m_keyStrokeAction; }

    // The key-stroke action and the key feedback; the key-code handler waits for the thread.
    bool createThings() override;
    // The base's binding; then the key-code handler is made on the thread and started.
    bool setThread(OMThread* thread) override;
    // Loads the beep set (a set that cannot be loaded still answers and publishes).
    bool readConfiguration() override;
    // Button presses and machine keys beep from activate to deactivate; the handles go at once.
    void activate(UICI::CUIConfirmationPtr handle) override;
    void deactivate(UICI::CUIConfirmationPtr handle) override;
    void startThings() override {}
    void terminateThings() override;

    // A changed beep type is played once as a preview; the request passes unchanged.
    void adaptParameter(PARI::CParameterPtr& out, const PARI::CParameterPtr& in) override;

    using ASLI::CMsgASLFabricMovedTooFast::CMsgASLFabricMovedTooFastReceiver::receive;
    void receive(const ASLI::CMsgASLFabricMovedTooFast& message) override;

private:
    void buildTestSoundStates();
    void play(int sound);

    std::unique_ptr<PARI::CPublicParamSetPacker> m_beepSet;
    std::unique_ptr<VFM::CKeyCodeHandler> m_keyCodeHandler;
    CKeyStrokeAction* m_keyStrokeAction = nullptr;
    std::unique_ptr<CVFMAudioFeedBack> m_feedback;
};

} // namespace UICUtil
