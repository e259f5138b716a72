/*
 * Wraps the text in a provider, held by reference for the model's lifetime.
 */
#include "ui_framework/UIF/CUIFSimpleTextPresentationModel.h"

namespace UIF
{

CUIFSimpleTextPresentationModel::CUIFSimpleTextPresentationModel(const char* text, bool copy)
    : m_textProvider(new CUIFSimpleTextProvider(text, copy))
{
}

} // namespace UIF
