// The text form of a built window; see the header for the lines. Window thread.
#include "ui_app/UICKR7/CWindowDump.h"

#include "ui_framework/UIF/CUIFBarGraph.h"
#include "ui_framework/UIF/CUIFButton.h"
#include "ui_framework/UIF/CUIFCardDeck.h"
#include "ui_framework/UIF/CUIFDefaultPresentationModel.h"
#include "ui_framework/UIF/CUIFHTMLPanel.h"
#include "ui_framework/UIF/CUIFList.h"
#include "ui_framework/UIF/CUIFLoadableBitmapProvider.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_framework/UIF/UIFFonts.h"
#include "ui_utilities/UICI/CUIParamAdapter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <map>
#include <memory>
#include <sstream>
#include <typeinfo>

namespace UICKR7
{

std::string CWindowDump::hex(uint16_t value)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", value);
    return text;
}

uint16_t CWindowDump::styleWord(UIF::CUIFWidget* widget)
{
    uint16_t style = widget->getStyle();
    if (dynamic_cast<UIF::CUIFClickable*>(widget))
        style &= static_cast<uint16_t>(~UIF::CUIFClickable::kFireOnPress);
    return style;
}

std::string CWindowDump::number(float value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

std::string CWindowDump::placement(const UIF::CUIFPlacement& p)
{
    return "(" + std::to_string(p.getHorizontalAlign()) + "," +
           std::to_string(p.getHorizontalOffset()) + "," + std::to_string(p.getVerticalAlign()) +
           "," + std::to_string(p.getVerticalOffset()) + "," + (p.getShrink() ? "1" : "0") + ")";
}

std::vector<UIF::CUIFWidget*> CWindowDump::children(UIF::CUIFWidget* widget)
{
    std::vector<UIF::CUIFWidget*> out;
    if (auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(widget))
    {
        for (UIF::CUIFCardDeck::CCard* card : deck->getCards())
            out.push_back(card->getWidget());
        return out;
    }
    for (PegThing* child = widget->getFirstChild(); child; child = child->getNext())
        if (auto* w = dynamic_cast<UIF::CUIFWidget*>(child))
            out.push_back(w);
    std::reverse(out.begin(), out.end());
    return out;
}

namespace
{

template <class T> std::string typeName(const T& object)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(object).name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : typeid(object).name();
}

const char* className(UIF::CUIFWidget* widget)
{
    if (dynamic_cast<UIF::CUIFHTMLPanel*>(widget))
        return "CUIFHTMLPanel";
    if (dynamic_cast<UIF::CUIFPanel*>(widget))
        return "CUIFPanel";
    if (dynamic_cast<UIF::CUIFCardDeck*>(widget))
        return "CUIFCardDeck";
    if (dynamic_cast<UIF::CUIFActionButton*>(widget))
        return "CUIFActionButton";
    if (dynamic_cast<UIF::CUIFValueButton*>(widget))
        return "CUIFValueButton";
    if (dynamic_cast<UIF::CUIFList*>(widget))
        return "CUIFList";
    if (dynamic_cast<UIF::CUIFBarGraph*>(widget))
        return "CUIFBarGraph";
    return "CUIFWidget";
}

std::string colour(const UIF::CUIFColor& c)
{
    if (!c.isDefined())
        return "-";
    if (!c.isEnabled())
        return "off";
    std::string text = CWindowDump::hex(c.getRGB565());
    if (c.getFillMode() == UIF::CUIFColor::eFillWash)
        text += " wash";
    else if (c.getFillMode() == UIF::CUIFColor::eFillShade)
        text += " shade";
    return text;
}

std::string font(const PegFont* font)
{
    if (!font)
        return "none";
    // The looks use 2 and 3; asked first, since a provider may give one font several indices.
    for (int index : {2, 3, 0, 1, 4, 5})
        if (UIF::getFont(index) == font)
            return std::to_string(index);
    return "?";
}

void collect(UIF::CUIFWidget* widget, std::vector<UIF::CUIFWidget*>& out)
{
    out.push_back(widget);
    for (UIF::CUIFWidget* child : CWindowDump::children(widget))
        collect(child, out);
}

class CDumper
{
public:
    explicit CDumper(UIF::CUIFWidget* root)
    {
        const std::vector<UIF::CUIFWidget*> all = CWindowDump::widgets(root);
        for (size_t i = 0; i < all.size(); ++i)
        {
            m_numbers[all[i]] = static_cast<int>(i) + 1;
            m_modelOwners.emplace(all[i]->getModel(), static_cast<int>(i) + 1);
        }
        widget(root, 0);
    }

    std::string text() const { return m_out.str(); }

private:
    void widget(UIF::CUIFWidget* w, int depth)
    {
        const std::string indent(static_cast<size_t>(depth) * 2, ' ');
        const PegPoint at = w->getPosition();
        m_out << indent << "#" << m_numbers[w] << " " << className(w) << " " << at.x << "," << at.y
              << "," << w->getWidth() << "," << w->getHeight();
        if (w->getStatusFlags() & UIF::CUIFWidget::kPaintsUnderlay)
            m_out << " flags 0x8000";
        if (w->getStyleClass())
            m_out << " class \"" << w->getStyleClass() << "\"";
        if (w->getOwnName())
            m_out << " name \"" << w->getOwnName() << "\"";
        if (w->getUserValue() != 0.0f)
            m_out << " user " << CWindowDump::number(w->getUserValue());
        m_out << " id " << w->getId();
        if (const uint16_t style = CWindowDump::styleWord(w))
            m_out << " style " << CWindowDump::hex(style);
        auto* clickable = dynamic_cast<UIF::CUIFClickable*>(w);
        if (clickable)
            m_out << " press " << clickable->getPressMode();
        m_out << " model " << model(w->getModel());
        if (clickable && clickable->getEnableModel())
            m_out << " enable " << typeName(*clickable->getEnableModel());
        m_out << "\n";
        for (int state = 0; state < 4; ++state)
            if (UIF::CUIFVisualAspect* aspect = w->findVisualAspect(state))
                this->aspect(*aspect, indent + "  ");
        actions("click", w->getClickActions(), indent + "  ");
        actions("show", w->getShowActions(), indent + "  ");
        actions("hide", w->getHideActions(), indent + "  ");
        for (UIF::CUIFWidget* child : CWindowDump::children(w))
            widget(child, depth + 1);
    }

    static std::string model(UIF::CUIFPresentationModel* model)
    {
        if (!model)
            return "none";
        if (auto* adapter = dynamic_cast<UICI::CUIParamAdapter*>(model))
            return "parameter " + std::to_string(adapter->getId());
        if (typeid(*model) == typeid(UIF::CUIFDefaultPresentationModel))
            return "own";
        std::string text = typeName(*model);
        if (auto* value = dynamic_cast<UIF::CUIFValueModel*>(model))
            text += " value " + CWindowDump::number(value->getValue()) + " min " +
                    CWindowDump::number(value->getMinimum()) + " max " +
                    CWindowDump::number(value->getMaximum());
        return text;
    }

    void aspect(UIF::CUIFVisualAspect& a, const std::string& indent)
    {
        m_out << indent << "state " << a.getState() << " kind " << a.getKind() << " fill "
              << colour(a.getFillColor()) << " frame " << colour(a.getFrameColor()) << "\n";
        text("fixed text", a.findFixedText(), indent + "  ");
        text("model text", a.findModelText(), indent + "  ");
        bitmap("fixed bitmap", a.findFixedBitmap(), indent + "  ");
        bitmap("model bitmap", a.findModelBitmap(), indent + "  ");
    }

    void text(const char* slot, UIF::CUIFTextDescriptor* d, const std::string& indent)
    {
        if (!d)
            return;
        m_out << indent << slot;
        if (UIF::IUIFTextProvider* provider = d->getTextProvider())
        {
            const char* text = provider->getText();
            m_out << " \"" << (text ? text : "") << "\"";
        }
        m_out << " " << CWindowDump::placement(d->getPlacement()) << " colour "
              << colour(d->getColor()) << " font " << font(d->getFont())
              << (d->cutsWithEllipsis() ? " cut with ..." : "") << "\n";
    }

    void bitmap(const char* slot, UIF::CUIFBitmapDescriptor* d, const std::string& indent)
    {
        if (!d)
            return;
        m_out << indent << slot << " ";
        UIF::IUIFBitmapProvider* provider = d->getProvider();
        if (!provider)
            m_out << "none";
        else if (auto* loadable = dynamic_cast<UIF::CUIFLoadableBitmapProvider*>(provider))
            m_out << "\"" << loadable->getName() << "\" "
                  << (loadable->hasTransparentColor()
                          ? "key " + CWindowDump::hex(loadable->getTransparentColor())
                          : std::string("unkeyed"));
        else
            m_out << typeName(*provider);
        m_out << " " << CWindowDump::placement(d->getPlacement());
        if (d->getDrawMode() == UIF::CUIFBitmapDescriptor::eDrawGreyed)
            m_out << " greyed";
        else if (d->getDrawMode() != UIF::CUIFBitmapDescriptor::eDrawNormal)
            m_out << " mode " << d->getDrawMode();
        m_out << "\n";
    }

    void actions(const char* event, const UIF::CUIFWidget::ActionList& list,
                 const std::string& indent)
    {
        for (UIF::IUIFActionCB* action : list)
        {
            m_out << indent << event << ": ";
            if (auto* select = dynamic_cast<UIF::CUIFActionSelectValue*>(action))
            {
                m_out << "select " << CWindowDump::number(select->getValue());
                auto owner = m_modelOwners.find(select->getModel());
                if (owner != m_modelOwners.end())
                    m_out << " of #" << owner->second;
            }
            else
                m_out << typeName(*action);
            m_out << "\n";
        }
    }

    std::ostringstream m_out;
    std::map<UIF::CUIFWidget*, int> m_numbers;
    // The first widget in build order that shows each model.
    std::map<UIF::CUIFPresentationModel*, int> m_modelOwners;
};

} // namespace

std::vector<UIF::CUIFWidget*> CWindowDump::widgets(UIF::CUIFWidget* root)
{
    std::vector<UIF::CUIFWidget*> out;
    if (root)
        collect(root, out);
    return out;
}

std::string CWindowDump::dump(UIF::CUIFWidget* root)
{
    return root ? CDumper(root).text() : std::string();
}

std::vector<std::string> CWindowDump::pictureNames(UIF::CUIFWidget* root)
{
    std::vector<std::string> names;
    for (UIF::CUIFWidget* widget : widgets(root))
        for (int state = 0; state < 4; ++state)
            if (UIF::CUIFVisualAspect* aspect = widget->findVisualAspect(state))
                for (UIF::CUIFBitmapDescriptor* d :
                     {aspect->findFixedBitmap(), aspect->findModelBitmap()})
                    if (auto* loadable = dynamic_cast<UIF::CUIFLoadableBitmapProvider*>(
                            d ? d->getProvider() : nullptr))
                        names.push_back(loadable->getName());
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

} // namespace UICKR7
