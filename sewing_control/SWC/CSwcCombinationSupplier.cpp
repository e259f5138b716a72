// The combination supplier's shared algorithms. Every tree change goes through the tree
// editor: the element is selected by its indices, then the named command is applied; the
// editor's answer is not needed beyond that, a refused command leaves the tree as it was.
// Sewing controller thread.
#include "sewing_control/SWC/CSwcCombinationSupplier.h"

#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/AElement.h"
#include "pattern_model/USP/CUspManager.h"
#include "pattern_processor/USP/CArgument.h"
#include "pattern_processor/USP/IElementTreeEditor.h"
#include "pattern_processor/USP/IElementTreePacker.h"
#include "pattern_processor/USP/IProcessor.h"
#include "persistence/PLAI/IPersistenceMGR.h"
#include "persistence/SDDI/CDeviceCatalogReader.h"
#include "serialisation/EXMI/CTAV_DataNotFound.h"
#include "serialisation/EXMI/IExmMGR.h"
#include "serialisation/TCSI/ETraceLevel.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "sewing_control/SWC/CPropertyStream.h"
#include "sewing_control/SWC/CSWCHelper.h"
#include "sewing_control/SWC/CSewingController.h"
#include "sewing_control/SWC/IStitchManager.h"
#include "sewing_control/SWC/SWCAccess.h"

#include <algorithm>
#include <utility>

