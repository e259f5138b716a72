// Emulator items as a panel meets them: announcements in the namespace's order, values set from
// the panel and published back, silence before the announcement, and saved values.
#include "PFETestSupport.h"

#include "emulator/PFE/CInputItem.h"
#include "emulator/PFE/COutputItem.h"
#include "emulator/PFEI/CMsgPFEChangeItemValue.h"
#include "emulator/PFEI/CMsgPFEItemInitialized.h"
#include "emulator/PFEI/CMsgPFEItemValueChanged.h"
#include "emulator/PFEI/CMsgPFESaveItemValues.h"
#include "io/IOP/CIOPointMGR.h"
#include "io/IOPI/IExtendedStepper.h"

#include <cstring>
#include <mutex>

namespace
{

using namespace PFETest;

// The panel: what it was told, as text, in order.
class CPanel : public PFEI::CMsgPFEItemInitialized::CMsgPFEItemInitializedReceiver,
               public PFEI::CMsgPFEItemValueChanged::CMsgPFEItemValueChangedReceiver
{
public:
    void receive(const PFEI::CMsgPFEItemInitialized& m) override
    {
        add("announce " + m.getItemId() + (m.isOutput() ? " out " : " in ") +
            std::to_string(m.getItemType()) + " " + m.getDescription() + " " +
            std::to_string(static_cast<int>(m.getValue())) + " " + m.getUnit());
    }
    void receive(const PFEI::CMsgPFEItemValueChanged& m) override
    {
        add("changed " + m.getItemId() + "=" + std::to_string(static_cast<int>(m.getValue())));
        std::lock_guard<std::mutex> lock(m_mutex);
        values.push_back(m.getValue());
    }
    using PFEI::CMsgPFEItemInitialized::CMsgPFEItemInitializedReceiver::receive;

    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_seen, {});
    }

    // Every changed value, in order.
    std::vector<double> values;
    PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender change;
    PFEI::CMsgPFESaveItemValues::CMsgPFESaveItemValuesSender save;

private:
    void add(const std::string& text)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_seen.push_back(text);
    }
    std::mutex m_mutex;
    std::vector<std::string> m_seen;
};

std::string outputItem(const std::string& key, const std::string& type, const std::string& itemId,
                       const std::string& source)
{
    return node(key, type,
                {attribute("ItemId", "String", itemId),
                 attribute("Description", "Text", key + "Label"), attribute("Factor", "Float", "1"),
                 attribute("RangeMin", "Float", "0"), attribute("RangeMax", "Float", "100"),
                 attribute("Unit", "String", "rpm")},
                {reference("Value", source)});
}

std::string inputItem(const std::string& key, const std::string& type, const std::string& itemId,
                      const std::string& initial)
{
    return node(
        key, type,
        {attribute("ItemId", "String", itemId), attribute("InitialValue", "Float", initial)});
}

class PFEItemsTest : public CEmulatorFixture
{
protected:
    void SetUp() override
    {
        CEmulatorFixture::SetUp();
        m_panelThread = std::make_unique<MSGITest::CTestThread>("Panel", 20);
        m_listener = std::make_unique<MSGITest::CTestThread>("Listener", 13);
        m_panelThread->run([this] {
            panel = std::make_unique<CPanel>();
            panel->subscribe("Motor", true);
            panel->subscribe("Lamp", true);
        });
    }

    void TearDown() override
    {
        m_panelThread->run([this] { panel.reset(); });
        m_panelThread.reset();
        m_listener.reset();
        CEmulatorFixture::TearDown();
    }

    void announce()
    {
        m_listener->run([this] { m_namespace->initializeItems(nullptr); });
        OXF::waitAllIdle();
    }

    void setFromPanel(const std::string& itemId, double value)
    {
        m_panelThread->run([&] { panel->change.send(itemId, value); });
        OXF::waitAllIdle();
    }

    std::unique_ptr<MSGITest::CTestThread> m_panelThread;
    std::unique_ptr<MSGITest::CTestThread> m_listener;
    std::unique_ptr<CPanel> panel;
};

