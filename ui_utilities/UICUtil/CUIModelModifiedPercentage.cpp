#include "ui_utilities/UICUtil/CUIModelModifiedPercentage.h"

#include "serialisation/TCSI/assertionFailed.h"

namespace UICUtil
{

CUIModelModifiedPercentage::CUIModelModifiedPercentage(UIF::CUIFValueModel* source, bool)
{
    TCSI_ASSERT(source != nullptr);
    m_source = source;
    source->addObserver(this);
    compute();
}

CUIModelModifiedPercentage::~CUIModelModifiedPercentage()
{
    m_source->removeObserver(this);
}

float CUIModelModifiedPercentage::percentage(float value, float defaultValue, float minimum,
                                             float maximum)
{
    if (value > defaultValue)
        return maximum > defaultValue ? (value - defaultValue) * 100.0f / (maximum - defaultValue)
                                      : 100.0f;
    if (value < defaultValue)
        return defaultValue > minimum ? (defaultValue - value) * -100.0f / (defaultValue - minimum)
                                      : -100.0f;
    return 0.0f;
}

void CUIModelModifiedPercentage::compute()
{
    m_percentage = percentage(m_source->getValue(), m_source->getDefaultValue(),
                              m_source->getMinimum(), m_source->getMaximum());
}

bool CUIModelModifiedPercentage::isHighlighted()
{
    return m_source->isHighlighted();
}

bool CUIModelModifiedPercentage::isVisible()
{
    return m_source->isVisible();
}

void CUIModelModifiedPercentage::modelChanged(UIF::CUIFModel*)
{
    compute();
    notifyObservers();
}

} // namespace UICUtil
