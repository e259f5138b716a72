// The point contract run over the fake points that the other tests of the I/O packages use.
#include "IOPIContract.h"
#include "IOPIFakePoints.h"

#include <list>

namespace
{

using namespace IOPITest;

// Makes the points for the contract suites out of the fakes and drives the stimuli that a test
// cannot give itself. Each make call creates a new fake and stores it in the factory's list, so
// the raw pointers handed out stay valid until the test's factory is destroyed. The fakes report
// inside the call, so a move or a connect has made its reports when it returns.
class CFakePointFactory : public IPointFactory
{
public:
    IOPI::IIOPoint* makeDigitalInput() override { return keep<CFakeDigitalInput>(); }
    IOPI::IIOPoint* makeAnalogInput() override { return keep<CFakeAnalogInput>(); }
    IOPI::IIOPoint* makeExtendedStepper() override { return keep<CFakeStepper>(); }
    IOPI::IIOPoint* makeSpeedMeasuring(IOPI::ISpeedMeasuring* delegate) override
    {
        auto* point = keep<CFakeSpeedMeasuring>();
        point->delegate = delegate;
        return point;
    }
    IOPI::IIOPoint* makeMachinePosition() override { return keep<CFakeMachinePosition>(); }
    void moveMachinePosition(IOPI::IIOPoint* point, int32_t position) override
    {
        // A point that is not the fake encoder makes the reference cast throw std::bad_cast.
        dynamic_cast<CFakeMachinePosition&>(*point).moveTo(position);
    }
    IOPI::IIOPoint* makeConnectedChannel(IOPI::ICommunicationChannelCB* callback) override
    {
        auto* channel = keep<CFakeCommunicationChannel>();
        // The callback comes first: activate refuses without one, and connect would have nobody to
        // tell.
        channel->setCallback(callback);
        channel->activate();
        channel->connect();
        return channel;
    }

private:
    template <class P> P* keep()
    {
        auto point = std::make_unique<P>();
        P* raw = point.get();
        // Moving the unique_ptr leaves the object where it is, so raw stays good.
        m_points.push_back(std::move(point));
        return raw;
    }
    std::list<std::unique_ptr<IOPI::IIOPoint>> m_points;
};

std::unique_ptr<IPointFactory> makeFakePoints()
{
    return std::make_unique<CFakePointFactory>();
}

INSTANTIATE_TEST_SUITE_P(Fakes, IOPIContract, ::testing::Values(&makeFakePoints));
INSTANTIATE_TEST_SUITE_P(Fakes, IOPIDeviceContract, ::testing::Values(&makeFakePoints));

} // namespace
