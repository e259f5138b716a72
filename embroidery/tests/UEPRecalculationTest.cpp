// Moving, rotating and resizing designs and the stitch-data recalculation over the bus: the
// worker against a recording stand-in for the service (job numbers, aborts, foreign answers,
// its release through the bus), the resize band and the source blocks, the combined design's
// batch and merged progress on the virtual clock, a result applied to a design, and the
// machine's own service resizing a design end to end.
#include "embroidery/UEPExp/CCombinedDesign.h"
#include "embroidery/UEPExp/CRecalculationService.h"
#include "embroidery/UEPExp/CStitchIterator.h"
#include "embroidery/UEPExp/CUepRecalculateStitchData.h"
#include "embroidery/tests/UEPTestSupport.h"
#include "runtime/MSBI/CMsgEbyRecalculateStitchDataAbort.h"
#include "runtime/MSBI/CMsgEbyRecalculateStitchDataProgress.h"
#include "runtime/MSBI/CMsgEbyRecalculateStitchDataResult.h"
#include "runtime/tests/MSBTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <mutex>
#include <string>
#include <vector>

namespace UEPRecalculationTestSupport
{

using UEPExp::CCombinedDesign;
using UEPExp::CDesign;
using UEPExp::CStitchCoord;
using UEPExp::CStopLayer;
using UEPExp::CUepRecalculateStitchData;
using UEPTest::bytesOf;
using UEPTest::load;

// A run of stitches every 20 units from (0, 0) to (length, 0).
std::string runOf(int length)
{
    // One step for each started 20 units, so the run ends exactly at length only for multiples of
    // 20: runOf(100) is five steps.
    std::string bytes;
    for (int x = 0; x < length; x += 20)
        bytes += bytesOf({20, 0});
    return bytes;
}

// Scales about the origin, so a design that starts at (0, 0) keeps its start and only its far end
// moves.
UEPI::CTransformation resize(double factor)
{
    UEPI::CTransformation t;
    t.scale(factor, factor);
    return t;
}

// What a progress callback heard, in order; any thread.
class CRecordingCB : public UEPI::IUepProgressCB
{
public:
    void progress(int percent) override { add("progress " + std::to_string(percent)); }
    void finished(bool ok) override { add(ok ? "finished ok" : "finished failed"); }
    // Hands over the events and empties the list under one lock, so that no event is lost or seen
    // twice, and each check sees only what came since the one before.
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_events, {});
    }

private:
    void add(const std::string& event)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back(event);
    }
    std::mutex m_mutex;
    std::vector<std::string> m_events;
};

// A worker whose deletion the test sees, with the thread it happened on.
class CObservedWorker : public CUepRecalculateStitchData
{
public:
    // The worker keeps references to the two atomics, so they must outlive it; the tests declare
    // them before creating it.
    CObservedWorker(OMThread* thread, std::atomic<OMThread*>& deletedOn, std::atomic<int>& deleted)
        : CUepRecalculateStitchData(thread), m_deletedOn(deletedOn), m_deleted(deleted)
    {
    }

protected:
    // Protected, so a test cannot delete the worker itself and has to go through releaseWorker().
    ~CObservedWorker() override
    {
        // The thread is stored before the count goes up: whoever reads a count of 1 also finds the
        // thread that did it.
        m_deletedOn.store(OMThread::getCurrentThread());
        m_deleted.fetch_add(1);
    }

private:
    std::atomic<OMThread*>& m_deletedOn;
    std::atomic<int>& m_deleted;
};