namespace SWC
{

namespace
{

const char* const SELECT_INDEXED_ELEMENT = "select indexed element";
const char* const ADD_PROPERTY = "add property";
const char* const REMOVE_PROPERTY = "remove property";
const char* const ADD_ELEMENT = "add element";
const char* const REMOVE_ELEMENT = "remove element";
const char* const RESET = "reset";

// SEW_PATTERN_TYPE of a connecting stitch, which the orientation of a combination cannot follow.
constexpr int32_t CONNECTING_STITCH = 44;

// The element's own property of the key, or a null handle.
PARI::CParameterHandle ownProperty(USP::AElement* element, int id)
{
    PARI::CParameterHandle property;
    element->getOwnProperty(property, id);
    return property;
}

// The TEMP value (inheriting USER and DEFAULT) of the element's own property, or null.
const PARI::CVariant* ownTempValue(USP::AElement* element, int id)
{
    const PARI::CParameterHandle property = ownProperty(element, id);
    return property.isNull() ? nullptr : property->getValue(PARI::TEMP, true);
}

bool ownTempIs(USP::AElement* element, int id, bool wanted)
{
    const PARI::CVariant* value = ownTempValue(element, id);
    return value != nullptr && value->getBool() == wanted;
}

// Gives the element a clone of its own property of the key with that TEMP value, so the change
// reaches no other holder of the property.
void setOwnTemp(USP::AElement* element, const PARI::CParameterHandle& property, double value)
{
    PARI::CParameterHandle clone(PARI::CParameter::clone(property.get()));
    clone->setTempValue(new PARI::CVariant(static_cast<float>(value)));
    element->removeProperty(property->getId());
    element->setProperty(clone);
}

// Negates the TEMP value of the element's own property of the key, when it has one.
void negateOwnTemp(USP::AElement* element, int id)
{
    const PARI::CParameterHandle property = ownProperty(element, id);
    if (property.isNull())
        return;
    const PARI::CVariant* value = property->getValue(PARI::TEMP, true);
    if (value != nullptr)
        setOwnTemp(element, property, -value->getDouble());
}

// The first segment's setting of the segment key, when set in TEMP, becomes the pattern's
// setting of the pattern key: a pattern of the combination has no segments of its own scale.
void moveSegmentSettingUp(USP::AElement* pattern, int segmentKey, int patternKey)
{
    PARI::CParameterHandle segmentProperty;
    for (int s = 0; s < pattern->getChildCount() && segmentProperty.isNull(); ++s)
        segmentProperty = ownProperty(pattern->getChild(s), segmentKey);
    if (segmentProperty.isNull() || segmentProperty->getValue(PARI::TEMP, true) == nullptr ||
        !segmentProperty->isLayerSet(PARI::TEMP))
        return;
    const PARI::CParameterHandle patternProperty = ownProperty(pattern, patternKey);
    if (patternProperty.isNull() || patternProperty->getValue(PARI::TEMP, true) == nullptr)
        return;
    setOwnTemp(pattern, patternProperty, segmentProperty->getValue(PARI::TEMP, false)->getDouble());
}

PARI::CParameterHandle makeProperty(int id, PARI::CVariant* value, PARI::CVariant* min,
                                    PARI::CVariant* max)
{
    PARI::CParameterHandle property(new PARI::CParameter(id, value, min, max));
    TCSI_ASSERT(!property.isNull());
    return property;
}

PARI::CParameterHandle orientationAngle()
{
    return makeProperty(PARI::SEW_COMBINATION_ORIENTATION_ANGLE, new PARI::CVariant(0.0F),
                        new PARI::CVariant(0.0F), new PARI::CVariant(360.0F));
}

} // namespace

CSwcCombinationSupplier::CSwcCombinationSupplier(IStitchManager* stitchManager)
    : itsStitchManager(stitchManager)
{
    TCSI_ASSERT_TEXT(stitchManager != nullptr, "a combination supplier without stitch manager");
    if (itsCombination.isNull())
        CSwcCombinationSupplier::getEmptyCombination(itsCombination);
    if (itsLoadedCombination.isNull())
        CSwcCombinationSupplier::getEmptyCombination(itsLoadedCombination);
}

CSwcCombinationSupplier::~CSwcCombinationSupplier()
{
    itsLoadedCombination = USP::AElementPtr();
    itsCombination = USP::AElementPtr();
}

USP::IElementTreePacker* CSwcCombinationSupplier::getPacker()
{
    USP::IElementTreePacker* packer =
        USP::CUspManager::exists() ? USP::CUspManager::getInstance()->getPacker() : nullptr;
    TCSI_ASSERT_TEXT(packer != nullptr, "no element tree packer");
    return packer;
}

void CSwcCombinationSupplier::reportFailure(const char* text)
{
    trace(TCSI::eError, text);
    EXMI::IExmMGR* exceptions = EXMI::IExmMGR::getInstance();
    if (exceptions != nullptr)
        exceptions->throwException(new EXMI::CTAV_DataNotFound(text, 1, 0));
}

bool CSwcCombinationSupplier::select(int patternIndex, int segmentIndex, int actionIndex)
{
    USP::CArgumentMap args;
    args.add(new USP::CArgument("PatternIndex", int32_t{patternIndex}));
    args.add(new USP::CArgument("SegmentIndex", int32_t{segmentIndex}));
    args.add(new USP::CArgument("ActionIndex", int32_t{actionIndex}));
    return getUspTreeEditor()->applyCommand(SELECT_INDEXED_ELEMENT, args, false);
}

void CSwcCombinationSupplier::selectIndexedElement(int patternIndex, int segmentIndex,
                                                   int actionIndex)
{
    static_cast<void>(select(patternIndex, segmentIndex, actionIndex));
}

void CSwcCombinationSupplier::addProperty(PARI::CParameterHandle property, int patternIndex,
                                          int segmentIndex, int actionIndex)
{
    if (!select(patternIndex, segmentIndex, actionIndex))
        return;
    USP::CArgumentMap args;
    args.add(new USP::CArgument("SelectedProperty", property));
    static_cast<void>(getUspTreeEditor()->applyCommand(ADD_PROPERTY, args, false));
}

void CSwcCombinationSupplier::removeProperty(PARI::CParameterHandle property, int patternIndex,
                                             int segmentIndex, int actionIndex)
{
    if (!select(patternIndex, segmentIndex, actionIndex))
        return;
    USP::CArgumentMap args;
    args.add(new USP::CArgument("SelectedProperty", property));
    static_cast<void>(getUspTreeEditor()->applyCommand(REMOVE_PROPERTY, args, false));
}

void CSwcCombinationSupplier::removeElement(int patternIndex, int segmentIndex, int actionIndex)
{
    if (!select(patternIndex, segmentIndex, actionIndex))
        return;
    USP::CArgumentMap args;
    static_cast<void>(getUspTreeEditor()->applyCommand(REMOVE_ELEMENT, args, false));
}

void CSwcCombinationSupplier::addElement(USP::AElementPtr element, int position)
{
    if (select(-1, -1, -1))
    {
        USP::CArgumentMap args;
        args.add(new USP::CArgument("NewElement", element));
        args.add(new USP::CArgument("Position", int32_t{position}));
        static_cast<void>(getUspTreeEditor()->applyCommand(ADD_ELEMENT, args, false));
    }
    applyOrientationRule();
}

void CSwcCombinationSupplier::removePattern(int patternIndex)
{
    if (!isEmpty())
        removeElement(patternIndex, -1, -1);
}

void CSwcCombinationSupplier::removePatterns(int lastPatternIndex)
{
    for (int index = lastPatternIndex; index >= 0; --index)
        removeElement(index, -1, -1);
}

void CSwcCombinationSupplier::clearCombination()
{
    USP::IElementTreeEditor* editor = getUspTreeEditor();
    USP::AElementPtr root;
    editor->getCombination(root);
    if (!root.isNull())
    {
        for (int n = root->getChildCount(); n >= 1; --n)
            removeElement(n - 1, -1, -1);
    }
    else
    {
        // The editor's fresh combination comes with one pattern.
        USP::CArgumentMap args;
        static_cast<void>(editor->applyCommand(RESET, args, false));
        removeElement(0, -1, -1);
    }
    addProperty(makeProperty(PARI::SEW_COMBINATION_REPEAT_COUNT, new PARI::CVariant(int32_t{0}),
                             new PARI::CVariant(int32_t{0}), new PARI::CVariant(int32_t{9})),
                -1, -1, -1);
    addProperty(makeProperty(PARI::SEW_COMBINATION_MIRROR_HORIZONTAL, new PARI::CVariant(false),
                             new PARI::CVariant(false), new PARI::CVariant(true)),
                -1, -1, -1);
    addProperty(orientationAngle(), -1, -1, -1);
}

void CSwcCombinationSupplier::getEmptyCombination(USP::AElementPtr& out)
{
    clearCombination();
    getUspTreeEditor()->getCombination(out);
}

void CSwcCombinationSupplier::getPatternCopy(const USP::AElementPtr& combination,
                                             USP::AElementPtr& out, int patternIndex)
{
    TCSI_ASSERT_TEXT(!combination.isNull(), "a pattern copy of no combination");
    USP::AElement* pattern = combination->getChild(patternIndex);
    out = pattern != nullptr ? USP::AElementPtr(pattern->makeCopy()) : USP::AElementPtr();
}

bool CSwcCombinationSupplier::getPackedPattern(USP::IElementTreePacker* packer,
                                               USP::AElementPtr& out, int index)
{
    TCSI_ASSERT_TEXT(packer != nullptr, "a packed pattern of no packer");
    packer->getPatternCopy(out, index);
    return !out.isNull();
}

void CSwcCombinationSupplier::applyOrientationRule()
{
    USP::AElementPtr combination;
    getEditedCombination(combination);
    if (combination.isNull())
        return;
    const int count = combination->getChildCount();
    if (count == 0)
    {
        const PARI::CParameterPtr none(new PARI::CParameter(PARI::SEW_COMBINATION_REPEAT_COUNT,
                                                            new PARI::CVariant(int32_t{0})));
        static_cast<void>(
            getUspProcessor()->setControlLinkValue(none, true, true, false, PARI::TEMP));
    }
    bool rotatable = true;
    for (int p = 0; p < count && rotatable; ++p)
    {
        USP::AElement* pattern = combination->getChild(p);
        const PARI::CVariant* type = ownTempValue(pattern, PARI::SEW_PATTERN_TYPE);
        if ((type != nullptr && type->getLong() == CONNECTING_STITCH) ||
            ownTempIs(pattern, PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION, true))
            rotatable = false;
    }
    CSewingController* controller = itsStitchManager->getSewingController();
    if (controller != nullptr && count == 0)
        controller->disableStart();
    if (rotatable && count > 0)
    {
        if (ownTempValue(combination.get(), PARI::SEW_COMBINATION_ORIENTATION_ANGLE) == nullptr)
            addProperty(orientationAngle(), -1, -1, -1);
        return;
    }
    removeProperty(makeProperty(PARI::SEW_COMBINATION_ORIENTATION_ANGLE, nullptr, nullptr, nullptr),
                   -1, -1, -1);
    if (controller != nullptr)
        controller->publishParameter(
            PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_COMBINATION_ORIENTATION_ANGLE)));
}

