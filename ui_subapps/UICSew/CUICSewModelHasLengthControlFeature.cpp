/*
 * The feature is read from the visibility of the mode parameter's adapter, which is bound only
 * between createThings and terminate; a change in a bound adapter arrives in modelChanged and goes
 * straight on to the observers.
 */
#include "ui_subapps/UICSew/CUICSewModelHasLengthControlFeature.h"

#include "parameters/PARI/EParameterId.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_utilities/UICI/CUIParamAdapter.h"

namespace UICSew
{

CUICSewModelHasLengthControlFeature::CUICSewModelHasLengthControlFeature(
    UICI::CUIParameters* parameters)
    : m_parameters(parameters)
{
    TCSI_ASSERT_TEXT(parameters != nullptr, "the length control model needs the parameters");
}

bool CUICSewModelHasLengthControlFeature::createThings()
{
    // Held until terminate releases it, so the two calls must pair.
    addRef();
    m_adapters.bind(*m_parameters, this,
                    {PARI::SEW_LENGTH_CONTROL_MODE, PARI::SEW_STITCH_COUNTER_IS_ACTIVE});
    return true;
}

void CUICSewModelHasLengthControlFeature::terminate()
{
    m_adapters.unbind();
    // Last: the self reference may be the only one.
    release();
}

float CUICSewModelHasLengthControlFeature::getValue()
{
    UICI::CUIParamAdapter* mode = m_adapters.get(PARI::SEW_LENGTH_CONTROL_MODE);
    // Without an adapter the feature counts as absent.
    return mode != nullptr && mode->isVisible() ? 1.0f : 0.0f;
}

} // namespace UICSew
