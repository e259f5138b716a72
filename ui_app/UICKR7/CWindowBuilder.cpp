// The build of a generated window's tree from its table; see the header for the order. Runs on
// the window thread, inside the window's createLayout.
#include "ui_app/UICKR7/CWindowBuilder.h"

#include "serialisation/TCSI/assertionFailed.h"
#include "ui_framework/UIF/CUIFBarGraph.h"
#include "ui_framework/UIF/CUIFButton.h"
#include "ui_framework/UIF/CUIFCardDeck.h"
#include "ui_framework/UIF/CUIFHTMLPanel.h"
#include "ui_framework/UIF/CUIFList.h"
#include "ui_framework/UIF/CUIFLoadableBitmapProvider.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_framework/UIF/CUIFSimpleTextProvider.h"
#include "ui_framework/UIF/CUIFTextPanel.h"
#include "ui_framework/UIF/UIFFonts.h"
#include "ui_utilities/UICI/CUIParamAdapter.h"
#include "ui_utilities/UICI/IUIWinAdapter.h"

#include <cstring>
#include <iterator>
#include <memory>
#include <type_traits>
#include <utility>

namespace UICKR7
{

namespace
{

// The array of the widgets by row, kept by each thread from one build to the next. A window of
// a few hundred rows needs kilobytes for it, and a fresh block of that size makes the heap first
// sort every small block the last window gave back, which cost a sixth of a keyboard box's
// build; a build inside a build finds the spare taken and makes its own.
thread_local std::vector<UIF::CUIFWidget*> t_spareWidgets;

// Where a picture's name was last found in a window's bitmap table (makeBitmap).
struct SFoundBitmap
{
    const char* name = nullptr;
    const SBitmapName* table = nullptr;
    size_t at = 0;
};
// Texts kept in a row lie a fixed stride apart: the name is hashed by a multiplication, so
// that they spread over the whole table.
constexpr unsigned kFoundBitmapBits = 9;
constexpr uint64_t kFibonacci = 0x9E3779B97F4A7C15;
thread_local SFoundBitmap t_foundBitmaps[size_t{1} << kFoundBitmapBits];

constexpr unsigned kBaseStates = (1u << UIF::eVisualNormal) | (1u << UIF::eVisualDisabled);
constexpr unsigned kLaterStates = (1u << UIF::eVisualHighlighted) | (1u << UIF::eVisualSelected);

// The pressed and selected faces of a look, taken when one of them is first asked for.
void applyDeferredLaterStates(const void* layout, const void* look, UIF::CUIFWidget* widget)
{
    CWindowBuilder::applyLook(*static_cast<const CWindowLayout*>(layout),
                              *static_cast<const SLook*>(look), widget, kLaterStates);
}

// A look handed over at build and taken when the widget's aspects are first asked for. A drawn
// widget is mostly in its normal state: its pressed and selected faces wait again, to be made
// after the others as applyLook makes them.
void applyDeferredLook(const void* layout, const void* look, UIF::CUIFWidget* widget)
{
    const auto& rows = *static_cast<const SLook*>(look);
    CWindowBuilder::applyLook(*static_cast<const CWindowLayout*>(layout), rows, widget,
                              kBaseStates);
    for (const SAspect& row : rows)
        if ((kLaterStates >> row.state & 1u) != 0)
            return widget->deferLook(&applyDeferredLaterStates, layout, look, kLaterStates);
}

class CCardOnDemand;

// The arrays of a tree whose cards are made on demand, handed on by each thread from a tree's
// end to its next build: a box makes its tree each time it opens, and its three arrays of a few
// kilobytes went to the heap and back with it. Gone is set when the thread's spare is destroyed,
// so that a tree outliving it (held by a static) keeps its arrays to itself.
struct SSpareTreeArrays
{
    ~SSpareTreeArrays();
    std::vector<UIF::CUIFWidget*> widgets;
    std::vector<CCardOnDemand*> waiting;
    std::vector<bool> attached;
};
thread_local SSpareTreeArrays t_spareTree;
thread_local bool t_spareTreeGone = false;
SSpareTreeArrays::~SSpareTreeArrays()
{
    t_spareTreeGone = true;
}

// What the builds of one tree share: the table, the window and the widgets made so far by row.
// A tree whose cards are made on demand also keeps, by row, the card that waits to make the
// row's subtree, and which rows' references are attached; the waiting cards keep it.
struct STree
{
    STree(const CWindowLayout& layout, UICI::IUIWinAdapter& window) : layout(layout), window(window)
    {
    }
    STree(const STree&) = delete;
    STree& operator=(const STree&) = delete;
    ~STree()
    {
        if (!t_spareTreeGone && widgets.capacity() > t_spareTree.widgets.capacity())
        {
            t_spareTree.widgets.swap(widgets);
            t_spareTree.waiting.swap(waiting);
            t_spareTree.attached.swap(attached);
        }
    }

