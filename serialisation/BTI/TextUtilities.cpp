/*
 * Splits, strips, case-folds and compares strings, and rounds numbers to a step. Both roundToStep
 * overloads run through one double helper, which finds the multiple by a truncation limited to 32
 * bits. The case functions turn each char into unsigned char first, because tolower and toupper
 * accept no negative value but EOF.
 */
#include "serialisation/BTI/TextUtilities.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace BTI
{

namespace
{

// Conversion to the system's 32-bit long, toward zero; saturates where a plain cast would be
// undefined.
double textUtilitiesTrunc32(double value)
{
    // NaN passes neither range test below, and converting it to an integer is undefined.
    if (std::isnan(value))
        return 0.0;
    if (value >= 2147483647.0)
        return 2147483647.0;
    if (value <= -2147483648.0)
        return -2147483648.0;
    return static_cast<double>(static_cast<int32_t>(value));
}

double textUtilitiesRound(double value, double step)
{
    if (std::isnan(value) || std::isnan(step))
        return value;
    if (step > 0)
    {
        const double half = step / 2;
        // Adding half a step away from zero turns truncation into rounding: with step 5, 7 gives
        // 9.5 / 5, cut to 1, so 5; -7.5 gives -10 / 5, so -10.
        return step * textUtilitiesTrunc32((value >= 0 ? value + half : value - half) / step);
    }
    return textUtilitiesTrunc32(value >= 0 ? value + 0.5 : value - 0.5);
}

} // namespace

bool splitString(const std::string& text, const std::string& separator, std::list<std::string>& out)
{
    if (separator.empty() || text.find(separator) == std::string::npos)
    {
        out.push_back(text);
        return false;
    }
    std::string::size_type begin = 0;
    // Splitting "a,,b," at "," appends "a", "" and "b": the empty middle piece stays, and begin
    // then equals the text's length, so nothing follows.
    for (auto at = text.find(separator); at != std::string::npos; at = text.find(separator, begin))
    {
        out.push_back(text.substr(begin, at - begin));
        begin = at + separator.size();
    }
    if (begin < text.size())
        out.push_back(text.substr(begin));
    return out.size() > 1;
}

void stripLeadingWord(std::string& text)
{
    // "set a b" becomes "ab"; text without a blank stays whole.
    const auto blank = text.find(' ');
    if (blank == std::string::npos)
        return;
    std::string rest;
    for (auto i = blank + 1; i < text.size(); ++i)
        if (text[i] != ' ')
            rest += text[i];
    text = rest;
}

void toLower(std::string& text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

void toUpper(std::string& text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

bool equalsIgnoreCase(const char* a, const char* b)
{
    if (a == nullptr || b == nullptr)
        return a == b;
    // Equal lengths let the loop watch only the end of a.
    if (std::strlen(a) != std::strlen(b))
        return false;
    for (; *a != '\0'; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) !=
            std::tolower(static_cast<unsigned char>(*b)))
            return false;
    return true;
}

void roundToStep(double& value, double step)
{
    value = textUtilitiesRound(value, step);
}

void roundToStep(float& value, float step)
{
    value = static_cast<float>(textUtilitiesRound(value, step));
}

} // namespace BTI
