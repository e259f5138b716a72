// The stored form of one folder's child list, the folder catalog: an object of the device's
// catalog class whose object id is the folder's own id, with the one collection
// "FolderEntries" of "CatalogFolder" and "CatalogEntry" items in list order. It works on its
// factory's list directly: writing streams the list, reading replaces it with the nodes read
// (items of any other class are read and left out). Reading runs on the "PLA" thread while the
// factory's owner waits for it.
#pragma once

#include "persistence/PCC/IChildNodeFactory.h"
#include "serialisation/SERI/IComplexType.h"

#include <cstdint>
#include <string>

namespace SERI
{
class IComplexTypeFactory;
}

namespace PLA
{

class CChildNodeLoader : public SERI::IComplexType
{
public:
    // One item of the collection while it is streamed: the node it carries (none for an item of
    // another class, which is read and dropped).
    class CElement : public SERI::IComplexType
    {
    public:
        explicit CElement(const PCC::CCatalogNodeHandle& node, const char* typeName = nullptr);
        const char* getName() const override;
        void serializeAttributes(SERI::ISerContext& context) override;
        uint16_t getObjectId() const override;
        void setObjectId(uint16_t id) override;
        const PCC::CCatalogNodeHandle& getNode() const { return m_node; }

    private:
        PCC::CCatalogNodeHandle m_node;
        std::string m_typeName;
    };

    // elementFactory must not be null; children and className must outlive the loader.
    CChildNodeLoader(PCC::IChildNodeFactory::ChildList& children, const std::string& className,
                     SERI::IComplexTypeFactory* elementFactory);

    const char* getName() const override { return m_className.c_str(); }
    void serializeAttributes(SERI::ISerContext& context) override;
    uint16_t getObjectId() const override { return m_objectId; }
    void setObjectId(uint16_t id) override { m_objectId = id; }

private:
    class CFolderEntries;

    PCC::IChildNodeFactory::ChildList& m_children;
    const std::string& m_className;
    uint16_t m_objectId = 0;
    SERI::IComplexTypeFactory* m_elementFactory;
};

} // namespace PLA
