// The facade fixture with the real message bus on its own thread, the machine's configuration
// read into the facade, the facade started, and a stitch manager whose bus operations are lines
// of the call log ("StitchManager.<operation> <arguments>"); its loadNewCombination loads for
// real, through the single-mode supplier. A screen hears the stitch snapshots on the bus
// thread, and a parameter screen on the panel thread hears the parameter-changed messages of
// the ids it is told.
#pragma once

#include "cmake/TestSourceRoot.h"
#include "persistence/SDDI/CDeviceCatalogReader.h"
#include "runtime/MSBI/CMsgSewStitchSnapShot.h"
#include "runtime/tests/MSBTestSupport.h"
#include "serialisation/SERI/CStringBufferReader.h"
#include "serialisation/SERI/CTextFileInput.h"
#include "serialisation/SERI/CTextFileOutput.h"
#include "serialisation/SERI/CXML2ObjStreamer.h"
#include "sewing_control/SWC/CSwcConfiguration.h"
#include "sewing_control/SWC/CSwcMsgBusClient.h"
#include "sewing_control/SWC/CSwcStitchSnapShot.h"
#include "sewing_control/SWC/SWCAccess.h"
#include "sewing_control/tests/SWCFacadeFixture.h"

#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace SWCTest
{

// The stitch records of a snapshot, one line per record, as the screen reads them.
inline Lines recordsOf(const MSBI::CSewCombinationStitches& stitches)
{
    Lines out;
    MSBI::CSewCombinationStitches::CPatternIterator patterns;
    // getFirstPattern only positions the iterator; getNextPattern fills the pointer and returns
    // false at the end, so empty stitches give no lines. The segment loop below works the same
    // way.
    stitches.getFirstPattern(patterns);
    for (MSBI::CSewPatternStitchesPtr pattern; stitches.getNextPattern(patterns, pattern);)
    {
        // The depth shows as leading spaces: none for a pattern, one for a segment, two for a
        // stitch. One pattern with one segment of two stitches gives four lines. Repeat counts are
        // printed, not expanded, so a segment with count 3 still lists its stitches once.
        out.push_back("pattern " + std::to_string(pattern->getPatternIndex()) + " x" +
                      std::to_string(pattern->getRepeatCount()) + " type " +
                      std::to_string(pattern->getPatternType()));
        MSBI::CSewPatternStitches::CSegmentIterator segments;
        pattern->getFirstSegment(segments);
        for (MSBI::CSewSegmentStitchesPtr segment; pattern->getNextSegment(segments, segment);)
        {
            out.push_back(" segment " + std::to_string(segment->getSegmentIndex()) + " x" +
                          std::to_string(segment->getRepeatCount()));
            MSBI::CSewSegmentStitches::CSewStitchIterator it;
            segment->getFirstStitch(it);
            // Unlike patterns and segments, stitches come as raw pointers, and a null pointer ends
            // the walk.
            for (const auto* s = segment->getNextStitch(it); s != nullptr;
                 s = segment->getNextStitch(it))
                out.push_back("  " + std::to_string(s->getFirstDelta()) + " " +
                              std::to_string(s->getSecondDelta()) + " " +
                              std::to_string(s->getXBalance()) + " " +
                              std::to_string(s->getYBalance()) + (s->isMove() ? " move" : ""));
        }
    }
    return out;
}

// A catalog reader on an authored stitch import file ("<folder>/<entry>" below the internal
// stitch folders); a file that is not there cannot be read.
class CAuthoredReader : public SDDI::CDeviceCatalogReader
{
public:
    explicit CAuthoredReader(std::string entry) : m_entry(std::move(entry)) {}

    bool readObject(SERI::ISerializable* object) override
    {
        std::ifstream in(std::string(t52test::sourceRoot()) +
                             "/data/V/SEW_DATA/INTERN_SEW_STITCHES/" + m_entry,
                         std::ios::binary);
        // The cast gives null both for a null object and for one that is no complex type. Either
        // way the read is refused before the object is touched.
        auto* complex = dynamic_cast<SERI::IComplexType*>(object);
        if (!in.good() || complex == nullptr)
            return false;
        std::stringstream text;
        text << in.rdbuf();
        const std::string body = SensorsInputsTest::objectOf(text.str());
        // The reader gets a raw pointer and a length, so the text is held in a named string that
        // lives until streaming is over.
        SERI::CStringBufferReader reader(body.data(), static_cast<int>(body.size()));
        std::vector<SERI::IReference*> references;
        SERI::CXML2ObjStreamer streamer(&reader, &references);
        streamer.stream(*complex);
        // The state is known only after streaming, so on false the object may already be partly
        // filled.
        return streamer.getState() == SERI::IStreamer::eOk;
    }

private:
    std::string m_entry;
};

// The real stitch manager, its bus operations logged; only loadNewCombination goes on to it.
class CBusStitchManager : public SWC::CStitchManager
{
public:
    using CStitchManager::CStitchManager;

    bool loadNewCombination(const SDDI::CReaderHandle& reader,
                            SWC::CSewingController* controller) override
    {
        // Logged before the call goes on, so this line stands ahead of whatever the real load adds
        // to the call log.
        log("loadNewCombination");
        return CStitchManager::loadNewCombination(reader, controller);
    }
    void loadAndInsertCombination(const SDDI::CReaderHandle&, int position,
                                  SWC::CSewingController*) override
    {
        // The base class is not called: the request leaves its line and the combination stays as
        // it was. Of the arguments only the position is logged.
        log("loadAndInsertCombination " + std::to_string(position));
    }
    void loadCombinationAndReplacePattern(const SDDI::CReaderHandle&, int position,
                                          SWC::CSewingController*) override
    {
        log("loadCombinationAndReplacePattern " + std::to_string(position));
    }
    void removePatternFromCombination(int index, SWC::CSewingController*) override
    {
        log("removePatternFromCombination " + std::to_string(index));
    }
    void resetStitchSettings(int layer) override
    {
        log("resetStitchSettings " + std::to_string(layer));
    }
    void rewindToStart() override { log("rewindToStart"); }
    void saveCombination(const SDDI::CWriterHandle&) override { log("saveCombination"); }
    void prepareSaveSettings() override { log("prepareSaveSettings"); }
    void saveSettings() override { log("saveSettings"); }
    void resetToFactory(int appScope) override
    {
        log("resetToFactory " + std::to_string(appScope));
    }

private:
    // The lines go into the shared call log, where their order relative to other logged calls can
    // be compared.
    static void log(const std::string& line) { CSwcCallLog::add("StitchManager." + line); }
};

// Hears the parameter-changed messages of the ids it subscribed, on its own thread: "id value".
class CParameterScreen : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver
{
public:
    void receive(const PARI::CMsgPARParameterChanged& message) override
    {
        const PARI::CParameterPtr parameter = message.getParameter();
        std::string value;
        // getValue is dereferenced, so the value is checked first. A parameter without one still
        // leaves a line: its id followed by a single space.
        if (PARI::CParameter::hasValue(parameter, PARI::TEMP, true))
            parameter->getValue(PARI::TEMP, true)->toText(value);
        // Padding at the end is cut, so "1 " is logged as "1". The empty check comes first because
        // back() needs at least one character, and a text of spaces alone ends up empty.
        while (!value.empty() && value.back() == ' ')
            value.pop_back();
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(std::to_string(parameter->getId()) + " " + value);
    }
    Lines take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Lines taken;
        // Swapping empties the store under the lock, so each line is handed out once, in order of
        // arrival.
        taken.swap(m_lines);
        return taken;
    }

private:
    std::mutex m_mutex;
    Lines m_lines;
};