// The bus with a stand-in for the recalculation service, which records requests and aborts,
// and a worker thread for the designs.
class UEPRecalculation : public MSBTest::CBusFixture
{
protected:
    void SetUp() override
    {
        CBusFixture::SetUp();
        worker = std::make_unique<MSGITest::CTestThread>("UEPWorker", 0);
        service = std::make_unique<MSBTest::CLogHandler>("service", log);
        service->setSubscription(MSBI::CMsgEbyRecalculateStitchData::ID, true);
        service->setSubscription(MSBI::CMsgEbyRecalculateStitchDataAbort::ID, true);
        service->onMessage = [this](MSBI::IMsg& message) {
            std::lock_guard<std::mutex> lock(mutex);
            if (auto* abort = dynamic_cast<MSBI::CMsgEbyRecalculateStitchDataAbort*>(&message))
            {
                seen.push_back("abort " + std::to_string(abort->getJobId()));
                return;
            }
            // Only two message types are subscribed, so what is not an abort has to be a request;
            // another type would make this reference cast throw.
            auto& batch = dynamic_cast<MSBI::CMsgEbyRecalculateStitchData&>(message);
            std::string text = "request";
            for (auto it = batch.begin(); it != batch.end(); ++it)
            {
                text += " " + std::to_string((*it)->getJobId());
                // Requests are copied by value, so a test can look at them after the message has
                // been handled.
                requests.push_back(**it);
            }
            seen.push_back(text);
        };
        registerHandler(*service);
    }

    void TearDown() override
    {
        OXF::waitAllIdle();
        if (service->isRegistered())
            service->unregisterFromMsgBus();
        worker.reset();
        CBusFixture::TearDown();
    }

    std::vector<std::string> takeSeen()
    {
        // The wait has to come before the lock: the handler takes the same mutex, and holding it
        // here while a message is pending would leave both sides waiting.
        OXF::waitAllIdle();
        std::lock_guard<std::mutex> lock(mutex);
        return std::exchange(seen, {});
    }

    // Waits until the answer has been worked through, so the checks can follow directly. It does
    // not move the virtual clock, so it does not suit an answer after which a thread pauses on
    // that clock.
    void answer(MSBI::IMsg* message)
    {
        bus().sendMsg(message);
        OXF::waitAllIdle();
    }

    // The array is made as long as the list, and an empty list gives a result without steps.
    static MSBI::CStitchListPtr steps(std::initializer_list<MSBI::CStitchStepArray::SStep> list)
    {
        MSBI::CStitchListPtr array(new MSBI::CStitchStepArray(static_cast<int>(list.size())));
        int i = 0;
        for (const auto& s : list)
            array->setStep(i++, s.dx, s.dy, s.function);
        return array;
    }

    MSBTest::CBusLog log;
    std::unique_ptr<MSBTest::CLogHandler> service;
    std::unique_ptr<MSGITest::CTestThread> worker;
    std::mutex mutex;
    std::vector<std::string> seen;
    // Unlike seen, this list is not emptied by takeSeen(): requests[0] stays the first request of
    // the whole test.
    std::vector<MSBI::CMsgEbyRecalculateStitchData::CRequest> requests;
};

// ---------------------------------------------------------------------------------------------
// The worker

