// The service window's look families as the catalogue writes them, and the reader of the look
// column (see the header). The reader runs once per look while the layout is first made, so it
// favours plain code and exact failures over speed: the first thing it cannot take ends the read
// with the widget, the place and the reason.
#include "ui_service_screen/UICKR7/CUIWinServiceLooks.h"

#include "serialisation/TCSI/assertionFailed.h"
#include "ui_framework/UIF/CUIFVisualLook.h"
#include "ui_service_screen/UICKR7/CUIWinServiceBitmaps.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

namespace UICKR7
{

// Named, as other sources of the window are built in one unit with this one.
namespace ServiceLooks
{

// An entry of the table readColour searches for an exact name. A name must consist of letters,
// digits and hyphens, as token() stops at anything else, and must not begin with a digit, as that
// is read as a red, green, blue triplet.
struct SNamedColour
{
    const char* name;
    SColour colour;
};

// The colours the looks name; yellow and silver are RGB565 values, the others 8-bit triplets.
const SNamedColour NamedColours[] = {
    {"yellow", rgb565(0xFFE0)},       {"silver", rgb565(0xC618)},
    {"cyan", rgb(0, 255, 255)},       {"pale-cyan", rgb(128, 255, 255)},
    {"cream", rgb(255, 255, 128)},    {"title-blue", rgb(102, 153, 255)},
    {"text-blue", rgb(34, 106, 255)}, {"blue", rgb(0, 0, 255)},
    {"black", rgb(0, 0, 0)},          {"white", rgb(255, 255, 255)},
    {"mid-grey", rgb(128, 128, 128)}, {"dark-grey", rgb(98, 98, 98)},
    {"green", rgb(0, 255, 0)},        {"dark-green", rgb(0, 128, 0)},
    {"red", rgb(255, 0, 0)},          {"orange", rgb(255, 128, 0)},
    {"salmon", rgb(255, 128, 128)},   {"pink", rgb(255, 153, 187)},
    {"violet", rgb(252, 143, 243)},   {"sky-blue", rgb(41, 228, 250)},
    {"sea-green", rgb(0, 174, 87)},   {"crimson", rgb(206, 0, 103)},
    {"olive", rgb(128, 128, 64)},     {"light-grey", rgb(164, 164, 164)},
};

// What a family leaves open, and whether its notation used it.
struct SOpen
{
    // Null while the widget's column gives none. The reader hands a null on into the look without
    // complaint, so readFamily compares these pointers with the flags below once the read is done.
    const char* text = nullptr;
    const char* bitmap = nullptr;
    const char* second = nullptr;
    // Set when the notation asks for the text, whether or not there is one; that tells a missing
    // text from one the family has no place for.
    bool textUsed = false;
    bool bitmapUsed = false;
    bool secondUsed = false;
};

// One read of a look column. Every step returns false once the read has failed; the first
// failure is kept.
class CReader
{
public:
    // Keeps a view of the text, not a copy, so the characters must outlive the reader. A null open
    // means a column in the compact form: T, B and B2 are then refused as a missing text or
    // picture.
    CReader(std::string_view text, SOpen* open) : m_text(text), m_open(open) {}

    // Appends one aspect per state to look, which must come in empty, as takeGreyed expects N at
    // index 0. States read before a failure stay in look, so the caller has to clear it. Position
    // and error are not reset, so a reader serves one read.
    bool read(SLook& look)
    {
        int last = -1;
        do
        {
            skipSpaces();
            const size_t at = m_at;
            int state = -1;
            if (!stateLetter(state))
                return false;
            // The letters' indices must rise: N (0) then P (2) passes, while P then D (1) fails,
            // and so does a second P.
            if (state <= last)
                return failAt(at, "a state out of the order N, D, P, S or given twice");
            last = state;
            SAspect aspect(state);
            bool greyed = false;
            // Whether the state is greyed is known only after its last item, so the check against
            // N and the choice of the derivation follow the items.
            if (!items(aspect, greyed))
                return false;
            if (greyed && !takeGreyed(look, aspect, at))
                return false;
            // D is asked for right after N's kind and colours, or, to show a greyed copy of
            // N's picture, after N's texts and fixed picture.
            if (state == UIF::eVisualDisabled)
                aspect.derivedFromNormal(greyed ? EDisabledDerivation::eBeforeModelBitmap
                                                : EDisabledDerivation::eBeforeItems);
            // The state joins the look only now, so takeGreyed has seen just the states before it.
            look.push_back(aspect);
            skipSpaces();
        } while (take(";"));
        // The loop ends at the first character that is not a semicolon, so whatever is left here
        // follows a complete item, as after a forgotten comma. A trailing semicolon fails earlier,
        // as stateLetter finds no state behind it.
        if (!atEnd())
            return fail("an unexpected character");
        return true;
    }

