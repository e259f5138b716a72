#include "embroidery/UEPExp/CUepRecalculateStitchData.h"

#include "embroidery/UEPExp/CRecalculationService.h"

#include "embroidery/UEPI/IStitchIterator.h"
#include "embroidery/UEPI/IUepProgressCB.h"
#include "runtime/MSBI/CMsgEbyRecalculateStitchDataAbort.h"
#include "runtime/MSBI/CMsgEbyRecalculateStitchDataProgress.h"
#include "runtime/MSBI/CMsgEbyRecalculateStitchDataResult.h"
#include "runtime/MSBI/IMsgBus.h"
#include "runtime/MSBI/IMsgBusMGR.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <vector>

namespace UEPExp
{

namespace
{

std::atomic<int> s_nextJobId{1};
std::atomic<MSBI::CMsgEbyRecalculateStitchData*> s_pendingBatch{nullptr};

// Once the bus has ended (the machine's teardown) nobody runs a job any more.
bool busRuns()
{
    return MSBI::IMsgBusMGR::findMsgBus() != nullptr;
}

} // namespace

CUepRecalculateStitchData::CUepRecalculateStitchData(OMThread* thread) : MSBI::CMsgBusClient(thread)
{
}

MSBI::CMsgEbyRecalculateStitchData* CUepRecalculateStitchData::getPendingBatch()
{
    return s_pendingBatch.load();
}

void CUepRecalculateStitchData::setPendingBatch(MSBI::CMsgEbyRecalculateStitchData* batch)
{
    s_pendingBatch.store(batch);
}

void CUepRecalculateStitchData::sendOnBus(MSBI::IMsg* message)
{
    MSBI::IMsgBusMGR* manager = MSBI::IMsgBusMGR::getInstance();
    MSBI::IMsgBus* bus = manager != nullptr ? manager->getMsgBus() : nullptr;
    TCSI_ASSERT(bus != nullptr);
    // The machine's service, when wanted, is there for what goes out, even if the worker
    // thread was handed over before the bus existed.
    CRecalculationService::startIfWanted();
    bus->sendMsg(message);
}

UEPI::IUepStopWorkCB*
CUepRecalculateStitchData::start(UEPI::IStitchIterator& stitches, float scaleX, float scaleY,
                                 const UEPI::CRecalculationParameters& parameters,
                                 UEPI::IUepProgressCB* callback)
{
    m_result.reset();
    if (!m_registeredWorker)
    {
        setSubscription(MSBI::CMsgEbyRecalculateStitchDataResult::ID, true);
        setSubscription(MSBI::CMsgEbyRecalculateStitchDataProgress::ID, true);
        TCSI_ASSERT(startBehavior());
        m_registeredWorker = true;
        registerAtMsgBus(1);
    }
    stopWork();
    const int jobId = s_nextJobId.fetch_add(1);
    m_progressCallback = callback;
    m_jobId.store(jobId);

    // The array holds exactly the steps the walk hands out (long moves come in several).
    std::vector<MSBI::CStitchStepArray::SStep> steps;
    char dx = 0;
    char dy = 0;
    int function = 0;
    while (stitches.nextWithInfo(dx, dy, function))
        steps.push_back(
            {static_cast<int8_t>(dx), static_cast<int8_t>(dy), static_cast<uint8_t>(function)});
    MSBI::CStitchListPtr array(new MSBI::CStitchStepArray(static_cast<int>(steps.size())));
    for (std::size_t i = 0; i < steps.size(); ++i)
        array->setStep(static_cast<int>(i), steps[i].dx, steps[i].dy, steps[i].function);

    using CRequest = MSBI::CMsgEbyRecalculateStitchData::CRequest;
    const float value = parameters.valueEnabled ? parameters.value : 0.0f;
    auto* request = new CRequest(jobId, array, {scaleX, scaleY}, {value, parameters.factor});
    if (MSBI::CMsgEbyRecalculateStitchData* batch = getPendingBatch())
        batch->addRequest(request);
    else
    {
        auto* message = new MSBI::CMsgEbyRecalculateStitchData;
        message->addRequest(request);
        sendOnBus(message);
    }
    return this;
}

void CUepRecalculateStitchData::stopWork()
{
    const int jobId = m_jobId.load();
    if (jobId == 0)
        return;
    if (busRuns())
        sendOnBus(new MSBI::CMsgEbyRecalculateStitchDataAbort(jobId));
    UEPI::IUepProgressCB* callback = m_progressCallback;
    m_progressCallback = nullptr;
    m_result.reset();
    m_jobId.store(0);
    if (callback != nullptr)
        callback->finished(false);
}

void CUepRecalculateStitchData::takeResult(MSBI::CStitchListPtr& out)
{
    out = m_result;
    m_result.reset();
}

void CUepRecalculateStitchData::releaseWorker()
{
    if (!m_registeredWorker)
    {
        delete this;
        return;
    }
    stopWork();
    if (!busRuns())
    {
        // The bus ended and dropped its handlers: nothing reaches the worker any more, and
        // deleting it drops what still waits on its thread.
        m_registeredWorker = false;
        delete this;
        return;
    }
    m_registeredWorker = false;
    // The bus answers through onUnsubscribed, which ends the behaviour; nothing of this worker
    // may be touched after the call.
    unregisterFromMsgBus();
}

void CUepRecalculateStitchData::onUnsubscribed(bool found)
{
    (void)found;
    TCSI_ASSERT(!m_registeredWorker);
    terminate();
}

bool CUepRecalculateStitchData::accepts(const MSBI::IMsg& message) const
{
    const int jobId = m_jobId.load();
    if (const auto* result =
            dynamic_cast<const MSBI::CMsgEbyRecalculateStitchDataResult*>(&message))
        return jobId != 0 && result->getJobId() == jobId;
    if (const auto* progress =
            dynamic_cast<const MSBI::CMsgEbyRecalculateStitchDataProgress*>(&message))
        return jobId != 0 && progress->getJobId() == jobId;
    return false;
}

void CUepRecalculateStitchData::handle(MSBI::CMsgEbyRecalculateStitchDataProgress& message)
{
    if (message.getJobId() == m_jobId.load() && m_progressCallback != nullptr)
        m_progressCallback->progress(message.getProgress());
}

void CUepRecalculateStitchData::handle(MSBI::CMsgEbyRecalculateStitchDataResult& message)
{
    if (message.getJobId() != m_jobId.load() || m_jobId.load() == 0)
        return;
    m_result = message.getStitches();
    UEPI::IUepProgressCB* callback = m_progressCallback;
    m_progressCallback = nullptr;
    m_jobId.store(0);
    if (callback != nullptr)
        callback->finished(true);
    m_result.reset();
}

} // namespace UEPExp
