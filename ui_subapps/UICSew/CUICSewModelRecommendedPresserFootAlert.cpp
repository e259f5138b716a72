/*
 * Compares texts taken from three parameter adapters and caches the verdict in m_alert. The
 * verdict is made once after binding in createThings and again on each adapter change, before the
 * observers are told. It leans towards warning: a foot clears the alert just by matching the
 * recommendation or an entry of the alternatives.
 */
#include "ui_subapps/UICSew/CUICSewModelRecommendedPresserFootAlert.h"

#include "parameters/PARI/EParameterId.h"
#include "serialisation/BTI/TextUtilities.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_framework/UIF/IUIFTextProvider.h"
#include "ui_utilities/UICI/CUIParamAdapter.h"

#include <list>
#include <optional>

namespace UICSew
{

namespace
{
// The adapter's text when its parameter is defined and gives one.
std::optional<std::string> textOf(UICI::CUIParamAdapter* adapter)
{
    // The adapter must not be null here; evaluate checks all three before it asks for a text.
    if (!adapter->isVisible())
        return std::nullopt;
    UIF::IUIFTextProvider* provider = adapter->getTextProvider();
    const char* text = provider != nullptr ? provider->getText() : nullptr;
    if (text == nullptr || *text == '\0')
        return std::nullopt;
    // Copied into a string, so the result does not depend on how long the provider keeps its
    // buffer.
    return std::string(text);
}
} // namespace

CUICSewModelRecommendedPresserFootAlert::CUICSewModelRecommendedPresserFootAlert(
    UICI::CUIParameters* parameters)
    : m_parameters(parameters)
{
    TCSI_ASSERT_TEXT(parameters != nullptr, "the presser foot alert needs the parameters");
}

bool CUICSewModelRecommendedPresserFootAlert::createThings()
{
    addRef();
    m_adapters.bind(*m_parameters, this,
                    {PARI::TAV_PRESSER_FOOT_NAME, PARI::TAV_PRESSER_FOOT_RECOMMENDATION,
                     PARI::TAV_PRESSER_FOOT_ALTERNATIVES});
    m_alert = evaluate();
    return true;
}

void CUICSewModelRecommendedPresserFootAlert::terminate()
{
    m_adapters.unbind();
    // Last: the self reference may be the only one.
    release();
}

void CUICSewModelRecommendedPresserFootAlert::modelChanged(UIF::CUIFModel*)
{
    m_alert = evaluate();
    notifyObservers();
}

bool CUICSewModelRecommendedPresserFootAlert::isAlternative(const std::string& alternatives,
                                                            const std::string& foot)
{
    std::list<std::string> entries;
    BTI::splitString(alternatives, ",", entries);
    // Each entry is taken by value because stripping changes it in place. With the alternatives
    // "A,label B", foot "B" matches the second entry once its label is gone; the comparison is
    // exact, including case.
    for (std::string entry : entries)
    {
        BTI::stripLeadingWord(entry);
        if (entry == foot)
            return true;
    }
    return false;
}

bool CUICSewModelRecommendedPresserFootAlert::evaluate()
{
    UICI::CUIParamAdapter* name = m_adapters.get(PARI::TAV_PRESSER_FOOT_NAME);
    UICI::CUIParamAdapter* recommendation = m_adapters.get(PARI::TAV_PRESSER_FOOT_RECOMMENDATION);
    UICI::CUIParamAdapter* alternatives = m_adapters.get(PARI::TAV_PRESSER_FOOT_ALTERNATIVES);
    // Without all three adapters nothing can be compared, so the alert stays on.
    if (name == nullptr || recommendation == nullptr || alternatives == nullptr)
        return true;
    const std::optional<std::string> foot = textOf(name);
    if (!foot)
        return true;
    const std::optional<std::string> recommended = textOf(recommendation);
    if (!recommended)
        return true;
    if (*foot == *recommended)
        return false;
    const std::optional<std::string> others = textOf(alternatives);
    // A stitch without alternatives leaves the recommended foot as the one match, and that was
    // ruled out above.
    return !others || !isAlternative(*others, *foot);
}

} // namespace UICSew