TEST_F(UEPRecalculation, ANewJobEndsTheRunningOneAndForeignAnswersChangeNothing)
{
    std::atomic<OMThread*> deletedOn{nullptr};
    std::atomic<int> deleted{0};
    auto* recalc = new CObservedWorker(worker->get(), deletedOn, deleted);
    CRecordingCB first;
    CRecordingCB second;

    // A block with a move of 300 units: the request carries the steps the walk hands out.
    CStopLayer block;
    block.setFirstNode(new CStitchCoord(0, 0, 0));
    block.getFirstNode()->next = new CStitchCoord(300, 0, 0);
    UEPExp::CStitchIterator it(&block);
    UEPI::CRecalculationParameters parameters;
    parameters.factor = 0.5f;
    // start() returns the worker as the handle to stop it by, and the job number is already set
    // when it returns.
    EXPECT_EQ(recalc->start(it, 1.5f, 2.0f, parameters, &first), recalc);
    const int job = recalc->getJobId();
    EXPECT_GT(job, 0);
    EXPECT_EQ(takeSeen(), std::vector<std::string>{"request " + std::to_string(job)});
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].getStitches()->getCount(), 4) << "three parts of the move and the end";
    EXPECT_EQ(requests[0].getTransformB().first, 1.5f);
    EXPECT_EQ(requests[0].getTransformB().second, 2.0f);
    // Only factor was set in the parameters; it travels as the second member, while the first
    // stays 0 as long as its value is not enabled.
    EXPECT_EQ(requests[0].getTransformA().first, 0.0f) << "the value is not enabled";
    EXPECT_EQ(requests[0].getTransformA().second, 0.5f);

    UEPExp::CStitchIterator again(&block);
    // Starting again while a job runs ends that job first. No wait stands between this call and
    // the check of the first callback, so start() itself must have told it.
    recalc->start(again, 1.0f, 1.0f, parameters, &second);
    EXPECT_EQ(first.take(), std::vector<std::string>{"finished failed"})
        << "told before the next request goes out";
    EXPECT_EQ(recalc->getJobId(), job + 1);
    EXPECT_EQ(takeSeen(), (std::vector<std::string>{"abort " + std::to_string(job),
                                                    "request " + std::to_string(job + 1)}));

    // Answers of the first job, or of a job nobody runs, are not taken.
    for (int foreign : {job, job + 7})
    {
        answer(new MSBI::CMsgEbyRecalculateStitchDataProgress(foreign, 10));
        answer(new MSBI::CMsgEbyRecalculateStitchDataResult(foreign, steps({{1, 1, 0}})));
    }
    EXPECT_TRUE(second.take().empty());
    EXPECT_EQ(recalc->getJobId(), job + 1);

    answer(new MSBI::CMsgEbyRecalculateStitchDataProgress(job + 1, 40));
    answer(new MSBI::CMsgEbyRecalculateStitchDataResult(job + 1, steps({{1, 1, 0}})));
    EXPECT_EQ(second.take(), (std::vector<std::string>{"progress 40", "finished ok"}));
    // A job number of 0 means that nothing is running; real ones start above it.
    EXPECT_EQ(recalc->getJobId(), 0);

    // Without a job, stopping sends nothing and tells nobody.
    recalc->stopWork();
    EXPECT_TRUE(takeSeen().empty());

    // A result without a callback still ends the job.
    UEPExp::CStitchIterator third(&block);
    recalc->start(third, 1.0f, 1.0f, parameters, nullptr);
    // Called for its wait and to drop the recorded request, so that the job is on its way before
    // it is answered.
    takeSeen();
    answer(new MSBI::CMsgEbyRecalculateStitchDataResult(recalc->getJobId(), steps({})));
    EXPECT_EQ(recalc->getJobId(), 0);

    // Released: the bus lets it go, and it is deleted on its own thread, not at once here.
    recalc->releaseWorker();
    OXF::waitAllIdle();
    EXPECT_EQ(deleted.load(), 1);
    EXPECT_EQ(deletedOn.load(), worker->get());
    // The worker is gone by now; only its address is compared with the handlers left on the bus.
    for (MSBI::IMsgHandler* handler : bus().getHandlers())
        EXPECT_NE(handler, static_cast<MSBI::IMsgHandler*>(recalc));
}

TEST_F(UEPRecalculation, AWorkerThatNeverRegisteredIsDeletedAtOnce)
{
    std::atomic<OMThread*> deletedOn{nullptr};
    std::atomic<int> deleted{0};
    auto* recalc = new CObservedWorker(worker->get(), deletedOn, deleted);
    // start() was never called, so there is no registration to undo and no abort to send. The
    // count is read without a wait, so the deletion must happen inside this call.
    recalc->releaseWorker();
    EXPECT_EQ(deleted.load(), 1);
    EXPECT_TRUE(takeSeen().empty());
}

