// One embroidery design: a chain of colour blocks, each a chain of stitch nodes with its thread,
// filled by reading an EXP stitch stream. The stream is byte pairs of signed displacements with
// escapes (0x80, code) for colour changes, jumps, long moves, design separators and the end; a
// separator right after a colour change splits the stream: reading goes on in a new design that
// is chained behind this one, and whoever reads takes the whole chain. Positions accumulate in
// 64 bits and a position beyond ±2^24 units (what a float holds exactly) ends the read with a
// reported error, as does a stream that ends inside a pair or a long move; the design keeps
// what was read. Designs live on the user interface's thread.
#pragma once

#include "embroidery/UEPExp/CStopLayer.h"
#include "embroidery/UEPI/IDesign.h"
#include "embroidery/UEPI/IUepProgressCB.h"
#include "runtime/MSBI/CStitchStepArray.h"
#include "serialisation/BTI/CByteArray.h"
#include "serialisation/SERI/ISerializable.h"

#include <string>

class OMThread;

namespace UEPExp
{

class CUepRecalculateStitchData;

class CDesign : public UEPI::IDesign, public SERI::ISerializable
{
public:
    // Carries a recalculation's progress to the caller and applies its result to the design;
    // runs on the worker's thread.
    class CRecalculateStitchDataProgressCB : public UEPI::IUepProgressCB
    {
    public:
        explicit CRecalculateStitchDataProgressCB(CDesign* design);
        void progress(int percent) override;
        void finished(bool ok) override;

        CDesign* design;
        CUepRecalculateStitchData* worker = nullptr;
        UEPI::IUepProgressCB* client = nullptr;
    };

    // Largest distance from the origin a read position may have.
    static constexpr int32_t kPositionLimit = 1 << 24;
    // The most stitch records (EXP byte pairs, DST records) one design stream may hold, the
    // designs split off it counted together. The largest hoop's field, 200 x 360 mm, covered at
    // the densest fill a machine sews (some five stitches a square millimetre) takes 360,000
    // stitches; two million leave a margin of more than five (a DST file of about 6 MB, an
    // EXP file of 4 MB). A longer stream is refused: reading stops there with a reported error.
    static constexpr int32_t kMaxStitchRecords = 2000000;

    explicit CDesign(OMThread* workerThread = nullptr);
    ~CDesign() override;
    CDesign(const CDesign&) = delete;
    CDesign& operator=(const CDesign&) = delete;

    // Deletes every block (also the source blocks) and empties the caches; name, id, owner and
    // the recalculation parameters stay.
    void clear() override;
    // Cached per design; a cache of (0, 0, 0, 0) is computed again.
    UEPI::CRect& getBoundingRect(UEPI::CRect& out, bool stitchesOnly) override;
    // This design's blocks only, not the designs chained behind it.
    UEPI::CIteratorAccess<UEPI::IStitchIterator> createStitchIterator() override;
    void setRecalculationParameters(const UEPI::CRecalculationParameters& parameters) override;
    int getId() override { return m_id; }
    const char* getName() override { return m_name.empty() ? nullptr : m_name.c_str(); }
    // The design stitches (stitch flag set, function 0) of all this design's blocks.
    int getStitchCount() override;
    UEPI::ILetteringData* getLetteringData() override { return nullptr; }
    UEPI::CIteratorAccess<UEPI::IStopLayerIterator> createStopLayerIterator() override;
    bool needsRecalculation() override;
    // Sends the source stitches to the recalculation service when the design needs it, has
    // source blocks and a worker thread; otherwise finished(true) at once and null.
    UEPI::IUepStopWorkCB* recalculateStitchData(UEPI::IUepProgressCB* callback) override;
    // Moves a later block with the same thread name and number behind each block unless it
    // overlaps a block in between; always true.
    bool combineEqualColours() override;
    // A null name changes nothing.
    void setName(const char* name) override;
    // Moves, rotations and mirrors map the stitches (and the source blocks); a resize maps the
    // stitches and multiplies the size factors, the source blocks keep the unresized geometry.
    // Factors must be above 0. A design without owner strips only its own blocks.
    void applyTransformation(const UEPI::CTransformation& transformation) override;

