// The helpers around the pattern processor: iterator position, commands, control links,
// section bounds and trace texts. Everything runs on the sewing controller thread.
#include "sewing_control/SWC/CSWCHelper.h"

#include "parameters/PARI/CParameterKeyTable.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/AElement.h"
#include "pattern_processor/USP/CProcessor.h"
#include "pattern_processor/USP/IElementPosition.h"
#include "pattern_processor/USP/IProcessor.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "sewing_control/SWC/SWCAccess.h"

#include <cmath>
#include <cstdio>

namespace SWC
{

namespace
{

// The type that closes a section of a combination.
constexpr int32_t kSectionEndType = 35;

std::string keyName(int key)
{
    return PARI::CParameterKeyTable::getNameById(static_cast<int16_t>(key));
}

int keyType(int key)
{
    return PARI::CParameterKeyTable::getTypeById(static_cast<int16_t>(key));
}

// A new parameter of the key with value, minimum and maximum in the key's own type.
PARI::CParameterPtr makeParameter(int key, float value, float min, float max)
{
    const int type = keyType(key);
    return PARI::CParameterPtr(new PARI::CParameter(key, new PARI::CVariant(value, type),
                                                    new PARI::CVariant(min, type),
                                                    new PARI::CVariant(max, type)));
}

void setRange(int key, float min, float max)
{
    (void)getUspProcessor()->setControlLinkRange(makeParameter(key, 0.0F, min, max), true, true,
                                                 false);
}

bool isSectionEnd(USP::AElement* element)
{
    int32_t type = 0;
    return element != nullptr && element->getOwnLong(PARI::SEW_PATTERN_TYPE, type) &&
           type == kSectionEndType;
}

std::string format(const char* pattern, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

std::string formatInt(const char* pattern, int value)
{
    char text[32];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

std::string titleOf(USP::AElement* element)
{
    std::string title;
    element->getTitle(title);
    return title;
}

bool hasValue(const PARI::CVariant* variant)
{
    return variant != nullptr && !variant->isEmpty();
}

} // namespace

void CSWCHelper::getCurrentIndices(int& pattern, int& segment, int& action)
{
    pattern = -1;
    segment = -1;
    action = -1;
    USP::IElementPosition* iterator = getUspProcessor()->getIterator();
    if (iterator != nullptr)
        iterator->getPosition(pattern, segment, action);
}

int CSWCHelper::getCurrentPatternIndex()
{
    int p, s, a;
    getCurrentIndices(p, s, a);
    return p;
}

int CSWCHelper::getCurrentSegmentIndex()
{
    int p, s, a;
    getCurrentIndices(p, s, a);
    return s;
}

int CSWCHelper::getCurrentActionIndex()
{
    int p, s, a;
    getCurrentIndices(p, s, a);
    return a;
}

void CSWCHelper::getCurrentPatternAndSegment(int& pattern, int& segment)
{
    int action;
    getCurrentIndices(pattern, segment, action);
}

void CSWCHelper::getCurrentCounts(int& patterns, int& segments, int& actions)
{
    int p, s, a;
    getCurrentIndices(p, s, a);
    patterns = -1;
    segments = -1;
    actions = -1;
    USP::AElementPtr combination = getUspProcessor()->getCombination();
    if (combination.isNull())
        return;
    patterns = combination->getChildCount();
    USP::AElement* pattern = p >= 0 ? combination->getChild(p) : nullptr;
    if (pattern == nullptr)
        return;
    segments = pattern->getChildCount();
    USP::AElement* segment = s >= 0 ? pattern->getChild(s) : nullptr;
    if (segment != nullptr)
        actions = segment->getChildCount();
}

bool CSWCHelper::isAtAction()
{
    return getUspProcessor()->isProcessed() && getCurrentActionIndex() >= 0;
}

USP::CCommandPtr CSWCHelper::getNextCommand()
{
    return getUspProcessor()->getUpdatedSewCommand(false);
}

USP::CCommandPtr CSWCHelper::getCommand()
{
    return getUspProcessor()->getCurrentCommand();
}

void CSWCHelper::stepIterator()
{
    // Only the processor's own iterator knows how to step; another position has no step.
    auto* iterator =
        dynamic_cast<USP::CProcessor::CCommandIterator*>(getUspProcessor()->getIterator());
    if (iterator != nullptr)
        iterator->advance(false);
}

bool CSWCHelper::rewind(int pattern, int segment, int action)
{
    return getUspProcessor()->rewind(pattern, segment, action);
}

bool CSWCHelper::process(bool postProcessing, IPostProcessingRequester* requester)
{
    const bool processed = getUspProcessor()->process(false);
    if (postProcessing && requester != nullptr)
        requester->requestPostProcessing();
    return processed;
}

void CSWCHelper::setMachineRangeFFX(float min, float max)
{
    setRange(PARI::SEW_MACHINE_RANGE_FFX, min, max);
}

void CSWCHelper::setMachineRangeX(float min, float max)
{
    setRange(PARI::SEW_MACHINE_RANGE_X, min, max);
}

void CSWCHelper::setMachineRangeY(float min, float max)
{
    setRange(PARI::SEW_MACHINE_RANGE_Y, min, max);
}

void CSWCHelper::setMaxStepX(float min, float max)
{
    setRange(PARI::SEW_MAX_STEP_X, min, max);
}

void CSWCHelper::setMaxStepY(float min, float max)
{
    setRange(PARI::SEW_MAX_STEP_Y, min, max);
}

void CSWCHelper::setMinStepX(float min, float max)
{
    setRange(PARI::SEW_MIN_STEP_X, min, max);
}

void CSWCHelper::setMinStepY(float min, float max)
{
    setRange(PARI::SEW_MIN_STEP_Y, min, max);
}

void CSWCHelper::setAxisResolution(float rangeMin, float rangeMax, int minSteps, int maxSteps,
                                   int key)
{
    if (minSteps == maxSteps)
    {
        minSteps = -1;
        maxSteps = 1;
    }
    const float r = static_cast<float>(
        std::fabs((rangeMax - rangeMin) / static_cast<double>(maxSteps - minSteps)));
    USP::IProcessor* processor = getUspProcessor();
    // The new resolution may lie outside the old limits: the range goes first.
    (void)processor->setControlLinkRange(makeParameter(key, r, r, r), true, true, false);
    (void)processor->setControlLinkValue(makeParameter(key, r, r, r), true, true, false,
                                         PARI::TEMP);
}

bool CSWCHelper::getControlLinkRange(double& min, double& max, int key)
{
    const PARI::CParameterPtr parameter = getUspProcessor()->getControlLinkParameter(key);
    if (parameter.isNull() || !hasValue(parameter->getValue(PARI::TEMP, true)) ||
        !hasValue(parameter->getMin()) || !hasValue(parameter->getMax()))
        return false;
    min = parameter->getMin()->getDouble();
    max = parameter->getMax()->getDouble();
    return true;
}

bool CSWCHelper::getMachineRangeFFX(double& min, double& max)
{
    return getControlLinkRange(min, max, PARI::SEW_MACHINE_RANGE_FFX);
}

bool CSWCHelper::getMachineRangeX(double& min, double& max)
{
    return getControlLinkRange(min, max, PARI::SEW_MACHINE_RANGE_X);
}

bool CSWCHelper::getMachineRangeY(double& min, double& max)
{
    return getControlLinkRange(min, max, PARI::SEW_MACHINE_RANGE_Y);
}

PARI::CParameterHandle CSWCHelper::relative2Absolut(const PARI::CParameterPtr& absolute,
                                                    const PARI::CParameterPtr& relative,
                                                    bool tempOnly)
{
    TCSI_ASSERT(!absolute.isNull() && !relative.isNull());
    TCSI_ASSERT_TEXT(absolute->getId() == relative->getId(), "relative change of another key");
    PARI::CParameterHandle result(PARI::CParameter::clone(absolute.get()));
    const PARI::CVariant* base = absolute->getValue(PARI::TEMP, true);
    const PARI::CVariant* change = relative->getValue(PARI::TEMP, true);
    if (base == nullptr || change == nullptr || !base->isNumeric() || !change->isNumeric())
        return result;
    const float from = tempOnly && !absolute->isLayerSet(PARI::TEMP) ? 0.0F : base->getFloat();
    float value = change->getFloat() + from;
    const PARI::CVariant* max = result->getMax();
    if (hasValue(max) && max->getFloat() < value)
        value = max->getFloat();
    const PARI::CVariant* min = result->getMin();
    if (hasValue(min) && min->getFloat() > value)
        value = min->getFloat();
    result->setTempValue(new PARI::CVariant(value, result->getType()));
    return result;
}

bool CSWCHelper::findSectionFirst(int& index, const USP::AElementPtr& combination)
{
    if (combination.isNull())
        return false;
    if (index < 0)
    {
        index = 0;
        return false;
    }
    for (;;)
    {
        if (isSectionEnd(combination->getChild(index)))
        {
            ++index;
            return true;
        }
        if (index <= 0)
            return false;
        --index;
    }
}

bool CSWCHelper::findSectionLast(int& index, const USP::AElementPtr& combination)
{
    if (combination.isNull() || index >= combination->getChildCount())
        return false;
    if (index < 0)
        index = 0;
    const int last = combination->getChildCount() - 1;
    for (;;)
    {
        if (isSectionEnd(combination->getChild(index)))
        {
            --index;
            return true;
        }
        if (index >= last)
            return false;
        ++index;
    }
}

std::string CSWCHelper::describeCurrentElement()
{
    int p, s, a;
    getCurrentIndices(p, s, a);
    USP::AElementPtr combination = getUspProcessor()->getCombination();
    if (combination.isNull())
        return "unknown";
    std::string text = "title: C: " + titleOf(combination.get());
    USP::AElement* pattern = p >= 0 ? combination->getChild(p) : nullptr;
    if (pattern == nullptr)
        return text;
    text += "  P: idx=" + formatInt("%4d", p) + "  " + titleOf(pattern);
    USP::AElement* segment = s >= 0 ? pattern->getChild(s) : nullptr;
    if (segment == nullptr)
        return text;
    text += "  S: idx=" + formatInt("%4d", s) + "  " + titleOf(segment);
    USP::AElement* action = a >= 0 ? segment->getChild(a) : nullptr;
    if (action == nullptr)
        return text;
    return text + "  A: idx=" + formatInt("%4d", a) + "  " + titleOf(action);
}

std::string CSWCHelper::formatParameter(const PARI::CParameterPtr& parameter)
{
    if (parameter.isNull())
        return "";
    const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
    const PARI::CVariant* min = parameter->getMin();
    const PARI::CVariant* max = parameter->getMax();
    switch (keyType(parameter->getId()))
    {
    case PARI::VT_BOOL:
        return hasValue(value) ? (value->getBool() ? "true" : "false") : " invalid";
    case PARI::VT_LONG:
        return "value =" + (hasValue(value) ? formatInt("%5d", value->getLong()) : " invalid") +
               "  min =" + (hasValue(min) ? formatInt("%5d", min->getLong()) : " none") +
               "  max =" + (hasValue(max) ? formatInt("%5d", max->getLong()) : " none");
    case PARI::VT_FLOAT:
        return "value =" + (hasValue(value) ? format("%8.3f", value->getDouble()) : " invalid") +
               "  min =" + (hasValue(min) ? format("%8.3f", min->getDouble()) : " none") +
               "  max =" + (hasValue(max) ? format("%8.3f", max->getDouble()) : " none");
    case PARI::VT_STRING:
        return value != nullptr && value->isString() ? value->getString() : "";
    default:
        return "";
    }
}

std::string CSWCHelper::describeControlLinkParameter(int key)
{
    const PARI::CParameterPtr parameter = getUspProcessor()->getControlLinkParameter(key);
    if (parameter.isNull())
        return " error occured  ---> getControlLinkParameter(" + keyName(key) + ") isNull";
    TCSI_ASSERT(parameter->getId() == key);
    return formatParameter(parameter);
}

std::string CSWCHelper::describeStateOutputParameter(int key)
{
    const PARI::CParameterPtr parameter = getUspProcessor()->getStateOutputParameter(key);
    if (parameter.isNull())
        return " error occured  ---> getStateOutputParameter(" + keyName(key) + ") isNull";
    TCSI_ASSERT(parameter->getId() == key);
    return formatParameter(parameter);
}

} // namespace SWC
