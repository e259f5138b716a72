// The trace log as a log page of fixed rows shows it: each entry's text broken into the lines
// that fit one row (the row's text width, its font), one list item per line, so an entry longer
// than a row takes as many rows as it needs and none is drawn over its neighbours. A line keeps
// its entry's level (errors selected, warnings highlighted) for the row's look.
//
// It follows the trace log it is made on (observed, one reference held: a tree the kit destroys
// after the window's logic may hold this model longer than the logic holds the log) and breaks
// the entries again whenever the log changes. Like the log, its value and maximum are the number of
// lines, so a list scrolled to the end shows the last lines. Window thread.
#pragma once

#include "ui_framework/UIF/CUIFModelCB.h"
#include "ui_framework/UIF/CUIFValueModel.h"
#include "ui_utilities/UICUtil/CUITraceLog.h"

#include <string>
#include <vector>

namespace UICKR7
{

class CUIWrappedTraceLog : public UIF::CUIFValueModel, public UIF::CUIFModelCB
{
public:
    // One line of an entry as a list item.
    class CLine : public UIF::CUIFPresentationModel
    {
    public:
        CLine(std::string text, bool selected, bool highlighted);
        UIF::IUIFTextProvider* getTextProvider() override;
        bool isSelected() override { return m_selected; }
        bool isHighlighted() override { return m_highlighted; }

    private:
        std::string m_text;
        bool m_selected;
        bool m_highlighted;
        UIF::TUIFRef<UIF::IUIFTextProvider> m_provider;
    };

    // A null log is a broken invariant; font is a look font index, width the pixels a row's text
    // may take.
    CUIWrappedTraceLog(UICUtil::CUITraceLog* log, int font, int width);
    ~CUIWrappedTraceLog() override;
    CUIWrappedTraceLog(const CUIWrappedTraceLog&) = delete;
    CUIWrappedTraceLog& operator=(const CUIWrappedTraceLog&) = delete;

    float getMaximum() override { return static_cast<float>(m_lines.size()); }
    float getMinimum() override { return 0.0f; }
    float getValue() override { return getMaximum(); }
    // A new line item (the caller takes it over), or none outside 0 .. lines - 1.
    UIF::CUIFPresentationModel* getItem(float value) override;

    // The log changed: its entries are broken into lines again.
    void modelChanged(UIF::CUIFModel* model) override;

    std::size_t getLineCount() const { return m_lines.size(); }

private:
    struct SLine
    {
        std::string text;
        bool selected;
        bool highlighted;
    };

    void wrap();

    UIF::TUIFRef<UICUtil::CUITraceLog> m_log;
    int m_font;
    int m_width;
    std::vector<SLine> m_lines;
};

} // namespace UICKR7
