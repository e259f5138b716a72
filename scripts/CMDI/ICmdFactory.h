// The one factory of script commands: a script names each command by its class name, and the
// XML reader asks this factory for a new, default-made object of that class. Every command class
// of every package registers its name and creator at start-up, on the main thread, before any
// script is read; afterwards the map is only read. A name nobody registered gives no object
// (with an error trace), so the script's reading fails and the process goes on; so does a
// command over the bounds of the script being read (CScriptBudget).
//
// A command class declares itself with CMDI_COMMAND(CCmdName) in its body, which gives getName
// and the registration function registerClass.
#pragma once

#include "serialisation/SERI/IComplexTypeFactory.h"

#include <map>
#include <string>

namespace CMDI
{

class ICmdFactory : public SERI::IComplexTypeFactory
{
public:
    using Creator = SERI::IComplexType* (*)();

    static ICmdFactory* getInstance();

    // A later registration of the same name replaces the earlier one.
    void registerClassCreator(const std::string& className, Creator creator);
    SERI::IComplexType* create(const std::string& className) override;

    template <class T> static void registerCommand()
    {
        getInstance()->registerClassCreator(T::className,
                                            []() -> SERI::IComplexType* { return new T(); });
    }

private:
    std::map<std::string, Creator> m_creators;
};

} // namespace CMDI

#define CMDI_COMMAND(Class)                                                                        \
public:                                                                                            \
    static constexpr const char* className = #Class;                                               \
    const char* getName() const override                                                           \
    {                                                                                              \
        return className;                                                                          \
    }                                                                                              \
    static void registerClass()                                                                    \
    {                                                                                              \
        ::CMDI::ICmdFactory::registerCommand<Class>();                                             \
    }
