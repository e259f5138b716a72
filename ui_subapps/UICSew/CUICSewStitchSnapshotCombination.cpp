// The combination snapshot: merging the controller's snapshots, the published position, the
// display width, drawing all patterns and the user's choices.
#include "ui_subapps/UICSew/CUICSewStitchSnapshotCombination.h"

#include "io/PDCI/CMsgPDCPointingStateChanged.h"
#include "parameters/PARI/EParameterId.h"
#include "platform/peg/PegThing.h"
#include "runtime/MSBI/CMsgSewRemovePatternFromCombination.h"
#include "runtime/MSBI/CMsgSewStitchSnapShot.h"
#include "runtime/MSBI/IMsgBus.h"
#include "runtime/MSBI/IMsgBusMGR.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_framework/UIF/CUIFWidget.h"
#include "ui_subapps/UICSew/UICSewPublished.h"
#include "ui_subapps/UICSew/UICSewTraceZone.h"
#include "ui_utilities/UICI/UICIParamRules.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

namespace UICSew
{

namespace
{

using UICI::ParamRules::truncate;

// The effective value of a delivered parameter, or null.
const PARI::CVariant* valueOf(const PARI::CParameterPtr& parameter)
{
    // A parameter without a TEMP value and one whose value is not numeric both come back as null,
    // so a caller checks once and may then use getLong() or getBool().
    if (!PARI::CParameter::hasValue(parameter, PARI::TEMP, true))
        return nullptr;
    const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
    return UICI::ParamRules::isNumeric(value) ? value : nullptr;
}

} // namespace

// ---- nested models and actions

CUICSewStitchSnapshotCombination::CModelPatternPosition::CModelPatternPosition(
    CUICSewStitchSnapshotCombination* combination)
    : m_combination(combination)
{
    // The methods below use the pointer without checking it, so null has to be caught here.
    TCSI_ASSERT(combination != nullptr);
}

float CUICSewStitchSnapshotCombination::CModelPatternPosition::getMaximum()
{
    return m_combination->getMaximum();
}

float CUICSewStitchSnapshotCombination::CModelPatternPosition::getMinimum()
{
    // With patterns the range starts at -1, the extra place before the first pattern. With a
    // negative maximum the minimum is 0, so the range is empty and -1 cannot be chosen.
    return m_combination->getMaximum() < 0.0f ? 0.0f : -1.0f;
}

float CUICSewStitchSnapshotCombination::CModelPatternPosition::getValue()
{
    const float value = m_combination->getValue();
    // The place before the first pattern is kept as index 0 plus a flag. The flag counts at index
    // 0 alone: at index 2 the answer is 2 even while it is set.
    return value == 0.0f && m_combination->isInsertBeforeFirst() ? -1.0f : value;
}

void CUICSewStitchSnapshotCombination::CModelPatternPosition::setValue(float value)
{
    if (value < 0.0f)
    {
        // The flag needs its own setter with its own notification: going from 0 to -1 leaves the
        // combination's index at 0, so the setValue(0) after it returns early and tells nobody.
        m_combination->setInsertBeforeFirst(true);
        m_combination->setValue(0.0f);
    }
    else
    {
        m_combination->setInsertBeforeFirst(false);
        m_combination->setValue(value);
    }
}

CUICSewStitchSnapshotCombination::CModelSelectedPattern::CModelSelectedPattern(
    CUICSewStitchSnapshotCombination* combination)
    : m_combination(combination)
{
    TCSI_ASSERT(combination != nullptr);
}

CUICSewStitchSnapshotCombination::CPattern*
CUICSewStitchSnapshotCombination::CModelSelectedPattern::current()
{
    // The pattern is looked up again on each call instead of being remembered, because a new
    // picture or a removal can release it at any time between two calls. Null means that no
    // pattern has the current index.
    return m_combination->findPattern(truncate(m_combination->getValue()));
}

UIF::IUIFBitmapProvider*
CUICSewStitchSnapshotCombination::CModelSelectedPattern::getBitmapProvider()
{
    CPattern* pattern = current();
    return pattern ? pattern->getBitmapProvider() : nullptr;
}

UIF::IUIFTextProvider* CUICSewStitchSnapshotCombination::CModelSelectedPattern::getTextProvider()
{
    CPattern* pattern = current();
    return pattern ? pattern->getTextProvider() : nullptr;
}

UIF::CUIFPresentationModel*
CUICSewStitchSnapshotCombination::CModelSelectedPattern::getItem(float value)
{
    CPattern* pattern = current();
    return pattern ? pattern->getItem(value) : nullptr;
}

float CUICSewStitchSnapshotCombination::CModelSelectedPattern::getMaximum()
{
    CPattern* pattern = current();
    // Without a current pattern the maximum is -1 and the minimum 0, an empty range, and
    // getValue() answers -1.
    return pattern ? pattern->getMaximum() : -1.0f;
}

float CUICSewStitchSnapshotCombination::CModelSelectedPattern::getMinimum()
{
    CPattern* pattern = current();
    return pattern ? pattern->getMinimum() : 0.0f;
}

float CUICSewStitchSnapshotCombination::CModelSelectedPattern::getValue()
{
    CPattern* pattern = current();
    return pattern ? pattern->getValue() : -1.0f;
}

void CUICSewStitchSnapshotCombination::CModelSelectedPattern::setValue(float value)
{
    if (CPattern* pattern = current())
        pattern->setValue(value);
}

CUICSewStitchSnapshotCombination::CModelRealPatternPosition::CModelRealPatternPosition(
    CUICSewStitchSnapshotCombination* combination)
    : m_combination(combination)
{
    TCSI_ASSERT(combination != nullptr);
}

// Highest position when function patterns are left out. The types stitch, function, stitch give 2
// - 1 = 1; a list with no stitch pattern gives -1, an empty range.
float CUICSewStitchSnapshotCombination::CModelRealPatternPosition::getMaximum()
{
    const auto& patterns = m_combination->getPatterns();
    const auto stitchPatterns = std::count_if(patterns.begin(), patterns.end(), [](CPattern* p) {
        return !CPattern::isFunctionPattern(p->getPatternType());
    });
    return static_cast<float>(stitchPatterns) - 1.0f;
}

// Turns the position among all patterns into one among stitch patterns by counting those up to and
// including the current place. For stitch, function, stitch, position 2 gives 1, and position 1,
// the function pattern, gives 0, the stitch pattern before it. A negative position gives -1.
float CUICSewStitchSnapshotCombination::CModelRealPatternPosition::getValue()
{
    int32_t r = -1;
    int32_t n = truncate(m_combination->getValue());
    for (CPattern* pattern : m_combination->getPatterns())
    {
        if (n < 0)
            break;
        if (!CPattern::isFunctionPattern(pattern->getPatternType()))
            ++r;
        --n;
    }
    return static_cast<float>(r);
}

// The reverse of getValue(): walks the list until enough stitch patterns have been passed. For
// stitch, function, stitch, value 1 leaves n at 0 after the first two patterns and at -1 on the
// third, so k is 2. A value past the end selects the last place in the list, whatever its type,
// and an empty list gives -1.
void CUICSewStitchSnapshotCombination::CModelRealPatternPosition::setValue(float value)
{
    int32_t n = truncate(value);
    int32_t k = -1;
    for (CPattern* pattern : m_combination->getPatterns())
    {
        ++k;
        if (!CPattern::isFunctionPattern(pattern->getPatternType()))
            --n;
        if (n < 0)
            break;
    }
    m_combination->setValue(static_cast<float>(k));
}

CUICSewStitchSnapshotCombination::CActionKeepRecentBalancedSegments::
    CActionKeepRecentBalancedSegments(CUICSewStitchSnapshotCombination* combination, bool copy)
    : m_combination(combination), m_copy(copy)
{
    TCSI_ASSERT(combination != nullptr);
}

void CUICSewStitchSnapshotCombination::CActionKeepRecentBalancedSegments::doExecute(int)
{
    m_combination->keepRecentBalancedSegments(m_copy);
}

CUICSewStitchSnapshotCombination::CActionSelectPattern::CActionSelectPattern(
    CUICSewStitchSnapshotCombination* combination)
    : m_combination(combination)
{
    TCSI_ASSERT(combination != nullptr);
}

void CUICSewStitchSnapshotCombination::CActionSelectPattern::execute(UIF::CUIFWidget* widget, int x,
                                                                     int y)
{
    m_combination->selectPatternAt(widget, static_cast<int16_t>(x), static_cast<int16_t>(y));
}

CUICSewStitchSnapshotCombination::CActionMovePattern::CActionMovePattern(
    CUICSewStitchSnapshotCombination* combination)
    : m_combination(combination)
{
    TCSI_ASSERT(combination != nullptr);
}

void CUICSewStitchSnapshotCombination::CActionMovePattern::execute(UIF::CUIFWidget* widget, int x,
                                                                   int y)
{
    // Moves reported while the pointer is up are dropped; otherwise merely passing over the widget
    // would shift the pattern.
    if (PDCI::CMsgPDCPointingStateChanged::isPointerDown())
        m_combination->movePattern(widget, static_cast<int16_t>(x), static_cast<int16_t>(y));
}

// ---- life cycle

CUICSewStitchSnapshotCombination::CUICSewStitchSnapshotCombination(OMThread* thread)
    : UICI::IUIReactiveAndMsgHandler(thread)
{
    updateDisplayWidth();
}

CUICSewStitchSnapshotCombination::~CUICSewStitchSnapshotCombination()
{
    // The list is released directly and not through clear(), which would notify observers in the
    // middle of destruction.
    for (CPattern* pattern : m_patterns)
        pattern->release();
    m_patterns.clear();
    if (m_positionModel)
        m_positionModel->release();
    if (m_selectedModel)
        m_selectedModel->release();
    if (m_realPositionModel)
        m_realPositionModel->release();
}

bool CUICSewStitchSnapshotCombination::setThread(OMThread* thread)
{
    // A null thread is passed to the second base call alone; the message receiver keeps the thread
    // it has.
    if (thread)
        MSGI::IMsgReceiverThread::setThread(thread);
    return UICI::IUIReactiveAndMsgHandler::setThread(thread);
}

bool CUICSewStitchSnapshotCombination::createThings()
{
    // This reference keeps the snapshot alive until terminate() gives it back, so the two calls
    // must stay paired.
    addRef();
    if (!m_positionModel)
    {
        m_positionModel = new CModelPatternPosition(this);
        m_positionModel->addRef();
    }
    if (!m_selectedModel)
    {
        m_selectedModel = new CModelSelectedPattern(this);
        m_selectedModel->addRef();
    }
    return true;
}

void CUICSewStitchSnapshotCombination::terminate()
{
    // Gives back the reference of createThings(). It may be the last one, so nothing may touch the
    // object after this call. The base class's terminate() is not run here but in destroy().
    release();
}

void CUICSewStitchSnapshotCombination::destroy()
{
    UICI::IUIReactiveAndMsgHandler::terminate();
}

void CUICSewStitchSnapshotCombination::activate(UICI::CUIConfirmationPtr)
{
    // Subscribing comes before reading the published values: a change that falls between the two
    // steps is then still delivered, while the other order could lose it.
    setSubscription(MSBI::CMsgSewStitchSnapShot::ID, true);
    for (int id : {PARI::SEW_ELEMENT_PATTERN_INDEX, PARI::SEW_ELEMENT_SEGMENT_INDEX,
                   PARI::SEW_ELEMENT_ACTION_INDEX, PARI::TAV_PRESSER_FOOT_WIDTH_RANGE,
                   PARI::SEW_MACHINE_RANGE_X, PARI::SEW_PATTERN_SHOW_PENETRATION_POINT,
                   PARI::SEW_SEGMENT_CURRENT_REPETITION, PARI::SEW_MULTI_PATTERN_MOVE,
                   PARI::TAV_ALLOWED_NEEDLE_BAR_RANGE})
        subscribe(id, true);
    takePublishedPosition();
    updateDisplayWidth();
}

void CUICSewStitchSnapshotCombination::takePublishedPosition()
{
    // The controller publishes its position only when it changes, and it may have changed before
    // this activation (while another page was shown, or while the window started): the stitch
    // marker would point at a stale action, mostly at none. What was published last counts,
    // as does the index for a picture after an empty one.
    auto last = [](int id) { return valueOf(PARI::CMsgPARParameterChanged::getLastParameter(id)); };
    const PARI::CVariant* index = last(PARI::SEW_ELEMENT_PATTERN_INDEX);
    // With nothing published the published index becomes -1, but the current index keeps its
    // value.
    m_publishedIndex = index != nullptr ? index->getLong() : -1;
    if (m_publishedIndex >= 0)
        m_currentIndex = m_publishedIndex;
    // A position for which nothing usable was published keeps the value stored earlier.
    const std::pair<int, int32_t*> positions[] = {
        {PARI::SEW_ELEMENT_SEGMENT_INDEX, &m_segmentIndex},
        {PARI::SEW_SEGMENT_CURRENT_REPETITION, &m_segmentRepetition},
        {PARI::SEW_ELEMENT_ACTION_INDEX, &m_actionIndex}};
    for (const auto& [id, stored] : positions)
        if (const PARI::CVariant* value = last(id))
            *stored = value->getLong();
    if (const PARI::CVariant* show = last(PARI::SEW_PATTERN_SHOW_PENETRATION_POINT))
        m_showPenetrationPoints = show->getBool();
    // Notifies even when no value differs from before, so the bound widgets are brought up to date
    // on each activation.
    notifyIndexChanged();
}

void CUICSewStitchSnapshotCombination::deactivate(UICI::CUIConfirmationPtr)
{
    // Forgotten here so that a later picture cannot fall back on the index of this activation;
    // activate() reads the published one again.
    m_publishedIndex = -1;
    clear();
    subscribeAll(false);
}

// ---- data

CUICSewStitchSnapshotCombination::CPattern*
CUICSewStitchSnapshotCombination::findPattern(int32_t patternIndex) const
{
    // Searches by the index stored in the pattern, not by its place in the list. Null when none
    // matches, which callers use for "no current pattern".
    for (CPattern* pattern : m_patterns)
        if (pattern->getPatternIndex() == patternIndex)
            return pattern;
    return nullptr;
}

UIF::CUIFPresentationModel* CUICSewStitchSnapshotCombination::getItem(float value)
{
    return findPattern(truncate(value));
}

// Back to the starting state: index 0, not the -1 that an empty picture leaves. The patterns are
// released and the list emptied before changed() runs, so an observer that reads the snapshot from
// its notification finds no released pattern.
void CUICSewStitchSnapshotCombination::clear()
{
    m_currentIndex = 0;
    m_insertBeforeFirst = false;
    for (CPattern* pattern : m_patterns)
        pattern->release();
    m_patterns.clear();
    changed();
}

void CUICSewStitchSnapshotCombination::handle(MSBI::CMsgSewStitchSnapShot& message)
{
    onStitchSnapshot(message.getStitches(), message.isComplete());
}

void CUICSewStitchSnapshotCombination::onStitchSnapshot(
    const MSBI::CSewCombinationStitchesPtr& stitches, bool complete)
{
    TCSI_ASSERT(!stitches.isNull());
    // Saved first because clear() sets the index to 0, which would move the user's selection to
    // the first pattern with each complete picture.
    const int32_t saved = m_currentIndex;
    // A complete picture replaces the list, and clear() notifies observers once while it is empty.
    // An incomplete one is merged: patterns it does not mention stay, known ones are updated and
    // new ones are appended.
    if (complete)
        clear();
    stitches->getOrigin(m_originX, m_originY);
    MSBI::CSewCombinationStitches::CPatternIterator it;
    stitches->getFirstPattern(it);
    MSBI::CSewPatternStitchesPtr data;
    while (stitches->getNextPattern(it, data))
    {
        const auto index = static_cast<uint16_t>(data->getPatternIndex());
        auto same = std::find_if(m_patterns.begin(), m_patterns.end(),
                                 [&](CPattern* p) { return p->getPatternIndex() == index; });
        // Updating in place keeps the pattern object, so whatever is bound to it stays bound.
        if (same != m_patterns.end())
        {
            (*same)->update(data);
            continue;
        }
        auto* pattern = new CPattern(this, data);
        // The list owns this one reference; clear(), removePattern() and the destructor give it
        // back.
        pattern->addRef();
        m_patterns.push_back(pattern);
    }
    // An empty picture leaves nothing to point at. The published index may have come before
    // it (the parameter and the picture travel on different threads): a picture with patterns
    // after it points at the published one again, which is not published anew while the
    // controller's index stays.
    if (m_patterns.empty())
        m_currentIndex = -1;
    else
        m_currentIndex = saved >= 0 ? saved : m_publishedIndex;
    // Done after the whole merge, since a changed pattern shifts the start of those behind it.
    computeOrigins();
    if (CPattern* current = findPattern(m_currentIndex))
        current->setShowPenetrationPoints(m_showPenetrationPoints);
    changed();
}

// Chains the patterns in list order: x and y run along, and each pattern starts where the
// displacement of the one before it ended. With the origin at (0, 0) and a first pattern that
// advances 4000 along the seam, the second starts at (0, 4000).
void CUICSewStitchSnapshotCombination::computeOrigins()
{
    int32_t x = m_originX, y = m_originY;
    for (CPattern* pattern : m_patterns)
    {
        pattern->setOrigin(x, y);
        pattern->addDisplacement(x, y);
    }
}

// For changed stitches or layout: the patterns pass the news to their own observers too. When just
// the position moves, notifyIndexChanged() does without that.
void CUICSewStitchSnapshotCombination::changed()
{
    notifyObservers();
    for (CPattern* pattern : m_patterns)
        pattern->changed();
    updateModels();
}

void CUICSewStitchSnapshotCombination::updateModels()
{
    // The models may not exist yet: two are made in createThings(), the third on first request,
    // while the constructor can already get here through updateDisplayWidth().
    if (m_positionModel)
        m_positionModel->notifyObservers();
    if (m_realPositionModel)
        m_realPositionModel->notifyObservers();
    if (m_selectedModel)
        m_selectedModel->notifyObservers();
}

void CUICSewStitchSnapshotCombination::notifyIndexChanged()
{
    notifyObservers();
    updateModels();
}

void CUICSewStitchSnapshotCombination::setInsertBeforeFirst(bool before)
{
    if (before == m_insertBeforeFirst)
        return;
    m_insertBeforeFirst = before;
    changed();
}

void CUICSewStitchSnapshotCombination::setValue(float value)
{
    const int32_t index = truncate(value);
    // Stops the circle in which a notified widget writes the same value back, and keeps an
    // unchanged index from being sent.
    if (index == m_currentIndex)
        return;
    // Stored and shown before it is sent, so the screen reacts at once. When the controller
    // publishes the same index, receive() finds it equal and does not notify again. The published
    // index is left alone here; it follows the controller.
    m_currentIndex = index;
    notifyIndexChanged();
    static_cast<void>(sendLong(PARI::SEW_ELEMENT_PATTERN_INDEX, index));
}

void CUICSewStitchSnapshotCombination::receive(const PARI::CMsgPARParameterChanged& message)
{
    const PARI::CParameterPtr parameter = message.getParameter();
    if (parameter.isNull())
        return;
    const PARI::CVariant* value = valueOf(parameter);
    // A position value that is published and differs: stored, shown, the current pattern
    // redrawn.
    auto position = [&](int32_t& stored) {
        if (!value || value->getLong() == stored)
            return;
        stored = value->getLong();
        notifyObservers();
        if (m_selectedModel)
            m_selectedModel->notifyObservers();
    };
    switch (parameter->getId())
    {
    case PARI::SEW_ELEMENT_PATTERN_INDEX:
    {
        // A delivered parameter without a usable value means that no pattern is current, unlike
        // the positions below, which then keep their old value.
        const int32_t index = value ? value->getLong() : -1;
        m_publishedIndex = index;
        if (index != m_currentIndex)
        {
            m_currentIndex = index;
            notifyIndexChanged();
        }
        break;
    }
    case PARI::SEW_ELEMENT_SEGMENT_INDEX:
        position(m_segmentIndex);
        break;
    case PARI::SEW_SEGMENT_CURRENT_REPETITION:
        position(m_segmentRepetition);
        break;
    case PARI::SEW_ELEMENT_ACTION_INDEX:
        position(m_actionIndex);
        break;
    case PARI::SEW_MACHINE_RANGE_X:
    case PARI::TAV_PRESSER_FOOT_WIDTH_RANGE:
        // Tests for any value instead of using the numeric one above, because the foot's range is
        // read as a list of doubles.
        if (PARI::CParameter::hasValue(parameter, PARI::TEMP, true))
            updateDisplayWidth();
        break;
    case PARI::TAV_ALLOWED_NEEDLE_BAR_RANGE:
    case PARI::SEW_MULTI_PATTERN_MOVE:
        // Neither value is stored here; the notification is enough to have the picture drawn
        // again.
        notifyObservers();
        if (m_selectedModel)
            m_selectedModel->notifyObservers();
        break;
    case PARI::SEW_PATTERN_SHOW_PENETRATION_POINT:
        if (!value)
            break;
        // Kept even when there is no current pattern, since the next picture hands it to its
        // current pattern.
        m_showPenetrationPoints = value->getBool();
        if (CPattern* current = findPattern(m_currentIndex))
            current->setShowPenetrationPoints(m_showPenetrationPoints);
        if (m_selectedModel)
            m_selectedModel->notifyObservers();
        break;
    default:
        break;
    }
}

// Takes the narrower of the machine's and the foot's range in millimetres and rounds it up to 5.5,
// 9 or 11. A machine range of -4.5 to 4.5 with a foot list from -3.5 to 3.5 gives 9 and 7, so 7,
// which is shown as 9 mm and stored as 9000 micrometres.
void CUICSewStitchSnapshotCombination::updateDisplayWidth()
{
    float machine = 5.5f;
    {
        PARI::CParameterPtr range;
        if (Published::value(PARI::SEW_MACHINE_RANGE_X, range) && !range->isMinUndefined() &&
            !range->isMaxUndefined() && UICI::ParamRules::isNumeric(range->getMin()) &&
            UICI::ParamRules::isNumeric(range->getMax()))
            machine = range->getMax()->getFloat() - range->getMin()->getFloat();
    }
    // A range of 1 mm or less, or a reversed one, counts as not usable and gets the default.
    if (machine <= 1.0f)
        machine = 5.5f;
    // While no foot range is published this default also caps the result: a 9 mm machine is then
    // shown with 5.5 mm.
    float foot = 5.5f;
    std::vector<double> footRange;
    if (Published::getDoubles(PARI::TAV_PRESSER_FOOT_WIDTH_RANGE, footRange) && !footRange.empty())
        foot = static_cast<float>(footRange.back() - footRange.front());
    const float w = foot <= machine ? foot : machine;
    const float width = w <= 5.5f ? 5.5f : (w <= 9.0f ? 9.0f : 11.0f);
    // The width is shared by the whole program, and the answer is true just when it differed, so
    // an unchanged width causes no redraw.
    if (setDisplayWidth(static_cast<int32_t>(width * 1000)))
        changed();
}

void CUICSewStitchSnapshotCombination::removePattern(int32_t index)
{
    const int32_t last = truncate(getMaximum());
    if (index > last)
        return;
    // A negative index stands for all patterns, and removing the sole one comes to the same. Both
    // reset the index and the flag through clear().
    if (index < 0 || last == 0)
        clear();
    else
    {
        // Keeps the selection within the shortened list. With a last place of 2 and place 2
        // current, removing 0 or 2 makes 1 current; with 0 current, removing 1 changes nothing.
        if (m_currentIndex >= 0 && (m_currentIndex > index || m_currentIndex == last))
            --m_currentIndex;
        m_patterns[static_cast<size_t>(index)]->release();
        m_patterns.erase(m_patterns.begin() + index);
        notifyIndexChanged();
    }
    // The picture has already changed at this point, without waiting for the controller. If there
    // is no bus the local removal stays and a trace is left.
    MSBI::IMsgBusMGR* manager = MSBI::IMsgBusMGR::getInstance();
    MSBI::IMsgBus* bus = manager ? manager->getMsgBus() : nullptr;
    if (!bus)
    {
        traceError("CUICSewStitchSnapshotCombination: no message bus; the removal of pattern " +
                   std::to_string(index) + " is not sent");
        return;
    }
    bus->sendMsg(new MSBI::CMsgSewRemovePatternFromCombination(index));
}

void CUICSewStitchSnapshotCombination::keepRecentBalancedSegments(bool copy)
{
    for (CPattern* pattern : m_patterns)
        pattern->keepReferenceSegments(copy);
}

void CUICSewStitchSnapshotCombination::selectPatternAt(PegThing* widget, int16_t x, int16_t y)
{
    // Recorded even if no pattern is hit: movePattern() measures its first step from here.
    m_hasPointer = true;
    m_pointerX = x;
    m_pointerY = y;
    CTransformation t;
    // The same layout as for drawing, so that unmap() leads from the touched pixel to the
    // micrometres of the pattern shown there.
    computeTransformation(widget, t);
    int32_t px = x, py = y;
    t.unmap(px, py);
    for (size_t k = 0; k < m_patterns.size(); ++k)
    {
        CPattern* pattern = m_patterns[k];
        if (CPattern::isFunctionPattern(pattern->getPatternType()))
            continue;
        int32_t minX = 0, maxX = 0, minY = 0, maxY = 0;
        // Tests against a single repetition without the reference balance. Where boxes overlap,
        // the first pattern in list order wins.
        pattern->getExtent(minX, maxX, minY, maxY, false, true);
        // A narrow pattern gets 0.1 mm on each side to be hit at all.
        if (maxX - minX < 100)
            minX -= 100, maxX += 100;
        if (px >= minX && px <= maxX && py >= minY && py <= maxY)
        {
            setValue(static_cast<float>(k));
            return;
        }
    }
}

void CUICSewStitchSnapshotCombination::movePattern(PegThing* widget, int16_t x, int16_t y)
{
    // Before any select there is no way to measure: the position is only recorded.
    if (!m_hasPointer)
    {
        m_hasPointer = true;
        m_pointerX = x;
        m_pointerY = y;
        return;
    }
    CTransformation t;
    computeTransformation(widget, t);
    int32_t oldX = m_pointerX, oldY = m_pointerY, newX = x, newY = y;
    // Both points are unmapped and then subtracted, because unmap() works around a centre and a
    // pixel difference cannot be put through it alone. The subtraction cancels the centre.
    t.unmap(oldX, oldY);
    t.unmap(newX, newY);
    auto request = [this](int id, int32_t delta) {
        if (delta == 0)
            return;
        // The parameter holds the total offset, not a step, so the step is added to what is
        // published: 300 there and a move of 200 send 500. If none can be read, the step itself is
        // sent.
        int32_t offset = 0;
        if (Published::getLong(id, offset))
            delta += offset;
        static_cast<void>(sendLong(id, delta));
    };
    request(PARI::SEW_CHANGE_PATTERN_OFFSET_X, newX - oldX);
    request(PARI::SEW_CHANGE_PATTERN_OFFSET_Y, newY - oldY);
    // This point starts the next step; without it each call would add the whole way since the
    // selection again.
    m_pointerX = x;
    m_pointerY = y;
}

CUICSewStitchSnapshotCombination::CModelRealPatternPosition*
CUICSewStitchSnapshotCombination::getRealPatternPositionModel()
{
    if (!m_realPositionModel)
    {
        // The snapshot holds its own reference until its destructor, so repeated calls give the
        // same model.
        m_realPositionModel = new CModelRealPatternPosition(this);
        m_realPositionModel->addRef();
    }
    return m_realPositionModel;
}

CUICSewStitchSnapshotCombination::CActionKeepRecentBalancedSegments*
CUICSewStitchSnapshotCombination::createActionKeepRecentBalancedSegments(bool copy)
{
    // Returned without a reference taken here; the caller takes it.
    return new CActionKeepRecentBalancedSegments(this, copy);
}

CUICSewStitchSnapshotCombination::CActionSelectPattern*
CUICSewStitchSnapshotCombination::createActionSelectPattern()
{
    return new CActionSelectPattern(this);
}

CUICSewStitchSnapshotCombination::CActionMovePattern*
CUICSewStitchSnapshotCombination::createActionMovePattern()
{
    return new CActionMovePattern(this);
}

// ---- drawing

void CUICSewStitchSnapshotCombination::getExtent(int32_t& minX, int32_t& maxX, int32_t& minY,
                                                 int32_t& maxY, bool referenceBalance, bool single)
{
    // The box starts as the origin point, so an empty combination has an extent of zero size and
    // the origin lies inside even if the stitches begin away from it. With origin 0 and stitches
    // from 1000 to 3000 the result is 0 to 3000.
    minX = maxX = m_originX;
    minY = maxY = m_originY;
    for (CPattern* pattern : m_patterns)
    {
        int32_t a = 0, b = 0, c = 0, d = 0;
        pattern->getExtent(a, b, c, d, referenceBalance, single);
        minX = std::min(minX, a);
        maxX = std::max(maxX, b);
        minY = std::min(minY, c);
        maxY = std::max(maxY, d);
    }
}

bool CUICSewStitchSnapshotCombination::hasSidewayMotion()
{
    // One such pattern is enough for the whole combination; an empty one answers false.
    return std::any_of(m_patterns.begin(), m_patterns.end(),
                       [](CPattern* p) { return p->hasSidewayMotion(); });
}

void CUICSewStitchSnapshotCombination::drawContent(CTransformation& t, PegThing* widget,
                                                   bool single)
{
    const uint16_t s = widget->getStyle();
    if (s & SSF_REPEAT)
    {
        // The way from the first stitch of the first pattern to the last stitch of the last one is
        // the step between two repetitions.
        int32_t beginX = 0, beginY = 0, endX = 0, endY = 0;
        if (!m_patterns.empty())
        {
            std::vector<CPattern::CStitchPoint> points;
            m_patterns.front()->getPoints(false, true, points);
            if (!points.empty())
                beginX = points.front().x, beginY = points.front().y;
            m_patterns.back()->getPoints(false, true, points);
            if (!points.empty())
                endX = points.back().x, endY = points.back().y;
        }
        // A buttonhole-like pattern that travels far sideways is shown once.
        const bool type29 = std::any_of(m_patterns.begin(), m_patterns.end(),
                                        [](CPattern* p) { return p->getPatternType() == 29; });
        // The limit is 3 mm sideways: with a type 29 pattern a step of 4000 draws one pass and a
        // step of 2500 draws four.
        const int passes = std::abs(endX - beginX) > 3000 && type29 ? 1 : 4;
        // A copy, because the shifting below must not reach the caller's transformation.
        CTransformation m = t;
        for (int pass = 0; pass < passes; ++pass)
        {
            for (CPattern* pattern : m_patterns)
                pattern->drawContent(m, widget, single);
            // Moving the source centre back moves the drawing forward. With a step of 10000 and a
            // centre at 5000, the second pass has its centre at -5000, and the stitch at 0 lands
            // where 10000 was before.
            m.setSrcCenterX(m.getSrcCenterX() - (endX - beginX));
            m.setSrcCenterY(m.getSrcCenterY() - (endY - beginY));
        }
        return;
    }
    if (s & SSF_REFERENCE_BALANCE)
    {
        int32_t x = m_originX, y = m_originY;
        std::vector<CPattern::CStitchPoint> points;
        for (CPattern* pattern : m_patterns)
        {
            // The stored origins belong to the normal balance. With the reference balance the
            // patterns have other lengths, so each is placed behind the previous one for this
            // drawing and then put back, or later extents and hits would be measured from the
            // wrong place.
            int32_t savedX = 0, savedY = 0;
            pattern->getOrigin(savedX, savedY);
            pattern->setOrigin(x, y);
            pattern->drawContent(t, widget, single);
            // Read while the temporary origin is still set: the last point is taken directly as
            // the next start, not added to the old one.
            pattern->getPoints(true, single, points);
            if (!points.empty())
                x = points.back().x, y = points.back().y;
            pattern->setOrigin(savedX, savedY);
        }
        return;
    }
    // The normal case relies on the origins that computeOrigins() has stored.
    for (CPattern* pattern : m_patterns)
        pattern->drawContent(t, widget, single);
}

} // namespace UICSew
