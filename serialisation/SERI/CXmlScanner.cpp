#include "serialisation/SERI/CXmlScanner.h"

#include "serialisation/SERI/CBufferedFileReader.h"
#include "serialisation/SERI/CStringBufferReader.h"

#include <array>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace SERI
{

namespace
{

// The white space of the C library's isspace in the C locale, without a call per character.
constexpr bool xmlScannerIsSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

constexpr bool xmlScannerIsDelimiter(char c)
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

// The characters that end a name in the general scan (white space and delimiters), looked up
// in one step where the direct paths compare names.
constexpr std::array<bool, 256> kXmlScannerNameStops = [] {
    std::array<bool, 256> stops{};
    for (int c = 0; c < 256; ++c)
        stops[static_cast<std::size_t>(c)] =
            xmlScannerIsSpace(static_cast<char>(c)) || xmlScannerIsDelimiter(static_cast<char>(c));
    return stops;
}();

bool xmlScannerEndsName(char c)
{
    return kXmlScannerNameStops[static_cast<unsigned char>(c)];
}

// The index of the first character at or after at that is no white space (the size when there
// is none). The line break and indentation between tags go sixteen characters at a time.
std::size_t xmlScannerSkipSpace(std::string_view text, std::size_t at)
{
#ifdef __SSE2__
    while (text.size() - at >= 16)
    {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
        // "\t" to "\r" become 0 to 4, which the unsigned minimum with 4 leaves unchanged.
        const __m128i shifted = _mm_sub_epi8(block, _mm_set1_epi8('\t'));
        const __m128i controls = _mm_cmpeq_epi8(_mm_min_epu8(shifted, _mm_set1_epi8(4)), shifted);
        const __m128i blanks = _mm_cmpeq_epi8(block, _mm_set1_epi8(' '));
        const unsigned spaces =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(controls, blanks)));
        if (spaces != 0xFFFFu)
            return at + static_cast<std::size_t>(__builtin_ctz(~spaces));
        at += 16;
    }
#endif
    while (at < text.size() && xmlScannerIsSpace(text[at]))
        ++at;
    return at;
}

// ASCII case folding, as the C library's tolower and toupper in the C locale.
char xmlScannerLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char xmlScannerUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Whether name stands at text[at] (the text is long enough) and is a name the general scan
// would read whole: none of its characters ends a name. Names are short, so no library call.
bool xmlScannerNameAt(std::string_view text, std::size_t at, std::string_view name)
{
    for (std::size_t i = 0; i < name.size(); ++i)
        if (text[at + i] != name[i] || xmlScannerEndsName(name[i]))
            return false;
    return true;
}

} // namespace

CXmlScanner::CXmlScanner(BTI::ITypedReader& reader) : m_reader(reader)
{
    m_text = dynamic_cast<CStringBufferReader*>(&reader);
    if (m_text == nullptr)
        if (auto* file = dynamic_cast<CBufferedFileReader*>(&reader))
            m_text = file->getTextReader();
}

const std::string* CXmlScanner::CAttributes::find(std::string_view upperName) const
{
    for (std::size_t i = 0; i < m_count; ++i)
        if (m_entries[i].name == upperName)
        {
            m_entries[i].text.assign(m_entries[i].value);
            return &m_entries[i].text;
        }
    return nullptr;
}

bool CXmlScanner::CAttributes::add(std::string_view name, std::string_view text, bool lent)
{
    if (m_count == m_entries.size())
    {
        m_entries.emplace_back();
        // Growing moves the entries, and with them the copies their views look at.
        for (std::size_t i = 0; i < m_count; ++i)
        {
            SEntry& moved = m_entries[i];
            if (moved.nameCopied)
                moved.name = moved.nameCopy;
            if (moved.valueCopied)
                moved.value = moved.valueCopy;
        }
    }
    // Built in the next free entry, which only counts once it is known to be new.
    SEntry& entry = m_entries[m_count];
    bool upper = lent;
    for (std::size_t i = 0; upper && i < name.size(); ++i)
        upper = name[i] < 'a' || name[i] > 'z';
    entry.nameCopied = !upper;
    if (upper)
    {
        entry.name = name;
    }
    else
    {
        entry.nameCopy.assign(name);
        for (char& c : entry.nameCopy)
            c = xmlScannerUpper(c);
        entry.name = entry.nameCopy;
    }
    if (value(entry.name) != nullptr)
        return false;
    entry.valueCopied = !lent;
    if (lent)
    {
        entry.value = text;
    }
    else
    {
        entry.valueCopy.assign(text);
        entry.value = entry.valueCopy;
    }
    ++m_count;
    return true;
}

bool CXmlScanner::namesMatch(std::string_view name, std::string_view expected)
{
    if (name.size() != expected.size())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (name[i] != expected[i] && xmlScannerLower(name[i]) != xmlScannerLower(expected[i]))
            return false;
    return true;
}

