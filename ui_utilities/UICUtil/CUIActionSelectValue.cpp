#include "ui_utilities/UICUtil/CUIActionSelectValue.h"

namespace UICUtil
{

CUIActionSelectValue::CUIActionSelectValue(UIF::CUIFValueModel* model, float value) : m_value(value)
{
    m_model = model;
}

void CUIActionSelectValue::doExecute(int)
{
    if (m_model)
        m_model->setValue(m_value);
}

bool CUIActionSelectValue::createThings()
{
    addRef();
    return true;
}

void CUIActionSelectValue::terminate()
{
    release();
}

} // namespace UICUtil
