// Creates the elements of a stitch pattern's tree, and the parameter sets and operand maps
// they hold, by the class name found in a stored tree or directly by level.
#pragma once

#include "serialisation/SERI/IComplexTypeFactory.h"

namespace USP
{

class AElement;
class CPatternReference;
class IOperandFactory;

class IElementFactory : public SERI::IComplexTypeFactory
{
public:
    // Each new element has the reference count 0: it belongs to its first holder.
    virtual AElement* createAction() = 0;
    virtual AElement* createCombination() = 0;
    virtual AElement* createPattern() = 0;
    virtual CPatternReference* createPatternReference() = 0;
    virtual AElement* createSegment() = 0;
    virtual IOperandFactory* getOperandFactory() = 0;
};

} // namespace USP