    const std::string& error() const { return m_error; }

private:
    // Turns the letter into its index in Letters, which read() uses directly as the framework's
    // visual state, so the order of the letters must match the values of the states. The colon
    // must follow at once: "P:" gives 2, "P :" fails.
    bool stateLetter(int& state)
    {
        static const char Letters[] = "NDPS";
        const char* found = atEnd() ? nullptr : std::strchr(Letters, peek());
        // strchr also finds the zero that ends Letters, so without the test of *found a zero
        // character in the text would pass as a state.
        if (!found || *found == '\0' || m_at + 1 >= m_text.size() || m_text[m_at + 1] != ':')
            return fail("no state (N:, D:, P: or S:)");
        state = static_cast<int>(found - Letters);
        m_at += 2;
        return true;
    }

    // The items of one state, up to the semicolon or the end.
    bool items(SAspect& aspect, bool& greyed)
    {
        do
        {
            skipSpaces();
            if (!item(aspect, greyed))
                return false;
            skipSpaces();
        } while (take(","));
        return true;
    }

    bool item(SAspect& aspect, bool& greyed)
    {
        const size_t at = m_at;
        // The kind is matched by hand because word() would refuse the k: in k7 the digit counts as
        // part of the same word.
        if (peek() == 'k' && m_at + 1 < m_text.size() &&
            std::isdigit(static_cast<unsigned char>(m_text[m_at + 1])))
        {
            ++m_at;
            int kind = 0;
            if (!number(kind, 8, "kind"))
                return false;
            // A negative kind means none was given yet, so k0 counts as given and a later kind is
            // refused.
            if (aspect.kind >= 0)
                return failAt(at, "a second kind");
            aspect.kind = kind;
            return true;
        }
        if (word("fill"))
            return colourItem(aspect.fillColour, at);
        if (word("frame"))
            return colourItem(aspect.frameColour, at);
        if (word("model"))
        {
            skipSpaces();
            if (word("bitmap"))
                return bitmapItem(aspect.modelBitmapSlot, greyed, true, at);
            // The model's text and the fixed text fill separate slots, so a state may have both,
            // as N of the value field does; only a second one for the same slot is refused.
            if (word("text"))
                return textItem(aspect.modelTextSlot, false, at);
            return fail("model followed by neither bitmap nor text");
        }
        if (word("bitmap"))
            return bitmapItem(aspect.fixedBitmap, greyed, false, at);
        if (word("text"))
            return textItem(aspect.fixedText, true, at);
        return fail("an unknown item");
    }

    bool colourItem(SColour& colour, size_t at)
    {
        if (colour.isSet())
            return failAt(at, "a colour given twice");
        skipSpaces();
        return readColour(colour);
    }

    // A triplet takes no spaces: in "228,228,228, text" the third number ends at the comma, which
    // stays for items() as the separator, while "228, 228" fails with no number for the green.
    bool readColour(SColour& colour)
    {
        if (!atEnd() && std::isdigit(static_cast<unsigned char>(peek())))
        {
            int r = 0, g = 0, b = 0;
            if (!number(r, 255, "red") || !expect(',') || !number(g, 255, "green") ||
                !expect(',') || !number(b, 255, "blue"))
                return false;
            colour = rgb(r, g, b);
            return true;
        }
        const std::string_view name = token();
        for (const SNamedColour& named : NamedColours)
            if (name == named.name)
            {
                colour = named.colour;
                return true;
            }
        // token() has already passed the name; stepping back makes the failure quote it from its
        // first letter.
        m_at -= name.size();
        return fail("an unknown colour");
    }

    bool bitmapItem(SBitmap& slot, bool& greyed, bool model, size_t at)
    {
        if (slot.set)
            return failAt(at, model ? "a second model bitmap" : "a second bitmap");
        skipSpaces();
        const char* name = nullptr;
        if (!picture(name))
            return false;
        skipSpaces();
        UIF::CUIFPlacement where;
        if (!placement(where))
            return false;
        // The slot counts as set even when the name is null, so "bitmap none" also rules out a
        // second bitmap in the state.
        slot = {true, name, where};
        skipSpaces();
        if (word("greyed"))
        {
            if (model)
                return failAt(at, "a greyed model bitmap: the disabled face never copies one");
            greyed = true;
        }
        return true;
    }

