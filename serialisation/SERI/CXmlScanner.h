// The tag scanner of the XML object format: start tags with their XML attributes, end tags,
// comments, and the "OBJECT" frame of object files.
//
// The format is XML-like rather than general XML: the reader of objects only ever asks "is the
// next element the one I expect?", so the scanner matches one expected name at a time instead
// of building a tree. It reads characters from a typed reader and moves back by setting the
// reader's position, so that the values between the tags are read by the reader's own typed
// reads in place. Within one scan the characters are taken from the reader in blocks (a text
// reader lends the rest of its text in place; any other reader copies 64 characters at a
// time), and the reader is left exactly after the last character the scan consumed. Names and
// values are looked at where they stand in a lent text, and copied into reused strings
// otherwise, so scanning does not allocate per tag. Names match exactly or, at the same
// length, regardless of letter case. Every loop stops when the reader runs out, so truncated
// or garbled input ends in a mismatch, never in a hang. Owned by the thread of the streamer
// that made it.
#pragma once

#include "serialisation/BTI/ITypedReader.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace SERI
{

class CStringBufferReader;

class CXmlScanner
{
public:
    // The XML attributes of one start tag, names in upper case, in the order given. An
    // attribute scanned from a lent text stays where it stands in that text (its name too, when
    // already in upper case); others are copied into entries reused across tags.
    class CAttributes
    {
    public:
        void clear() { m_count = 0; }
        // The value of the attribute with this upper-case name, null when absent. It lasts until
        // the next tag is scanned.
        const std::string_view* value(std::string_view upperName) const
        {
            for (std::size_t i = 0; i < m_count; ++i)
                if (m_entries[i].name == upperName)
                    return &m_entries[i].value;
            return nullptr;
        }
        // The same value as a string, null when absent.
        const std::string* find(std::string_view upperName) const;
        bool empty() const { return m_count == 0; }
        // The name is stored in upper case. False when that name is there already. A lent name
        // and value are kept in place: their text must outlast the attributes' use.
        bool add(std::string_view name, std::string_view text, bool lent = false);

    private:
        struct SEntry
        {
            // In place, or in the copies below.
            std::string_view name;
            std::string_view value;
            bool nameCopied = false;
            bool valueCopied = false;
            std::string nameCopy;
            std::string valueCopy;
            // find's string.
            mutable std::string text;
        };
        std::vector<SEntry> m_entries;
        std::size_t m_count = 0;
    };

    enum EResult
    {
        eMatch,
        // The data did not have the expected structure.
        eBadFormat,
        // The reader ran out (or failed) before the tag was complete.
        eReadFailure
    };

    explicit CXmlScanner(BTI::ITypedReader& reader);
    CXmlScanner(const CXmlScanner&) = delete;
    CXmlScanner& operator=(const CXmlScanner&) = delete;

    // Skips comments, then reads "<", the tag name, which must match name, and the tag's XML
    // attributes up to ">" or "/>". A tag that does not match leaves characters consumed: the
    // caller moves the reader back when the element was optional.
    bool expectStartTag(std::string_view name, CAttributes& attributes, bool& selfClosing);
    // "<", "/", the name and ">", white space allowed before each token; no comments.
    EResult expectEndTag(std::string_view name);
    // Skips one comment "<!-- ... -->" after white space; false when there is none. Consumes
    // what it had to look at, except a "<" that does not start one.
    bool skipComment();

    // The frame of object files: an optional processing instruction, comments, then the start
    // tag "OBJECT" in any letter case (its XML attributes ignored).
    bool readObjectStart();
    // "</OBJECT>" exactly, white space allowed around the name.
    bool readObjectEnd();

    // Equal, or of the same length and equal in lower case.
    static bool namesMatch(std::string_view name, std::string_view expected);
    // The leading decimal number of an XML attribute value: white space skipped, a sign, digits
    // up to the first other character; 0 without digits, clamped to 32 bits.
    static int32_t toNumber(std::string_view text);

private:
    class CScan;

    bool get(char& c)
    {
        if (m_windowAt == m_windowLength && !refill())
            return false;
        c = m_window[m_windowAt++];
        return true;
    }
    bool refill();
    void putBack(int count);
    // The reader's position and moving it, straight to the text reader when there is one.
    int readerPosition();
    void moveReader(int position);
    // The plain forms "<name>", "<name/>" and "</name>" with the exact name, start tags with
    // attributes as the writer spaces them (name="value"), read straight from a lent text, and
    // an end tag where a start tag is expected, which matches no name. Unknown (nothing
    // consumed, attributes to be cleared) leaves every other form to the full scan.
    enum EQuick
    {
        eQuickMatch,
        // Left where the full scan would leave it.
        eQuickMismatch,
        eQuickUnknown
    };
    EQuick quickStartTag(std::string_view name, CAttributes& attributes, bool& selfClosing);
    bool quickEndTag(std::string_view name);
    // The scans themselves, inside a public operation.
    bool skipCommentHere();
    bool expectStartTagHere(std::string_view name, CAttributes& attributes, bool& selfClosing);
    bool skipWhitespace(char& c);
    // The run that starts at window index start (already consumed) and goes up to the first
    // character for which stop is true (left unread) or the end. It stands in the lent text, or
    // in storage when the reader copies.
    template <typename Stop>
    std::string_view collectRun(int start, std::string& storage, Stop stop);
    bool readToken(std::string_view& token, std::string& storage);
    bool readTagName(std::string_view& name);
    bool readAttributeValue(std::string_view& value);
    bool parseAttributes(CAttributes& attributes, bool& selfClosing);

    BTI::ITypedReader& m_reader;
    // The text reader behind m_reader when there is one: it lends its characters in place.
    CStringBufferReader* m_text = nullptr;
    // The block of characters being scanned: it starts at the reader position windowStart,
    // and the reader itself stands at its end. It is the lent text or m_copy.
    const char* m_window = m_copy;
    char m_copy[64];
    int m_windowStart = 0;
    int m_windowLength = 0;
    int m_windowAt = 0;
    // Where runs are copied when the reader does not lend its text.
    std::string m_token;
    std::string m_second;
    std::string m_value;
};

} // namespace SERI
