/*
 * Lets one key stand in for whichever on-screen button is configured as the favourite. Buttons
 * enter and leave a list of number and widget pairs, directly or through the register and
 * unregister actions; invoking reads the favourite's number from the parameter set and clicks the
 * matching widget. The static functions and the actions reach that list through s_instance, which
 * the constructor sets and the destructor clears. The invoke action exists only between
 * createThings and terminate, and the parameter set is filled in readConfiguration.
 */
#include "ui_utilities/UICUtil/CUIFavoriteFunction.h"

#include "parameters/PARI/EParameterId.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_framework/UIF/CUIFWidget.h"
#include "ui_utilities/UICI/UICIParamRules.h"

#include <algorithm>

namespace UICUtil
{

namespace
{
// Not owning: the object is created and destroyed elsewhere and only announces itself here.
CUIFavoriteFunction* s_instance = nullptr;
} // namespace

CUIFavoriteFunction::CActionInvokeFavoriteFunction::CActionInvokeFavoriteFunction(
    CUIFavoriteFunction* owner)
    : m_owner(owner)
{
    TCSI_ASSERT(owner != nullptr);
}

void CUIFavoriteFunction::CActionInvokeFavoriteFunction::doExecute(int)
{
    invokeFavoriteFunction();
}

CUIFavoriteFunction::CActionRegisterWidget::CActionRegisterWidget(CUIFavoriteFunction* owner,
                                                                  int functionNumber,
                                                                  UIF::CUIFWidget* widget)
    : m_owner(owner), m_functionNumber(functionNumber), m_widget(widget)
{
    TCSI_ASSERT(owner != nullptr);
    TCSI_ASSERT(widget != nullptr);
}

void CUIFavoriteFunction::CActionRegisterWidget::doExecute(int)
{
    // Goes through the static function, so it acts on the object registered at the time of the
    // call and does nothing if that is gone.
    registerWidget(m_functionNumber, m_widget);
}

CUIFavoriteFunction::CActionUnregisterWidget::CActionUnregisterWidget(CUIFavoriteFunction* owner,
                                                                      UIF::CUIFWidget* widget)
    : m_owner(owner), m_widget(widget)
{
    TCSI_ASSERT(owner != nullptr);
    TCSI_ASSERT(widget != nullptr);
}

void CUIFavoriteFunction::CActionUnregisterWidget::doExecute(int)
{
    unregisterWidget(m_widget);
}

CUIFavoriteFunction::CUIFavoriteFunction()
{
    TCSI_ASSERT_TEXT(s_instance == nullptr, "a second favourite-function object");
    s_instance = this;
    // Made here, before any configuration is read, because getParameterSet and readConfiguration
    // use it without a null test.
    m_parameterSet = std::make_unique<PARI::CPublicParamSetPacker>(kSetName);
}

CUIFavoriteFunction::~CUIFavoriteFunction()
{
    TCSI_ASSERT_TEXT(s_instance == this, "a favourite-function object that was never registered");
    s_instance = nullptr;
}

CUIFavoriteFunction* CUIFavoriteFunction::getInstance()
{
    return s_instance;
}

UICI::IUIAction* CUIFavoriteFunction::getInvokeAction()
{
    // Also null before createThings and after terminate, when the object exists but holds no
    // action.
    return s_instance != nullptr ? s_instance->m_invokeAction.get() : nullptr;
}

UICI::IUIAction* CUIFavoriteFunction::createRegisterWidgetAction(int functionNumber,
                                                                 UIF::CUIFWidget* widget)
{
    return s_instance != nullptr ? new CActionRegisterWidget(s_instance, functionNumber, widget)
                                 : nullptr;
}

UICI::IUIAction* CUIFavoriteFunction::createUnregisterWidgetAction(UIF::CUIFWidget* widget)
{
    return s_instance != nullptr ? new CActionUnregisterWidget(s_instance, widget) : nullptr;
}

int CUIFavoriteFunction::getFavoriteFunction()
{
    // Each way of having no usable number, from a missing object to an undefined or non-numeric
    // value, ends in the default.
    if (s_instance == nullptr || !s_instance->m_parameterSet)
        return kDefaultFunction;
    PARI::CParameterPtr parameter;
    s_instance->m_parameterSet->getParameter(parameter, PARI::TAV_FAVORITE_FUNCTION);
    if (parameter.isNull())
        return kDefaultFunction;
    const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
    if (!UICI::ParamRules::isDefined(value) || !value->isNumeric())
        return kDefaultFunction;
    // A fraction is cut off, so 7.9 selects function 7.
    return UICI::ParamRules::truncate(value->getFloat());
}

void CUIFavoriteFunction::invokeFavoriteFunction()
{
    invokeFunction(getFavoriteFunction());
}

void CUIFavoriteFunction::invokeFunction(int functionNumber)
{
    if (s_instance == nullptr)
        return;
    const auto& entries = s_instance->m_entries;
    const auto found =
        std::find_if(entries.begin(), entries.end(), [functionNumber](const SEntry& e) {
            return e.functionNumber == functionNumber;
        });
    // The widget pointer is read before the click and the iterator is not used afterwards, so a
    // click that registers or unregisters buttons may change the list.
    if (found != entries.end() && found->widget != nullptr)
        found->widget->performClick();
}

void CUIFavoriteFunction::registerWidget(int functionNumber, UIF::CUIFWidget* widget)
{
    // Duplicates are kept. If two buttons share number 3, the earlier one is clicked, and the
    // later one takes over once the earlier is unregistered. The list stores plain pointers, so a
    // widget has to be unregistered before it is destroyed.
    if (s_instance != nullptr)
        s_instance->m_entries.push_back({functionNumber, widget});
}

void CUIFavoriteFunction::unregisterWidget(UIF::CUIFWidget* widget)
{
    if (s_instance != nullptr)
        std::erase_if(s_instance->m_entries,
                      [widget](const SEntry& entry) { return entry.widget == widget; });
}

bool CUIFavoriteFunction::createThings()
{
    // Made before the base class creates its things, so getInvokeAction already answers while they
    // are being built.
    m_invokeAction = new CActionInvokeFavoriteFunction(this);
    return UICI::IUIThing::createThings();
}

bool CUIFavoriteFunction::readConfiguration()
{
    // A set that could not be loaded still answers and publishes; the favourite is then 5.
    m_parameterSet->initialize();
    return UICI::IUIThing::readConfiguration();
}

void CUIFavoriteFunction::terminate()
{
    // Released before the base class terminates; from here on getInvokeAction gives null.
    m_invokeAction = nullptr;
    UICI::IUIThing::terminate();
}

} // namespace UICUtil
