#include "persistence/PCC/CCatalogNode.h"

#include "parameters/PARI/EParameterId.h"
#include "persistence/PCC/CCatalogFolder.h"
#include "persistence/PCC/IChildNodeFactory.h"
#include "runtime/OSSI/IOSServiceMGR.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace PCC
{

CCatalogNode::CCatalogNode() = default;

CCatalogNode::CCatalogNode(const std::string& name, CCatalogFolder* parent)
    : m_properties(new PARI::CRwParamSet), m_name(name)
{
    setParent(parent);
}

CCatalogNode::CCatalogNode(CCatalogFolder* parent) : CCatalogNode(std::string(), parent) {}

CCatalogNode::~CCatalogNode()
{
    TCSI_ASSERT(getRefCount() == 0);
    delete m_properties;
    m_properties = nullptr;
    if (m_parent != nullptr)
    {
        std::exchange(m_parent, nullptr)->releaseChildRef();
    }
}

void CCatalogNode::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Name", m_name);
    if (m_properties == nullptr)
    {
        m_properties = new PARI::CRwParamSet;
    }
    SERI::declare(context, "Properties", *m_properties);
}

void CCatalogNode::addRef() const
{
    OSSI::interlockedIncrement(m_refCount);
}

void CCatalogNode::release() const
{
    if (OSSI::interlockedDecrement(m_refCount) == 0)
    {
        destroySelf();
    }
}

uint16_t CCatalogNode::getRefCount() const
{
    return OSSI::loadUnlocked(m_refCount);
}

void CCatalogNode::setPropertySet(PARI::CRwParamSet* properties)
{
    delete m_properties;
    m_properties = properties;
}

void CCatalogNode::loadMissingProperty(int id) const
{
    if (m_properties == nullptr || (id != -1 && m_properties->contains(static_cast<int16_t>(id))))
    {
        return;
    }
    if (IChildNodeFactory* factory = getChildNodeFactory())
    {
        factory->loadProperties(*this, *m_properties, id);
    }
}

PARI::CParameterPtr CCatalogNode::getProperty(int id) const
{
    loadMissingProperty(id);
    switch (id)
    {
    case PARI::TAV_CATALOG_NODE_NAME:
        return PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(m_name)));
    case PARI::TAV_CATALOG_NODE_SIZE:
        return PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(m_size)));
    default:
        break;
    }
    PARI::CParameter* stored = (m_properties != nullptr && id >= 0)
                                   ? m_properties->findParameter(static_cast<int16_t>(id))
                                   : nullptr;
    if (stored == nullptr && id == PARI::TAV_CATALOG_IS_READ_ONLY)
    {
        return PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(false)));
    }
    return PARI::CParameterPtr(stored);
}

bool CCatalogNode::hasProperty(int id) const
{
    loadMissingProperty(id);
    return m_properties != nullptr && id >= 0 && m_properties->contains(static_cast<int16_t>(id));
}

void CCatalogNode::setProperty(const PARI::CParameterPtr& parameter)
{
    if (parameter.isNull())
    {
        return;
    }
    if (m_properties == nullptr)
    {
        m_properties = new PARI::CRwParamSet;
    }
    m_properties->addParameter(PARI::CParameterHandle(parameter));
}

PARI::CReadParamSet CCatalogNode::getProperties() const
{
    TCSI_ASSERT(m_properties != nullptr);
    loadMissingProperty(-1);
    PARI::CReadParamSet copies;
    for (const PARI::CParameterHandle& parameter : m_properties->snapshot())
    {
        copies.addParameter(PARI::CParameter::clone(parameter.get()));
    }
    return copies;
}

bool CCatalogNode::matchesProperties(const PARI::IParameterSet& criteria) const
{
    for (const PARI::CParameterHandle& wanted : criteria.snapshot())
    {
        const PARI::CParameterPtr own = getProperty(wanted->getId());
        if (own.isNull() || !own->isEqual(wanted.get()))
        {
            return false;
        }
    }
    return true;
}

bool CCatalogNode::isReadOnly() const
{
    const PARI::CParameterPtr readOnly = getProperty(PARI::TAV_CATALOG_IS_READ_ONLY);
    const PARI::CVariant* value = readOnly->getValue(PARI::TEMP, true);
    return value != nullptr && value->isBool() && value->getBool();
}

void CCatalogNode::setReadOnly(bool readOnly)
{
    if (readOnly != isReadOnly())
    {
        setProperty(PARI::CParameterPtr(
            new PARI::CParameter(PARI::TAV_CATALOG_IS_READ_ONLY, new PARI::CVariant(readOnly))));
    }
}

CCatalogFolderHandle CCatalogNode::getParent() const
{
    return CCatalogFolderHandle(m_parent);
}

void CCatalogNode::setParent(CCatalogFolder* parent)
{
    if (parent == m_parent)
    {
        return;
    }
    CCatalogFolder* old = m_parent;
    m_parent = parent;
    if (parent != nullptr)
    {
        parent->addChildRef();
    }
    if (old != nullptr)
    {
        old->releaseChildRef();
    }
}

void CCatalogNode::getPath(std::string& out) const
{
    TCSI_ASSERT(m_parent != nullptr);
    out = m_parent->getName();
    for (const CCatalogNode* ancestor = m_parent->getParentFolder(); ancestor != nullptr;
         ancestor = ancestor->getParentFolder())
    {
        out = ancestor->getName() + "\\" + out;
    }
}

} // namespace PCC
