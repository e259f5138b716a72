#include "serialisation/SERI/CXmlScanner.h"

#include <cctype>

namespace SERI {

namespace {

// The white space of the C library's isspace in the C locale, without a call per character.
bool xmlScannerIsSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool xmlScannerIsDelimiter(char c)
{
    switch (c)
    {
    case '<':
    case '-':
    case '/':
    case '=':
    case '>':
    case '!':
    case '?':
    case '"':
        return true;
    default:
        return false;
    }
}

char xmlScannerLower(char c)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

} // namespace

const std::string* CXmlScanner::CAttributes::find(std::string_view upperName) const
{
    for (std::size_t i = 0; i < m_count; ++i)
        if (m_entries[i].first == upperName)
            return &m_entries[i].second;
    return nullptr;
}

bool CXmlScanner::CAttributes::add(const std::string& upperName, const std::string& value)
{
    if (find(upperName) != nullptr)
        return false;
    if (m_count == m_entries.size())
        m_entries.emplace_back();
    m_entries[m_count].first = upperName;
    m_entries[m_count].second = value;
    ++m_count;
    return true;
}

bool CXmlScanner::namesMatch(std::string_view name, std::string_view expected)
{
    if (name.size() != expected.size())
        return false;
    if (name == expected)
        return true;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (xmlScannerLower(name[i]) != xmlScannerLower(expected[i]))
            return false;
    return true;
}

int32_t CXmlScanner::toNumber(const std::string& text)
{
    std::size_t at = 0;
    while (at < text.size() && xmlScannerIsSpace(text[at]))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        negative = text[at++] == '-';
    int64_t value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
    {
        value = value * 10 + (text[at] - '0');
        if (value > int64_t(INT32_MAX) + 1)
            value = int64_t(INT32_MAX) + 1;
    }
    if (negative)
        return static_cast<int32_t>(-value);
    return static_cast<int32_t>(value > INT32_MAX ? INT32_MAX : value);
}

// One public scan: starts an empty block at the reader's position and, at the end, leaves the
// reader right after the last character consumed.
class CXmlScanner::CScan
{
public:
    explicit CScan(CXmlScanner& scanner) : m_scanner(scanner)
    {
        m_scanner.m_windowStart = m_scanner.m_reader.getCurrentPos();
        m_scanner.m_windowLength = 0;
        m_scanner.m_windowAt = 0;
    }
    ~CScan()
    {
        if (m_scanner.m_windowAt != m_scanner.m_windowLength)
            m_scanner.m_reader.setCurrentPos(m_scanner.m_windowStart + m_scanner.m_windowAt);
    }
    CScan(const CScan&) = delete;
    CScan& operator=(const CScan&) = delete;

private:
    CXmlScanner& m_scanner;
};

bool CXmlScanner::refill()
{
    if (!m_reader.isOk())
        return false;
    const int next = m_windowStart + m_windowLength;
    const int count = m_reader.readChars(m_window, static_cast<int>(sizeof m_window));
    if (count <= 0)
        return false;
    m_windowStart = next;
    m_windowLength = count;
    m_windowAt = 0;
    return true;
}

void CXmlScanner::putBack(int count)
{
    if (m_windowAt >= count)
    {
        m_windowAt -= count;
        return;
    }
    // Back beyond the block: restart with an empty block there.
    m_windowStart += m_windowAt - count;
    m_windowLength = 0;
    m_windowAt = 0;
    m_reader.setCurrentPos(m_windowStart);
}

bool CXmlScanner::skipWhitespace(char& c)
{
    do
    {
        if (!get(c))
            return false;
    } while (xmlScannerIsSpace(c));
    return true;
}

template <typename Stop>
void CXmlScanner::collectUntil(std::string& text, Stop stop)
{
    // Straight from the block: the character that stops the run stays unread.
    for (;;)
    {
        if (m_windowAt == m_windowLength && !refill())
            return;
        const char* begin = m_window + m_windowAt;
        const char* end = m_window + m_windowLength;
        const char* at = begin;
        while (at < end && !stop(*at))
            ++at;
        text.append(begin, static_cast<std::size_t>(at - begin));
        m_windowAt = static_cast<int>(at - m_window);
        if (at < end)
            return;
    }
}

bool CXmlScanner::readToken(std::string& token)
{
    token.clear();
    char c = 0;
    if (!skipWhitespace(c))
        return false;
    token += c;
    if (xmlScannerIsDelimiter(c))
        return true;
    collectUntil(token, [](char next) { return xmlScannerIsDelimiter(next) || xmlScannerIsSpace(next); });
    return true;
}

bool CXmlScanner::readTagName(std::string& name)
{
    name.clear();
    char c = 0;
    if (!skipWhitespace(c))
        return false;
    if (xmlScannerIsSpace(c) || c == '>' || c == '/')
    {
        putBack(1);
        return true;
    }
    name += c;
    collectUntil(name, [](char next) { return xmlScannerIsSpace(next) || next == '>' || next == '/'; });
    return true;
}

bool CXmlScanner::readAttributeValue(std::string& value)
{
    value.clear();
    char quote = 0;
    do
    {
        if (!get(quote))
            return false;
    } while (quote != '"' && quote != '\'');
    char c = 0;
    while (get(c))
    {
        if (c == quote)
            return true;
        value += c;
    }
    return false;
}

bool CXmlScanner::skipComment()
{
    CScan scan(*this);
    return skipCommentHere();
}

bool CXmlScanner::skipCommentHere()
{
    char c = 0;
    if (!skipWhitespace(c))
        return false;
    if (c != '<')
        return false;
    if (!get(c))
    {
        putBack(1);
        return false;
    }
    if (c != '!')
    {
        putBack(2);
        return false;
    }
    for (int i = 0; i < 2; ++i)
        if (!get(c) || c != '-')
            return false;
    if (!get(c))
        return false;
    while (get(c))
    {
        if (c != '-')
            continue;
        if (!get(c))
            return false;
        if (c != '-')
            continue;
        if (!get(c))
            return false;
        return c == '>';
    }
    return false;
}

bool CXmlScanner::parseAttributes(CAttributes& attributes, bool& selfClosing)
{
    for (;;)
    {
        if (!readToken(m_token))
            return false;
        if (m_token == "/")
        {
            if (!readToken(m_second))
                return false;
            if (m_second == ">")
            {
                selfClosing = true;
                return true;
            }
            continue;
        }
        if (m_token == ">")
            return true;
        for (char& c : m_token)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (!readToken(m_second) || m_second != "=")
            return false;
        if (!readAttributeValue(m_value))
            return false;
        if (!attributes.add(m_token, m_value))
            return false;
    }
}

bool CXmlScanner::expectStartTag(std::string_view name, CAttributes& attributes, bool& selfClosing)
{
    CScan scan(*this);
    return expectStartTagHere(name, attributes, selfClosing);
}

bool CXmlScanner::expectStartTagHere(std::string_view name, CAttributes& attributes, bool& selfClosing)
{
    attributes.clear();
    selfClosing = false;
    while (skipCommentHere())
    {
    }
    char c = 0;
    if (!get(c) || c != '<')
        return false;
    if (!readTagName(m_token) || !namesMatch(m_token, name))
        return false;
    return parseAttributes(attributes, selfClosing);
}

CXmlScanner::EResult CXmlScanner::expectEndTag(std::string_view name)
{
    CScan scan(*this);
    if (!readToken(m_token))
        return eReadFailure;
    if (m_token != "<")
        return eBadFormat;
    char c = 0;
    if (!get(c))
        return eReadFailure;
    if (c != '/')
        return eBadFormat;
    if (!readToken(m_token))
        return eReadFailure;
    if (!namesMatch(m_token, name))
        return eBadFormat;
    if (!readToken(m_token))
        return eReadFailure;
    return m_token == ">" ? eMatch : eBadFormat;
}

bool CXmlScanner::readObjectStart()
{
    CScan scan(*this);
    char c = 0;
    if (!skipWhitespace(c) || c != '<')
        return false;
    if (!get(c))
        return false;
    if (c == '?')
    {
        do
        {
            if (!get(c))
                return false;
        } while (c != '?');
        if (!get(c) || c != '>')
            return false;
    }
    else
    {
        putBack(2);
    }
    CAttributes ignored;
    bool selfClosing = false;
    return expectStartTagHere("OBJECT", ignored, selfClosing);
}

bool CXmlScanner::readObjectEnd()
{
    CScan scan(*this);
    char c = 0;
    if (!skipWhitespace(c) || c != '<')
        return false;
    if (!get(c) || c != '/')
        return false;
    if (!readTagName(m_token) || m_token != "OBJECT")
        return false;
    return skipWhitespace(c) && c == '>';
}

} // namespace SERI
