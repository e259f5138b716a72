#include "pattern_processor/USP/CECreset.h"

#include "pattern_model/USP/AElement.h"
#include "pattern_model/USP/IElementFactory.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace USP
{

CECreset::CECreset() : AEditCommand(NAME)
{
    addArgument(new CArgument("Owner", AElementPtr()));
    addArgument(new CArgument("NewCombination", AElementPtr()));
}

bool CECreset::checkState()
{
    return true;
}

bool CECreset::apply()
{
    IElementFactory* factory = getElementFactory();
    TCSI_ASSERT(factory != nullptr);
    const CArgument* given = typedArgument("NewCombination", eElement);
    AElementPtr combination(given != nullptr ? given->getElement() : nullptr);
    if (given != nullptr && combination.isNull())
    {
        combination = factory->createCombination();
        AElementPtr pattern(factory->createPattern());
        AElementPtr segment(factory->createSegment());
        if (!combination.isNull() && !pattern.isNull() && !segment.isNull())
        {
            combination->addChild(pattern.get());
            pattern->addChild(segment.get());
            // Held here and by its owner.
            TCSI_ASSERT(pattern->getRefCount() == 2 && segment->getRefCount() == 2);
            TCSI_ASSERT(combination->getRefCount() == 1);
        }
        else
        {
            combination = nullptr;
        }
    }
    if (combination.isNull() || combination->getType() != AElement::TYPE_COMBINATION)
    {
        reportError(ERROR_INVALID_ARGUMENTS, "CECreset::apply()");
        return false;
    }
    addArgument(new CArgument("NewCombination", combination));
    TCSI_ASSERT(combination->getRefCount() >= 2);
    return true;
}

bool CECreset::undo()
{
    return true;
}

} // namespace USP
