// The parser of the help pages and the element and text items it makes: the prototype registry,
// element and text parsing with the entity table, attribute lookup, image sources and image
// maps, and the layout, drawing, styles and touches of each item class. The page text is never
// written: every text item decodes its own copy. Window thread only.
#include "ui_framework/UIF/CUIFHTMLPanel.h"

#include "platform/peg/PegThing.h"
#include "serialisation/TCSI/CTraceZone.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_framework/UIF/CUIFColor.h"
#include "ui_framework/UIF/CUIFLoadableBitmapProvider.h"
#include "ui_framework/UIF/CUIFPlacement.h"
#include "ui_framework/UIF/CUIFStyleSheet.h"
#include "ui_framework/UIF/CUIFValueModel.h"
#include "ui_framework/UIF/CUIFWidget.h"
#include "ui_framework/UIF/IUIFBitmapStreamFactory.h"
#include "ui_framework/UIF/IUIFTextProvider.h"
#include "ui_framework/UIF/UIFFonts.h"
#include "ui_framework/UIF/UIFKit.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace UIF
{

namespace
{

const CUIFHTMLEntity s_entities[] = {
    {"&quot;", 0x22},   {"&amp;", 0x26},    {"&lt;", 0x3C},     {"&gt;", 0x3E},
    {"&nbsp;", 0xA0},   {"&iexcl;", 0xA1},  {"&cent;", 0xA2},   {"&pound;", 0xA3},
    {"&curren;", 0xA4}, {"&yen;", 0xA5},    {"&brvbar;", 0xA6}, {"&sect;", 0xA7},
    {"&uml;", 0xA8},    {"&copy;", 0xA9},   {"&ordf;", 0xAA},   {"&laquo;", 0xAB},
    {"&not;", 0xAC},    {"&shy;", 0xAD},    {"&reg;", 0xAE},    {"&macr;", 0xAF},
    {"&deg;", 0xB0},    {"&plusmn;", 0xB1}, {"&sup2;", 0xB2},   {"&sup3;", 0xB3},
    {"&acute;", 0xB4},  {"&micro;", 0xB5},  {"&para;", 0xB6},   {"&middot;", 0xB7},
    {"&cedil;", 0xB8},  {"&sup1;", 0xB9},   {"&ordm;", 0xBA},   {"&raquo;", 0xBB},
    {"&frac14;", 0xBC}, {"&frac12;", 0xBD}, {"&frac34;", 0xBE}, {"&iquest;", 0xBF},
    {"&Agrave;", 0xC0}, {"&Aacute;", 0xC1}, {"&Acirc;", 0xC2},  {"&Atilde;", 0xC3},
    {"&Auml;", 0xC4},   {"&Aring;", 0xC5},  {"&AElig;", 0xC6},  {"&Ccedil;", 0xC7},
    {"&Egrave;", 0xC8}, {"&Eacute;", 0xC9}, {"&Ecirc;", 0xCA},  {"&Euml;", 0xCB},
    {"&Igrave;", 0xCC}, {"&Iacute;", 0xCD}, {"&Icirc;", 0xCE},  {"&Iuml;", 0xCF},
    {"&ETH;", 0xD0},    {"&Ntilde;", 0xD1}, {"&Ograve;", 0xD2}, {"&Oacute;", 0xD3},
    {"&Ocirc;", 0xD4},  {"&Otilde;", 0xD5}, {"&Ouml;", 0xD6},   {"&times;", 0xD7},
    {"&Oslash;", 0xD8}, {"&Ugrave;", 0xD9}, {"&Uacute;", 0xDA}, {"&Ucirc;", 0xDB},
    {"&Uuml;", 0xDC},   {"&Yacute;", 0xDD}, {"&THORN;", 0xDE},  {"&szlig;", 0xDF},
    {"&agrave;", 0xE0}, {"&aacute;", 0xE1}, {"&acirc;", 0xE2},  {"&atilde;", 0xE3},
    {"&auml;", 0xE4},   {"&aring;", 0xE5},  {"&aelig;", 0xE6},  {"&ccedil;", 0xE7},
    {"&egrave;", 0xE8}, {"&eacute;", 0xE9}, {"&ecirc;", 0xEA},  {"&euml;", 0xEB},
    {"&igrave;", 0xEC}, {"&iacute;", 0xED}, {"&icirc;", 0xEE},  {"&iuml;", 0xEF},
    {"&eth;", 0xF0},    {"&ntilde;", 0xF1}, {"&ograve;", 0xF2}, {"&oacute;", 0xF3},
    {"&ocirc;", 0xF4},  {"&otilde;", 0xF5}, {"&ouml;", 0xF6},   {"&divide;", 0xF7},
    {"&oslash;", 0xF8}, {"&ugrave;", 0xF9}, {"&uacute;", 0xFA}, {"&ucirc;", 0xFB},
    {"&uuml;", 0xFC},   {"&yacute;", 0xFD}, {"&thorn;", 0xFE},  {"&yuml;", 0xFF},
    {"&OElig;", 0x45},  {"&oelig;", 0x65},  {"&Scaron;", 0x53}, {"&scaron;", 0x73},
    {"&Yuml;", 0xFF},   {"&fnof;", 0x66},   {"&circ;", 0x5E},   {"&tilde;", 0x7E},
    {"&ndash;", 0x2D},  {"&mdash;", 0x2D},  {"&lsquo;", 0x91},  {"&rsquo;", 0x92},
    {"&sbquo;", 0x2C},  {"&ldquo;", 0x22},  {"&rdquo;", 0x22},  {"&bdquo;", 0x84},
    {"&dagger;", 0x86}, {"&Dagger;", 0x87}, {"&bull;", 0x95},   {"&hellip;", 0x85},
    {"&permil;", 0x89}, {"&lsaquo;", 0x8B}, {"&rsaquo;", 0x9B}, {"&euro;", 0x80},
    {"&trade;", 0x99},
};

// Element names read from a page are shorter than this; longer ones are not taken.
constexpr std::size_t kMaxReadName = 20;
// A name this long cannot come from a page: a prototype made with it is a programming error.
constexpr std::size_t kMaxName = 30;

std::vector<CUIFHTMLItem*>& prototypes()
{
    static auto* list = new std::vector<CUIFHTMLItem*>;
    return *list;
}

// How deep the element being parsed is nested, and how often nesting was cut.
int s_depth = 0;
int s_depthCuts = 0;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Items that flow on their line: the text after them continues it (block items start lines).
bool flowsInLine(const CUIFHTMLItem& item)
{
    if (dynamic_cast<const CUIFHTMLPanel::CItemText*>(&item) != nullptr)
        return true;
    const auto* element = dynamic_cast<const CUIFHTMLPanel::CItemDefault*>(&item);
    if (element == nullptr)
        return false;
    const std::string& name = element->getName();
    return name == "a" || name == "b" || name == "font" || name == "img";
}

void traceDepthCut()
{
    ++s_depthCuts;
    if (!traceZoneUIF.isEnabled(TCSI::eWarning))
        return;
    RcPtr<BTI::ITypedWriter> w;
    traceZoneUIF.getWriter(w, TCSI::eWarning, TCSI::eDefault);
    if (w)
        w->write("html page nested deeper than ")
            .write(static_cast<int32_t>(CUIFHTMLPanel::kMaxDepth))
            .write(" elements: the inner content is not shown");
}

// Reads a signed decimal number at p (leading blanks skipped); p moves past it.
bool readNumber(const char*& p, const char* end, long& value)
{
    while (p < end && isBlank(*p))
        ++p;
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+'))
        negative = *p++ == '-';
    if (p >= end || *p < '0' || *p > '9')
        return false;
    long long number = 0;
    while (p < end && *p >= '0' && *p <= '9')
    {
        number = std::min<long long>(number * 10 + (*p - '0'), INT32_MAX + 1LL);
        ++p;
    }
    number = negative ? -number : number;
    value = static_cast<long>(std::clamp<long long>(number, INT32_MIN, INT32_MAX));
    return true;
}

int16_t toCoordinate(long v)
{
    return static_cast<int16_t>(std::clamp<long>(v, INT16_MIN, INT16_MAX));
}

int parentHeight(CUIFHTMLItem* item, PegPoint position)
{
    return item->getParent() ? item->getParent()->getHeight() : position.y;
}

PegPoint at(int x, int y)
{
    return {toCoordinate(x), toCoordinate(y)};
}

} // namespace

const CUIFHTMLEntity* getHTMLEntities(std::size_t& count)
{
    count = std::size(s_entities);
    return s_entities;
}

// ---- parser ----

void CUIFHTMLPanel::registerPrototypes()
{
    auto& list = prototypes();
    if (!list.empty())
        return;
    list = {new CItemDefault("!"),
            new CItemImg,
            new CItemMap,
            new CItemArea,
            new CItemBR,
            new CItemLI,
            new CItemUL,
            new CItemTable,
            new CItemTR,
            new CItemFont,
            new CItemP,
            new CItemB,
            new CItemA,
            new CItemDefault(""),
            new CItemText};
}

std::size_t CUIFHTMLPanel::getPrototypeCount()
{
    return prototypes().size();
}

int CUIFHTMLPanel::getDepthCutCount()
{
    return s_depthCuts;
}

CUIFHTMLItem* CUIFHTMLPanel::createItem(const char* text, int& length)
{
    if (!text || length <= 0)
        return nullptr;
    registerPrototypes();
    for (CUIFHTMLItem* prototype : prototypes())
    {
        CUIFHTMLItem* item = prototype->clone();
        const int consumed = item->parse(text, length);
        if (consumed > 0)
        {
            length = consumed;
            return item;
        }
        delete item;
    }
    return nullptr;
}

void CUIFHTMLPanel::getAttribute(std::string& value, const char* attributes, const char* name)
{
    value.clear();
    if (!attributes || !*attributes || !name || !*name)
        return;
    const char* found = std::strstr(attributes, name);
    if (!found)
        return;
    const char* p = std::strchr(found + std::strlen(name), '=');
    if (!p)
        return;
    ++p;
    auto skipped = [](char c) { return c == ' ' || c == '\t' || c == '"' || c == '\''; };
    while (*p && skipped(*p))
        ++p;
    const char* start = p;
    while (*p && !skipped(*p))
        ++p;
    value.assign(start, p);
}

bool CUIFHTMLPanel::parseNumber(const std::string& text, long& value)
{
    const char* p = text.c_str();
    return readNumber(p, p + text.size(), value);
}

bool CUIFHTMLPanel::colourByName(const std::string& name, uint16_t& rgb565)
{
    static const struct
    {
        const char* name;
        uint8_t r, g, b;
    } colours[] = {{"black", 0, 0, 0},      {"green", 0, 255, 0},     {"blue", 0, 0, 255},
                   {"red", 255, 0, 0},      {"yellow", 255, 255, 0},  {"white", 255, 255, 255},
                   {"gray", 128, 128, 128}, {"silver", 192, 192, 192}};
    for (const auto& c : colours)
        if (name == c.name)
        {
            rgb565 = CUIFColor(c.r, c.g, c.b).getRGB565();
            return true;
        }
    return false;
}

// ---- elements ----

CUIFHTMLPanel::CItemDefault::CItemDefault(const char* name) : m_name(name ? name : "")
{
    TCSI_ASSERT(m_name.size() < kMaxName);
}

const char* CUIFHTMLPanel::CItemDefault::getAttributes()
{
    return m_attributes.c_str();
}

std::string CUIFHTMLPanel::CItemDefault::attribute(const char* name)
{
    std::string value;
    getAttribute(value, m_attributes.c_str(), name);
    return value;
}

CUIFHTMLItem* CUIFHTMLPanel::CItemDefault::clone()
{
    return new CItemDefault(m_name.c_str());
}

int CUIFHTMLPanel::CItemDefault::parse(const char* text, int length)
{
    return parseElement(text, length);
}

int CUIFHTMLPanel::CItemDefault::parseElement(const char* text, int length)
{
    const char* const end = text + length;
    const char* p = text;
    while (p < end && isBlank(*p))
        ++p;
    if (p >= end || *p != '<')
        return 0;
    ++p;
    while (p < end && isBlank(*p))
        ++p;
    if (m_name.empty())
    {
        const char* q = p;
        while (q < end && !isBlank(*q) && *q != '>')
            ++q;
        if (static_cast<std::size_t>(q - p) < kMaxReadName)
            m_name.assign(p, q);
    }
    const auto nameLength = static_cast<std::ptrdiff_t>(m_name.size());
    if (end - p <= nameLength || std::strncmp(p, m_name.c_str(), m_name.size()) != 0)
        return 0;
    const char* afterName = p + nameLength;
    if (*afterName != '>' && !isBlank(*afterName))
        return 0;
    const char* close = afterName;
    while (close < end && *close != '>')
        ++close;
    if (close >= end)
        return 0;
    m_attributes.assign(afterName, close);

    const char* const contentStart = close + 1;
    const std::string endTag = "</" + m_name + ">";
    const char* found = std::strstr(contentStart, endTag.c_str());
    const char* contentEnd = nullptr;
    const char* consumedEnd = nullptr;
    if (found && found + endTag.size() <= end)
    {
        contentEnd = found;
        consumedEnd = found + endTag.size();
    }
    else if (!found && (m_name == "html" || m_name == "body" || m_name == "li" || m_name == "ul"))
    {
        contentEnd = end - 1;
        consumedEnd = end;
    }
    else
        return static_cast<int>(contentStart - text);

    if (s_depth >= kMaxDepth)
    {
        traceDepthCut();
        return static_cast<int>(consumedEnd - text);
    }
    ++s_depth;
    const char* position = contentStart;
    for (;;)
    {
        const char* const blanks = position;
        while (position < contentEnd && isBlank(*position))
            ++position;
        int consumed = static_cast<int>(contentEnd - position);
        CUIFHTMLItem* child = createItem(position, consumed);
        if (!child)
            break;
        // Blanks between a link (or bold or font text, a picture, a text) and the text that
        // follows it on its line part two words: one blank stays ("Stitch width and ...").
        if (auto* text = dynamic_cast<CItemText*>(child); text != nullptr && position > blanks &&
                                                          !getChildren().empty() &&
                                                          flowsInLine(*getChildren().back()))
            text->keepLeadingBlank();
        addChild(child);
        position += consumed;
    }
    --s_depth;
    return static_cast<int>(consumedEnd - text);
}

void CUIFHTMLPanel::CItemDefault::draw(PegPoint origin, PegThing* thing)
{
    const std::string background = attribute("bgcolor");
    if (!background.empty() && thing)
    {
        uint16_t colour = 0xFFFF;
        colourByName(background, colour);
        PegPoint own;
        getPosition(own);
        const int x = origin.x + own.x, y = origin.y + own.y;
        thing->drawRectangle(PegRect(x, y, x + m_width - 1, y + m_height - 1),
                             PegColor(colour, colour, PegColor::Fill), 0);
    }
    CUIFHTMLItem::draw(origin, thing);
}

// ---- text ----

CUIFHTMLPanel::CItemText::~CItemText()
{
    for (auto& [key, model] : m_models)
        if (model)
        {
            model->removeObserver(this);
            model->release();
        }
}

CUIFHTMLItem* CUIFHTMLPanel::CItemText::clone()
{
    return new CItemText;
}

int CUIFHTMLPanel::CItemText::parse(const char* text, int length)
{
    const char* const end = text + length;
    const char* p = text;
    while (p < end && *p != '\r' && *p != '\n' && *p != '<')
        ++p;
    m_text.clear();
    for (const char* q = text; q < p;)
    {
        if (*q == '&' && q + 1 < p && q[1] != '#')
        {
            bool decoded = false;
            for (const auto& entity : s_entities)
            {
                const std::size_t n = std::strlen(entity.text);
                if (static_cast<std::size_t>(p - q) >= n && std::memcmp(q, entity.text, n) == 0)
                {
                    m_text += static_cast<char>(entity.code);
                    q += n;
                    decoded = true;
                    break;
                }
            }
            if (decoded)
                continue;
        }
        m_text += *q++;
    }
    return static_cast<int>(p - text);
}

void CUIFHTMLPanel::CItemText::layout(PegPoint& next, PegPoint position, int rightLimit)
{
    uint16_t colour = 0;
    const PegFont* font = getStyle(colour, false);
    int width = rightLimit - position.x, height = 0;
    m_lines.clear();
    if (!font)
        width = 0;
    else
        wrapText(m_text.c_str(), *font, width, height, m_lines);
    if (m_lines.empty())
        m_lines.push_back(m_text);
    m_width = width;
    m_height = height;
    flow(next, position, rightLimit);
}

CUIFValueModel* CUIFHTMLPanel::CItemText::placeholderModel(const std::string& key)
{
    if (auto found = m_models.find(key); found != m_models.end())
        return found->second;
    CUIFValueModel* model = nullptr;
    if (IUIFBitmapStreamFactory* factory = getBitmapStreamFactory())
        model = factory->getParameterModel(key.c_str());
    if (model)
    {
        model->addRef();
        model->addObserver(this);
    }
    m_models.emplace(key, model);
    return model;
}

std::string CUIFHTMLPanel::CItemText::expandPlaceholders(const std::string& line)
{
    std::string out;
    std::size_t i = 0;
    while (i < line.size())
    {
        const std::size_t open = line.find("$$", i);
        if (open == std::string::npos)
        {
            out.append(line, i, std::string::npos);
            break;
        }
        out.append(line, i, open - i);
        const std::size_t close = line.find("$$", open + 2);
        if (close == std::string::npos)
            break;
        if (CUIFValueModel* model = placeholderModel(line.substr(open + 2, close - open - 2)))
        {
            TUIFRef<IUIFTextProvider> provider(model->getTextProvider());
            if (provider)
                if (const char* value = provider->getText())
                    out += value;
        }
        i = close + 2;
    }
    return out;
}

void CUIFHTMLPanel::CItemText::draw(PegPoint origin, PegThing* thing)
{
    m_thing = thing;
    PegPoint own;
    getPosition(own);
    const int x = origin.x + own.x, top = origin.y + own.y;
    if (!thing || !PegRect(x, top, x + m_width - 1, top + m_height - 1).overlaps(thing->mClip))
        return;
    uint16_t colour = 0;
    const PegFont* font = getStyle(colour, false);
    if (!font || m_lines.empty())
        return;
    std::string href;
    if (getParent())
        getAttribute(href, getParent()->getAttributes(), "href");
    const PegColor pen(colour, colour, 0);
    const int step = m_height / static_cast<int>(m_lines.size());
    int y = top;
    for (const std::string& line : m_lines)
    {
        const std::string shown = expandPlaceholders(line);
        thing->drawText(at(x, y), shown.c_str(), pen, *font);
        y += step;
        if (!href.empty())
            thing->drawLine(x, y - 2, x + m_width, y - 2, pen, 1);
    }
}

void CUIFHTMLPanel::CItemText::modelChanged(CUIFModel*)
{
    if (auto* widget = dynamic_cast<CUIFWidget*>(m_thing))
        widget->repaint(false);
}

// ---- img ----

CUIFHTMLPanel::CItemImg::~CItemImg() = default;

CUIFHTMLItem* CUIFHTMLPanel::CItemImg::clone()
{
    return new CItemImg;
}

int CUIFHTMLPanel::CItemImg::parse(const char* text, int length)
{
    const int consumed = parseElement(text, length);
    if (consumed <= 0)
        return consumed;
    const std::string source = attribute("src");
    if (source.empty())
        return consumed;
    m_provider.reset(nullptr);
    std::string stem = source.substr(source.rfind('/') + 1);
    if (stem.size() > 3 && stem[stem.size() - 4] == '.')
        stem.resize(stem.size() - 4);
    auto* provider = new CUIFLoadableBitmapProvider(("language::" + stem).c_str(), nullptr);
    provider->setTransparentColor(255, 255, 255);
    m_provider.reset(provider);
    return consumed;
}

void CUIFHTMLPanel::CItemImg::layout(PegPoint& next, PegPoint position, int rightLimit)
{
    const PegBitmap* bitmap = m_provider ? m_provider->getBitmap() : nullptr;
    m_width = bitmap ? bitmap->width : 0;
    m_height = bitmap ? bitmap->height : 0;
    flow(next, position, rightLimit);
}

void CUIFHTMLPanel::CItemImg::draw(PegPoint origin, PegThing* thing)
{
    PegPoint own;
    getPosition(own);
    const int x = origin.x + own.x, y = origin.y + own.y;
    const PegRect area(x, y, x + m_width - 1, y + m_height - 1);
    if (thing && m_provider && m_provider->getBitmap() && area.overlaps(thing->mClip))
    {
        m_provider->draw(thing, CUIFPlacement(), 0, area, nullptr);
        registerProvider(m_provider.get());
    }
    CUIFHTMLItem::draw(origin, thing);
}

bool CUIFHTMLPanel::CItemImg::onPointerMove(bool, PegPoint, int dx, int)
{
    seekAnimations(nullptr, true, dx);
    return true;
}

bool CUIFHTMLPanel::CItemImg::onClick(PegPoint)
{
    toggleAnimations(nullptr);
    return true;
}

void CUIFHTMLPanel::CItemImg::bitmapChanged(IUIFBitmapProvider*)
{
    const PegPoint a = getAbsolutePosition();
    addPendingRedraw(PegRect(a.x, a.y, a.x + m_width - 1, a.y + m_height - 1));
}

// ---- block elements ----

CUIFHTMLItem* CUIFHTMLPanel::CItemBR::clone()
{
    return new CItemBR;
}

void CUIFHTMLPanel::CItemBR::layout(PegPoint& next, PegPoint, int rightLimit)
{
    if (!getParent())
    {
        next = {0, 0};
        return;
    }
    const PegPoint position = at(0, getParent()->getHeight());
    flow(next, position, rightLimit);
    next = at(0, position.y + m_height);
}

CUIFHTMLItem* CUIFHTMLPanel::CItemP::clone()
{
    return new CItemP;
}

void CUIFHTMLPanel::CItemP::layout(PegPoint& next, PegPoint, int rightLimit)
{
    if (!getParent())
    {
        next = {0, 0};
        return;
    }
    const PegPoint position = at(0, getParent()->getHeight() + 10);
    flow(next, position, rightLimit);
    m_height += 10;
    next = at(0, position.y + m_height);
}

CUIFHTMLItem* CUIFHTMLPanel::CItemLI::clone()
{
    return new CItemLI;
}

void CUIFHTMLPanel::CItemLI::layout(PegPoint& next, PegPoint given, int rightLimit)
{
    uint16_t colour = 0;
    const PegFont* font = getStyle(colour, false);
    m_indent = font ? font->textWidth("ooooo") : 0;
    const PegPoint position = at(0, parentHeight(this, given));
    if (getChildren().empty())
    {
        m_width = m_indent;
        flow(next, position, rightLimit);
        return;
    }
    flow(next, position, rightLimit - m_indent);
    m_width += m_indent;
    next = at(0, position.y + m_height);
}

void CUIFHTMLPanel::CItemLI::draw(PegPoint origin, PegThing* thing)
{
    if (!thing)
        return;
    PegPoint own;
    getPosition(own);
    const int x = origin.x + own.x + m_indent / 2, y = origin.y + own.y + m_indent / 6;
    const int size = m_indent / 6 + 1;
    const PegRect bullet(x, y, x + size - 1, y + size - 1);
    const std::string type = attribute("type");
    if (type == "square")
        thing->drawRectangle(bullet, PegColor(0, 0, PegColor::Fill), 0);
    else if (type == "circle")
        fillAspectKind8(thing, bullet, PegColor(0, 0, 0), 1);
    else
        fillAspectKind8(thing, bullet, PegColor(0, 0, PegColor::Fill), 1);
    CItemDefault::draw(at(origin.x + m_indent, origin.y), thing);
}

CUIFHTMLItem* CUIFHTMLPanel::CItemUL::clone()
{
    return new CItemUL;
}

void CUIFHTMLPanel::CItemUL::layout(PegPoint& next, PegPoint given, int rightLimit)
{
    flow(next, at(0, parentHeight(this, given)), rightLimit);
}

CUIFHTMLItem* CUIFHTMLPanel::CItemTable::clone()
{
    return new CItemTable;
}

void CUIFHTMLPanel::CItemTable::layout(PegPoint& next, PegPoint given, int rightLimit)
{
    const PegPoint position = at(0, parentHeight(this, given));
    long width = 0;
    if (parseNumber(attribute("width"), width) && width < rightLimit)
        rightLimit = static_cast<int>(width);
    flow(next, position, rightLimit);
    next = at(0, position.y + m_height);
}

CUIFHTMLItem* CUIFHTMLPanel::CItemTR::clone()
{
    return new CItemTR;
}

void CUIFHTMLPanel::CItemTR::layout(PegPoint& next, PegPoint given, int rightLimit)
{
    const PegPoint position = at(0, parentHeight(this, given));
    flow(next, position, rightLimit);
    for (const auto& child : getChildren())
        child->setHeight(m_height);
    next = at(0, position.y + m_height);
}

// ---- inline styles ----

CUIFHTMLItem* CUIFHTMLPanel::CItemB::clone()
{
    return new CItemB;
}

const PegFont* CUIFHTMLPanel::CItemB::getStyle(uint16_t& colour, bool)
{
    return CItemDefault::getStyle(colour, true);
}

CUIFHTMLItem* CUIFHTMLPanel::CItemFont::clone()
{
    return new CItemFont;
}

const PegFont* CUIFHTMLPanel::CItemFont::getStyle(uint16_t& colour, bool)
{
    const std::string name = attribute("color");
    if (!name.empty() && !colourByName(name, colour))
        colour = 0;
    return getFont(3);
}

CUIFHTMLItem* CUIFHTMLPanel::CItemA::clone()
{
    return new CItemA;
}

const PegFont* CUIFHTMLPanel::CItemA::getStyle(uint16_t& colour, bool bold)
{
    const PegFont* font = CItemDefault::getStyle(colour, bold);
    colour = CUIFColor(0, 0, 255).getRGB565();
    return font;
}

// ---- image maps ----

CUIFHTMLItem* CUIFHTMLPanel::CItemMap::clone()
{
    return new CItemMap;
}

void CUIFHTMLPanel::CItemMap::layout(PegPoint& next, PegPoint position, int)
{
    next = position;
}

void CUIFHTMLPanel::CItemMap::draw(PegPoint, PegThing*) {}

int CUIFHTMLPanel::CItemMap::getHeight()
{
    return m_image ? m_image->getHeight() : CItemDefault::getHeight();
}

void CUIFHTMLPanel::CItemMap::getPosition(PegPoint& out)
{
    if (m_image)
        m_image->getPosition(out);
    else
        CItemDefault::getPosition(out);
}

int CUIFHTMLPanel::CItemMap::getWidth()
{
    return m_image ? m_image->getWidth() : CItemDefault::getWidth();
}

void CUIFHTMLPanel::CItemMap::resolve()
{
    std::string name = attribute("id");
    if (name.empty())
        name = attribute("name");
    if (!name.empty() && getParent())
    {
        const std::string wanted = "#" + name;
        for (const auto& sibling : getParent()->getChildren())
        {
            std::string usemap;
            getAttribute(usemap, sibling->getAttributes(), "usemap");
            if (usemap == wanted)
            {
                m_image = sibling.get();
                break;
            }
        }
    }
    CItemDefault::resolve();
}

CUIFHTMLItem* CUIFHTMLPanel::CItemArea::clone()
{
    return new CItemArea;
}

int CUIFHTMLPanel::CItemArea::parse(const char* text, int length)
{
    const int consumed = parseElement(text, length);
    if (consumed <= 0 || attribute("shape") != "rect")
        return consumed;
    const std::string coords = attribute("coords");
    const char* p = coords.c_str();
    const char* end = p + coords.size();
    long c[4] = {};
    for (int i = 0; i < 4; ++i)
    {
        if (i > 0 && (p >= end || *p++ != ','))
            return consumed;
        if (!readNumber(p, end, c[i]))
            return consumed;
    }
    setPosition(at(c[0], c[1]));
    m_width = static_cast<int>(std::clamp<long>(c[2] - c[0], INT16_MIN, INT16_MAX));
    m_height = static_cast<int>(std::clamp<long>(c[3] - c[1], INT16_MIN, INT16_MAX));
    return consumed;
}

void CUIFHTMLPanel::CItemArea::layout(PegPoint& next, PegPoint position, int)
{
    next = position;
}

void CUIFHTMLPanel::CItemArea::draw(PegPoint, PegThing*) {}

} // namespace UIF