    // A picture in backticks, none, or an open picture of a family.
    bool picture(const char*& name)
    {
        if (word("none"))
        {
            name = nullptr;
            return true;
        }
        if (m_open)
        {
            // B2 and B cannot be confused, as word() refuses B when a 2 follows. Pictures taken
            // here are not looked up: readFamily does that before it starts the reader.
            if (word("B2"))
            {
                m_open->secondUsed = true;
                name = m_open->second;
                return true;
            }
            if (word("B"))
            {
                m_open->bitmapUsed = true;
                name = m_open->bitmap;
                return true;
            }
        }
        const size_t at = m_at;
        std::string_view quoted;
        // enclosed() is false both when the backtick is missing and when it is not closed. In the
        // second case it has recorded its own failure, which this one does not replace.
        if (!enclosed('`', quoted))
            return fail("no picture (a name in backticks or none)");
        // The view is a slice of the column without an ending zero, so the lookup needs a string
        // of its own. That string is gone after the statement, which is why the look gets the
        // pointer from keptText instead.
        if (CUIWinServiceBitmaps::findFactory(std::string(quoted).c_str()) == nullptr)
            return failAt(at, "a picture the window does not have");
        name = keptText(quoted);
        return true;
    }

    // Reads, in this fixed order, the literal (fixed texts only), placement, colour and font. For
    // example, text "2" L5/M+ text-blue f3 gives the literal 2, alignments 0 and 1 with offsets 5
    // and 0, shrink on, the colour 34,106,255 and font 3.
    bool textItem(SText& slot, bool fixed, size_t at)
    {
        if (slot.set)
            return failAt(at, fixed ? "a second text" : "a second model text");
        skipSpaces();
        const char* literal = nullptr;
        if (fixed)
        {
            std::string_view quoted;
            if (m_open && word("T"))
            {
                m_open->textUsed = true;
                literal = m_open->text;
            }
            else if (enclosed('"', quoted))
                literal = keptText(quoted);
            else
                return fail("no text (a literal in double quotes)");
            skipSpaces();
        }
        UIF::CUIFPlacement where;
        SColour colour;
        int font = 0;
        if (!placement(where))
            return false;
        skipSpaces();
        if (!readColour(colour))
            return false;
        skipSpaces();
        if (!fontIndex(font))
            return false;
        slot = {true, literal, where, colour, font};
        return true;
    }

    // The fonts the looks use: f2 the regular one, f3 the bold one.
    bool fontIndex(int& font)
    {
        if (!take("f"))
            return fail("no font (f2 or f3)");
        const size_t at = m_at;
        // The maximum refuses f4 and above; f0 and f1 pass it and are refused by the test after
        // it.
        if (!number(font, 3, "font"))
            return false;
        if (font < 2)
            return failAt(at, "a font other than f2 and f3");
        return true;
    }

    bool placement(UIF::CUIFPlacement& where)
    {
        int h = 0, v = 0;
        int hOffset = 0, vOffset = 0;
        if (!alignment("LCR", h, hOffset) || !expect('/') || !alignment("TMB", v, vOffset))
            return false;
        const bool shrink = take("+");
        where = place(h, static_cast<int16_t>(hOffset), v, static_cast<int16_t>(vOffset), shrink);
        return true;
    }

    // L, T (alignment 0) and R, B (alignment 2) with an optional offset; C, M (1) without.
    bool alignment(const char* letters, int& align, int& offset)
    {
        const char* found = atEnd() ? nullptr : std::strchr(letters, peek());
        if (!found || *found == '\0')
            return fail("a bad placement");
        // The index in letters is the alignment itself, so "LCR" and "TMB" must keep the centred
        // letter in the middle.
        align = static_cast<int>(found - letters);
        ++m_at;
        offset = 0;
        // L5 gives alignment 0 and offset 5, B alone gives 2 and 0. A digit after C or M is left
        // unread, so C5/M fails in placement() on the missing slash.
        if (align != 1 && !atEnd() && std::isdigit(static_cast<unsigned char>(peek())))
            return number(offset, 320, "placement offset");
        return true;
    }