TEST_F(UEPRecalculation, AfterTheBusHasEndedAWorkerIsDeletedAtOnce)
{
    std::atomic<OMThread*> deletedOn{nullptr};
    std::atomic<int> deleted{0};
    auto* recalc = new CObservedWorker(worker->get(), deletedOn, deleted);
    CRecordingCB callback;
    CStopLayer block;
    block.setFirstNode(new CStitchCoord(0, 0, 0));
    UEPExp::CStitchIterator it(&block);
    recalc->start(it, 2.0f, 2.0f, UEPI::CRecalculationParameters(), &callback);
    takeSeen();
    service->unregisterFromMsgBus();
    onBusThread([this] { m_manager->doTerminate(); });
    // A job is still running here. With no bus left to let the worker go, it is deleted inside the
    // call, but its callback must still hear that the job failed.
    recalc->releaseWorker();
    EXPECT_EQ(deleted.load(), 1);
    EXPECT_EQ(callback.take(), std::vector<std::string>{"finished failed"});
}

// ---------------------------------------------------------------------------------------------
// Transformations of designs

TEST(UEPTransformation, TheResizeBandNeedsNoRecalculation)
{
    OSSWin32::COSServiceMGR::installDefault();
    struct Case
    {
        std::vector<double> factors;
        bool needed;
    };
    // Judged by the product of the factors: 1.5 and then 1 / 1.5 is back at the old size and needs
    // nothing. As doubles, 1.1 * 1.1 is 1.2100000000000002, a hair above the single 1.21, and the
    // two cases expect different answers.
    for (const Case& c : {Case{{1.2}, false}, Case{{1.21}, false}, Case{{1.1, 1.1}, true},
                          Case{{0.9}, false}, Case{{0.89}, true}, Case{{1.5, 1 / 1.5}, false}})
    {
        SCOPED_TRACE(c.factors.front());
        CCombinedDesign combined;
        CDesign* design = load(combined, runOf(100));
        for (double f : c.factors)
            design->applyTransformation(resize(f));
        EXPECT_EQ(design->needsRecalculation(), c.needed);
    }
}

TEST(UEPTransformation, SourceBlocksFollowMovesAndRotationsButNotResizes)
{
    OSSWin32::COSServiceMGR::installDefault();
    CCombinedDesign combined;
    CDesign* design = load(combined, bytesOf({100, 0}));
    // Source blocks exist only from the first resize on; until then the stitches themselves are
    // the unscaled ones.
    EXPECT_EQ(design->getSourceLayers(), nullptr);
    design->applyTransformation(resize(2.0));
    ASSERT_NE(design->getSourceLayers(), nullptr);
    // The node is held through all the steps below, so moves and rotations must change the source
    // in place and not build it anew.
    CStitchCoord* source = design->getSourceLayers()->getFirstNode()->next;
    EXPECT_EQ(source->x, 100.0f);
    EXPECT_EQ(design->getFirstLayer()->getFirstNode()->next->x, 200.0f);

    UEPI::CTransformation move;
    move.translate(10, 5);
    design->applyTransformation(move);
    EXPECT_EQ(source->x, 110.0f);
    EXPECT_EQ(source->y, 5.0f);

    UEPI::CTransformation turn;
    turn.rotate(0, 0, 90);
    // The quarter turn about the origin takes (x, y) to (-y, x), so (110, 5) becomes (-5, 110).
    design->applyTransformation(turn);
    EXPECT_NEAR(source->x, -5.0f, 1e-3);
    EXPECT_NEAR(source->y, 110.0f, 1e-3);

    design->applyTransformation(resize(1.5));
    EXPECT_NEAR(source->x, -5.0f, 1e-3) << "a second resize leaves the source as it was";
    // The factors multiply, 2.0 * 1.5, while the source keeps the size from before the first
    // resize.
    EXPECT_DOUBLE_EQ(design->getScaleX(), 3.0);
}

TEST(UEPTransformation, ARotationRebuildsTheStitchRectangle)
{
    OSSWin32::COSServiceMGR::installDefault();
    CCombinedDesign combined;
    CDesign* design = load(combined, runOf(200));
    UEPI::CTransformation turn;
    turn.rotate(0, 0, 90);
    design->applyTransformation(turn);
    UEPI::CRect r;
    design->getBoundingRect(r, true);
    // The rectangle counts both ends, so a line without any width still measures 1. A rectangle
    // kept from before the turn would be about 200 wide.
    EXPECT_EQ(r.width(), 1) << "a vertical line";
    EXPECT_GE(r.height(), 200);
}

