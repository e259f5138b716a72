/*
 * Writes a combination with its patterns and temporary properties to a streamer and rebuilds it
 * from one, and also moves single property layers as byte strings. The shared state is the
 * combination and the list of pattern references: setCombination fills both, write streams them
 * and read replaces them. serializeAttributes serves both directions, so the two keep the same
 * layout, and read needs the element factory set beforehand. Between load and store, the tree's
 * temporary values can be cleared or copied into the user values.
 */
#include "pattern_processor/USP/CElementTreePacker.h"

#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CRwParamSet.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_model/USP/AElement.h"
#include "pattern_model/USP/CElementPointer.h"
#include "pattern_model/USP/CPattern.h"
#include "pattern_model/USP/CUspManager.h"
#include "pattern_model/USP/IElementFactory.h"
#include "pattern_model/USP/IErrorHandler.h"
#include "pattern_processor/USP/CPropertyLayerStreamer.h"
#include "serialisation/SERI/CBinaryBufferReader.h"
#include "serialisation/SERI/CBinaryBufferWriter.h"
#include "serialisation/SERI/CByteStream2Obj.h"
#include "serialisation/SERI/CGlobalFactory.h"
#include "serialisation/SERI/CObj2ByteStream.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/SERI/IInputStreamer.h"
#include "serialisation/SERI/IOutputStreamer.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>