    const CWindowLayout& layout;
    UICI::IUIWinAdapter& window;
    std::vector<UIF::CUIFWidget*> widgets;
    std::vector<CCardOnDemand*> waiting;
    std::vector<bool> attached;
    // The first build attaches the references of every row it made once the tree stands; a card
    // made later attaches those of its own rows.
    bool firstBuild = true;
};

// A card of a deck whose subtree is built the first time the card's widget is asked for.
class CCardOnDemand : public UIF::CUIFCardDeck::CCard
{
public:
    CCardOnDemand(std::shared_ptr<STree> tree, size_t row, float userValue)
        : CCard(userValue), m_tree(std::move(tree)), m_row(row)
    {
        m_tree->waiting[m_row] = this;
    }
    ~CCardOnDemand() override
    {
        if (m_tree)
            m_tree->waiting[m_row] = nullptr;
    }

protected:
    UIF::CUIFWidget* makeWidget() const override;

private:
    mutable std::shared_ptr<STree> m_tree; // null once made
    size_t m_row;
};

// Whether the rows are numbered in build order (1, 2, ...).
bool numberedInOrder(const std::vector<SWidget>& rows)
{
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].number != static_cast<int>(i) + 1)
            return false;
    return true;
}

// The first row after the subtree of the row: the next whose parent lies before it.
size_t walkSubtreeEnd(const std::vector<SWidget>& rows, size_t index)
{
    size_t next = index + 1;
    while (next < rows.size() && rows[next].parent >= rows[index].number)
        ++next;
    return next;
}

// One build over a tree: the whole tree from its root, or one card's subtree.
class CBuild
{
public:
    explicit CBuild(STree& tree, std::shared_ptr<STree> shared = nullptr)
        : m_tree(tree), m_shared(std::move(shared)), m_layout(tree.layout), m_window(tree.window),
          m_widgets(tree.widgets), m_index(tree.layout.looksOnDemand || tree.layout.cardsOnDemand
                                               ? tree.layout.rowIndex.of(tree.layout.widgets)
                                               : nullptr)
    {
    }
    CBuild(const CBuild&) = delete;
    CBuild& operator=(const CBuild&) = delete;

    UIF::CUIFWidget* run()
    {
        const std::vector<SWidget>& rows = m_layout.widgets;
        TCSI_ASSERT_TEXT(!rows.empty(), "window layout without widgets");
        // An index is only made of rows numbered in order.
        if (!m_index)
            TCSI_ASSERT_TEXT(numberedInOrder(rows),
                             "window layout rows are not numbered in build order");
        TCSI_ASSERT_TEXT(rows[0].parent == 0, "window layout's first row is not the root");
        const size_t end = buildSubtree(0);
        TCSI_ASSERT_TEXT(end == rows.size(), "window layout row out of build order");
        m_tree.firstBuild = false;
        attachReferencesOf(0, rows.size());
        return m_widgets[0];
    }

    // The subtree of a card's row, for a card made on demand.
    UIF::CUIFWidget* runCard(size_t index)
    {
        const size_t end = buildSubtree(index);
        if (!m_tree.firstBuild)
            attachReferencesOf(index, end);
        return m_widgets[index];
    }

private:
    // The references of the made rows from first to end, in row order, each row's once.
    void attachReferencesOf(size_t first, size_t end)
    {
        for (size_t i = first; i < end; ++i)
        {
            if (!m_widgets[i])
                continue;
            if (m_shared)
            {
                if (m_tree.attached[i])
                    continue;
                m_tree.attached[i] = true;
            }
            attachReferences(m_layout.widgets[i], m_widgets[i]);
        }
    }

