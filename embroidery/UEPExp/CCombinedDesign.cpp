/*
 * Keeps several embroidery designs as one linked chain that it owns and lets callers treat them as
 * a single design. Loading, adding and duplicating first build a design apart and then link it in
 * through insertDesign; counting, transforming and writing walk the chain from its first design.
 * Merging equal threads rebuilds the chain into one design and rewrites its stitch nodes in place.
 * A recalculation is handed to each design that needs it and reports back through one shared
 * callback, which deletes itself after the last report.
 */
#include "embroidery/UEPExp/CCombinedDesign.h"

#include "embroidery/UEPExp/CDSTDesign.h"
#include "embroidery/UEPExp/CDesignIterator.h"
#include "embroidery/UEPExp/CLetteringDesign.h"
#include "embroidery/UEPExp/CStitchIterator.h"
#include "embroidery/UEPExp/CStopLayerIterator.h"
#include "embroidery/UEPExp/CThreadListWriter.h"
#include "embroidery/UEPExp/CUepRecalculateStitchData.h"
#include "embroidery/UEPI/IUepProgressCB.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/IParameterSet.h"
#include "persistence/PCC/CCatalogEntry.h"
#include "persistence/SDDI/CDeviceCatalogReader.h"
#include "persistence/SDDI/CDeviceCatalogWriter.h"
#include "platform/oxf/OXF.h"
#include "serialisation/SERI/IInputStreamer.h"
#include "serialisation/SERI/IOutputStreamer.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>

