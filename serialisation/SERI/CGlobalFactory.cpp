#include "serialisation/SERI/CGlobalFactory.h"

#include "serialisation/TCSI/assertionFailed.h"

namespace SERI
{

CGlobalFactory& CGlobalFactory::getInstance()
{
    static CGlobalFactory instance;
    return instance;
}

void CGlobalFactory::registerClass(const std::string& className, Creator creator)
{
    TCSI_ASSERT(creator != nullptr);
    getInstance().registerCreator(className, creator);
}

void CGlobalFactory::registerCreator(const std::string& className, Creator creator)
{
    TCSI_ASSERT(m_creators.find(className) == m_creators.end());
    m_creators.emplace(className, creator);
}

void CGlobalFactory::unregisterCreator(const std::string& className)
{
    m_creators.erase(className);
}

IComplexType* CGlobalFactory::create(const std::string& className)
{
    const Creator creator = getCreator(className);
    return creator != nullptr ? creator() : nullptr;
}

CGlobalFactory::Creator CGlobalFactory::getCreator(const std::string& className) const
{
    const auto found = m_creators.find(className);
    return found != m_creators.end() ? found->second : nullptr;
}

} // namespace SERI