    // The first row after the subtree of the row: the next whose parent lies before it.
    size_t subtreeEnd(size_t index) const
    {
        return m_index ? m_index->ends[index] : walkSubtreeEnd(m_layout.widgets, index);
    }

    // Builds the row and its children, which follow it in the table; returns the first row
    // after its subtree.
    size_t buildSubtree(size_t index)
    {
        const SWidget& row = m_layout.widgets[index];
        UIF::CUIFWidget* widget = makeWidget(row);
        m_widgets[index] = widget;
        if (row.container)
            widget->setStatusFlags(UIF::CUIFWidget::kPaintsUnderlay);
        if (row.style)
            widget->setStyleClass(row.style);
        if (row.name)
            widget->setName(row.name);
        if (m_layout.looksOnDemand && !row.looks.empty())
            widget->deferLook(&applyDeferredLook, &m_layout, &row.looks);
        else
            CWindowBuilder::applyLook(m_layout, row.looks, widget);
        if (row.user)
            widget->setUserValue(*row.user);
        applySettings(row, widget);
        if (row.enable)
        {
            auto* clickable = widgetOfType<UIF::CUIFClickable>(row, widget);
            TCSI_ASSERT_TEXT(clickable != nullptr, "an enable model on a widget that is no button");
            clickable->setEnableModel(makeModel(SModel::logic(row.enable)));
        }
        for (const SAction& action : row.actions)
        {
            if (action.kind == SAction::eSelectPage)
                continue;
            if (action.widgetFactory != nullptr)
            {
                if (UIF::IUIFActionCB* made = action.widgetFactory(m_window, widget))
                    attach(widget, action.event, made);
                continue;
            }
            attach(widget, action.event, makeAction(action));
        }

        size_t next = index + 1;
        while (next < m_layout.widgets.size() && m_layout.widgets[next].parent == row.number)
        {
            const size_t child = next;
            const SWidget& childRow = m_layout.widgets[child];
            if (m_shared && row.type == EWidget::CardDeck)
            {
                // The deck makes the card's subtree when it shows the card, at once when it
                // chooses it now.
                TCSI_ASSERT_TEXT(!childRow.plain, "a plain child of a widget that is no list");
                next = subtreeEnd(child);
                static_cast<UIF::CUIFCardDeck*>(widget)->addCard(
                    new CCardOnDemand(m_shared, child, childRow.user.value_or(0.0f)));
                continue;
            }
            next = buildSubtree(child);
            addChild(row, childRow, widget, m_widgets[child]);
        }
        return next;
    }

    UIF::CUIFPresentationModel* makeModel(const SModel& model)
    {
        switch (model.kind)
        {
        case SModel::eParameter:
            return m_window.getParameter(model.parameterId);
        case SModel::eLogic:
        {
            TCSI_ASSERT_TEXT(model.factory != nullptr, "window layout model without a factory");
            UIF::CUIFPresentationModel* made = model.factory(m_window);
            TCSI_ASSERT_TEXT(made != nullptr, "window logic handed out no model");
            return made;
        }
        case SModel::eOwn:
            break;
        }
        return nullptr;
    }

    static UIF::CUIFValueModel* valueModel(UIF::CUIFPresentationModel* model)
    {
        if (!model)
            return nullptr;
        auto* value = dynamic_cast<UIF::CUIFValueModel*>(model);
        TCSI_ASSERT_TEXT(value != nullptr, "widget needs a value model");
        return value;
    }

    UIF::CUIFWidget* makeWidget(const SWidget& row)
    {
        UIF::CUIFPresentationModel* model = makeModel(row.model);
        UIF::CUIFWidget* widget = construct(row, model);
        if (row.model.adopted && model != nullptr)
            model->release();
        return widget;
    }