namespace UEPExp
{

namespace
{

// A plain substring test of two spellings: "Cutwork" and "uncut" match, "CUT" does not.
bool holdsCut(const char* text)
{
    return std::strstr(text, "Cut") != nullptr || std::strstr(text, "cut") != nullptr;
}

// The output is made of byte pairs, and only the low eight bits of each argument are kept, so
// negative moves and codes such as 0x80 both pass through the cast.
void writeToken(SERI::IOutputStreamer& out, int first, int second)
{
    out.write(static_cast<char>(first));
    out.write(static_cast<char>(second));
}

// Null for a design without blocks, so the caller has to test the answer.
CStopLayer* lastLayerOf(CDesign* design)
{
    CStopLayer* layer = design->getFirstLayer();
    while (layer != nullptr && layer->getNext() != nullptr)
        layer = layer->getNext();
    return layer;
}

} // namespace

CCombinedDesign::~CCombinedDesign()
{
    clear();
    m_stopHandles.clear();
}

void CCombinedDesign::clear()
{
    while (m_firstDesign != nullptr)
    {
        CDesign* following = m_firstDesign->getNext();
        delete m_firstDesign;
        m_firstDesign = following;
        // The head of the chain is a plain member, so each assignment to it in this class is
        // followed by this call.
        CStitchCoord::noteStructureChange();
    }
}

UEPI::CRect& CCombinedDesign::getBoundingRect(UEPI::CRect& out, bool stitchesOnly)
{
    out = UEPI::CRect();
    if (m_firstDesign == nullptr)
        return out;
    // The first design's rectangle starts the union, so the default one takes no part in it.
    m_firstDesign->getBoundingRect(out, stitchesOnly);
    for (CDesign* design = m_firstDesign->getNext(); design != nullptr; design = design->getNext())
    {
        UEPI::CRect r;
        out.unite(design->getBoundingRect(r, stitchesOnly));
    }
    return out;
}

UEPI::CIteratorAccess<UEPI::IStitchIterator> CCombinedDesign::createStitchIterator()
{
    // The cast says which of the iterator's pointer constructors is meant; a bare nullptr would
    // fit several.
    if (m_firstDesign == nullptr)
        return makeIteratorAccess<UEPI::IStitchIterator>(
            new (std::nothrow) CStitchIterator(static_cast<CStitchCoord*>(nullptr)));
    return makeIteratorAccess<UEPI::IStitchIterator>(new (std::nothrow)
                                                         CStitchIterator(m_firstDesign));
}

void CCombinedDesign::setRecalculationParameters(const UEPI::CRecalculationParameters& parameters)
{
    for (CDesign* design = m_firstDesign; design != nullptr; design = design->getNext())
        design->setRecalculationParameters(parameters);
}

int CCombinedDesign::getStitchCount()
{
    int count = 0;
    for (CDesign* design = m_firstDesign; design != nullptr; design = design->getNext())
        count += design->getStitchCount();
    return count;
}

UEPI::CIteratorAccess<UEPI::IStopLayerIterator> CCombinedDesign::createStopLayerIterator()
{
    return makeIteratorAccess<UEPI::IStopLayerIterator>(new (std::nothrow)
                                                            CStopLayerIterator(m_firstDesign));
}

UEPI::IUepStopWorkCB* CCombinedDesign::recalculateStitchData(UEPI::IUepProgressCB* callback)
{
    normalizeStitchData();
    // Counted before any work starts, because the merged callback needs the total up front and
    // waits for exactly that many finished calls.
    int count = 0;
    for (CDesign* design = m_firstDesign; design != nullptr; design = design->getNext())
        if (design->needsRecalculation())
            ++count;
    m_stopHandles.clear();
    if (count == 0)
    {
        // With nothing to do the client is still told of success, and at once, so a null result
        // means that there is no work to stop, not that it failed.
        if (callback != nullptr)
            callback->finished(true);
        return nullptr;
    }
    TCSI_ASSERT(CUepRecalculateStitchData::getPendingBatch() == nullptr);
    auto* batch = new MSBI::CMsgEbyRecalculateStitchData;
    // This method's own reference keeps the batch alive until the release below, whether or not
    // the batch is sent.
    batch->addRef();
    CUepRecalculateStitchData::setPendingBatch(batch);
    // Not deleted here: the callback deletes itself when the last design has finished.
    auto* merged = new CRecalculateStitchDataProgressCB(count, callback);
    for (CDesign* design = m_firstDesign; design != nullptr; design = design->getNext())
        if (design->needsRecalculation())
            m_stopHandles.push_back(design->recalculateStitchData(merged));
    // The batch is the pending one only during the loop above. What was gathered in it by then
    // goes out as one message, and an empty batch is not sent.
    CUepRecalculateStitchData::setPendingBatch(nullptr);
    if (batch->begin() != batch->end())
        CUepRecalculateStitchData::sendOnBus(batch);
    batch->release();
    // The caller gets one handle for all designs: stopWork passes the call on to the handles
    // collected above.
    return this;
}

CCombinedDesign::CRecalculateStitchDataProgressCB::CRecalculateStitchDataProgressCB(
    int count, UEPI::IUepProgressCB* progressClient)
    : remaining(count), total(count), client(progressClient)
{
    TCSI_ASSERT(count > 0);
}

void CCombinedDesign::CRecalculateStitchDataProgressCB::progress(int percent)
{
    TCSI_ASSERT(total > 0 && remaining > 0);
    if (client == nullptr)
        return;
    // Each design has an equal share of the 100 percent. With 4 designs, one of them finished and
    // 50 reported, the share is 25 and the client sees 25 + 12.5, cut to 37.
    const float share = 100.0f / static_cast<float>(total);
    client->progress(static_cast<int>(static_cast<float>(total - remaining) * share +
                                      static_cast<float>(percent) * share / 100.0f));
}

void CCombinedDesign::CRecalculateStitchDataProgressCB::finished(bool ok)
{
    TCSI_ASSERT(remaining > 0);
    --remaining;
    // One failed design makes the whole result a failure, but the others are still waited for.
    if (!ok)
        allOk = false;
    if (remaining > 0)
        return;
    if (client != nullptr)
    {
        client->finished(allOk);
        OXF::delay(kPauseMs);
    }
    // The object has to come from new, and nothing may touch it after its last finished call.
    delete this;
}

void CCombinedDesign::stopWork()
{
    for (UEPI::IUepStopWorkCB* handle : m_stopHandles)
        if (handle != nullptr)
            handle->stopWork();
    // The handles are used once: a second call finds an empty list and does nothing.
    m_stopHandles.clear();
}

void CCombinedDesign::applyTransformation(const UEPI::CTransformation& transformation)
{
    for (CDesign* design = m_firstDesign; design != nullptr; design = design->getNext())
        design->applyTransformation(transformation);
}

// Sews each thread in one go by joining the blocks with equal threads across all designs; what
// remains is a single design. False means that nothing was changed, since the order is asked for
// before the first edit.
bool CCombinedDesign::combineEqualColours()
{
    if (m_firstDesign == nullptr)
        return false;
    std::vector<int> order;
    {
        CStopLayerIterator blocks(m_firstDesign);
        if (!blocks.selectByThreads(order))
            return false;
    }
    // Old cuts and non-stitches belong to the old sequence of blocks, so they go before the merge;
    // moves and cuts are made afresh after it.
    stripNonStitches();
    flagThreadCuts(false);

    std::vector<CStopLayer*> layers;
    {
        CStopLayerIterator blocks(m_firstDesign);
        while (CStopLayer* layer = blocks.nextLayer())
            layers.push_back(layer);
    }
    // The order was worked out before the stripping, so its indexes fit only while the number of
    // blocks is the same. Block 0 has to stay in front, as it becomes the first block of the
    // remaining design.
    TCSI_ASSERT(order.size() == layers.size() && !order.empty() && order.front() == 0);
    // The blocks are chained in their new order as they are merged.
    m_firstDesign->setFirstLayer(layers[order.front()]);

    // Every block now belongs to the first design.
    CDesign* further = m_firstDesign->getNext();
    // The first design is cut off from the chain before the others are deleted, so it never points
    // at a deleted one.
    m_firstDesign->setNext(nullptr);
    while (further != nullptr)
    {
        CDesign* following = further->getNext();
        // The blocks are still needed through the layers list, so the design lets go of them
        // before it is deleted.
        further->setFirstLayer(nullptr);
        delete further;
        further = following;
    }

    mergeInOrder(layers, order);
    // Blocks that were apart now follow one another, so the moves are prepared first and the cuts
    // are flagged on the resulting stitches.
    normalizeStitchData();
    flagThreadCuts(true);
    // The merge wrote the nodes directly, past the design, so extents it worked out earlier have
    // to be dropped by hand.
    m_firstDesign->invalidateExtents();
    return true;
}

// Needs order to name each block index exactly once, with equal threads next to each other. A
// repeated index could write beyond the last place, and a left-out one would lose its stitches.
void CCombinedDesign::mergeInOrder(const std::vector<CStopLayer*>& layers,
                                   const std::vector<int>& order)
{
    // Every node's place, block by block in design order: the order the nodes were made in, so
    // mostly the order they lie in memory. The merged chains are written back into these places
    // in their new order, so the passes that follow walk memory forwards instead of jumping a
    // whole round of blocks for each block.
    std::vector<CStitchCoord*> places;
    // Block k owns the places from firstPlace[k] up to, but not including, firstPlace[k + 1]; the
    // extra entry closes the last block. Blocks of 3, 0 and 2 nodes give 0, 3, 3, 5.
    std::vector<std::size_t> firstPlace(layers.size() + 1);
    for (std::size_t k = 0; k < layers.size(); ++k)
    {
        firstPlace[k] = places.size();
        for (CStitchCoord* node = layers[k]->firstNodeKeepingPoints(); node != nullptr;
             node = node->next)
            places.push_back(node);
    }
    firstPlace[layers.size()] = places.size();
    struct SValue
    {
        float x;
        float y;
        uint8_t flags;
        uint8_t function;
    };
    // The places are source and target at once, so all values are copied out first; otherwise
    // writing a moved block would destroy stitches not yet read.
    std::vector<SValue> values(places.size());
    for (std::size_t j = 0; j < places.size(); ++j)
        values[j] = SValue{places[j]->x, places[j]->y, places[j]->flags, places[j]->function};

    // The blocks taken by others go once all are merged, in design order: the order they were
    // made in, which the allocator frees fastest.
    std::vector<bool> taken(layers.size(), false);
    constexpr std::size_t kAhead = 8;
    std::size_t written = 0;
    // Each round builds one merged block. Take blocks A, B and C with 2, 1 and 2 nodes, A and C of
    // equal thread, and the order 0, 2, 1. A fills places 0 and 1, C places 2 and 3, and B places
    // 4. A is then the head of four nodes and is followed by B, while C is marked as taken.
    for (std::size_t i = 0; i < order.size();)
    {
        CStopLayer* head = layers[static_cast<std::size_t>(order[i])];
        const std::size_t first = written;
        // Each block of the head's thread that follows it is taken in turn; the thread is cut on
        // the last design stitch before each taken block, even one without nodes.
        for (std::size_t member = i;; ++member)
        {
            const auto k = static_cast<std::size_t>(order[member]);
            // The head itself is not taken: it survives and lends the merged block its thread.
            taken[k] = member != i;
            // The thread of a block some steps ahead is read while these nodes are written.
            if (member + kAhead < order.size())
            {
                const char* ahead = reinterpret_cast<const char*>(
                    layers[static_cast<std::size_t>(order[member + kAhead])]);
                // Only a hint to the processor: it affects speed, not the result. The second call
                // fetches the bytes from offset 64 on.
                __builtin_prefetch(ahead);
                __builtin_prefetch(ahead + 64);
            }
            // The test on first keeps the cut off the last stitch of the previous merged block.
            // The flags of the place before were already written, so the copying below does not
            // wipe the mark out.
            if (member != i && written != first &&
                places[written - 1]->function == UEPI::eFunction_Design)
                places[written - 1]->setThreadCut(true);
            for (std::size_t j = firstPlace[k]; j < firstPlace[k + 1]; ++j, ++written)
            {
                CStitchCoord* place = places[written];
                place->x = values[j].x;
                place->y = values[j].y;
                place->flags = values[j].flags;
                place->function = values[j].function;
                // Clears the old link, so the last node of the merged block ends its chain; every
                // node after the first is then hooked to the one before it.
                place->next = nullptr;
                if (written != first)
                    places[written - 1]->next = place;
            }
            // Compared with the head, not with the block just taken. The first different thread
            // ends this block and becomes the next head.
            if (member + 1 == order.size() ||
                !CStopLayerIterator::equalThreads(
                    head, layers[static_cast<std::size_t>(order[member + 1])]))
            {
                i = member + 1;
                break;
            }
        }
        head->setNext(i < order.size() ? layers[static_cast<std::size_t>(order[i])] : nullptr);
        // The head's old first node may by now hold another block's stitch, so the chain is set
        // anew; a merged block without any nodes gets null.
        head->setFirstNode(written != first ? places[first] : nullptr);
    }
    for (std::size_t k = 0; k < layers.size(); ++k)
        if (taken[k])
        {
            // The node this block started with now belongs to a merged chain, so it is let go
            // before the block is deleted.
            layers[k]->setFirstNode(nullptr);
            delete layers[k];
        }
}

UEPI::IDesign*
CCombinedDesign::addDesignFromIterator(UEPI::CIteratorAccess<UEPI::IStitchIterator> stitches,
                                       int position)
{
    auto* design = new (std::nothrow) CDesign(m_workerThread);
    if (design == nullptr)
        return nullptr;
    design->setOwner(this);
    auto* layer = new (std::nothrow) CStopLayer;
    if (layer == nullptr)
    {
        delete design;
        return nullptr;
    }
    // These colours stay when the new design has no neighbour to take its thread from.
    layer->setFirstBlockColours();
    design->setFirstLayer(layer);
    CStitchCoord* last = nullptr;
    if (stitches.get() != nullptr)
    {
        // Position and function are copied into nodes of the new block's own, so the design does
        // not depend on the iterator's source. Keeping the last node lets each stitch be appended
        // without walking the chain.
        while (UEPI::IStitchCoord* view = stitches->next())
        {
            float x = 0.0f;
            float y = 0.0f;
            view->getPosition(x, y);
            auto* node = new CStitchCoord(x, y, static_cast<uint8_t>(view->getFunction()));
            if (node == nullptr)
            {
                delete design;
                return nullptr;
            }
            if (last == nullptr)
                layer->setFirstNode(node);
            else
                last->next = node;
            last = node;
        }
    }
    // Inserted first, because only its place in the chain tells which blocks are its neighbours.
    insertDesign(design, position);

    // The thread follows the block in front of the new one, else the one behind it.
    CStopLayer* reference = nullptr;
    CDesign* before = nullptr;
    for (CDesign* d = m_firstDesign; d != nullptr && d != design; d = d->getNext())
        before = d;
    if (before != nullptr)
        reference = lastLayerOf(before);
    else if (design->getNext() != nullptr)
        reference = design->getNext()->getFirstLayer();
    if (reference != nullptr)
    {
        layer->setColor1(reference->getColor1());
        layer->setColor2(reference->getColor2());
        layer->setColor3(reference->getColor3());
        // The new block takes its neighbour's thread but not a name or brand that speaks of
        // cutting: such a name becomes "Default", and such a brand is not copied.
        layer->setName(holdsCut(reference->getName()) ? "Default" : reference->getName());
        if (!holdsCut(reference->getBrand()))
            layer->setBrand(reference->getBrand());
        layer->setNumber(reference->getNumber());
    }
    // The new stitches may change the moves and cuts at the joints with the designs around them,
    // so both are worked out again over the whole chain.
    normalizeStitchData();
    flagThreadCuts(true);
    return design;
}

// A positive id copies the first design with that id, and an unknown one gives null. Zero or a
// negative id copies every design and joins all their blocks into one new design.
UEPI::IDesign* CCombinedDesign::duplicateDesign(int id, int position)
{
    if (id > 0)
    {
        for (CDesign* design = m_firstDesign; design != nullptr; design = design->getNext())
        {
            if (design->getId() != id)
                continue;
            CDesign* copy = design->clone();
            if (copy == nullptr)
                return nullptr;
            insertDesign(copy, position);
            return copy;
        }
        return nullptr;
    }
    if (m_firstDesign == nullptr)
        return nullptr;
    auto* merged = new (std::nothrow) CDesign(m_workerThread);
    if (merged == nullptr)
        return nullptr;
    CStopLayer* tail = nullptr;
    for (CDesign* design = m_firstDesign; design != nullptr; design = design->getNext())
    {
        CDesign* copy = design->clone();
        if (copy == nullptr)
            break;
        CStopLayer* blocks = copy->getFirstLayer();
        // The blocks are taken out of the copy before it is deleted, so that they live on in the
        // merged design.
        copy->setFirstLayer(nullptr);
        delete copy;
        if (blocks == nullptr)
            continue;
        if (tail == nullptr)
            merged->setFirstLayer(blocks);
        else
            tail->setNext(blocks);
        // A copy can bring several blocks, so the tail moves on to the last of them; the next copy
        // is hooked on there.
        tail = blocks;
        while (tail->getNext() != nullptr)
            tail = tail->getNext();
    }
    insertDesign(merged, position);
    return merged;
}

// Removes the first design with this id; an unknown id changes nothing.
void CCombinedDesign::removeDesign(int id)
{
    CDesign* before = nullptr;
    for (CDesign* design = m_firstDesign; design != nullptr; design = design->getNext())
    {
        if (design->getId() != id)
        {
            before = design;
            continue;
        }
        if (before == nullptr)
        {
            m_firstDesign = design->getNext();
            CStitchCoord::noteStructureChange();
        }
        else
            before->setNext(design->getNext());
        // Unlinked from the rest before the delete, so the design being destroyed no longer leads
        // to its successors.
        design->setNext(nullptr);
        delete design;
        // The designs on both sides now meet, so what was worked out for the old sequence is
        // stripped and the moves are prepared again.
        stripNonStitches();
        normalizeStitchData();
        return;
    }
}

PARI::CParameterPtr CCombinedDesign::getThreadList()
{
    CStopLayerIterator blocks(m_firstDesign);
    return CThreadListWriter::createThreadList(blocks);
}

UEPI::CIteratorAccess<UEPI::IDesignIterator> CCombinedDesign::createDesignIterator()
{
    return makeIteratorAccess<UEPI::IDesignIterator>(new (std::nothrow)
                                                         CDesignIterator(m_firstDesign));
}

// For designs that were not inserted. The successor is read before its holder is deleted.
void CCombinedDesign::deleteDesignChain(CDesign* first)
{
    while (first != nullptr)
    {
        CDesign* following = first->getNext();
        delete first;
        first = following;
    }
}

// Takes over the design: it is either inserted or deleted here. A true read keeps a design whose
// stream was parsed but gave no block; with false at least one block is needed.
UEPI::IDesign* CCombinedDesign::addLoaded(CDesign* design, bool read,
                                          const PARI::CParameterPtr& colours, int position)
{
    // A design that never got to parse its stream (the entry could not be opened) holds no
    // block: it is not a design the user loaded, so nothing is added; nor is one whose stream
    // was refused for its size (the reader reported it).
    if ((!read && design->getFirstLayer() == nullptr) || design->isRefused())
    {
        deleteDesignChain(design);
        return nullptr;
    }
    if (!colours.isNull())
    {
        // Only a byte array is used; with any other value the design keeps the threads it has.
        PARI::CVariant* value = colours->getValue(PARI::TEMP, true);
        if (value != nullptr && value->isByteArray() && value->getByteArray() != nullptr)
            design->setupThreadDataFromINFData(*value->getByteArray());
    }
    insertDesign(design, position);
    flagThreadCuts(true);
    return design;
}

UEPI::IDesign* CCombinedDesign::loadAndAddDesign(SERI::IInputStreamer* stream,
                                                 PARI::IParameterSet* properties, int position)
{
    auto* design = new (std::nothrow) CDesign(m_workerThread);
    if (design == nullptr)
        return nullptr;
    design->setOwner(this);
    if (stream != nullptr)
        stream->readSerializable(*design);
    PARI::CParameterPtr colours;
    if (properties != nullptr)
        properties->getParameter(colours, PARI::EBY_DESIGN_COLOR_INFORMATION);
    // A given stream counts as read, so a design that came out of it without blocks is still
    // added.
    return addLoaded(design, stream != nullptr, colours, position);
}

UEPI::IDesign* CCombinedDesign::loadAndAddDesign(const RcHandle<SDDI::CDeviceCatalogReader>& reader,
                                                 const RcHandle<PCC::CCatalogEntry>& entry,
                                                 int position)
{
    CDesign* design = nullptr;
    if (!entry.isNull())
    {
        // Lower case lets "ROSE.DST" match as well. A name that is just ".dst" is too short to
        // count, and without an entry the design is read as a plain CDesign.
        std::string name = entry->getName();
        // The parameter is unsigned because std::tolower is undefined for negative values, which a
        // plain char above 127 can be.
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // Only the name's ending says the format: "x.dst.txt" is no DST design.
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".dst") == 0)
            design = new (std::nothrow) CDSTDesign(m_workerThread);
    }
    if (design == nullptr)
        design = new (std::nothrow) CDesign(m_workerThread);
    if (design == nullptr)
        return nullptr;
    design->setOwner(this);
    if (!reader.isNull())
        reader->readObject(design);
    PARI::CParameterPtr colours;
    if (!entry.isNull())
        colours = entry->getProperty(PARI::EBY_DESIGN_COLOR_INFORMATION);
    // Success of the reader is judged by the blocks in the design, hence the false.
    return addLoaded(design, false, colours, position);
}

