// The sewing window's look templates as the catalogue writes them, and the reader of the looks'
// notation (see the header). The reader runs once per look while the layout is first made, so it
// favours plain code over speed; what it reads is kept in the layouts' process-wide store of
// texts.
#include "ui_sewing_screen/UICKR7/CUIWinSewingLooks.h"

#include "serialisation/TCSI/assertionFailed.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingBitmaps.h"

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
    std::vector<const char*> bitmaps;
    const char* text = nullptr;
    // The highest picture number the notation named, to check the arguments against.
    size_t named = 0;
    bool textNamed = false;
};

class CReader
{
public:
    CReader(const char* notation, SOpen* open) : m_text(notation), m_open(open) {}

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
        if (take("rgb("))
        {
            const int r = integer();
            expect(',');
            const int g = integer();
            expect(',');
            const int b = integer();
            expect(')');
            return rgb(r, g, b);
        }
        if (take("565:"))
        {
            const std::string digits = word();
            char* end = nullptr;
            const unsigned long value = std::strtoul(digits.c_str(), &end, 16);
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
        if (take("(none)"))
            return noColour();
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
        while (!atEnd() && peek() != '(')
            ++m_at;
        const std::string_view name(m_text + start, m_at - start);
        if (name == "null")
            return nullptr;
        if (m_open && (name == "B" || name == "B1" || name == "B2" || name == "B3"))
        {
            const size_t index = name.size() == 1 ? 0 : static_cast<size_t>(name[1] - '1');
            m_open->named = std::max(m_open->named, index + 1);
            TCSI_ASSERT_TEXT(index < m_open->bitmaps.size(),
                             "sewing look template given too few pictures");
            return m_open->bitmaps[index];
        }
        const char* kept = keptText(name);
        TCSI_ASSERT_TEXT(CUIWinSewingBitmaps::findFactory(kept) != nullptr,
                         "sewing look names a picture the window does not have");
        return kept;
    }

    const char* textLiteral()
    {
        expect('\'');
        const size_t start = m_at;
        while (!atEnd() && peek() != '\'')
            ++m_at;
        const std::string_view literal(m_text + start, m_at - start);
        expect('\'');
        if (m_open && literal == "T")
        {
            m_open->textNamed = true;
            TCSI_ASSERT_TEXT(m_open->text != nullptr, "sewing look template given no text");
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
        TCSI_FAIL((std::string("sewing look notation: ") + what + " at \"" + (m_text + m_at) +
                   "\" of \"" + m_text + "\"")
                      .c_str());
        std::abort();
    }

    const char* m_text;
    SOpen* m_open;
    size_t m_at = 0;
};

} // namespace