    UIF::CUIFWidget* construct(const SWidget& row, UIF::CUIFPresentationModel* model)
    {
        const int16_t x = row.x, y = row.y;
        const uint16_t w = row.width, h = row.height, id = row.id, style = row.word;
        switch (row.type)
        {
        case EWidget::Panel:
            return model ? new UIF::CUIFPanel(x, y, w, h, model, id, style)
                         : new UIF::CUIFPanel(x, y, w, h, id, style);
        case EWidget::CardDeck:
            return model ? new UIF::CUIFCardDeck(x, y, w, h, valueModel(model), id, style)
                         : new UIF::CUIFCardDeck(x, y, w, h, id, style);
        case EWidget::ActionButton:
            return model ? new UIF::CUIFActionButton(x, y, w, h, model, id, style)
                         : new UIF::CUIFActionButton(x, y, w, h, id, style);
        case EWidget::ValueButton:
            return model ? new UIF::CUIFValueButton(x, y, w, h, valueModel(model), id, style)
                         : new UIF::CUIFValueButton(x, y, w, h, id, style);
        case EWidget::List:
            return model ? new UIF::CUIFList(x, y, w, h, valueModel(model), id, style)
                         : new UIF::CUIFList(x, y, w, h, id, style);
        case EWidget::BarGraph:
            return model ? new UIF::CUIFBarGraph(x, y, w, h, valueModel(model), id, style)
                         : new UIF::CUIFBarGraph(x, y, w, h, id, style);
        case EWidget::HTMLPanel:
            return model ? new UIF::CUIFHTMLPanel(x, y, w, h, model, id, style)
                         : new UIF::CUIFHTMLPanel(x, y, w, h, id, style);
        case EWidget::TextPanel:
            return model ? new UIF::CUIFTextPanel(x, y, w, h, model, id, style)
                         : new UIF::CUIFTextPanel(x, y, w, h, id, style);
        }
        TCSI_FAIL("window layout row of no widget class");
        return nullptr;
    }

    // The widget as the class its row made, else null: construct() makes exactly the class of
    // the row's type, so the type answers without a run-time type lookup, which costs a string
    // comparison per failed step and came to a tenth of building a keyboard box.
    template <class T> static T* widgetOfType(const SWidget& row, UIF::CUIFWidget* widget)
    {
        bool is = false;
        if constexpr (std::is_same_v<T, UIF::CUIFCardDeck>)
            is = row.type == EWidget::CardDeck;
        else if constexpr (std::is_same_v<T, UIF::CUIFBarGraph>)
            is = row.type == EWidget::BarGraph;
        else if constexpr (std::is_same_v<T, UIF::CUIFHTMLPanel>)
            is = row.type == EWidget::HTMLPanel;
        else if constexpr (std::is_same_v<T, UIF::CUIFList>)
            is = row.type == EWidget::List;
        else if constexpr (std::is_same_v<T, UIF::CUIFValueButton>)
            is = row.type == EWidget::ValueButton;
        else if constexpr (std::is_same_v<T, UIF::CUIFClickable>)
            is = row.type == EWidget::ActionButton || row.type == EWidget::ValueButton;
        else
            static_assert(sizeof(T) == 0, "no widget type for this class");
        return is ? static_cast<T*>(widget) : nullptr;
    }

    // The number of rows whose parent is the row.
    int childCount(const SWidget& row) const
    {
        if (m_index)
            return static_cast<int>(m_index->children[static_cast<size_t>(row.number - 1)]);
        int count = 0;
        for (const SWidget& other : m_layout.widgets)
            if (other.parent == row.number)
                ++count;
        return count;
    }

