/*
 * Turns the X scale into a width and its text, with a nested model supplying the machine's width
 * and the width class. createThings creates that nested model and observes it, so a change of the
 * foot or machine range reaches the outer modelChanged just as a change of the scale does. The
 * text is rebuilt there before observers are told, while the numeric queries are computed on
 * demand.
 */
#include "ui_subapps/UICSew/CUICSewModelStitchWidth.h"

#include "parameters/PARI/EParameterId.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_utilities/UICI/CUIParamAdapter.h"
#include "ui_utilities/UICI/CUIParameters.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace UICSew
{

CUICSewModelStitchWidth::CModelScaleX::CModelScaleX(UICI::CUIParameters* parameters)
{
    TCSI_ASSERT_TEXT(parameters != nullptr, "the width class model needs the parameters");
    m_adapters.bind(*parameters, this,
                    {PARI::TAV_PRESSER_FOOT_WIDTH_RANGE, PARI::SEW_MACHINE_RANGE_X});
    // Needs the adapters bound just before; later changes recompute it in modelChanged.
    computeMachineWidth();
}

CUICSewModelStitchWidth::CModelScaleX::~CModelScaleX()
{
    m_adapters.unbind();
}

void CUICSewModelStitchWidth::CModelScaleX::computeMachineWidth()
{
    UICI::CUIParamAdapter* range = m_adapters.get(PARI::SEW_MACHINE_RANGE_X);
    const float width = range->getMaximum() - range->getMinimum();
    m_machineWidth = width <= 1.0f ? DEFAULT_MACHINE_WIDTH : width;
}

float CUICSewModelStitchWidth::CModelScaleX::getValue()
{
    UICI::CUIParamAdapter* foot = m_adapters.get(PARI::TAV_PRESSER_FOOT_WIDTH_RANGE);
    // The smaller of foot and machine decides: a foot range of 7 on a machine of 9 gives class 9,
    // while a foot range of 9 on a machine of 5.5 gives 5.5.
    const float range = std::min(foot->getMaximum() - foot->getMinimum(), m_machineWidth);
    if (range <= 5.5f)
        return 5.5f;
    return range <= 9.0f ? 9.0f : 11.0f;
}

void CUICSewModelStitchWidth::CModelScaleX::modelChanged(UIF::CUIFModel*)
{
    computeMachineWidth();
    notifyObservers();
}

CUICSewModelStitchWidth::CUICSewModelStitchWidth(UICI::CUIParameters* parameters)
    : m_parameters(parameters)
{
    TCSI_ASSERT_TEXT(parameters != nullptr, "the stitch width model needs the parameters");
}

CUICSewModelStitchWidth::~CUICSewModelStitchWidth()
{
    releaseScaleModel();
}

bool CUICSewModelStitchWidth::createThings()
{
    addRef();
    m_adapters.bind(*m_parameters, this, {PARI::SEW_SCALE_X});
    m_scaleModel = new CModelScaleX(m_parameters);
    // This reference keeps the nested model alive until releaseScaleModel gives it back.
    m_scaleModel->addRef();
    m_scaleModel->addObserver(this);
    updateText();
    return true;
}

void CUICSewModelStitchWidth::terminate()
{
    m_adapters.unbind();
    releaseScaleModel();
    // Last: the self reference may be the only one.
    release();
}

void CUICSewModelStitchWidth::releaseScaleModel()
{
    // Called from both terminate and the destructor; the null check makes the second call do
    // nothing.
    if (m_scaleModel == nullptr)
        return;
    // Stops observing before the release, which may destroy the nested model.
    m_scaleModel->removeObserver(this);
    m_scaleModel->release();
    m_scaleModel = nullptr;
}

void CUICSewModelStitchWidth::modelChanged(UIF::CUIFModel*)
{
    updateText();
    notifyObservers();
}

float CUICSewModelStitchWidth::getMachineWidth() const
{
    return m_scaleModel != nullptr ? m_scaleModel->getMaximum()
                                   : CModelScaleX::DEFAULT_MACHINE_WIDTH;
}

float CUICSewModelStitchWidth::getWidthClass() const
{
    // Without the nested model the class is 0, which also caps getValue at 0.
    return m_scaleModel != nullptr ? m_scaleModel->getValue() : 0.0f;
}

float CUICSewModelStitchWidth::getScale() const
{
    UICI::CUIParamAdapter* scale = m_adapters.get(PARI::SEW_SCALE_X);
    return scale != nullptr ? scale->getValue() : 0.0f;
}

void CUICSewModelStitchWidth::updateText()
{
    // Hundredths of a millimetre, rounded on their last digit before the tenths are printed.
    auto hundredths = static_cast<int32_t>(getMachineWidth() * getScale() * 100.0f);
    // Adds 5 where the last digit is 5 or more, so an exact half goes up: 345 becomes 350 and
    // prints 3.5, while 344 stays and prints 3.4.
    if ((hundredths + 5) / 10 > hundredths / 10)
        hundredths += 5;
    const double width = std::min(hundredths / 100.0, static_cast<double>(getWidthClass()));
    std::snprintf(m_widthText, sizeof(m_widthText), "%.1f", width);
}

UIF::IUIFTextProvider* CUICSewModelStitchWidth::getTextProvider()
{
    // Made on first request. updateText rewrites the same buffer, so the provider need not be
    // replaced when the width changes.
    if (!m_textProvider)
        m_textProvider = new UIF::CUIFSimpleTextProvider(m_widthText, false);
    return m_textProvider.get();
}

bool CUICSewModelStitchWidth::isHighlighted()
{
    UICI::CUIParamAdapter* scale = m_adapters.get(PARI::SEW_SCALE_X);
    return scale != nullptr && scale->isHighlighted();
}

float CUICSewModelStitchWidth::getDefaultValue()
{
    UICI::CUIParamAdapter* scale = m_adapters.get(PARI::SEW_SCALE_X);
    return scale != nullptr ? scale->getDefaultValue() * getMachineWidth() : 0.0f;
}

float CUICSewModelStitchWidth::getMaximum()
{
    return getWidthClass();
}

float CUICSewModelStitchWidth::getValue()
{
    return std::min(getScale() * getMachineWidth(), getWidthClass());
}

} // namespace UICSew
