#include "ui_subapps/UICSew/CUICSewModelStitchLength.h"

#include "parameters/PARI/EParameterId.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_utilities/UICI/CUIParamAdapter.h"

#include <cstdint>
#include <cstdio>

namespace UICSew
{

// The base borrows the buffer, which lives as long as the model.
CUICSewModelStitchLength::CUICSewModelStitchLength(UICI::CUIParameters* parameters)
    : UIF::CUIFSimpleTextPresentationModel(m_lengthText, false), m_parameters(parameters)
{
    TCSI_ASSERT_TEXT(parameters != nullptr, "the stitch length model needs the parameters");
}

bool CUICSewModelStitchLength::createThings()
{
    addRef();
    m_adapters.bind(*m_parameters, this, {PARI::SEW_SCALE_Y, PARI::SEW_SCALE_MEASURE_Y});
    updateText();
    return true;
}

void CUICSewModelStitchLength::terminate()
{
    m_adapters.unbind();
    // Last: the self reference may be the only one.
    release();
}

bool CUICSewModelStitchLength::isHighlighted()
{
    UICI::CUIParamAdapter* scale = m_adapters.get(PARI::SEW_SCALE_Y);
    return scale != nullptr && scale->isHighlighted();
}

void CUICSewModelStitchLength::modelChanged(UIF::CUIFModel*)
{
    updateText();
    notifyObservers();
}

void CUICSewModelStitchLength::updateText()
{
    UICI::CUIParamAdapter* scale = m_adapters.get(PARI::SEW_SCALE_Y);
    UICI::CUIParamAdapter* measure = m_adapters.get(PARI::SEW_SCALE_MEASURE_Y);
    if (scale == nullptr || measure == nullptr)
        return;
    float maximum = measure->getMaximum();
    if (maximum <= 1.0f)
        maximum = DEFAULT_MEASURE;
    // Thousandths of a millimetre to the nearest 50, an exact half going up.
    auto thousandths = static_cast<int32_t>(scale->getValue() * maximum * 1000.0f);
    thousandths = (thousandths + 25) / 50 * 50;
    std::snprintf(m_lengthText, sizeof(m_lengthText), "%.2f", thousandths / 1000.0);
}

} // namespace UICSew
