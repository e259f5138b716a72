#include "ui_utilities/UICUtil/CUIAudioOutputDevice.h"

#include "machine_control/VFM/CKeyCodeHandler.h"
#include "parameters/PARI/EParameterId.h"
#include "platform/oxf/OMState.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_framework/UIF/CUIFClickable.h"
#include "ui_framework/UIF/CUIFWidget.h"
#include "ui_utilities/UICI/UICIParamRules.h"
#include "ui_utilities/UICUtil/UICUtilEvents.h"

#include <iterator>
#include <utility>

namespace UICUtil
{

namespace
{

CUIAudioOutputDevice* s_audioDevice = nullptr;

// The beep type of each event, by event number.
constexpr int16_t kEventParameters[] = {
    PARI::TAV_AUDIO_SELECT_FUNCTION_BEEP_TYPE,      PARI::TAV_AUDIO_SELECT_STITCH_BEEP_TYPE,
    PARI::TAV_AUDIO_BOBBIN_WINDER_SWITCH_BEEP_TYPE, PARI::TAV_AUDIO_FEED_DOG_BEEP_TYPE,
    PARI::TAV_AUDIO_LOWER_THREAD_MONITOR_BEEP_TYPE, PARI::TAV_AUDIO_PRESSER_FOOT_BEEP_TYPE,
    PARI::TAV_AUDIO_THREADER_ACTIVE_BEEP_TYPE,      PARI::TAV_AUDIO_UPPER_THREAD_MONITOR_BEEP_TYPE,
    PARI::EBY_AUDIO_DESIGN_FINISHED_BEEP_TYPE,      PARI::ZLT_AUDIO_FABRIC_MOVED_TOO_FAST_BEEP_TYPE,
};

// The effective numeric (long or float) value of the parameter, when it has one.
bool beepTypeOf(const PARI::CParameterPtr& parameter, float& value)
{
    if (parameter.isNull())
        return false;
    const PARI::CVariant* variant = parameter->getValue(PARI::TEMP, true);
    if (!UICI::ParamRules::isDefined(variant) || !variant->isNumeric())
        return false;
    value = variant->getFloat();
    return true;
}

// The fabric warning's beep type only switches the warning on or off.
int soundOfBeepType(int16_t id, float beepType)
{
    if (id == PARI::ZLT_AUDIO_FABRIC_MOVED_TOO_FAST_BEEP_TYPE)
        return beepType != 0.0f ? CUIAudioOutputDevice::kFabricWarningSound : 0;
    return UICI::ParamRules::truncate(beepType);
}

} // namespace

// ----- actions and feedback

CUIAudioOutputDevice::CKeyStrokeAction::CKeyStrokeAction(CUIAudioOutputDevice* device)
{
    TCSI_ASSERT(device != nullptr);
}

void CUIAudioOutputDevice::CKeyStrokeAction::execute(UIF::CUIFWidget* source)
{
    if (source != nullptr)
        playEvent(UICI::ParamRules::truncate(source->getUserValue()));
}

void CUIAudioOutputDevice::CKeyStrokeAction::doExecute(int)
{
    playEvent(0);
}

CUIAudioOutputDevice::CActionPlaySound::CActionPlaySound(CUIAudioOutputDevice* device, int sound)
    : m_sound(sound)
{
    TCSI_ASSERT(device != nullptr);
}

void CUIAudioOutputDevice::CActionPlaySound::doExecute(int)
{
    playSound(m_sound);
}

CUIAudioOutputDevice::CVFMAudioFeedBack::CVFMAudioFeedBack(CUIAudioOutputDevice* device)
{
    TCSI_ASSERT(device != nullptr);
}

void CUIAudioOutputDevice::CVFMAudioFeedBack::playFeedback(bool pressed)
{
    if (pressed)
        playEvent(0);
}

// ----- device

CUIAudioOutputDevice::CUIAudioOutputDevice(OMThread* thread)
    : UICI::IUIReactiveAndMsgHandler(thread)
{
    TCSI_ASSERT_TEXT(s_audioDevice == nullptr, "a second audio output device");
    s_audioDevice = this;
    m_beepSet = std::make_unique<PARI::CPublicParamSetPacker>(kSetName);
    m_beepSet->addCallback(this);
    buildTestSoundStates();
}

CUIAudioOutputDevice::~CUIAudioOutputDevice()
{
    TCSI_ASSERT_TEXT(s_audioDevice == this, "an audio output device that was never registered");
    s_audioDevice = nullptr;
    m_beepSet->removeCallback(this);
    m_beepSet.reset();
    if (m_keyStrokeAction != nullptr)
        m_keyStrokeAction->release();
}

void CUIAudioOutputDevice::buildTestSoundStates()
{
    OMLeafState& idle = getStartedState().leaf("CUIAudioOutputDevice_idle");
    OMLeafState& playTestSound = getStartedState().leaf("CUIAudioOutputDevice_playTestSound");
    idle.on<evUICUtilTestSoundOn>(playTestSound);
    playTestSound
        .timeout(
            1, kTestSoundPeriodMs,
            [this, &playTestSound] { transitionTo(playTestSound, [this] { play(kTestSound); }); })
        .on<evUICUtilTestSoundOff>(idle);
}

CUIAudioOutputDevice* CUIAudioOutputDevice::getInstance()
{
    return s_audioDevice;
}

UICI::IUIAction* CUIAudioOutputDevice::createPlaySoundAction(int sound)
{
    return s_audioDevice != nullptr ? new CActionPlaySound(s_audioDevice, sound) : nullptr;
}

bool CUIAudioOutputDevice::isAudioOn()
{
    if (s_audioDevice == nullptr || !s_audioDevice->m_beepSet)
        return true;
    PARI::CParameterPtr master;
    s_audioDevice->m_beepSet->getParameter(master, PARI::TAV_AUDIO_OUTPUT_IS_ON);
    if (master.isNull())
        return true;
    const PARI::CVariant* value = master->getValue(PARI::TEMP, true);
    if (!UICI::ParamRules::isDefined(value) || !value->isBool())
        return true;
    return value->getBool();
}

void CUIAudioOutputDevice::playEvent(int event)
{
    if (s_audioDevice == nullptr || !isAudioOn() || event < 0 ||
        event >= static_cast<int>(std::size(kEventParameters)))
        return;
    const int16_t id = kEventParameters[event];
    PARI::CParameterPtr parameter;
    s_audioDevice->m_beepSet->getParameter(parameter, id);
    float beepType = 0.0f;
    if (!beepTypeOf(parameter, beepType))
        return;
    if (const int sound = soundOfBeepType(id, beepType); sound != 0)
        playSound(sound);
}

void CUIAudioOutputDevice::playSound(int sound)
{
    if (s_audioDevice == nullptr || sound < 1 || sound > kFabricWarningSound)
        return;
    if (sound == kTestSoundOn)
        s_audioDevice->postDroppable(new evUICUtilTestSoundOn());
    else if (sound == kTestSoundOff)
        s_audioDevice->postDroppable(new evUICUtilTestSoundOff());
    else if (sound == kAlarmSound || isAudioOn())
        s_audioDevice->play(sound);
}

void CUIAudioOutputDevice::play(int sound)
{
    (void)AODI::CMsgAODStartPlayingWaveFile::CMsgAODStartPlayingWaveFileSender::send(
        static_cast<int32_t>(sound), 1u);
}

bool CUIAudioOutputDevice::createThings()
{
    m_keyStrokeAction = new CKeyStrokeAction(this);
    m_keyStrokeAction->addRef();
    m_feedback = std::make_unique<CVFMAudioFeedBack>(this);
    return UICI::IUIReactiveAndMsgHandler::createThings();
}

bool CUIAudioOutputDevice::setThread(OMThread* thread)
{
    if (!UICI::IUIReactiveAndMsgHandler::setThread(thread))
        return false;
    MSGI::IMsgReceiverThread::setThread(thread);
    if (!m_keyCodeHandler && thread != nullptr)
    {
        m_keyCodeHandler = std::make_unique<VFM::CKeyCodeHandler>(thread);
        m_keyCodeHandler->startBehavior();
    }
    return true;
}

bool CUIAudioOutputDevice::readConfiguration()
{
    m_beepSet->initialize();
    return UICI::IUIReactiveAndMsgHandler::readConfiguration();
}

void CUIAudioOutputDevice::activate(UICI::CUIConfirmationPtr)
{
    if (m_keyStrokeAction != nullptr)
        UIF::CUIFClickable::addGlobalPressObserver(m_keyStrokeAction);
    if (m_keyCodeHandler && m_feedback)
        m_keyCodeHandler->setAudioFeedback(m_feedback.get());
}

void CUIAudioOutputDevice::deactivate(UICI::CUIConfirmationPtr)
{
    if (m_keyStrokeAction != nullptr)
        UIF::CUIFClickable::removeGlobalPressObserver(m_keyStrokeAction);
    if (m_keyCodeHandler)
        m_keyCodeHandler->clearAudioFeedback();
}

void CUIAudioOutputDevice::terminateThings()
{
    if (m_keyStrokeAction != nullptr)
    {
        UIF::CUIFClickable::removeGlobalPressObserver(m_keyStrokeAction);
        std::exchange(m_keyStrokeAction, nullptr)->release();
    }
    if (m_keyCodeHandler)
        m_keyCodeHandler->clearAudioFeedback();
    m_keyCodeHandler.reset();
    m_feedback.reset();
    UICI::IUIReactiveAndMsgHandler::terminateThings();
}

void CUIAudioOutputDevice::adaptParameter(PARI::CParameterPtr& out, const PARI::CParameterPtr& in)
{
    out = in.isNull() ? PARI::CParameterPtr()
                      : PARI::CParameterPtr(PARI::CParameter::clone(in.get()));
    float beepType = 0.0f;
    if (!beepTypeOf(in, beepType))
        return;
    if (const int sound = soundOfBeepType(in->getId(), beepType); sound != 0)
        playSound(sound);
}

void CUIAudioOutputDevice::receive(const ASLI::CMsgASLFabricMovedTooFast&)
{
    playEvent(kFabricMovedTooFastEvent);
}

} // namespace UICUtil
