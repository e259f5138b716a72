// The text of a parameter adapter's value: by the value's type, and by id for the parameters
// that show their value in a unit, a grid or a form of their own. Every text is written with
// its bound; format answers the size the whole text needs, so getText grows the buffer and
// formats once more when a text did not fit.
#include "ui_utilities/UICI/CUIParamAdapter.h"

#include "parameters/PARI/EParameterId.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_utilities/UICI/UICIParamRules.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace UICI
{

namespace
{

// The size the text needs, its end included; the buffer holds as much of it as fits.
__attribute__((format(printf, 3, 4))) int uiciFormatValueText(char* buffer, int size,
                                                              const char* format, ...)
{
    // The va_list is used up by the one vsnprintf call, so a second attempt with a larger buffer
    // has to come from the caller and start again from the value.
    va_list arguments;
    va_start(arguments, format);
    // vsnprintf cuts the text to size and ends it, yet returns the length of the whole text. For
    // "12.50" in a buffer of 4 it writes "12." and returns 5, so the answer is 6.
    const int length = std::vsnprintf(buffer, static_cast<std::size_t>(size), format, arguments);
    va_end(arguments);
    // After a failure the buffer's content is not reliable. It is emptied, and 1 is the size of an
    // empty text, so getText does not grow the buffer.
    if (length < 0)
    {
        buffer[0] = '\0';
        return 1;
    }
    return length + 1;
}

// The thread tension, in tenths and on a grid of a quarter; relative to the default (with a
// sign, and empty at the default) while the tension strategy is shown.
int uiciFormatTension(CUIParamAdapter& adapter, float value, char* buffer, int size)
{
    // The answer of publishedBool is dropped; starting at false makes the absolute form the result
    // if the call writes nothing.
    bool relative = false;
    static_cast<void>(ParamRules::publishedBool(PARI::SEW_SHOW_THREAD_TENSION_STRATEGY, relative));
    float x = relative ? value - adapter.getDefaultValue() : value;
    // Half a grid step is added with the value's sign before the truncation, which rounds to the
    // nearest quarter. An absolute 0.47 becomes 4.7, then 4.825, which holds 19 whole quarters and
    // gives 4.75; -0.47 gives -4.75 in the same way.
    x = x * 10.0f;
    x = x >= 0.0f ? x + 0.125f : x - 0.125f;
    x = std::trunc(x / 0.25f) * 0.25f;
    // Nothing is written here: format has already ended the buffer at its first character, and 1
    // is the size of that empty text.
    if (relative && x == 0.0f)
        return 1;
    const int32_t hundredths = ParamRules::truncate(x * 100.0f);
    // Quarters are exact in a float, so the hundredths end in 0 for .0 and .5 and in 5 for .25 and
    // .75. 450 is shown as "4.5" and 475 as "4.75"; a negative remainder also counts as not 0.
    if (hundredths % 10 == 0)
        return uiciFormatValueText(buffer, size, relative ? "%+.1f" : "%.1f",
                                   static_cast<double>(x));
    return uiciFormatValueText(buffer, size, relative ? "%+.2f" : "%.2f", static_cast<double>(x));
}

// Besides n, some cases ask the adapter for its highlight or maximum, so their text follows those
// rules too and not the value alone.
int uiciFormatLong(CUIParamAdapter& adapter, int32_t n, char* buffer, int size)
{
    switch (adapter.getId())
    {
    case PARI::SEW_COMBINATION_REPEAT_COUNT:
    case PARI::SEW_PATTERN_REPEAT_COUNT:
        if (n > 0)
            return uiciFormatValueText(buffer, size, "%d", static_cast<int>(n));
        // A count of zero or less shows no number: "x" while the adapter is highlighted, otherwise
        // the empty text.
        return uiciFormatValueText(buffer, size, "%s", adapter.isHighlighted() ? "x" : "");
    case PARI::SEW_SKIP_STITCHES_COUNT:
        // With a maximum of 1 or less the count is left out, and the text stays as empty as format
        // made it.
        if (adapter.getMaximum() > 1.0f)
            return uiciFormatValueText(buffer, size, "%d", static_cast<int>(n));
        return 1;
    case PARI::TAV_LOWER_BOBBIN_FILL_LEVEL:
        if (n <= 8)
            return uiciFormatValueText(buffer, size, "%s", "<8");
        return uiciFormatValueText(buffer, size, "%d", static_cast<int>(n));
    case PARI::SEW_CHANGE_PATTERN_OFFSET_X:
    case PARI::SEW_CHANGE_PATTERN_OFFSET_Y:
    case PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X:
    case PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y:
        // The long counts thousandths, so 1540 is shown as "1.5".
        return uiciFormatValueText(buffer, size, "%.1f", static_cast<double>(n) / 1000.0);
    case PARI::EBY_MODULE_TIME_POWER_ON:
    case PARI::EBY_MODULE_TIME_STANDBY:
    case PARI::EBY_MODULE_TIME_WORKING:
    case PARI::TAV_TIME_POWER_ON:
    case PARI::TAV_TIME_STANDBY:
    case PARI::TAV_TIME_WORKING:
    case PARI::TAV_TIME_SEWING:
    case PARI::TAV_TIME_EMBROIDERY:
    case PARI::TAV_TIME_ZLT:
        return uiciFormatValueText(buffer, size, "%d:%d", static_cast<int>(n / 60),
                                   static_cast<int>(n % 60));
    default:
        return uiciFormatValueText(buffer, size, "%d", static_cast<int>(n));
    }
}

int uiciFormatFloat(CUIParamAdapter& adapter, float f, char* buffer, int size)
{
    switch (adapter.getId())
    {
    case PARI::SEW_BALANCE_X:
    case PARI::SEW_BALANCE_Y:
    case PARI::SEW_PRESSER_FOOT_PRESSURE:
    {
        // Hundredths, halves away from zero.
        float hundredths = f * 100.0f;
        // Truncation goes towards zero, so the half must carry the value's sign: -0.256 gives
        // -25.6, then -26.1 and "-26", where adding the half would end at "-25".
        hundredths = hundredths >= 0.0f ? hundredths + 0.5f : hundredths - 0.5f;
        return uiciFormatValueText(buffer, size, "%d",
                                   static_cast<int>(ParamRules::truncate(hundredths)));
    }
    case PARI::SEW_THREAD_TENSION:
    case PARI::SEW_THREAD_TENSION_OFFSET:
    case PARI::EBY_THREAD_TENSION_OFFSET:
    case PARI::EBY_THREAD_TENSION:
        return uiciFormatTension(adapter, f, buffer, size);
    case PARI::SEW_LMS_LENGTH:
    case PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH:
    {
        // Half millimetres.
        int64_t m = ParamRules::truncate(f * 100.0f);
        // Adding half of 50 before the integer division picks the nearest multiple of 50: 12.3
        // gives 1230, then 1255, 25 steps, 1250 and "12.5". The 64-bit type leaves room for the
        // added 25.
        m = ((m + 25) / 50) * 50;
        return uiciFormatValueText(buffer, size, "%.1f", static_cast<double>(m) / 100.0);
    }
    case PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH:
        return uiciFormatValueText(buffer, size, "%.1f", static_cast<double>(f));
    case PARI::SRC_VALUE:
    {
        const int32_t whole = ParamRules::truncate(f);
        // A value without a fraction survives the trip through the integer unchanged and is shown
        // without decimals: 3.0 as "3", but 3.5 as "3.50".
        if (static_cast<float>(whole) == f)
            return uiciFormatValueText(buffer, size, "%d", static_cast<int>(whole));
        return uiciFormatValueText(buffer, size, "%.2f", static_cast<double>(f));
    }
    case PARI::TAV_THREAD_TENSION:
        return uiciFormatValueText(buffer, size, "%.4f", static_cast<double>(f));
    case PARI::SEW_PATTERN_TAPERING_LENGTH:
        // The fraction is cut and not rounded, so 4.9 is shown as "4".
        return uiciFormatValueText(buffer, size, "%d", static_cast<int>(ParamRules::truncate(f)));
    case PARI::SEW_PATTERN_ORIENTATION_ANGLE:
    case PARI::SEW_COMBINATION_ORIENTATION_ANGLE:
    {
        // The shown angle is turned by half a circle and wrapped once: 0 is shown as "180.0", and
        // 200 becomes 380 and then "20.0". One subtraction is enough for angles below 540.
        float angle = f + 180.0f;
        if (angle >= 360.0f)
            angle = angle - 360.0f;
        return uiciFormatValueText(buffer, size, "%.1f", static_cast<double>(angle));
    }
    case PARI::TAV_PFP_SENSOR_RESOLUTION:
        return uiciFormatValueText(buffer, size, "%.3f", static_cast<double>(f));
    default:
        return uiciFormatValueText(buffer, size, "%.2f", static_cast<double>(f));
    }
}

int uiciFormatString(int id, const std::string& text, char* buffer, int size)
{
    // One byte is kept for the end, so size must be at least 1. A longer text is cut here and
    // copied whole on getText's second pass.
    const std::size_t copied = std::min(text.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, text.data(), copied);
    buffer[copied] = '\0';
    if (id == PARI::TAV_PRESSER_FOOT_RECOMMENDATION || id == PARI::TAV_PRESSER_FOOT_NAME)
    {
        // A final 'N' of these names is not shown.
        const std::size_t length = std::strlen(buffer);
        // The test sees the copied part only. A cut text may lose an 'N' from its middle here, but
        // getText discards that result and formats again from the full string.
        if (length > 0 && buffer[length - 1] == 'N')
            buffer[length - 1] = '\0';
    }
    // The size counts a dropped 'N' as well, so it can be one more than the shown text needs. The
    // clamp keeps the added 1 from overflowing an int.
    return text.size() >= static_cast<std::size_t>(INT32_MAX) ? INT32_MAX
                                                              : static_cast<int>(text.size()) + 1;
}

} // namespace

// Construction formats nothing: m_dirty starts true, so the adapter is first asked for its value
// in getText.
CUIParamAdapter::CValueTextProvider::CValueTextProvider(CUIParamAdapter* adapter)
    : m_buffer(new char[INITIAL_SIZE]), m_adapter(adapter)
{
    TCSI_ASSERT_TEXT(adapter != nullptr, "value text provider without a parameter adapter");
    m_buffer[0] = '\0';
}

CUIParamAdapter::CValueTextProvider::~CValueTextProvider()
{
    delete[] m_buffer;
}

const char* CUIParamAdapter::CValueTextProvider::getText()
{
    if (m_adapter == nullptr)
    {
        // Overwrites a text formatted while the adapter was still bound, so it is not shown after
        // the adapter went.
        m_buffer[0] = '\0';
        return m_buffer;
    }
    if (m_dirty)
    {
        m_dirty = false;
        const int needed = format(*m_adapter, m_buffer, m_size);
        // A string of 30 characters needs 31 bytes: the first pass in 20 bytes is cut, the buffer
        // is replaced by one of 31, and the second pass fits. The old content need not be copied,
        // as format writes from the start. m_size never shrinks.
        if (needed > m_size)
        {
            delete[] m_buffer;
            m_buffer = new char[static_cast<std::size_t>(needed)];
            m_size = needed;
            static_cast<void>(format(*m_adapter, m_buffer, m_size));
        }
    }
    return m_buffer;
}

int CUIParamAdapter::CValueTextProvider::format(CUIParamAdapter& adapter, char* buffer, int size)
{
    // Ended before anything else, because several paths below return 0 or 1 without writing and
    // rely on the buffer being an empty text.
    buffer[0] = '\0';
    const PARI::CVariant* value = adapter.heldValue();
    if (value == nullptr)
        return 0;
    switch (value->getType())
    {
    case PARI::VT_BOOL:
        return uiciFormatValueText(buffer, size, "%d", value->getBool() ? 1 : 0);
    case PARI::VT_LONG:
        return uiciFormatLong(adapter, value->getLong(), buffer, size);
    case PARI::VT_FLOAT:
        return uiciFormatFloat(adapter, value->getFloat(), buffer, size);
    case PARI::VT_STRING:
        return uiciFormatString(adapter.getId(), value->getString(), buffer, size);
    default:
        // Lists and byte arrays have no text.
        return 1;
    }
}

} // namespace UICI
