// A node of a catalog tree: an entry or a folder of a storage place, with a name, a size, an
// object id and a set of properties that are parameters keyed by public parameter id. The ids
// TAV_CATALOG_NODE_NAME and TAV_CATALOG_NODE_SIZE are answered from the node's own fields, and
// TAV_CATALOG_IS_READ_ONLY is false when not stored; a property that the set lacks is asked
// from the child node factory of the node's folder each time it is asked for.
//
// Nodes are shared between the device thread, the storage device manager's thread and client
// threads through counted handles (PCCHandles.h): the count starts at 0 and the release that
// brings it back to 0 disposes of the node. A node also holds one child reference on its parent
// folder for its whole life, so references point down through the factories' lists and child
// references up. Counts are atomic; name, size, object id and properties are not locked: the
// device that owns a tree changes them on its own thread.
//
// getName is the node's name, so the serialised form ("CatalogEntry" or "CatalogFolder" with
// "Name", "Properties" and, for a folder, "FolderId") is streamed through CStreamer, as
// parameters and variants are.
#pragma once

#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CReadParamSet.h"
#include "parameters/PARI/CRwParamSet.h"
#include "persistence/PCC/PCCHandles.h"
#include "serialisation/SERI/IComplexType.h"

#include <cstdint>
#include <string>

namespace PCC
{

class ICatalogVisitor;
class IConstCatalogVisitor;
class IChildNodeFactory;

class CCatalogNode
{
public:
    // The serialisable face of one node; the object id streamed is the node's own.
    class CStreamer : public SERI::IComplexType
    {
    public:
        explicit CStreamer(CCatalogNode& node) : m_node(node) {}
        const char* getName() const override { return m_node.getTypeName(); }
        void serializeAttributes(SERI::ISerContext& context) override
        {
            m_node.serializeAttributes(context);
        }
        uint16_t getObjectId() const override { return m_node.getObjectId(); }
        void setObjectId(uint16_t id) override { m_node.setObjectId(id); }

    private:
        CCatalogNode& m_node;
    };

    // Deleting a node that a handle still holds is a broken invariant.
    virtual ~CCatalogNode();
    CCatalogNode(const CCatalogNode&) = delete;
    CCatalogNode& operator=(const CCatalogNode&) = delete;

    // "CatalogEntry" or "CatalogFolder".
    virtual const char* getTypeName() const = 0;
    virtual void serializeAttributes(SERI::ISerContext& context);
    uint16_t getObjectId() const { return m_objectId; }
    void setObjectId(uint16_t id) { m_objectId = id; }

    // Call the visitor with a handle to this node. The node must be held by a handle (the
    // temporary handle made here must not be the last one) and the visitor must not be null.
    virtual void accept(ICatalogVisitor* visitor) = 0;
    virtual void acceptConst(IConstCatalogVisitor* visitor) const = 0;
    // Path look-up below this node, "/" separated, relative to it.
    virtual CCatalogNodeHandle findNode(const std::string& path) = 0;
    virtual CCatalogNodeConstHandle findConstNode(const std::string& path) const = 0;
    // The factory that serves this node's folder (for a folder its own); null for a parentless
    // entry.
    virtual IChildNodeFactory* getChildNodeFactory() const = 0;
    virtual bool isEntry() const = 0;
    virtual void addChildRef() const {}
    virtual void releaseChildRef() const {}

    virtual void addRef() const;
    virtual void release() const;
    virtual uint16_t getRefCount() const;

    // Empty when neither the set nor the factory has the property. A stored property is the
    // node's own object (shared); the synthesised ones are new at each call.
    PARI::CParameterPtr getProperty(int id) const;
    // Whether the set holds the id after asking the factory; 76 and 77 only when stored.
    bool hasProperty(int id) const;
    // A clone of the parameter replaces the stored one of its id; an empty pointer does nothing.
    void setProperty(const PARI::CParameterPtr& parameter);
    // Copies of all properties, after asking the factory for every missing one.
    PARI::CReadParamSet getProperties() const;
    // Every parameter of the criteria, in ascending id, has an equal property; an empty set
    // matches.
    bool matchesProperties(const PARI::IParameterSet& criteria) const;
    bool isReadOnly() const;
    void setReadOnly(bool readOnly);

    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }
    int32_t getSize() const { return m_size; }
    void setSize(int32_t size) { m_size = size; }
    // The folder that holds this node; empty for a root.
    CCatalogFolderHandle getParent() const;
    CCatalogFolder* getParentFolder() const { return m_parent; }
    void setParent(CCatalogFolder* parent);
    // The names of the ancestors from the root down to the parent, joined by "\". The node
    // must have a parent.
    void getPath(std::string& out) const;

protected:
    // Without a property set and a parent; for copies, which fill in the rest.
    CCatalogNode();
    CCatalogNode(const std::string& name, CCatalogFolder* parent);
    explicit CCatalogNode(CCatalogFolder* parent);

    // Disposal when the count reaches 0.
    virtual void destroySelf() const = 0;

    void loadMissingProperty(int id) const;
    PARI::CRwParamSet* getPropertySet() const { return m_properties; }
    void setPropertySet(PARI::CRwParamSet* properties);

private:
    PARI::CRwParamSet* m_properties = nullptr;
    mutable uint16_t m_refCount = 0;
    CCatalogFolder* m_parent = nullptr;
    std::string m_name;
    uint16_t m_objectId = 0;
    int32_t m_size = 0;
};

} // namespace PCC
