// What the sewing roads share: the whole machine booted in this process on the virtual clock, a
// stitch pattern loaded over the bus as the screen loads it, the pedal pressed on the emulator's
// panel, and a probe that hears, in the order they are sent, the edges of the stitch clock's
// trigger window "NPX_Enable", the needle moves, the work feeds, the thread tension requests and
// the entries into the needle's top window, each stamped with the tick. After each tick the
// fixture reads the emulated steppers and the shaft's position.
//
// A stitch begins at a forward entry into the trigger window: the needle move goes out from the
// entry up to the exit, the feed from the exit up to the next entry.
#pragma once

#include "actuators/FFYI/CMsgFFYSetWorkFeedMm.h"
#include "actuators/NPXI/CMsgNPXMoveToPositionMm.h"
#include "actuators/NPXI/CMsgNPXStateChanged.h"
#include "main_shaft/UMSI/CMsgUMSMoveToWindow.h"
#include "main_shaft/UMSI/CMsgUMSPositionWindowReached.h"
#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "pattern_processor/USP/CCommand.h"
#include "pattern_processor/USP/IProcessor.h"
#include "persistence/PCC/CCatalogEntry.h"
#include "persistence/PCC/CCatalogFolder.h"
#include "persistence/SDDI/CDeviceCatalogReader.h"
#include "persistence/SDDI/CSynchronousStorageDeviceCatalog.h"
#include "runtime/MSBI/CMsgSewLoadNewCombination.h"
#include "runtime/MSBI/IMsgBus.h"
#include "runtime/MSBI/IMsgBusMGR.h"
#include "sewing_control/SWC/CIntervalSet.h"
#include "sewing_control/SWC/SWCAccess.h"
#include "tests/RoadTestSupport.h"
#include "upper_shaft/USSI/CMsgUSSState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <list>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace t52sew
{

inline const char* const TRIGGER = "NPX_Enable";
inline const char* const NEEDLE_TOP = "USC_NeedleStopTop";

// One thing the probe heard: "in", "out" (the trigger window, forward; "back-in" and "back-out"
// otherwise), "npx", "ffy", "tension", "top" (entry into the needle's top window), "drive
// <window>" (a move of the shaft with its speed), "mode" (the back-stepping mode published),
// with its value and its tick.
struct SHeard
{
    std::string kind;
    double value = 0.0;
    uint64_t tick = 0;
};

// The emulated steppers and the shaft after a tick.
struct SSteppers
{
    double needle;
    double feed;
    double tension = 0.0;
    int32_t shaft = -1;
};

// One stitch as the probe heard it: the window's entry and exit, and what was sent from the
// entry up to the next entry.
struct SSewnStitch
{
    uint64_t in = 0;
    uint64_t out = 0;
    uint64_t next = 0;
    std::vector<SHeard> npx;
    std::vector<SHeard> ffy;
};

// What one stitch of a pass should send.
struct SStitch
{
    double x;
    double feedY;
};

class CSewingProbe
    : public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver,
      public NPXI::CMsgNPXMoveToPositionMm::CMsgNPXMoveToPositionMmReceiver,
      public FFYI::CMsgFFYSetWorkFeedMm::CMsgFFYSetWorkFeedMmReceiver,
      public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver,
      public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
      public UMSI::CMsgUMSMoveToWindow::CMsgUMSMoveToWindowReceiver
{
public:
    CSewingProbe()
    {
        registerWindow(TRIGGER);
        registerWindow(NEEDLE_TOP);
        PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::subscribe(
            PARI::TAV_THREAD_TENSION, true);
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::subscribe(
            PARI::SEW_BACK_STEPPING_MODE, true);
    }

    using FFYI::CMsgFFYSetWorkFeedMm::CMsgFFYSetWorkFeedMmReceiver::receive;
    using NPXI::CMsgNPXMoveToPositionMm::CMsgNPXMoveToPositionMmReceiver::receive;
    using PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::receive;
    using PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::receive;
    using UMSI::CMsgUMSMoveToWindow::CMsgUMSMoveToWindowReceiver::receive;
    using UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver::receive;

    void receive(const UMSI::CMsgUMSMoveToWindow& m) override
    {
        add({"drive " + (m.getWindowName().empty() ? std::string("-") : m.getWindowName()),
             static_cast<double>(m.getSpeed())});
    }
    void receive(const UMSI::CMsgUMSPositionWindowReached& m) override
    {
        if (m.getWindowName() == NEEDLE_TOP)
        {
            if (m.getInWindow())
                add({"top"});
            return;
        }
        // Only a forward edge clocks a stitch.
        const std::string edge = m.getInWindow() ? "in" : "out";
        add({m.getDirection() == 1 ? edge : "back-" + edge});
    }
    void receive(const NPXI::CMsgNPXMoveToPositionMm& m) override { add({"npx", m.getMm()}); }
    void receive(const FFYI::CMsgFFYSetWorkFeedMm& m) override { add({"ffy", m.getFeedMm()}); }
    void receive(const PARI::CMsgPARChangeParameter& m) override
    {
        const PARI::CParameterPtr parameter = m.getParameter();
        if (parameter.isNull() || parameter->getId() != PARI::TAV_THREAD_TENSION)
            return;
        const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
        add({"tension", value != nullptr ? static_cast<double>(value->getFloat()) : -1.0});
    }

    // The back-stepping mode the sewing controller publishes: "mode" 0 regular sewing, 1
    // stepping back, 2 restoring.
    void receive(const PARI::CMsgPARParameterChanged& m) override
    {
        const PARI::CParameterPtr parameter = m.getParameter();
        if (parameter.isNull() || parameter->getId() != PARI::SEW_BACK_STEPPING_MODE)
            return;
        const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
        add({"mode", value != nullptr ? static_cast<double>(value->getLong()) : -1.0});
    }

    std::vector<SHeard> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_heard, {});
    }

    PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender panel;
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender publisher;
    // A setting's change request, as the screens send it to the set that owns the setting.
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender setting;