namespace USP
{

namespace
{

// "ElementTreePacker" in the global class factory from program start to program exit: a
// stored packer is read into the one packer. The creator goes before the factory itself does,
// so nothing created at exit can outlive the singleton it would hand out.
const char* const PACKER_CLASS = "ElementTreePacker";

SERI::IComplexType* createPacker()
{
    return CElementTreePacker::getInstance();
}

struct SPackerRegistration
{
    SPackerRegistration() { SERI::CGlobalFactory::registerClass(PACKER_CLASS, &createPacker); }
    ~SPackerRegistration() { SERI::CGlobalFactory::getInstance().unregisterCreator(PACKER_CLASS); }
    SPackerRegistration(const SPackerRegistration&) = delete;
    SPackerRegistration& operator=(const SPackerRegistration&) = delete;
} s_packerRegistration;

// The properties of a layer as the binary collection "Properties".
class CPropertiesHolder : public SERI::IComplexType
{
public:
    CPropertiesHolder(const AElementPtr& root, int layer) : m_layer("Properties", root, layer) {}
    const char* getName() const override { return "Properties"; }
    void serializeAttributes(SERI::ISerContext& context) override { context.serialize(m_layer); }
    // The holder lives for a single stream call, so it keeps no object id: it answers 0 and
    // ignores one that is set.
    uint16_t getObjectId() const override { return 0; }
    void setObjectId(uint16_t) override {}

private:
    CPropertyLayerStreamer m_layer;
};

} // namespace

CElementTreePacker* CElementTreePacker::s_instance = nullptr;

void CElementTreePacker::createInstance()
{
    if (s_instance == nullptr)
    {
        s_instance = new CElementTreePacker();
    }
}

CElementTreePacker* CElementTreePacker::getInstance()
{
    if (s_instance == nullptr)
    {
        CUspManager::wirePackage();
    }
    createInstance();
    return s_instance;
}

void CElementTreePacker::destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

CElementTreePacker::~CElementTreePacker()
{
    // Whoever ends the singleton, getInstance never hands out a deleted packer.
    if (s_instance == this)
    {
        s_instance = nullptr;
    }
}

void CElementTreePacker::serializeAttributes(SERI::ISerContext& context)
{
    // Writing relies on setCombination having been called with a tree; reading makes an empty
    // combination just before it comes here.
    TCSI_ASSERT(!m_combination.isNull());
    SERI::CComplexAttribute combination("Combination", m_combination.get());
    context.serialize(combination);
    SERI::declare(context, "PatternReference", m_references, m_elementFactory);
}

void CElementTreePacker::write(SERI::IOutputStreamer& streamer)
{
    // Without a reference list the patterns would silently stay behind: a failed write.
    if (streamer.getReferenceList() == nullptr && !m_references.empty())
    {
        streamer.setState(SERI::IStreamer::eReadWriteError);
        return;
    }
    SERI::ISerContext& context = streamer.getContext();
    serializeAttributes(context);
    streamer.streamReferences();
    forgetReferences(streamer);
    // The temporary layer goes last, after the reference pass, which is the order in which read
    // takes it.
    CPropertyLayerStreamer properties("UserProperties", m_combination, PARI::TEMP);
    context.serialize(properties);
    streamer.releaseContext();
}

void CElementTreePacker::read(SERI::IInputStreamer& streamer)
{
    // Dropping the old content first means that a failed load cannot leave the previous
    // combination behind.
    reset();
    TCSI_ASSERT(m_elementFactory != nullptr);
    m_combination = AElementPtr(m_elementFactory->createCombination());
    SERI::ISerContext& context = streamer.getContext();
    serializeAttributes(context);
    if (!streamer.isOk())
    {
        streamer.releaseContext();
        // The streamer's list holds plain pointers to references that failLoad deletes, so they
        // must be off the list before it runs.
        forgetReferences(streamer);
        failLoad(streamer);
        return;
    }
    streamer.streamReferences();
    forgetReferences(streamer);
    // Every reference must have brought its pattern.
    bool complete = streamer.isOk();
    for (const auto& reference : m_references)
    {
        complete = complete && reference->getPattern() != nullptr;
    }
    if (!complete)
    {
        streamer.releaseContext();
        failLoad(streamer);
        return;
    }
    // The patterns become children before initialize, so that it works on the whole tree, and the
    // temporary values are read last, when the elements they belong to are in place.
    attachReferencedPatterns();
    m_combination->initialize();
    CPropertyLayerStreamer properties("UserProperties", m_combination, PARI::TEMP);
    context.serialize(properties);
    streamer.releaseContext();
    if (!streamer.isOk())
    {
        // By now the patterns are children of the combination, so failLoad finds them held and
        // they go with the tree.
        failLoad(streamer);
    }
}

void CElementTreePacker::forgetReferences(SERI::IStreamer& streamer)
{
    std::vector<SERI::IReference*>* list = streamer.getReferenceList();
    if (list == nullptr)
    {
        return;
    }
    // Entries are matched by address against the packer's own references, so references of others
    // stay listed in their order. With A, P1, P2, B on the list and P1, P2 owned here, A and B
    // remain.
    list->erase(std::remove_if(list->begin(), list->end(),
                               [this](SERI::IReference* reference) {
                                   return std::any_of(m_references.begin(), m_references.end(),
                                                      [reference](const auto& own) {
                                                          return own.get() == reference;
                                                      });
                               }),
                list->end());
}

void CElementTreePacker::failLoad(SERI::IInputStreamer& streamer)
{
    std::string path;
    if (!m_combination.isNull())
    {
        // The path has to be taken now, as the combination is given up at the end of this method.
        m_combination->getElementPath(path);
    }
    AElement::getErrorHandler().error(1, path.c_str());
    // A reader that ran dry leaves the state as it was: the state says so too, for callers
    // that ask for the state rather than isOk.
    if (streamer.getState() == SERI::IStreamer::eOk)
    {
        // If isOk still holds, the bytes could be read but the tree was incomplete: eBadFormat. If
        // it does not, the reader ran dry: eReadWriteError. An error state that is already set is
        // kept as it is.
        streamer.setState(streamer.isOk() ? SERI::IStreamer::eBadFormat
                                          : SERI::IStreamer::eReadWriteError);
    }
    // This must precede reset. The attached patterns are still held by the combination here, which
    // tells them from the loose ones, and reset would delete the references that lead to the loose
    // ones.
    releaseReferencedPatterns();
    reset();
}

void CElementTreePacker::releaseReferencedPatterns()
{
    // Only while a load is in hand: a pattern no element holds yet was read and never attached,
    // so it is the packer's to free; the attached ones go with the combination.
    for (const auto& reference : m_references)
    {
        if (CPattern* pattern = reference->takePattern())
        {
            if (pattern->getRefCount() == 0)
            {
                // Wrapping the pointer takes the count from 0 to 1, and leaving the scope takes it
                // back to 0, which frees the pattern.
                AElementPtr drop(pattern);
            }
        }
    }
    m_references.clear();
}

void CElementTreePacker::clearParameterLayer(int layer)
{
    if (m_combination.isNull())
    {
        return;
    }
    CElementPointer walk(m_combination.get(), false);
    for (AElement* element = walk.goToNext(); element != nullptr; element = walk.goToNext())
    {
        PARI::CRwParamSet cleared;
        element->clearParameterLayer(layer, cleared);
    }
}

void CElementTreePacker::getPattern(AElementPtr& out, int index)
{
    // This hands out the element of the tree itself, so a change made through it changes the
    // combination. getPatternCopy gives a separate element instead.
    out = m_combination.isNull() ? AElementPtr() : AElementPtr(m_combination->getChild(index));
}

void CElementTreePacker::getPatternCopy(AElementPtr& out, int index)
{
    AElement* pattern = m_combination.isNull() ? nullptr : m_combination->getChild(index);
    out = pattern != nullptr ? AElementPtr(pattern->makeCopy()) : AElementPtr();
}

void CElementTreePacker::getProperties(int layer, std::string& out)
{
    // Without a combination the caller's string is left as it was, not emptied.
    if (m_combination.isNull())
    {
        return;
    }
    CPropertiesHolder holder(m_combination, layer);
    SERI::CBinaryBufferWriter writer(&out);
    SERI::CObj2ByteStream streamer(&writer, nullptr);
    streamer.stream(holder);
    streamer.flush();
}

void CElementTreePacker::setProperties(int layer, const std::string& bytes)
{
    // The same holder as in getProperties is used, so bytes written there are read back with the
    // same layout.
    CPropertiesHolder holder(m_combination, layer);
    SERI::CBinaryBufferReader reader(bytes.data(), static_cast<int>(bytes.size()));
    SERI::CByteStream2Obj streamer(&reader, nullptr);
    streamer.stream(holder);
}

void CElementTreePacker::makePatternReferences()
{
    if (m_combination.isNull())
    {
        return;
    }
    m_references.clear();
    // The references follow the order of the children, and attachReferencedPatterns adds them back
    // in that order.
    for (int index = 0; index < m_combination->getChildCount(); ++index)
    {
        SERI::IComplexType* made =
            m_elementFactory != nullptr ? m_elementFactory->create("PatternReference") : nullptr;
        auto* reference = dynamic_cast<CPatternReference*>(made);
        if (reference == nullptr)
        {
            // An object of another type is deleted and the child gets no reference. Without a
            // factory made is null, which delete accepts.
            delete made;
            continue;
        }
        reference->setReferencedObject(m_combination->getChild(index));
        m_references.emplace_back(reference);
    }
}

void CElementTreePacker::reset()
{
    m_references.clear();
    m_combination = AElementPtr();
}

void CElementTreePacker::setCombination(const AElementPtr& combination)
{
    reset();
    m_combination = combination;
    // The references are a picture of the children at this moment; after patterns are added or
    // removed, makePatternReferences has to run again before a write.
    makePatternReferences();
}

void CElementTreePacker::commitTemporaryValues()
{
    if (m_combination.isNull())
    {
        return;
    }
    CElementPointer walk(m_combination.get(), false);
    for (AElement* element = walk.goToNext(); element != nullptr; element = walk.goToNext())
    {
        PARI::CRwParamSet* own = element->getPropertySet();
        if (own == nullptr)
        {
            continue;
        }
        PARI::IParameterSet::Iterator it;
        // The loop header has no step because getIterated moves the iterator on; it must therefore
        // run in every pass.
        for (own->begin(it); own->iteratorValid(it);)
        {
            PARI::CParameterPtr parameter;
            own->getIterated(parameter, it);
            if (!parameter.isNull() && parameter->isLayerSet(PARI::TEMP))
            {
                // The user value gets a clone, so the two layers do not share one variant. With a
                // user value of 2.0 and a temporary value of 3.5, the user value becomes 3.5;
                // parameters without a temporary value are left alone.
                parameter->setUserValue(
                    PARI::CVariant::clone(parameter->getValue(PARI::TEMP, false)));
            }
        }
    }
}

void CElementTreePacker::attachReferencedPatterns()
{
    if (m_combination.isNull())
    {
        return;
    }
    // The children are cleared first, so that a pattern already attached is not added a second
    // time. References without a pattern are passed over.
    m_combination->clearChildren();
    for (const auto& reference : m_references)
    {
        if (CPattern* pattern = reference->getPattern())
        {
            m_combination->addChild(pattern);
        }
    }
}

} // namespace USP