    // Checks that a greyed D has something to copy and restates what it would inherit. The
    // disabled aspect is not in the look yet, so look holds N at most when D is read.
    bool takeGreyed(const SLook& look, const SAspect& disabled, size_t at)
    {
        if (disabled.state != UIF::eVisualDisabled)
            return failAt(at, "greyed outside D");
        // States come in rising order, so N can only be the first entry.
        const SAspect* normal =
            !look.empty() && look[0].state == UIF::eVisualNormal ? &look[0] : nullptr;
        if (!normal || !normal->fixedBitmap.set)
            return failAt(at, "a greyed bitmap where N has none to copy");
        // Deriving after N's texts copies them into D. Were a D to leave one out, it would show a
        // text its notation does not mention, so the column is refused instead.
        if ((normal->fixedText.set && !disabled.fixedText.set) ||
            (normal->modelTextSlot.set && !disabled.modelTextSlot.set))
            return failAt(at, "a D taken after N's texts that leaves them out");
        return true;
    }

    bool number(int& value, int maximum, const char* what)
    {
        const size_t start = m_at;
        long long read = 0;
        // Stops at the first digit that takes the value past the maximum, so a long run of digits
        // cannot overflow: with 255, "30000" is read as 3, 30, 300 and refused there.
        while (!atEnd() && std::isdigit(static_cast<unsigned char>(peek())) && read <= maximum)
            read = read * 10 + (m_text[m_at++] - '0');
        if (m_at == start)
            return fail((std::string("no number for the ") + what).c_str());
        if (read > maximum)
            return failAt(start,
                          (std::string("a ") + what + " above " + std::to_string(maximum)).c_str());
        value = static_cast<int>(read);
        return true;
    }

    // A missing opening quote returns false without recording a failure, so the caller can try
    // something else or name its own reason; a quote that is never closed is recorded here. There
    // are no escapes: the next quote character ends the text.
    bool enclosed(char quote, std::string_view& inside)
    {
        if (!take(std::string_view(&quote, 1)))
            return false;
        const size_t end = m_text.find(quote, m_at);
        if (end == std::string_view::npos)
            return fail("an unclosed quote");
        inside = m_text.substr(m_at, end - m_at);
        m_at = end + 1;
        return true;
    }

    // A word of letters, digits and hyphens.
    std::string_view token()
    {
        const size_t start = m_at;
        while (!atEnd() && (std::isalnum(static_cast<unsigned char>(peek())) || peek() == '-'))
            ++m_at;
        return m_text.substr(start, m_at - start);
    }

    // The word, when it stands here whole.
    bool word(std::string_view w)
    {
        // A mismatch moves nothing and records nothing, so item() can try one word after another.
        // The test of the next character keeps "text" from matching the start of "text-blue".
        if (m_text.substr(m_at, w.size()) != w)
            return false;
        const size_t after = m_at + w.size();
        if (after < m_text.size() &&
            (std::isalnum(static_cast<unsigned char>(m_text[after])) || m_text[after] == '-'))
            return false;
        m_at = after;
        return true;
    }

    // Takes the characters wherever they stand, without word()'s check of what follows, and
    // records no failure, so it suits separators and optional marks. At the end of the text the
    // substring is empty and the answer is false.
    bool take(std::string_view token)
    {
        if (m_text.substr(m_at, token.size()) != token)
            return false;
        m_at += token.size();
        return true;
    }
    bool expect(char c)
    {
        if (atEnd() || peek() != c)
            return fail((std::string("no ") + c).c_str());
        ++m_at;
        return true;
    }
    // Takes tabs and line breaks as well as blanks; the family form, by contrast, skips blanks
    // only. The cast matters because isspace is undefined for negative character values.
    void skipSpaces()
    {
        while (!atEnd() && std::isspace(static_cast<unsigned char>(peek())))
            ++m_at;
    }
    char peek() const { return m_text[m_at]; }
    bool atEnd() const { return m_at >= m_text.size(); }

    bool fail(const char* what) { return failAt(m_at, what); }
    // Only the first failure is stored, so callers may add a more general reason on the way out
    // without hiding the exact one. It quotes the text from the given place to the end, and the
    // false it returns lets a step fail in one statement.
    bool failAt(size_t at, const char* what)
    {
        if (m_error.empty())
            m_error = std::string(what) + " at \"" + std::string(m_text.substr(at)) + "\"";
        return false;
    }

