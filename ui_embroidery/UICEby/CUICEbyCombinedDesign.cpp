// The combined design model: selection, stop layers and stitches over the design manager's
// combined design, the fits test, the stitch data for the embroidery module and the nested
// models. Every query walks the designs, stop layers or nodes afresh through the design
// interfaces; nodes are numbered in the order the combined design's stitch walk gives them, and
// the walk over designs and their stop layers gives the same order. Window thread only.
#include "ui_embroidery/UICEby/CUICEbyCombinedDesign.h"

#include "embroidery/UEPI/ICombinedDesign.h"
#include "embroidery/UEPI/IDesignIterator.h"
#include "embroidery/UEPI/IStitchCoord.h"
#include "embroidery/UEPI/IStopLayer.h"
#include "embroidery/UEPI/IThreadData.h"
#include "embroidery/UEPI/IUepMGR.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "runtime/MSBI/CMsgEbyInitializeStitchData.h"
#include "runtime/MSBI/CMsgEbyMoveHoopToAndSetStitchIndex.h"
#include "runtime/MSBI/IMsgBus.h"
#include "ui_embroidery/UICEby/CUICEbyModelHoop.h"
#include "ui_embroidery/UICEby/IUIEbyDesignCB.h"
#include "ui_embroidery/UICEby/UICEbyModuleBus.h"
#include "ui_embroidery/UICEby/UICEbyTraceZone.h"
#include "ui_framework/UIF/CUIFColor.h"
#include "ui_framework/UIF/CUIFPlacement.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

