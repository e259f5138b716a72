/*
 * Turns a constant table of textual looks into style sheets and switches the user interface
 * between them whenever TAV_GUI_STYLE is published. Construction runs buildSheets, which sends
 * each non-empty look through makeAspect and applySetting. A publication later runs from receive
 * through applyStyle to loadWallpaper, whose result picks the sheet. The wallpaper aspects of
 * sheet "1" point at one provider object, so a new picture is loaded into that object and no style
 * has to be rebuilt.
 */
#include "ui_utilities/UICUtil/CUIVisualStyleFactory.h"

#include "parameters/PARI/EParameterId.h"
#include "platform/peg/PegMessageQueue.h"
#include "platform/peg/PegPresentationManager.h"
#include "serialisation/SERI/IFileContainer.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_framework/UIF/CUIFWidget.h"
#include "ui_utilities/UICUtil/CUIBitmapStreamFactory.h"
#include "ui_utilities/UICUtil/UICUtilTraceZone.h"

#include <cstdio>
#include <sstream>

namespace UICUtil
{

// This string may be built during static initialisation, so no static initialiser of another file
// may construct a CModelStyles or load a wallpaper: the string could still be unbuilt then.
const std::string CUIVisualStyleFactory::WALLPAPER_ARCHIVE = "ui_wallpapers.zip";

namespace
{

// The values pass unchanged into CUIFStyleSet and serve findStyleSet as the search key, so
// changing one moves its rows to another widget type. The table has no rows for 2.
enum EWidgetType
{
    ePanel = 0,
    eCardDeck = 1,
    eValueButton = 3,
    eActionButton = 4,
};

// One row of the style table: the looks of one style class in the states normal, pressed,
// disabled and selected, each written as a list of settings separated by ';':
//   "kind k", "fill r,g,b", "frame r,g,b", "no fill", "fill mode 1",
//   "fixed bitmap: no bitmap, mode m", "fixed bitmap: wallpaper, mode m",
//   "bitmaps mode m" (fixed and model bitmap), "fixed bitmap mode m", "model bitmap mode m".
// An empty look makes no aspect for that state.
struct SStyleRow
{
    // Key in m_sheets. A row with a new name makes a further sheet without more code, but
    // applyStyle chooses only between "0" and "1".
    const char* sheet;
    int widgetType;
    const char* styleClass;
    // A state without a look needs an explicit "". An entry left out of the initialiser would be a
    // null pointer, and buildSheets dereferences all four.
    const char* looks[4];
};

// Column i of SStyleRow::looks is built for state i, so both orders must change together:
// looks[2], for example, becomes the aspect for eVisualDisabled.
constexpr int kLookStates[4] = {UIF::eVisualNormal, UIF::eVisualHighlighted, UIF::eVisualDisabled,
                                UIF::eVisualSelected};

// In the order the sets and styles are added.
const SStyleRow kStyleTable[] = {
    {"0", eCardDeck, "_wallpaper", {"fixed bitmap: no bitmap, mode 0", "", "", ""}},
    {"0", ePanel, "_swgwysiwyg", {"fill 255,255,0", "", "", ""}},
    {"0", ePanel, "_dialog", {"fill 255,255,0", "", "", ""}},
    {"0", ePanel, "_dialogbar", {"no fill", "", "", ""}},
    {"0", ePanel, "_delemiter", {"kind 2; fill 98,98,98; frame 98,98,98", "", "", ""}},
    {"0", ePanel, "_swgutility", {"fill 192,192,192", "", "", ""}},
    {"0", ePanel, "_wallpaper", {"fixed bitmap: no bitmap, mode 0", "", "", ""}},
    {"0", ePanel, "_transparent", {"fill mode 1", "", "", ""}},
    {"0",
     ePanel,
     "_box",
     {"kind 7; no fill; frame 128,128,128", "kind 7; no fill; frame 128,128,128", "", ""}},
    {"0",
     eValueButton,
     "swgmain",
     {"kind 4; no fill; bitmaps mode 0", "kind 6; bitmaps mode 0", "", ""}},
    {"0",
     eValueButton,
     "default",
     {"kind 4; fill 192,192,192; bitmaps mode 0", "kind 6; bitmaps mode 0", "", ""}},
    {"0",
     eValueButton,
     "reset",
     {"kind 4; fill 192,192,192; bitmaps mode 0", "kind 4; fill 192,192,192; bitmaps mode 0",
      "kind 5; no fill", ""}},
    {"0",
     eActionButton,
     "swgmain",
     {"kind 4; no fill; bitmaps mode 0", "kind 6; bitmaps mode 0", "", ""}},
    {"0",
     eActionButton,
     "default",
     {"kind 4; fill 192,192,192; bitmaps mode 0", "kind 6; bitmaps mode 0", "", ""}},
    {"0",
     eActionButton,
     "ok",
     {"kind 4; fill 192,192,192; bitmaps mode 0", "kind 6; bitmaps mode 0", "", ""}},
    {"0",
     eActionButton,
     "esc",
     {"kind 4; fill 192,192,192; bitmaps mode 0", "kind 6; bitmaps mode 0", "", ""}},
    {"0",
     eActionButton,
     "list",
     {"kind 4; fill 221,221,187; bitmaps mode 0", "kind 6; bitmaps mode 0", "kind 1; no fill", ""}},
    {"0",
     eActionButton,
     "_transparent",
     {"kind 4; fill mode 1; bitmaps mode 0", "kind 6; bitmaps mode 0", "kind 1; no fill", ""}},
    {"0",
     eActionButton,
     "scroll",
     {"kind 4; fill 221,221,187; bitmaps mode 0", "kind 6; bitmaps mode 0", "kind 1; no fill", ""}},

    {"1", eCardDeck, "_wallpaper", {"fixed bitmap: wallpaper, mode 3", "", "", ""}},
    {"1", ePanel, "_swgwysiwyg", {"no fill", "", "", ""}},
    {"1", ePanel, "_swgutility", {"no fill", "", "", ""}},
    {"1", ePanel, "_dialogbar", {"fill mode 1", "", "", ""}},
    {"1", ePanel, "_delemiter", {"kind 2; fill 235,235,235; frame 235,235,235", "", "", ""}},
    {"1", ePanel, "_dialog", {"no fill", "", "", ""}},
    {"1", ePanel, "_wallpaper", {"fixed bitmap: wallpaper, mode 3", "", "", ""}},
    {"1", ePanel, "_transparent", {"fill mode 1", "", "", ""}},
    {"1",
     ePanel,
     "_box",
     {"kind 7; fill mode 1; frame 245,245,245", "kind 7; fill mode 1; frame 245,245,245", "", ""}},
    {"1", ePanel, "_3d", {"bitmaps mode 1", "", "", ""}},
    {"1",
     eValueButton,
     "swgmain",
     {"kind 4; fill mode 1; bitmaps mode 0", "kind 6; bitmaps mode 0", "", ""}},
    {"1",
     eValueButton,
     "default",
     {"kind 4; fill mode 1; bitmaps mode 0", "kind 6; bitmaps mode 0", "kind 1; no fill", ""}},
    {"1",
     eValueButton,
     "reset",
     {"kind 4; fill mode 1; bitmaps mode 0", "kind 4; fill mode 1; bitmaps mode 0",
      "kind 5; no fill", ""}},
    {"1",
     eActionButton,
     "swgmain",
     {"kind 4; fill mode 1; bitmaps mode 0", "kind 6; bitmaps mode 0", "", ""}},
    {"1",
     eActionButton,
     "default",
     {"kind 4; fill mode 1; bitmaps mode 0", "kind 6; bitmaps mode 0", "kind 1; no fill", ""}},
    {"1",
     eActionButton,
     "scroll",
     {"kind 4; fill mode 1; fixed bitmap mode 2; model bitmap mode 0", "kind 6; bitmaps mode 0", "",
      ""}},
    {"1",
     eActionButton,
     "ok",
     {"kind 4; fill mode 1; bitmaps mode 0", "kind 6; bitmaps mode 0", "", ""}},
    {"1",
     eActionButton,
     "esc",
     {"kind 4; fill mode 1; bitmaps mode 0", "kind 6; bitmaps mode 0", "", ""}},
    {"1",
     eActionButton,
     "list",
     {"kind 4; fill mode 1", "kind 6", "kind 1; no fill", "kind 4; fill mode 1"}},
    {"1",
     eActionButton,
     "_transparent",
     {"kind 4; fill mode 1; bitmaps mode 0", "kind 6; bitmaps mode 0", "kind 1; no fill", ""}},
};

// Strips spaces only, not tabs or line ends. For " no fill", first is 1 and the last non-space is
// at 7, so 7 characters are kept. Text of nothing but spaces gives an empty string.
std::string trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// "r,g,b" into the colour; false when the text is no such triple.
bool readColour(const std::string& text, UIF::CUIFColor& colour)
{
    int r = 0, g = 0, b = 0;
    char tail = 0;
    // The trailing %c converts only if something follows the third number, so a count of exactly 3
    // means a complete triple: "98,98,98" gives 3, "98,98" gives 2 and "98,98,98x" gives 4. The
    // colour stays untouched unless the count is 3.
    if (std::sscanf(text.c_str(), "%d,%d,%d%c", &r, &g, &b, &tail) != 3)
        return false;
    colour.setRGB(r, g, b);
    return true;
}

// One setting of a look into the aspect; false when the setting is not one of the table's.
bool applySetting(const std::string& setting, UIF::CUIFVisualAspect& aspect,
                  UIF::CUIFStreamedBitmapProvider* wallpaper)
{
    int value = 0;
    char tail = 0;
    // As in readColour, the extra %c rejects trailing text: "kind 4" converts one item and
    // matches, "kind 4x" converts two and does not. The numeric patterns below work the same way.
    if (std::sscanf(setting.c_str(), "kind %d%c", &value, &tail) == 1)
    {
        aspect.getKind() = value;
        return true;
    }
    if (setting == "no fill")
    {
        aspect.getFillColor().setEnabled(false);
        return true;
    }
    // Must stay ahead of the "fill " prefix test. "fill mode 1" has that prefix too, and
    // readColour would get "mode 1" and refuse it.
    if (std::sscanf(setting.c_str(), "fill mode %d%c", &value, &tail) == 1)
    {
        aspect.getFillColor().setFillMode(value);
        return true;
    }
    // rfind with position 0 can match only at the start, so this is a prefix test. The 5 is the
    // length of "fill ": "fill 192,192,192" leaves "192,192,192" for readColour.
    if (setting.rfind("fill ", 0) == 0)
        return readColour(setting.substr(5), aspect.getFillColor());
    if (setting.rfind("frame ", 0) == 0)
        return readColour(setting.substr(6), aspect.getFrameColor());
    if (std::sscanf(setting.c_str(), "bitmaps mode %d%c", &value, &tail) == 1)
    {
        // Only the draw modes change here; the fixed bitmap's provider stays as it was.
        aspect.getFixedBitmap()->setDrawMode(value);
        aspect.getModelBitmap()->setDrawMode(value);
        return true;
    }
    if (std::sscanf(setting.c_str(), "fixed bitmap mode %d%c", &value, &tail) == 1)
    {
        aspect.getFixedBitmap()->setDrawMode(value);
        return true;
    }
    if (std::sscanf(setting.c_str(), "model bitmap mode %d%c", &value, &tail) == 1)
    {
        aspect.getModelBitmap()->setDrawMode(value);
        return true;
    }
    // The comma belongs to the setting's own text, which is why a look is split at ';' and not at
    // ','.
    if (std::sscanf(setting.c_str(), "fixed bitmap: no bitmap, mode %d%c", &value, &tail) == 1)
    {
        aspect.getFixedBitmap()->setProvider(nullptr);
        aspect.getFixedBitmap()->setDrawMode(value);
        return true;
    }
    if (std::sscanf(setting.c_str(), "fixed bitmap: wallpaper, mode %d%c", &value, &tail) == 1)
    {
        // The aspect gets the provider, not a picture. The provider is still empty while the
        // sheets are built, and loadWallpaper fills the same object later.
        aspect.getFixedBitmap()->setProvider(wallpaper);
        aspect.getFixedBitmap()->setDrawMode(value);
        return true;
    }
    return false;
}

// Makes a new aspect that the caller must hand on; buildSheets gives it to the style. "kind 4; no
// fill; bitmaps mode 0" is split into three settings, applied from left to right, so a later
// setting overrides an earlier one for the same property.
UIF::CUIFVisualAspect* makeAspect(int state, const char* look,
                                  UIF::CUIFStreamedBitmapProvider* wallpaper)
{
    auto* aspect = new UIF::CUIFVisualAspect(state);
    std::stringstream settings(look);
    std::string setting;
    while (std::getline(settings, setting, ';'))
    {
        // The split leaves a space in front of each setting after the first, and " no fill" would
        // fail the exact comparison in applySetting.
        setting = trimmed(setting);
        // The call inside the assertion does the work, so the macro's argument has to be evaluated
        // in every build.
        TCSI_ASSERT_TEXT(applySetting(setting, *aspect, wallpaper), "unknown style setting");
    }
    return aspect;
}

} // namespace

// ---- CModelStyles

CUIVisualStyleFactory::CModelStyles::CModelStyles()
    : CUIModelFileContainer(WALLPAPER_ARCHIVE, PREVIEW_PATTERN)
{
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::subscribe(PARI::TAV_GUI_STYLE,
                                                                              true);
}

// A long is converted and a float returned as it is, so a published long 3 gives 3.0f. A value of
// another type gives -1, just like a missing one.
float CUIVisualStyleFactory::CModelStyles::getValue()
{
    const PARI::CParameterPtr style =
        PARI::CMsgPARParameterChanged::getLastParameter(PARI::TAV_GUI_STYLE);
    const PARI::CVariant* value = style.isNull() ? nullptr : style->getValue(PARI::TEMP, true);
    if (value == nullptr || value->isEmpty())
        return -1.0f;
    if (value->isLong())
        return static_cast<float>(value->getLong());
    if (value->isFloat())
        return value->getFloat();
    return -1.0f;
}

void CUIVisualStyleFactory::CModelStyles::setValue(float value)
{
    (void)sendLong(PARI::TAV_GUI_STYLE, static_cast<int32_t>(value));
}

void CUIVisualStyleFactory::CModelStyles::receive(const PARI::CMsgPARParameterChanged&)
{
    // setValue only sends a request and notifies nobody, so this is where observers learn of a
    // choice, at a moment when the new value is the published one.
    notifyObservers();
}

// ---- the factory

CUIVisualStyleFactory::CUIVisualStyleFactory()
{
    // The order matters. buildSheets copies the provider's raw pointer into the wallpaper aspects,
    // so the provider must exist first. The subscription comes last because receive needs both the
    // sheets and the provider.
    m_wallpaper = new UIF::CUIFStreamedBitmapProvider();
    buildSheets();
    subscribe(PARI::TAV_GUI_STYLE, true);
}

CUIVisualStyleFactory::~CUIVisualStyleFactory()
{
    UIF::setStyleSheet(nullptr);
    // The aspects in the sheets hold plain pointers to the provider, so the sheets go before the
    // reference to it is dropped.
    m_sheets.clear();
    m_wallpaper = nullptr;
}

void CUIVisualStyleFactory::buildSheets()
{
    for (const SStyleRow& row : kStyleTable)
    {
        // operator[] adds an empty pointer for a name not met before, and the test below then
        // makes the sheet. Later rows of that name find it filled.
        std::unique_ptr<UIF::CUIFStyleSheet>& sheet = m_sheets[row.sheet];
        if (!sheet)
            sheet = std::make_unique<UIF::CUIFStyleSheet>(row.sheet);
        // Rows of one widget type share a set. In sheet "0" the first ePanel row makes the set and
        // the next seven add their styles to it.
        UIF::CUIFStyleSet* set = sheet->findStyleSet(row.widgetType);
        if (set == nullptr)
        {
            set = new UIF::CUIFStyleSet(row.widgetType);
            TCSI_ASSERT(sheet->addStyleSet(set));
        }
        auto* style = new UIF::CUIFStyle(row.styleClass);
        // The value button style "reset" of sheet "0" gets three aspects, for normal, highlighted
        // and disabled; its fourth look is empty and is skipped.
        for (int column = 0; column < 4; ++column)
        {
            if (*row.looks[column] == '\0')
                continue;
            TCSI_ASSERT(style->addAspect(
                makeAspect(kLookStates[column], row.looks[column], m_wallpaper.get())));
        }
        TCSI_ASSERT(set->addStyle(style));
    }
}

// Null for an unknown name. The sheet still belongs to m_sheets and lives until the destructor
// clears the map.
UIF::CUIFStyleSheet* CUIVisualStyleFactory::findSheet(const std::string& name) const
{
    const auto it = m_sheets.find(name);
    return it != m_sheets.end() ? it->second.get() : nullptr;
}

void CUIVisualStyleFactory::close()
{
    TCSI_FAIL("the visual style factory is no window and cannot be closed");
}

// The parameter is only checked for having a value; the file name comes from the preview that
// CModelStyles reports as selected. The early returns leave the provider with its former picture,
// so the caller must empty it on false.
bool CUIVisualStyleFactory::loadWallpaper()
{
    const PARI::CParameterPtr style =
        PARI::CMsgPARParameterChanged::getLastParameter(PARI::TAV_GUI_STYLE);
    const PARI::CVariant* value = style.isNull() ? nullptr : style->getValue(PARI::TEMP, true);
    if (value == nullptr || value->isEmpty())
        return false;
    RcPtr<SERI::IFileContainer> archive;
    SERI::IFileContainer::CFactory::getInstance().openContainer(archive, WALLPAPER_ARCHIVE);
    if (archive.isNull())
        return false;
    std::string preview;
    {
        // The list model is needed only for this one name, and the block drops the reference
        // before the wallpaper is read. If no name is written, preview stays empty, has no '_' and
        // ends in false below.
        UIF::TUIFRef<CModelStyles> styles(new CModelStyles());
        styles->getSelectedName(preview);
    }
    // Cutting at the last '_' keeps underscores inside a name: "blue_sky_.png" has it at 8, which
    // leaves "blue_sky" and the candidates "blue_sky.gif" and "blue_sky.png".
    const size_t bar = preview.rfind('_');
    if (bar == std::string::npos)
        return false;
    const std::string base = preview.substr(0, bar);
    for (const char* type : {"gif", "png"})
    {
        const std::string member = base + "." + type;
        if (archive->findMember(member.c_str()) == 0)
            continue;
        RcPtr<FSAI::IReader> reader;
        archive->openReader(reader, member.c_str());
        const bool loaded =
            m_wallpaper->loadFromReader(new CUIBitmapStreamFactory::CStreamReader(reader, type));
        if (!loaded)
            traceWarning("wallpaper '" + member + "' of " + WALLPAPER_ARCHIVE + " does not decode");
        // The first member found decides. A .gif that does not decode gives false, and the .png is
        // not tried after it.
        return loaded;
    }
    return false;
}

void CUIVisualStyleFactory::applyStyle()
{
    const bool loaded = loadWallpaper();
    // loadWallpaper may have returned before touching the provider, and without this the picture
    // of the previous style would stay in it.
    if (!loaded)
        m_wallpaper->loadFromReader(nullptr);
    UIF::CUIFStyleSheet* sheet = findSheet(loaded ? "1" : "0");
    // Matters only if the table has no rows for "1". If "0" were missing too, null would be
    // installed.
    if (sheet == nullptr)
        sheet = findSheet("0");
    UIF::setStyleSheet(sheet);
    // The draw is queued after the new sheet is installed. Without a queue the sheet is installed
    // all the same, and only the redraw request is dropped.
    if (PegMessageQueue* queue = PegThing::messageQueue())
        queue->push(PegMessage(PegMsg::Draw, PegThing::presentation()));
}

void CUIVisualStyleFactory::receive(const PARI::CMsgPARParameterChanged&)
{
    applyStyle();
}

} // namespace UICUtil
