/*
 * Stores and loads a segment and answers for its properties, whether they are its own or taken
 * from other elements. A property query asks the base class first and falls back to the
 * referenced-property map, whose operands lead to the parameter and to the owning element with its
 * links. The map is a plain pointer owned by the segment, created on the first entry and deleted
 * with the last one, so null means no references. The remaining methods copy the segment and check
 * it before and after processing.
 */
#include "pattern_model/USP/CSegment.h"

#include "parameters/PARI/CRwParamSet.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/COperandMap.h"
#include "pattern_model/USP/EOperandType.h"
#include "pattern_model/USP/IElementFactory.h"
#include "pattern_model/USP/IErrorHandler.h"
#include "pattern_model/USP/IOperandFactory.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/SERI/IInputStreamer.h"

namespace USP
{

CSMALLOBJECTPOOL_DEFINE(CSegment)

CSegment::CSegment(float x, float y) : AAdvancedElement(x, y, "(segment)") {}

CSegment::~CSegment()
{
    // The reference operands are handles and let go by themselves; the map is a plain pointer and
    // has to be deleted here.
    releaseRefPropertyMap();
}

void CSegment::serializeAttributes(SERI::ISerContext& context)
{
    // The streamer binds plain pointers; the handles keep the references.
    IOperand* refOffX = m_refOffX.get();
    IOperand* refExtX = m_refExtX.get();
    IOperand* refExtY = m_refExtY.get();
    IOperandFactory* operands = getOperandFactory();
    SERI::declare(context, "Title", m_title);
    SERI::CComplexAttribute offX("RefOffX", &refOffX, operands);
    context.serialize(offX);
    SERI::CComplexAttribute extX("RefExtX", &refExtX, operands);
    context.serialize(extX);
    SERI::CComplexAttribute extY("RefExtY", &refExtY, operands);
    context.serialize(extY);
    SERI::CComplexAttribute map("RefProperty", &m_refPropertyMap, getElementFactory());
    context.serialize(map);
    declareProperty(context);
    m_children.serializeAttributes(context);
    // Whatever the reader made now belongs to the handles (an unchanged pointer is the same).
    m_refOffX = IOperandPtr(refOffX);
    m_refExtX = IOperandPtr(refExtX);
    m_refExtY = IOperandPtr(refExtY);
}

void CSegment::read(SERI::IInputStreamer& streamer)
{
    SERI::ISerContext& context = streamer.getContext();
    serializeAttributes(context);
    streamer.releaseContext();
    m_children.addReferences();
    for (AElement* child : m_children)
    {
        // The first child of another type marks the stream as badly formatted and ends the check.
        // The child stays in the list, and the pattern changes are still applied.
        if (child->getType() != TYPE_ACTION)
        {
            markBadFormat(streamer);
            break;
        }
    }
    applyPatternChanges();
}

void CSegment::acquireRefProperties(PARI::CParameterIdSet& ids)
{
    ids.clear();
    if (m_refPropertyMap != nullptr)
    {
        for (const auto& entry : m_refPropertyMap->getEntries())
        {
            ids.insert(static_cast<int>(entry.first));
        }
    }
}

void CSegment::addControlLink(int id, IOperandPtr link)
{
    for (const LinkEntry& entry : m_controlInputLinks)
    {
        if (entry.first == id)
        {
            return;
        }
    }
    AElement::addControlLink(id, link);
}

void CSegment::getOwnProperty(PARI::CParameterHandle& out, int id)
{
    AElement::getOwnProperty(out, id);
    if (out.isNull())
    {
        IOperandPtr referenced = getRefProperty(id);
        if (!referenced.isNull())
        {
            out = referenced->getParameter();
        }
    }
}

PARI::CParameter* CSegment::findOwnProperty(int id)
{
    // Returns a plain pointer without taking a reference, so it is valid only as long as the
    // segment or the operand keeps the parameter.
    PARI::CParameter* own = AElement::findOwnProperty(id);
    if (own != nullptr || m_refPropertyMap == nullptr)
    {
        return own;
    }
    // The referenced operand holds its parameter, and the map holds the operand.
    IOperandPtr referenced = getRefProperty(id);
    return referenced.isNull() ? nullptr : referenced->getParameter().get();
}

void CSegment::getOwnPropertyCopy(PARI::CParameterHandle& out, int id)
{
    // Cloning matters for a referenced property: getOwnProperty hands out the operand's own
    // parameter, and a change to that would show up there too.
    PARI::CParameterHandle own;
    getOwnProperty(own, id);
    out = own.isNull() ? PARI::CParameterHandle()
                       : PARI::CParameterHandle(PARI::CParameter::clone(own.get()));
}

IOperandPtr CSegment::getRefProperty(int id)
{
    return m_refPropertyMap != nullptr ? m_refPropertyMap->get(static_cast<uint32_t>(id))
                                       : IOperandPtr();
}

int CSegment::getRefPropertyCount()
{
    return m_refPropertyMap != nullptr ? static_cast<int>(m_refPropertyMap->size()) : 0;
}

const COperandMap& CSegment::getRefPropertyMap()
{
    // One empty map shared by all segments without references, so that asking does not create one.
    static const COperandMap empty;
    return m_refPropertyMap != nullptr ? *m_refPropertyMap : empty;
}

bool CSegment::hasRefProperty(int id)
{
    return m_refPropertyMap != nullptr && m_refPropertyMap->contains(static_cast<uint32_t>(id));
}

bool CSegment::hasProperty(int id)
{
    return AElement::hasProperty(id) || hasRefProperty(id);
}

bool CSegment::setRefProperty(int id, IOperandPtr operand)
{
    // Refused operands and ids already present both give false. An existing entry is not replaced;
    // it has to be removed first.
    if (operand.isNull() || operand->getOperationType() != OT_PROPERTY ||
        operand->getParameter().isNull())
    {
        return false;
    }
    if (m_refPropertyMap == nullptr)
    {
        m_refPropertyMap = new COperandMap();
        m_refPropertyMap->setFactory(getOperandFactory());
    }
    const bool inserted = !m_refPropertyMap->contains(static_cast<uint32_t>(id));
    if (inserted)
    {
        m_refPropertyMap->set(static_cast<uint32_t>(id), operand);
    }
    return inserted;
}

void CSegment::setRefPropertyMap(const COperandMap& map)
{
    // An empty map leaves the present entries as they are and does not clear them.
    if (map.size() == 0)
    {
        return;
    }
    if (m_refPropertyMap == nullptr)
    {
        m_refPropertyMap = new COperandMap();
    }
    // getRefPropertyMap hands out this very map, so a caller may pass it back in; it must not be
    // assigned to itself.
    if (&map != m_refPropertyMap)
    {
        m_refPropertyMap->assign(map);
    }
}

void CSegment::removeRefProperty(int id)
{
    if (!hasRefProperty(id))
    {
        return;
    }
    m_refPropertyMap->remove(static_cast<uint32_t>(id));
    // Removing the last entry deletes the map, which ends the life of a reference obtained earlier
    // from getRefPropertyMap.
    if (getRefPropertyCount() == 0)
    {
        releaseRefPropertyMap();
    }
}

void CSegment::releaseRefPropertyMap()
{
    delete m_refPropertyMap;
    m_refPropertyMap = nullptr;
}

void CSegment::refOwner(IOperandPtr& out, int id, bool controlInput)
{
    // Emptied first, so that the caller finds no old operand when there is no reference or no
    // owner.
    out = IOperandPtr();
    IOperandPtr referenced = getRefProperty(id);
    if (referenced.isNull())
    {
        return;
    }
    AElementPtr owner = referenced->getElement();
    if (owner.isNull())
    {
        // A reference whose element cannot be found is reported; an id without a reference is
        // simply left empty.
        getErrorHandler().error(32, id);
        return;
    }
    controlInput ? owner->getControlInputOperand(out, id) : owner->getStateOutputOperand(out, id);
}

void CSegment::getRefControlInputOperand(IOperandPtr& out, int id)
{
    refOwner(out, id, true);
}

void CSegment::getRefStateOutputOperand(IOperandPtr& out, int id)
{
    refOwner(out, id, false);
}

bool CSegment::checkRefPropertyControlLink(int id)
{
    // The base version is called on purpose, as the override would also accept referenced
    // properties. An own property needs a control input on this segment, and a missing one gives
    // false without a report. An id that is neither own nor referenced has nothing to check and
    // passes.
    if (AElement::hasProperty(id))
    {
        for (const LinkEntry& entry : m_controlInputLinks)
        {
            if (entry.first == id)
            {
                return true;
            }
        }
        return false;
    }
    if (!hasRefProperty(id))
    {
        return true;
    }
    IOperandPtr link;
    getRefControlInputOperand(link, id);
    if (link.isNull())
    {
        getErrorHandler().error(33, id, m_title.c_str());
        return false;
    }
    return true;
}

bool CSegment::getVerticalMirror(bool inherit)
{
    const bool own = getOwnFlag(PARI::SEW_SEGMENT_MIRROR_VERTICAL);
    if (!inherit)
    {
        return own;
    }
    const bool parent = getParent() != nullptr && getParent()->getVerticalMirror(true);
    // Two mirrorings cancel out: own and parent both set give false, just one of them gives true.
    return own != parent;
}

// Takes over the own properties, the title and a copy of each action. The reference operands, the
// referenced-property map and the segment counter are not carried over.
AElement* CSegment::makeCopy()
{
    auto* copy = static_cast<CSegment*>(getElementFactory()->createSegment());
    if (m_propertySet != nullptr && m_propertySet->size() != 0)
    {
        copy->copyPropertiesFrom(*m_propertySet);
    }
    copy->m_title = m_title;
    for (AElement* action : m_children)
    {
        copy->addChild(action->makeCopy());
    }
    return copy;
}

bool CSegment::checkLevelSettings()
{
    // A segment needs at least two actions; none or one is reported as an error.
    if (m_children.size() < 2)
    {
        getErrorHandler().error(9, "Segment");
        return false;
    }
    return true;
}

bool CSegment::traceIfInvalid()
{
    // True means the control links are valid, contrary to what the name suggests. Only then are
    // scale and offset transferred back.
    if (!m_controlLinksValid)
    {
        getErrorHandler().error(34, "Segment");
        return false;
    }
    // Once processed, the scale and offset inputs show the segment's own values again.
    transferScaleAndOffsetBackward();
    return true;
}

} // namespace USP
