#include "ui_framework/UIF/CUIFValueModel.h"

#include "serialisation/TCSI/assertionFailed.h"

namespace UIF
{

float CUIFValueModel::CUIFNumericValueProvider::getValue()
{
    return m_model ? m_model->getDisplayValue() : 0.0f;
}

CUIFValueModel::~CUIFValueModel()
{
    // A widget may still hold the provider: it must not reach back into a model that is gone.
    if (m_numericValueProvider)
        m_numericValueProvider->m_model = nullptr;
}

IUIFNumericValueProvider* CUIFValueModel::getNumericValueProvider()
{
    if (!m_numericValueProvider)
        m_numericValueProvider = new CUIFNumericValueProvider(this);
    return m_numericValueProvider.get();
}

float CUIFValueModel::getDefaultValue()
{
    return 0.0f;
}

float CUIFValueModel::getMaximum()
{
    return 0.0f;
}

float CUIFValueModel::getMinimum()
{
    return 0.0f;
}

CUIFPresentationModel* CUIFValueModel::getItem(float)
{
    return nullptr;
}

float CUIFValueModel::getDisplayValue()
{
    return getValue();
}

CUIFPresentationModel* CUIFValueModel::getSelectedItem()
{
    return getItem(getValue());
}

float CUIFValueModel::getValue()
{
    return 0.0f;
}

void CUIFValueModel::setValue(float) {}
void CUIFValueModel::setDefaultValue(float) {}
void CUIFValueModel::setMaximum(float) {}
void CUIFValueModel::setMinimum(float) {}

CUIFValueModel::CUIFSelectedModel::CUIFSelectedModel(CUIFValueModel* model)
{
    TCSI_ASSERT_TEXT(model != nullptr, "selected model without a value model");
    m_model = model;
    model->addObserver(this);
}

CUIFValueModel::CUIFSelectedModel::~CUIFSelectedModel()
{
    m_model->removeObserver(this);
}

IUIFBitmapProvider* CUIFValueModel::CUIFSelectedModel::getBitmapProvider()
{
    CUIFPresentationModel* item = m_model->getSelectedItem();
    return item ? item->getBitmapProvider() : nullptr;
}

IUIFNumericValueProvider* CUIFValueModel::CUIFSelectedModel::getNumericValueProvider()
{
    CUIFPresentationModel* item = m_model->getSelectedItem();
    return item ? item->getNumericValueProvider() : nullptr;
}

IUIFTextProvider* CUIFValueModel::CUIFSelectedModel::getTextProvider()
{
    CUIFPresentationModel* item = m_model->getSelectedItem();
    return item ? item->getTextProvider() : nullptr;
}

const char* CUIFValueModel::CUIFSelectedModel::getName()
{
    CUIFPresentationModel* item = m_model->getSelectedItem();
    return item ? item->getName() : nullptr;
}

bool CUIFValueModel::CUIFSelectedModel::isSelected()
{
    CUIFPresentationModel* item = m_model->getSelectedItem();
    return item ? item->isSelected() : false;
}

bool CUIFValueModel::CUIFSelectedModel::isVisible()
{
    CUIFPresentationModel* item = m_model->getSelectedItem();
    return item ? item->isVisible() : false;
}

void CUIFValueModel::CUIFSelectedModel::modelChanged(CUIFModel*)
{
    notifyObservers();
}

} // namespace UIF
