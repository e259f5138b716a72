// The help-page viewer's document model and parser. A page of the small HTML dialect (lower
// case, case-sensitive; "img", "map", "area", "br", "li", "ul", "table", "tr", "font", "p", "b"
// and "a" known by name, every other element a plain container that keeps its name) becomes a
// tree of items: createItem lets the registered prototypes try the text in turn and keeps the
// first that consumes something. The page text is only read: entities are decoded into each text
// item's own text. Nesting is cut at kMaxDepth levels, so a crafted page cannot exhaust the
// window thread's stack. Window thread only.
#pragma once

#include "ui_framework/UIF/CUIFHTMLItem.h"
#include "ui_framework/UIF/CUIFModelCB.h"
#include "ui_framework/UIF/IUIFBitmapCB.h"
#include "ui_framework/UIF/IUIFReferenceCounted.h"

#include <map>
#include <string>
#include <vector>

namespace UIF
{

class CUIFModel;
class CUIFValueModel;
class IUIFBitmapProvider;

class CUIFHTMLPanel
{
public:
    // Elements nested deeper than this keep no content.
    static constexpr int kMaxDepth = 64;

    // An element: its name and the text between the name and the '>' of its start tag. The
    // prototype with an empty name takes any element and keeps the name it read.
    class CItemDefault : public CUIFHTMLItem
    {
    public:
        explicit CItemDefault(const char* name = "");
        void draw(PegPoint origin, PegThing* thing) override;
        const char* getAttributes() override;
        CUIFHTMLItem* clone() override;
        int parse(const char* text, int length) override;

        const std::string& getName() const { return m_name; }
        // The value of one attribute of this element (empty when it has none).
        std::string attribute(const char* name);

    protected:
        // The element parse every element class shares.
        int parseElement(const char* text, int length);

    private:
        std::string m_name;
        std::string m_attributes;
    };

    // A run of text up to a tag or a line end, its entities decoded. Placeholders between pairs
    // of dollar signs show the text of a parameter model that the item observes.
    class CItemText : public CUIFHTMLItem, public CUIFModelCB
    {
    public:
        CItemText() = default;
        ~CItemText() override;
        void layout(PegPoint& next, PegPoint position, int rightLimit) override;
        void draw(PegPoint origin, PegThing* thing) override;
        CUIFHTMLItem* clone() override;
        int parse(const char* text, int length) override;
        void modelChanged(CUIFModel* model) override;

        const std::string& getText() const { return m_text; }
        const std::vector<std::string>& getLines() const { return m_lines; }
        // A line with its placeholders replaced by their models' texts.
        std::string expandPlaceholders(const std::string& line);

    private:
        CUIFValueModel* placeholderModel(const std::string& key);

        std::string m_text;
        std::vector<std::string> m_lines;
        std::map<std::string, CUIFValueModel*> m_models;
        PegThing* m_thing = nullptr;
    };

    class CItemImg : public CItemDefault, public IUIFBitmapCB
    {
    public:
        CItemImg() : CItemDefault("img") {}
        ~CItemImg() override;
        void layout(PegPoint& next, PegPoint position, int rightLimit) override;
        void draw(PegPoint origin, PegThing* thing) override;
        bool onPointerMove(bool pressed, PegPoint point, int dx, int dy) override;
        bool onClick(PegPoint point) override;
        CUIFHTMLItem* clone() override;
        int parse(const char* text, int length) override;
        void bitmapChanged(IUIFBitmapProvider* provider) override;

        IUIFBitmapProvider* getProvider() const { return m_provider.get(); }

    private:
        TUIFRef<IUIFBitmapProvider> m_provider;
    };

    class CItemBR : public CItemDefault
    {
    public:
        CItemBR() : CItemDefault("br") {}
        void layout(PegPoint& next, PegPoint position, int rightLimit) override;
        CUIFHTMLItem* clone() override;
    };

    class CItemP : public CItemDefault
    {
    public:
        CItemP() : CItemDefault("p") {}
        void layout(PegPoint& next, PegPoint position, int rightLimit) override;
        CUIFHTMLItem* clone() override;
    };

