#include "ui_utilities/UICUtil/CUIModelMaintenance.h"

#include "parameters/PARI/EParameterId.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_utilities/UICI/CUIThingContainer.h"
#include "ui_utilities/UICI/UICIParamRules.h"

#include <utility>

namespace UICUtil
{

CUIModelMaintenance::CActionConfirmMaintenance::CActionConfirmMaintenance(
    CUIModelMaintenance* model)
    : m_model(model)
{
    TCSI_ASSERT(model != nullptr);
}

void CUIModelMaintenance::CActionConfirmMaintenance::doExecute(int)
{
    m_model->confirm();
}

CUIModelMaintenance::CUIModelMaintenance() = default;

CUIModelMaintenance::~CUIModelMaintenance()
{
    if (CActionConfirmMaintenance* action = std::exchange(m_confirmAction, nullptr))
        action->release();
}

void CUIModelMaintenance::confirm()
{
    switch (m_state)
    {
    case kNothingDue:
        return;
    case kLubricationDue:
        (void)sendLong(PARI::TAV_STITCHES_OVER_LUBRICATION, 0);
        return;
    case kServiceDue:
        (void)sendLong(PARI::TAV_STITCHES_OVER_MAINTENANCE, 0);
        return;
    default:
        TCSI_FAIL("?");
    }
}

bool CUIModelMaintenance::createThings()
{
    addRef();
    m_confirmAction = new CActionConfirmMaintenance(this);
    m_confirmAction->addRef();
    return UICI::IUIBehavior::createThings();
}

void CUIModelMaintenance::initialize(UICI::CUIConfirmationPtr handle)
{
    subscribe(PARI::TAV_STITCHES_OVER_LUBRICATION, true);
    subscribe(PARI::TAV_STITCHES_OVER_MAINTENANCE, true);
    UICI::IUIBehavior::initialize(handle);
}

void CUIModelMaintenance::deInitialize(UICI::CUIConfirmationPtr handle)
{
    subscribe(PARI::TAV_STITCHES_OVER_LUBRICATION, false);
    subscribe(PARI::TAV_STITCHES_OVER_MAINTENANCE, false);
    UICI::IUIBehavior::deInitialize(handle);
}

bool CUIModelMaintenance::setThread(OMThread* thread)
{
    MSGI::IMsgReceiverThread::setThread(thread);
    UICI::CUIThingContainer* children = findContainer();
    return children == nullptr || children->setThread(thread);
}

void CUIModelMaintenance::start()
{
    if (UICI::CUIThingContainer* children = findContainer())
        children->start();
}

void CUIModelMaintenance::terminate()
{
    if (CActionConfirmMaintenance* action = std::exchange(m_confirmAction, nullptr))
        action->release();
    UICI::IUIBehavior::terminate();
    release();
}

void CUIModelMaintenance::receive(const PARI::CMsgPARParameterChanged& message)
{
    if (!m_enabled)
        return;
    const PARI::CParameterPtr parameter = message.getParameter();
    if (parameter.isNull())
        return;
    const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
    if (!UICI::ParamRules::isDefined(value) || !UICI::ParamRules::isNumeric(value))
        return;
    const int32_t count =
        value->isLong() ? value->getLong() : static_cast<int32_t>(value->getFloat());
    if (parameter->getId() == PARI::TAV_STITCHES_OVER_LUBRICATION)
        setState(count > 0 ? kLubricationDue : kNothingDue);
    else if (parameter->getId() == PARI::TAV_STITCHES_OVER_MAINTENANCE)
    {
        if (count > 0)
            setState(kServiceDue);
        else if (m_state == kServiceDue)
            setState(kNothingDue);
    }
}

void CUIModelMaintenance::setState(int state)
{
    if (state == m_state)
        return;
    m_state = state;
    notifyObservers();
}

} // namespace UICUtil