// A test acts through post or stepMs, which return once every thread is idle, and then collects
// with takeSnapshots, takeParameters or the call log. Taking empties the store, so each take shows
// what came since the last one.
class CBusFacadeFixture : public CFacadeFixture
{
protected:
    // One snapshot message as the screen got it.
    struct SSnapshot
    {
        bool complete = false;
        Lines records;
    };

    void SetUp() override
    {
        CFacadeFixture::SetUp();
        THM::CThreadMGR::createInstance();
        m_busManager = new MSB::CMsgBusMGR();
        SYMI::registerThreadOwner(m_busManager);
        MSBI::IMsgBusMGR::setInstance(m_busManager);
        m_busThread = std::make_unique<MSBTest::CThreadRunner>(m_busManager->getThread());
        // Both subsystem steps run on the bus manager's own thread, creation before
        // initialisation. The result of the initialisation arrives through the step callback,
        // hence the wait before its failure count is checked.
        m_busThread->run([this] { m_busManager->doCreateSubSystem(); });
        m_busThread->run([this] { m_busManager->doInitialize(new SYMI::CStepToken(&m_busStep)); });
        OXF::waitAllIdle();
        ASSERT_EQ(m_busStep.failed.load(), 0);

        m_screen = std::make_unique<MSBTest::CLogHandler>("Screen", m_busLog);
        // The cast relies on the single subscription below; a second message id would need a check
        // of the id here. The handler is set before the screen subscribes and registers, so no
        // message finds it missing. The stitches are turned into text at once, so nothing of the
        // message is kept.
        m_screen->onMessage = [this](MSBI::IMsg& message) {
            auto& snapshot = static_cast<MSBI::CMsgSewStitchSnapShot&>(message);
            std::lock_guard<std::mutex> lock(m_snapshotMutex);
            m_snapshots.push_back({snapshot.isComplete(), recordsOf(*snapshot.getStitches())});
        };
        m_screen->setSubscription(MSBI::CMsgSewStitchSnapShot::ID, true);
        m_screen->registerAtMsgBus(1);
        m_panel->run([this] { m_parameterScreen = std::make_unique<CParameterScreen>(); });

        // The facade of the fixture gives way to one on the logging stitch manager.
        onSwc([this] {
            // The old facade goes first, then the manager is made, as the new facade takes a
            // pointer to it. The two refer to each other, so setController has to wait until the
            // facade exists.
            m_facade.reset();
            m_busStitchManager = std::make_unique<CBusStitchManager>(m_swc->get());
            m_facade = makeFacadeOn(m_busStitchManager.get());
            m_busStitchManager->setController(m_facade.get());
            SWC::getUspProcessor()->start(false);
            ASSERT_TRUE(m_busStitchManager->startBehavior());
            // The configuration is in place before the facade's startBehavior, so the facade
            // starts with the machine's values. A failed ASSERT leaves only this lambda: the steps
            // after it are skipped, while SetUp itself goes on.
            ASSERT_TRUE(readMachineConfiguration(*m_facade->getConfiguration()));
            ASSERT_TRUE(m_facade->startBehavior());
        });
        // Drops what the start-up logged, so a test's log begins with its own calls.
        CSwcCallLog::take();
    }

