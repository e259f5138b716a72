#include "ui_framework/UIF/CUIFStyleSheet.h"

#include "ui_framework/UIF/CUIFWidget.h"

#include <cstring>

namespace UIF
{

TCSI::CTraceZone traceZoneUIF("UIF", TCSI::eWarning);

CUIFStyle::CUIFStyle(const char* name) : m_name(name ? name : "") {}

CUIFStyle::~CUIFStyle()
{
    for (auto& [state, aspect] : m_aspects)
        aspect->release();
}

bool CUIFStyle::addAspect(CUIFVisualAspect* aspect)
{
    if (!aspect || m_aspects.count(aspect->getState()))
        return false;
    aspect->addRef();
    m_aspects.emplace(aspect->getState(), aspect);
    return true;
}

CUIFVisualAspect* CUIFStyle::findAspect(int state) const
{
    const auto found = m_aspects.find(state);
    return found == m_aspects.end() ? nullptr : found->second;
}

void CUIFStyle::applyTo(CUIFWidget* widget) const
{
    const int state = widget->getVisualState();
    CUIFVisualAspect* target = widget->findVisualAspect(state);
    const CUIFVisualAspect* style = findAspect(state);
    if (!target || !style)
        return;
    if (style->getFillColor().isDefined())
        target->getFillColor() = style->getFillColor();
    if (style->getFrameColor().isDefined())
        target->getFrameColor() = style->getFrameColor();
    if (style->getKind() != eAspectNone)
        target->getKind() = style->getKind();
    const std::pair<CUIFBitmapDescriptor*, CUIFBitmapDescriptor*> bitmaps[] = {
        {target->findFixedBitmap(), style->findFixedBitmap()},
        {target->findModelBitmap(), style->findModelBitmap()},
    };
    for (auto [to, from] : bitmaps)
    {
        if (!to || !from)
            continue;
        to->setDrawMode(from->getDrawMode());
        if (from->getProvider())
            to->setProvider(from->getProvider());
    }
}

CUIFStyleSet::~CUIFStyleSet()
{
    for (auto& [name, style] : m_styles)
        delete style;
}

bool CUIFStyleSet::addStyle(CUIFStyle* style)
{
    return style && m_styles.emplace(style->getName(), style).second;
}

CUIFStyle* CUIFStyleSet::findStyle(const std::string& name) const
{
    const auto found = m_styles.find(name);
    return found == m_styles.end() ? nullptr : found->second;
}

void CUIFStyleSet::applyStyle(CUIFWidget* widget) const
{
    const char* own = widget->getStyleClass();
    if (own && std::strcmp(own, "self") == 0)
        return;
    PegThing* candidate = widget;
    while (candidate)
    {
        auto* c = static_cast<CUIFWidget*>(candidate);
        const char* name = c->getStyleClass();
        if (name)
        {
            CUIFStyle* style = findStyle(name);
            if (style && (name[0] != '_' || c == widget))
            {
                style->applyTo(widget);
                return;
            }
        }
        PegThing* parent = candidate->getParent();
        candidate = parent && parent->getType() == CUIFWidget::kWidgetTypeByte ? parent : nullptr;
    }
}

CUIFStyleSheet::~CUIFStyleSheet()
{
    for (auto& [type, set] : m_sets)
        delete set;
    m_sets.clear();
}

bool CUIFStyleSheet::addStyleSet(CUIFStyleSet* set)
{
    return set && m_sets.emplace(set->getWidgetType(), set).second;
}

CUIFStyleSet* CUIFStyleSheet::findStyleSet(int widgetType) const
{
    const auto found = m_sets.find(widgetType);
    return found == m_sets.end() ? nullptr : found->second;
}

void CUIFStyleSheet::applyTo(CUIFWidget* widget) const
{
    if (CUIFStyleSet* set = widget ? findStyleSet(widget->getWidgetType()) : nullptr)
        set->applyStyle(widget);
}

} // namespace UIF