    void applySettings(const SWidget& row, UIF::CUIFWidget* widget)
    {
        const SSettings& s = row.settings;
        if (auto* deck = widgetOfType<UIF::CUIFCardDeck>(row, widget))
        {
            if (s.selectMode)
                deck->setSelectMode(*s.selectMode);
            if (s.slideShowTicks > 0)
            {
                if (s.loopingSlideShow)
                    deck->setLoopingSlideShow(s.slideShowTicks);
                else
                    deck->setSingleSlideShow(s.slideShowTicks);
            }
            // A deck without cards keeps its model's own range.
            UIF::CUIFValueModel* model = deck->getValueModel();
            if (const int cards = childCount(row); cards > 0)
                model->setMaximum(model->getMinimum() + static_cast<float>(cards - 1));
        }
        else
            TCSI_ASSERT_TEXT(!s.selectMode && s.slideShowTicks == 0,
                             "deck settings on a widget that is no card deck");

        if (s.htmlPage != nullptr)
        {
            auto* html = widgetOfType<UIF::CUIFHTMLPanel>(row, widget);
            TCSI_ASSERT_TEXT(html != nullptr, "a page to open on a widget that is no HTML panel");
            html->openPage(s.htmlPage, true);
        }
        if (s.scrollStep)
        {
            auto* list = widgetOfType<UIF::CUIFList>(row, widget);
            TCSI_ASSERT_TEXT(list != nullptr, "scroll step on a widget that is no list");
            list->setScrollStep(*s.scrollStep);
        }
        if (s.pressMode)
        {
            auto* clickable = widgetOfType<UIF::CUIFClickable>(row, widget);
            TCSI_ASSERT_TEXT(clickable != nullptr, "press mode on a widget that is no button");
            clickable->setPressMode(*s.pressMode);
        }
        TCSI_ASSERT_TEXT(!s.scale || widgetOfType<UIF::CUIFBarGraph>(row, widget) != nullptr,
                         "a scale on a widget that is no bar graph");
        if (s.showDefaultValue)
        {
            auto* bar = widgetOfType<UIF::CUIFBarGraph>(row, widget);
            TCSI_ASSERT_TEXT(bar != nullptr,
                             "default value shown on a widget that is no bar graph");
            bar->setShowDefaultValue(true);
        }
        if (auto* bar = widgetOfType<UIF::CUIFBarGraph>(row, widget))
        {
            TCSI_ASSERT_TEXT(!s.step && !s.fixedValue && !s.wrap, "value settings on a bar graph");
            if (s.mode)
                bar->setMode(*s.mode != 0);
            if (s.scale)
                bar->setScale(s.scale->first, s.scale->second);
        }
        else if (s.step || s.mode || s.fixedValue || s.wrap)
        {
            auto* button = widgetOfType<UIF::CUIFValueButton>(row, widget);
            TCSI_ASSERT_TEXT(button != nullptr,
                             "value settings on a widget that is no value button");
            if (s.step)
                button->setStep(*s.step);
            if (s.mode)
                button->setMode(*s.mode);
            if (s.fixedValue)
                button->setFixedValue(*s.fixedValue);
            if (s.wrap)
                button->setWrap(*s.wrap);
        }
    }

    UIF::IUIFActionCB* makeAction(const SAction& action)
    {
        if (action.kind == SAction::eClose)
            return m_window.getCloseAction();
        if (action.textFactory != nullptr)
        {
            UIF::IUIFActionCB* made = action.textFactory(m_window, action.text);
            TCSI_ASSERT_TEXT(made != nullptr, "window logic handed out no action");
            return made;
        }
        TCSI_ASSERT_TEXT(action.factory != nullptr, "window layout action without a factory");
        UIF::IUIFActionCB* made = action.factory(m_window);
        TCSI_ASSERT_TEXT(made != nullptr, "window logic handed out no action");
        return made;
    }

    static void attach(UIF::CUIFWidget* widget, SAction::EEvent event, UIF::IUIFActionCB* action)
    {
        switch (event)
        {
        case SAction::eClick:
            widget->addClickAction(action);
            break;
        case SAction::eShow:
            widget->addShowAction(action);
            break;
        case SAction::eHide:
            widget->addHideAction(action);
            break;
        case SAction::ePress:
            widget->addPressAction(action);
            break;
        case SAction::eRelease:
            widget->addReleaseAction(action);
            break;
        }
    }

    static void addChild(const SWidget& row, const SWidget& childRow, UIF::CUIFWidget* parent,
                         UIF::CUIFWidget* child)
    {
        TCSI_ASSERT_TEXT(!childRow.plain || row.type == EWidget::List,
                         "a plain child of a widget that is no list");
        if (row.type == EWidget::CardDeck)
            static_cast<UIF::CUIFCardDeck*>(parent)->addCard(child);
        else if (row.type == EWidget::List && !childRow.plain)
            static_cast<UIF::CUIFList*>(parent)->addItem(child);
        else
            parent->add(child, true);
    }

