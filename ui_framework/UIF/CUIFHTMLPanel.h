// The help-page viewer: a panel that asks the registered bitmap stream factory for a page of the
// small HTML dialect by name, parses it into a tree of items, lays the tree out to its width,
// grows to the page's height so that it scrolls inside its parent, draws it, follows links
// ("script://" links go to the factory, which decides what may run), scrolls when dragged and
// keeps a history of the pages visited with optional back and forward controls.
//
// The dialect is lower case and case-sensitive; "img", "map", "area", "br", "li", "ul",
// "table", "tr", "font", "p", "b" and "a" are known by name, every other element is a plain
// container that keeps its name. createItem lets the registered prototypes try the text in turn
// and keeps the first that consumes something. The page text is only read: entities are decoded
// into each text item's own text. Nesting is cut at kMaxDepth levels, so a crafted page cannot
// exhaust the window thread's stack. Panels come from the memory pool "CUIFHTMLPanel" of 8
// blocks. Window thread only.
#pragma once

#include "ExternalSource/PrecompiledHeader/CMemoryPool.h"
#include "ui_framework/UIF/CUIFHTMLItem.h"
#include "ui_framework/UIF/CUIFModelCB.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_framework/UIF/IUIFBitmapCB.h"
#include "ui_framework/UIF/IUIFReferenceCounted.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace UIF
{

class CUIFModel;
class CUIFValueModel;
class IUIFBitmapProvider;

class CUIFHTMLPanel : public CUIFPanel
{
    CMEMORYPOOL_DECLARE(CUIFHTMLPanel)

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
        // The blank that parted the text from an inline element before it ("</a> and") is the
        // text's own first character; the parser skips blanks between items.
        void keepLeadingBlank() { m_text.insert(m_text.begin(), ' '); }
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

    // A back or forward control: a click on its widget goes one page back (direction 1) or
    // forward (0). The panel updates the widget's model as the history changes.
    class CScrollHistoryItem : public IUIFActionCB
    {
    public:
        // Both panel and widget are required; adds itself to the widget's click actions.
        CScrollHistoryItem(CUIFHTMLPanel* panel, CUIFWidget* widget, uint8_t direction);
        void execute(CUIFWidget* source) override;
        // Visible while the history allows either direction, enabled while its own is possible.
        void update();
        // The panel goes: the action stays in its widget's list but does nothing any more.
        void detach() { m_panel = nullptr; }
        CUIFWidget* getWidget() const { return m_widget; }

    private:
        CUIFHTMLPanel* m_panel;
        CUIFWidget* m_widget;
        uint8_t m_direction;
    };

    class CActionClearHistory : public IUIFActionCB
    {
    public:
        explicit CActionClearHistory(CUIFHTMLPanel* panel) : m_panel(panel) {}
        void execute(CUIFWidget* source) override;

    private:
        CUIFHTMLPanel* m_panel;
    };

    // With its own presentation model.
    CUIFHTMLPanel(int16_t x, int16_t y, uint16_t width, uint16_t height, uint16_t id = 0,
                  uint16_t style = 0);
    // With the given presentation model, whose text names the page opened on show.
    CUIFHTMLPanel(int16_t x, int16_t y, uint16_t width, uint16_t height,
                  CUIFPresentationModel* model, uint16_t id = 0, uint16_t style = 0);
    ~CUIFHTMLPanel() override;

    // Hide returns to the first page of the history; show opens the page the model names;
    // pointer moves scroll (or scrub an image), pointer downs follow links.
    int message(const PegMessage& msg) override;
    int getWidgetType() override { return eWidgetPanel; }
    // The document at the panel's corner, and the busy sign while a link is followed.
    void drawContent() override;
    // Loads and lays out the current page when there is no document yet, then the panel's own
    // update (scroll range).
    void updateRect() override;

    // ".htm" is appended to a name without '.'; only the part after the last '/' is kept.
    // Nothing happens for an empty name or the name of the current page.
    void openPage(const std::string& name, bool addToHistory);
    void goBack();
    void goForward();
    bool canGoBack() const { return m_historyIndex > 0; }
    bool canGoForward() const { return m_historyIndex < static_cast<int>(m_history.size()) - 1; }
    // Empties the history; the page shown stays.
    void clearHistory();
    void setHistoryForwardItem(CUIFWidget* widget);
    void setHistoryBackItem(CUIFWidget* widget);
    // A new action that clears this panel's history.
    IUIFActionCB* createClearHistoryAction();

    const std::vector<std::string>& getHistory() const { return m_history; }
    int getHistoryIndex() const { return m_historyIndex; }
    const std::string& getPageName() const { return m_pageName; }
    CUIFHTMLItem* getDocument() const { return m_document.get(); }
    PegPoint getLinkPoint() const { return m_linkPoint; }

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

private:
    void updateControls();
    // A pointer move with the pointer down: an image under it scrubs, else the page scrolls.
    void drag(const PegMessage& msg);
    // A pointer down: an image under it toggles, else the link around it is followed.
    void touch(PegPoint point);

    std::vector<std::string> m_history;
    int m_historyIndex = -1;
    PegPoint m_linkPoint;
    std::string m_pageName;
    std::unique_ptr<CUIFHTMLItem> m_document;
    TUIFRef<CScrollHistoryItem> m_forward;
    TUIFRef<CScrollHistoryItem> m_back;
    uint16_t m_firstHeight;
};

// The dialect's character entities in table order: entity text and its single-byte code.
struct CUIFHTMLEntity
{
    const char* text;
    uint8_t code;
};
const CUIFHTMLEntity* getHTMLEntities(std::size_t& count);

} // namespace UIF
