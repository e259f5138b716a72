// The machine's own stitch-data recalculation service: a bus client for recalculation
// requests on a thread of its own. Each request of a batch is answered with one progress
// message and one result: the steps resized by the request's scale x and y (the absolute
// positions from the first one are multiplied and rounded, the moves split again into steps of
// at most 127 units per axis, jumps on the parts, the step's own function on the last part;
// the end mark is not a step and is left out). A job whose abort message the bus delivered
// before the request was answered gets no answer. Value and factor are carried but do not
// change the stitches. Wanted once the user interface hands the design provider a worker
// thread; it starts then when the bus exists, else before the first request goes out on the
// bus, so neither order of the two leaves a request unanswered. Stopped at teardown.
#pragma once

#include "runtime/MSBI/CMsgBusClient.h"
#include "runtime/MSBI/CMsgEbyRecalculateStitchData.h"
#include "runtime/MSBI/CStitchStepArray.h"

#include <memory>
#include <mutex>
#include <set>

class OMThread;

namespace UEPExp
{

class CRecalculationService : public MSBI::CMsgBusClient
{
public:
    // Makes the service on its own thread and registers it at the bus, once; nothing without a
    // bus.
    static void ensureRunning();
    // The service is wanted: starts it now when the bus exists, else at startIfWanted.
    static void want();
    // Starts the wanted service when it does not run yet (before a request is sent).
    static void startIfWanted();
    // Stops and deletes the service and its thread and forgets the wish; nothing runs after.
    static void shutdown();
    static bool isRunning();

    // The steps resized by (scaleX, scaleY), in steps of at most 127 units per axis.
    static MSBI::CStitchListPtr rescale(const MSBI::CStitchStepArray& steps, float scaleX,
                                        float scaleY);

    const char* getName() const override { return "CRecalculationService"; }
    // Aborts are noted at once, on the bus thread; requests go to the service's thread.
    void dispatchMsg(MSBI::IMsg& message) override;
    void handle(MSBI::CMsgEbyRecalculateStitchData& message) override;

private:
    explicit CRecalculationService(OMThread* thread);
    ~CRecalculationService() override = default;

    std::mutex m_abortedMutex;
    std::set<int> m_aborted;
};

} // namespace UEPExp