// ---------------------------------------------------------------------------------------------
// Results applied

TEST(UEPTransformation, AResultReplacesTheStitchesWhereTheOldOnesStarted)
{
    OSSWin32::COSServiceMGR::installDefault();
    CCombinedDesign combined;
    // Two blocks named by the test, the design moved to (100, 50) and resized.
    CDesign* design = load(combined, bytesOf({10, 0, 0x80, 0x01, 0, 0, 10, 0}));
    design->getFirstLayer()->setName("Poppy");
    design->getFirstLayer()->setNumber("1147");
    design->getFirstLayer()->getNext()->setName("Navy");
    design->applyTransformation(resize(2.0));
    UEPI::CTransformation move;
    move.translate(100, 50);
    design->applyTransformation(move);

    // The result starts with a colour change and holds three blocks.
    MSBI::CStitchListPtr result(new MSBI::CStitchStepArray(5));
    // Two stops make three blocks out of these steps, one more than the design had before, so the
    // last block finds no old one to take its name from.
    result->setStep(0, 0, 0, UEPI::eFunction_Stop);
    result->setStep(1, 20, 0, UEPI::eFunction_Design);
    result->setStep(2, 0, 0, UEPI::eFunction_Stop);
    result->setStep(3, 20, 0, UEPI::eFunction_Design);
    result->setStep(4, 0, 10, UEPI::eFunction_Jump);
    design->applyRecalculatedStitchData(result);

    std::vector<std::string> blocks;
    for (CStopLayer* l = design->getFirstLayer(); l != nullptr; l = l->getNext())
        blocks.push_back(std::string(l->getName()) + "/" + l->getNumber() + "/" +
                         std::to_string(l->getColor3()));
    // Names and numbers pass over by position. The second block keeps its name with an empty
    // number, and the third gets the default name.
    EXPECT_EQ(blocks, (std::vector<std::string>{"Poppy/1147/255", "Navy//60", "Default//120"}));
    EXPECT_EQ(design->getFirstLayer()->getFirstNode()->x, 100.0f);
    EXPECT_EQ(design->getFirstLayer()->getFirstNode()->y, 50.0f);
    EXPECT_EQ(design->getSourceLayers(), nullptr);
    // The new stitches count as full size: with the source gone and the scale back at 1, the next
    // resize is measured from them.
    EXPECT_DOUBLE_EQ(design->getScaleX(), 1.0);
    EXPECT_FALSE(design->needsRecalculation());
    // Two steps of 20 from the start at x = 100; the closing jump moves only in y.
    EXPECT_EQ(UEPExp::CStitchIterator(design->getFirstLayer()).lastNode()->x, 140.0f);
}

// ---------------------------------------------------------------------------------------------
// The combined design's recalculation

