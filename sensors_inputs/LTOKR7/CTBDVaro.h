// The thread-break detector that weighs the bobbin's increments against the thread the fabric
// travel needs ("VarosThreadBreakDetector"). Its rolling buffer learns how many increments one
// millimetre of thread gives and keeps, per stitch, the increments that the stitch's thread
// length explains (AdjInc): increments beyond that go into a pool (InPool) from which later
// stitches with too few increments are topped up, so that a bobbin that turns in jerks is not
// taken for a stopped one. Once more than half the buffer is filled, a break is a thread length
// of at least ObservingThreadMm over which the adjusted increments stay below
// IncrementThreshold and whose three newest stitches got no adjusted increment at all.
//
// While somebody subscribes to TR_LTO_INCREMENTS or TR_LTO_ADJ_INCREMENTS, every stitch
// publishes the buffer's Inc and AdjInc values, oldest first, for diagnostics.
//
// Everything runs on the lower-thread subsystem's thread.
#pragma once

#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "sensors_inputs/LTOKR7/IThreadBreakDetector.h"

#include <array>
#include <cstdint>
#include <vector>

namespace LTOKR7
{

class CTBDVaro : public IThreadBreakDetector
{
public:
    static constexpr const char* className = "VarosThreadBreakDetector";

    class CRollingBuffer : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender
    {
    public:
        static constexpr uint32_t CAPACITY = 60;

        struct SEntry
        {
            float AdjInc = 0.0f;
            float AvIncPerThreadMm = 0.0f;
            int32_t Inc = 0;
            float InPool = 0.0f;
            float ThreadMm = 0.0f;
        };

        // Adds one stitch: its thread length and increments.
        void add(float threadMm, int32_t increments);
        uint32_t count() const { return m_full ? m_capacity : m_index; }
        uint32_t capacity() const { return m_capacity; }
        void reset();
        // Walks back from the newest entry until at least two entries are taken and their
        // thread reaches length; length becomes the thread covered, adjustedIncrements the
        // AdjInc summed over the walk (truncated toward zero).
        void sumBack(float& length, int32_t& adjustedIncrements) const;
        // AdjInc of the n newest entries.
        float sumLast(int n) const;

        // The entry written back steps ago (0: the newest).
        const SEntry& newest(uint32_t back) const;
        float getInPool() const { return m_inPool; }
        float getAvIncPerThreadMm() const { return m_avIncPerThreadMm; }

    private:
        void publish();

        std::array<SEntry, CAPACITY> m_entries{};
        float m_avIncPerThreadMm = 1.5f;
        uint32_t m_index = 0;
        uint32_t m_capacity = CAPACITY;
        bool m_full = false;
        float m_inPool = 30.0f;
        int32_t m_sumInc = 0;
        float m_sumThreadMm = 0.0f;
        // The published lists, kept between stitches.
        std::vector<double> m_incList;
        std::vector<double> m_adjIncList;
    };

    const char* getName() const override { return className; }
    void serializeAttributes(SERI::ISerContext& context) override;

    void reset() override { m_buffer.reset(); }
    bool detect(int32_t increments, float deltaXMm, float deltaYMm, bool needleBarDeclutched,
                bool ignore) override;

    void setObservingThreadMm(int32_t mm) { m_observingThreadMm = mm; }
    void setIncrementThreshold(int32_t threshold) { m_incrementThreshold = threshold; }
    int32_t getObservingThreadMm() const { return m_observingThreadMm; }
    int32_t getIncrementThreshold() const { return m_incrementThreshold; }
    const CRollingBuffer& getBuffer() const { return m_buffer; }

private:
    float m_accX = 0.0f;
    float m_accY = 0.0f;
    int32_t m_accIncrements = 0;
    int32_t m_incrementThreshold = 0;
    int32_t m_observingThreadMm = 0;
    CRollingBuffer m_buffer;
};

} // namespace LTOKR7
