// The edit command factory (a singleton of the pattern package), created by the package
// manager before the tree editor that uses it. Used on the editor's thread; no locks.
#pragma once

#include "pattern_processor/USP/IEditCommandFactory.h"

namespace USP
{

class CEditCommandFactory : public IEditCommandFactory
{
public:
    // createInstance makes the one factory; getInstance hands out the package's factory
    // (see CUspManager); destroyInstance deletes it.
    static void createInstance();
    static CEditCommandFactory* getInstance();
    static void destroyInstance();
    static bool exists() { return s_instance != nullptr; }

    CEditCommandFactory() = default;
    CEditCommandFactory(const CEditCommandFactory&) = delete;
    CEditCommandFactory& operator=(const CEditCommandFactory&) = delete;

private:
    static CEditCommandFactory* s_instance;
};

} // namespace USP
