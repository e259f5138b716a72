/*
 * Keeps nothing but the shaft flag and works out the answer from four parameter adapters on each
 * query. createThings takes a reference to itself before binding, terminate gives it back after
 * unbinding. In between, adapter changes come in through modelChanged and shaft messages through
 * receive, and observers that are told then ask isHighlighted again.
 */
#include "ui_subapps/UICSew/CUICSewModelPositionAtCombiBegin.h"

#include "parameters/PARI/EParameterId.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_utilities/UICI/CUIParamAdapter.h"

namespace UICSew
{

CUICSewModelPositionAtCombiBegin::CUICSewModelPositionAtCombiBegin(UICI::CUIParameters* parameters)
    : m_parameters(parameters)
{
    TCSI_ASSERT_TEXT(parameters != nullptr, "the position model needs the parameters");
}

bool CUICSewModelPositionAtCombiBegin::createThings()
{
    addRef();
    m_adapters.bind(*m_parameters, this,
                    {PARI::SEW_ELEMENT_PATTERN_INDEX, PARI::SEW_ELEMENT_SEGMENT_INDEX,
                     PARI::SEW_ELEMENT_ACTION_INDEX, PARI::SEW_MODE_IS_COMBINATION});
    return true;
}

void CUICSewModelPositionAtCombiBegin::terminate()
{
    m_adapters.unbind();
    // Last: the self reference may be the only one.
    release();
}

bool CUICSewModelPositionAtCombiBegin::isHighlighted()
{
    UICI::CUIParamAdapter* pattern = m_adapters.get(PARI::SEW_ELEMENT_PATTERN_INDEX);
    UICI::CUIParamAdapter* segment = m_adapters.get(PARI::SEW_ELEMENT_SEGMENT_INDEX);
    UICI::CUIParamAdapter* action = m_adapters.get(PARI::SEW_ELEMENT_ACTION_INDEX);
    UICI::CUIParamAdapter* combination = m_adapters.get(PARI::SEW_MODE_IS_COMBINATION);
    if (m_shaftActive || pattern == nullptr || segment == nullptr || action == nullptr ||
        combination == nullptr)
        return false;
    // Pattern 2, segment 0, action 1 counts as a beginning with the combination value 0, but not
    // with 1, where the pattern must be 0 too.
    const bool atPatternBegin = action->getValue() == 1.0f && segment->getValue() == 0.0f;
    if (combination->getValue() == 0.0f)
        return atPatternBegin;
    return atPatternBegin && pattern->getValue() == 0.0f;
}

void CUICSewModelPositionAtCombiBegin::modelChanged(UIF::CUIFModel*)
{
    // While the flag is set isHighlighted gives false whatever the parameters say, so a change has
    // nothing to report.
    if (!m_shaftActive)
        notifyObservers();
}

void CUICSewModelPositionAtCombiBegin::receive(const USSI::CMsgUSSSet& message)
{
    m_shaftActive = message.getActivate();
    notifyObservers();
}

} // namespace UICSew