    class CItemLI : public CItemDefault
    {
    public:
        CItemLI() : CItemDefault("li") {}
        void layout(PegPoint& next, PegPoint position, int rightLimit) override;
        void draw(PegPoint origin, PegThing* thing) override;
        CUIFHTMLItem* clone() override;
        int getIndent() const { return m_indent; }

    private:
        int m_indent = 0;
    };

    class CItemUL : public CItemDefault
    {
    public:
        CItemUL() : CItemDefault("ul") {}
        void layout(PegPoint& next, PegPoint position, int rightLimit) override;
        CUIFHTMLItem* clone() override;
    };

    class CItemTable : public CItemDefault
    {
    public:
        CItemTable() : CItemDefault("table") {}
        void layout(PegPoint& next, PegPoint position, int rightLimit) override;
        CUIFHTMLItem* clone() override;
    };

    class CItemTR : public CItemDefault
    {
    public:
        CItemTR() : CItemDefault("tr") {}
        void layout(PegPoint& next, PegPoint position, int rightLimit) override;
        CUIFHTMLItem* clone() override;
    };

    class CItemB : public CItemDefault
    {
    public:
        CItemB() : CItemDefault("b") {}
        const PegFont* getStyle(uint16_t& colour, bool bold) override;
        CUIFHTMLItem* clone() override;
    };

    class CItemFont : public CItemDefault
    {
    public:
        CItemFont() : CItemDefault("font") {}
        const PegFont* getStyle(uint16_t& colour, bool bold) override;
        CUIFHTMLItem* clone() override;
    };

    class CItemA : public CItemDefault
    {
    public:
        CItemA() : CItemDefault("a") {}
        const PegFont* getStyle(uint16_t& colour, bool bold) override;
        CUIFHTMLItem* clone() override;
    };

    // An image map: hit-tested over the image whose "usemap" names it, once resolved.
    class CItemMap : public CItemDefault
    {
    public:
        CItemMap() : CItemDefault("map") {}
        void layout(PegPoint& next, PegPoint position, int rightLimit) override;
        void draw(PegPoint origin, PegThing* thing) override;
        int getHeight() override;
        void getPosition(PegPoint& out) override;
        int getWidth() override;
        void resolve() override;
        CUIFHTMLItem* clone() override;
        CUIFHTMLItem* getImage() const { return m_image; }

    private:
        CUIFHTMLItem* m_image = nullptr;
    };

    class CItemArea : public CItemDefault
    {
    public:
        CItemArea() : CItemDefault("area") {}
        void layout(PegPoint& next, PegPoint position, int rightLimit) override;
        void draw(PegPoint origin, PegThing* thing) override;
        CUIFHTMLItem* clone() override;
        int parse(const char* text, int length) override;
    };

    // The node factory: the first prototype (in registry order) whose clone consumes some of the
    // text; length becomes what it consumed. None when no prototype takes the text. The text
    // must stay readable as a C string past length: end tags are searched to the end of the page.
    static CUIFHTMLItem* createItem(const char* text, int& length);
    // The value of name in an attribute text (empty when absent): the first occurrence of name
    // anywhere, then the first '=' after it; spaces, tabs and quotes after it are skipped and
    // the value runs to the next space, tab, quote or the end.
    static void getAttribute(std::string& value, const char* attributes, const char* name);
    // A signed decimal number at the start of text (leading blanks allowed).
    static bool parseNumber(const std::string& text, long& value);
    // Fills the prototype registry once.
    static void registerPrototypes();
    static std::size_t getPrototypeCount();
    // An RGB565 colour by the dialect's name; false for an unknown name.
    static bool colourByName(const std::string& name, uint16_t& rgb565);
    // How many times nesting was cut at kMaxDepth since the process started.
    static int getDepthCutCount();
};

// The dialect's character entities in table order: entity text and its single-byte code.
struct CUIFHTMLEntity
{
    const char* text;
    uint8_t code;
};
const CUIFHTMLEntity* getHTMLEntities(std::size_t& count);

} // namespace UIF