bool CSwcCombinationSupplier::readStitch(const SDDI::CReaderHandle& reader)
{
    USP::IElementTreePacker* packer = getPacker();
    // The entry gives its own id; without one the packer must not keep the last stitch's.
    packer->setObjectId(0);
    if (reader.isNull() || !reader->readObject(packer))
    {
        reportFailure(STITCH_NOT_FOUND);
        return false;
    }
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    CPropertyStream stored;
    stored.setObjectId(packer->getObjectId());
    if (persistence != nullptr && persistence->loadObject(&stored))
        stored.apply(*packer, PARI::TEMP);
    return true;
}

void CSwcCombinationSupplier::insertReadStitch(int position, CSewingController* controller,
                                               const Overrides* overrides)
{
    USP::IElementTreePacker* packer = getPacker();
    USP::AElementPtr combination;
    getEditedCombination(combination);
    if (controller == nullptr || combination.isNull())
        return;
    const bool mirrored =
        ownTempIs(combination.get(), PARI::SEW_COMBINATION_MIRROR_HORIZONTAL, true);
    USP::AElementPtr pattern;
    for (int i = 0; getPackedPattern(packer, pattern, i); ++i)
    {
        moveSegmentSettingUp(pattern.get(), PARI::SEW_SEGMENT_OFFSET_X, PARI::SEW_PATTERN_OFFSET_X);
        moveSegmentSettingUp(pattern.get(), PARI::SEW_SEGMENT_SCALE_X, PARI::SEW_PATTERN_SCALE_X);
        moveSegmentSettingUp(pattern.get(), PARI::SEW_SEGMENT_SCALE_Y, PARI::SEW_PATTERN_SCALE_Y);
        if (!ownTempIs(pattern.get(), PARI::SEW_PATTERN_IS_ALLOWED_IN_COMBINATION_MODE, true))
            continue;
        if (mirrored)
        {
            negateOwnTemp(pattern.get(), PARI::SEW_PATTERN_OFFSET_X);
            for (int s = 0; s < pattern->getChildCount(); ++s)
                negateOwnTemp(pattern->getChild(s), PARI::SEW_SEGMENT_OFFSET_X);
        }
        if (ownTempValue(pattern.get(), PARI::SEW_BREAK_AT_END) != nullptr)
            pattern->removeProperty(PARI::SEW_BREAK_AT_END);
        pattern->applyPatternChanges();
        if (overrides != nullptr)
        {
            for (const PARI::CParameterPtr& given : *overrides)
            {
                if (!PARI::CParameter::hasValue(given, PARI::TEMP, true))
                    continue;
                pattern->removeProperty(given->getId());
                pattern->setProperty(PARI::CParameterHandle(PARI::CParameter::clone(given.get())));
            }
        }
        ++position;
        addElement(pattern, position);
    }
    // The combination goes to the controller even when nothing went in: the caller may have
    // removed a pattern first.
    itsStitchManager->setCombination(combination, controller);
    static_cast<void>(CSWCHelper::rewind(position, 0, -1));
    controller->notifyCombinationChanged();
}

