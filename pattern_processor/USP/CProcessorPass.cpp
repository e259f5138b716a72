// The processing pass: the needle's X range from the machine and restricted range links, the
// sewable range published from it, the check of the sewing modes against combination mode,
// the element tree's own processing and the observation of the range and break-at-end links.
// Also the two queries on the combination and the reaction to observed link changes.
#include "pattern_processor/USP/CProcessor.h"

#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "parameters/PARI/ValueGeneration.h"
#include "pattern_model/USP/AElement.h"
#include "pattern_model/USP/CControlLink.h"
#include "pattern_model/USP/CMachineControlLink.h"
#include "pattern_model/USP/IErrorHandler.h"
#include "pattern_model/USP/IOperand.h"
#include "pattern_processor/USP/IProcessorObserver.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <typeinfo>

namespace USP
{

namespace
{

// Stands in for a bound that no link supplies. It is wide on both sides, so std::max and std::min
// in computeXRange let a real limit inside it win without a special case.
constexpr double kRangeLimit = 10000.0;

// The link's effective minimum and maximum, read as floats; false (values kept) without a
// link or limits.
bool readRange(const IOperandPtr& link, double& min, double& max)
{
    if (link.isNull())
    {
        return false;
    }
    PARI::CParameterHandle parameter = link->getParameter();
    // Both limits must be present. With a minimum but no maximum the link counts as having no
    // range, and the caller's two defaults stay as a pair.
    if (parameter.isNull() || parameter->getMin() == nullptr || parameter->getMax() == nullptr)
    {
        return false;
    }
    min = parameter->getMin()->getFloat();
    max = parameter->getMax()->getFloat();
    return true;
}

// The own control input's value, when it has one.
bool ownValue(AElement* element, int id, double& value)
{
    IOperandPtr link;
    element->getControlInputOperand(link, id);
    if (link.isNull())
    {
        return false;
    }
    PARI::CParameterHandle parameter = link->getParameter();
    // Tested before getValue, because its result is dereferenced at once below.
    if (parameter.isNull() || !parameter->hasNumericValue(PARI::TEMP, true))
    {
        return false;
    }
    value = parameter->getValue(PARI::TEMP, true)->getDouble();
    return true;
}

// A missing link or value counts as not positive, just as 0 and negative values do: an angle of
// -90 gives false.
bool ownPositive(AElement* element, int id)
{
    double value = 0.0;
    return ownValue(element, id, value) && value > 0.0;
}

} // namespace

// Intersects the two ranges: machine -4.5 to 4.5 and restricted -3 to 10 give -3 to 4.5. Ranges
// that do not overlap come out with min above max, not as an error: 0 to 2 and 3 to 5 give 3 to 2.
void CProcessor::computeXRange(double& min, double& max)
{
    double machineMin = -kRangeLimit;
    double machineMax = kRangeLimit;
    double restrictedMin = -kRangeLimit;
    double restrictedMax = kRangeLimit;
    // The results can be ignored, since a failed read leaves the wide defaults set above.
    readRange(findControlLink(PARI::SEW_MACHINE_RANGE_X), machineMin, machineMax);
    readRange(findControlLink(PARI::SEW_RESTRICTED_RANGE_X), restrictedMin, restrictedMax);
    min = std::max(machineMin, restrictedMin);
    max = std::min(machineMax, restrictedMax);
}

namespace
{

// The range last read through a control link on this thread, kept while no parameter value or
// limit moved; a link destroyed or given another parameter moves the count too. Every command
// the walk makes asks for it.
struct SRangeReading
{
    // Used as an identity to compare, not to reach the link. The address alone would not do, as a
    // new link can get the address of a destroyed one; the generation tells them apart.
    const IOperand* link = nullptr;
    uint64_t generation = 0;
    // A link without limits is remembered as well, so that it is not asked again for each command.
    bool found = false;
    double min = 0.0;
    double max = 0.0;
};

// One slot per thread needs no lock. Processors on the same thread share it, so a call for another
// link simply replaces the reading.
thread_local SRangeReading t_machineRange;

} // namespace

void CProcessor::getMachineXRange(double& min, double& max)
{
    // Set first, because the exits without a link or without limits leave the outputs as they are
    // here.
    min = -kRangeLimit;
    max = kRangeLimit;
    IOperand* link = linkAt(PARI::SEW_MACHINE_RANGE_X, false);
    if (link == nullptr)
    {
        return;
    }
    // Taken before the limits are read, so that a reading is never filed under a generation later
    // than its values.
    const uint64_t generation = PARI::valueGeneration();
    // The type objects by address (see controlLinkDouble); another link is read each time.
    const std::type_info* type = &typeid(*link);
    // An exact match of the dynamic type: a class derived from either of these is not kept.
    const bool keepable = type == &typeid(CControlLink) || type == &typeid(CMachineControlLink);
    SRangeReading& kept = t_machineRange;
    if (keepable && kept.link == link && kept.generation == generation)
    {
        if (kept.found)
        {
            min = kept.min;
            max = kept.max;
        }
        return;
    }
    PARI::CParameterHandle parameter = link->getParameter();
    const bool found =
        !parameter.isNull() && parameter->getMin() != nullptr && parameter->getMax() != nullptr;
    if (found)
    {
        min = parameter->getMin()->getDouble();
        max = parameter->getMax()->getDouble();
    }
    if (keepable)
    {
        kept = SRangeReading{link, generation, found, min, max};
    }
}

// Publishes the range on the state output and hands it to the command creators. Without that
// output or its parameter it returns early, and the creators keep the range they had.
void CProcessor::updateSewableRange()
{
    double min = 0.0;
    double max = 0.0;
    computeXRange(min, max);
    IOperandPtr link = findStateOutput(PARI::SEW_RANGE_SEWABLE);
    if (link.isNull())
    {
        return;
    }
    PARI::CParameterHandle handle = link->getParameter();
    if (handle.isNull())
    {
        return;
    }
    // The limits go in before setStateOutputRange below, which is given this same parameter.
    handle->setDynamicMin(new PARI::CVariant(static_cast<float>(min)));
    handle->setDynamicMax(new PARI::CVariant(static_cast<float>(max)));
    setStateOutputRange(PARI::CParameterPtr(handle.get()), true, true);
    m_iterator.getCreator().setXRange(min, max);
    // The look-back iterators may not exist. Each has a creator of its own, which would otherwise
    // go on with the old range.
    for (CCommandIterator* iterator : {m_lookBackIterator.get(), m_secondLookBackIterator.get()})
    {
        if (iterator != nullptr)
        {
            iterator->getCreator().setXRange(min, max);
        }
    }
}

bool CProcessor::checkSewingMode()
{
    if (!isCombinationMode())
    {
        return true;
    }
    struct Mode
    {
        int id;
        const char* text;
    } modes[] = {
        {PARI::SEW_LMS_IS_ACTIVE, "Combination has LMS-Mode included   "},
        {PARI::SEW_MANUAL_IS_ACTIVE, "Combination has Manual-Mode included   "},
        {PARI::SEW_STITCH_COUNTER_IS_ACTIVE, "Combination has StitchCounter-Mode included   "}};
    for (const Mode& mode : modes)
    {
        PARI::CParameterHandle property;
        m_combination->getProperty(property, mode.id);
        // The property's presence decides, not its value: a mode stored as false is refused too.
        // The first one found ends the check, so one error is reported at most.
        if (!property.isNull())
        {
            reportError(29, mode.text, m_combination.get());
            return false;
        }
    }
    return true;
}

void CProcessor::observeLink(int id)
{
    IOperandPtr link = findControlLink(id);
    if (!link.isNull())
    {
        link->addControlLinkObserver(this);
    }
}

void CProcessor::observeRangeLinks()
{
    observeLink(PARI::SEW_MACHINE_RANGE_X);
    observeLink(PARI::SEW_RESTRICTED_RANGE_X);
}

bool CProcessor::process(bool option)
{
    // Every exit goes through this, so observers hear of a failed run as well as a successful one.
    auto finish = [this](bool success) {
        for (IProcessorObserver* observer : m_processorObservers)
        {
            observer->processed(success);
        }
        return success;
    };
    if (!m_initialized || m_combination.isNull())
    {
        reportError(25, "CProcessor::process()");
        return finish(false);
    }
    double min = 0.0;
    double max = 0.0;
    computeXRange(min, max);
    CCommandCreator& creator = m_iterator.getCreator();
    creator.reset(isCombinationMode());
    creator.setProcessor(this);
    // Not made needless by updateSewableRange below, which leaves the creators alone when there is
    // no state output.
    creator.setXRange(min, max);
    // Done before the checks that can fail, so range changes still reach controlLinkChanged after
    // a refused run.
    observeRangeLinks();
    updateSewableRange();
    // Comes before processScope, so a combination with a refused mode is not processed at all.
    if (!checkSewingMode())
    {
        return finish(false);
    }
    if (!m_combination->processScope(option, true, false))
    {
        reportError(7, "CProcessor::process()   ", m_combination.get());
        return finish(false);
    }
    if (m_observingBreakAtEnd)
    {
        observeLink(PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END);
        observeLink(PARI::SEW_SEGMENT_TEMPORARY_BREAK_AT_END);
        observeLink(PARI::SEW_COMBINATION_TEMPORARY_BREAK_AT_END);
    }
    m_iterator.getPosition().clear();
    summarizePlainActions();
    // Set after all steps have succeeded; startSnapshot refuses to work without it. A failing run
    // does not clear it, so an earlier success still counts.
    m_processed = true;
    return finish(true);
}

// A range change is absorbed here by recomputing the intersection from both links, whichever
// moved. Changes of other links, such as the break-at-end ones, are passed on to the control
// inputs.
void CProcessor::controlLinkChanged(int parameterId)
{
    if (parameterId == PARI::SEW_RESTRICTED_RANGE_X || parameterId == PARI::SEW_MACHINE_RANGE_X)
    {
        updateSewableRange();
        return;
    }
    notifyControlInputs(eChangeValue, parameterId);
}

// Looks at the direct children's own flags and stops at the first hit; segments are not searched.
bool CProcessor::hasSidewayMotion()
{
    if (m_combination.isNull())
    {
        return false;
    }
    const int count = m_combination->getChildCount();
    for (int index = 0; index < count; ++index)
    {
        AElement* pattern = m_combination->getChild(index);
        if (pattern != nullptr && pattern->getOwnFlag(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION))
        {
            return true;
        }
    }
    return false;
}

// Searches from the combination down and stops at the first hit. Angles are looked for on the
// combination and its patterns, skip counts on patterns and their segments.
bool CProcessor::hasOrientationOrSkipStitches()
{
    if (m_combination.isNull())
    {
        return false;
    }
    if (m_combination->getMeasureFlag2() ||
        ownPositive(m_combination.get(), PARI::SEW_COMBINATION_ORIENTATION_ANGLE))
    {
        return true;
    }
    const int count = m_combination->getChildCount();
    for (int index = 0; index < count; ++index)
    {
        AElement* pattern = m_combination->getChild(index);
        if (pattern == nullptr)
        {
            continue;
        }
        if (ownPositive(pattern, PARI::SEW_PATTERN_ORIENTATION_ANGLE) ||
            ownPositive(pattern, PARI::SEW_SKIP_STITCHES_COUNT))
        {
            return true;
        }
        for (int s = 0; s < pattern->getChildCount(); ++s)
        {
            AElement* segment = pattern->getChild(s);
            if (segment != nullptr && ownPositive(segment, PARI::SEW_SKIP_STITCHES_COUNT))
            {
                return true;
            }
        }
    }
    return false;
}

} // namespace USP
