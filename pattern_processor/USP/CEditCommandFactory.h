// The edit command factory (a singleton of the pattern package), created by the package
// manager before the tree editor that uses it. It holds one prototype per command name and
// hands out clones. Used on the editor's thread; no locks.
#pragma once

#include "pattern_processor/USP/IEditCommandFactory.h"

#include <map>
#include <string>

namespace USP
{

class CEditCommandFactory : public IEditCommandFactory
{
public:
    // createInstance makes the one factory with every edit command registered; getInstance
    // hands out the package's factory (see CUspManager); destroyInstance releases the
    // prototypes and deletes it.
    static void createInstance();
    static CEditCommandFactory* getInstance();
    static void destroyInstance();
    static bool exists() { return s_instance != nullptr; }

    CEditCommandFactory() = default;
    CEditCommandFactory(const CEditCommandFactory&) = delete;
    CEditCommandFactory& operator=(const CEditCommandFactory&) = delete;
    ~CEditCommandFactory() override;

    void create(AEditCommandPtr& out, const char* name) override;
    // A null prototype, or one whose name is taken already, is ignored.
    void registerCommand(AEditCommandPtr prototype);
    // Enters every edit command of the package.
    void registerAll();
    std::size_t getCount() const { return m_prototypes.size(); }

private:
    std::map<std::string, AEditCommandPtr> m_prototypes;

    static CEditCommandFactory* s_instance;
};

} // namespace USP