    std::string_view m_text;
    SOpen* m_open;
    // Must never pass the size of m_text, as substr throws beyond it; one at the end is fine and
    // gives an empty view.
    size_t m_at = 0;
    std::string m_error;
};

// Tells the two forms apart by a state letter with a colon right behind it, after any blanks. "N:
// k1" is compact; "note" is not, and neither is an empty column, which then fails as an unknown
// family.
bool isCompact(std::string_view column)
{
    const size_t at = column.find_first_not_of(" ");
    return at != std::string_view::npos && at + 1 < column.size() &&
           std::strchr("NDPS", column[at]) != nullptr && column[at + 1] == ':';
}

// The family form: the name, then "text", `picture` and (word `picture`), each when given.
bool readFamily(std::string_view column, SLook& look, std::string& error)
{
    // The name runs up to the first quote, backtick or bracket, or to the end when there is none,
    // where min() turns npos into the size. In title bar "Service - Program" it is the first 10
    // characters, whose last blank is then trimmed.
    const size_t nameEnd = std::min(column.find_first_of("\"`("), column.size());
    std::string_view name = column.substr(0, nameEnd);
    while (!name.empty() && name.back() == ' ')
        name.remove_suffix(1);
    while (!name.empty() && name.front() == ' ')
        name.remove_prefix(1);
    const CUIWinServiceLooks::SFamily* family = nullptr;
    for (const CUIWinServiceLooks::SFamily& candidate : CUIWinServiceLooks::getFamilies())
        if (name == candidate.name)
            family = &candidate;
    if (!family)
    {
        error = "no look family \"" + std::string(name) + "\"";
        return false;
    }

    SOpen open;
    size_t at = nameEnd;
    auto skip = [&] {
        while (at < column.size() && column[at] == ' ')
            ++at;
    };
    // An absent part is no failure: the pointer stays null and the position stays before whatever
    // comes instead. Since the text is asked for before the picture, a text written after the
    // picture is left over and refused as an unexpected character.
    auto quoted = [&](char quote, const char*& into) {
        skip();
        if (at >= column.size() || column[at] != quote)
            return true;
        const size_t end = column.find(quote, at + 1);
        if (end == std::string_view::npos)
        {
            error = "an unclosed quote at \"" + std::string(column.substr(at)) + "\"";
            return false;
        }
        into = keptText(column.substr(at + 1, end - at - 1));
        at = end + 1;
        return true;
    };
    if (!quoted('"', open.text) || !quoted('`', open.bitmap))
        return false;
    skip();
    if (at < column.size() && column[at] == '(')
    {
        const size_t close = column.find(')', at);
        // The bracket must open exactly with the family's word, one blank and a backtick. For
        // bitmap toggle `OK` (pressed `ESC`) the bracket is at 19, the opening is 10 characters
        // long and the closing bracket is at 33, so 33 - 1 - 19 - 10 = 3 characters from 29 on
        // give ESC.
        const std::string word = family->second ? std::string("(") + family->second + " `" : "";
        if (!family->second || close == std::string_view::npos ||
            column.substr(at, word.size()) != word || column[close - 1] != '`')
        {
            error =
                "a bracket the family does not take at \"" + std::string(column.substr(at)) + "\"";
            return false;
        }
        open.second = keptText(column.substr(at + word.size(), close - 1 - at - word.size()));
        at = close + 1;
    }
    skip();
    if (at < column.size())
    {
        error = "an unexpected character at \"" + std::string(column.substr(at)) + "\"";
        return false;
    }
    // Only "pressed" falls back on the first picture. A "disabled" one left out stays null and is
    // reported below as the missing second picture.
    const bool pressedOnly = family->second && std::strcmp(family->second, "pressed") == 0;
    if (pressedOnly && !open.second)
        open.second = open.bitmap;
    // The reader takes the pictures of B and B2 as they are, so they are looked up here, where the
    // failure can name the picture itself.
    for (const char* picture : {open.bitmap, open.second})
        if (picture && CUIWinServiceBitmaps::findFactory(picture) == nullptr)
        {
            error = std::string("a picture the window does not have: ") + picture;
            return false;
        }

    CReader reader(family->notation, &open);
    if (!reader.read(look))
    {
        error = "the family's notation: " + reader.error();
        return false;
    }
    // Each part must be given exactly when the notation uses it: a lamp with a text and a title
    // bar without one are both refused. The second picture has one message only, as a bracket is
    // accepted just for the families that have a second picture, and their notations use B2.
    const char* wrong = nullptr;
    if (open.textUsed != (open.text != nullptr))
        wrong = open.text ? "a text the family does not show" : "no text for the family";
    else if (open.bitmapUsed != (open.bitmap != nullptr))
        wrong = open.bitmap ? "a picture the family does not show" : "no picture for the family";
    else if (open.secondUsed != (open.second != nullptr))
        wrong = "no second picture for the family";
    if (wrong)
    {
        error = std::string(wrong) + " \"" + family->name + "\"";
        return false;
    }
    return true;
}

} // namespace ServiceLooks

const std::vector<CUIWinServiceLooks::SFamily>& CUIWinServiceLooks::getFamilies()
{
    // Built on the first call and shared afterwards. A notation is parsed only when a look of its
    // family is read, so a mistake in one shows up there. B2 in a notation and the last value
    // belong together: without that word the bracket is refused and B2 could never be filled.
    static const std::vector<SFamily> families{
        {"plain", 155, "N: k1", nullptr},
        {"bitmap button", 96, "N: k4, bitmap B C/M; P: k6, fill cyan", nullptr},
        {"title bar", 90, "N: k2, fill title-blue, text T C/M+ black f3", nullptr},
        {"model bitmap button", 57,
         "N: k4, bitmap B C/M, model text C/M+ black f2; P: k6, fill cyan, model text C/M+ black "
         "f3",
         nullptr},
        {"value field", 37,
         "N: k7, frame mid-grey, text T L5/M+ black f2, model text L10/M+ black f2", nullptr},
        {"tile label", 31, "N: k2, fill yellow, bitmap B C/M, text T L5/T+ text-blue f3", nullptr},
        {"menu tile", 27,
         "N: k4, fill yellow, bitmap B C/M, text T L5/T+ text-blue f3; "
         "P: k6, frame mid-grey, text T C/M+ black f2",
         nullptr},
        {"model text", 25, "N: k1, model text C/M+ black f3", nullptr},
        {"lit menu tile", 25,
         "N: k4, fill yellow, bitmap B C/M, text T L5/T+ text-blue f3; "
         "P: k6, fill cyan, bitmap B C/M, text T L5/T+ text-blue f3",
         nullptr},
        {"lamp", 20, "N: k7, fill cream, bitmap B C/M", nullptr},
        {"note", 18, "N: k7, fill cream, text T C/M+ black f3", nullptr},
        {"plain menu tile", 14,
         "N: k4, fill yellow, bitmap B C/M, text T L5/T+ text-blue f3; P: k6, text T C/M+ black f2",
         nullptr},
        {"bitmap toggle", 14, "N: k4, bitmap B C/M; P: k6, fill cyan, bitmap B2 C/M", "pressed"},
        {"model bitmap key", 12,
         "N: k4, fill silver, model bitmap B C/M; D: k5, model bitmap B2 C/M; "
         "P: k6, fill pale-cyan, model bitmap B C/M",
         "disabled"},
        {"selectable menu tile", 11,
         "N: k4, fill yellow, bitmap B C/M, text T L5/T+ text-blue f3; "
         "P: k6, text T C/M+ black f2; S: k4, text T C/M+ black f2",
         nullptr},
        {"picture", 11, "N: k1, bitmap B C/M", nullptr},
        {"grey model bitmap key", 11,
         "N: k4, fill silver, model bitmap B C/M; P: k6, fill pale-cyan, model bitmap B C/M",
         nullptr},
        {"value key", 10,
         "N: k4, fill yellow, text T L5/M+ black f2, model text L5/M+ black f2; "
         "P: k6, fill pale-cyan, text T L5/M+ black f2, model text L10/M+ black f2",
         nullptr},
    };
    return families;
}

bool CUIWinServiceLooks::read(const char* widget, const char* column, SLook& look,
                              std::string& error)
{
    look.clear();
    // A null column is read as an empty one and fails with an unknown family of no name.
    const std::string_view text(column ? column : "");
    bool read = false;
    if (ServiceLooks::isCompact(text))
    {
        ServiceLooks::CReader reader(text, nullptr);
        read = reader.read(look);
        error = reader.error();
    }
    else
        read = ServiceLooks::readFamily(text, look, error);
    if (read)
        return true;
    // Drops the states read before the failure, so a caller that gets false holds an empty look.
    look.clear();
    error = std::string("service look of ") + (widget ? widget : "?") + ": " + error + " in \"" +
            std::string(text) + "\"";
    return false;
}

SLook CUIWinServiceLooks::look(const char* widget, const char* column)
{
    SLook result;
    std::string error;
    // The look is already empty here, so no half-read look can be returned, whatever the failure
    // call does.
    if (!read(widget, column, result, error))
        TCSI_FAIL(error.c_str());
    return result;
}

} // namespace UICKR7
