// The machine's own stitch-data recalculation service: a bus client for recalculation
// requests on a thread of its own. Each request of a batch is answered with one progress
// message and one result: the steps resized by the request's scale x and y (the absolute
// positions from the first one are multiplied and rounded, the moves split again into steps of
// at most 127 units per axis, jumps on the parts, the step's own function on the last part;
// the end mark is not a step and is left out). A job whose abort message the bus delivered
// before the request was answered gets no answer. Value and factor are carried but do not
// change the stitches. Started once the bus exists (the design provider does it when the user
// interface hands it a worker thread), stopped at teardown.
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
    // Stops and deletes the service and its thread; nothing when none runs.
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
