/*
 * Runs one recalculation service on a thread of its own and answers its requests over the message
 * bus. The static functions guard the single instance with one mutex, so it is created at most
 * once at a time. Messages enter through dispatchMsg: aborts are recorded immediately, while
 * requests pass to the base class and reach handle, which checks the recorded aborts before
 * calling rescale. The set of aborted jobs is shared between threads and has its own mutex.
 */
#include "embroidery/UEPExp/CRecalculationService.h"

#include "embroidery/UEPI/EStitchFunction.h"
#include "platform/oxf/OMThread.h"
#include "runtime/MSBI/CMsgEbyRecalculateStitchDataAbort.h"
#include "runtime/MSBI/CMsgEbyRecalculateStitchDataProgress.h"
#include "runtime/MSBI/CMsgEbyRecalculateStitchDataResult.h"
#include "runtime/MSBI/IMsgBus.h"
#include "runtime/MSBI/IMsgBusMGR.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace UEPExp
{

namespace
{

std::mutex s_serviceMutex;
OMThread* s_serviceThread = nullptr;
CRecalculationService* s_service = nullptr;
bool s_wanted = false;

} // namespace

CRecalculationService::CRecalculationService(OMThread* thread) : MSBI::CMsgBusClient(thread)
{
    // shutdown deletes the service itself, so the framework must not delete it as well.
    setShouldDelete(false);
}

void CRecalculationService::want()
{
    {
        // The lock ends before ensureRunning, which takes the same non-recursive mutex; holding it
        // across the call would deadlock.
        std::lock_guard<std::mutex> lock(s_serviceMutex);
        s_wanted = true;
    }
    ensureRunning();
}

void CRecalculationService::startIfWanted()
{
    {
        std::lock_guard<std::mutex> lock(s_serviceMutex);
        if (!s_wanted)
            return;
    }
    ensureRunning();
}

void CRecalculationService::ensureRunning()
{
    std::lock_guard<std::mutex> lock(s_serviceMutex);
    if (s_service != nullptr || MSBI::IMsgBusMGR::findMsgBus() == nullptr)
        return;
    s_serviceThread = new OMThread("UEPRecalculation");
    TCSI_ASSERT(s_serviceThread->start());
    // Registration comes last, after the subscriptions are set and the behaviour has started.
    s_service = new CRecalculationService(s_serviceThread);
    s_service->setSubscription(MSBI::CMsgEbyRecalculateStitchData::ID, true);
    s_service->setSubscription(MSBI::CMsgEbyRecalculateStitchDataAbort::ID, true);
    TCSI_ASSERT(s_service->startBehavior());
    s_service->registerAtMsgBus(1);
}

void CRecalculationService::shutdown()
{
    std::lock_guard<std::mutex> lock(s_serviceMutex);
    // Forgetting the wish keeps a later startIfWanted from bringing the service back.
    s_wanted = false;
    if (s_service == nullptr)
        return;
    // While the bus lives it lets the service go; a bus already gone dropped its handlers.
    if (s_service->isRegistered() && MSBI::IMsgBusMGR::findMsgBus() != nullptr)
        s_service->unregisterFromMsgBus();
    // The thread goes first: its loop ends and the events still queued are dropped.
    delete s_serviceThread;
    s_serviceThread = nullptr;
    delete s_service;
    s_service = nullptr;
}

bool CRecalculationService::isRunning()
{
    std::lock_guard<std::mutex> lock(s_serviceMutex);
    return s_service != nullptr;
}

void CRecalculationService::dispatchMsg(MSBI::IMsg& message)
{
    // An abort bypasses the request queue, so it can overtake a request still waiting there.
    if (auto* abort = dynamic_cast<MSBI::CMsgEbyRecalculateStitchDataAbort*>(&message))
    {
        std::lock_guard<std::mutex> lock(m_abortedMutex);
        m_aborted.insert(abort->getJobId());
        return;
    }
    MSBI::CMsgBusClient::dispatchMsg(message);
}

void CRecalculationService::handle(MSBI::CMsgEbyRecalculateStitchData& message)
{
    MSBI::IMsgBus* bus = MSBI::IMsgBusMGR::findMsgBus();
    if (bus == nullptr)
        return;
    for (auto it = message.begin(); it != message.end(); ++it)
    {
        const MSBI::CMsgEbyRecalculateStitchData::CRequest& request = **it;
        {
            std::lock_guard<std::mutex> lock(m_abortedMutex);
            // Erasing both tests for the abort and uses it up, so it suppresses one request with
            // that job number.
            if (m_aborted.erase(request.getJobId()) > 0)
                continue;
        }
        const MSBI::CStitchListPtr steps = request.getStitches();
        MSBI::CStitchListPtr result =
            steps.isNull()
                ? MSBI::CStitchListPtr(new MSBI::CStitchStepArray(0))
                : rescale(*steps, request.getTransformB().first, request.getTransformB().second);
        bus->sendMsg(new MSBI::CMsgEbyRecalculateStitchDataProgress(request.getJobId(), 100));
        bus->sendMsg(new MSBI::CMsgEbyRecalculateStitchDataResult(request.getJobId(), result));
    }
}

MSBI::CStitchListPtr CRecalculationService::rescale(const MSBI::CStitchStepArray& steps,
                                                    float scaleX, float scaleY)
{
    std::vector<MSBI::CStitchStepArray::SStep> out;
    int64_t x = 0;
    int64_t y = 0;
    int64_t doneX = 0;
    int64_t doneY = 0;
    for (int i = 0; i < steps.getCount(); ++i)
    {
        const MSBI::CStitchStepArray::SStep& step = steps.getStep(i);
        // Positions are summed before scaling, so rounding errors do not pile up. Three steps of 1
        // at scale 0.5 reach 1, 1 and 2; rounding each step alone would end at 3. An end mark's
        // movement still counts towards later positions.
        x += step.dx;
        y += step.dy;
        if (step.function == UEPI::eFunction_EndOfData)
            continue;
        const int64_t toX = std::llround(static_cast<double>(x) * scaleX);
        const int64_t toY = std::llround(static_cast<double>(y) * scaleY);
        const int64_t moveX = toX - doneX;
        const int64_t moveY = toY - doneY;
        // Rounds up: a move of 200 gives 326 / 127 = 2 parts. A move of zero still gives one part,
        // so the step's function is kept.
        const int64_t parts =
            std::max<int64_t>(1, (std::max(std::llabs(moveX), std::llabs(moveY)) + 126) / 127);
        for (int64_t part = 1; part <= parts; ++part)
        {
            // Differences of running totals make the parts add up exactly: -5 in two parts becomes
            // -2 and -3. No part exceeds 127 either way, so the casts to int8_t lose nothing.
            const int64_t partX = moveX * part / parts - moveX * (part - 1) / parts;
            const int64_t partY = moveY * part / parts - moveY * (part - 1) / parts;
            out.push_back(
                {static_cast<int8_t>(partX), static_cast<int8_t>(partY),
                 part == parts ? step.function : static_cast<uint8_t>(UEPI::eFunction_Jump)});
        }
        doneX = toX;
        doneY = toY;
    }
    // The array is sized at creation, and the number of steps is known only after splitting.
    MSBI::CStitchListPtr result(new MSBI::CStitchStepArray(static_cast<int>(out.size())));
    for (std::size_t i = 0; i < out.size(); ++i)
        result->setStep(static_cast<int>(i), out[i].dx, out[i].dy, out[i].function);
    return result;
}

} // namespace UEPExp
