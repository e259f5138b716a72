// A stored combination's reference to one of its patterns by object id: the packer writes one
// per pattern beside the combination ("PatternReference" with "Alias" "Pattern" and
// "ObjectId"), and the streamer's reference pass writes each pattern after the main objects or,
// when reading, creates a "Pattern" through the element factory, reads it and hands it back.
//
// The reference does not own its pattern: whoever reads takes the pattern over. A pass that
// found no pattern (nothing created, or an object of another class) leaves the reference
// without one instead of stopping the program, so a broken file fails its load.
#pragma once

#include "serialisation/SERI/IReference.h"

namespace SERI
{
class IComplexTypeFactory;
}

namespace USP
{

class CPattern;

class CPatternReference : public SERI::IReference
{
public:
    CPatternReference();
    ~CPatternReference() override = default;

    SERI::IComplexType* getReferencedObject() const override;
    // A new pattern from the factory; not remembered.
    SERI::IComplexType* createReferencedObject() override;
    // Keeps the object when it is a pattern (and takes its id); anything else is destroyed
    // and leaves the reference empty.
    void setReferencedObject(SERI::IComplexType* object) override;

    void setFactory(SERI::IComplexTypeFactory* factory) { m_factory = factory; }
    CPattern* getPattern() const { return m_pattern; }
    // Hands the pattern over: the reference forgets it.
    CPattern* takePattern();

private:
    SERI::IComplexTypeFactory* m_factory = nullptr;
    CPattern* m_pattern = nullptr;
};

} // namespace USP
