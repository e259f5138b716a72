/*
 * Turns messages about one parameter into an on/off flag and tells the observers of the value
 * model. Both receive methods end in follow, which checks the parameter and its value before it
 * touches the flag. createThings must run before activate and deactivate, which use the encoder
 * and map it makes. The reference it takes on the model is given back in terminate.
 */
#include "ui_utilities/UICUtil/CUIModelBobbinWinderSpeed.h"

#include "parameters/PARI/EParameterId.h"
#include "ui_utilities/UICI/CUIParameters.h"
#include "ui_utilities/UICI/CUIThingContainer.h"
#include "ui_utilities/UICI/UICIParamRules.h"

#include <utility>

namespace UICUtil
{

namespace
{

// Reads whichever type the variant holds: a long 2 gives true, so getValue reports 1; what is
// neither bool nor long is read as a float.
bool asBool(const PARI::CVariant& value)
{
    if (value.isBool())
        return value.getBool();
    if (value.isLong())
        return value.getLong() != 0;
    return value.getFloat() != 0.0f;
}

} // namespace

CUIModelBobbinWinderSpeed::CUIModelBobbinWinderSpeed(OMThread* thread)
    : UICI::IUIReactiveAndMsgHandler(thread)
{
}

CUIModelBobbinWinderSpeed::~CUIModelBobbinWinderSpeed()
{
    delete std::exchange(m_parameters, nullptr);
}

bool CUIModelBobbinWinderSpeed::createThings()
{
    addRef();
    m_parameters = new UICI::CUIParameters();
    m_encoder = new CUIManualIncrementEncoder(kEncoderCode, nullptr);
    m_encoderMap = new CUIManualIncrementEncoder::CMIEMapAction();
    UICI::CUIThingContainer* children = getContainer();
    children->add(m_encoder);
    children->add(m_encoderMap);
    return children->createThings();
}

bool CUIModelBobbinWinderSpeed::setThread(OMThread* thread)
{
    if (!UICI::IUIReactiveAndMsgHandler::setThread(thread))
        return false;
    MSGI::IMsgReceiverThread::setThread(thread);
    // The cache is null until createThings has run, so an earlier call moves only the two bases.
    if (m_parameters != nullptr)
        m_parameters->MSGI::IMsgReceiverThread::setThread(thread);
    return true;
}

void CUIModelBobbinWinderSpeed::terminate()
{
    if (UICI::CUIThingContainer* children = findContainer())
        children->terminate();
    m_encoder = nullptr;
    m_encoderMap = nullptr;
    // Must stay the last step: it may drop the final reference and run destroy, which can delete
    // this object.
    release();
}

void CUIModelBobbinWinderSpeed::destroy()
{
    // The exchange leaves null behind, so the destructor, which deletes the cache too, does not
    // delete it a second time.
    delete std::exchange(m_parameters, nullptr);
    if (OMReactive::getThread() == nullptr)
    {
        delete this;
        return;
    }
    UICI::IUIReactiveAndMsgHandler::terminate();
}

void CUIModelBobbinWinderSpeed::activate(UICI::CUIConfirmationPtr handle)
{
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::subscribe(
        PARI::TAV_BOBBIN_WINDER_IS_ACTIVATED, true);
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::subscribe(
        PARI::TAV_BOBBIN_WINDER_IS_ACTIVATED, true);
    m_encoderMap->addEncoder(m_encoder);
    getContainer()->initialize(handle);
}

void CUIModelBobbinWinderSpeed::deactivate(UICI::CUIConfirmationPtr handle)
{
    m_encoderMap->removeEncoder(m_encoder);
    getContainer()->deInitialize(handle);
}

void CUIModelBobbinWinderSpeed::receive(const PARI::CMsgPARParameterChanged& message)
{
    if (m_enabled)
        follow(message.getParameter());
}

void CUIModelBobbinWinderSpeed::receive(const PARI::CMsgPARChangeParameter& message)
{
    if (!m_enabled || message.getParameter().isNull() ||
        message.getParameter()->getId() != PARI::TAV_BOBBIN_WINDER_IS_ACTIVATED)
        return;
    // What the owner has, not what was asked for: the request only rebuilds the window.
    follow(PARI::CMsgPARParameterChanged::getLastParameter(PARI::TAV_BOBBIN_WINDER_IS_ACTIVATED));
}

void CUIModelBobbinWinderSpeed::follow(const PARI::CParameterPtr& parameter)
{
    if (parameter.isNull() || parameter->getId() != PARI::TAV_BOBBIN_WINDER_IS_ACTIVATED)
        return;
    const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
    // An undefined value leaves the flag as it was and tells nobody.
    if (!UICI::ParamRules::isDefined(value))
        return;
    m_winderOn = asBool(*value);
    notifyObservers();
}

} // namespace UICUtil