UEPI::IDesign* CCombinedDesign::loadAndAddLetteringDesign(SERI::IInputStreamer* stream,
                                                          PARI::IParameterSet* properties,
                                                          int position)
{
    auto* design = new (std::nothrow) CLetteringDesign(m_workerThread);
    if (design == nullptr)
        return nullptr;
    design->setOwner(this);
    if (properties != nullptr)
    {
        PARI::CParameterPtr characters;
        properties->getParameter(characters, PARI::EBY_FONT_FILE_SUPPORTED_CHARACTERS);
        setSupportedCharacters(*design, characters);
    }
    if (stream != nullptr)
        stream->readSerializable(*design);
    // Unlike addLoaded, this refuses only a stream that the reader rejected; a lettering design
    // without blocks is inserted.
    if (design->isRefused())
    {
        deleteDesignChain(design);
        return nullptr;
    }
    insertDesign(design, position);
    return design;
}

UEPI::IDesign*
CCombinedDesign::loadAndAddLetteringDesign(const RcHandle<SDDI::CDeviceCatalogReader>& reader,
                                           const RcHandle<PCC::CCatalogEntry>& entry, int position)
{
    auto* design = new (std::nothrow) CLetteringDesign(m_workerThread);
    if (design == nullptr)
        return nullptr;
    design->setOwner(this);
    if (!entry.isNull())
        setSupportedCharacters(*design,
                               entry->getProperty(PARI::EBY_FONT_FILE_SUPPORTED_CHARACTERS));
    if (!reader.isNull())
        reader->readObject(design);
    if (design->isRefused())
    {
        deleteDesignChain(design);
        return nullptr;
    }
    insertDesign(design, position);
    return design;
}