private:
    void add(SHeard heard)
    {
        heard.tick = OXF::getTicks();
        std::lock_guard<std::mutex> lock(m_mutex);
        m_heard.push_back(std::move(heard));
    }

    std::mutex m_mutex;
    std::vector<SHeard> m_heard;
};

class CSewingRoadTest : public t52road::CProbedMachineTest<CSewingProbe>
{
protected:
    static SWC::CSewingControllerMGR* manager()
    {
        return dynamic_cast<SWC::CSewingControllerMGR*>(SWCI::ISewingControllerMGR::getInstance());
    }

    static void onSwc(const std::function<void()>& fn)
    {
        MSGITest::CThreadRunner runner(manager()->getThread());
        runner.run(fn);
        OXF::waitAllIdle();
    }

    void item(const char* name, double value)
    {
        send([&](CSewingProbe& p) { p.panel.send(name, value); });
    }

    // Sends the load request of the zigzag on the bus, as the screen does.
    bool requestZigzag() { return requestLoad("Practical", "2.xml"); }

    // Sends the load request of the device's entry on the bus.
    bool requestLoad(const char* device, const std::string& name)
    {
        SDDI::CReaderHandle reader;
        send([&](CSewingProbe&) {
            SDDI::CSynchronousStorageDeviceCatalog catalog(device);
            const SDDI::CFolderHandle root = catalog.getRootFolder();
            if (root.isNull())
                return;
            std::vector<PCC::CCatalogNodeHandle> children;
            root->getSortedChildren(-1, true, children);
            for (const PCC::CCatalogNodeHandle& child : children)
            {
                auto* entry = dynamic_cast<PCC::CCatalogEntry*>(child.get());
                if (entry != nullptr && entry->getName() == name)
                    reader = catalog.openReader(SDDI::CEntryHandle(entry));
            }
            if (!reader.isNull())
                MSBI::IMsgBusMGR::getInstance()->getMsgBus()->sendMsg(
                    new MSBI::CMsgSewLoadNewCombination(reader));
        });
        OXF::stepMs(500);
        return !reader.isNull();
    }

    // One pass of the loaded pattern as the processor hands it out, which leaves the walk
    // where it stands. Each stitch's needle position is the absolute X clamped into the needle
    // state's limits and fitted into the published needle-bar ranges; its feed is the feed Y.
    std::vector<SStitch> expectedPass(int count = -1)
    {
        std::vector<SStitch> pass;
        onSwc([&] {
            std::list<USP::CCommandPtr> commands;
            if (!SWC::getUspProcessor()->getNextCommands(commands, count))
                return;
            float low = -1000.0F;
            float high = 1000.0F;
            MSGI::CMsgPtr<NPXI::CMsgNPXStateChanged> state;
            NPXI::CMsgNPXStateChanged::getLastMessage(state);
            if (!state.isNull())
            {
                low = state->getMinMm();
                high = state->getMaxMm();
            }
            const PARI::CParameterPtr range =
                PARI::CMsgPARParameterChanged::getLastParameter(PARI::TAV_ALLOWED_NEEDLE_BAR_RANGE);
            SWC::CIntervalSet allowed;
            if (!range.isNull() && range->getValue(PARI::TEMP, true) != nullptr)
                allowed.build(range->getValue(PARI::TEMP, true)->getDoubleList());
            // The processor hands the pass last command first.
            commands.reverse();
            for (const USP::CCommandPtr& command : commands)
            {
                double x = std::clamp(command->getMyAbsX(), static_cast<double>(low),
                                      static_cast<double>(high));
                if (!allowed.contains(x))
                    static_cast<void>(allowed.moveIntoRange(x, 0.0));
                pass.push_back({x, command->getMyFFY()});
                m_breaks.push_back(command->getMyBreakAtEnd());
            }
        });
        return pass;
    }