    virtual void reservedHook(int32_t value) { (void)value; }
    // A plain design with a new id and copies of the blocks, source blocks, factors, parameters
    // and name; null when it cannot be made.
    virtual CDesign* clone();
    // A null thread releases the worker.
    virtual void setWorkerThread(OMThread* thread);
    // Reads stitch tokens into this (cleared) design from the running position, which it
    // updates; returns the design reading must go on in (split off at a separator), or null.
    virtual CDesign* parseStitchStream(SERI::IInputStreamer& stream, int& x, int& y);

    // Reads the design and every design split off behind it.
    void read(SERI::IInputStreamer& stream) override;
    const char* getName() const override { return "CDesign"; }
    // Designs are written by their combined design: a broken invariant.
    void write(SERI::IOutputStreamer& stream) override;
    // A design's own files are its stitch files, "*.exp" in any letter case.
    bool isDataFile(const std::string& baseName) const override;

    // Applies INF thread data to the blocks of this design and of the designs chained behind
    // it, record i to block i. Nothing is trusted: every offset and length is checked against
    // the end of the array, a record shorter than its fixed 11 bytes or a name or brand without
    // its NUL inside the array ends reading, and names and brands outside 1 to 79 characters
    // are skipped.
    void setupThreadDataFromINFData(const BTI::CByteArray& data);
    // The block at that 0-based place over this design and the designs chained behind it.
    CStopLayer* getStopLayerAt(int index);
    void invalidateExtents();
    // A copy of the whole chain; null for null.
    static CStopLayer* cloneLayerChain(CStopLayer* first);

    // Replaces the stitches by a recalculation's steps (code 1 jump, 2 colour change, else a
    // stitch), keeping the blocks' threads (colours, name, number, brand) one by one and the start
    // where the old one was; factors back to 1, parameters settled, source blocks gone. An empty
    // list only does that.
    void applyRecalculatedStitchData(const MSBI::CStitchListPtr& steps);
    CUepRecalculateStitchData* getWorker() const { return m_worker; }

    // What went wrong with the last read, empty when the stream was read as a whole.
    const std::string& getReadError() const { return m_readError; }
    // Whether the last read of this design, or of a design split off behind it, passed
    // kMaxStitchRecords: such a design is not to be used.
    bool isRefused() const;

    CDesign* getNext() const { return m_next; }
    void setNext(CDesign* next)
    {
        CStitchCoord::noteStructureChange();
        m_next = next;
    }
    UEPI::IDesign* getOwner() const { return m_owner; }
    void setOwner(UEPI::IDesign* owner) { m_owner = owner; }
    CStopLayer* getFirstLayer() const { return m_firstLayer; }
    void setFirstLayer(CStopLayer* first)
    {
        CStitchCoord::noteStructureChange();
        m_firstLayer = first;
    }
    CStopLayer* getSourceLayers() const { return m_sourceLayers; }
    OMThread* getWorkerThread() const { return m_workerThread; }
    double getScaleX() const { return m_scaleX; }
    double getScaleY() const { return m_scaleY; }
    const UEPI::CRecalculationParameters& getRecalculationParameters() const
    {
        return m_recalculationParameters;
    }

protected:
    // Before a read: no error, not refused.
    void clearReadError()
    {
        m_readError.clear();
        m_refused = false;
    }
    // Records and reports a fault of the stream being read.
    void setReadError(const char* kind, int offset, const std::string& what);
    // Counts one record of the stream being read; false, with the design refused and the
    // read error reported, when it is one more than kMaxStitchRecords.
    bool countStreamRecord(const char* kind, int offset);
    static void deleteLayerChain(CStopLayer* first);

private:
    CDesign* m_next = nullptr;
    UEPI::IDesign* m_owner = nullptr;
    int m_id;
    UEPI::CRect m_stitchRect;
    UEPI::CRect m_fullRect;
    std::string m_name;
    double m_maxScale = 1.21;
    double m_minScale = 0.9;
    double m_scaleX = 1.0;
    double m_scaleY = 1.0;
    UEPI::CRecalculationParameters m_recalculationParameters;
    OMThread* m_workerThread;
    CStopLayer* m_firstLayer = nullptr;
    CRecalculateStitchDataProgressCB* m_progressCallback = nullptr;
    CStopLayer* m_sourceLayers = nullptr;
    CUepRecalculateStitchData* m_worker = nullptr;
    std::string m_readError;
    // Records of the stream read so far, those of the designs split off before this one
    // counted; whether the stream passed the bound.
    int32_t m_streamRecords = 0;
    bool m_refused = false;
};

} // namespace UEPExp