// A missing parameter or a value that is not a string leaves the design's characters as they are.
void CCombinedDesign::setSupportedCharacters(CLetteringDesign& design,
                                             const PARI::CParameterPtr& characters)
{
    if (characters.isNull())
        return;
    PARI::CVariant* value = characters->getValue(PARI::TEMP, true);
    if (value != nullptr && value->isString())
        design.setSupportedCharacters(value->getString());
}

void CCombinedDesign::writeTo(SERI::IOutputStreamer& stream)
{
    stream.writeSerializable(*this);
}

bool CCombinedDesign::writeTo(const RcHandle<SDDI::CDeviceCatalogWriter>& writer)
{
    if (writer.isNull())
        return false;
    return writer->writeObject(this);
}

// Links in one design or a whole chain. A position of -1 or less puts it in front, a positive one
// behind the design with that id, and 0 or an unknown id at the end. With designs 1, 2, 3 and
// position 2, the result is 1, 2, new, 3.
void CCombinedDesign::insertDesign(UEPI::IDesign* chain, int position)
{
    auto* first = dynamic_cast<CDesign*>(chain);
    TCSI_ASSERT(first != nullptr);
    first->setOwner(this);
    CDesign* last = first;
    while (last->getNext() != nullptr)
        last = last->getNext();

    if (position <= -1 || m_firstDesign == nullptr)
    {
        last->setNext(m_firstDesign);
        m_firstDesign = first;
        CStitchCoord::noteStructureChange();
        return;
    }
    CDesign* behind = nullptr;
    if (position > 0)
        for (CDesign* design = m_firstDesign; design != nullptr && behind == nullptr;
             design = design->getNext())
            if (design->getId() == position)
                behind = design;
    if (behind == nullptr)
    {
        behind = m_firstDesign;
        while (behind->getNext() != nullptr)
            behind = behind->getNext();
    }
    // The new chain takes over the rest before the design in front of it is relinked; the other
    // way round the rest would be lost.
    last->setNext(behind->getNext());
    behind->setNext(first);
}

