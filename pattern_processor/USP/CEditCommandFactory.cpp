/*
 * Maps command names to prototype objects and hands out clones of them, so a caller fills in
 * arguments on its own command and not on the prototype. registerAll enters the prototypes when
 * createInstance makes the single instance, and create then looks one up by name. The instance
 * lasts until destroyInstance, after which a new one can be made.
 */
#include "pattern_processor/USP/CEditCommandFactory.h"

#include "pattern_model/USP/CUspManager.h"
#include "pattern_processor/USP/CECaddElement.h"
#include "pattern_processor/USP/CECaddProperty.h"
#include "pattern_processor/USP/CECaddReference.h"
#include "pattern_processor/USP/CECmirrorSelection.h"
#include "pattern_processor/USP/CECremoveElement.h"
#include "pattern_processor/USP/CECremoveProperty.h"
#include "pattern_processor/USP/CECreset.h"
#include "pattern_processor/USP/CECrotateSelection.h"
#include "pattern_processor/USP/CECselectElement.h"
#include "pattern_processor/USP/CECselectIndexedElement.h"
#include "pattern_processor/USP/CECsetElementId.h"
#include "pattern_processor/USP/CECsetElementTitle.h"
#include "pattern_processor/USP/CECtrackSelection.h"
#include "pattern_processor/USP/CECtransferElement.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <new>

namespace USP
{

CEditCommandFactory* CEditCommandFactory::s_instance = nullptr;

void CEditCommandFactory::createInstance()
{
    if (s_instance == nullptr)
    {
        s_instance = new (std::nothrow) CEditCommandFactory();
        TCSI_ASSERT(s_instance != nullptr);
        s_instance->registerAll();
    }
}

CEditCommandFactory* CEditCommandFactory::getInstance()
{
    // wirePackage gets the chance to create the instance first; createInstance below does nothing
    // if it has, and makes the instance otherwise.
    if (s_instance == nullptr)
    {
        CUspManager::wirePackage();
    }
    createInstance();
    return s_instance;
}

void CEditCommandFactory::destroyInstance()
{
    delete s_instance;
    // The reset makes exists answer false and lets a later createInstance build a new factory
    // instead of keeping a dangling pointer.
    s_instance = nullptr;
}

CEditCommandFactory::~CEditCommandFactory()
{
    m_prototypes.clear();
}

void CEditCommandFactory::registerAll()
{
    registerCommand(AEditCommandPtr(new CECreset()));
    registerCommand(AEditCommandPtr(new CECaddElement()));
    registerCommand(AEditCommandPtr(new CECremoveElement()));
    registerCommand(AEditCommandPtr(new CECtransferElement()));
    registerCommand(AEditCommandPtr(new CECreverseElement()));
    registerCommand(AEditCommandPtr(new CECselectElement()));
    registerCommand(AEditCommandPtr(new CECselectIndexedElement()));
    registerCommand(AEditCommandPtr(new CECtrackSelection()));
    // This class derives from the one registered above and hands its own NAME to the base
    // constructor; under the inherited name it would be dropped as a duplicate. It also needs its
    // own clone, or create would hand out the base command.
    registerCommand(AEditCommandPtr(new CECtrackFeedSelection()));
    registerCommand(AEditCommandPtr(new CECrotateSelection()));
    registerCommand(AEditCommandPtr(new CECmirrorSelection()));
    registerCommand(AEditCommandPtr(new CECaddProperty()));
    registerCommand(AEditCommandPtr(new CECremoveProperty()));
    registerCommand(AEditCommandPtr(new CECaddReference()));
    registerCommand(AEditCommandPtr(new CECremoveReference()));
    registerCommand(AEditCommandPtr(new CECsetElementTitle()));
    registerCommand(AEditCommandPtr(new CECsetElementId()));
}

void CEditCommandFactory::registerCommand(AEditCommandPtr prototype)
{
    if (prototype.isNull())
    {
        return;
    }
    // emplace leaves an existing entry alone, so the first registration of a name wins.
    m_prototypes.emplace(prototype->getName(), prototype);
}

void CEditCommandFactory::create(AEditCommandPtr& out, const char* name)
{
    // Cleared first, so that a null or unknown name leaves the caller with an empty pointer and
    // not with an earlier command.
    out.reset();
    // The map is keyed by std::string, which must not be built from a null pointer, so this test
    // has to precede the lookup.
    if (name == nullptr)
    {
        return;
    }
    auto found = m_prototypes.find(name);
    if (found != m_prototypes.end())
    {
        found->second->clone(out);
    }
}

} // namespace USP
