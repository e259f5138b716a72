/*
 * Streams a folder's child list in both directions through one path: serializeAttributes() wraps
 * the list in a collection attribute, whose read() or write() does the work. Each node travels
 * inside a short-lived CElement that passes type name, object id and attributes through to it.
 * Reading gathers the accepted nodes in a local list and moves it over the caller's list at the
 * end; folders from a text import are first checked against the registered class of the loader's
 * class name.
 */
#include "persistence/PLA/CChildNodeLoader.h"

#include "persistence/PCC/CCatalogNode.h"
#include "persistence/PLA/CClassClass.h"
#include "serialisation/SERI/CComplexAttribute.h"
#include "serialisation/SERI/CTextFileInput.h"
#include "serialisation/SERI/CXML2ObjStreamer.h"
#include "serialisation/SERI/ICollectionAttribute.h"
#include "serialisation/SERI/IInputStreamer.h"
#include "serialisation/SERI/IOutputStreamer.h"
#include "serialisation/SERI/ISerContext.h"
#include "serialisation/SERI/SERIStreamErrors.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <memory>

namespace PLA
{

// "FolderEntries": the element count, then one "Element" per node.
class CChildNodeLoader::CFolderEntries : public SERI::ICollectionAttribute
{
public:
    // The count is taken here, so the list must not change between construction and write().
    CFolderEntries(PCC::IChildNodeFactory::ChildList& children, SERI::IComplexTypeFactory* factory,
                   const std::string& className)
        : SERI::ICollectionAttribute("FolderEntries", static_cast<int32_t>(children.size())),
          m_children(children), m_factory(factory), m_className(className)
    {
    }

    void read(SERI::IInputStreamer& streamer) override
    {
        // An import (a text file) may name a folder that is nowhere; what the machine stored
        // itself may name a new folder whose own catalog is not stored yet.
        const bool text = dynamic_cast<SERI::CXML2ObjStreamer*>(&streamer) != nullptr ||
                          dynamic_cast<SERI::CTextFileInput*>(&streamer) != nullptr;
        // Stays null for stored data, and also for a text import while no catalog is registered or
        // the catalog lacks the class; the check for unknown folders below is then skipped.
        const CClassClass* imported =
            text ? CClassClass::findRegisteredClass(m_className) : nullptr;
        PCC::IChildNodeFactory::ChildList nodes;
        for (int32_t n = getSize(); n > 0 && streamer.isOk(); --n)
        {
            SERI::IComplexType* object = nullptr;
            SERI::CComplexAttribute element("Element", &object, m_factory);
            streamer.getContext().serialize(element);
            streamer.releaseContext();
            // Frees the element on every way out of this pass; the list keeps only the node's
            // handle.
            std::unique_ptr<SERI::IComplexType> owned(object);
            auto* item = dynamic_cast<CElement*>(owned.get());
            // An item of another class still uses up one count of n, which keeps the loop in step
            // with the stream. A failed stream ends the loop at its condition.
            if (item == nullptr || item->getNode().isNull() || !streamer.isOk())
                continue;
            // A folder's own catalog is the object of its id: 0 names none.
            if (!item->getNode()->isEntry() && item->getNode()->getObjectId() == 0)
            {
                SERI::refuseValue(streamer, "folder \"" + item->getNode()->getName() +
                                                "\": FolderId 0 is outside 1..65535");
                break;
            }
            // holdsObject() also accepts an import file or one kept aside, so a folder that is not
            // in the archive yet can pass.
            if (imported != nullptr && !item->getNode()->isEntry() &&
                !imported->holdsObject(item->getNode()->getObjectId()))
            {
                // Said and left out; the folder's other entries are taken.
                SERI::reportFormatError(
                    streamer.getCurrentPos(),
                    ("folder \"" + item->getNode()->getName() + "\": FolderId " +
                     std::to_string(item->getNode()->getObjectId()) + " names no folder of " +
                     m_className + "; the folder is left out")
                        .c_str());
                continue;
            }
            nodes.push_back(item->getNode());
        }
        // The count read can be higher than what was kept: of 5 elements with one of another class
        // and one unknown folder, 3 remain. After an early end the list holds the nodes accepted
        // before it.
        setSize(static_cast<int32_t>(nodes.size()));
        m_children = std::move(nodes);
    }

    void write(SERI::IOutputStreamer& streamer) override
    {
        for (const PCC::CCatalogNodeHandle& node : m_children)
        {
            CElement item(node);
            SERI::CComplexAttribute attribute("Element", &item);
            streamer.getContext().serialize(attribute);
            streamer.releaseContext();
        }
    }

private:
    PCC::IChildNodeFactory::ChildList& m_children;
    SERI::IComplexTypeFactory* m_factory;
    const std::string& m_className;
};

CChildNodeLoader::CElement::CElement(const PCC::CCatalogNodeHandle& node, const char* typeName)
    : m_node(node), m_typeName(typeName != nullptr ? typeName : "")
{
}

const char* CChildNodeLoader::CElement::getName() const
{
    return m_node.isNull() ? m_typeName.c_str() : m_node->getTypeName();
}

void CChildNodeLoader::CElement::serializeAttributes(SERI::ISerContext& context)
{
    // Without a node nothing is declared, so the attributes of such an item reach no object.
    if (!m_node.isNull())
        m_node->serializeAttributes(context);
}

uint16_t CChildNodeLoader::CElement::getObjectId() const
{
    return m_node.isNull() ? 0 : m_node->getObjectId();
}

void CChildNodeLoader::CElement::setObjectId(uint16_t id)
{
    if (!m_node.isNull())
        m_node->setObjectId(id);
}

CChildNodeLoader::CChildNodeLoader(PCC::IChildNodeFactory::ChildList& children,
                                   const std::string& className,
                                   SERI::IComplexTypeFactory* elementFactory)
    : m_children(children), m_className(className), m_elementFactory(elementFactory)
{
    TCSI_ASSERT(elementFactory != nullptr);
}

void CChildNodeLoader::serializeAttributes(SERI::ISerContext& context)
{
    // Lives for this call only and borrows the loader's list, factory and class name.
    CFolderEntries entries(m_children, m_elementFactory, m_className);
    context.serialize(entries);
}

} // namespace PLA
