#include "persistence/PLA/CPersistenceMGR.h"

#include "persistence/PLA/CCatalogLoader.h"
#include "persistence/PLA/CStorageHandler.h"
#include "persistence/PLA/CZIPFileHandler.h"
#include "runtime/SYMI/CStepToken.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace PLA {

void CPersistenceMGR::create()
{
    // Where the platform emulator does not set the catalog's import prefix first, the manager
    // sets the same one.
    if (CCatalogLoader::getImportPrefix().empty())
        CCatalogLoader::setImportPrefix(CATALOG_IMPORT_PREFIX);
    auto* manager = new CPersistenceMGR();
    SYMI::registerThreadOwner(manager);
    PLAI::IPersistenceMGR::setInstance(manager);
}

CPersistenceMGR::CPersistenceMGR() = default;

CPersistenceMGR::~CPersistenceMGR()
{
    m_storageHandler.reset();
    m_zipFileHandler.reset();
}

void CPersistenceMGR::doCreateSubSystem()
{
    m_zipFileHandler = std::make_unique<CZIPFileHandler>();
    m_storageHandler = std::make_unique<CStorageHandler>(getThread());
    m_behaviourStarted = m_storageHandler->startBehavior();
    TCSI_ASSERT(m_behaviourStarted);
}

void CPersistenceMGR::doInitialize(SYMI::CStepTokenPtr token)
{
    if (!m_behaviourStarted)
        token.get()->fail();
}

CStorageHandler& CPersistenceMGR::handler() const
{
    TCSI_ASSERT(m_storageHandler != nullptr);
    return *m_storageHandler;
}

void CPersistenceMGR::deleteObject(const std::string& className, uint16_t objId, PLAI::IReceiveDataCB* callback)
{
    handler().deleteObject(className, objId, callback);
}

PLAI::IStorageHandler* CPersistenceMGR::getStorageHandler()
{
    return m_storageHandler.get();
}

bool CPersistenceMGR::hasClass(const char* className)
{
    return handler().hasClass(className);
}

bool CPersistenceMGR::loadObject(SERI::IComplexType* object, const char* className)
{
    return handler().loadObject(object, className);
}

bool CPersistenceMGR::loadObject(SERI::IComplexType* object)
{
    return handler().loadObject(object);
}

void CPersistenceMGR::selectObject(const std::string& className, uint16_t objId, SERI::IComplexTypeFactory* creator,
                                   PLAI::IReceiveDataCB* callback)
{
    handler().selectObject(className, objId, creator, callback);
}

void CPersistenceMGR::storeObject(SERI::IComplexType* object, PLAI::IReceiveDataCB* callback)
{
    handler().storeObject(object, callback);
}

bool CPersistenceMGR::storeCatalog()
{
    return handler().storeCatalog();
}

} // namespace PLA