const std::vector<CUIWinSewingLooks::STemplate>& CUIWinSewingLooks::getTemplates()
{
    static const std::vector<STemplate> templates{
        {"LookPlain", 224, "s0:k1"},
        {"LookIcon", 82, "s0:k1 FB=bmp:B(1,0,1,0,0)"},
        {"LookModelIconButton", 26,
         "s0:k4 MB=bmp:B1(1,0,1,0,0) | s2:k6 fill=rgb(128,255,255) MB=bmp:B2(1,0,1,0,0)"},
        {"LookBlueModelTextCellButton", 24,
         "s0:k4 fill=rgb(145,205,229) MT=0/(2,2,0,1,1)/c(0,0,0)/font2 MB=bmp:null(1,0,0,13,0) | "
         "s1:FB=bmp:B(0,2,0,2,0) | "
         "s2:k6 fill=rgb(128,255,255) MT=0/(2,2,0,1,1)/c(0,0,0)/font2 MB=bmp:null(1,0,0,15,0)"},
        {"LookGreyIconButton", 21,
         "s0:k4 fill=rgb(164,164,164) FB=bmp:B(1,0,1,0,0) | s2:k6 fill=rgb(128,255,255)"},
        {"LookYellow", 17, "s0:k1 fill=565:0xffe0"},
        {"LookSilverTextButton", 16,
         "s0:k4 fill=565:0xc618 FT='T'/(1,0,1,0,1)/c(0,0,0)/font2 | "
         "s2:k6 fill=rgb(128,255,255) FT='T'/(1,0,1,0,1)/c(0,0,0)/font2"},
        {"LookSilverModelIconButton", 15,
         "s0:k4 fill=565:0xc618 MB=bmp:B1(1,0,1,0,0) | "
         "s2:k6 fill=rgb(128,255,255) MB=bmp:B2(1,0,1,0,0)"},
        {"LookBlueModelIconButton", 14,
         "s0:k4 fill=rgb(145,205,229) MB=bmp:B1(1,0,1,0,0) | s1:MB=bmp:B2(1,0,1,0,0) | "
         "s2:k6 fill=rgb(128,255,255) MB=bmp:B3(1,0,1,0,0)"},
        {"LookPinkModelIconButton", 14,
         "s0:k4 fill=rgb(255,153,187) MB=bmp:B1(1,0,1,0,0) | s1:MB=bmp:B2(1,0,1,0,0) | "
         "s2:k6 fill=rgb(128,255,255) MB=bmp:B3(1,0,1,0,0)"},
        {"LookDarkGrey", 13, "s0:k2 fill=rgb(128,128,128)"},
        {"LookBlueModelTextButtonSelectable", 12,
         "s0:k4 fill=rgb(145,205,229) MT=0/(2,2,0,1,1)/c(0,0,0)/font2 | "
         "s2:k6 fill=rgb(128,255,255) MT=0/(2,2,0,1,1)/c(0,0,0)/font2 | "
         "s3:k4 fill=rgb(145,205,229) MT=0/(2,2,0,1,1)/c(0,0,0)/font2"},
        {"LookBlueModelTextCellButtonBold", 12,
         "s0:k4 fill=rgb(145,205,229) MT=0/(2,2,0,1,1)/c(0,0,0)/font2 | "
         "s1:FB=bmp:B(0,2,0,2,0) | s2:k6 fill=rgb(128,255,255) MT=0/(2,2,0,1,1)/c(0,0,0)/font3"},
        {"LookBeigeModelTextButton", 12,
         "s0:k4 fill=rgb(221,221,187) MT=0/(2,3,0,2,1)/c(0,0,0)/font2 | "
         "s2:k6 fill=rgb(128,255,255) MT=0/(2,3,0,2,1)/c(0,0,0)/font3"},
        {"LookBeigeModelTextCellButton", 11,
         "s0:k4 fill=rgb(221,221,187) MT=0/(2,2,0,1,1)/c(0,0,0)/font2 | "
         "s1:FB=bmp:B(0,2,0,2,0) | s2:k6 fill=rgb(128,255,255) MT=0/(2,2,0,1,1)/c(0,0,0)/font3"},
        {"LookBeigeModelTextLeftButton", 11,
         "s0:k4 fill=rgb(221,221,187) MT=0/(0,3,0,1,1)/c(0,0,0)/font3 | "
         "s2:k6 fill=rgb(128,255,255) MT=0/(0,3,0,1,1)/c(0,0,0)/font3"},
        {"LookBlueModelTextIconCellButton", 11,
         "s0:k4 fill=rgb(145,205,229) MT=0/(2,2,0,1,1)/c(0,0,0)/font2 FB=bmp:B1(2,2,2,2,0) "
         "MB=bmp:null(0,3,2,4,0) | s1:FB=bmp:B2(0,2,0,2,0) | "
         "s2:k6 fill=rgb(128,255,255) MT=0/(2,2,0,1,1)/c(0,0,0)/font3 MB=bmp:null(1,0,0,15,0)"},
        {"LookPressedFrame", 10, "s0:k1 | s2:k2 frame=rgb(68,68,68)"},
        {"LookFramed", 10, "s0:k7 frame=rgb(128,128,128)"},
        {"LookBeigeTextButton", 10,
         "s0:k4 fill=rgb(221,221,187) FT='T'/(1,0,1,0,1)/c(0,0,0)/font3 | "
         "s2:k6 fill=rgb(128,255,255) FT='T'/(1,0,1,0,1)/c(0,0,0)/font3"},
        {"LookBeigeTextCellButton", 10,
         "s0:k4 fill=rgb(221,221,187) FT='T'/(2,2,0,1,1)/c(0,0,0)/font2 MB=bmp:null(1,0,0,13,0) | "
         "s1:FB=bmp:B(0,2,0,2,0) | "
         "s2:k6 fill=rgb(128,255,255) FT='T'/(2,2,0,1,1)/c(0,0,0)/font3 MB=bmp:null(1,0,0,15,0)"},
        {"LookTextButton", 9,
         "s0:k4 FT='T'/(1,0,1,0,1)/c(0,0,0)/font2 | "
         "s2:k6 fill=rgb(128,255,255) FT='T'/(1,0,1,0,1)/c(0,0,0)/font2"},
        {"LookIconButton", 8,
         "s0:k4 FB=bmp:B1(1,0,1,0,0) | s2:k6 fill=rgb(128,255,255) FB=bmp:B2(1,0,1,0,0)"},
        {"LookSilverIconButton", 8,
         "s0:k4 fill=565:0xc618 FB=bmp:B(1,0,1,0,0) | s2:k6 fill=rgb(128,255,255)"},
        {"LookModelTextButton", 8,
         "s0:k4 MT=0/(1,0,1,0,1)/c(0,0,0)/font3 | "
         "s2:k6 fill=rgb(128,255,255) MT=0/(1,0,1,0,1)/c(0,0,0)/font3"},
        {"LookGreyIcon", 7,
         "s0:k4 fill=rgb(164,164,164) FB=bmp:B1(1,0,1,0,0) | "
         "s2:k4 fill=rgb(164,164,164) FB=bmp:B2(1,0,1,0,0)"},
        {"LookGreyIconButtonKeepIcon", 5,
         "s0:k4 fill=rgb(164,164,164) FB=bmp:B1(1,0,1,0,0) | "
         "s2:k6 fill=rgb(128,255,255) FB=bmp:B2(1,0,1,0,0)"},
        {"LookIconTopLeft", 5, "s0:k1 FB=bmp:B(0,0,0,0,0)"},
        {"LookModelText", 4,
         "s0:k1 MT=0/(1,0,1,0,1)/c(0,0,0)/font2 | s2:k1 MT=0/(1,0,1,0,1)/c(0,0,255)/font2"},
        {"LookModelIconButtonPressedText", 4,
         "s0:k4 MB=bmp:B1(1,0,1,0,0) | "
         "s2:k6 fill=rgb(128,255,255) MT=0/(2,5,1,0,1)/c(0,0,255)/font2 MB=bmp:B2(1,0,1,0,0)"},
        {"LookBeigeButton", 4, "s0:k4 fill=rgb(221,221,187) | s2:k6 fill=rgb(128,255,255)"},
        {"LookIconBottomLeft", 4, "s0:k1 FB=bmp:B(0,0,2,0,0)"},
        {"LookModelTextModelIcon", 4,
         "s0:k1 MT=0/(1,0,0,0,1)/c(0,0,255)/font3 MB=bmp:B(1,0,2,0,0)"},
        {"LookIconTop", 4, "s0:k1 FB=bmp:B(1,0,0,0,0)"},
        {"LookSilverModelIconButtonShrink", 4,
         "s0:k4 fill=565:0xc618 MB=bmp:B1(1,0,1,0,1) | "
         "s2:k6 fill=rgb(128,255,255) MB=bmp:B2(1,0,1,0,1)"},
        {"LookModelIcon", 4, "s0:k1 MB=bmp:B(1,0,1,0,0)"},
    };
    return templates;
}

SLook CUIWinSewingLooks::look(const char* templateName, std::initializer_list<const char*> bitmaps,
                              const char* text)
{
    for (const STemplate& entry : getTemplates())
    {
        if (std::strcmp(entry.name, templateName) != 0)
            continue;
        SOpen open;
        open.bitmaps.assign(bitmaps.begin(), bitmaps.end());
        open.text = text;
        for (const char* name : open.bitmaps)
            TCSI_ASSERT_TEXT(name == nullptr || CUIWinSewingBitmaps::findFactory(name) != nullptr,
                             "sewing look given a picture the window does not have");
        SLook look = CReader(entry.notation, &open).read();
        TCSI_ASSERT_TEXT(open.named == open.bitmaps.size(),
                         "sewing look template given more pictures than it shows");
        TCSI_ASSERT_TEXT(open.textNamed == (text != nullptr),
                         "sewing look template given a text it does not show");
        return look;
    }
    TCSI_FAIL((std::string("no sewing look template ") + templateName).c_str());
    return {};
}

SLook CUIWinSewingLooks::custom(const char* notation)
{
    return CReader(notation, nullptr).read();
}

} // namespace UICKR7
