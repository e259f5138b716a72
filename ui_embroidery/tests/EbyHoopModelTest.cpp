// The hoop model on the test's window thread with the message bus booted and the embroidery
// module stand-in answering on it: the module's hoop statuses by hoop type and moving status, the
// selection by hand and its exchange request, the widget's value, the needle position and the
// move requests, the sizes by index with and without hoop data, the observers and the model's
// end. Hoop descriptions are the authored ones of data/V (sizes: 13 2400 x 1500, 14 1800 x 1300,
// 5 and 105 1000 x 1000, 15 2000 x 3600, 10 1500 x 2400, the large hoop 6 2000 x 5000), some
// replaced or taken away by a test. Every status puts the needle at (500, 400), inside all of
// them.
#include "ui_embroidery/tests/EbyTestSupport.h"

#include "scripts/tests/CMDITraceCapture.h"
#include "serialisation/TCSI/CTraceZone.h"
#include "ui_framework/UIF/CUIFModelCB.h"

#include <gtest/gtest.h>

namespace
{

using ebytest::CHoopModelFixture;
using Calls = std::vector<std::string>;
using Requests = std::vector<std::string>;

constexpr int kX = 500;
constexpr int kY = 400;

// Counts the notifications of one model.
class CCountingObserver : public UIF::CUIFModelCB
{
public:
    void modelChanged(UIF::CUIFModel*) override { ++count; }
    int count = 0;
};

// What the hoop model shows of the hoop: attached and selected index, free arm, variant and the
// id of the selected hoop's data (0 without).
struct SState
{
    int attached;
    int selected;
    bool freeArm;
    bool variant;
    int dataId;
    bool operator==(const SState&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SState& s)
{
    return out << "attached " << s.attached << ", selected " << s.selected << ", free arm "
               << s.freeArm << ", variant " << s.variant << ", data " << s.dataId;
}

class EbyHoopModel : public CHoopModelFixture
{
protected:
    SState state()
    {
        SState s{};
        onHoop([&](Hoop& h) {
            s = {h.getAttachedHoop(), h.getSelectedHoop(), h.isFreeArmAttached(), h.isVariant(), 0};
        });
        s.dataId = hoopDataId();
        return s;
    }
    std::pair<int, int> position()
    {
        std::pair<int, int> p;
        onHoop([&](Hoop& h) { h.getPosition(p.first, p.second); });
        return p;
    }
};

// Each row on a fresh model: the hoop types reported in order, the calls of the last status and
// the state it leaves. Type 2 is the free arm without a hoop, whose small hoop (data 14) is
// selected by hand; a status that names no hoop (6, 1, 999) clears the free arm and the variant
// and leaves the selection as it was.
TEST_F(EbyHoopModel, TheHoopTypeOfAStatusGivesTheAttachedHoopAndTheSelectionFollows)
{
    const Calls attachedAndSelected{"onHoopStatus", "onHoopAttached", "onAttachedHoopChanged",
                                    "onSelectedHoopChanged", "onHoopPositionChanged"};
    const Calls noHoopAfterOne{"onHoopStatus", "onNoHoopAttached", "onAttachedHoopChanged"};
    struct SCase
    {
        const char* name;
        std::vector<int32_t> types;
        Calls lastCalls;
        SState after;
    };
    const SCase cases[] = {
        {"the free arm alone",
         {2},
         {"onHoopStatus", "onNoHoopAttached", "onSelectedHoopChanged"},
         {-1, 0, true, false, 14}},
        {"the small hoop, then the large one",
         {13, 7},
         {"onHoopStatus", "onHoopAttached", "onAttachedHoopChanged", "onSelectedHoopChanged"},
         {3, 3, false, false, 6}},
        {"the medium hoop's variant", {105}, attachedAndSelected, {1, 1, false, true, 105}},
        {"the small hoop's variant", {113}, attachedAndSelected, {0, 0, false, true, 113}},
        {"6 after the variant on the free arm",
         {114, 6},
         noHoopAfterOne,
         {-1, 0, false, false, 114}},
        {"1 after the free arm", {14, 1}, noHoopAfterOne, {-1, 0, false, false, 14}},
        {"999 after the variant", {113, 999}, noHoopAfterOne, {-1, 0, false, false, 113}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        endHoop();
        makeHoop();
        for (int32_t type : c.types)
        {
            calls.take();
            report(type, kX, kY);
        }
        EXPECT_EQ(calls.take(), c.lastCalls);
        EXPECT_EQ(state(), c.after);
        // The hoop was never chosen other than the attached one while a hoop was attached.
        EXPECT_EQ(module->take(), Requests{});
    }
}

// Moving status 1 only updates the sensors (and their models); 2 reports that the move was
// refused and is then evaluated as a status at rest; any other is ignored whole.
TEST_F(EbyHoopModel, AMovingHoopUpdatesOnlyItsSensorsAndARefusedMoveGoesOn)
{
    CCountingObserver xSensor, ySensor;
    onHoop([&](Hoop& h) {
        h.getModelXSensorDetected()->addObserver(&xSensor);
        h.getModelYSensorDetected()->addObserver(&ySensor);
    });
    report(13, kX, kY);
    EXPECT_EQ(xSensor.count, 1);
    EXPECT_EQ(ySensor.count, 1);
    calls.take();

    report(5, 600, kY, 1, false, true);
    EXPECT_EQ(calls.take(), Calls{"onHoopMoving"});
    EXPECT_EQ(state(), (SState{0, 0, false, false, 13}));
    EXPECT_EQ(position(), std::make_pair(kX, kY));
    EXPECT_EQ(xSensor.count, 2);
    EXPECT_EQ(ySensor.count, 1);
    onHoop([](Hoop& h) {
        EXPECT_FALSE(h.isXSensorOk());
        EXPECT_FALSE(h.getModelXSensorDetected()->isHighlighted());
        EXPECT_TRUE(h.getModelYSensorDetected()->isHighlighted());
    });

    report(5, 600, kY, 2);
    EXPECT_EQ(calls.take(),
              (Calls{"onHoopMovingNotAllowed", "onHoopStatus", "onHoopAttached",
                     "onAttachedHoopChanged", "onSelectedHoopChanged", "onHoopPositionChanged"}));
    EXPECT_EQ(state(), (SState{1, 1, false, false, 5}));
    EXPECT_EQ(position(), std::make_pair(600, kY));
    EXPECT_EQ(xSensor.count, 3);

    report(13, 700, kY, 3, false, false);
    EXPECT_EQ(calls.take(), Calls{});
    EXPECT_EQ(state(), (SState{1, 1, false, false, 5}));
    EXPECT_EQ(xSensor.count, 3);
    EXPECT_EQ(ySensor.count, 1);
    onHoop([&](Hoop& h) {
        h.getModelXSensorDetected()->removeObserver(&xSensor);
        h.getModelYSensorDetected()->removeObserver(&ySensor);
    });
}

// Choosing hoop 2 while hoop 1 is attached is a selection by hand: the module is sent to its
// exchange position once, and the module's later reports of hoop 1 leave hoop 2 selected until
// a detection clears the choice; the module's answer to it selects the attached hoop again.
TEST_F(EbyHoopModel, AHoopChosenByHandStaysUntilTheNextDetection)
{
    report(5, kX, kY);
    calls.take();
    onHoop([](Hoop& h) { h.setSelectedHoop(2, false); });
    EXPECT_EQ(calls.take(), Calls{"onSelectedHoopChanged"});
    EXPECT_EQ(module->take(), Requests{"MsgEbyMoveHoopToExchangePos"});
    onHoop([](Hoop& h) {
        EXPECT_TRUE(h.isManualSelection());
        EXPECT_TRUE(h.isSelected());     // a hoop is attached
        EXPECT_FALSE(h.isHighlighted()); // but not the selected one
    });
    EXPECT_EQ(state(), (SState{1, 2, false, false, 15}));

    report(5, kX, kY);
    EXPECT_EQ(calls.take(), (Calls{"onHoopStatus", "onHoopAttached"}));
    EXPECT_EQ(state(), (SState{1, 2, false, false, 15}));
    EXPECT_EQ(module->take(), Requests{});

    onHoop([](Hoop& h) { h.detectHoop(); });
    EXPECT_EQ(module->take(), Requests{"MsgEbyDetectHoop"});
    EXPECT_EQ(calls.take(), (Calls{"onHoopStatus", "onHoopAttached", "onSelectedHoopChanged"}));
    EXPECT_EQ(state(), (SState{1, 1, false, false, 5}));
    onHoop([](Hoop& h) {
        EXPECT_FALSE(h.isManualSelection());
        EXPECT_TRUE(h.isHighlighted());
    });
}

// A widget's value selects int(value); -1 selects nothing; an index that names no hoop (7 from a
// widget, or read back from a damaged file) is refused with a warning and changes nothing, so
// the next size query still finds a hoop.
TEST_F(EbyHoopModel, AValueSelectsItsHoopAndAnIndexThatNamesNoHoopIsRefused)
{
    CMDITest::CZoneTraces traces({"UICEby"});
    onHoop([](Hoop& h) { h.setValue(2.7f); });
    EXPECT_EQ(calls.take(), Calls{"onSelectedHoopChanged"});
    onHoop([](Hoop& h) {
        EXPECT_EQ(h.getValue(), 2.0f);
        h.setValue(-1.0f);
        h.setValue(7.0f);
        h.setSelectedHoop(-2, true);
        h.setValue(1e20f);
        EXPECT_EQ(h.getValue(), 2.0f);
        int width = 0, height = 0;
        h.getHoopSize(width, height);
        EXPECT_EQ(std::make_pair(width, height), std::make_pair(2000, 3600));
    });
    EXPECT_EQ(calls.take(), Calls{});
    EXPECT_EQ(traces.take(),
              (std::vector<std::string>{
                  "UICEby 3 Hoop selection: index 7 refused, a hoop index is -1 to 4",
                  "UICEby 3 Hoop selection: index -2 refused, a hoop index is -1 to 4",
                  "UICEby 3 Hoop selection: value 1e+20 refused, a hoop index is -1 to 4"}));
    // No hoop attached: nothing to exchange.
    EXPECT_EQ(module->take(), Requests{});
}

// The needle moves only to a new point inside the hoop, and the module is asked to move only
// while the selected hoop is the attached one; its answer (a status at the new point) changes
// nothing more.
TEST_F(EbyHoopModel, AMoveRequestGoesOnlyForANewPointInsideTheAttachedHoop)
{
    report(5, kX, kY);
    calls.take();
    onHoop([](Hoop& h) {
        h.moveHoopTo(kX, kY);   // where it is
        h.moveHoopTo(-100, kY); // outside
        h.moveHoopTo(0, 0);     // a cut corner of the octagon
    });
    EXPECT_EQ(calls.take(), Calls{});
    EXPECT_EQ(module->take(), Requests{});

    onHoop([](Hoop& h) {
        h.moveHoopTo(400, 300);
        h.storePosition();
    });
    EXPECT_EQ(module->take(), Requests{"MsgEbyMoveHoopTo"});
    EXPECT_EQ(calls.take(), (Calls{"onHoopPositionChanged", "onHoopStatus", "onHoopAttached"}));
    EXPECT_EQ(position(), std::make_pair(400, 300));
    EXPECT_EQ(module->getHoop().x, 400);

    onHoop([](Hoop& h) { h.setSelectedHoop(2, false); });
    EXPECT_EQ(module->take(), Requests{"MsgEbyMoveHoopToExchangePos"});
    calls.take();
    onHoop([](Hoop& h) {
        h.moveHoopTo(600, 700);
        h.moveToStoredPosition(true);
    });
    EXPECT_EQ(calls.take(), (Calls{"onHoopPositionChanged", "onHoopPositionChanged"}));
    EXPECT_EQ(position(), std::make_pair(400, 300));
    EXPECT_EQ(module->take(), Requests{});
}

// Sizes by index: the authored hoop data's Size (the free arm's for index 0 when it is fitted,
// never the variant's), the table's without data (a description that cannot be loaded, or whose
// size is below 1 x 1, which is refused with a warning), 1 x 1 for -1. The selected hoop's size,
// centre and inside test come from its loaded data, else from the table's rectangle.
TEST_F(EbyHoopModel, SizesComeFromTheHoopDataAndWithoutItFromTheTable)
{
    CMDITest::CZoneTraces traces({"UICEby"});
    store.remove(15);
    store.replace(105, ebytest::SHoopText::rectangle(900, 900).toXml(105));
    store.replace(10, ebytest::SHoopText::rectangle(0, 2400).toXml(10));

    using Size = std::pair<int, int>;
    auto sizeOf = [&](int index) {
        Size s;
        onHoop([&](Hoop& h) { h.getHoopSizeOfIndex(index, s.first, s.second); });
        return s;
    };
    auto selectedSize = [&] {
        Size s;
        onHoop([&](Hoop& h) { h.getHoopSize(s.first, s.second); });
        return s;
    };
    EXPECT_EQ(sizeOf(-1), Size(1, 1));
    EXPECT_EQ(sizeOf(0), Size(2400, 1500));
    EXPECT_EQ(sizeOf(1), Size(1000, 1000));
    EXPECT_EQ(sizeOf(2), Size(1450, 2550));
    EXPECT_EQ(sizeOf(3), Size(2000, 5000));
    EXPECT_EQ(sizeOf(4), Size(2600, 4000));
    EXPECT_EQ(selectedSize(), Size(1, 1));
    EXPECT_EQ(traces.take(),
              std::vector<std::string>{
                  "UICEby 3 Hoop data 10: size 0 x 2400 not used, a hoop is at least 1 x 1"});
    EXPECT_EQ(exceptions.thrown(),
              std::vector<std::string>{"1 Unable to load Hoop Data. Data not found."});

    report(14, kX, kY);
    EXPECT_EQ(sizeOf(0), Size(1800, 1300));
    EXPECT_EQ(selectedSize(), Size(1800, 1300));

    report(105, kX, kY);
    EXPECT_EQ(sizeOf(1), Size(1000, 1000));
    EXPECT_EQ(selectedSize(), Size(900, 900));
    onHoop([](Hoop& h) {
        int width = 0, height = 0;
        h.getAttachedHoopSize(width, height);
        EXPECT_EQ(std::make_pair(width, height), std::make_pair(1000, 1000));
        int x = 0, y = 0;
        h.getHoopCentre(x, y);
        EXPECT_EQ(std::make_pair(x, y), std::make_pair(450, 450));
    });

    // Hoop 2 without data (the variant gone again): the table's 1450 x 2550 and its rectangle.
    report(5, kX, kY);
    onHoop([](Hoop& h) {
        h.setSelectedHoop(2, false);
        EXPECT_TRUE(h.getHoopData().isNull());
        int x = 0, y = 0;
        h.getHoopSize(x, y);
        EXPECT_EQ(std::make_pair(x, y), std::make_pair(1450, 2550));
        h.getHoopCentre(x, y);
        EXPECT_EQ(std::make_pair(x, y), std::make_pair(725, 1275));
        EXPECT_TRUE(h.isInHoop(0, 0));
        EXPECT_TRUE(h.isInHoop(1450, 2550));
        EXPECT_FALSE(h.isInHoop(1451, 100));
        EXPECT_FALSE(h.isInHoop(100, -1));
    });
}

// The observers hear in the order they were added, once each however often they were added;
// one that leaves while it is told does not keep the others from hearing, one taken out by
// another while they are told hears nothing more; one that follows only some calls ignores the
// rest.
TEST_F(EbyHoopModel, ObserversHearInTheirOrderOnceEachAndMayLeaveWhileTold)
{
    struct CLeaving : UICEby::IUIEbyHoopCB
    {
        void onHoopStatus() override
        {
            heard.push_back("leaving");
            hoop->removeHoopCB(this);
        }
        Hoop* hoop = nullptr;
        Calls& heard;
        explicit CLeaving(Calls& h) : heard(h) {}
    };
    struct CLast : UICEby::IUIEbyHoopCB
    {
        void onHoopStatus() override { heard.push_back("last"); }
        Calls& heard;
        explicit CLast(Calls& h) : heard(h) {}
    };
    Calls heard;
    CLeaving leaving(heard);
    CLast last(heard);
    onHoop([&](Hoop& h) {
        leaving.hoop = &h;
        h.addHoopCB(&leaving);
        h.addHoopCB(&last);
        h.addHoopCB(&leaving);
    });
    report(5, kX, kY);
    report(5, kX, kY);
    onHoop([&](Hoop& h) { h.removeHoopCB(&last); });
    EXPECT_EQ(heard, (Calls{"leaving", "last", "last"}));

    // One told may take out another not yet told (its owner may then delete it): that one is
    // not called, in this notification either.
    struct CDropping : UICEby::IUIEbyHoopCB
    {
        void onHoopStatus() override
        {
            heard.push_back("dropping");
            hoop->removeHoopCB(victim);
        }
        Hoop* hoop = nullptr;
        UICEby::IUIEbyHoopCB* victim = nullptr;
        Calls& heard;
        explicit CDropping(Calls& h) : heard(h) {}
    };
    heard.clear();
    CDropping dropping(heard);
    dropping.victim = &last;
    onHoop([&](Hoop& h) {
        dropping.hoop = &h;
        h.addHoopCB(&dropping);
        h.addHoopCB(&last);
    });
    report(5, kX, kY);
    onHoop([&](Hoop& h) { h.removeHoopCB(&dropping); });
    EXPECT_EQ(heard, (Calls{"dropping"}));
}

// The hoop model is the process's one while it lives; when its last reference goes its flag
// models, still held by a widget, answer false.
TEST_F(EbyHoopModel, TheLastReferenceEndsTheModelAndDetachesItsFlagModels)
{
    report(14, kX, kY);
    UIF::TUIFRef<UIF::CUIFPresentationModel> freeArm;
    onHoop([&](Hoop& h) {
        EXPECT_EQ(Hoop::getInstance(), &h);
        freeArm = h.getModelFreeArmAttached();
        EXPECT_TRUE(freeArm->isHighlighted());
    });
    endHoop();
    onUIThread([&] {
        EXPECT_FALSE(freeArm->isHighlighted());
        freeArm = nullptr;
    });

    // The zone the embroidery user interface traces into is listed with its level.
    CMutexGuard guard(TCSI::CTraceZone::getZoneListMutex());
    const auto& zones = TCSI::CTraceZone::getZoneList();
    const auto zone = std::find_if(zones.begin(), zones.end(), [](TCSI::CTraceZone* z) {
        return std::string(z->getName()) == "UICEby";
    });
    ASSERT_NE(zone, zones.end());
    EXPECT_EQ((*zone)->getConfiguredLevel(), TCSI::eWarning);
}

} // namespace