    // The widget of a row number the table refers to; a row inside cards not yet made has the
    // outermost of them made first.
    UIF::CUIFWidget* widgetOf(int number) const
    {
        TCSI_ASSERT_TEXT(number >= 1 && number <= static_cast<int>(m_widgets.size()),
                         "window layout refers to a row it does not have");
        const size_t index = static_cast<size_t>(number - 1);
        while (m_shared && !m_widgets[index])
        {
            CCardOnDemand* outermost = nullptr;
            for (size_t at = index;; at = static_cast<size_t>(m_layout.widgets[at].parent - 1))
            {
                if (m_tree.waiting[at])
                    outermost = m_tree.waiting[at];
                if (m_layout.widgets[at].parent == 0)
                    break;
            }
            TCSI_ASSERT_TEXT(outermost != nullptr, "window layout refers to a row not made");
            if (!outermost)
                return nullptr;
            outermost->getWidget();
        }
        return m_widgets[index];
    }

    template <class T> T* widgetAs(int number, const char* what) const
    {
        auto* widget = dynamic_cast<T*>(widgetOf(number));
        TCSI_ASSERT_TEXT(widget != nullptr, what);
        return widget;
    }

    void attachReferences(const SWidget& row, UIF::CUIFWidget* widget)
    {
        if (row.modelOf != 0)
        {
            auto* list = dynamic_cast<UIF::CUIFList*>(widget);
            TCSI_ASSERT_TEXT(list != nullptr,
                             "a model from another widget for a widget that is no list");
            UIF::CUIFWidget* source = widgetOf(row.modelOf);
            auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(source);
            list->setModel(deck ? deck->getValueModel() : valueModel(source->getModel()));
        }
        for (const SAction& action : row.actions)
        {
            if (action.kind != SAction::eSelectPage)
                continue;
            auto* deck = widgetAs<UIF::CUIFCardDeck>(action.deck, "page selection of no card deck");
            UIF::CUIFValueModel* model = deck->getValueModel();
            attach(widget, action.event,
                   new UIF::CUIFActionSelectValue(model, model->getMinimum() +
                                                             static_cast<float>(action.card)));
        }
        if (row.scrollBack != 0 || row.scrollForward != 0)
        {
            if (auto* html = dynamic_cast<UIF::CUIFHTMLPanel*>(widget))
            {
                if (row.scrollBack != 0)
                    html->setHistoryBackItem(widgetOf(row.scrollBack));
                if (row.scrollForward != 0)
                    html->setHistoryForwardItem(widgetOf(row.scrollForward));
                return;
            }
            if (auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(widget))
            {
                if (row.scrollBack != 0)
                    deck->setPreviousCardItem(widgetOf(row.scrollBack));
                if (row.scrollForward != 0)
                    deck->setNextCardItem(widgetOf(row.scrollForward));
                return;
            }
            auto* list = dynamic_cast<UIF::CUIFList*>(widget);
            TCSI_ASSERT_TEXT(list != nullptr, "scroll keys for a widget that is no list or deck");
            if (row.scrollBack != 0)
                list->setScrollBackItem(widgetOf(row.scrollBack));
            if (row.scrollForward != 0)
                list->setScrollForwardItem(widgetOf(row.scrollForward));
        }
    }

    STree& m_tree;
    std::shared_ptr<STree> m_shared; // set when the tree's cards are made on demand
    const CWindowLayout& m_layout;
    UICI::IUIWinAdapter& m_window;
    std::vector<UIF::CUIFWidget*>& m_widgets;
    const CLayoutRowIndex::SRows* m_index; // null: the rows are walked
};

UIF::CUIFWidget* CCardOnDemand::makeWidget() const
{
    // The tree stays while its subtree is built, even when it was the last card waiting.
    std::shared_ptr<STree> tree = std::move(m_tree);
    tree->waiting[m_row] = nullptr;
    CBuild build(*tree, tree);
    return build.runCard(m_row);
}

void applyKindAndColours(UIF::CUIFVisualAspect* aspect, const SAspect& aspectRow)
{
    if (aspectRow.kind >= 0)
        aspect->getKind() = aspectRow.kind;
    if (aspectRow.fillColour.isSet())
        aspectRow.fillColour.applyTo(aspect->getFillColor());
    if (aspectRow.frameColour.isSet())
        aspectRow.frameColour.applyTo(aspect->getFrameColor());
}

} // namespace

CLayoutRowIndex& CLayoutRowIndex::operator=(const CLayoutRowIndex& other)
{
    if (this != &other)
        delete m_rows.exchange(nullptr);
    return *this;
}

CLayoutRowIndex::~CLayoutRowIndex()
{
    delete m_rows.load();
}

