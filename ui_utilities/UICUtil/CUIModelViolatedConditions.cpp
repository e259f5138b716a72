#include "ui_utilities/UICUtil/CUIModelViolatedConditions.h"

#include "parameters/PARI/EParameterId.h"
#include "serialisation/EXMI/EExceptionId.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_utilities/UICI/CUIThingContainer.h"
#include "ui_utilities/UICI/UICIParamRules.h"

#include <algorithm>
#include <utility>

namespace UICUtil
{

namespace violatedconditions
{

std::string limitedName(int item)
{
    std::string name = CCVI::conditionItemToName(item);
    if (name.size() > CUIModelViolatedConditions::NAME_LIMIT)
        name.resize(CUIModelViolatedConditions::NAME_LIMIT);
    return name;
}

// A monitor is on when its last publication has a defined value that reads true.
bool monitorOn(int id)
{
    bool on = false;
    return UICI::ParamRules::publishedBool(id, on) && on;
}

} // namespace violatedconditions

CUIModelViolatedConditions::CCondition::CCondition(int item)
    : m_item(item), m_name(violatedconditions::limitedName(item))
{
}

UIF::IUIFTextProvider* CUIModelViolatedConditions::CCondition::getTextProvider()
{
    if (m_text.get() == nullptr)
        m_text = new UIF::CUIFSimpleTextProvider(m_name.c_str(), false);
    return m_text.get();
}

bool CUIModelViolatedConditions::CCondition::needsUserConfirmation() const
{
    return CCVI::CMsgCCVConditionItemStateChanged::getLastNeedsUserConfirmation(
        static_cast<CCVI::ECCVConditionItem>(m_item));
}

CUIModelViolatedConditions::CModelNeedsUserConfirmation::CModelNeedsUserConfirmation(
    CUIModelViolatedConditions* owner)
    : m_owner(owner)
{
    TCSI_ASSERT_TEXT(owner != nullptr, "confirmation model without a violated-conditions model");
}

float CUIModelViolatedConditions::CModelNeedsUserConfirmation::getValue()
{
    return m_owner->anyNeedsUserConfirmation() ? 1.0f : 0.0f;
}

CUIModelViolatedConditions::CActionConfirmOK::CActionConfirmOK(CUIModelViolatedConditions* model)
    : m_model(model)
{
    TCSI_ASSERT_TEXT(model != nullptr, "OK action without a violated-conditions model");
}

void CUIModelViolatedConditions::CActionConfirmOK::doExecute(int)
{
    m_model->confirmOK();
}

CUIModelViolatedConditions::CActionConfirmCancel::CActionConfirmCancel(
    CUIModelViolatedConditions* model)
    : m_model(model)
{
    TCSI_ASSERT_TEXT(model != nullptr, "cancel action without a violated-conditions model");
}

void CUIModelViolatedConditions::CActionConfirmCancel::doExecute(int)
{
    m_model->cancel();
}

CUIModelViolatedConditions::CUIModelViolatedConditions(OMThread* thread)
    : UICI::IUIReactiveAndMsgHandler(thread)
{
}

CUIModelViolatedConditions::~CUIModelViolatedConditions()
{
    m_ok = nullptr;
    m_cancel = nullptr;
    m_needsConfirmation = nullptr;
    releaseConditions();
}

void CUIModelViolatedConditions::activate(UICI::CUIConfirmationPtr)
{
    setSubscription(MSBI::CMsgException::ID, true);
    setSubscription(MSBI::CMsgSewLoadNewCombination::ID, true);
}

void CUIModelViolatedConditions::deactivate(UICI::CUIConfirmationPtr) {}

bool CUIModelViolatedConditions::createThings()
{
    if (!m_created)
    {
        m_created = true;
        UIF::CUIFValueModel::addRef();
    }
    m_ok = new CActionConfirmOK(this);
    m_cancel = new CActionConfirmCancel(this);
    m_needsConfirmation = new CModelNeedsUserConfirmation(this);
    return true;
}

bool CUIModelViolatedConditions::setThread(OMThread* thread)
{
    if (!UICI::IUIReactiveAndMsgHandler::setThread(thread))
        return false;
    MSGI::IMsgReceiverThread::setThread(thread);
    return true;
}

void CUIModelViolatedConditions::terminate()
{
    m_ok = nullptr;
    m_cancel = nullptr;
    m_needsConfirmation = nullptr;
    clearAll();
    if (m_created)
    {
        m_created = false;
        UIF::CUIFValueModel::release();
    }
}

void CUIModelViolatedConditions::destroy()
{
    // A model whose statechart never ran has nothing to end.
    if (!isBehaviorStarted() || isTerminated() || OMReactive::getThread() == nullptr)
    {
        delete this;
        return;
    }
    UICI::IUIReactive::terminate();
}

void CUIModelViolatedConditions::receive(const CCVI::CMsgCCVConditionItemViolated& message)
{
    const CCVI::ECCVConditionItem item = message.getConditionItem();
    // A violation that a later state report already overtook lists nothing.
    if (CCVI::CMsgCCVConditionItemStateChanged::getLastFulFilled(item))
        return;
    addCondition(item);
}

void CUIModelViolatedConditions::receive(const CCVI::CMsgCCVConditionItemStateChanged& message)
{
    if (message.getFulFilled())
    {
        removeCondition(message.getConditionItem());
        return;
    }
    // A listed item that now needs a confirmation (or no longer does) changes the OK key.
    if (find(message.getConditionItem()) != m_conditions.end() &&
        m_needsConfirmation.get() != nullptr)
        m_needsConfirmation->notifyObservers();
}

void CUIModelViolatedConditions::handle(MSBI::CMsgException& message)
{
    switch (message.getExceptionId())
    {
    case EXMI::TAV_ThreadBreak:
        addCondition(CCVI::UpperThreadInserted);
        if (violatedconditions::monitorOn(PARI::TAV_LOWER_THREAD_MONITOR_IS_ON))
            addCondition(CCVI::LowerThreadInserted);
        break;
    case EXMI::TAV_ThreadRunOut:
        addCondition(CCVI::LowerThreadInserted);
        if (violatedconditions::monitorOn(PARI::TAV_UPPER_THREAD_MONITOR_IS_ON))
            addCondition(CCVI::UpperThreadInserted);
        break;
    default:
        break;
    }
}

void CUIModelViolatedConditions::handle(MSBI::CMsgSewLoadNewCombination&)
{
    if (!m_feedDogMonitorOff)
        return;
    m_feedDogMonitorOff = false;
    (void)PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender::sendBool(
        PARI::SEW_FEED_DOG_MONITOR_IS_ON, true);
}

std::vector<CUIModelViolatedConditions::CCondition*>::iterator
CUIModelViolatedConditions::find(int item)
{
    return std::find_if(m_conditions.begin(), m_conditions.end(),
                        [item](const CCondition* c) { return c->getConditionItem() == item; });
}

void CUIModelViolatedConditions::addCondition(int item)
{
    if (find(item) == m_conditions.end())
    {
        auto* condition = new CCondition(item);
        condition->addRef();
        m_conditions.push_back(condition);
    }
    notifyBoth();
}

void CUIModelViolatedConditions::removeCondition(int item)
{
    const auto found = find(item);
    if (found != m_conditions.end())
    {
        CCondition* condition = *found;
        m_conditions.erase(found);
        condition->release();
    }
    notifyBoth();
}

void CUIModelViolatedConditions::confirmOK()
{
    // A copy: a synchronous receiver may change the list while it is walked.
    const std::vector<CCondition*> listed = m_conditions;
    for (CCondition* condition : listed)
        if (condition->needsUserConfirmation())
            (void)CCVI::CMsgCCVConditionItemUserConfirmed::CMsgCCVConditionItemUserConfirmedSender::
                send(static_cast<CCVI::ECCVConditionItem>(condition->getConditionItem()));
}

void CUIModelViolatedConditions::cancel()
{
    bool feedDog = false;
    const std::vector<CCondition*> listed = m_conditions;
    for (CCondition* condition : listed)
    {
        const int item = condition->getConditionItem();
        feedDog = feedDog || item == CCVI::FeedDogRaised;
        (void)
            CCVI::CMsgCCVConditionItemUserCancelled::CMsgCCVConditionItemUserCancelledSender::send(
                static_cast<CCVI::ECCVConditionItem>(item));
    }
    if (feedDog)
    {
        m_feedDogMonitorOff = true;
        (void)PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender::sendBool(
            PARI::SEW_FEED_DOG_MONITOR_IS_ON, false);
    }
    clearAll();
}

void CUIModelViolatedConditions::releaseConditions()
{
    const std::vector<CCondition*> listed = std::exchange(m_conditions, {});
    for (CCondition* condition : listed)
        condition->release();
}

void CUIModelViolatedConditions::clearAll()
{
    releaseConditions();
    notifyBoth();
}

void CUIModelViolatedConditions::notifyBoth()
{
    if (m_needsConfirmation.get() != nullptr)
        m_needsConfirmation->notifyObservers();
    notifyObservers();
}

bool CUIModelViolatedConditions::anyNeedsUserConfirmation() const
{
    return std::any_of(m_conditions.begin(), m_conditions.end(),
                       [](const CCondition* c) { return c->needsUserConfirmation(); });
}

UIF::CUIFPresentationModel* CUIModelViolatedConditions::getItem(float value)
{
    const auto position = static_cast<long long>(value);
    if (position < 1 || position > static_cast<long long>(m_conditions.size()))
        return nullptr;
    return m_conditions[static_cast<std::size_t>(position - 1)];
}

} // namespace UICUtil