void CSwcCombinationSupplier::loadAndInsertCombination(const SDDI::CReaderHandle& reader,
                                                       int position, CSewingController* controller,
                                                       const Overrides* overrides)
{
    if (isEmpty())
        position = -1;
    if (!readStitch(reader))
        return;
    insertReadStitch(position, controller, overrides);
}

bool CSwcCombinationSupplier::removePatternFromCombination(int patternIndex,
                                                           CSewingController* controller,
                                                           bool keepPosition)
{
    if (isEmpty())
        return false;
    static_cast<void>(CSWCHelper::rewind(-1, -1, -1));
    const PARI::CParameterPtr index =
        getUspProcessor()->getStateOutputParameter(PARI::SEW_ELEMENT_PATTERN_INDEX);
    if (index.isNull() || index->getMax() == nullptr)
        return false;
    int maxIndex = index->getMax()->getLong();
    if (patternIndex < 0 || (patternIndex == 0 && maxIndex == 0))
    {
        removePatterns(maxIndex);
        maxIndex = 0;
    }
    else if (patternIndex < maxIndex)
    {
        removeElement(patternIndex, -1, -1);
        --maxIndex;
    }
    else if (patternIndex == maxIndex)
    {
        removeElement(patternIndex, -1, -1);
        --patternIndex;
        --maxIndex;
    }
    else
    {
        return false;
    }
    applyOrientationRule();
    USP::AElementPtr combination;
    getEditedCombination(combination);
    if (controller != nullptr && !combination.isNull() && maxIndex >= 0 && !keepPosition)
    {
        itsStitchManager->setCombination(combination, controller);
        static_cast<void>(CSWCHelper::rewind(std::max(patternIndex, 0), 0, -1));
        controller->notifyCombinationChanged();
    }
    return true;
}

void CSwcCombinationSupplier::clearAllSettings(int appScope)
{
    static_cast<void>(appScope);
}

std::string CSwcCombinationSupplier::getCombinationTitle()
{
    USP::AElementPtr combination;
    getCombination(combination);
    std::string title;
    if (!combination.isNull())
        combination->getTitle(title);
    return title;
}

uint16_t CSwcCombinationSupplier::getCombinationObjectId()
{
    USP::AElementPtr combination;
    getCombination(combination);
    return combination.isNull() ? 0 : combination->getObjectId();
}

} // namespace SWC
