// The sink to which a class declares its attributes (IComplexType::serializeAttributes). Each
// serialize call streams the attribute at once, in whichever direction the streamer goes.
#pragma once

namespace SERI
{

class CComplexAttribute;
class ICollectionAttribute;
class ISimpleAttribute;

class ISerContext
{
public:
    virtual ~ISerContext() = default;
    // A hook for contexts that need to prepare; both contexts of the package do nothing.
    virtual void prepare() {}
    virtual void serialize(ICollectionAttribute& attribute) = 0;
    virtual void serialize(CComplexAttribute& attribute) = 0;
    virtual void serialize(ISimpleAttribute& attribute) = 0;
};

} // namespace SERI