    void TearDown() override
    {
        // Messages are stopped while the client still exists. The facade is destroyed before the
        // stitch manager because it was built on a raw pointer to it.
        onSwc([this] {
            if (m_facade != nullptr)
                m_facade->getMsgBusClient()->disallowMessages();
            m_facade.reset();
            m_busStitchManager.reset();
        });
        // The parameter screen is destroyed on the panel thread, where it was made and subscribed.
        m_panel->run([this] { m_parameterScreen.reset(); });
        // The screen leaves the bus before the bus terminates, and is destroyed only after all
        // threads are idle, since its handler writes into this fixture. The thread runner goes
        // before the manager whose thread it uses.
        m_screen->unregisterFromMsgBus();
        m_busThread->run([this] { m_busManager->doTerminate(); });
        OXF::waitAllIdle();
        m_screen.reset();
        m_busThread.reset();
        delete m_busManager;
        THM::CThreadMGR::deleteInstance();
        CFacadeFixture::TearDown();
    }

    std::unique_ptr<CSewingController> makeFacadeOn(SWC::CStitchManager* manager)
    {
        // The worker is made by a factory, so the facade supplies its own configuration and itself
        // as arguments and gets a recording worker.
        return std::make_unique<CSewingController>(
            "SWC", manager, &m_manager,
            [](SWC::CSwcConfiguration* configuration, CSewingController* controller) {
                return new CRecordingSewingWorker(configuration, controller);
            });
    }