const CLayoutRowIndex::SRows* CLayoutRowIndex::of(const std::vector<SWidget>& rows) const
{
    if (const SRows* made = m_rows.load(std::memory_order_acquire))
        return made;
    if (!numberedInOrder(rows))
        return nullptr;
    auto made = std::make_unique<SRows>();
    made->ends.resize(rows.size());
    made->children.assign(rows.size(), 0);
    for (size_t index = 0; index < rows.size(); ++index)
    {
        made->ends[index] = static_cast<uint32_t>(walkSubtreeEnd(rows, index));
        const int parent = rows[index].parent;
        if (parent >= 1 && parent <= static_cast<int>(rows.size()))
            ++made->children[static_cast<size_t>(parent - 1)];
    }
    // Two threads building the table's first windows at once: the first index stays.
    const SRows* expected = nullptr;
    if (m_rows.compare_exchange_strong(expected, made.get(), std::memory_order_acq_rel))
        return made.release();
    return expected;
}

UIF::IUIFBitmapProvider* CWindowBuilder::makeBitmap(const CWindowLayout& layout, const char* name)
{
    if (!name)
        return nullptr;
    const std::vector<SBitmapName>& bitmaps = layout.bitmaps;
    // The looks name their pictures through texts they keep, so the same name pointer comes back
    // row after row: where it was found last in this table is remembered, and checked again
    // before use. A window of a few hundred pictures otherwise compares names by the ten
    // thousand on each build.
    SFoundBitmap& found =
        t_foundBitmaps[(reinterpret_cast<uintptr_t>(name) * kFibonacci) >> (64 - kFoundBitmapBits)];
    size_t at = found.at;
    if (found.name != name || found.table != bitmaps.data() || at >= bitmaps.size() ||
        std::strcmp(bitmaps[at].name, name) != 0)
    {
        for (at = 0; at < bitmaps.size() && std::strcmp(bitmaps[at].name, name) != 0; ++at)
        {
        }
        if (at == bitmaps.size())
        {
            TCSI_FAIL("window look names a picture its layout does not list");
            return nullptr;
        }
        found = {name, bitmaps.data(), at};
    }
    const SBitmapName& bitmap = bitmaps[at];
    auto* provider = new UIF::CUIFLoadableBitmapProvider(bitmap.name, nullptr);
    if (bitmap.keyed)
        provider->setTransparentColor(bitmap.r, bitmap.g, bitmap.b);
    return provider;
}

void CWindowBuilder::applyLook(const CWindowLayout& layout, const SLook& look,
                               UIF::CUIFWidget* widget)
{
    applyLook(layout, look, widget, kBaseStates | kLaterStates);
}

