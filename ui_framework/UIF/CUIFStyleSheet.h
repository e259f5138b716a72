// Looks the user interface can change at run time without touching the screens: a style sheet
// maps a widget type and a style class name to a style, and a style holds one visual aspect per
// visual state. Applied to a widget right before it is drawn, a style copies its colours, kind
// and bitmaps into the widget's own aspect for its current state. A widget without a class of
// its own takes the nearest class of the framework widgets around it, except classes whose names
// begin with '_', which style only their own widget; the class "self" keeps the widget's own
// look. In every map the first entry for a key wins (a later one stays with the caller).
// Window thread only.
#pragma once

#include "serialisation/TCSI/CTraceZone.h"
#include "ui_framework/UIF/CUIFVisualLook.h"

#include <map>
#include <string>

namespace UIF
{

class CUIFWidget;

// The framework's trace zone "UIF" (warnings by default).
extern TCSI::CTraceZone traceZoneUIF;

class CUIFStyle
{
public:
    explicit CUIFStyle(const char* name);
    // Releases its aspects.
    ~CUIFStyle();
    CUIFStyle(const CUIFStyle&) = delete;
    CUIFStyle& operator=(const CUIFStyle&) = delete;

    const std::string& getName() const { return m_name; }
    // Stored (one reference) under the aspect's state unless the state has one; false then.
    bool addAspect(CUIFVisualAspect* aspect);
    CUIFVisualAspect* findAspect(int state) const;
    // Copies this style's look for the widget's current state into the widget's aspect for it.
    void applyTo(CUIFWidget* widget) const;

private:
    std::string m_name;
    std::map<int, CUIFVisualAspect*> m_aspects;
};

class CUIFStyleSet
{
public:
    explicit CUIFStyleSet(int widgetType) : m_widgetType(widgetType) {}
    // Deletes its styles.
    ~CUIFStyleSet();
    CUIFStyleSet(const CUIFStyleSet&) = delete;
    CUIFStyleSet& operator=(const CUIFStyleSet&) = delete;

    int getWidgetType() const { return m_widgetType; }
    // Owned from now on, unless the name is taken (false; the caller keeps it).
    bool addStyle(CUIFStyle* style);
    CUIFStyle* findStyle(const std::string& name) const;
    // The widget's own or inherited class chooses the style.
    void applyStyle(CUIFWidget* widget) const;

private:
    int m_widgetType;
    std::map<std::string, CUIFStyle*> m_styles;
};

class CUIFStyleSheet
{
public:
    CUIFStyleSheet() = default;
    explicit CUIFStyleSheet(const std::string& name) : m_name(name) {}
    // Deletes its style sets.
    ~CUIFStyleSheet();
    CUIFStyleSheet(const CUIFStyleSheet&) = delete;
    CUIFStyleSheet& operator=(const CUIFStyleSheet&) = delete;

    const std::string& getName() const { return m_name; }
    // Owned from now on, unless the widget type has a set (false; the caller keeps it).
    bool addStyleSet(CUIFStyleSet* set);
    CUIFStyleSet* findStyleSet(int widgetType) const;
    void applyTo(CUIFWidget* widget) const;

private:
    std::string m_name;
    std::map<int, CUIFStyleSet*> m_sets;
};

} // namespace UIF
