// The stored form of a whole combination: the combination, its patterns as references that the
// streamer resolves, and the temporary property values of the tree ("UserProperties"). The
// sewing controller hands a combination to the packer and lets the persistence layer store
// it, or lets the persistence layer read into it and takes the combination back.
#pragma once

#include "pattern_model/USP/USPHandles.h"
#include "serialisation/SERI/IComplexType.h"

#include <string>

namespace USP
{

class IElementTreePacker : public SERI::IComplexType
{
public:
    virtual void clearParameterLayer(int layer) = 0;
    virtual void getCombination(AElementPtr& out) = 0;
    virtual void getPattern(AElementPtr& out, int index) = 0;
    virtual void getPatternCopy(AElementPtr& out, int index) = 0;
    virtual void getProperties(int layer, std::string& out) = 0;
    virtual void makePatternReferences() = 0;
    virtual void reset() = 0;
    virtual void setCombination(const AElementPtr& combination) = 0;
    virtual void commitTemporaryValues() = 0;
    virtual void setProperties(int layer, const std::string& bytes) = 0;
    virtual void attachReferencedPatterns() = 0;
};

} // namespace USP
