// The reader of the windows' look notation and the catalogue of a window's templates (see the
// header). The reader runs once per look while a layout is first made, so it favours plain code
// over speed; what it reads is kept in the layouts' process-wide store of texts.
#include "ui_app/UICKR7/CWindowLooks.h"

#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace UICKR7
{

namespace
{

// What a template leaves open: its pictures B1 to B3 and its text.
struct SOpen
{
    // In the order given, so index 0 is what the notation calls B or B1.
    std::vector<const char*> bitmaps;
    const char* text = nullptr;
    // The highest picture number the notation named, to check the arguments against.
    size_t named = 0;
    bool textNamed = false;
};

// Reads a notation in one pass from left to right, with m_at as the single cursor. take moves it
// only on a match, so alternatives can be tried in turn; expect demands its character. A failure
// ends in report, which does not return, so no caller has to handle a half-read look. Without an
// SOpen, B and 'T' are ordinary names and texts.
class CReader
{
public:
    CReader(const char* notation, SOpen* open, const char* window, CWindowLooks::PictureCheck has)
        : m_text(notation), m_open(open), m_window(window), m_has(has)
    {
    }

    // For "s0:k4 | s2:k6" the first round reads state 0 with kind 4, stops at the bar and steps
    // over it; the second reads state 2 with kind 6 and ends at the terminator. At least one state
    // is required, and a bar at the end fails because another 's' must follow.
    SLook read()
    {
        SLook look;
        for (;;)
        {
            skipSpaces();
            expect('s');
            const int state = integer();
            expect(':');
            SAspect aspect(state);
            // The first setting has to follow the colon directly, since spaces are skipped only
            // after a setting.
            while (!atEnd() && peek() != '|')
            {
                setting(aspect);
                skipSpaces();
            }
            look.push_back(aspect);
            if (atEnd())
                break;
            expect('|');
        }
        return look;
    }

private:
    void setting(SAspect& aspect)
    {
        if (take("k"))
            aspect.kind = integer();
        else if (take("fill="))
            aspect.fill(colour());
        else if (take("frame="))
            aspect.frame(colour());
        else if (take("FB=bmp:"))
        {
            // Read into a local first: C++ leaves the order of argument evaluation open, and both
            // calls move the same cursor.
            const char* name = bitmapName();
            aspect.bitmap(name, placement());
        }
        else if (take("MB=bmp:"))
        {
            const char* name = bitmapName();
            aspect.modelBitmap(name, placement());
        }
        else if (take("FT="))
        {
            const char* literal = textLiteral();
            expect('/');
            const UIF::CUIFPlacement where = placement();
            expect('/');
            const SColour colour = textColour();
            expect('/');
            aspect.text(literal, where, colour, font());
        }
        else if (take("MT=0/"))
        {
            const UIF::CUIFPlacement where = placement();
            expect('/');
            const SColour colour = textColour();
            expect('/');
            aspect.modelText(where, colour, font());
        }
        else
            fail("an unknown setting");
    }

    SColour colour()
    {
        if (take("rgb"))
            return triplet();
        if (take("565:"))
        {
            const std::string digits = word();
            char* end = nullptr;
            const unsigned long value = std::strtoul(digits.c_str(), &end, 16);
            // The whole word must be hexadecimal: 0xffe0 gives 65504, while 0xffg0 stops at the g.
            // A number too large for strtoul comes back as its maximum and fails the range test.
            if (digits.empty() || *end != '\0' || value > 0xFFFF)
                fail("a bad RGB565 value");
            return rgb565(static_cast<uint16_t>(value));
        }
        fail("a bad colour");
        return {};
    }

    SColour textColour()
    {
        expect('c');
        // Tried before the triplet, which would take the bracket and then fail on the missing
        // number.
        if (take("(none)"))
            return noColour();
        return triplet();
    }

    // "(r,g,b)".
    SColour triplet()
    {
        expect('(');
        const int r = integer();
        expect(',');
        const int g = integer();
        expect(',');
        const int b = integer();
        expect(')');
        return rgb(r, g, b);
    }

    int font()
    {
        if (!take("font"))
            fail("no font");
        return integer();
    }

    // A picture's name up to its placement: null, an open picture of a template, or a name of
    // the window's bitmaps.
    const char* bitmapName()
    {
        const size_t start = m_at;
        // Stops on the bracket without taking it, as placement expects it next.
        while (!atEnd() && peek() != '(')
            ++m_at;
        const std::string_view name(m_text + start, m_at - start);
        if (name == "null")
            return nullptr;
        if (m_open && (name == "B" || name == "B1" || name == "B2" || name == "B3"))
        {
            // B3 gives index 2 and raises named to at least 3; a plain B gives index 0.
            const size_t index = name.size() == 1 ? 0 : static_cast<size_t>(name[1] - '1');
            m_open->named = std::max(m_open->named, index + 1);
            if (index >= m_open->bitmaps.size())
                report("look template given too few pictures");
            return m_open->bitmaps[index];
        }
        // The name is a slice of the notation with no terminator of its own; the check needs the
        // terminated copy.
        const char* kept = keptText(name);
        if (!m_has(kept))
            report("look names a picture the window does not have");
        return kept;
    }

    const char* textLiteral()
    {
        expect('\'');
        const size_t start = m_at;
        // There is no escape for a quote, so a literal ends at the next one; two quotes in a row
        // give an empty text.
        while (!atEnd() && peek() != '\'')
            ++m_at;
        const std::string_view literal(m_text + start, m_at - start);
        expect('\'');
        if (m_open && literal == "T")
        {
            m_open->textNamed = true;
            if (m_open->text == nullptr)
                report("look template given no text");
            // The caller's pointer goes into the look as it is, not through keptText, so the text
            // must outlive the look.
            return m_open->text;
        }
        return keptText(literal);
    }

    UIF::CUIFPlacement placement()
    {
        expect('(');
        const int h = integer();
        expect(',');
        const int ho = integer();
        expect(',');
        const int v = integer();
        expect(',');
        const int vo = integer();
        expect(',');
        const int s = integer();
        expect(')');
        return place(h, static_cast<int16_t>(ho), v, static_cast<int16_t>(vo), s != 0);
    }

    int integer()
    {
        const size_t start = m_at;
        if (!atEnd() && peek() == '-')
            ++m_at;
        while (!atEnd() && std::isdigit(static_cast<unsigned char>(peek())))
            ++m_at;
        // Rejects both no digits at all and a minus sign standing alone, which atoi would turn
        // into 0.
        if (m_at == start || (m_at == start + 1 && m_text[start] == '-'))
            fail("a number");
        return std::atoi(std::string(m_text + start, m_at - start).c_str());
    }

    std::string word()
    {
        const size_t start = m_at;
        while (!atEnd() && std::isalnum(static_cast<unsigned char>(peek())))
            ++m_at;
        return std::string(m_text + start, m_at - start);
    }

    bool take(const char* token)
    {
        const size_t length = std::strlen(token);
        // strncmp stops at the notation's terminator, so a token longer than what is left simply
        // does not match.
        if (std::strncmp(m_text + m_at, token, length) != 0)
            return false;
        m_at += length;
        return true;
    }
    void expect(char c)
    {
        if (atEnd() || peek() != c)
            fail("an unexpected character");
        ++m_at;
    }
    void skipSpaces()
    {
        while (!atEnd() && peek() == ' ')
            ++m_at;
    }
    char peek() const { return m_text[m_at]; }
    bool atEnd() const { return m_text[m_at] == '\0'; }

    [[noreturn]] void fail(const char* what) const
    {
        report((std::string("look notation: ") + what + " at \"" + (m_text + m_at) + "\" of \"" +
                m_text + "\"")
                   .c_str());
    }
    [[noreturn]] void report(const char* what) const
    {
        TCSI_FAIL((std::string(m_window) + " " + what).c_str());
        // Keeps the promise not to return even where TCSI_FAIL comes back.
        std::abort();
    }

    const char* m_text;
    SOpen* m_open;
    const char* m_window;
    CWindowLooks::PictureCheck m_has;
    size_t m_at = 0;
};

} // namespace

CWindowLooks::CWindowLooks(const char* window, const std::vector<STemplate>& templates,
                           PictureCheck has)
    : m_window(window), m_templates(templates), m_has(has)
{
}

SLook CWindowLooks::look(const char* templateName, std::initializer_list<const char*> bitmaps,
                         const char* text) const
{
    const std::string window(m_window);
    for (const STemplate& entry : m_templates)
    {
        if (std::strcmp(entry.name, templateName) != 0)
            continue;
        SOpen open;
        open.bitmaps.assign(bitmaps.begin(), bitmaps.end());
        open.text = text;
        // The reader hands out open pictures without checking them, so they are checked here. Null
        // is allowed and gives a slot with no provider.
        for (const char* name : open.bitmaps)
            TCSI_ASSERT_TEXT(name == nullptr || m_has(name),
                             (window + " look given a picture the window does not have").c_str());
        SLook look = CReader(entry.notation, &open, m_window, m_has).read();
        // Too few pictures were already reported while reading, so a difference here means extras:
        // a template naming B1 and B2 but given three has 2 against 3.
        TCSI_ASSERT_TEXT(open.named == open.bitmaps.size(),
                         (window + " look template given more pictures than it shows").c_str());
        // A 'T' without a text was likewise caught by the reader; what remains is a text for a
        // template that has no 'T'.
        TCSI_ASSERT_TEXT(open.textNamed == (text != nullptr),
                         (window + " look template given a text it does not show").c_str());
        return look;
    }
    TCSI_FAIL((std::string("no ") + window + " look template " + templateName).c_str());
    return {};
}

SLook CWindowLooks::custom(const char* notation) const
{
    return CReader(notation, nullptr, m_window, m_has).read();
}

} // namespace UICKR7