    // Presses the pedal fully (the foot control connected first).
    void pressPedal()
    {
        item("FootControlConnected", 1);
        OXF::stepMs(400);
        m_probe->take();
        item("FootControlSensor", 1.0);
        m_pressedAt = OXF::getTicks();
    }

    // One tick, then what it sent and where the steppers and the shaft stand.
    void stepAndListen()
    {
        OXF::stepTicks(1);
        OXF::waitAllIdle();
        m_steppers[OXF::getTicks()] = {t52road::graph("stNeedlePositionX"),
                                       t52road::graph("stFabricFeedY"),
                                       t52road::graph("stThreadTension"), t52road::shaftPosition()};
        for (SHeard& heard : m_probe->take())
            m_heard.push_back(std::move(heard));
    }

    // Steps tick by tick, listening, until the stitches are sewn or maxTicks have passed.
    void sewFor(size_t stitches, int maxTicks)
    {
        size_t sewnSoFar = 0;
        for (int tick = 0; tick < maxTicks && sewnSoFar < stitches; ++tick)
        {
            stepAndListen();
            if (tick % 100 == 99)
                sewnSoFar = sewnStitches().size();
        }
    }

    // Releases the pedal and lets the shaft stop.
    void releasePedal()
    {
        m_armed = USSI::CMsgUSSState::getLastActive();
        item("FootControlSensor", 0.0);
        OXF::stepMs(3000);
        m_afterRelease = m_probe->take();
    }

    // The pedal pressed fully until the stitches are sewn or maxTicks have passed, then
    // released.
    void sew(size_t stitches, int maxTicks)
    {
        pressPedal();
        sewFor(stitches, maxTicks);
        releasePedal();
    }

    // The ticks of the forward entries into the trigger window that begin a stitch. An entry
    // begins one only after a forward exit: a shaft that turned back out of the window and
    // enters it again goes on with the stitch it had begun.
    std::vector<uint64_t> stitchEntries() const
    {
        std::vector<uint64_t> entries;
        bool inside = false;
        for (const SHeard& heard : m_heard)
        {
            if (heard.kind == "out")
                inside = false;
            if (heard.kind != "in")
                continue;
            if (!inside)
                entries.push_back(heard.tick);
            inside = true;
        }
        return entries;
    }

    // The stitches between consecutive stitch entries. Within one tick the window's edges and
    // the moves they cause reach the probe in no fixed order, so each message belongs to the
    // stitch whose entry tick it shares or follows.
    std::vector<SSewnStitch> sewnStitches() const
    {
        std::vector<SSewnStitch> sewn;
        for (uint64_t entry : stitchEntries())
        {
            if (!sewn.empty())
                sewn.back().next = entry;
            sewn.push_back({entry, 0, 0, {}, {}});
        }
        if (!sewn.empty())
            sewn.pop_back(); // its stitch is not complete
        for (SSewnStitch& stitch : sewn)
        {
            for (const SHeard& heard : m_heard)
            {
                if (heard.tick < stitch.in || heard.tick >= stitch.next)
                    continue;
                if (heard.kind == "out" && stitch.out == 0)
                    stitch.out = heard.tick;
                else if (heard.kind == "npx")
                    stitch.npx.push_back(heard);
                else if (heard.kind == "ffy")
                    stitch.ffy.push_back(heard);
            }
        }
        return sewn;
    }

    // What was heard from tick from to tick to, one "kind value@tick" each, for a failure's
    // message.
    std::string heardBetween(uint64_t from, uint64_t to) const
    {
        std::string text;
        for (const SHeard& heard : m_heard)
        {
            if (heard.tick >= from && heard.tick <= to)
                text += heard.kind + " " + std::to_string(heard.value) + "@" +
                        std::to_string(heard.tick) + ", ";
        }
        return text;
    }

    // The steppers after the last tick before tick.
    SSteppers steppersBefore(uint64_t tick) const
    {
        auto found = m_steppers.lower_bound(tick);
        return found == m_steppers.begin() ? SSteppers{-1000.0, -1000.0} : std::prev(found)->second;
    }

    std::vector<SHeard> m_heard;
    std::vector<int32_t> m_breaks;
    std::vector<SHeard> m_afterRelease;
    std::map<uint64_t, SSteppers> m_steppers;
    uint64_t m_pressedAt = 0;
    bool m_armed = false;
};

} // namespace t52sew