int32_t CXmlScanner::toNumber(std::string_view text)
{
    std::size_t at = 0;
    at = xmlScannerSkipSpace(text, at);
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
        m_scanner.m_windowStart = m_scanner.readerPosition();
        m_scanner.m_windowLength = 0;
        m_scanner.m_windowAt = 0;
    }
    ~CScan()
    {
        if (m_scanner.m_windowAt != m_scanner.m_windowLength)
            m_scanner.moveReader(m_scanner.m_windowStart + m_scanner.m_windowAt);
    }
    CScan(const CScan&) = delete;
    CScan& operator=(const CScan&) = delete;

private:
    CXmlScanner& m_scanner;
};

bool CXmlScanner::refill()
{
    if (m_text != nullptr ? !m_text->isOk() : !m_reader.isOk())
        return false;
    const int next = m_windowStart + m_windowLength;
    int count = 0;
    if (m_text != nullptr)
    {
        count = m_text->lendRest(m_window);
    }
    else
    {
        m_window = m_copy;
        count = m_reader.readChars(m_copy, static_cast<int>(sizeof m_copy));
    }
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
    moveReader(m_windowStart);
}

int CXmlScanner::readerPosition()
{
    return m_text != nullptr ? m_text->getCurrentPos() : m_reader.getCurrentPos();
}

void CXmlScanner::moveReader(int position)
{
    if (m_text != nullptr)
        m_text->setCurrentPos(position);
    else
        m_reader.setCurrentPos(position);
}

bool CXmlScanner::skipWhitespace(char& c)
{
    for (;;)
    {
        const char* at = m_window + m_windowAt;
        const char* end = m_window + m_windowLength;
        while (at < end && xmlScannerIsSpace(*at))
            ++at;
        if (at < end)
        {
            c = *at;
            m_windowAt = static_cast<int>(at - m_window) + 1;
            return true;
        }
        m_windowAt = m_windowLength;
        if (!refill())
            return false;
    }
}

template <typename Stop>
std::string_view CXmlScanner::collectRun(int start, std::string& storage, Stop stop)
{
    const char* at = m_window + m_windowAt;
    const char* end = m_window + m_windowLength;
    while (at < end && !stop(*at))
        ++at;
    m_windowAt = static_cast<int>(at - m_window);
    // A lent block reaches the end of the text, so the run ends inside it.
    if (m_text != nullptr)
        return std::string_view(m_window + start, static_cast<std::size_t>(m_windowAt - start));
    // A copied block is overwritten by the next one: the run goes to storage, across blocks.
    storage.assign(m_window + start, static_cast<std::size_t>(m_windowAt - start));
    while (at == end && refill())
    {
        at = m_window;
        end = m_window + m_windowLength;
        while (at < end && !stop(*at))
            ++at;
        storage.append(m_window, static_cast<std::size_t>(at - m_window));
        m_windowAt = static_cast<int>(at - m_window);
    }
    return storage;
}

bool CXmlScanner::readToken(std::string_view& token, std::string& storage)
{
    char c = 0;
    if (!skipWhitespace(c))
        return false;
    const int start = m_windowAt - 1;
    if (!xmlScannerIsDelimiter(c))
    {
        token = collectRun(start, storage, [](char next) {
            return xmlScannerIsDelimiter(next) || xmlScannerIsSpace(next);
        });
        return true;
    }
    if (m_text != nullptr)
    {
        token = std::string_view(m_window + start, 1);
        return true;
    }
    storage.assign(1, c);
    token = storage;
    return true;
}

bool CXmlScanner::readTagName(std::string_view& name)
{
    char c = 0;
    if (!skipWhitespace(c))
        return false;
    if (xmlScannerIsSpace(c) || c == '>' || c == '/')
    {
        putBack(1);
        name = std::string_view();
        return true;
    }
    name = collectRun(m_windowAt - 1, m_token, [](char next) {
        return xmlScannerIsSpace(next) || next == '>' || next == '/';
    });
    return true;
}

bool CXmlScanner::readAttributeValue(std::string_view& value)
{
    char quote = 0;
    do
    {
        if (!get(quote))
            return false;
    } while (quote != '"' && quote != '\'');
    value = collectRun(m_windowAt, m_value, [quote](char next) { return next == quote; });
    char c = 0;
    return get(c) && c == quote;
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
        std::string_view token;
        std::string_view second;
        if (!readToken(token, m_token))
            return false;
        if (token == "/")
        {
            if (!readToken(second, m_second))
                return false;
            if (second == ">")
            {
                selfClosing = true;
                return true;
            }
            continue;
        }
        if (token == ">")
            return true;
        if (!readToken(second, m_second) || second != "=")
            return false;
        std::string_view value;
        if (!readAttributeValue(value))
            return false;
        // Runs stand in the text itself when the reader lends it.
        if (!attributes.add(token, value, m_text != nullptr))
            return false;
    }
}

