#include "persistence/PLA/CCatalogLoader.h"

#include "persistence/PLA/CClassClass.h"
#include "serialisation/SERI/Declare.h"

#include <algorithm>
#include <mutex>

namespace PLA
{

namespace
{
std::mutex s_importPrefixMutex;
std::string s_importPrefix;
} // namespace

void CCatalogLoader::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "CLASS_CATALOG", *m_catalog, this);
}

void CCatalogLoader::read(SERI::IInputStreamer& streamer)
{
    for (CClassClass* entry : *m_catalog)
        delete entry;
    m_catalog->clear();
    SERI::IComplexType::read(streamer);
    std::stable_sort(m_catalog->begin(), m_catalog->end(),
                     [](const CClassClass* a, const CClassClass* b) {
                         return a->getClassName() < b->getClassName();
                     });
}

SERI::IComplexType* CCatalogLoader::create(const std::string&)
{
    return new CClassClass();
}

std::string CCatalogLoader::getImportPrefix()
{
    std::lock_guard<std::mutex> lock(s_importPrefixMutex);
    return s_importPrefix;
}

void CCatalogLoader::setImportPrefix(const std::string& text)
{
    std::lock_guard<std::mutex> lock(s_importPrefixMutex);
    s_importPrefix = text + "_";
}

} // namespace PLA
