// The process-wide factory for serialisable classes that have no package factory of their own:
// class names (matched case-sensitively) mapped to creators registered at start-up.
//
// Registration runs on the start-up thread before any reader; afterwards the map is only read,
// so no lock is needed. A name nobody registered (a misspelt class in a file) creates nothing:
// the reader then fails that nested object as a bad format instead of stopping the machine.
#pragma once

#include "serialisation/SERI/IComplexTypeFactory.h"

#include <map>
#include <string>

namespace SERI
{

class CGlobalFactory : public IComplexTypeFactory
{
public:
    // A new, default-constructed object of one class.
    using Creator = IComplexType* (*)();

    static CGlobalFactory& getInstance();
    // Asserts that the creator is given, then registers it with the instance.
    static void registerClass(const std::string& className, Creator creator);
    // The creator of a default-constructible class T: registerClass("X", &newInstance<CX>).
    template <typename T> static IComplexType* newInstance() { return new T; }

    // Asserts that the name is not registered yet.
    void registerCreator(const std::string& className, Creator creator);
    // Forgets a class, as an exit handler does for a creator whose objects are about to go;
    // an unknown name is ignored.
    void unregisterCreator(const std::string& className);
    // A new object owned by the caller; null for a name that is not registered.
    IComplexType* create(const std::string& className) override;
    // Null for a name that is not registered.
    Creator getCreator(const std::string& className) const;

private:
    CGlobalFactory() = default;

    std::map<std::string, Creator> m_creators;
};

} // namespace SERI
