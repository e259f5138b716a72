/*
 * Backs a window with a reference-counted close action, a parameter cache made on demand and a
 * visibility model that follows the welcome text. Widgets may keep the action longer than the
 * window lives, so the action points back to its adapter and is unbound when the adapter goes.
 */
#include "ui_utilities/UICI/IUIWinAdapter.h"

#include "parameters/PARI/EParameterId.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_utilities/UICI/CUIParameters.h"
#include "ui_utilities/UICI/UICIDebugWord.h"

namespace UICI
{

IUIWinAdapter::CUIActionClose::CUIActionClose(IUIWinAdapter* adapter) : m_adapter(adapter)
{
    TCSI_ASSERT_TEXT(adapter != nullptr, "close action without a window adapter");
}

void IUIWinAdapter::CUIActionClose::execute(UIF::CUIFWidget*)
{
    if (m_adapter != nullptr)
        m_adapter->close();
}

IUIWinAdapter::CUIModelDebugFacilityVisible::CUIModelDebugFacilityVisible()
{
    subscribe(PARI::TAV_WELCOME_TEXT, true);
}

bool IUIWinAdapter::CUIModelDebugFacilityVisible::isVisible()
{
    const PARI::CParameterPtr text =
        PARI::CMsgPARParameterChanged::getLastParameter(PARI::TAV_WELCOME_TEXT);
    // Nothing published yet counts as hidden, as does a missing value or one that is not a string.
    if (text.isNull())
        return false;
    const PARI::CVariant* value = text->getValue(PARI::TEMP, true);
    return value != nullptr && value->isString() && isDebugWord(value->getString());
}

void IUIWinAdapter::CUIModelDebugFacilityVisible::receive(const PARI::CMsgPARParameterChanged&)
{
    // Sent for each change, even if the visibility stays the same; observers get the answer by
    // asking isVisible, which reads the parameter afresh.
    notifyObservers();
}

IUIWinAdapter::IUIWinAdapter() : m_closeAction(new CUIActionClose(this))
{
    m_closeAction->addRef();
}

IUIWinAdapter::~IUIWinAdapter()
{
    // A widget tree that still holds the action may outlive the window by a dispatch round.
    m_closeAction->m_adapter = nullptr;
    // Released, not deleted: a widget's own reference keeps the action alive, and its execute then
    // finds a null adapter and does nothing.
    m_closeAction->release();
    delete m_parameters;
}

CUIParamAdapter* IUIWinAdapter::getParameter(int id)
{
    return getParameters()->getParamAdapter(id);
}

CUIParameters* IUIWinAdapter::getParameters()
{
    if (m_parameters == nullptr)
        m_parameters = new CUIParameters();
    return m_parameters;
}

UIF::CUIFPresentationModel* IUIWinAdapter::createModelDebugFacilityVisible()
{
    return new CUIModelDebugFacilityVisible();
}

} // namespace UICI
