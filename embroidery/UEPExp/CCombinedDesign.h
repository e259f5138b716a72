// Everything placed in the hoop: an ordered list of designs (chained through each design's next)
// that is itself a design. Designs come from catalog entries and streams (a DST design when the
// entry's name holds ".dst" in any case, EXP otherwise, colours from the entry's property 79),
// from stitch lists and as duplicates; they are removed by id, iterated, combined by colour and
// saved as one EXP stream whose designs are parted by a colour change and a separator. The
// combined design owns its designs. Adding, removing and combining keep the stitch data ready
// for the machine (moves that fit a byte, connected blocks, thread cuts flagged); the EXP writer
// takes its steps from the splitting walk, so loaded or transformed designs with long moves are
// written right without normalising first. Used on the user interface's thread.
#pragma once

#include "embroidery/UEPExp/CDesign.h"
#include "embroidery/UEPI/ICombinedDesign.h"
#include "embroidery/UEPI/IUepStopWorkCB.h"
#include "serialisation/SERI/ISerializable.h"

#include <vector>

class OMThread;

namespace UEPExp
{

class CLetteringDesign;

class CCombinedDesign : public UEPI::ICombinedDesign,
                        public SERI::ISerializable,
                        public UEPI::IUepStopWorkCB
{
public:
    // Merges the progress of the designs of one recalculation: each design contributes its
    // percentage to its share of the whole; the client hears finished once, false when any
    // design failed, and the worker's thread then pauses 500 ms. Deletes itself after the
    // last design has finished. Runs on the worker's thread.
    class CRecalculateStitchDataProgressCB : public UEPI::IUepProgressCB
    {
    public:
        static constexpr uint32_t kPauseMs = 500;

        // count must be above 0.
        CRecalculateStitchDataProgressCB(int count, UEPI::IUepProgressCB* client);
        void progress(int percent) override;
        void finished(bool ok) override;

        bool allOk = true;
        int remaining;
        int total;
        UEPI::IUepProgressCB* client;
    };

    CCombinedDesign() = default;
    ~CCombinedDesign() override;
    CCombinedDesign(const CCombinedDesign&) = delete;
    CCombinedDesign& operator=(const CCombinedDesign&) = delete;

    // Deletes every design.
    void clear() override;
    // The union over all designs; (0, 0, 0, 0) when there is none.
    UEPI::CRect& getBoundingRect(UEPI::CRect& out, bool stitchesOnly) override;
    // From the first design across all designs.
    UEPI::CIteratorAccess<UEPI::IStitchIterator> createStitchIterator() override;
    void setRecalculationParameters(const UEPI::CRecalculationParameters& parameters) override;
    int getId() override { return 0; }
    const char* getName() override { return nullptr; }
    // The sum over all designs.
    int getStitchCount() override;
    UEPI::ILetteringData* getLetteringData() override { return nullptr; }
    // Every colour block of every design in list order.
    UEPI::CIteratorAccess<UEPI::IStopLayerIterator> createStopLayerIterator() override;
    bool needsRecalculation() override { return true; }
    // Normalises all designs and sends the requests of every design that needs one as one
    // batch; finished(true) at once and null when none does, else its own stop handle.
    UEPI::IUepStopWorkCB* recalculateStitchData(UEPI::IUepProgressCB* callback) override;
    // Across all designs: blocks with equal threads (colours, name, number) are brought
    // together where no 50-unit piece of the path overlaps a block in between, merged, and the
    // whole list becomes one design. False when nothing could move (then nothing changed).
    bool combineEqualColours() override;
    uint64_t getStructureStamp() override { return CStitchCoord::structureStamp(); }
    void setName(const char*) override {}
    void applyTransformation(const UEPI::CTransformation& transformation) override;

    // A new design with one block of the iterator's stitches, its thread taken from the block
    // in front of it (else the one behind it); names and brands holding "Cut" are not taken.
    UEPI::IDesign* addDesignFromIterator(UEPI::CIteratorAccess<UEPI::IStitchIterator> stitches,
                                         int position) override;
    // id > 0: a clone of that design; id <= 0: one design with copies of every block of all.
    UEPI::IDesign* duplicateDesign(int id, int position) override;
    // An unknown id changes nothing.
    void removeDesign(int id) override;
    PARI::CParameterPtr getThreadList() override;
    UEPI::CIteratorAccess<UEPI::IDesignIterator> createDesignIterator() override;
    UEPI::IDesign* loadAndAddDesign(SERI::IInputStreamer* stream, PARI::IParameterSet* properties,
                                    int position) override;
    UEPI::IDesign* loadAndAddDesign(const RcHandle<SDDI::CDeviceCatalogReader>& reader,
                                    const RcHandle<PCC::CCatalogEntry>& entry,
                                    int position) override;
    // A lettering design read from a font; its characters come from property 145. Nothing is
    // normalised or flagged. A font refused for its size adds nothing (null).
    UEPI::IDesign* loadAndAddLetteringDesign(SERI::IInputStreamer* stream,
                                             PARI::IParameterSet* properties,
                                             int position) override;
    UEPI::IDesign* loadAndAddLetteringDesign(const RcHandle<SDDI::CDeviceCatalogReader>& reader,
                                             const RcHandle<PCC::CCatalogEntry>& entry,
                                             int position) override;
    void writeTo(SERI::IOutputStreamer& stream) override;
    bool writeTo(const RcHandle<SDDI::CDeviceCatalogWriter>& writer) override;

    virtual void reservedHook(int32_t value) { (void)value; }
    // Puts a chain of designs into the list: position <= -1 (or an empty list) in front, 0 at
    // the end, a design id behind that design (at the end when no design has it). A null chain
    // is a broken invariant.
    virtual void insertDesign(UEPI::IDesign* chain, int position);
    // Passes a changed thread on to every design.
    virtual void setWorkerThread(OMThread* thread);

    // Stops every recalculation the last recalculateStitchData started.
    void stopWork() override;

    // Reading a combined design is not supported: a broken invariant.
    void read(SERI::IInputStreamer& stream) override;
    const char* getName() const override { return "CDesign"; }
    // The EXP writer.
    void write(SERI::IOutputStreamer& stream) override;

    // Stitch-list preparation over all designs: moves split to fit a byte and blocks
    // connected; thread cuts flagged or cleared.
    void normalizeStitchData() override;
    void flagThreadCuts(bool enable);
    // Deletes the connecting and splitting jumps of all designs.
    void stripNonStitches();

    CDesign* getFirstDesign() const { return m_firstDesign; }
    OMThread* getWorkerThread() const { return m_workerThread; }

private:
    // The font's characters from a string property, when it is one.
    static void setSupportedCharacters(CLetteringDesign& design,
                                       const PARI::CParameterPtr& characters);
    // Reads a made design (and what splits off it) from the reader or stream, applies the
    // colour information and inserts it; deletes it and answers null when nothing was read or
    // the stream was refused for its size.
    UEPI::IDesign* addLoaded(CDesign* design, bool read, const PARI::CParameterPtr& colours,
                             int position);
    // Deletes the design and every design chained behind it.
    static void deleteDesignChain(CDesign* first);
    // The blocks (in design order), chained in that order of them: each block takes the blocks
    // of its thread that follow it in turn, their nodes behind its own.
    static void mergeInOrder(const std::vector<CStopLayer*>& layers, const std::vector<int>& order);

    OMThread* m_workerThread = nullptr;
    CDesign* m_firstDesign = nullptr;
    std::vector<UEPI::IUepStopWorkCB*> m_stopHandles;
};

} // namespace UEPExp