TEST_F(UEPRecalculation, TwoDesignsShareTheProgressAndFinishOnce)
{
    CCombinedDesign combined;
    combined.setWorkerThread(worker->get());
    CRecordingCB client;
    // With nothing to recalculate there is nothing to stop, hence the null return, yet the client
    // still hears that it finished, and does so before the call returns.
    EXPECT_EQ(combined.recalculateStitchData(&client), nullptr);
    EXPECT_EQ(client.take(), std::vector<std::string>{"finished ok"}) << "nothing needed it";

    load(combined, runOf(100));
    load(combined, runOf(60));
    load(combined, runOf(40)); // not resized: no request
    combined.getDesign(0)->applyTransformation(resize(1.5));
    combined.getDesign(1)->applyTransformation(resize(1.5));
    EXPECT_EQ(combined.recalculateStitchData(&client), &combined);
    const std::vector<std::string> sent = takeSeen();
    ASSERT_EQ(sent.size(), 1u) << "one batch";
    ASSERT_EQ(requests.size(), 2u);
    const int first = requests[0].getJobId();
    const int second = requests[1].getJobId();
    EXPECT_EQ(sent[0], "request " + std::to_string(first) + " " + std::to_string(second));

    answer(new MSBI::CMsgEbyRecalculateStitchDataProgress(first, 50));
    answer(new MSBI::CMsgEbyRecalculateStitchDataResult(first, steps({{30, 0, 0}})));
    answer(new MSBI::CMsgEbyRecalculateStitchDataProgress(second, 50));
    // The progress is the mean of both jobs: (50 + 0) / 2 = 25, then (100 + 50) / 2 = 75. The
    // first result counts as 100 but sends no progress of its own, and no finished goes out while
    // the second job is open.
    EXPECT_EQ(client.take(), (std::vector<std::string>{"progress 25", "progress 75"}));
    EXPECT_FALSE(combined.getDesign(0)->needsRecalculation()) << "the result was applied";
    // Sent without answer(), whose wait would not move the clock that the worker's thread then
    // pauses on.
    bus().sendMsg(new MSBI::CMsgEbyRecalculateStitchDataResult(second, steps({{30, 0, 0}})));
    // The worker's thread pauses after the last finished: the virtual clock moves it on.
    OXF::stepMs(600);
    EXPECT_EQ(client.take(), std::vector<std::string>{"finished ok"});
    EXPECT_FALSE(combined.getDesign(1)->needsRecalculation());
    // Takes the worker's thread out of the combined design before TearDown destroys that thread.
    combined.setWorkerThread(nullptr);
}

TEST_F(UEPRecalculation, StoppingTheCombinedDesignFinishesOnceAsFailed)
{
    CCombinedDesign combined;
    combined.setWorkerThread(worker->get());
    load(combined, runOf(100));
    load(combined, runOf(100));
    combined.getDesign(0)->applyTransformation(resize(2.0));
    combined.getDesign(1)->applyTransformation(resize(2.0));
    CRecordingCB client;
    UEPI::IUepStopWorkCB* stop = combined.recalculateStitchData(&client);
    ASSERT_NE(stop, nullptr);
    takeSeen();
    const int first = requests[0].getJobId();
    // The first job is done before the stop, so the stop has only the second one left to abort.
    answer(new MSBI::CMsgEbyRecalculateStitchDataResult(first, steps({{30, 0, 0}})));
    // Stopped from a user interface thread of its own: that thread pauses after the last
    // finished, while the test moves the virtual clock.
    MSGITest::CTestThread ui("UEPUserInterface", 0);
    ui.post([stop] { stop->stopWork(); });
    OXF::stepMs(600);
    // A single failure is reported for the whole batch, although one design already has its
    // result.
    EXPECT_EQ(client.take(), std::vector<std::string>{"finished failed"});
    EXPECT_EQ(takeSeen(), std::vector<std::string>{"abort " + std::to_string(first + 1)});
    EXPECT_TRUE(combined.getDesign(1)->needsRecalculation()) << "kept for a later try";
    combined.setWorkerThread(nullptr);
}

TEST(UEPStitchStepArrayDeathTest, AnIndexAtOrPastTheCountIsABrokenInvariant)
{
    // The threadsafe style runs the test program afresh for each death check instead of going on
    // in a forked copy, which matters once other threads may exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    OSSWin32::COSServiceMGR::installDefault();
    MSBI::CStitchListPtr steps(new MSBI::CStitchStepArray(2));
    // The last valid index of two, with the smallest and largest value that a signed byte can
    // hold.
    steps->setStep(1, -128, 127, 4);
    EXPECT_EQ(steps->getStep(1).dx, -128);
    EXPECT_EQ(steps->getStep(1).function, 4);
    MSBI::CStitchListPtr shared = steps; // one array, counted
    EXPECT_EQ(shared.get(), steps.get());
    // The pattern contains the source file's name and the text of the condition, so rewording that
    // check breaks this test. Index 2 equals the count and is the first one too far.
    EXPECT_DEATH(steps->setStep(2, 0, 0, 0),
                 "CStitchStepArray\\.cpp:[0-9]+\\) index >= 0 && index < getCount\\(\\)");
    EXPECT_DEATH(steps->getStep(-1),
                 "CStitchStepArray\\.cpp:[0-9]+\\) index >= 0 && index < getCount\\(\\)");
}