void CWindowBuilder::applyLook(const CWindowLayout& layout, const SLook& look,
                               UIF::CUIFWidget* widget, unsigned states)
{
    const SAspect* byState[4] = {};
    for (const SAspect& aspectRow : look)
    {
        TCSI_ASSERT_TEXT(aspectRow.state >= 0 && aspectRow.state < 4 && !byState[aspectRow.state],
                         "window look gives a visual state twice or one that does not exist");
        byState[aspectRow.state] = &aspectRow;
    }
    for (int state = 0; state < 4; ++state)
        if ((states >> state & 1u) == 0)
            byState[state] = nullptr;

    // One provider per literal, shared by the states set here that show it; held while the look
    // is set. A look has one row a state, so at most four literals: kept on the stack, as a
    // window builds hundreds of looks.
    std::pair<const char*, UIF::TUIFRef<UIF::IUIFTextProvider>> texts[4];
    size_t textCount = 0;
    auto textOf = [&texts, &textCount](const char* literal) -> UIF::IUIFTextProvider* {
        for (size_t i = 0; i < textCount; ++i)
            if (texts[i].first == literal || std::strcmp(texts[i].first, literal) == 0)
                return texts[i].second.get();
        return nullptr;
    };
    for (const SAspect& aspectRow : look)
        if (byState[aspectRow.state] == &aspectRow && aspectRow.fixedText.set &&
            aspectRow.fixedText.literal && !textOf(aspectRow.fixedText.literal) &&
            textCount < std::size(texts))
        {
            texts[textCount].first = aspectRow.fixedText.literal;
            texts[textCount].second.reset(
                new UIF::CUIFSimpleTextProvider(aspectRow.fixedText.literal, false));
            ++textCount;
        }

    auto setText = [&](UIF::CUIFTextDescriptor* descriptor, const SText& text) {
        UIF::CUIFColor colour;
        text.colour.applyTo(colour);
        descriptor->setText(text.literal ? textOf(text.literal) : nullptr, text.placement, colour,
                            UIF::getFont(text.font));
        descriptor->setCutWithEllipsis(text.ellipsis);
    };
    // Texts first, then pictures: the disabled face may be taken between the fixed and the
    // model picture.
    auto setTextsAndFixedBitmap = [&](UIF::CUIFVisualAspect* aspect, const SAspect& aspectRow) {
        if (aspectRow.fixedText.set)
            setText(aspect->getFixedText(), aspectRow.fixedText);
        if (aspectRow.modelTextSlot.set)
            setText(aspect->getModelText(), aspectRow.modelTextSlot);
        if (aspectRow.fixedBitmap.set)
        {
            UIF::TUIFRef<UIF::IUIFBitmapProvider> provider(
                makeBitmap(layout, aspectRow.fixedBitmap.name));
            aspect->getFixedBitmap()->setBitmap(provider.get(), aspectRow.fixedBitmap.placement);
        }
    };
    auto setModelBitmap = [&](UIF::CUIFVisualAspect* aspect, const SAspect& aspectRow) {
        if (aspectRow.modelBitmapSlot.set)
        {
            UIF::TUIFRef<UIF::IUIFBitmapProvider> provider(
                makeBitmap(layout, aspectRow.modelBitmapSlot.name));
            aspect->getModelBitmap()->setBitmap(provider.get(),
                                                aspectRow.modelBitmapSlot.placement);
        }
    };
    auto whole = [&](int state) {
        UIF::CUIFVisualAspect* aspect = widget->getVisualAspect(state);
        applyKindAndColours(aspect, *byState[state]);
        setTextsAndFixedBitmap(aspect, *byState[state]);
        setModelBitmap(aspect, *byState[state]);
    };

    if (const SAspect* normalRow = byState[UIF::eVisualNormal])
    {
        const SAspect* disabledRow = byState[UIF::eVisualDisabled];
        const EDisabledDerivation when = disabledRow && disabledRow->derivation
                                             ? *disabledRow->derivation
                                             : layout.disabledDerivation;
        const bool keepsTexts = when == EDisabledDerivation::eBeforeModelBitmap;
        UIF::CUIFVisualAspect* normal = widget->getVisualAspect(UIF::eVisualNormal);
        applyKindAndColours(normal, *normalRow);
        if (keepsTexts)
            setTextsAndFixedBitmap(normal, *normalRow);
        if (byState[UIF::eVisualDisabled])
            whole(UIF::eVisualDisabled);
        if (!keepsTexts)
            setTextsAndFixedBitmap(normal, *normalRow);
        setModelBitmap(normal, *normalRow);
    }
    else if (byState[UIF::eVisualDisabled])
        whole(UIF::eVisualDisabled);
    for (int state : {UIF::eVisualHighlighted, UIF::eVisualSelected})
        if (byState[state])
            whole(state);
}

UIF::CUIFWidget* CWindowBuilder::build(const CWindowLayout& layout, UICI::IUIWinAdapter& window)
{
    const size_t rows = layout.widgets.size();
    if (layout.cardsOnDemand)
    {
        auto tree = std::make_shared<STree>(layout, window);
        if (!t_spareTreeGone)
        {
            tree->widgets.swap(t_spareTree.widgets);
            tree->waiting.swap(t_spareTree.waiting);
            tree->attached.swap(t_spareTree.attached);
        }
        tree->widgets.assign(rows, nullptr);
        tree->waiting.assign(rows, nullptr);
        tree->attached.assign(rows, false);
        return CBuild(*tree, tree).run();
    }
    STree tree(layout, window);
    tree.widgets = std::move(t_spareWidgets);
    t_spareWidgets.clear();
    tree.widgets.assign(rows, nullptr);
    UIF::CUIFWidget* root = CBuild(tree).run();
    if (tree.widgets.capacity() > t_spareWidgets.capacity())
        t_spareWidgets.swap(tree.widgets);
    return root;
}

} // namespace UICKR7