// Motor: an output item over the input item of its id; Lamp: an output item over a test input;
// Orphan: an input item whose id no output item carries.
std::string panelFile()
{
    return file({
        inputItem("MotorIn", "FloatingInputItem", "Motor", "2"),
        outputItem("MotorOut", "FloatingOutputItem", "Motor", "MotorIn"),
        input("LampSource", "0"),
        outputItem("LampOut", "BinaryOutputItem", "Lamp", "LampSource"),
        inputItem("Orphan", "RoundInputItem", "Nobody", "3"),
    });
}

TEST_F(PFEItemsTest, OutputItemsAnnounceEachFollowedByTheInputItemsOfTheirId)
{
    ASSERT_TRUE(load(panelFile())) << errorText();
    // Before its announcement an output item is silent.
    m_thread->run([this] { as<CTestInput>("LampSource").set(1.0); });
    OXF::waitAllIdle();
    EXPECT_TRUE(panel->take().empty());

    announce();
    EXPECT_EQ(panel->take(), (std::vector<std::string>{"announce Lamp out 0 LampOutLabel 1 rpm",
                                                       "announce Motor out 1 MotorOutLabel 2 rpm",
                                                       "announce Motor in 1  0 "}));
    EXPECT_EQ(PFEI::CMsgPFEChangeItemValue::getReceiverCount("Motor"), 1);
    EXPECT_EQ(PFEI::CMsgPFEChangeItemValue::getReceiverCount("Nobody"), 0);
    EXPECT_EQ(as<PFE::CRoundInputItem>("Orphan").getItemType(), 2u);
}

TEST_F(PFEItemsTest, APanelValueChangesThePairedOutputOnceAndAnEqualOneNothing)
{
    ASSERT_TRUE(load(panelFile())) << errorText();
    announce();
    panel->take();

    setFromPanel("Motor", 5.0);
    EXPECT_EQ(panel->take(), (std::vector<std::string>{"changed Motor=5"}));
    setFromPanel("Motor", 5.0);
    setFromPanel("Nobody", 9.0);
    EXPECT_TRUE(panel->take().empty());
    EXPECT_EQ(at("Orphan").getCachedValue(), 3.0);
    EXPECT_EQ(at("MotorOut").getCachedValue(), 5.0);
}

// An announced output item whose id nobody subscribed makes no message for its changes (the
// process-wide serial numbers of two messages made around the change are consecutive); once a
// panel subscribes, its changes reach it, and when it lets go they make none again.
TEST_F(PFEItemsTest, AChangeOfAnItemNobodyShowsMakesNoMessage)
{
    ASSERT_TRUE(load(file({input("QuietSource", "0"),
                           outputItem("QuietOut", "FloatingOutputItem", "Quiet", "QuietSource")})))
        << errorText();
    announce();
    panel->take();
    const auto serialAround = [this](double value) {
        const uint32_t before = PFEI::CMsgPFEItemValueChanged("Probe", 0.0).getSerialNumber();
        m_thread->run([&] { as<CTestInput>("QuietSource").set(value); });
        OXF::waitAllIdle();
        return PFEI::CMsgPFEItemValueChanged("Probe", 0.0).getSerialNumber() - before;
    };
    EXPECT_EQ(1u, serialAround(4.0));
    EXPECT_TRUE(panel->take().empty());

    m_panelThread->run([this] { panel->subscribe("Quiet", true); });
    EXPECT_EQ(2u, serialAround(6.0));
    EXPECT_EQ(panel->take(), (std::vector<std::string>{"changed Quiet=6"}));

    m_panelThread->run([this] { panel->subscribe("Quiet", false); });
    EXPECT_EQ(1u, serialAround(7.0));
    EXPECT_TRUE(panel->take().empty());
}