// ---------------------------------------------------------------------------------------------
// The machine's own service

TEST(UEPRecalculationService, StepsAreResizedFromTheStartAndSplitToFitAByte)
{
    OSSWin32::COSServiceMGR::installDefault();
    MSBI::CStitchListPtr in(new MSBI::CStitchStepArray(5));
    in->setStep(0, 10, 0, UEPI::eFunction_Design);
    in->setStep(1, 100, -20, UEPI::eFunction_Design);
    in->setStep(2, 0, 0, UEPI::eFunction_Stop);
    in->setStep(3, 5, 5, UEPI::eFunction_Jump);
    in->setStep(4, 0, 0, UEPI::eFunction_EndOfData);
    // Positions are scaled and rounded, not single steps, so rounding errors do not add up: the
    // jump's dy is -23 - (-30) = 7, where 5 * 1.5 on its own would be 7.5. The step of 200 exceeds
    // a signed byte and becomes two of 100, the first of them a jump. The end of data is not
    // passed on.
    MSBI::CStitchListPtr out = UEPExp::CRecalculationService::rescale(*in, 2.0f, 1.5f);
    std::vector<std::string> got;
    for (int i = 0; i < out->getCount(); ++i)
    {
        const auto& s = out->getStep(i);
        got.push_back(std::to_string(s.dx) + "," + std::to_string(s.dy) + "," +
                      std::to_string(s.function));
    }
    // (20, 0), then (220, -30) in two parts, the colour change in place, (230, -22.5 rounded to
    // -23).
    EXPECT_EQ(got,
              (std::vector<std::string>{"20,0,0", "100,-15,1", "100,-15,0", "0,0,2", "10,7,1"}));
}

TEST_F(UEPRecalculation, OurServiceResizesADesignByOneAndAHalf)
{
    UEPExp::CRecalculationService::ensureRunning(); // the stand-in only records
    CCombinedDesign combined;
    combined.setWorkerThread(worker->get());
    // The run is 400 wide, and the two steps added to it make the design 120 high, so both
    // directions are checked: 600 by 180 after the resize.
    CDesign* design = load(combined, runOf(400) + bytesOf({0, 100, -100, 20}));
    // All nodes: the new stitches begin with a jump where the old ones began with a stitch.
    UEPI::CRect before;
    design->getBoundingRect(before, false);
    design->applyTransformation(resize(1.5));
    CRecordingCB client;
    ASSERT_NE(combined.recalculateStitchData(&client), nullptr);
    // Moves the clock on past the pause after the last finished, which answers sent by hand need
    // as well.
    OXF::stepMs(600);
    EXPECT_EQ(client.take(), (std::vector<std::string>{"progress 100", "finished ok"}));
    EXPECT_FALSE(design->needsRecalculation());
    UEPI::CRect after;
    design->getBoundingRect(after, false);
    // One is taken off each side because the rectangle counts both ends; only the distance between
    // them grows by 1.5. The tolerance of one unit leaves room for rounding to whole steps.
    EXPECT_NEAR(after.width() - 1, (before.width() - 1) * 1.5, 1.0);
    EXPECT_NEAR(after.height() - 1, (before.height() - 1) * 1.5, 1.0);
    combined.setWorkerThread(nullptr);
    // The service is ended here, while the fixture's bus is still up; TearDown takes that down
    // afterwards.
    UEPExp::CRecalculationService::shutdown();
}

} // namespace UEPRecalculationTestSupport
