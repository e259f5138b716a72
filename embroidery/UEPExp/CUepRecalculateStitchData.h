// The worker that carries one design's stitch-data recalculation over the message bus: a bus
// client statechart (root and Listening) on the design's worker thread. start sends the
// design's source stitches as steps with the size factors and parameters (or appends them to
// the combined design's pending batch), progress and the result come back as bus messages
// that the worker takes on its own thread, and stopWork ends a job with an abort message.
//
// Threads: start, stopWork and releaseWorker run on the user interface's thread; accepts runs
// on the bus thread and reads the job number, which is atomic for it; progress and result run
// on the worker's thread. releaseWorker unregisters from the bus; the bus's answer ends the
// worker's behaviour, so the framework deletes it on its own thread and drops the events still
// queued for it there (it is never deleted on the bus thread behind those events' back).
#pragma once

#include "embroidery/UEPI/CRecalculationParameters.h"
#include "embroidery/UEPI/IUepStopWorkCB.h"
#include "runtime/MSBI/CMsgBusClient.h"
#include "runtime/MSBI/CMsgEbyRecalculateStitchData.h"
#include "runtime/MSBI/CStitchStepArray.h"

#include <atomic>

class OMThread;

namespace UEPI
{
class IStitchIterator;
class IUepProgressCB;
} // namespace UEPI

namespace UEPExp
{

class CUepRecalculateStitchData : public MSBI::CMsgBusClient, public UEPI::IUepStopWorkCB
{
public:
    explicit CUepRecalculateStitchData(OMThread* thread);
    CUepRecalculateStitchData(const CUepRecalculateStitchData&) = delete;
    CUepRecalculateStitchData& operator=(const CUepRecalculateStitchData&) = delete;

    // Registers at the bus when needed, ends a running job, and sends one request (job id,
    // the iterator's steps, value, factor, scale x and y) or appends it to the pending batch.
    // Returns the worker's stop handle.
    UEPI::IUepStopWorkCB* start(UEPI::IStitchIterator& stitches, float scaleX, float scaleY,
                                const UEPI::CRecalculationParameters& parameters,
                                UEPI::IUepProgressCB* callback);
    // Ends the running job: an abort message and finished(false). Nothing without a job.
    void stopWork() override;
    // Hands over the stored result and forgets it.
    void takeResult(MSBI::CStitchListPtr& out);
    // Ends the worker's life: unregistered from the bus, it is deleted on its own thread once
    // the bus has let it go; a worker that never registered, or whose bus has already ended
    // (designs deleted at teardown), is deleted at once. The caller must not touch it
    // afterwards.
    void releaseWorker();

    int getJobId() const { return m_jobId.load(); }
    bool isRegisteredWorker() const { return m_registeredWorker; }

    // The one batch being filled by a combined design, or null.
    static MSBI::CMsgEbyRecalculateStitchData* getPendingBatch();
    static void setPendingBatch(MSBI::CMsgEbyRecalculateStitchData* batch);
    // Sends on the machine's bus; a missing bus is a broken invariant.
    static void sendOnBus(MSBI::IMsg* message);

    const char* getName() const override { return "CUepRecalculateStitchData"; }
    // Results and progress of the running job only.
    bool accepts(const MSBI::IMsg& message) const override;
    void handle(MSBI::CMsgEbyRecalculateStitchDataProgress& message) override;
    void handle(MSBI::CMsgEbyRecalculateStitchDataResult& message) override;
    // The bus has let the worker go: its behaviour ends here.
    void onUnsubscribed(bool found) override;

protected:
    // Only the framework (after releaseWorker) or releaseWorker itself deletes a worker.
    ~CUepRecalculateStitchData() override = default;

private:
    bool m_registeredWorker = false;
    MSBI::CStitchListPtr m_result;
    std::atomic<int> m_jobId{0};
    UEPI::IUepProgressCB* m_progressCallback = nullptr;
};

} // namespace UEPExp
