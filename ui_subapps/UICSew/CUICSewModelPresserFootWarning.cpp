/*
 * Condenses four presser foot parameters into one cached number, m_level, which the value,
 * selected and highlighted queries read. createThings binds the adapters and fills the cache;
 * after that each adapter change runs evaluate again before the observers are told, so they find
 * the new level.
 */
#include "ui_subapps/UICSew/CUICSewModelPresserFootWarning.h"

#include "parameters/PARI/EParameterId.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_utilities/UICI/CUIParamAdapter.h"

namespace UICSew
{

namespace
{
// A missing adapter and an invisible one count alike: the condition that needs it does not hold.
bool defined(UICI::CUIParamAdapter* adapter)
{
    return adapter != nullptr && adapter->isVisible();
}
} // namespace

CUICSewModelPresserFootWarning::CUICSewModelPresserFootWarning(UICI::CUIParameters* parameters)
    : m_parameters(parameters)
{
    TCSI_ASSERT_TEXT(parameters != nullptr, "the presser foot warning needs the parameters");
}

bool CUICSewModelPresserFootWarning::createThings()
{
    addRef();
    m_adapters.bind(*m_parameters, this,
                    {PARI::TAV_PRESSER_FOOT_RECOGNIZED, PARI::TAV_PRESSER_FOOT_WARNING_LEVEL,
                     PARI::TAV_PRESSER_FOOT_UPPER_FEED, PARI::TAV_UPPER_FEED_IS_ACTIVATED});
    // Must follow bind, since evaluate reads through the bound adapters.
    m_level = evaluate();
    return true;
}

void CUICSewModelPresserFootWarning::terminate()
{
    m_adapters.unbind();
    // Last: the self reference may be the only one.
    release();
}

void CUICSewModelPresserFootWarning::modelChanged(UIF::CUIFModel*)
{
    m_level = evaluate();
    notifyObservers();
}

int CUICSewModelPresserFootWarning::evaluate()
{
    UICI::CUIParamAdapter* footUpperFeed = m_adapters.get(PARI::TAV_PRESSER_FOOT_UPPER_FEED);
    UICI::CUIParamAdapter* upperFeed = m_adapters.get(PARI::TAV_UPPER_FEED_IS_ACTIVATED);
    // Tested first so that it outranks the recognition warning: foot feed 0 with upper feed 1
    // gives 2 even when the foot is also unrecognised.
    if (defined(footUpperFeed) && defined(upperFeed) && footUpperFeed->getValue() != 1.0f &&
        upperFeed->getValue() == 1.0f)
        return 2;
    UICI::CUIParamAdapter* recognized = m_adapters.get(PARI::TAV_PRESSER_FOOT_RECOGNIZED);
    UICI::CUIParamAdapter* warningLevel = m_adapters.get(PARI::TAV_PRESSER_FOOT_WARNING_LEVEL);
    if (defined(recognized) && defined(warningLevel) && recognized->getValue() == 0.0f &&
        warningLevel->getValue() > 0.0f)
        return 1;
    return 0;
}

} // namespace UICSew