// Designs made later get the thread from m_workerThread in their constructor; those already in the
// chain have to be told here.
void CCombinedDesign::setWorkerThread(OMThread* thread)
{
    if (thread == m_workerThread)
        return;
    m_workerThread = thread;
    for (CDesign* design = m_firstDesign; design != nullptr; design = design->getNext())
        design->setWorkerThread(thread);
}

void CCombinedDesign::read(SERI::IInputStreamer& stream)
{
    (void)stream;
    // Designs come in one by one through the load methods; only writing covers them as a whole.
    TCSI_FAIL("a combined design cannot be read");
}

// Writes each stitch as a pair of move bytes, with a control pair starting with 0x80 in front of
// jumps and stops. Designs are joined by jumps and a fixed sequence of pairs, and the closing pair
// comes once, after the last design.
void CCombinedDesign::write(SERI::IOutputStreamer& out)
{
    for (CDesign* design = m_firstDesign; design != nullptr; design = design->getNext())
    {
        CStitchIterator walk(design->getFirstLayer());
        char dx = 0;
        char dy = 0;
        int function = 0;
        while (walk.nextWithInfo(dx, dy, function))
        {
            switch (function)
            {
            // Both go out as a bare move; a thread cut gets no pair of its own.
            case UEPI::eFunction_Design:
            case UEPI::eFunction_ThreadCut:
                break;
            case UEPI::eFunction_Jump:
                writeToken(out, 0x80, 0x04);
                break;
            case UEPI::eFunction_Stop:
                writeToken(out, 0x80, 0x01);
                break;
            // The continue goes on with the next stitch and skips the move below, so an end inside
            // the chain leaves no bytes.
            case UEPI::eFunction_EndOfData:
                continue;
            default:
                TCSI_FAIL("stitch function without an EXP form");
                continue;
            }
            writeToken(out, dx, dy);
        }
        CDesign* following = design->getNext();
        if (following == nullptr)
            break;
        // The way to the next design's start, in jumps of at most 127 units per axis.
        CStitchCoord* last = walk.lastNode();
        CStopLayer* firstBlock = following->getFirstLayer();
        CStitchCoord* first = firstBlock != nullptr ? firstBlock->getFirstNode() : nullptr;
        if (last != nullptr && first != nullptr)
        {
            // Positions are truncated to whole units before they are subtracted, and 64 bits keep
            // the difference of two far positions from overflowing.
            const int64_t moveX = int64_t(truncatePosition(first->x)) - truncatePosition(last->x);
            const int64_t moveY = int64_t(truncatePosition(first->y)) - truncatePosition(last->y);
            const int64_t longest = std::max(std::llabs(moveX), std::llabs(moveY));
            // Rounded up, so no step exceeds 127 and no move byte can be -128, which would look
            // like 0x80. Steps are differences of running totals, so they add up exactly: a move
            // of (128, 5) gives 2 parts, (64, 2) and (64, 3). A zero move gives no part.
            const int64_t parts = (longest + 126) / 127;
            for (int64_t i = 1; i <= parts; ++i)
            {
                writeToken(out, 0x80, 0x04);
                writeToken(out, static_cast<int>(moveX * i / parts - moveX * (i - 1) / parts),
                           static_cast<int>(moveY * i / parts - moveY * (i - 1) / parts));
            }
        }
        // Written between any two designs, even if one of them has no stitches and the jumps were
        // left out.
        writeToken(out, 0x80, 0x01);
        writeToken(out, 0x00, 0x00);
        writeToken(out, 0x80, 0x80);
        writeToken(out, 0x07, 0x00);
    }
    writeToken(out, 0x80, 0x81);
}

void CCombinedDesign::normalizeStitchData()
{
    // 127 is also the longest step write uses for its jumps, the largest value of a signed byte.
    // An empty chain has nothing to prepare.
    if (m_firstDesign != nullptr)
        CStitchIterator(m_firstDesign).prepareMoves(127, true);
}

void CCombinedDesign::flagThreadCuts(bool enable)
{
    if (m_firstDesign != nullptr)
        CStitchIterator(m_firstDesign).flagThreadCuts(enable);
}

void CCombinedDesign::stripNonStitches()
{
    if (m_firstDesign != nullptr)
        CStitchIterator(m_firstDesign).stripNonStitches();
}

} // namespace UEPExp