TEST_F(PFEItemsTest, ASavedValueBeatsTheInitialOneAndASaveRequestWritesTheCurrentValue)
{
    saveInRegistry("MotorIn", 7.0);
    ASSERT_TRUE(load(panelFile())) << errorText();
    announce();
    // The announcement carries the value of its moment: the saved one.
    EXPECT_EQ(panel->take()[1], "announce Motor out 1 MotorOutLabel 7 rpm");

    setFromPanel("Motor", 8.5);
    m_panelThread->run([this] { panel->save.send(); });
    OXF::waitAllIdle();
    for (const auto& [name, expected] :
         std::vector<std::pair<std::string, double>>{{"MotorIn", 8.5}, {"Orphan", 3.0}})
    {
        WinRegistryKey key;
        ASSERT_EQ(key.open("Software\\Quallex\\Tav\\PFE\\Expressions\\" + name),
                  WinRegistryResult::Ok);
        double saved = 0;
        uint32_t type = 0;
        uint32_t size = sizeof(saved);
        ASSERT_EQ(key.queryValue("Value", type, &saved, size), WinRegistryResult::Ok);
        EXPECT_EQ(type, static_cast<uint32_t>(REG_BINARY));
        EXPECT_EQ(saved, expected) << name;
    }
}

// The needle's swing of one zigzag stitch on a stepper whose position an output item shows, as
// the machine's needle-position item shows its stepper: a sixteenth of the range a quarter step,
// 6 quarter steps right, 12 left and 6 right again, back where it started. Every step changes the
// position, so the panel gets 6 + 12 + 6 = 24 reports, one per step, in the order of the steps:
// 1 to 6, 5 down to -6, -5 up to 0 sixteenths.
class PFEItemsStepperTest : public PFEItemsTest
{
protected:
    void SetUp() override
    {
        PFEItemsTest::SetUp();
        IOPI::IIOPointMGR::setInstance(new IOP::CIOPointMGR());
    }
    void TearDown() override
    {
        PFEItemsTest::TearDown();
        IOPI::IIOPointMGR::deleteInstance();
    }
};

TEST_F(PFEItemsStepperTest, EveryStepOfAStitchsNeedleSwingIsReportedOnceInItsOrder)
{
    ASSERT_TRUE(load(
        file({node("Needle", "StepperOutputPoint",
                   {attribute("PointId", "String", "stNeedle"),
                    attribute("Description", "String", "needle"),
                    attribute("RangeMin", "UnsignedInteger", "0"),
                    attribute("RangeMax", "UnsignedInteger", "65535"),
                    attribute("SynchStep", "UnsignedInteger", "0"),
                    attribute("Reduction", "Float", "1"), attribute("InitialValue", "Float", "0"),
                    attribute("MinValue", "Float", "-10"), attribute("MaxValue", "Float", "10")}),
              outputItem("NeedleOut", "FloatingOutputItem", "Needle", "Needle")})))
        << errorText();
    m_panelThread->run([this] { panel->subscribe("Needle", true); });
    announce();
    panel->take();
    auto* needle =
        IOPI::IExtendedStepper::castFrom(IOPI::IIOPointMGR::getInstance()->getIOPoint("stNeedle"));
    ASSERT_NE(needle, nullptr);

    static const uint16_t quarterStep[] = {500, 0};
    m_thread->run([&] {
        for (const auto& [right, steps] : {std::pair{true, 6u}, {false, 12u}, {true, 6u}})
            EXPECT_TRUE(
                needle->moveWithCB(nullptr, quarterStep, 2, 0, right, steps, false, 0, 0, 0));
    });
    OXF::waitAllIdle();

    std::vector<double> expected;
    for (int at = 1; at <= 6; ++at)
        expected.push_back(at / 16.0);
    for (int at = 5; at >= -6; --at)
        expected.push_back(at / 16.0);
    for (int at = -5; at <= 0; ++at)
        expected.push_back(at / 16.0);
    ASSERT_EQ(expected.size(), 24u);
    m_panelThread->run([&] { EXPECT_EQ(panel->values, expected); });
}

} // namespace
