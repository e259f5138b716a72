#include "ui_utilities/UICUtil/CUIModelObservables.h"

#include "serialisation/TCSI/CObservableRegistry.h"
#include "ui_framework/UIF/CUIFSimpleTextProvider.h"

#include <cmath>
#include <cstdio>

namespace UICUtil
{

namespace
{
constexpr const char* STATE_CLASS = "class";
constexpr const char* STATE_CLASS_PREFIX = "class ";
constexpr const char* START_SCRIPTS = "startupscripts.zip|";

bool startsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

// name + ": " + value. Some observables carry the colon in their name already; the line shows it
// once.
void appendValue(std::string& line, const std::string& value)
{
    size_t end = line.find_last_not_of(' ');
    end = end == std::string::npos ? 0 : end + 1;
    if (end > 0 && line[end - 1] == ':')
        --end;
    line.resize(end);
    line += ": " + value;
}
} // namespace

UIF::IUIFTextProvider* CUIModelObservables::CObservable::getTextProvider()
{
    if (!m_textProvider)
        m_textProvider = new UIF::CUIFSimpleTextProvider(m_line.c_str(), false);
    return m_textProvider.get();
}

CUIModelObservables::CUIModelObservables(const char* name) : m_filter(name != nullptr ? name : "")
{
}

// The timer stops with its receiver.
CUIModelObservables::~CUIModelObservables()
{
    releaseItems();
}

void CUIModelObservables::releaseItems()
{
    for (CObservable* item : m_items)
        item->release();
    m_items.clear();
}

UIF::CUIFPresentationModel* CUIModelObservables::getItem(float value)
{
    const float index = std::trunc(value);
    if (!(index >= 0.0f) || index >= static_cast<float>(m_items.size()))
        return nullptr;
    return m_items[static_cast<size_t>(index)];
}

UIF::IUIFTextProvider* CUIModelObservables::getTextProvider()
{
    if (m_filter.empty() || m_items.empty())
        return nullptr;
    return m_items.front()->getTextProvider();
}

void CUIModelObservables::prepareDraw(UIF::CUIFWidget*)
{
    if (m_timerStarted)
        return;
    m_timerStarted = true;
    refresh();
    // A refusal (every timer slot taken) is traced by the timer service; the list then keeps its
    // first picture.
    [[maybe_unused]] const bool started = startPeriodicTimer(REFRESH_MS);
}

void CUIModelObservables::receive(const MSGI::CMsgTimer&)
{
    refresh();
}

void CUIModelObservables::refresh()
{
    releaseItems();
    m_line.clear();
    m_named = false;
    TCSI::CObservableRegistry* registry = TCSI::CObservableRegistry::getInstance();
    registry->writeObservables(*this);
    registry->writeReactives(*this);
    // A name written last without its value is no line.
    m_line.clear();
    m_named = false;
    notifyObservers();
}

void CUIModelObservables::endLine()
{
    auto* item = new CObservable(std::move(m_line));
    item->addRef();
    m_items.push_back(item);
    m_line.clear();
    m_named = false;
}

void CUIModelObservables::text(const std::string& value)
{
    if (!m_named)
    {
        if (m_filter.empty() || m_filter == value)
        {
            m_line = value;
            m_named = true;
        }
        return;
    }
    if (startsWith(m_line, STATE_CLASS))
        m_line = startsWith(value, STATE_CLASS_PREFIX) ? value.substr(6) : value;
    else if (startsWith(m_line, START_SCRIPTS))
        m_line = m_line.substr(19) + ": " + value;
    else
        appendValue(m_line, value);
    endLine();
}

void CUIModelObservables::integer(long long value)
{
    if (!m_named)
        return;
    appendValue(m_line, std::to_string(value));
    endLine();
}

void CUIModelObservables::real(double value)
{
    if (!m_named)
        return;
    // Millimetres, volts and seconds read to the thousandth; six decimals only looked precise.
    char number[64];
    std::snprintf(number, sizeof number, "%.3f", value);
    appendValue(m_line, number);
    endLine();
}

BTI::ITypedWriter& CUIModelObservables::write(const char* value)
{
    text(value != nullptr ? value : "");
    return *this;
}

BTI::ITypedWriter& CUIModelObservables::write(const std::string& value)
{
    text(value);
    return *this;
}

BTI::ITypedWriter& CUIModelObservables::write(uint16_t value)
{
    integer(value);
    return *this;
}

BTI::ITypedWriter& CUIModelObservables::write(uint32_t value)
{
    integer(value);
    return *this;
}

BTI::ITypedWriter& CUIModelObservables::write(int16_t value)
{
    integer(value);
    return *this;
}

BTI::ITypedWriter& CUIModelObservables::write(int32_t value)
{
    integer(value);
    return *this;
}

BTI::ITypedWriter& CUIModelObservables::write(float value)
{
    real(value);
    return *this;
}

BTI::ITypedWriter& CUIModelObservables::write(double value)
{
    real(value);
    return *this;
}

} // namespace UICUtil
