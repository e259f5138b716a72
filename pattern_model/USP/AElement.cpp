// The element base: reference counting, tree navigation and the defaults of the virtual
// operations. Properties are in AElementProperties.cpp, control links and ranges in
// AElementControlLinks.cpp.
#include "pattern_model/USP/AElement.h"
#include "pattern_model/USP/LinkGeneration.h"

#include "parameters/PARI/CRwParamSet.h"
#include "pattern_model/USP/IErrorHandler.h"

#include <limits>

namespace USP
{

namespace
{

// Stands in for the error handler before the package is wired and after it is released.
class CDroppingErrorHandler : public IErrorHandler
{
public:
    // The overloads are all empty: a report made while no handler is set is lost, but the caller
    // carries on.
    void error(int, const char*) override {}
    void error(int, int, const char*) override {}
    void error(int, int) override {}
    void error(int, const PARI::CParameterPtr&) override {}
    void error(int) override {}
    void warning(int, const char*) override {}
    void warning(int, int, const char*) override {}
    void warning(int, int) override {}
    void warning(int, const PARI::CParameterPtr&) override {}
    void warning(int) override {}
};

// Equals the highest uint16_t value, the one addRef refuses. A handle taken on an element whose
// destructor is already running therefore fails there instead of leading to a second delete.
constexpr uint16_t kDestroyedCount = 0xFFFF;

} // namespace

// These three are shared by all elements, not kept per tree. They are plain pointers, null at
// start, and the element's destructor leaves them alone.
IElementFactory* AElement::s_elementFactory = nullptr;
IErrorHandler* AElement::s_errorHandler = nullptr;
IOperandFactory* AElement::s_operandFactory = nullptr;

AElement::AElement(float x, float y) : m_x(x), m_y(y) {}

AElement::~AElement()
{
    // Deleting an element directly while handles still refer to it ends here. The regular way
    // through release arrives with 0, as does an element that was never referenced.
    if (m_refCount != 0)
    {
        unsupported();
    }
    m_refCount = kDestroyedCount;
    // Observing ends while both link lists still have their entries; they are emptied afterwards.
    stopObservingLinks();
    m_controlInputLinks.clear();
    m_stateOutputLinks.clear();
    linksChanged();
    deletePropertySet();
}

// Returns a usable reference in any case, so callers report without a null test. The handler is
// looked up anew on each call; keeping the reference would miss a later change of s_errorHandler.
IErrorHandler& AElement::getErrorHandler()
{
    static CDroppingErrorHandler dropping;
    return s_errorHandler != nullptr ? *s_errorHandler : dropping;
}

// Virtual defaults that owe a result end in this call without returning one, so it must not come
// back to its caller.
void AElement::unsupported()
{
    TCSI_FAIL("operation not supported at this element level");
}

void AElement::addRef()
{
    // Wrapping to 0 would let a later release delete a live element.
    if (m_refCount == std::numeric_limits<uint16_t>::max())
    {
        unsupported();
    }
    // The count can climb from 65534 to 65535; the next call is refused above.
    ++m_refCount;
}

void AElement::release()
{
    // Tested before the decrement, since 0 would otherwise wrap to 65535 and the element would
    // never be deleted.
    if (m_refCount == 0)
    {
        unsupported();
    }
    if (--m_refCount == 0)
    {
        // Requires that the element was created with new. Nothing may touch a member after this
        // point.
        delete this;
    }
}

// An element without a parent is its own root. The loop relies on the parent chain having no
// cycle.
AElement* AElement::getRoot()
{
    AElement* element = this;
    while (element->m_parent != nullptr)
    {
        element = element->m_parent;
    }
    return element;
}

// Yields the position at each level, with -1 for levels below this element. For action 4 in
// segment 0 of pattern 2 the walk collects 4, 0, 2 and the count is 3, so the values are handed
// out in reverse.
bool AElement::getIndices(int& pattern, int& segment, int& action)
{
    // Indices from the bottom up; one more than a tree can hold is enough to know it is too deep.
    int collected[4] = {-1, -1, -1, -1};
    int count = 0;
    AElement* element = this;
    while (element->m_parent != nullptr)
    {
        // Deeper steps are still counted but no longer stored, which keeps the write inside the
        // array.
        if (count < 4)
        {
            collected[count] = element->m_parent->getChildIndex(AElementPtr(element));
        }
        ++count;
        element = element->m_parent;
    }
    // Without a combination at the top the positions have no meaning; the three outputs are then
    // left as the caller passed them.
    if (element->getType() != TYPE_COMBINATION)
    {
        return false;
    }
    pattern = -1;
    segment = -1;
    action = -1;
    switch (count)
    {
    // The combination itself: success with all three at -1.
    case 0:
        return true;
    case 1:
        pattern = collected[0];
        return true;
    case 2:
        segment = collected[0];
        pattern = collected[1];
        return true;
    case 3:
        action = collected[0];
        segment = collected[1];
        pattern = collected[2];
        return true;
    // Four or more steps up: the outputs have already been set to -1 here.
    default:
        return false;
    }
}

void AElement::getElementPath(std::string& text)
{
    text.clear();
    std::string title;
    for (AElement* element = this; element != nullptr; element = element->m_parent)
    {
        element->getTitle(title);
        // Each ancestor goes in front, so the root comes first and the separator also ends the
        // text: a segment S in pattern P of combination C gives "C || P || S || ".
        text.insert(0, title + " || ");
    }
}

// Recursion alternates between this method and checkChildrenLevelSettings, which calls it for each
// child. The && stops at the first failure, so the second half is skipped when the first one
// fails.
bool AElement::checkTree(bool recurse, bool childrenFirst)
{
    if (!recurse)
    {
        return checkLevelSettings();
    }
    if (childrenFirst)
    {
        return checkChildrenLevelSettings(recurse, childrenFirst) && checkLevelSettings();
    }
    return checkLevelSettings() && checkChildrenLevelSettings(recurse, childrenFirst);
}

// Both halves run whatever the first one returns, so a single call traces the whole subtree. The
// flag childrenFirst changes the order, not the set of elements visited.
bool AElement::traceTree(bool recurse, bool childrenFirst)
{
    uint16_t failures = 0;
    if (!recurse)
    {
        failures += traceIfInvalid() ? 0 : 1;
    }
    else if (childrenFirst)
    {
        failures += traceChildrenIfInvalid(recurse, childrenFirst) ? 0 : 1;
        failures += traceIfInvalid() ? 0 : 1;
    }
    else
    {
        failures += traceIfInvalid() ? 0 : 1;
        failures += traceChildrenIfInvalid(recurse, childrenFirst) ? 0 : 1;
    }
    return failures == 0;
}

// An empty hook: a level that has to react to a changed link overrides it.
void AElement::controlLinkChanged(int) {}

// ---- the defaults of the virtual operations ----

uint16_t AElement::getObjectId() const
{
    // Defaults that end in unsupported mark operations a level must override before they may be
    // called on it. The others return a neutral value, so walks over the tree can call them on any
    // level.
    unsupported();
}

int32_t AElement::getVersion() const
{
    unsupported();
}

void AElement::setObjectId(uint16_t)
{
    unsupported();
}

void AElement::setVersion(int32_t)
{
    unsupported();
}

void AElement::acquireRefProperties(PARI::CParameterIdSet&)
{
    unsupported();
}

void AElement::addChild(AElement*)
{
    unsupported();
}

void AElement::applyPatternChanges() {}

bool AElement::calculateExtents()
{
    return true;
}

void AElement::clearChildren() {}

void AElement::checkSecuringStitches() {}

// Ends the search at a level without children; the container base overrides it to look further
// down.
AElement* AElement::find(AElement* element)
{
    return element == this ? this : nullptr;
}

void AElement::findCoordinateExtremaX(double&, double&, double&, double&, int, int)
{
    unsupported();
}

void AElement::findCoordinateExtremaY(double&, double&, double&, double&, int, int)
{
    unsupported();
}

bool AElement::findElementPointer(const CElementPointer&, int)
{
    // False is neutral for the || with which containers combine the answers.
    return false;
}

double AElement::getAscender()
{
    unsupported();
}

double AElement::getBaselinePosition()
{
    unsupported();
}

CFloatRect AElement::getChangeSet()
{
    return CFloatRect();
}

AElement* AElement::getChild(int)
{
    // Together with a child count of 0, an index of -1 and a null list, this makes an element
    // without children look like an empty container.
    return nullptr;
}

int AElement::getChildCount()
{
    return 0;
}

int AElement::updateChildren()
{
    return 0;
}

int AElement::getChildIndex(const AElementPtr&)
{
    return -1;
}

CElementVector* AElement::getChildren()
{
    return nullptr;
}

int AElement::getCount(bool)
{
    // Counts the element itself, whatever the flag says; containers add this up for their
    // children.
    return 1;
}

double AElement::getCurrentLength()
{
    unsupported();
}

bool AElement::getCurrentWidth(double&)
{
    unsupported();
}

double AElement::getDescender()
{
    unsupported();
}

// Both outputs are written, so a caller gets the empty range 0 to 0 and not its own old values.
void AElement::getDesignRange(double& min, double& max)
{
    min = 0.0;
    max = 0.0;
}

float AElement::getFirstAbsoluteX()
{
    unsupported();
}

bool AElement::getHeight(double&)
{
    unsupported();
}

float AElement::getLastAbsoluteX()
{
    unsupported();
}

// The combination keeps the machine key sets; every other level asks its root. A root that is
// not a combination has none to give (asking itself again would never end).
void AElement::getMachineControlInputKeys(PARI::CParameterIdSet& keys)
{
    AElement* root = getRoot();
    if (root != this)
    {
        root->getMachineControlInputKeys(keys);
    }
}

// Takes the same way up as the input keys. Under a root that does not override this, the set comes
// back as it was passed.
void AElement::getMachineStateOutputKeys(PARI::CParameterIdSet& keys)
{
    AElement* root = getRoot();
    if (root != this)
    {
        root->getMachineStateOutputKeys(keys);
    }
}

float AElement::getMinX()
{
    // The geometry defaults are 0, the same values a container holds before it has been measured.
    return 0.0F;
}

float AElement::getExtentX()
{
    return 0.0F;
}

float AElement::getMaxX()
{
    return 0.0F;
}

bool AElement::hasSkipActions()
{
    return false;
}

bool AElement::getMeasureFlag2()
{
    return false;
}

float AElement::getMinFfx()
{
    return 0.0F;
}

float AElement::getExtentFfx()
{
    return 0.0F;
}

float AElement::getMaxFfx()
{
    return 0.0F;
}

float AElement::getMinY()
{
    return 0.0F;
}

float AElement::getMaxStepY()
{
    return 0.0F;
}

float AElement::getMaxY()
{
    return 0.0F;
}

void AElement::getMyRepeatCondition(IRepeatConditionPtr&)
{
    unsupported();
}

int AElement::getSegmentCounter()
{
    return 0;
}

IOperandPtr AElement::getRefExtX()
{
    // An empty handle means there is no such reference; callers test it with isNull.
    return IOperandPtr();
}

IOperandPtr AElement::getRefExtY()
{
    return IOperandPtr();
}

IOperandPtr AElement::getRefOffX()
{
    return IOperandPtr();
}

IOperandPtr AElement::getRefProperty(int)
{
    unsupported();
}

int AElement::getRefPropertyCount()
{
    unsupported();
}

const COperandMap& AElement::getRefPropertyMap()
{
    unsupported();
}

int AElement::getRepeatCountSnapshot()
{
    unsupported();
}

bool AElement::getScaledExtendY(double&)
{
    unsupported();
}

void AElement::getScalerX(IOperandPtr&)
{
    unsupported();
}

void AElement::getScalerY(IOperandPtr&)
{
    unsupported();
}

void AElement::getTranslatorX(IOperandPtr&)
{
    unsupported();
}

bool AElement::getWidth(double&)
{
    unsupported();
}

void AElement::getXAdjustedAccordingPatternSpaceSymmetry(double&) {}

bool AElement::hasReferenceX()
{
    return false;
}

bool AElement::hasRefProperty(int)
{
    unsupported();
}

// Containers replace this but also call initializeOwn first, so a level puts its own setup there
// and need not repeat the walk.
void AElement::initialize()
{
    initializeOwn();
}

void AElement::insertChild(AElement*, unsigned)
{
    unsupported();
}

void AElement::invertSegmentOffsetX() {}

bool AElement::isInserted()
{
    return false;
}

bool AElement::needsRepeat()
{
    return false;
}

bool AElement::needsAnotherRepeat()
{
    return false;
}

bool AElement::isRepeatable()
{
    return false;
}

void AElement::mirrorVertical(float, float) {}

bool AElement::needsFillGapY(double&, double&, bool)
{
    unsupported();
}

void AElement::signalRecordingFinished() {}

bool AElement::prepareForProcessing()
{
    // True lets the parent's processScope continue; an override that returns false ends the
    // parent's run.
    return true;
}

bool AElement::prepareStitches()
{
    return true;
}

void AElement::processPendingChange() {}

// Without children there is just the own validation, so the two walk flags have no effect here.
bool AElement::processScope(bool force, bool, bool)
{
    return validate(force);
}

void AElement::removeChild(AElement*)
{
    unsupported();
}

void AElement::removeRefProperty(int)
{
    unsupported();
}

// Removing the own links is all there is to do; a container counts a false result as one failure.
bool AElement::reset(bool, bool)
{
    return removeControlLinks();
}

void AElement::resetCounters() {}

void AElement::resetLmsCurrentLength() {}

void AElement::restartRepeatCondition() {}

bool AElement::selectElementPointer(const CElementPointer&, int)
{
    // True is neutral for the && in the container's walk: an element that has nothing to select
    // does not spoil the result.
    return true;
}

bool AElement::selectAll()
{
    return true;
}

void AElement::reverseChildren(bool) {}

bool AElement::initializeAllCounters(bool, bool)
{
    // Leads to the same initializeCounters that a container calls for itself between its two child
    // loops.
    return initializeCounters();
}

bool AElement::setEnabled(bool, bool)
{
    return true;
}

void AElement::setFirstAbsoluteX(float)
{
    unsupported();
}

void AElement::setLastAbsoluteX(float)
{
    unsupported();
}

// Hands the set up to the root, so it is kept once per tree and not per element. The test against
// this ends the chain at a root without an override; the keys are then ignored.
void AElement::setMachineControlInputKeys(const PARI::CParameterIdSet& keys)
{
    AElement* root = getRoot();
    if (root != this)
    {
        root->setMachineControlInputKeys(keys);
    }
}

void AElement::setMachineStateOutputKeys(const PARI::CParameterIdSet& keys)
{
    AElement* root = getRoot();
    if (root != this)
    {
        root->setMachineStateOutputKeys(keys);
    }
}

void AElement::setMirrored(bool) {}

void AElement::setSegmentCounter(int) {}

void AElement::setOwner(IParameterNotifier* owner)
{
    // Stores the pointer for this element alone; passing it on to the children is up to the
    // container's override.
    m_owner = owner;
}

void AElement::setRefExtX(IOperandPtr)
{
    unsupported();
}

void AElement::setRefExtY(IOperandPtr)
{
    unsupported();
}

void AElement::setRefOffX(IOperandPtr)
{
    unsupported();
}

bool AElement::setRefProperty(int, IOperandPtr)
{
    unsupported();
}

void AElement::setRefPropertyMap(const COperandMap&)
{
    unsupported();
}

void AElement::finishLmsRecording() {}

void AElement::updatePatternLength(bool) {}

void AElement::updatePatternTaperingLengthRecordingResult(bool) {}

void AElement::updateRecordingState() {}

void AElement::updateRepeatCondition() {}

void AElement::updateTaperingAngle(double) {}

void AElement::updateTaperingCenterLine(double) {}

void AElement::updateTaperingLength() {}

void AElement::updateSegmentLengths() {}

void AElement::initializeOwn() {}

// Called by a container when its repeat condition reports true from update; empty for levels that
// hold nothing to let go.
void AElement::releaseOwn() {}

bool AElement::canCreateControlLinks()
{
    return true;
}

bool AElement::isReady()
{
    return true;
}

bool AElement::checkChildrenLevelSettings(bool, bool)
{
    // No children means nothing to object to, so checkTree depends on the own level alone.
    return true;
}

bool AElement::traceChildrenIfInvalid(bool, bool)
{
    // True adds no failure in traceTree, which then reports just the result of traceIfInvalid.
    return true;
}

} // namespace USP
