/*
 * Two sources feed this model: the adapters supply the state that getValue reads, and the
 * subscriptions supply the publications that end a dismissal. A dismissal only hides the state
 * from getValue; the parameters themselves are not changed.
 */
#include "ui_subapps/UICSew/CUICSewModelIsManualSegmentFeatureActive.h"

#include "parameters/PARI/EParameterId.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_utilities/UICI/CUIParamAdapter.h"

namespace UICSew
{

namespace
{
// Defined and true.
bool isOn(UICI::CUIParamAdapter* adapter)
{
    return adapter != nullptr && adapter->isVisible() && adapter->isHighlighted();
}
} // namespace

CUICSewModelIsManualSegmentFeatureActive::CUICSewModelIsManualSegmentFeatureActive(
    UICI::CUIParameters* parameters)
    : m_parameters(parameters)
{
    TCSI_ASSERT_TEXT(parameters != nullptr, "the segment feature model needs the parameters");
}

bool CUICSewModelIsManualSegmentFeatureActive::createThings()
{
    // Held until terminate releases it, so the two calls must pair.
    addRef();
    m_adapters.bind(*m_parameters, this,
                    {PARI::SEW_MANUAL_IS_ACTIVE, PARI::SEW_TAPERING_IS_ACTIVE});
    subscribe(PARI::SEW_MANUAL_IS_ACTIVE, true);
    subscribe(PARI::SEW_TAPERING_IS_ACTIVE, true);
    return true;
}

void CUICSewModelIsManualSegmentFeatureActive::terminate()
{
    m_adapters.unbind();
    subscribe(PARI::SEW_MANUAL_IS_ACTIVE, false);
    subscribe(PARI::SEW_TAPERING_IS_ACTIVE, false);
    // Last: the self reference may be the only one.
    release();
}

float CUICSewModelIsManualSegmentFeatureActive::getValue()
{
    if (m_dismissed)
        return 0.0f;
    // Tapering is asked first, so 2 wins when both features are on.
    if (isOn(m_adapters.get(PARI::SEW_TAPERING_IS_ACTIVE)))
        return 2.0f;
    return isOn(m_adapters.get(PARI::SEW_MANUAL_IS_ACTIVE)) ? 1.0f : 0.0f;
}

void CUICSewModelIsManualSegmentFeatureActive::setValue(float value)
{
    // Observers cannot switch a feature on from here; only 0 has an effect.
    if (value != 0.0f)
        return;
    m_dismissed = true;
    notifyObservers();
}

void CUICSewModelIsManualSegmentFeatureActive::modelChanged(UIF::CUIFModel*)
{
    notifyObservers();
}

void CUICSewModelIsManualSegmentFeatureActive::receive(const PARI::CMsgPARParameterChanged&)
{
    // Without a dismissal there is nothing to undo, and changes reach the observers through
    // modelChanged.
    if (!m_dismissed)
        return;
    m_dismissed = false;
    notifyObservers();
}

} // namespace UICSew
