/*
 * Derives the lamp state from the highlight of two parameter adapters, without caching it.
 * createThings binds them and terminate unbinds them; in between each change is passed straight to
 * the observers, which ask again.
 */
#include "ui_subapps/UICSew/CUICSewModelSecuritySelected.h"

#include "parameters/PARI/EParameterId.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_utilities/UICI/CUIParamAdapter.h"

namespace UICSew
{

CUICSewModelSecuritySelected::CUICSewModelSecuritySelected(UICI::CUIParameters* parameters)
    : m_parameters(parameters)
{
    TCSI_ASSERT_TEXT(parameters != nullptr, "the security model needs the parameters");
}

bool CUICSewModelSecuritySelected::createThings()
{
    addRef();
    m_adapters.bind(*m_parameters, this, {PARI::TAV_STITCH_PLATE_WIDTH, PARI::TAV_NEEDLE_WIDTH});
    return true;
}

void CUICSewModelSecuritySelected::terminate()
{
    m_adapters.unbind();
    // Last: the self reference may be the only one.
    release();
}

bool CUICSewModelSecuritySelected::isHighlighted()
{
    UICI::CUIParamAdapter* plate = m_adapters.get(PARI::TAV_STITCH_PLATE_WIDTH);
    UICI::CUIParamAdapter* needle = m_adapters.get(PARI::TAV_NEEDLE_WIDTH);
    // Both adapters must exist: a highlighted needle with no plate adapter still gives false.
    return plate != nullptr && needle != nullptr &&
           (plate->isHighlighted() || needle->isHighlighted());
}

} // namespace UICSew
