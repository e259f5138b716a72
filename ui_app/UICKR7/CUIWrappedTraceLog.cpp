// Breaking the trace log's entries into the rows of a log page.
#include "ui_app/UICKR7/CUIWrappedTraceLog.h"

#include "serialisation/TCSI/assertionFailed.h"
#include "ui_framework/UIF/CUIFSimpleTextProvider.h"
#include "ui_framework/UIF/UIFFonts.h"

#include <cmath>
#include <utility>

namespace UICKR7
{

CUIWrappedTraceLog::CLine::CLine(std::string text, bool selected, bool highlighted)
    : m_text(std::move(text)), m_selected(selected), m_highlighted(highlighted)
{
}

UIF::IUIFTextProvider* CUIWrappedTraceLog::CLine::getTextProvider()
{
    // Made on the first call and held by m_provider, so later calls return the same provider.
    if (!m_provider)
        m_provider = new UIF::CUIFSimpleTextProvider(m_text.c_str(), false);
    return m_provider.get();
}

CUIWrappedTraceLog::CUIWrappedTraceLog(UICUtil::CUITraceLog* log, int font, int width)
    : m_font(font), m_width(width)
{
    TCSI_ASSERT_TEXT(log != nullptr, "wrapped trace log without a trace log");
    m_log = log;
    m_log->addObserver(this);
    // Entries already in the log get their lines here, before it reports a change.
    wrap();
}

CUIWrappedTraceLog::~CUIWrappedTraceLog()
{
    // Others may keep the log alive after this object is gone, so it must stop calling back.
    m_log->removeObserver(this);
}

UIF::CUIFPresentationModel* CUIWrappedTraceLog::getItem(float value)
{
    const float index = std::trunc(value);
    // Written as a negation so that NaN fails too. With 3 lines, 2.9 gives row 2 and 3.0 gives
    // null.
    if (!(index >= 0.0f) || index >= static_cast<float>(m_lines.size()))
        return nullptr;
    const SLine& line = m_lines[static_cast<std::size_t>(index)];
    // The item gets its own copy of the text, so it outlasts the next wrap(), which empties
    // m_lines.
    return new CLine(line.text, line.selected, line.highlighted);
}

void CUIWrappedTraceLog::modelChanged(UIF::CUIFModel*)
{
    wrap();
    // Comes after wrap(), so observers that ask for the maximum or an item meet the new lines.
    notifyObservers();
}

void CUIWrappedTraceLog::wrap()
{
    m_lines.clear();
    const PegFont* font = UIF::getFont(m_font);
    const auto entries = static_cast<int>(m_log->getEntryCount());
    for (int i = 0; i < entries; ++i)
    {
        UIF::TUIFRef<UIF::CUIFPresentationModel> entry(m_log->getItem(static_cast<float>(i)));
        if (!entry)
            continue;
        UIF::IUIFTextProvider* provider = entry->getTextProvider();
        const std::string text = provider && provider->getText() ? provider->getText() : "";
        const bool selected = entry->isSelected();
        const bool highlighted = entry->isHighlighted();
        std::vector<std::string> lines;
        // Set afresh for each entry, so nothing written to them carries over to the next.
        int width = m_width, height = 0;
        // Without a font, or when wrapping fails, the entry stays one unbroken row.
        if (font == nullptr || !UIF::wrapText(text.c_str(), *font, width, height, lines))
            lines = {text};
        for (std::string& line : lines)
            m_lines.push_back({std::move(line), selected, highlighted});
    }
}

} // namespace UICKR7