    // The machine's configuration, snapshots wanted or (for a test) not; whether it was read.
    static bool readMachineConfiguration(SWC::CSwcConfiguration& configuration,
                                         bool wantSnapshots = true)
    {
        std::string text = SensorsInputsTest::shippedText("data/V/SWC_CSwcConfiguration1.xml");
        const std::string wanted = "<WantGetSnapShot>1 ";
        const size_t at = text.find(wanted);
        // If the shipped file no longer carries this exact text, the read fails rather than
        // running a test with an unknown snapshot setting.
        if (at == std::string::npos)
            return false;
        if (!wantSnapshots)
            text.replace(at, wanted.size(), "<WantGetSnapShot>0 ");
        SERI::CTextFileInput in(RcPtr<BTI::ITypedReader>(new SERI::CStringBufferReader(
                                    text.data(), static_cast<int>(text.size()))),
                                SERI::CTextFileOutput::eXml);
        in.readComplexType(configuration);
        // Reading back the flag proves that the value reached the object: with wantSnapshots false
        // the text says 0, the getter must answer false, and the comparison gives true.
        return (in.isOk() || in.getState() == SERI::IStreamer::eOk) &&
               configuration.getWantGetSnapShot() == wantSnapshots;
    }

    SWC::CSwcMsgBusClient* client() const { return m_facade->getMsgBusClient(); }

    // Posts the message on the bus as the screen does, and lets every thread finish.
    void post(MSBI::IMsg* message)
    {
        MSBI::IMsgBusMGR::findMsgBus()->sendMsg(message);
        OXF::waitAllIdle();
    }

    // Steps the virtual clock and lets every thread finish.
    static void stepMs(uint32_t ms)
    {
        ASSERT_TRUE(OXF::stepMs(ms));
        OXF::waitAllIdle();
    }

    std::vector<SSnapshot> takeSnapshots()
    {
        // The wait comes before the lock: the screen needs the same mutex to store a snapshot, so
        // waiting while holding it could block forever.
        OXF::waitAllIdle();
        std::lock_guard<std::mutex> lock(m_snapshotMutex);
        std::vector<SSnapshot> taken;
        taken.swap(m_snapshots);
        return taken;
    }

    // Lets the parameter screen hear the ids.
    void listenTo(const std::vector<int>& ids)
    {
        m_panel->run([&] {
            for (int id : ids)
                m_parameterScreen->subscribe(id, true);
        });
    }

    Lines takeParameters()
    {
        // Messages still under way are delivered first. The screen's take locks for itself, so it
        // may be called from the test's thread.
        OXF::waitAllIdle();
        return m_parameterScreen->take();
    }

    // Owned by the fixture: created in SetUp and deleted in TearDown, after its thread runner is
    // gone.
    MSB::CMsgBusMGR* m_busManager = nullptr;
    std::unique_ptr<MSBTest::CThreadRunner> m_busThread;
    MSBTest::CStepCB m_busStep;
    MSBTest::CBusLog m_busLog;
    std::unique_ptr<MSBTest::CLogHandler> m_screen;
    std::unique_ptr<CParameterScreen> m_parameterScreen;
    // The facade is a member of the base class and would outlive this one by itself, so TearDown
    // has to reset the facade first.
    std::unique_ptr<CBusStitchManager> m_busStitchManager;
    // Guards m_snapshots, which the screen's handler fills and takeSnapshots empties from
    // different threads.
    std::mutex m_snapshotMutex;
    std::vector<SSnapshot> m_snapshots;
};

} // namespace SWCTest
