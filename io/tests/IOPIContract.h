// The contract every implementation of the I/O point interfaces keeps, as test suites over a
// point factory. IOPIContract covers the kinds every provider has (digital and analog inputs,
// the stepper, the machine position); IOPIDeviceContract the speed sensor and the channel,
// which only the fakes provide. The fakes of these tests run both, the emulator's points the
// first: a test program instantiates a suite once with its own factory,
//
//     INSTANTIATE_TEST_SUITE_P(Emulator, IOPIContract, ::testing::Values(&makeEmulatorPoints));
//
// A factory that cannot make a point of some kind answers null.
// Points stay the factory's; stimuli that only the provider can give (moving the shaft,
// connecting a channel's peer) go through the factory, which returns once the point has made
// its reports.
#pragma once

#include "io/IOPI/IAnalogInput.h"
#include "io/IOPI/ICommunicationChannel.h"
#include "io/IOPI/ICommunicationChannelCB.h"
#include "io/IOPI/IDigitalInput.h"
#include "io/IOPI/IExtendedStepper.h"
#include "io/IOPI/IInterruptCB.h"
#include "io/IOPI/IMachinePosition.h"
#include "io/IOPI/ISpeedMeasuring.h"
#include "io/IOPI/IStepper.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace IOPITest
{

class IPointFactory
{
public:
    virtual ~IPointFactory() = default;
    // A digital input without a configured range.
    virtual IOPI::IIOPoint* makeDigitalInput() = 0;
    virtual IOPI::IIOPoint* makeAnalogInput() = 0;
    // A stepper that also implements IExtendedStepper.
    virtual IOPI::IIOPoint* makeExtendedStepper() = 0;
    // A speed sensor whose getDelegate names delegate (null: the point itself).
    virtual IOPI::IIOPoint* makeSpeedMeasuring(IOPI::ISpeedMeasuring* delegate) = 0;
    // An encoder of 144 positions (0 to 143) at position 0.
    virtual IOPI::IIOPoint* makeMachinePosition() = 0;
    virtual void moveMachinePosition(IOPI::IIOPoint* point, int32_t position) = 0;
    // A channel, its callback set, activated and connected to a peer.
    virtual IOPI::IIOPoint* makeConnectedChannel(IOPI::ICommunicationChannelCB* callback) = 0;
};

using PointFactoryMaker = std::unique_ptr<IPointFactory> (*)();

class IOPIContract : public ::testing::TestWithParam<PointFactoryMaker>
{
protected:
    void SetUp() override { factory = GetParam()(); }

    // What the point reported, as "value/state" or "interrupt".
    struct CRecorder : IOPI::IInterruptCB
    {
        void onInterruptData(int32_t value, int state) override
        {
            std::lock_guard<std::mutex> lock(mutex);
            reports.push_back(std::to_string(value) + "/" + std::to_string(state));
        }
        void onInterrupt() override
        {
            std::lock_guard<std::mutex> lock(mutex);
            reports.push_back("interrupt");
        }
        std::vector<std::string> take()
        {
            std::lock_guard<std::mutex> lock(mutex);
            return std::exchange(reports, {});
        }
        std::mutex mutex;
        std::vector<std::string> reports;
    };

    struct CChannelRecorder : IOPI::ICommunicationChannelCB
    {
        void onConnected() override { add("connected"); }
        void onDisconnected() override { add("disconnected"); }
        void onDataReceived(uint32_t count) override { add("received " + std::to_string(count)); }
        void onDataSent(uint32_t count) override { add("sent " + std::to_string(count)); }
        void onChannelClosed() override { add("closed"); }
        void add(const std::string& line)
        {
            std::lock_guard<std::mutex> lock(mutex);
            reports.push_back(line);
        }
        std::vector<std::string> take()
        {
            std::lock_guard<std::mutex> lock(mutex);
            return std::exchange(reports, {});
        }
        std::mutex mutex;
        std::vector<std::string> reports;
    };

    std::unique_ptr<IPointFactory> factory;
};

// The speed sensor and the communication channel.
class IOPIDeviceContract : public IOPIContract
{
};

TEST_P(IOPIContract, ConversionsCheckTheKindAcrossTheClassTree)
{
    IOPI::IIOPoint* analog = factory->makeAnalogInput();
    IOPI::IIOPoint* stepper = factory->makeExtendedStepper();
    if (analog == nullptr || stepper == nullptr)
        GTEST_SKIP() << "no analog input or stepper";

    EXPECT_EQ(IOPI::IDigitalInput::castFrom(analog), nullptr);
    EXPECT_NE(IOPI::IAnalogInput::castFrom(analog), nullptr);
    EXPECT_EQ(IOPI::IStepper::castFrom(analog), nullptr);
    IOPI::IStepper* asStepper = IOPI::IStepper::castFrom(stepper);
    ASSERT_NE(asStepper, nullptr);
    EXPECT_EQ(static_cast<IOPI::IStepper*>(IOPI::IExtendedStepper::castFrom(stepper)), asStepper);
    EXPECT_EQ(IOPI::IAnalogInput::castFrom(stepper), nullptr);
    EXPECT_EQ(IOPI::IStepper::castFrom(nullptr), nullptr);
}

TEST_P(IOPIDeviceContract, SpeedConversionHandsOutTheDelegateWhenThereIsOne)
{
    IOPI::IIOPoint* plain = factory->makeSpeedMeasuring(nullptr);
    IOPI::IIOPoint* delegating =
        plain == nullptr ? nullptr
                         : factory->makeSpeedMeasuring(IOPI::ISpeedMeasuring::castFrom(plain));
    if (delegating == nullptr)
        GTEST_SKIP() << "no speed sensor";

    EXPECT_EQ(IOPI::ISpeedMeasuring::castFrom(plain), dynamic_cast<IOPI::ISpeedMeasuring*>(plain));
    EXPECT_EQ(IOPI::ISpeedMeasuring::castFrom(delegating),
              dynamic_cast<IOPI::ISpeedMeasuring*>(plain));
}

TEST_P(IOPIContract, DigitalInputWithoutConfiguredRangeSpansZeroToOne)
{
    auto* input = IOPI::IDigitalInput::castFrom(factory->makeDigitalInput());
    if (input == nullptr)
        GTEST_SKIP() << "no digital input";
    EXPECT_EQ(input->getRangeMin(), 0u);
    EXPECT_EQ(input->getRangeMax(), 1u);
    int value = -1;
    EXPECT_TRUE(input->read(value));
    EXPECT_TRUE(value == 0 || value == 1);
}

TEST_P(IOPIContract, StepperPreparesNothingWithoutARampStrategy)
{
    auto* stepper = IOPI::IStepper::castFrom(factory->makeExtendedStepper());
    if (stepper == nullptr)
        GTEST_SKIP() << "no stepper";
    EXPECT_FALSE(stepper->doPrepareMotion(-200, 100000));
}

// Each enabled position the shaft steps onto, in order, with the direction of travel: the
// target always, the start never, in both directions; a move that ends where it began reports
// nothing.
TEST_P(IOPIContract, MachinePositionReportsEnabledPositionsPassedWithDirection)
{
    IOPI::IIOPoint* point = factory->makeMachinePosition();
    auto* position = IOPI::IMachinePosition::castFrom(point);
    if (position == nullptr)
        GTEST_SKIP() << "no machine position";
    CRecorder recorder;
    ASSERT_TRUE(position->setPositionParameter(&recorder));
    ASSERT_TRUE(position->enablePositionCB(10));
    ASSERT_TRUE(position->enablePositionCB(20));

    struct CMove
    {
        int32_t from;
        int32_t to;
        std::vector<std::string> reports;
    };
    const CMove moves[] = {{5, 25, {"10/1", "20/1"}},  {25, 5, {"20/0", "10/0"}},
                           {9, 10, {"10/1"}},          {10, 10, {}},
                           {11, 10, {"10/0"}},         {10, 9, {}},
                           {21, 10, {"20/0", "10/0"}}, {140, 12, {"10/1"}}};
    for (const CMove& move : moves)
    {
        factory->moveMachinePosition(point, move.from);
        recorder.take();
        factory->moveMachinePosition(point, move.to);
        EXPECT_EQ(recorder.take(), move.reports) << move.from << " -> " << move.to;
    }

    ASSERT_TRUE(position->disablePositionCB(20));
    factory->moveMachinePosition(point, 5);
    recorder.take();
    factory->moveMachinePosition(point, 25);
    EXPECT_EQ(recorder.take(), std::vector<std::string>{"10/1"});
}

TEST_P(IOPIDeviceContract, ZeroLengthReceiveCompletesAtOnce)
{
    CChannelRecorder recorder;
    auto* channel = IOPI::ICommunicationChannel::castFrom(factory->makeConnectedChannel(&recorder));
    if (channel == nullptr)
        GTEST_SKIP() << "no communication channel";
    recorder.take();
    char byte = 0;
    ASSERT_TRUE(channel->receive(&byte, 0));
    EXPECT_EQ(recorder.take(), std::vector<std::string>{"received 0"});
}

} // namespace IOPITest