CXmlScanner::EQuick CXmlScanner::quickStartTag(std::string_view name, CAttributes& attributes,
                                               bool& selfClosing)
{
    if (m_text == nullptr || !m_text->isOk())
        return eQuickUnknown;
    const std::string_view text = m_text->peekRest();
    std::size_t at = 0;
    at = xmlScannerSkipSpace(text, at);
    // An end tag where a start tag is expected is a mismatch for any name: the full scan stops
    // right after its "<".
    if (!name.empty() && text.size() - at >= 2 && text[at] == '<' && text[at + 1] == '/')
    {
        m_text->setCurrentPos(m_text->getCurrentPos() + static_cast<int>(at + 1));
        return eQuickMismatch;
    }
    // "<", not "<!", the name, then ">" or "/>" with at least one character left after it (the
    // reader cannot be placed at the very end of its text).
    if (name.empty() || text.size() - at < name.size() + 3 || text[at] != '<' ||
        !xmlScannerNameAt(text, at + 1, name))
        return eQuickUnknown;
    at += 1 + name.size();
    // Attributes in the writer's form: white space, a name, "=" and a quoted value, each.
    while (at < text.size() && xmlScannerIsSpace(text[at]))
    {
        at = xmlScannerSkipSpace(text, at);
        const std::size_t nameStart = at;
        while (at < text.size() && !xmlScannerEndsName(text[at]))
            ++at;
        if (at == nameStart)
            break;
        const std::size_t nameEnd = at;
        if (at + 1 >= text.size() || text[at] != '=' ||
            (text[at + 1] != '"' && text[at + 1] != '\''))
            return eQuickUnknown;
        const char quote = text[at + 1];
        const std::size_t valueStart = at + 2;
        const std::size_t valueEnd = text.find(quote, valueStart);
        if (valueEnd == std::string_view::npos)
            return eQuickUnknown;
        // A repeated name fails the tag: the full scan says so.
        if (!attributes.add(text.substr(nameStart, nameEnd - nameStart),
                            text.substr(valueStart, valueEnd - valueStart), true))
            return eQuickUnknown;
        at = valueEnd + 1;
    }
    if (at < text.size() && text[at] == '>')
    {
        selfClosing = false;
        at += 1;
    }
    else if (at + 1 < text.size() && text[at] == '/' && text[at + 1] == '>')
    {
        selfClosing = true;
        at += 2;
    }
    else
    {
        return eQuickUnknown;
    }
    if (at >= text.size())
        return eQuickUnknown;
    m_text->setCurrentPos(m_text->getCurrentPos() + static_cast<int>(at));
    return eQuickMatch;
}

bool CXmlScanner::quickEndTag(std::string_view name)
{
    if (m_text == nullptr || !m_text->isOk())
        return false;
    const std::string_view text = m_text->peekRest();
    std::size_t at = 0;
    at = xmlScannerSkipSpace(text, at);
    // "</", the name, ">" and at least one character after it.
    if (name.empty() || text.size() - at < name.size() + 4 || text[at] != '<' ||
        text[at + 1] != '/' || !xmlScannerNameAt(text, at + 2, name) ||
        text[at + 2 + name.size()] != '>')
        return false;
    m_text->setCurrentPos(m_text->getCurrentPos() + static_cast<int>(at + 3 + name.size()));
    return true;
}

bool CXmlScanner::expectStartTag(std::string_view name, CAttributes& attributes, bool& selfClosing)
{
    attributes.clear();
    switch (quickStartTag(name, attributes, selfClosing))
    {
    case eQuickMatch:
        return true;
    case eQuickMismatch:
        return false;
    case eQuickUnknown:
        break;
    }
    attributes.clear();
    CScan scan(*this);
    return expectStartTagHere(name, attributes, selfClosing);
}

bool CXmlScanner::expectStartTagHere(std::string_view name, CAttributes& attributes,
                                     bool& selfClosing)
{
    attributes.clear();
    selfClosing = false;
    while (skipCommentHere())
    {
    }
    char c = 0;
    if (!get(c) || c != '<')
        return false;
    std::string_view tagName;
    if (!readTagName(tagName) || !namesMatch(tagName, name))
        return false;
    return parseAttributes(attributes, selfClosing);
}

CXmlScanner::EResult CXmlScanner::expectEndTag(std::string_view name)
{
    if (quickEndTag(name))
        return eMatch;
    CScan scan(*this);
    std::string_view token;
    if (!readToken(token, m_token))
        return eReadFailure;
    if (token != "<")
        return eBadFormat;
    char c = 0;
    if (!get(c))
        return eReadFailure;
    if (c != '/')
        return eBadFormat;
    if (!readToken(token, m_token))
        return eReadFailure;
    if (!namesMatch(token, name))
        return eBadFormat;
    if (!readToken(token, m_token))
        return eReadFailure;
    return token == ">" ? eMatch : eBadFormat;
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
    std::string_view tagName;
    if (!readTagName(tagName) || tagName != "OBJECT")
        return false;
    return skipWhitespace(c) && c == '>';
}

} // namespace SERI
