#include "serialisation/SERI/CStringBufferReader.h"

#include "serialisation/SERI/CBase64.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <array>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>

namespace SERI
{

namespace
{

// Powers of ten from 10^0, exact as far as the floating type holds them exactly.
template <typename T>
constexpr std::array<T, 23> kStringReaderPowersOfTen = [] {
    std::array<T, 23> powers{};
    T power = 1;
    for (T& entry : powers)
    {
        entry = power;
        power *= 10;
    }
    return powers;
}();

bool stringReaderIsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

CStringBufferReader::CStringBufferReader(const char* data, int size)
    : m_start(data), m_size(size > 0 ? size : 0)
{
    TCSI_ASSERT(data != nullptr);
}

template <typename T> void CStringBufferReader::scan(const char* format, T& value)
{
    if (m_start == nullptr)
    {
        m_failed = true;
        return;
    }
    // The white space of isspace in the C locale.
    int at = m_position;
    while (at < m_size && (m_start[at] == ' ' || (m_start[at] >= '\t' && m_start[at] <= '\r')))
        ++at;
    if constexpr (std::is_integral_v<T>)
    {
        // Fast path for a plain decimal number short enough that it cannot overflow the type:
        // the scan formats give the same value. Signs, octal and hexadecimal forms (a leading
        // zero followed by more) and long digit runs take the C library's scan below.
        constexpr int kSafeDigits = sizeof(T) <= 2 ? 4 : 9;
        int end = at;
        while (end < m_size && end - at <= kSafeDigits && m_start[end] >= '0' &&
               m_start[end] <= '9')
            ++end;
        const int digits = end - at;
        const bool plain =
            digits > 0 && digits <= kSafeDigits &&
            (m_start[at] != '0' ||
             (digits == 1 && (end >= m_size || (m_start[end] != 'x' && m_start[end] != 'X'))));
        if (plain)
        {
            T parsed{};
            std::from_chars(m_start + at, m_start + end, parsed);
            value = parsed;
            m_position = end;
            return;
        }
    }
    if constexpr (std::is_floating_point_v<T>)
    {
        // Fast path for the plain decimal forms the writer makes ("-1.500000e+00"): an optional
        // minus, digits, an optional fraction and an optional complete exponent, short enough
        // for the copy below. The scan formats read exactly these characters and round the same
        // way. Other forms (a plus sign, a leading point, hexadecimal, infinity, NaN, an
        // incomplete exponent, values out of range) take the C library's scan below.
        //
        // A decimal of no more digits than T holds exactly, scaled by a power of ten that T
        // also holds exactly, converts in one correctly rounded multiplication or division;
        // longer ones go through the standard conversion.
        static_assert(FLT_EVAL_METHOD == 0, "floating arithmetic in the type's own precision");
        constexpr uint64_t kExactMantissa =
            std::is_same_v<T, float> ? (uint64_t(1) << 24) : (uint64_t(1) << 53);
        constexpr int kExactPower = std::is_same_v<T, float> ? 10 : 22;
        const auto exact = [&](bool negative, uint64_t mantissa, int scale, int end) {
            T result = static_cast<T>(mantissa);
            if (scale > 0)
                result *= kStringReaderPowersOfTen<T>[static_cast<std::size_t>(scale)];
            else if (scale < 0)
                result /= kStringReaderPowersOfTen<T>[static_cast<std::size_t>(-scale)];
            value = negative ? -result : result;
            m_position = end;
        };
        // The writer's own form first, in fixed steps: one digit, a point, at most 17 digits
        // and a two-digit exponent. It gives the mantissa and scale of the general loop below.
        {
            const char* const limit = m_start + m_size;
            const char* digits = m_start + at;
            const bool negative = digits < limit && *digits == '-';
            digits += negative ? 1 : 0;
            if (limit - digits >= 2 && stringReaderIsDigit(digits[0]) && digits[1] == '.')
            {
                uint64_t mantissa = static_cast<uint64_t>(digits[0] - '0');
                const char* next = digits + 2;
                const char* const stop = limit - next < 17 ? limit : next + 17;
                for (unsigned digit = 0;
                     next < stop && (digit = static_cast<unsigned>(*next - '0')) < 10; ++next)
                    mantissa = mantissa * 10 + digit;
                if (limit - next >= 5 && (next[0] == 'e' || next[0] == 'E') &&
                    (next[1] == '+' || next[1] == '-') && stringReaderIsDigit(next[2]) &&
                    stringReaderIsDigit(next[3]) && !stringReaderIsDigit(next[4]))
                {
                    const int exponent = (next[2] - '0') * 10 + (next[3] - '0');
                    const int scale = (next[1] == '-' ? -exponent : exponent) -
                                      static_cast<int>(next - (digits + 2));
                    if (mantissa <= kExactMantissa && scale <= kExactPower && scale >= -kExactPower)
                    {
                        exact(negative, mantissa, scale, static_cast<int>(next + 4 - m_start));
                        return;
                    }
                }
            }
        }
        int end = at;
        const bool negative = end < m_size && m_start[end] == '-';
        if (negative)
            ++end;
        const int firstDigit = end;
        uint64_t mantissa = 0;
        int significant = 0;
        int scale = 0;
        const auto takeDigits = [&](bool fraction) {
            for (; end < m_size && m_start[end] >= '0' && m_start[end] <= '9'; ++end)
            {
                if (mantissa == 0 && m_start[end] == '0')
                {
                    scale -= fraction ? 1 : 0;
                    continue;
                }
                if (++significant <= 18)
                {
                    mantissa = mantissa * 10 + static_cast<uint64_t>(m_start[end] - '0');
                    scale -= fraction ? 1 : 0;
                }
            }
        };
        takeDigits(false);
        bool plain =
            end > firstDigit && !(m_start[firstDigit] == '0' && end == firstDigit + 1 &&
                                  end < m_size && (m_start[end] == 'x' || m_start[end] == 'X'));
        if (plain && end < m_size && m_start[end] == '.')
        {
            ++end;
            takeDigits(true);
        }
        if (plain && end < m_size && (m_start[end] == 'e' || m_start[end] == 'E'))
        {
            int exponentAt = end + 1;
            const bool negativeExponent = exponentAt < m_size && m_start[exponentAt] == '-';
            if (exponentAt < m_size && (m_start[exponentAt] == '-' || m_start[exponentAt] == '+'))
                ++exponentAt;
            const int exponentDigits = exponentAt;
            int exponent = 0;
            for (; exponentAt < m_size && m_start[exponentAt] >= '0' && m_start[exponentAt] <= '9';
                 ++exponentAt)
                if (exponent < 10000)
                    exponent = exponent * 10 + (m_start[exponentAt] - '0');
            plain = exponentAt > exponentDigits;
            scale += negativeExponent ? -exponent : exponent;
            end = exponentAt;
        }
        if (plain && end - at < 63)
        {
            if (significant <= 18 && mantissa <= kExactMantissa && scale <= kExactPower &&
                scale >= -kExactPower)
            {
                exact(negative, mantissa, scale, end);
                return;
            }
            T parsed{};
            const auto [next, error] = std::from_chars(m_start + at, m_start + end, parsed);
            if (error == std::errc() && next == m_start + end)
            {
                value = parsed;
                m_position = end;
                return;
            }
        }
    }
    // A bounded, terminated copy: the block itself need not end in a zero byte.
    char text[64];
    const int available = m_size - at;
    const int length =
        available < int(sizeof text) - 1 ? (available > 0 ? available : 0) : int(sizeof text) - 1;
    std::memcpy(text, m_start + at, static_cast<std::size_t>(length));
    text[length] = '\0';
    T parsed{};
    int consumed = 0;
    if constexpr (std::is_integral_v<T>)
    {
        // The whole number is read, then it must fit the type: a number beyond it is refused,
        // never taken modulo the type's width (65795 once became key 259, 4294967360 became
        // 64) nor taken at the nearest limit. A minus before an unsigned 32-bit number negates
        // it in 32 bits, as "%u" does; the machine writes 16-bit unsigned numbers without a
        // sign, so one with a minus is refused.
        (void)format;
        if (length > 0)
        {
            char* end = text;
            errno = 0;
            const long long wide = std::strtoll(text, &end, std::is_signed_v<T> ? 0 : 10);
            consumed = static_cast<int>(end - text);
            bool fits = errno != ERANGE;
            if constexpr (std::is_same_v<T, uint32_t>)
                fits = fits && wide <= UINT32_MAX && wide >= -static_cast<long long>(UINT32_MAX);
            else if constexpr (std::is_same_v<T, uint16_t>)
                fits = fits && wide >= 0 && wide <= UINT16_MAX &&
                       std::memchr(text, '-', static_cast<std::size_t>(consumed)) == nullptr;
            else
                fits = fits && wide >= std::numeric_limits<T>::min() &&
                       wide <= std::numeric_limits<T>::max();
            if (fits)
                parsed = static_cast<T>(wide);
            else
                consumed = 0;
        }
    }
    else if (length > 0)
    {
        if (std::sscanf(text, format, &parsed, &consumed) != 1)
            consumed = 0;
    }
    if (consumed > 0)
    {
        value = parsed;
        m_position = at + consumed;
    }
    else
    {
        m_failed = true;
    }
}

BTI::ITypedReader& CStringBufferReader::read(char& value)
{
    value =
        (m_start != nullptr && m_position >= 0 && m_position < m_size) ? m_start[m_position] : '\0';
    ++m_position;
    return *this;
}

BTI::ITypedReader& CStringBufferReader::read(unsigned char& value)
{
    char c = 0;
    read(c);
    value = static_cast<unsigned char>(c);
    return *this;
}

BTI::ITypedReader& CStringBufferReader::read(uint16_t& value)
{
    scan("%hu%n", value);
    return *this;
}

BTI::ITypedReader& CStringBufferReader::read(uint32_t& value)
{
    scan("%" SCNu32 "%n", value);
    return *this;
}

BTI::ITypedReader& CStringBufferReader::read(int16_t& value)
{
    scan("%hi%n", value);
    return *this;
}

BTI::ITypedReader& CStringBufferReader::read(int32_t& value)
{
    scan("%" SCNi32 "%n", value);
    return *this;
}

BTI::ITypedReader& CStringBufferReader::read(float& value)
{
    scan("%e%n", value);
    return *this;
}

BTI::ITypedReader& CStringBufferReader::read(double& value)
{
    scan("%le%n", value);
    return *this;
}

BTI::ITypedReader& CStringBufferReader::read(bool& value)
{
    int32_t number = 0;
    const bool wasFailed = m_failed;
    m_failed = false;
    scan("%" SCNi32 "%n", number);
    if (!m_failed)
        value = (number & 0xff) != 0;
    m_failed = m_failed || wasFailed;
    return *this;
}

bool CStringBufferReader::readQuoted(std::string& value)
{
    if (m_start == nullptr)
        return false;
    int at = m_position;
    while (at < m_size && m_start[at] != '"')
        ++at;
    if (at >= m_size)
        return false;
    // Most strings hold no backslash: taken in one piece.
    const char* end = m_start + m_size;
    const char* run = m_start + at + 1;
    while (run < end && *run != '"' && *run != '\\')
        ++run;
    if (run < end && *run == '"')
    {
        value.assign(m_start + at + 1, static_cast<std::size_t>(run - (m_start + at + 1)));
        m_position = static_cast<int>(run - m_start) + 1;
        return true;
    }
    std::string text;
    for (++at; at < m_size; ++at)
    {
        char c = m_start[at];
        if (c == '"')
        {
            value = std::move(text);
            m_position = at + 1;
            return true;
        }
        if (c == '\\')
        {
            if (++at >= m_size)
                break;
            c = m_start[at];
        }
        text += c;
    }
    return false;
}

BTI::ITypedReader& CStringBufferReader::read(std::string& value)
{
    if (!readQuoted(value))
        m_failed = true;
    return *this;
}

BTI::ITypedReader& CStringBufferReader::read(BTI::CByteArray& value)
{
    std::string text;
    if (!readQuoted(text) || !CBase64::decode(text, value))
        m_failed = true;
    return *this;
}

int CStringBufferReader::readBytes(void* data, int length)
{
    TCSI_ASSERT(data != nullptr);
    if (m_start == nullptr || length <= 0 || m_position < 0 || m_position >= m_size)
        return 0;
    const int count = length < m_size - m_position ? length : m_size - m_position;
    std::memcpy(data, m_start + m_position, static_cast<std::size_t>(count));
    m_position += count;
    return count;
}

int CStringBufferReader::readChars(void* data, int length)
{
    return readBytes(data, length);
}

int CStringBufferReader::lendRest(const char*& data)
{
    if (m_start == nullptr || m_position < 0 || m_position >= m_size)
        return 0;
    data = m_start + m_position;
    const int count = m_size - m_position;
    m_position = m_size;
    return count;
}

void CStringBufferReader::setCurrentPos(int position)
{
    if (position >= 0 && position < m_size)
    {
        m_position = position;
        m_failed = false;
    }
}

} // namespace SERI
