/*
 * Turns a stream of signed byte pairs into linked colour blocks of stitch nodes, and keeps that
 * chain, its cached extents and its size factors in step while the design is moved, resized,
 * recoloured or recalculated. Reading goes through a small state machine that hands on to a new
 * design at a separator, with the running position and the record count carried along. The first
 * resize puts aside a copy of the unresized blocks; recalculation works from that copy, and its
 * result replaces both chains and sets the factors back to 1. Code that changes nodes or blocks
 * must therefore drop or adjust the cached rectangles, and must take what it needs from an old
 * chain before deleting it.
 */
#include "embroidery/UEPExp/CDesign.h"

#include "embroidery/UEPExp/CCombinedDesign.h"
#include "embroidery/UEPExp/CStitchIterator.h"
#include "embroidery/UEPExp/CStopLayerIterator.h"
#include "embroidery/UEPExp/CUepRecalculateStitchData.h"
#include "embroidery/UEPExp/UEPTraceZone.h"
#include "embroidery/UEPI/IUepProgressCB.h"
#include "serialisation/SERI/IInputStreamer.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <cstring>
#include <new>
#include <strings.h>

namespace UEPExp
{

namespace
{

// Raised before use, so the first design gets id 1; a clone goes through the same constructor and
// gets an id of its own.
int s_designCounter = 0;

// What the next byte pair means. An escape pair only sets the state; the pair after it is the
// operand, and handling that returns the state to eNormal. The bytes 80 01 05 FE, for example, are
// a colour change followed by its move of (5, -2).
enum class EReadState
{
    eNormal,
    eColourChange,
    eJump,
    eSeparator,
    eLongMove,
    eEnd,
};

// Tells a stream that stops between pairs from one that stops after a single byte; only the latter
// is reported as an error.
enum class EPair
{
    eOk,
    eEndOfStream,
    eTruncated,
};

// Leaves b1 and b2 untouched unless both bytes arrive, so a caller must look at the result before
// using them.
EPair readPair(SERI::IInputStreamer& stream, int8_t& b1, int8_t& b2)
{
    if (!stream.isOk())
        return EPair::eEndOfStream;
    char bytes[2] = {0, 0};
    const int got = stream.readChars(bytes, 2);
    if (got == 2)
    {
        b1 = static_cast<int8_t>(bytes[0]);
        b2 = static_cast<int8_t>(bytes[1]);
        return EPair::eOk;
    }
    // Two bytes were handled above, so a positive count here means half a pair.
    return got <= 0 ? EPair::eEndOfStream : EPair::eTruncated;
}

// Keeps last on the tail, so that appending needs no walk along the block. A null last means the
// block has no node yet; whoever opens a new block by hand has to set last to its first node.
void appendNode(CStopLayer* layer, CStitchCoord*& last, CStitchCoord* node)
{
    if (last == nullptr)
        layer->setFirstNode(node);
    else
        last->next = node;
    last = node;
}

} // namespace

CDesign::CDesign(OMThread* workerThread) : m_id(++s_designCounter), m_workerThread(workerThread)
{
    // A new design starts settled, the state a finished recalculation also leaves behind.
    m_recalculationParameters.settled = true;
}

CDesign::~CDesign()
{
    clear();
}

// Fetches the successor before the delete, because the link is stored in the block that goes. A
// null chain is fine.
void CDesign::deleteLayerChain(CStopLayer* first)
{
    while (first != nullptr)
    {
        CStopLayer* following = first->getNext();
        delete first;
        first = following;
    }
}

// Also puts the factors back to 1, since they describe the current stitches relative to the source
// blocks, and both are gone. The link to the next design is left as it is.
void CDesign::clear()
{
    deleteLayerChain(m_firstLayer);
    setFirstLayer(nullptr);
    deleteLayerChain(m_sourceLayers);
    m_sourceLayers = nullptr;
    if (m_worker != nullptr)
    {
        // The worker is released before the callback it was given at its start is deleted.
        m_worker->releaseWorker();
        m_worker = nullptr;
    }
    delete m_progressCallback;
    m_progressCallback = nullptr;
    invalidateExtents();
    m_scaleX = 1.0;
    m_scaleY = 1.0;
}

UEPI::CRect& CDesign::getBoundingRect(UEPI::CRect& out, bool stitchesOnly)
{
    // A reference, so that the result computed below stays in the member for the next call.
    UEPI::CRect& cache = stitchesOnly ? m_stitchRect : m_fullRect;
    if (cache.isEmpty() && m_firstLayer != nullptr)
    {
        // The first block writes straight into the cache and the others are united with it;
        // starting from the empty rectangle (0, 0, 0, 0) could pull the origin into the extents.
        m_firstLayer->getBoundingRect(cache, stitchesOnly);
        for (CStopLayer* layer = m_firstLayer->getNext(); layer != nullptr;
             layer = layer->getNext())
        {
            UEPI::CRect r;
            cache.unite(layer->getBoundingRect(r, stitchesOnly));
        }
    }
    out = cache;
    return out;
}

UEPI::CIteratorAccess<UEPI::IStitchIterator> CDesign::createStitchIterator()
{
    // Over this design's blocks only: start at its first block, not at the design.
    if (m_firstLayer == nullptr)
        return makeIteratorAccess<UEPI::IStitchIterator>(
            new (std::nothrow) CStitchIterator(static_cast<CStitchCoord*>(nullptr)));
    return makeIteratorAccess<UEPI::IStitchIterator>(new (std::nothrow)
                                                         CStitchIterator(m_firstLayer));
}

UEPI::CIteratorAccess<UEPI::IStopLayerIterator> CDesign::createStopLayerIterator()
{
    return makeIteratorAccess<UEPI::IStopLayerIterator>(new (std::nothrow)
                                                            CStopLayerIterator(m_firstLayer));
}

// Takes the copy of the blocks before any recalculation can replace them. Source blocks that exist
// already stay, because they hold the geometry from before an earlier resize.
void CDesign::setRecalculationParameters(const UEPI::CRecalculationParameters& parameters)
{
    m_recalculationParameters = parameters;
    if (parameters.needsRecalculation() && m_sourceLayers == nullptr)
        m_sourceLayers = cloneLayerChain(m_firstLayer);
}

int CDesign::getStitchCount()
{
    int count = 0;
    for (CStopLayer* layer = m_firstLayer; layer != nullptr; layer = layer->getNext())
        for (const CStitchCoord* node = layer->firstNodeKeepingPoints(); node != nullptr;
             node = node->next)
            if (node->hasStitchFlag() && node->function == UEPI::eFunction_Design)
                ++count;
    return count;
}

bool CDesign::needsRecalculation()
{
    return m_scaleX < m_minScale || m_scaleX > m_maxScale || m_scaleY < m_minScale ||
           m_scaleY > m_maxScale || m_recalculationParameters.needsRecalculation();
}

// Every path that starts no job still reports finished(true) to a given callback, so a caller can
// wait for that call alone. The factors are passed along with the unresized source stitches;
// passing the current stitches would apply the resize twice.
UEPI::IUepStopWorkCB* CDesign::recalculateStitchData(UEPI::IUepProgressCB* callback)
{
    if (!needsRecalculation() || m_sourceLayers == nullptr || m_workerThread == nullptr)
    {
        if (callback != nullptr)
            callback->finished(true);
        return nullptr;
    }
    if (m_worker == nullptr)
        m_worker = new CUepRecalculateStitchData(m_workerThread);
    if (m_progressCallback == nullptr)
        m_progressCallback = new CRecalculateStitchDataProgressCB(this);
    // A job still running ends first and tells its own caller, not the new one.
    m_worker->stopWork();
    // Set only after the old job has stopped, and before the new one starts, since finished()
    // reads both fields.
    m_progressCallback->client = callback;
    m_progressCallback->worker = m_worker;
    // Prepares the moves in the source chain itself, before the iterator that feeds the job is
    // made over it.
    CStitchIterator(m_sourceLayers).prepareMoves(127, false);
    CStitchIterator source(m_sourceLayers);
    return m_worker->start(source, static_cast<float>(m_scaleX), static_cast<float>(m_scaleY),
                           m_recalculationParameters, m_progressCallback);
}

void CDesign::setWorkerThread(OMThread* thread)
{
    if (thread == m_workerThread)
        return;
    m_workerThread = thread;
    if (thread == nullptr && m_worker != nullptr)
    {
        // Cutting these links first means that a call of finished() during the release neither
        // reaches the client nor fetches a result.
        if (m_progressCallback != nullptr)
        {
            m_progressCallback->client = nullptr;
            m_progressCallback->worker = nullptr;
        }
        m_worker->releaseWorker();
        m_worker = nullptr;
    }
}

CDesign::CRecalculateStitchDataProgressCB::CRecalculateStitchDataProgressCB(CDesign* owner)
    : design(owner)
{
    TCSI_ASSERT(design != nullptr);
}

// The client is optional; without one the job runs on and its progress is dropped.
void CDesign::CRecalculateStitchDataProgressCB::progress(int percent)
{
    if (client != nullptr)
        client->progress(percent);
}

void CDesign::CRecalculateStitchDataProgressCB::finished(bool ok)
{
    // The result goes into the design before the client hears of it, so a client that reads the
    // design in its own finished() finds the new stitches. A failed job leaves the design as it
    // was.
    if (ok && worker != nullptr)
    {
        MSBI::CStitchListPtr result;
        worker->takeResult(result);
        design->applyRecalculatedStitchData(result);
    }
    if (client != nullptr)
        client->finished(ok);
}

// Builds the complete new chain beside the old one, because the old blocks still supply the
// threads, the starting point and the last function. Only then is the old chain deleted and the
// new one moved into place.
void CDesign::applyRecalculatedStitchData(const MSBI::CStitchListPtr& steps)
{
    m_scaleX = 1.0;
    m_scaleY = 1.0;
    m_recalculationParameters.settled = true;
    deleteLayerChain(m_sourceLayers);
    m_sourceLayers = nullptr;
    if (m_firstLayer != nullptr)
        CStitchIterator(m_firstLayer).stripNonStitches();
    // By now the factors, parameters and source blocks have been reset and the old chain stripped,
    // and that is all a null list does.
    if (steps.isNull())
        return;

    // The new chain takes the old blocks' whole threads, brand too, one by one: a resized design
    // keeps the thread it is sewn with.
    CStopLayer* old = m_firstLayer;
    auto takeOldThread = [&old](CStopLayer* block) {
        if (old != nullptr)
            block->takeThread(*old);
    };
    auto* first = new (std::nothrow) CStopLayer;
    if (first == nullptr)
        return;
    first->setFirstBlockColours();
    takeOldThread(first);
    CStopLayer* block = first;
    // The chain opens with a jump node at (0, 0), since the steps are relative; the shift at the
    // end brings it to the old start.
    CStitchCoord* last = new CStitchCoord(0.0f, 0.0f, UEPI::eFunction_Jump);
    if (last != nullptr)
        block->setFirstNode(last);
    int x = 0;
    int y = 0;
    for (int i = 0; i < steps->getCount() && last != nullptr; ++i)
    {
        const MSBI::CStitchStepArray::SStep& step = steps->getStep(i);
        // Sums whole numbers and converts the sum, so no rounding builds up: steps of (3, 0) and
        // (0, -2) give nodes at (3, 0) and (3, -2).
        x += step.dx;
        y += step.dy;
        auto* node = new CStitchCoord(float(x), float(y), UEPI::eFunction_Design);
        if (node == nullptr)
            break;
        if (step.function == UEPI::eFunction_Jump)
        {
            node->function = UEPI::eFunction_Jump;
            last->next = node;
        }
        else if (step.function == UEPI::eFunction_Stop)
        {
            // Old and new blocks advance in pairs. Once the old chain runs out, old stays null and
            // further blocks keep the colours that setColoursFollowing gives them.
            if (old != nullptr && old->getNext() != nullptr)
                old = old->getNext();
            else
                old = nullptr;
            auto* next = new (std::nothrow) CStopLayer;
            if (next == nullptr)
            {
                delete node;
                break;
            }
            next->setColoursFollowing(*block);
            // After setColoursFollowing, so that the old thread wins where there is one.
            takeOldThread(next);
            // The node that carries the stop becomes the first node of the new block, as a jump;
            // it is therefore not linked behind last, which ends the previous block.
            node->function = UEPI::eFunction_Jump;
            next->setFirstNode(node);
            block->setNext(next);
            block = next;
        }
        else
            last->next = node;
        last = node;
    }
    // Adds a closing node only when the last one does not stand on the summed position; it repeats
    // that node's function.
    if (last != nullptr && (truncatePosition(last->x) != x || truncatePosition(last->y) != y))
        if (auto* node = new CStitchCoord(float(x), float(y), last->function))
            last = last->next = node;

    // The new stitches start where the old ones did and end with the old last function.
    float ox = 0.0f, oy = 0.0f, nx = 0.0f, ny = 0.0f;
    if (m_firstLayer != nullptr && m_firstLayer->getFirstNode() != nullptr &&
        first->getFirstNode() != nullptr)
    {
        ox = m_firstLayer->getFirstNode()->x;
        oy = m_firstLayer->getFirstNode()->y;
        nx = first->getFirstNode()->x;
        ny = first->getFirstNode()->y;
        CStitchCoord* oldLast = CStitchIterator(m_firstLayer).lastNode();
        if (oldLast != nullptr && last != nullptr)
            last->function = oldLast->function;
    }
    deleteLayerChain(m_firstLayer);
    setFirstLayer(first);
    invalidateExtents();
    UEPI::CTransformation align;
    // The new chain begins at (0, 0), so an old start at (120, 40) gives a shift of (120, 40). A
    // pure shift leaves the factors at 1 and strips nothing.
    align.translate(truncatePosition(ox - nx), truncatePosition(oy - ny));
    applyTransformation(align);

    // With a combined design as owner the moves are prepared by the owner, otherwise for this
    // chain alone. Thread cuts are flagged after that, on the final nodes.
    if (auto* combined = dynamic_cast<CCombinedDesign*>(m_owner))
        combined->normalizeStitchData();
    else
        CStitchIterator(m_firstLayer).prepareMoves(127, true);
    CStitchIterator(m_firstLayer).flagThreadCuts(true);
    invalidateExtents();
}

// For blocks A, B, A2, where A2 has the thread of A, the order becomes A, A2, B if A2 does not
// touch B. If it does, the order stays, because moving A2 would change which stitches lie on top.
// Blocks are only relinked, not merged.
bool CDesign::combineEqualColours()
{
    for (CStopLayer* layer = m_firstLayer; layer != nullptr; layer = layer->getNext())
    {
        CStopLayer* before = layer;
        CStopLayer* match = layer->getNext();
        // Stops at the nearest later block with this thread. Further ones get their turn when the
        // outer loop reaches that match.
        while (match != nullptr && !(std::strcmp(match->getName(), layer->getName()) == 0 &&
                                     std::strcmp(match->getNumber(), layer->getNumber()) == 0))
        {
            before = match;
            match = match->getNext();
        }
        if (match == nullptr)
            continue;
        UEPI::CRect matchRect;
        match->getBoundingRect(matchRect, true);
        bool blocked = false;
        for (CStopLayer* between = layer->getNext(); between != match && !blocked;
             between = between->getNext())
        {
            UEPI::CRect r;
            blocked = matchRect.intersects(between->getBoundingRect(r, true));
        }
        // When before is the block itself, the match already follows directly and there is nothing
        // to relink.
        if (!blocked && before != layer)
        {
            // Unhooks the match first: its own successor has to be saved in before prior to the
            // next line overwriting it.
            before->setNext(match->getNext());
            match->setNext(layer->getNext());
            layer->setNext(match);
        }
    }
    return true;
}

void CDesign::setName(const char* name)
{
    if (name != nullptr)
        m_name = name;
}

// Pure moves take a short path that shifts the nodes and the cached rectangles alike. Anything
// else strips the nodes that can be made anew, maps the rest and rebuilds the stitch rectangle in
// the same pass.
void CDesign::applyTransformation(const UEPI::CTransformation& t)
{
    TCSI_ASSERT(t.scaleX > 0 && t.scaleY > 0);
    const bool resized = t.scaleX != 1.0 || t.scaleY != 1.0;
    if (resized)
    {
        // The copy has to be made before the nodes are mapped. A second resize finds it in place
        // and only multiplies the factors.
        if (m_sourceLayers == nullptr)
        {
            m_sourceLayers = cloneLayerChain(m_firstLayer);
            if (m_sourceLayers != nullptr)
                CStitchIterator(m_sourceLayers).stripNonStitches();
        }
        m_scaleX *= t.scaleX;
        m_scaleY *= t.scaleY;
    }
    const float a = static_cast<float>(t.a), b = static_cast<float>(t.b),
                tx = static_cast<float>(t.tx);
    const float c = static_cast<float>(t.c), d = static_cast<float>(t.d),
                ty = static_cast<float>(t.ty);
    const bool pureMove = a == 1.0f && b == 0.0f && c == 0.0f && d == 1.0f;
    // Maps the nodes of a chain; with rect, rebuilds it from the mapped design stitches.
    auto map = [&](CStopLayer* first, UEPI::CRect* rect) {
        bool started = false;
        for (CStopLayer* layer = first; layer != nullptr; layer = layer->getNext())
            for (CStitchCoord* node = layer->getFirstNode(); node != nullptr; node = node->next)
            {
                if (pureMove)
                {
                    node->x += tx;
                    node->y += ty;
                    continue;
                }
                const float x = node->x;
                const float y = node->y;
                // Both results need the old x and y, hence the copies above. A quarter turn with a
                // = 0, b = -1, c = 1, d = 0 takes (10, 0) to (0, 10); with x already overwritten,
                // y would come out as 0.
                node->x = a * x + b * y + tx;
                node->y = c * x + d * y + ty;
                if (rect == nullptr || !node->hasStitchFlag() ||
                    node->function != UEPI::eFunction_Design)
                    continue;
                const int32_t px = truncatePosition(node->x);
                const int32_t py = truncatePosition(node->y);
                // The first stitch replaces the rectangle instead of being united with it, so the
                // origin is not drawn in.
                if (!started)
                    *rect = UEPI::CRect(px, py, px, py);
                else
                    rect->unite(UEPI::CRect(px, py, px, py));
                started = true;
            }
    };
    if (pureMove)
    {
        map(m_firstLayer, nullptr);
        if (!m_stitchRect.isEmpty())
            m_stitchRect.offset(truncatePosition(tx), truncatePosition(ty));
        if (!m_fullRect.isEmpty())
            m_fullRect.offset(truncatePosition(tx), truncatePosition(ty));
    }
    else
    {
        // Connecting and splitting jumps would be mapped off the stitches they join: they go,
        // and the next normalisation makes them anew.
        if (auto* combined = dynamic_cast<CCombinedDesign*>(m_owner))
            combined->stripNonStitches();
        else if (m_firstLayer != nullptr)
            CStitchIterator(m_firstLayer).stripNonStitches();
        invalidateExtents();
        // Only the stitch rectangle is rebuilt here; the full one stays empty and is computed when
        // next asked for.
        map(m_firstLayer, &m_stitchRect);
    }
    // Source blocks follow moves, turns and mirrors so that they stay aligned with the stitches. A
    // resize must not touch them, since it is kept in the factors.
    if (!resized)
        map(m_sourceLayers, nullptr);
}

// Owner, successor and read error are not copied, so the copy stands alone until somebody links
// it. The cached rectangles start empty and are computed on demand.
CDesign* CDesign::clone()
{
    CDesign* copy = new (std::nothrow) CDesign(m_workerThread);
    if (copy == nullptr)
        return nullptr;
    copy->m_scaleX = m_scaleX;
    copy->m_scaleY = m_scaleY;
    copy->m_recalculationParameters = m_recalculationParameters;
    copy->m_firstLayer = cloneLayerChain(m_firstLayer);
    copy->m_sourceLayers = cloneLayerChain(m_sourceLayers);
    copy->setName(getName());
    return copy;
}

CStopLayer* CDesign::cloneLayerChain(CStopLayer* first)
{
    CStopLayer* head = nullptr;
    CStopLayer* last = nullptr;
    for (CStopLayer* layer = first; layer != nullptr; layer = layer->getNext())
    {
        CStopLayer* copy = layer->clone();
        // A block that cannot be copied ends the chain here, and the caller gets the blocks copied
        // up to that point.
        if (copy == nullptr)
            break;
        if (last == nullptr)
            head = copy;
        else
            last->setNext(copy);
        last = copy;
    }
    return head;
}

// The index runs on across the designs: with two blocks in this design, index 3 is the second
// block of the next one. A negative index or one past the end gives null.
CStopLayer* CDesign::getStopLayerAt(int index)
{
    if (index < 0)
        return nullptr;
    for (CDesign* design = this; design != nullptr; design = design->m_next)
        for (CStopLayer* layer = design->m_firstLayer; layer != nullptr; layer = layer->getNext())
            if (index-- == 0)
                return layer;
    return nullptr;
}

void CDesign::setupThreadDataFromINFData(const BTI::CByteArray& data)
{
    const unsigned char* bytes = data.getData();
    const std::size_t size = data.getSize();
    // With this minimum the fixed header bytes read below lie inside the array, also when the
    // three-byte prefix shifts them.
    if (bytes == nullptr || size < 27)
        return;
    const std::size_t base = std::memcmp(bytes, "inf", 3) == 0 ? 3 : 0;
    const int records = bytes[base + 15];
    // Records start after a part of variable length: with the prefix present and a length byte of
    // 4, the first one is at 3 + 8 + 4 = 15.
    std::size_t at = base + 8 + bytes[base + 7];
    // The length of a NUL-ended text from 'from', or npos when its NUL is not inside the array.
    auto textLength = [&](std::size_t from) -> std::size_t {
        if (from >= size)
            return std::string::npos;
        const void* nul = std::memchr(bytes + from, 0, size - from);
        return nul == nullptr ? std::string::npos
                              : static_cast<const unsigned char*>(nul) - (bytes + from);
    };
    for (int i = 0; i < records; ++i)
    {
        if (at + 6 > size || at + 9 > size)
            break;
        // High byte first, as for the thread number below: the bytes 00 1E make a record of 30
        // bytes. The smallest length, 11, is nine fixed bytes plus the NULs of two empty texts.
        const std::size_t length = (std::size_t(bytes[at]) << 8) | bytes[at + 1];
        if (length < 11)
            break;
        const unsigned char red = bytes[at + 4];
        const unsigned char green = bytes[at + 5];
        const unsigned char blue = bytes[at + 6];
        const unsigned number = (unsigned(bytes[at + 7]) << 8) | bytes[at + 8];
        const std::size_t nameLength = textLength(at + 9);
        if (nameLength == std::string::npos)
            break;
        // The brand starts behind the name's NUL: a name of 5 characters fills at + 9 to at + 13,
        // its NUL is at + 14 and the brand begins at + 15.
        const std::size_t brandLength = textLength(at + 10 + nameLength);
        if (brandLength == std::string::npos)
            break;
        CStopLayer* layer = getStopLayerAt(i);
        // An unusable name skips the whole record, colours included, while an unusable brand
        // further down leaves just the block's brand unchanged.
        if (nameLength >= 1 && nameLength <= 79 && layer != nullptr)
        {
            layer->setColor3(red);
            layer->setColor2(green);
            layer->setColor1(blue);
            layer->setNumber(std::to_string(number).c_str());
            layer->setName(
                std::string(reinterpret_cast<const char*>(bytes + at + 9), nameLength).c_str());
            if (brandLength >= 1 && brandLength <= 79)
                layer->setBrand(
                    std::string(reinterpret_cast<const char*>(bytes + at + 10 + nameLength),
                                brandLength)
                        .c_str());
        }
        // Goes on by the stated length, not by the end of the texts, so extra bytes behind the
        // brand are passed over. Skipped records advance too, which keeps record i on block i.
        at += length;
    }
}

void CDesign::invalidateExtents()
{
    m_stitchRect = UEPI::CRect();
    m_fullRect = UEPI::CRect();
}

void CDesign::setReadError(const char* kind, int offset, const std::string& what)
{
    m_readError = what;
    reportDesignStreamError(kind, offset, what);
}

// Record number 2,000,000 is still accepted and the next one is refused. The mark is set on the
// design being read at that moment, which may be one split off.
bool CDesign::countStreamRecord(const char* kind, int offset)
{
    if (m_streamRecords < kMaxStitchRecords)
    {
        ++m_streamRecords;
        return true;
    }
    m_refused = true;
    setReadError(kind, offset,
                 "more than " + std::to_string(kMaxStitchRecords) +
                     " stitch records, the most a design may have: the design is refused");
    return false;
}

// Looks along the chain from here on, so it has to be asked of the first design to cover a whole
// read.
bool CDesign::isRefused() const
{
    for (const CDesign* design = this; design != nullptr; design = design->m_next)
        if (design->m_refused)
            return true;
    return false;
}

// The count is reset just here, at the head of the chain; each split-off design takes it over, so
// splitting a stream does not get round the limit. Position x, y likewise runs on from one design
// to the next.
void CDesign::read(SERI::IInputStreamer& stream)
{
    m_streamRecords = 0;
    int x = 0;
    int y = 0;
    CDesign* design = this;
    while (design != nullptr)
        design = design->parseStitchStream(stream, x, y);
}

// The name must be longer than the extension: "rose.EXP" is accepted, ".exp" alone is not.
bool CDesign::isDataFile(const std::string& baseName) const
{
    static const std::string kExtension = ".exp";
    return baseName.size() > kExtension.size() &&
           ::strcasecmp(baseName.c_str() + baseName.size() - kExtension.size(),
                        kExtension.c_str()) == 0;
}

void CDesign::write(SERI::IOutputStreamer& stream)
{
    (void)stream;
    TCSI_FAIL("a design is written through its combined design");
}

// Each turn of the loop handles one pair according to the state and then reads the next. A read
// that fails part way keeps the nodes made so far, and a returned design means that the caller has
// to go on reading there.
CDesign* CDesign::parseStitchStream(SERI::IInputStreamer& stream, int& x, int& y)
{
    clear();
    clearReadError();
    CStopLayer* layer = new (std::nothrow) CStopLayer;
    if (layer == nullptr)
        return nullptr;
    layer->setFirstBlockColours();
    setFirstLayer(layer);
    CStitchCoord* last = nullptr;
    // Every design starts with a node at the running position, so even an empty stream leaves one
    // block with one node.
    CStitchCoord* start =
        new CStitchCoord(static_cast<float>(x), static_cast<float>(y), UEPI::eFunction_Design);
    if (start == nullptr)
        return nullptr;
    appendNode(layer, last, start);

    int8_t b1 = 0;
    int8_t b2 = 0;
    int pairOffset = stream.getCurrentPos();
    EPair pair = readPair(stream, b1, b2);
    // Looks ahead without consuming: if the stream opens with a jump escape, the starting node is
    // a jump as well, not a stitch.
    if (pair == EPair::eOk && static_cast<uint8_t>(b1) == 0x80 && b2 >= 2 && b2 <= 14 &&
        b2 % 2 == 0)
        start->function = UEPI::eFunction_Jump;

    // Moves to (x + dx, y + dy) unless that leaves the range a float holds exactly.
    auto moveBy = [&](int64_t dx, int64_t dy) {
        // Computed in 64 bits and checked before x and y are written, so a refused move leaves the
        // position at the last accepted node.
        const int64_t nx = int64_t(x) + dx;
        const int64_t ny = int64_t(y) + dy;
        if (nx > kPositionLimit || nx < -kPositionLimit || ny > kPositionLimit ||
            ny < -kPositionLimit)
        {
            setReadError("EXP", pairOffset,
                         "position (" + std::to_string(nx) + ", " + std::to_string(ny) +
                             ") beyond the limit of " + std::to_string(kPositionLimit) + " units");
            return false;
        }
        x = static_cast<int>(nx);
        y = static_cast<int>(ny);
        return true;
    };

    EReadState state = EReadState::eNormal;
    bool failed = false;
    while (state != EReadState::eEnd && pair == EPair::eOk && !failed)
    {
        // Escape pairs count as well as their operands. On refusal the pair is still eOk, so the
        // check after the loop does not replace the reported error.
        if (!countStreamRecord("EXP", pairOffset))
            break;
        CStitchCoord* node = nullptr;
        switch (state)
        {
        case EReadState::eNormal:
            // As a signed byte 0x80 is -128, so a plain x step covers -127 to 127 and that one
            // value is free to mark an escape.
            if (static_cast<uint8_t>(b1) != 0x80)
            {
                if (!moveBy(b1, b2))
                {
                    failed = true;
                    break;
                }
                node = new CStitchCoord(float(x), float(y), UEPI::eFunction_Design);
                if (node == nullptr)
                    return invalidateExtents(), nullptr;
                appendNode(layer, last, node);
                break;
            }
            switch (static_cast<uint8_t>(b2))
            {
            case 0x01:
            case 0x03:
            case 0x05:
            case 0x07:
            case 0x09:
            case 0x0B:
            case 0x0D:
            case 0x0F:
                state = EReadState::eColourChange;
                break;
            case 0x02:
            case 0x04:
            case 0x06:
            case 0x08:
            case 0x0A:
            case 0x0C:
            case 0x0E:
                state = EReadState::eJump;
                break;
            case 0x80:
                state = EReadState::eSeparator;
                break;
            case 0x81:
                state = EReadState::eEnd;
                break;
            case 0x82:
                state = EReadState::eLongMove;
                break;
            // An unknown code is dropped and the state stays normal, so the following pair is read
            // as an ordinary one.
            default:
                break;
            }
            break;
        case EReadState::eColourChange:
        {
            // Back to normal before the move, so that every way out of this case leaves a defined
            // state.
            state = EReadState::eNormal;
            if (!moveBy(b1, b2))
            {
                failed = true;
                break;
            }
            // The move belonging to the colour change becomes the first node of the new block, as
            // a jump. A block with exactly this one node is what the separator case looks for.
            node = new CStitchCoord(float(x), float(y), UEPI::eFunction_Jump);
            if (node == nullptr)
                return invalidateExtents(), nullptr;
            CStopLayer* block = new (std::nothrow) CStopLayer;
            if (block == nullptr)
            {
                delete node;
                return invalidateExtents(), nullptr;
            }
            block->setColoursFollowing(*layer);
            block->setFirstNode(node);
            layer->setNext(block);
            layer = block;
            last = node;
            break;
        }
        case EReadState::eJump:
            state = EReadState::eNormal;
            if (!moveBy(b1, b2))
            {
                failed = true;
                break;
            }
            node = new CStitchCoord(float(x), float(y), UEPI::eFunction_Jump);
            if (node == nullptr)
                return invalidateExtents(), nullptr;
            appendNode(layer, last, node);
            break;
        case EReadState::eLongMove:
        {
            state = EReadState::eNormal;
            int8_t hy = 0;
            int8_t ly = 0;
            const EPair second = readPair(stream, hy, ly);
            if (second != EPair::eOk)
            {
                setReadError("EXP", stream.getCurrentPos(), "stream ends inside a long move");
                failed = true;
                break;
            }
            // The high byte counts 256 and the low byte is signed too: 01 FF gives 256 - 1 = 255.
            // The first pair is x, the second y.
            if (!moveBy(int64_t(b1) * 256 + b2, int64_t(hy) * 256 + ly))
            {
                failed = true;
                break;
            }
            node = new CStitchCoord(float(x), float(y), UEPI::eFunction_Jump);
            if (node == nullptr)
                return invalidateExtents(), nullptr;
            appendNode(layer, last, node);
            break;
        }
        case EReadState::eSeparator:
            state = EReadState::eNormal;
            // Splits only directly after a colour change, when the current block is not the first
            // and holds a single node. In other places the operand pair is used up without effect.
            if (b1 == 7 && m_firstLayer != layer && layer->getFirstNode() != nullptr &&
                layer->getFirstNode()->next == nullptr)
            {
                // Blocks link forward only, so the predecessor is found from the front. The
                // freshly opened block is removed because the new design starts with a block of
                // its own at the same position.
                CStopLayer* previous = m_firstLayer;
                while (previous->getNext() != layer)
                    previous = previous->getNext();
                previous->setNext(nullptr);
                delete layer;
                invalidateExtents();
                CDesign* following = new (std::nothrow) CDesign(m_workerThread);
                if (following == nullptr)
                    return nullptr;
                // The new design inherits owner and count before it is returned, since the reading
                // loop passes it nothing but the stream and the position.
                following->setOwner(m_owner);
                following->m_streamRecords = m_streamRecords;
                setNext(following);
                return following;
            }
            break;
        case EReadState::eEnd:
            break;
        }
        // The breaks above leave just the switch; this test is what ends the loop.
        if (failed || state == EReadState::eEnd)
        {
            if (state == EReadState::eEnd)
            {
                // The pair after the end mark is taken and ignored.
                int8_t ignored1 = 0;
                int8_t ignored2 = 0;
                readPair(stream, ignored1, ignored2);
            }
            break;
        }
        pairOffset = stream.getCurrentPos();
        pair = readPair(stream, b1, b2);
    }
    // Ending between two pairs without an end mark is accepted silently. An error found earlier is
    // not overwritten.
    if (pair == EPair::eTruncated && !failed)
        setReadError("EXP", pairOffset, "stream ends inside a byte pair");

    // Closes the gap when the last node's stored position differs from the running one, so the
    // chain ends where a following read would go on.
    if (last != nullptr && (truncatePosition(last->x) != x || truncatePosition(last->y) != y))
    {
        CStitchCoord* node = new CStitchCoord(float(x), float(y), last->function);
        if (node != nullptr)
            appendNode(layer, last, node);
    }
    invalidateExtents();
    return nullptr;
}

} // namespace UEPExp