namespace UICEby
{

namespace
{

constexpr int kStitchesPerMinute = 700;
// The module embroiders at 70 % of the speed limit.
constexpr int kSpeedLimitPercent = 70;
// How near a stitch of the current stop layer, or of the selected design, must lie to a
// touched point to win over a nearer stitch elsewhere (1/10 mm).
constexpr double kStopLayerPickLimit = 25.0;
constexpr double kDesignPickLimit = 70.0;

// A coordinate truncated toward zero and held in the 32-bit range (transformed designs can lie
// far away); a NaN counts as 0.
int toUnits(float value)
{
    // Casting a float that does not fit an int is undefined, so only values strictly between the
    // limits are cast. The upper constant rounds to 2147483648.0f as a float, and the strict
    // comparison keeps that value out.
    if (value > -2147483648.0f && value < 2147483647.0f)
        return static_cast<int>(value);
    if (std::isnan(value))
        return 0;
    return value > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

// A widget's value as an index, truncated toward zero.
int toIndex(float value)
{
    return toUnits(value);
}

struct SPoint
{
    int x;
    int y;
};

SPoint positionOf(UEPI::IStitchCoord& node)
{
    float x = 0.0f;
    float y = 0.0f;
    node.getPosition(x, y);
    return {toUnits(x), toUnits(y)};
}

// Widened before the subtraction: a distance of 50000 units squares to 2,500,000,000, which is
// already too large for a 32-bit int.
int64_t squaredDistance(int x, int y, const SPoint& p)
{
    const int64_t dx = static_cast<int64_t>(x) - p.x;
    const int64_t dy = static_cast<int64_t>(y) - p.y;
    return dx * dx + dy * dy;
}

// Calls visit(index, node) for every node of the element's walk until it answers false.
template <class TVisit> void walkNodes(UEPI::IDesignElement* element, TVisit&& visit)
{
    // A missing element or iterator is an empty walk, so callers may pass m_combinedDesign
    // unchecked and rely on the results they preset.
    if (element == nullptr)
        return;
    UEPI::CIteratorAccess<UEPI::IStitchIterator> nodes = element->createStitchIterator();
    if (nodes.get() == nullptr)
        return;
    int index = 0;
    // The index counts each node, stitch or not, because the stitch indices of this class are node
    // numbers. A visitor that wants real stitches has to ask isStitch itself.
    while (UEPI::IStitchCoord* node = nodes->next())
        if (!visit(index++, *node))
            return;
}

int nodeCount(UEPI::IDesignElement* element)
{
    if (element == nullptr)
        return 0;
    UEPI::CIteratorAccess<UEPI::IStitchIterator> nodes = element->createStitchIterator();
    return nodes.get() != nullptr ? nodes->getCount() : 0;
}

int stopLayerCount(UEPI::IDesign* design)
{
    UEPI::CIteratorAccess<UEPI::IStopLayerIterator> layers = design->createStopLayerIterator();
    return layers.get() != nullptr ? layers->getCount() : 0;
}

// The effective value of the last published parameter as a number, none when nothing was
// published or the value is not defined.
std::optional<int32_t> lastLong(int id)
{
    const PARI::CParameterPtr last = PARI::CMsgPARParameterChanged::getLastParameter(id);
    if (!PARI::CParameter::hasValue(last, PARI::TEMP, true) || last->isUndefined(PARI::TEMP, true))
        return std::nullopt;
    return last->getValue(PARI::TEMP, true)->getLong();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Nested models and actions

CUICEbyCombinedDesign::CModelIndex::CModelIndex(CUICEbyCombinedDesign* owner, Count count,
                                                Index index, Select select)
    : TPart(owner), m_count(count), m_index(index), m_select(select)
{
}

// Indexes start at 0, so three designs give a maximum of 2 and an empty set gives -1.
float CUICEbyCombinedDesign::CModelIndex::getMaximum()
{
    return static_cast<float>((owner().*m_count)() - 1);
}

float CUICEbyCombinedDesign::CModelIndex::getValue()
{
    return static_cast<float>((owner().*m_index)());
}

void CUICEbyCombinedDesign::CModelIndex::setValue(float value)
{
    (owner().*m_select)(toIndex(value));
}

// The provider is made on the first call and kept; the text of a later call is ignored. A caller
// must therefore pass the same buffer each time and rewrite that buffer in place.
UIF::IUIFTextProvider* CUICEbyCombinedDesign::CModelIndex::provideText(const char* text)
{
    if (!m_textProvider)
        m_textProvider = new UIF::CUIFSimpleTextProvider(text, false);
    return m_textProvider.get();
}

CUICEbyCombinedDesign::CModelDesignSelector::CModelDesignSelector(CUICEbyCombinedDesign* owner)
    : CModelIndex(owner, &CUICEbyCombinedDesign::getDesignCount,
                  &CUICEbyCombinedDesign::getSelectedDesignIndex,
                  &CUICEbyCombinedDesign::selectDesign),
      m_lettering(new CModelIsLetteringDesign(owner))
{
}

// A negative index means that no single design is selected and actions apply to the whole set,
// which is the state highlighted here.
bool CUICEbyCombinedDesign::CModelDesignSelector::isHighlighted()
{
    return owner().getSelectedDesignIndex() < 0;
}

bool CUICEbyCombinedDesign::CModelDesignSelector::isVisible()
{
    return owner().getDesignCount() > 1;
}

// The text counts from 1, so index 0 shows "1", and it is empty with no design selected. The
// lettering model is updated along with it because its answer depends on the selected design.
void CUICEbyCombinedDesign::CModelDesignSelector::update()
{
    const int index = owner().getSelectedDesignIndex();
    if (index < 0)
        m_text[0] = '\0';
    else
        std::snprintf(m_text, sizeof m_text, "%d", index + 1);
    notifyObservers();
    m_lettering->update();
}

bool CUICEbyCombinedDesign::CModelDesignSelector::CModelIsLetteringDesign::isVisible()
{
    // With no design selected, getSelectedDesign answers the combined design, so that one is asked
    // for lettering data. Null is left only when there is no combined design.
    UEPI::IDesign* design = owner().getSelectedDesign();
    return design != nullptr && design->getLetteringData() != nullptr;
}

CUICEbyCombinedDesign::CModelStopLayerSelector::CModelStopLayerSelector(
    CUICEbyCombinedDesign* owner)
    : CModelIndex(owner, &CUICEbyCombinedDesign::getStopLayerCount,
                  &CUICEbyCombinedDesign::getCurrentStopLayerIndex,
                  &CUICEbyCombinedDesign::selectStopLayer)
{
}

UIF::IUIFTextProvider* CUICEbyCombinedDesign::CModelStopLayerSelector::getTextProvider()
{
    // The text is built on demand after update has emptied it: index 1 of 5 stop layers gives
    // "2/5". An empty first character is the mark for "out of date".
    if (m_text[0] == '\0')
        std::snprintf(m_text, sizeof m_text, "%d/%d", toIndex(getValue()) + 1,
                      owner().getStopLayerCount());
    return provideText(m_text);
}

void CUICEbyCombinedDesign::CModelStopLayerSelector::update()
{
    m_text[0] = '\0';
    notifyObservers();
}

CUICEbyCombinedDesign::CModelMode::CModelMode(CUICEbyCombinedDesign* owner, Get get, Set set)
    : TPart(owner), m_get(get), m_set(set)
{
}

float CUICEbyCombinedDesign::CModelMode::getValue()
{
    return (owner().*m_get)() ? 1.0f : 0.0f;
}

// Any value above 0 switches the mode on and 0 or less switches it off, which matches the 1 and 0
// that getValue reports.
void CUICEbyCombinedDesign::CModelMode::setValue(float value)
{
    (owner().*m_set)(value > 0.0f);
}

bool CUICEbyCombinedDesign::CModelMode::isHighlighted()
{
    return (owner().*m_get)();
}

CUICEbyCombinedDesign::CModelStopLayerMode::CModelStopLayerMode(CUICEbyCombinedDesign* owner)
    : CModelMode(owner, &CUICEbyCombinedDesign::isStopLayerMode,
                 &CUICEbyCombinedDesign::setStopLayerMode)
{
}

UIF::IUIFTextProvider* CUICEbyCombinedDesign::CModelStopLayerMode::getTextProvider()
{
    if (!m_textProvider)
        m_textProvider = new UIF::CUIFSimpleTextProvider(m_text, false);
    return m_textProvider.get();
}

// The text is the number of stop layers, not the state of the mode; getValue and isHighlighted
// report the state.
void CUICEbyCombinedDesign::CModelStopLayerMode::update()
{
    std::snprintf(m_text, sizeof m_text, "%d", owner().getStopLayerCount());
    notifyObservers();
}

CUICEbyCombinedDesign::CModelHoopPosMode::CModelHoopPosMode(CUICEbyCombinedDesign* owner)
    : CModelMode(owner, &CUICEbyCombinedDesign::isHoopPositionMode,
                 &CUICEbyCombinedDesign::setHoopPositionMode)
{
}

CUICEbyCombinedDesign::CModelFlag::CModelFlag(CUICEbyCombinedDesign* owner, Query query,
                                              bool enables)
    : TPart(owner), m_query(query), m_enables(enables)
{
}

// With m_enables false the model stays enabled and the query decides visibility alone, as for
// CModelHasDesign. With it true, a failing query both disables and hides.
bool CUICEbyCombinedDesign::CModelFlag::isEnabled()
{
    return !m_enables || (owner().*m_query)();
}

bool CUICEbyCombinedDesign::CModelFlag::isVisible()
{
    return (owner().*m_query)();
}

CUICEbyCombinedDesign::CModelCanDeleteSelectedDesign::CModelCanDeleteSelectedDesign(
    CUICEbyCombinedDesign* owner)
    : CModelFlag(owner, &CUICEbyCombinedDesign::canDeleteSelectedDesign, true)
{
}

CUICEbyCombinedDesign::CModelCanCloneSelectedDesign::CModelCanCloneSelectedDesign(
    CUICEbyCombinedDesign* owner)
    : CModelFlag(owner, &CUICEbyCombinedDesign::canCloneSelectedDesign, true)
{
}

CUICEbyCombinedDesign::CModelHasMultipleStopLayers::CModelHasMultipleStopLayers(
    CUICEbyCombinedDesign* owner)
    : CModelFlag(owner, &CUICEbyCombinedDesign::hasMultipleStopLayers, true)
{
}

CUICEbyCombinedDesign::CModelHasDesign::CModelHasDesign(CUICEbyCombinedDesign* owner)
    : CModelFlag(owner, &CUICEbyCombinedDesign::hasDesign, false)
{
}

void CUICEbyCombinedDesign::CActionDeleteSelectedDesign::doExecute(int)
{
    owner().deleteSelectedDesign();
}

void CUICEbyCombinedDesign::CActionCloneSelectedDesign::doExecute(int)
{
    owner().cloneSelectedDesign();
}

UIF::IUIFBitmapProvider*
CUICEbyCombinedDesign::CModelCurrentStopLayerThreadColor::getBitmapProvider()
{
    // Refreshed on each request too, so a caller gets the current colour even if update has not
    // run since the layer changed.
    refresh();
    return m_swatch.get();
}

void CUICEbyCombinedDesign::CModelCurrentStopLayerThreadColor::update()
{
    refresh();
    notifyObservers();
}

void CUICEbyCombinedDesign::CModelCurrentStopLayerThreadColor::refresh()
{
    if (!m_swatch)
        m_swatch = new UIF::CUIFColorBitmapProvider();
    UEPI::IStopLayer* layer = owner().getCurrentStopLayer();
    // Without a current layer the swatch keeps what it last showed.
    if (layer == nullptr)
        return;
    UIF::CUIFColor fill;
    getStopLayerColor(fill, layer);
    m_swatch->setColor(fill);
    m_swatch->setFrameColor(UIF::CUIFColor(0, 0, 0));
    m_swatch->setPlacement(
        UIF::CUIFPlacement(UIF::CUIFPlacement::eCentre, 0, UIF::CUIFPlacement::eMiddle, 0, true));
    m_swatch->setSize(kSwatchSize, kSwatchSize);
}

CUICEbyCombinedDesign::CModelCurrentStopLayerThreadCode::CModelCurrentStopLayerThreadCode(
    CUICEbyCombinedDesign* owner)
    : TPart(owner, m_text, false)
{
}

void CUICEbyCombinedDesign::CModelCurrentStopLayerThreadCode::update()
{
    UEPI::IStopLayer* layer = owner().getCurrentStopLayer();
    const char* number = layer != nullptr ? layer->getThreadData()->getNumber() : nullptr;
    std::snprintf(m_text, sizeof m_text, "%s", number != nullptr ? number : "");
    notifyObservers();
}

CUICEbyCombinedDesign::CModelCurrentStopLayerThreadBrand::CModelCurrentStopLayerThreadBrand(
    CUICEbyCombinedDesign* owner)
    : TPart(owner, m_text, false)
{
}

// Looks for "Cut 1" to "Cut 4", with a blank or a hyphen, anywhere in either text. "Cut-3" gives
// '3' - '0' = 3. The match is case-sensitive, the lowest number found wins, and 0 means no cutting
// tool. Either text may be null.
int CUICEbyCombinedDesign::CModelCurrentStopLayerThreadBrand::findCuttingTool(
    const char* name, const char* colourName)
{
    auto holds = [](const char* text, const std::string& part) {
        return text != nullptr && std::strstr(text, part.c_str()) != nullptr;
    };
    for (char tool = '1'; tool <= '4'; ++tool)
    {
        const std::string blank = std::string("Cut ") + tool;
        const std::string hyphen = std::string("Cut-") + tool;
        if (holds(name, blank) || holds(name, hyphen) || holds(colourName, blank) ||
            holds(colourName, hyphen))
            return tool - '0';
    }
    return 0;
}

// This does more than set a text: it also publishes the cutting tool the current layer asks for
// and switches threadless stitching. Each caller of updateLayerModels therefore sets off these
// parameter messages as well.
void CUICEbyCombinedDesign::CModelCurrentStopLayerThreadBrand::update()
{
    UEPI::IStopLayer* layer = owner().getCurrentStopLayer();
    UEPI::IThreadData* thread = layer != nullptr ? layer->getThreadData() : nullptr;
    const char* name = thread != nullptr ? thread->getName() : nullptr;
    std::snprintf(m_text, sizeof m_text, "%s", name != nullptr ? name : "");
    // An empty name means no tool, whatever the second text says. The test also guards the thread
    // pointer, since m_text can only be filled when there is a thread.
    const int tool = m_text[0] != '\0' ? findCuttingTool(m_text, thread->getBrand()) : 0;
    if (tool > 0)
    {
        publishCuttingTool(tool);
        static_cast<void>(
            CMsgPARChangeParameterSender::sendBool(PARI::TAV_THREADLESS_STITCHING, true));
    }
    else
        clearCuttingTool();
    notifyObservers();
}

// Three cases. If nothing was ever published, 0 is published so that a value exists. If the last
// value is already 0, nothing is sent. Only when a tool was in use is threadless stitching
// switched off too, so that a setting made in another way is not overridden on each layer change.
void CUICEbyCombinedDesign::CModelCurrentStopLayerThreadBrand::clearCuttingTool()
{
    const std::optional<int32_t> last = lastLong(PARI::EBY_USE_CUTTING_TOOL);
    if (!last)
    {
        publishCuttingTool(0);
        return;
    }
    if (*last <= 0)
        return;
    publishCuttingTool(0);
    static_cast<void>(
        CMsgPARChangeParameterSender::sendBool(PARI::TAV_THREADLESS_STITCHING, false));
}

// clearCuttingTool decides by the last published value of this parameter, so 0 has to be published
// just like 1 to 4.
void CUICEbyCombinedDesign::CModelCurrentStopLayerThreadBrand::publishCuttingTool(int tool)
{
    CMsgPARParameterChangedSender::send(PARI::CParameterPtr(new PARI::CParameter(
        PARI::EBY_USE_CUTTING_TOOL, new PARI::CVariant(static_cast<int32_t>(tool)))));
}

CUICEbyCombinedDesign::CModelText::CModelText(CUICEbyCombinedDesign* owner)
    : TPart(owner, m_text, false)
{
}

void CUICEbyCombinedDesign::CModelText::setText(const std::string& text)
{
    // A text longer than the buffer is cut short; snprintf still ends it with a zero.
    std::snprintf(m_text, sizeof m_text, "%s", text.c_str());
    notifyObservers();
}

// ---------------------------------------------------------------------------------------------
// Lifecycle and observers

CUICEbyCombinedDesign::CUICEbyCombinedDesign() = default;

CUICEbyCombinedDesign::~CUICEbyCombinedDesign() = default;

// The object takes a reference on itself, and m_ownReference records that so terminate gives it
// back once. The nested models exist only from here until terminate, which is why the update
// methods test for them first.
bool CUICEbyCombinedDesign::createThings()
{
    addRef();
    m_ownReference = true;
    m_drawer = new CDrawer(this);
    m_width = new CModelDesignWidth(this);
    m_height = new CModelDesignHeight(this);
    m_stitchingTime = new CModelStitchingTime(this);
    m_designSelector = new CModelDesignSelector(this);
    m_stopLayerSelector = new CModelStopLayerSelector(this);
    m_threadColour = new CModelCurrentStopLayerThreadColor(this);
    m_threadCode = new CModelCurrentStopLayerThreadCode(this);
    m_threadBrand = new CModelCurrentStopLayerThreadBrand(this);
    m_stopLayerModeModel = new CModelStopLayerMode(this);
    m_hoopPosModeModel = new CModelHoopPosMode(this);
    m_canDelete = new CModelCanDeleteSelectedDesign(this);
    m_delete = new CActionDeleteSelectedDesign(this);
    m_canClone = new CModelCanCloneSelectedDesign(this);
    m_clone = new CActionCloneSelectedDesign(this);
    m_hasMultipleStopLayers = new CModelHasMultipleStopLayers(this);
    m_hasDesign = new CModelHasDesign(this);
    m_redrawTimer = std::make_unique<CArtisticViewRedrawTimer>(this);
    return UICI::IUIThing::createThings();
}

bool CUICEbyCombinedDesign::resolveRelations()
{
    UEPI::IUepMGR* manager = UEPI::IUepMGR::getInstance();
    m_combinedDesign = manager != nullptr ? manager->getCombinedDesign() : nullptr;
    // Without the design manager's combined design there is nothing to model, so start-up fails
    // here. Queries made before this point find a null pointer and give their empty answers.
    if (m_combinedDesign == nullptr)
        return false;
    refreshTransformationRecords();
    return UICI::IUIThing::resolveRelations();
}

void CUICEbyCombinedDesign::initialize(UICI::CUIConfirmationPtr handle)
{
    // Publishes the cutting tool state of the layer that is current at the start, without waiting
    // for the first layer change.
    if (m_threadBrand)
        m_threadBrand->update();
    UICI::IUIThing::initialize(handle);
}

void CUICEbyCombinedDesign::deInitialize(UICI::CUIConfirmationPtr handle)
{
    // Takes back a cutting tool still in force, so that threadless stitching does not stay on
    // after embroidery is left.
    if (m_threadBrand)
        m_threadBrand->clearCuttingTool();
    UICI::IUIThing::deInitialize(handle);
}

// The base ends first and the parts go after it. Once they are null, a late updateModels,
// updateLayerModels or updateTexts returns at once. Exchanging m_ownReference at the end makes a
// second call release nothing.
void CUICEbyCombinedDesign::terminate()
{
    setHoopModel(nullptr);
    UICI::IUIThing::terminate();
    m_drawer = nullptr;
    m_width = nullptr;
    m_height = nullptr;
    m_stitchingTime = nullptr;
    m_designSelector = nullptr;
    m_stopLayerSelector = nullptr;
    m_threadColour = nullptr;
    m_threadCode = nullptr;
    m_threadBrand = nullptr;
    m_stopLayerModeModel = nullptr;
    m_hoopPosModeModel = nullptr;
    m_canDelete = nullptr;
    m_delete = nullptr;
    m_canClone = nullptr;
    m_clone = nullptr;
    m_hasMultipleStopLayers = nullptr;
    m_hasDesign = nullptr;
    m_redrawTimer.reset();
    dropCachedDrawings();
    m_transformationRecords.clear();
    // The own reference last: it may end the object.
    if (std::exchange(m_ownReference, false))
        release();
}

void CUICEbyCombinedDesign::setHoopModel(CUICEbyModelHoop* hoop)
{
    m_hoopModel = hoop;
}

void CUICEbyCombinedDesign::addDesignCB(IUIEbyDesignCB* callback)
{
    // Null and duplicates are ignored, so each callback is called once per event and a single
    // removeDesignCB is enough to remove it.
    if (callback != nullptr && std::find(m_designCallbacks.begin(), m_designCallbacks.end(),
                                         callback) == m_designCallbacks.end())
        m_designCallbacks.push_back(callback);
}

void CUICEbyCombinedDesign::removeDesignCB(IUIEbyDesignCB* callback)
{
    if (callback != nullptr)
        m_designCallbacks.erase(
            std::remove(m_designCallbacks.begin(), m_designCallbacks.end(), callback),
            m_designCallbacks.end());
}

void CUICEbyCombinedDesign::callObservers(const std::function<void(IUIEbyDesignCB&)>& call)
{
    // A callback may add or remove observers while the list is being walked, so the walk uses a
    // copy. Each entry is looked up in the live list again before its call, because an observer
    // removed meanwhile may no longer exist. One added during the round is first called in the
    // next.
    const std::vector<IUIEbyDesignCB*> observers = m_designCallbacks;
    for (IUIEbyDesignCB* observer : observers)
        if (std::find(m_designCallbacks.begin(), m_designCallbacks.end(), observer) !=
            m_designCallbacks.end())
            call(*observer);
}

void CUICEbyCombinedDesign::updateModels()
{
    // The models are made and dropped together, so testing one of them stands for all of those
    // used here.
    if (!m_designSelector)
        return;
    m_designSelector->update();
    updateLayerModels();
    m_stopLayerModeModel->update();
    m_canDelete->update();
    m_canClone->update();
    m_hasMultipleStopLayers->update();
    m_hasDesign->update();
}

// The part that depends on the current stop layer only. The thread brand model in it also
// publishes the cutting tool.
void CUICEbyCombinedDesign::updateLayerModels()
{
    if (!m_stopLayerSelector)
        return;
    m_stopLayerSelector->update();
    m_threadColour->update();
    m_threadCode->update();
    m_threadBrand->update();
}

// The part that depends on which design is selected. The stop layer models are left out, so a
// caller that also changes the layer updates those separately, as selectStopLayer does.
void CUICEbyCombinedDesign::updateSelectionModels()
{
    if (!m_designSelector)
        return;
    m_designSelector->update();
    m_canDelete->update();
    m_canClone->update();
}

CUICEbyCombinedDesign::CModelDesignSelector::CModelIsLetteringDesign*
CUICEbyCombinedDesign::getModelIsLetteringDesign() const
{
    return m_designSelector ? m_designSelector->getModelIsLetteringDesign() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Queries

int CUICEbyCombinedDesign::getDesignCount()
{
    if (m_combinedDesign == nullptr)
        return 0;
    UEPI::CIteratorAccess<UEPI::IDesignIterator> designs = m_combinedDesign->createDesignIterator();
    return designs.get() != nullptr ? designs->getCount() : 0;
}

int CUICEbyCombinedDesign::getStopLayerCount()
{
    return m_combinedDesign != nullptr ? stopLayerCount(m_combinedDesign) : 0;
}

// The pointers are handed over as the iterator gives them, without a reference being taken here,
// so the list should not be kept across a change of the designs.
std::vector<UEPI::IDesign*> CUICEbyCombinedDesign::getDesigns()
{
    std::vector<UEPI::IDesign*> out;
    if (m_combinedDesign == nullptr)
        return out;
    UEPI::CIteratorAccess<UEPI::IDesignIterator> designs = m_combinedDesign->createDesignIterator();
    while (UEPI::IDesign* design = designs.get() != nullptr ? designs->next() : nullptr)
        out.push_back(design);
    return out;
}

UEPI::IDesign* CUICEbyCombinedDesign::getSelectedDesign()
{
    // No selection means the whole set, so callers get the combined design itself and need no
    // special case.
    if (m_combinedDesign == nullptr || m_selectedDesign < 0)
        return m_combinedDesign;
    // The index is held at 65535 before it is narrowed; a plain cast would turn 70000 into 4464
    // and pick an unrelated design.
    return m_combinedDesign->getDesign(static_cast<unsigned short>(
        std::min<int32_t>(m_selectedDesign, std::numeric_limits<unsigned short>::max())));
}

bool CUICEbyCombinedDesign::isEmpty()
{
    // Asking for the first design is enough, so no iterator is made and nothing is counted.
    return m_combinedDesign == nullptr || m_combinedDesign->getDesign(0) == nullptr;
}

UEPI::IStopLayer* CUICEbyCombinedDesign::getStopLayer(int index)
{
    // Tested before narrowing, so an index too large for 16 bits gives null instead of wrapping
    // round to a real layer.
    if (m_combinedDesign == nullptr || index < 0 ||
        index > std::numeric_limits<unsigned short>::max())
        return nullptr;
    return m_combinedDesign->getStopLayer(static_cast<unsigned short>(index));
}

void CUICEbyCombinedDesign::getDesignRect(UEPI::CRect& rect, UEPI::IDesign* design)
{
    rect = UEPI::CRect();
    // A null design stands for the whole set. With no combined design either, the caller gets the
    // default rectangle.
    UEPI::IDesign* element = design != nullptr ? design : m_combinedDesign;
    if (element != nullptr)
        element->getBoundingRect(rect, true);
}

void CUICEbyCombinedDesign::getDesignsRectWithoutBasting(UEPI::CRect& rect)
{
    rect = UEPI::CRect();
    if (m_combinedDesign == nullptr)
        return;
    UEPI::CIteratorAccess<UEPI::IDesignIterator> designs = m_combinedDesign->createDesignIterator();
    if (designs.get() == nullptr)
        return;
    bool first = true;
    while (UEPI::IDesign* design = designs->next())
    {
        const char* name = design->getName();
        // Basting is recognised by its name alone. Leaving it out means that adding or removing a
        // basting frame does not move the edges the border reference points are measured from.
        if (name != nullptr && std::strcmp(name, kBastingDesignName) == 0)
            continue;
        UEPI::CRect own;
        design->getBoundingRect(own, true);
        // The first rectangle is taken as it is; uniting it with the default one could add area
        // that no design covers.
        if (first)
            rect = own;
        else
            rect.unite(own);
        first = false;
    }
}

// Covers the real stitches only, so jumps and other nodes do not widen it. The y axis points up:
// bottom takes the smallest y and top the largest. An element without stitches gives the default
// rectangle.
void CUICEbyCombinedDesign::getStitchesRect(UEPI::CRect& rect, UEPI::IDesignElement* element)
{
    rect = UEPI::CRect();
    bool first = true;
    walkNodes(element, [&](int, UEPI::IStitchCoord& node) {
        if (!node.isStitch())
            return true;
        const SPoint p = positionOf(node);
        if (first)
            rect = UEPI::CRect(p.x, p.y, p.x, p.y);
        rect.left = std::min(rect.left, p.x);
        rect.right = std::max(rect.right, p.x);
        rect.bottom = std::min(rect.bottom, p.y);
        rect.top = std::max(rect.top, p.y);
        first = false;
        return true;
    });
}

// Keeps running node totals per stop layer so that the lookups below need no walk. Layers of 10
// and 15 nodes give firsts {0, 10, 25}: entry i is the first node of layer i and the last entry is
// the total.
CUICEbyCombinedDesign::SStopLayerIndex& CUICEbyCombinedDesign::stopLayerIndex()
{
    SStopLayerIndex& index = m_stopLayerIndex;
    const uint64_t stamp = m_combinedDesign != nullptr ? m_combinedDesign->getStructureStamp() : 0;
    // The kept totals hold as long as the design and its structure stamp are unchanged. A stamp of
    // 0 is never trusted and the index is then built afresh on each call.
    if (stamp != 0 && stamp == index.stamp && m_combinedDesign == index.design)
        return index;
    index.stamp = stamp;
    index.design = m_combinedDesign;
    index.stitches.reset();
    // Starts with a single 0, so firsts is never empty and back() and begin() + 1 are valid even
    // without a design or layers.
    index.firsts.assign(1, 0);
    if (m_combinedDesign == nullptr)
        return index;
    UEPI::CIteratorAccess<UEPI::IStopLayerIterator> layers =
        m_combinedDesign->createStopLayerIterator();
    if (layers.get() == nullptr)
        return index;
    while (UEPI::IStopLayer* layer = layers->next())
        index.firsts.push_back(index.firsts.back() + nodeCount(layer));
    return index;
}

int CUICEbyCombinedDesign::getStitchCount(UEPI::IDesign* design)
{
    if (m_combinedDesign == nullptr)
        return 0;
    if (design != nullptr)
        return nodeCount(design);
    SStopLayerIndex& index = stopLayerIndex();
    // The whole count is kept with the index and dropped with it when the stamp changes. It is
    // filled only when first asked for.
    if (!index.stitches)
        index.stitches = nodeCount(m_combinedDesign);
    return *index.stitches;
}

int CUICEbyCombinedDesign::getStopLayerStitchCount(int layer)
{
    const std::vector<int64_t>& firsts = stopLayerIndex().firsts;
    // With firsts {0, 10, 25}, layer 1 has 25 - 10 = 15 nodes. Layer 2 does not exist, since 2 + 1
    // reaches the size 3, and gives 0.
    if (layer < 0 || static_cast<std::size_t>(layer) + 1 >= firsts.size())
        return 0;
    const auto at = static_cast<std::size_t>(layer);
    return static_cast<int>(firsts[at + 1] - firsts[at]);
}

int CUICEbyCombinedDesign::getStitchesBeforeStopLayer(int layer)
{
    const std::vector<int64_t>& firsts = stopLayerIndex().firsts;
    if (layer <= 0)
        return 0;
    // A layer past the end is held to the last entry, the total: with {0, 10, 25}, layer 1 gives
    // 10 and layer 7 gives 25.
    return static_cast<int>(firsts[std::min(static_cast<std::size_t>(layer), firsts.size() - 1)]);
}

// Takes any node, not only real stitches. A negative index, or one past the last node, leaves the
// position at 0, 0.
void CUICEbyCombinedDesign::getStitchPosition(int stitch, int& x, int& y)
{
    x = 0;
    y = 0;
    if (stitch < 0)
        return;
    walkNodes(m_combinedDesign, [&](int index, UEPI::IStitchCoord& node) {
        if (index < stitch)
            return true;
        const SPoint p = positionOf(node);
        x = p.x;
        y = p.y;
        return false;
    });
}

void CUICEbyCombinedDesign::getCurrentPosition(int& x, int& y)
{
    // In hoop position mode the point of interest is the middle of the selected design, or of the
    // whole set, and not the current stitch.
    if (m_hoopPositionMode && !m_stopLayerMode)
    {
        UEPI::CRect rect;
        getDesignRect(rect, getSelectedDesign());
        x = rect.centerX();
        y = rect.centerY();
        return;
    }
    getStitchPosition(m_currentStitch, x, y);
}

int CUICEbyCombinedDesign::getStopLayerOfStitch(int stitch)
{
    if (m_combinedDesign == nullptr)
        return 0;
    // The first stop layer whose nodes reach past the stitch; the count past the end.
    const std::vector<int64_t>& firsts = stopLayerIndex().firsts;
    // upper_bound finds the first total greater than the stitch. With {0, 10, 25}, stitch 9 gives
    // layer 0, stitch 10 gives layer 1 and stitch 25 gives 2, the layer count.
    return static_cast<int>(std::upper_bound(firsts.begin() + 1, firsts.end(), int64_t{stitch}) -
                            (firsts.begin() + 1));
}

int CUICEbyCombinedDesign::getDesignOfStopLayer(int layer)
{
    if (layer <= 0 || m_combinedDesign == nullptr)
        return 0;
    UEPI::CIteratorAccess<UEPI::IDesignIterator> designs = m_combinedDesign->createDesignIterator();
    if (designs.get() == nullptr)
        return 0;
    int index = 0;
    int first = 0;
    while (UEPI::IDesign* design = designs->next())
    {
        // first is the number of layers up to and including this design. For designs with 2 and 3
        // layers, layer 1 is below 2 and belongs to design 0, while layer 2 is below 5 and belongs
        // to design 1. A layer past the end falls back to design 0.
        first += stopLayerCount(design);
        if (layer < first)
            return index;
        ++index;
    }
    return 0;
}

// Adds up the layers of the designs before the wanted one: with 2 and 3 layers, design 1 starts at
// layer 2. No selection (-1) and an index past the end both give layer 0.
int CUICEbyCombinedDesign::getFirstStopLayerOfDesign(int design)
{
    if (design <= 0 || m_combinedDesign == nullptr)
        return 0;
    UEPI::CIteratorAccess<UEPI::IDesignIterator> designs = m_combinedDesign->createDesignIterator();
    if (designs.get() == nullptr)
        return 0;
    int index = 0;
    int first = 0;
    while (UEPI::IDesign* each = designs->next())
    {
        if (index == design)
            return first;
        first += stopLayerCount(each);
        ++index;
    }
    return 0;
}

// Prefers a place where sewing can start inside the hoop, which may lie after the layer's first
// node, or even in a later layer. If there is none, the layer's first node is used, so the result
// is still a usable index.
int CUICEbyCombinedDesign::getFirstStitchOfStopLayer(int layer)
{
    const int first = getStitchesBeforeStopLayer(layer);
    const int start = findStartStitch(first, true);
    return start != -1 ? start : first;
}

// Divides the node count by the speed and rounds down. A limit of 500 gives 500 * 70 / 100 = 350 a
// minute, so 3500 nodes take 10 minutes. A limit of 1 gives 0 and leaves the default of 700. The
// product is formed in 64 bits so that a large limit cannot overflow.
int CUICEbyCombinedDesign::getStitchingMinutes(UEPI::IDesign* design)
{
    int speed = kStitchesPerMinute;
    if (const std::optional<int32_t> limit = lastLong(PARI::EBY_SPEED_LIMIT))
    {
        // A limit that leaves no speed at all is no limit to time by.
        const int64_t limited = static_cast<int64_t>(*limit) * kSpeedLimitPercent / 100;
        if (limited >= 1)
            speed = static_cast<int>(std::min<int64_t>(limited, std::numeric_limits<int>::max()));
    }
    return getStitchCount(design) / speed;
}

// Needs a hoop model. Callers check or assert it first, because this runs for each stitch of a
// walk.
bool CUICEbyCombinedDesign::isInHoop(int x, int y) const
{
    return m_hoopModel->isInHoop(x, y);
}

bool CUICEbyCombinedDesign::doesDesignFitIntoHoop()
{
    // Without a selected hoop the answer is false but is not stored, so choosing a hoop later
    // still leads to a real test.
    if (!m_hoopModel || !m_hoopModel->isHoopSelected())
        return false;
    if (m_fitsInHoop == -1)
    {
        UEPI::CRect rect;
        getDesignRect(rect, nullptr);
        // The quick test: when all four corners of the bounding rectangle are inside, the stitches
        // are not walked.
        bool fits = isInHoop(rect.left, rect.top) && isInHoop(rect.right, rect.top) &&
                    isInHoop(rect.right, rect.bottom) && isInHoop(rect.left, rect.bottom);
        if (!fits)
        {
            // A corner outside proves nothing, since a round design leaves its corners empty. Each
            // real stitch is then tested and the walk stops at the first one outside. A design
            // without stitches fits.
            fits = true;
            walkNodes(m_combinedDesign, [&](int, UEPI::IStitchCoord& node) {
                if (!node.isStitch())
                    return true;
                const SPoint p = positionOf(node);
                fits = isInHoop(p.x, p.y);
                return fits;
            });
        }
        // Kept as 1 or 0 because the walk is costly; -1 means unknown. recalculateStitchData and
        // notifyDesignChanged(true) set it back to -1, so a change of geometry has to go through
        // one of them.
        m_fitsInHoop = fits ? 1 : 0;
    }
    return m_fitsInHoop == 1;
}

bool CUICEbyCombinedDesign::canCloneSelectedDesign()
{
    return getDesignCount() >= 1;
}

bool CUICEbyCombinedDesign::canDeleteSelectedDesign()
{
    // Needs a real selection, and the last remaining design cannot be deleted this way.
    return m_selectedDesign >= 0 && getDesignCount() > 1;
}

bool CUICEbyCombinedDesign::canResequenceColorLayers()
{
    if (m_combinedDesign == nullptr)
        return false;
    UEPI::CIteratorAccess<UEPI::IStopLayerIterator> layers =
        m_combinedDesign->createStopLayerIterator();
    std::vector<int> order;
    // Only the yes or no is wanted; the order that selectByThreads fills in is dropped.
    return layers.get() != nullptr && layers->selectByThreads(order);
}

bool CUICEbyCombinedDesign::needsRecalculation()
{
    return m_combinedDesign != nullptr && m_combinedDesign->needsRecalculation();
}

void CUICEbyCombinedDesign::getThreadList(PARI::CParameterPtr& list)
{
    list = m_combinedDesign != nullptr ? m_combinedDesign->getThreadList() : PARI::CParameterPtr();
}

void CUICEbyCombinedDesign::getStopLayerColor(UIF::CUIFColor& colour, UEPI::IStopLayer* layer)
{
    // Reset first, so a null layer gives the default colour and not what the caller's object held
    // before.
    colour = UIF::CUIFColor();
    if (layer == nullptr)
        return;
    UEPI::IThreadData* thread = layer->getThreadData();
    colour.setRGB(thread->getColor3(), thread->getColor2(), thread->getColor1());
}

// Finds a stitch inside the hoop whose next stitch is inside too, so that sewing can begin with a
// stitch that stays in the hoop. Nodes that are not stitches are skipped and do not break a pair.
// Forward gives the first such stitch at or after from; backward gives the last one found before
// the walk ends just past from. The answer is -1 if there is none.
int CUICEbyCombinedDesign::findStartStitch(int from, bool forward)
{
    TCSI_ASSERT(m_hoopModel);
    // Nothing lies before node 0, so a backward search from there is run forward instead.
    if (from == 0)
        forward = true;
    int answer = -1;
    // The last stitch seen while it lay inside the hoop, -1 after one outside.
    int previousInside = -1;
    bool fromIsStitch = false;
    bool insideAfterFrom = false;
    walkNodes(m_combinedDesign, [&](int index, UEPI::IStitchCoord& node) {
        const bool stitch = node.isStitch();
        if (index == from)
            fromIsStitch = stitch;
        // Ends a backward search. Node from + 1 is still needed, as it may complete the pair that
        // starts at from. If from is not a stitch, the walk goes on until a stitch inside the hoop
        // has been seen after it.
        if (!forward && index > from + 1 && (fromIsStitch || insideAfterFrom))
            return false;
        if (!stitch)
            return true;
        const SPoint p = positionOf(node);
        const bool inside = isInHoop(p.x, p.y);
        // Two neighbouring stitches inside make the earlier one a candidate. Forward from 10, with
        // stitch 10 outside and 11 and 12 inside, the answer is 11. Backward the candidate is
        // overwritten as the walk goes on, so the latest one stays.
        if (inside && previousInside != -1)
        {
            if (forward && previousInside >= from)
            {
                answer = previousInside;
                return false;
            }
            if (!forward)
                answer = previousInside;
        }
        previousInside = inside ? index : -1;
        if (inside && index > from)
            insideAfterFrom = true;
        return true;
    });
    return answer;
}

// The end point is stored as an offset from the left bottom corner and the start point from the
// left top corner. Both therefore move with the designs when these are shifted.
void CUICEbyCombinedDesign::getBorderRefEndPoint(int& x, int& y)
{
    UEPI::CRect rect;
    getDesignsRectWithoutBasting(rect);
    x = rect.left + m_borderEndX;
    y = rect.bottom + m_borderEndY;
}

void CUICEbyCombinedDesign::getBorderRefStartPoint(int& x, int& y)
{
    UEPI::CRect rect;
    getDesignsRectWithoutBasting(rect);
    x = rect.left + m_borderStartX;
    y = rect.top + m_borderStartY;
}

// ---------------------------------------------------------------------------------------------
// Selection, stop layers and stitches

void CUICEbyCombinedDesign::selectDesign(int index)
{
    // Returning early also ends the chain between design and stop layer selection, as each can set
    // the other.
    if (index == m_selectedDesign)
        return;
    const int count = getDesignCount();
    // An index past the end is held to the last design. Deselecting (-1) with a single design
    // selects that design, as it and the whole set are the same. With no designs, count - 1 is -1,
    // meaning no selection.
    if (index < count)
        m_selectedDesign = index == -1 && count == 1 ? 0 : index;
    else
        m_selectedDesign = count - 1;
    updateSelectionModels();
    // Moves the current layer and stitch to the start of the design. It does nothing when that
    // layer is already current, so the notification below is still needed.
    selectStopLayer(getFirstStopLayerOfDesign(m_selectedDesign));
    notifyDesignChanged(false);
}

// Keeps the selected design the one that holds the current stop layer. With no selection the whole
// set stays selected, whichever layer is current.
void CUICEbyCombinedDesign::followStopLayer()
{
    if (m_selectedDesign < 0)
        return;
    const int design = getDesignOfStopLayer(m_currentStopLayer);
    if (design == m_selectedDesign)
        return;
    m_selectedDesign = design;
    updateSelectionModels();
}

void CUICEbyCombinedDesign::selectStopLayer(int index)
{
    if (index == m_currentStopLayer)
        return;
    const int previous = m_currentStopLayer;
    const int count = getStopLayerCount();
    // An index past the end is held to the last layer; with no layers this becomes -1.
    m_currentStopLayer = index < count ? index : count - 1;
    updateLayerModels();
    followStopLayer();
    // Set only after the layer and the design agree, and before anyone is notified, so observers
    // see all three in step. onCurrentStopLayerChanged comes last, with the old and new index.
    m_currentStitch = getFirstStitchOfStopLayer(m_currentStopLayer);
    notifyDesignChanged(false);
    const int current = m_currentStopLayer;
    callObservers(
        [&](IUIEbyDesignCB& observer) { observer.onCurrentStopLayerChanged(previous, current); });
}

// Follows the stitch into its layer and design. While the stitch stays in the same layer nobody is
// notified, so a caller that needs a redraw notifies by itself, as selectNearestStitch does.
void CUICEbyCombinedDesign::setCurrentStitchIndex(int stitch)
{
    if (stitch == m_currentStitch)
        return;
    m_currentStitch = stitch;
    const int layer = getStopLayerOfStitch(stitch);
    if (layer == m_currentStopLayer)
        return;
    m_currentStopLayer = layer;
    updateLayerModels();
    followStopLayer();
    // The kept drawings go before the notification, so that a redraw it sets off cannot use
    // pictures made for the former layer.
    dropCachedDrawings();
    notifyObservers();
}

void CUICEbyCombinedDesign::setStopLayerMode(bool on)
{
    if (on == m_stopLayerMode)
        return;
    // Set before the other setters are called. Both modes switch each other off, and the early
    // return on an unchanged value is what ends that exchange.
    m_stopLayerMode = on;
    if (m_stopLayerModeModel)
        m_stopLayerModeModel->update();
    // Leaving the mode goes back to the whole set, or to the only design there is.
    // setHoopPositionMode(true) leads here as well when stop layer mode was on, and so also drops
    // the selection.
    if (!on)
        selectDesign(-1);
    else
        setHoopPositionMode(false);
    notifyDesignChanged(false);
}

void CUICEbyCombinedDesign::setHoopPositionMode(bool on)
{
    if (on == m_hoopPositionMode)
        return;
    m_hoopPositionMode = on;
    if (m_hoopPosModeModel)
        m_hoopPosModeModel->update();
    if (on)
        setStopLayerMode(false);
    notifyDesignChanged(false);
}

void CUICEbyCombinedDesign::setArtisticView(bool on)
{
    if (on == m_artisticView)
        return;
    m_artisticView = on;
    notifyDesignChanged(false);
}

void CUICEbyCombinedDesign::selectNearestStitch(int x, int y)
{
    // A touch outside the hoop selects nothing. Without a hoop model each point is accepted.
    if (m_hoopModel && !m_hoopModel->isInHoop(x, y))
        return;
    if (m_combinedDesign == nullptr)
        return;
    struct SNearest
    {
        int64_t distance = -1;
        int stitch = -1;
        int design = -1;
        int stopLayer = -1;

        // A later stitch at an equal distance replaces the earlier one.
        void offer(int64_t d, int s, int designIndex, int layerIndex)
        {
            // The negative start distance lets the first offer in, since no real distance is below
            // 0.
            if (distance >= 0 && d > distance)
                return;
            distance = d;
            stitch = s;
            design = designIndex;
            stopLayer = layerIndex;
        }
        bool nearerThan(double limit) const
        {
            return stitch >= 0 && std::sqrt(static_cast<double>(distance)) < limit;
        }
    };
    // Three best candidates are gathered in a single pass: over all stitches, within the current
    // stop layer and within the selected design.
    SNearest overall;
    SNearest ofStopLayer;
    SNearest ofDesign;
    int index = 0;
    int designIndex = 0;
    int layerIndex = 0;
    UEPI::CIteratorAccess<UEPI::IDesignIterator> designs = m_combinedDesign->createDesignIterator();
    for (UEPI::IDesign* design = designs.get() != nullptr ? designs->next() : nullptr;
         design != nullptr; design = designs->next(), ++designIndex)
    {
        UEPI::CIteratorAccess<UEPI::IStopLayerIterator> layers = design->createStopLayerIterator();
        for (UEPI::IStopLayer* layer = layers.get() != nullptr ? layers->next() : nullptr;
             layer != nullptr; layer = layers->next(), ++layerIndex)
        {
            walkNodes(layer, [&](int, UEPI::IStitchCoord& node) {
                // Runs on across layers and designs, because walkNodes starts at 0 for each layer.
                // Counted before the isStitch test, so it stays the node number in the whole set.
                const int stitch = index++;
                if (!node.isStitch())
                    return true;
                const int64_t d = squaredDistance(x, y, positionOf(node));
                overall.offer(d, stitch, designIndex, layerIndex);
                if (layerIndex == m_currentStopLayer)
                    ofStopLayer.offer(d, stitch, designIndex, layerIndex);
                if (designIndex == m_selectedDesign)
                    ofDesign.offer(d, stitch, designIndex, layerIndex);
                return true;
            });
        }
    }

    // The nearest stitch wins unless it lies outside the current layer, or outside the selected
    // design, while that one has a stitch close enough. In design mode, with the nearest at 10
    // units in another design and one at 60 in the selected design, the latter is picked because
    // 60 is below 70. With no design selected ofDesign stays empty and cannot win.
    SNearest pick = overall;
    if (m_stopLayerMode)
    {
        if (overall.stopLayer != m_currentStopLayer && ofStopLayer.nearerThan(kStopLayerPickLimit))
            pick = ofStopLayer;
    }
    else if (overall.design != m_selectedDesign && ofDesign.nearerThan(kDesignPickLimit))
        pick = ofDesign;
    if (pick.stitch < 0 || pick.stitch == m_currentStitch)
        return;

    // The stitches passed on the way from the current stitch to the pick.
    const int previous = m_currentStitch;
    const int low = std::min(previous, pick.stitch);
    const int high = std::max(previous, pick.stitch);
    int delta = 0;
    walkNodes(m_combinedDesign, [&](int node, UEPI::IStitchCoord& coord) {
        if (node > high)
            return false;
        // Counts real stitches after the lower node up to and including the higher one. From node
        // 10 to 13, all stitches, that is 11, 12 and 13, so delta is 3; going back from 13 to 10
        // gives -3.
        if (node > low && coord.isStitch())
            ++delta;
        return true;
    });
    if (pick.stitch < previous)
        delta = -delta;
    const int picked = pick.stitch;
    // Observers hear of the change before it is made, so during this call the model still has the
    // previous stitch as its current one.
    callObservers([&](IUIEbyDesignCB& observer) {
        observer.onCurrentStitchChanged(previous, picked, delta);
    });
    setCurrentStitchIndex(picked);
    notifyDesignChanged(false);
}

// ---------------------------------------------------------------------------------------------
// Stitches and threads

UEPI::IUepStopWorkCB* CUICEbyCombinedDesign::recalculateStitchData(UEPI::IUepProgressCB* callback)
{
    // The stitches are about to change, so the stored answer of the fits test no longer counts.
    m_fitsInHoop = -1;
    return m_combinedDesign != nullptr ? m_combinedDesign->recalculateStitchData(callback)
                                       : nullptr;
}

void CUICEbyCombinedDesign::setStopLayerThread(UEPI::IStopLayer* layer, UEPI::IThreadData* thread)
{
    TCSI_ASSERT(layer != nullptr && thread != nullptr);
    // The values are copied into the layer's own thread data, so the layer does not depend on the
    // given thread afterwards. The layer models are updated next because a new name can mean
    // another cutting tool.
    UEPI::IThreadData* own = layer->getThreadData();
    own->setColor1(thread->getColor1());
    own->setColor2(thread->getColor2());
    own->setColor3(thread->getColor3());
    own->setName(thread->getName());
    own->setNumber(thread->getNumber());
    updateLayerModels();
    notifyDesignChanged(false);
}

// Sends all stitch records, then moves the hoop to a stitch where sewing can start. False means
// that the module got no start position. This can also happen after the records have gone, when no
// two neighbouring stitches lie in the hoop.
bool CUICEbyCombinedDesign::sendStitchData(int from)
{
    TCSI_ASSERT(m_hoopModel);
    if (m_stopLayerSelector)
        m_stopLayerSelector->update();
    MSBI::IMsgBus* bus = getModuleBus();
    if (m_combinedDesign == nullptr || bus == nullptr)
        return false;
    // Every node then gives one record, so a stitch index is its record's index.
    m_combinedDesign->normalizeStitchData();
    UEPI::CIteratorAccess<UEPI::IStitchIterator> nodes = m_combinedDesign->createStitchIterator();
    const int count = nodes.get() != nullptr ? nodes->getCount() : 0;
    if (count <= 0)
        return false;

    MSBI::CMsgEbyInitializeStitchData::CData records(static_cast<uint32_t>(count));
    int made = 0;
    char dx = 0;
    char dy = 0;
    int function = 0;
    // Asks for one record more than expected, so a walk that is too long is noticed. The extra
    // record is only counted, never written, since records has room for count entries.
    while (made <= count && nodes->nextWithInfo(dx, dy, function))
    {
        if (made < count)
        {
            const auto record = static_cast<uint32_t>(made);
            records.setByte0(record, static_cast<uint8_t>(dx));
            records.setByte1(record, static_cast<uint8_t>(dy));
            records.setByte2(record, static_cast<uint8_t>(function));
        }
        ++made;
    }
    // The module is addressed by record index, so a differing number would make each later stitch
    // index point at the wrong record. Sending nothing is the better choice.
    if (made != count)
    {
        traceWarning("Stitch data: the walk gives " +
                     std::string(made > count ? "more than " + std::to_string(count)
                                              : std::to_string(made)) +
                     " records for " + std::to_string(count) + " nodes; nothing sent");
        return false;
    }
    // The records go first, because the message below carries an index into them.
    bus->sendMsg(new MSBI::CMsgEbyInitializeStitchData(records));

    // Searches from the wanted stitch on and, failing that, from the beginning.
    int start = findStartStitch(from, true);
    if (start == -1)
        start = findStartStitch(0, true);
    if (start == -1)
        return false;
    setCurrentStitchIndex(start);
    int x = 0;
    int y = 0;
    getStitchPosition(start, x, y);
    // The hoop model is given the same position as the module, so the display and the drive agree.
    m_hoopModel->setPosition(x, y);
    bus->sendMsg(new MSBI::CMsgEbyMoveHoopToAndSetStitchIndex(x, y, static_cast<uint32_t>(start)));
    return true;
}

void CUICEbyCombinedDesign::setBorderRefStartPoint(int x, int y, bool relative)
{
    UEPI::CRect rect;
    getDesignsRectWithoutBasting(rect);
    // An absolute point is turned into an offset: with the left edge at -200, x = -150 is stored
    // as 50. With relative set, x is an offset already. The getters add the edge again.
    m_borderStartX = relative ? x : x - rect.left;
    m_borderStartY = relative ? y : y - rect.top;
    notifyDesignChanged(false);
}

void CUICEbyCombinedDesign::setBorderRefEndPoint(int x, int y, bool relative)
{
    UEPI::CRect rect;
    getDesignsRectWithoutBasting(rect);
    m_borderEndX = relative ? x : x - rect.left;
    m_borderEndY = relative ? y : y - rect.bottom;
    notifyDesignChanged(false);
}

// Puts the end point on the bottom edge of the designs, at the x of the stitch nearest to that
// edge in height, and gives the start point the same x. Without stitches the points stay as they
// are.
void CUICEbyCombinedDesign::resetBorderRefPoints()
{
    UEPI::CRect rect;
    getDesignsRectWithoutBasting(rect);
    int64_t nearest = -1;
    int nearestX = 0;
    walkNodes(m_combinedDesign, [&](int, UEPI::IStitchCoord& node) {
        if (!node.isStitch())
            return true;
        const SPoint p = positionOf(node);
        const int64_t dy = static_cast<int64_t>(p.y) - rect.bottom;
        // Only the height counts, and at equal height the later stitch wins. With the bottom edge
        // at 0 and stitches at heights 5, 0 and 0, the x of the third is taken.
        if (nearest < 0 || dy * dy <= nearest)
        {
            nearest = dy * dy;
            nearestX = p.x;
        }
        return true;
    });
    if (nearest < 0)
        return;
    m_borderEndX = nearestX - rect.left;
    m_borderEndY = 0;
    m_borderStartX = m_borderEndX;
}

// The common end of a change. Stale answers and drawings are dropped before anyone is told,
// because both kinds of observer may query or redraw during their call. Pass true when positions
// or stitches changed, so that the fits test runs again.
void CUICEbyCombinedDesign::notifyDesignChanged(bool geometryChanged)
{
    if (geometryChanged)
        m_fitsInHoop = -1;
    dropCachedDrawings();
    notifyObservers();
    updateTexts();
    callObservers([&](IUIEbyDesignCB& observer) { observer.onDesignChanged(geometryChanged); });
}

void CUICEbyCombinedDesign::updateTexts()
{
    if (!m_width)
        return;
    UEPI::IDesign* design = getSelectedDesign();
    UEPI::CRect rect;
    getDesignRect(rect, design);
    // Coordinates are tenths of a millimetre and whole millimetres are shown, rounded down: a
    // width of 1239 gives "123 mm". The values are for the selected design or, without a
    // selection, the whole set.
    m_width->setText(std::to_string(rect.width() / 10) + " mm");
    m_height->setText(std::to_string(rect.height() / 10) + " mm");
    // The minutes are rounded down too, so anything under a full minute arrives as 0 and is shown
    // as "< 1 min.".
    const int minutes = getStitchingMinutes(design);
    m_stitchingTime->setText(minutes < 1 ? std::string("< 1 min.")
                                         : std::to_string(minutes) + " min.");
}

bool CUICEbyCombinedDesign::writeToWriter(const RcHandle<SDDI::CDeviceCatalogWriter>& writer)
{
    // Without a combined design nothing is written and the answer is false. The stream version
    // below gives no such sign.
    return m_combinedDesign != nullptr && m_combinedDesign->writeTo(writer);
}

void CUICEbyCombinedDesign::writeTo(SERI::IOutputStreamer& stream)
{
    if (m_combinedDesign != nullptr)
        m_combinedDesign->writeTo(stream);
}

} // namespace UICEby
