// The length measurement's configuration and its sensor front end on a thread of their own in
// virtual time, loaded from the shipped import files (data/V) through an in-memory persistence
// manager, over fake channel and filter outputs.
#include "io/IOP/CIOPointMGR.h"
#include "io/tests/IOPIFakePoints.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParamSetPacker.h"
#include "parameters/PARI/CParameterEEPromArchive.h"
#include "parameters/PARI/CPublicParamSetPacker.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/tests/PublicSetTestSupport.h"
#include "runtime/SYMI/CStepToken.h"
#include "runtime/tests/MSGITestSupport.h"
#include "sensors_inputs/LMSFum/CLMSFumConfiguration.h"
#include "sensors_inputs/LMSFum/CSensitivityAdjust.h"
#include "sensors_inputs/tests/LMSFumTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace LMSFumConfig
{

using LMSFum::CLMSFumConfiguration;
using LMSFum::CSensitivityAdjust;

using LMSFumTest::CStepWatch;
using LMSFumTest::objectOf;
using LMSFumTest::shippedText;

// The fixture keeps the inputs apart from the start-up: store() fills the persistence records,
// addPoints() registers the fake outputs, and boot() then walks the configuration and the
// sensitivity front end through their phases. A test can so spoil one text or leave out one point
// before boot() reads it. The two objects under test are touched on the LMS thread only, through
// m_lms->run, and the tests rely on run returning after its lambda has finished, since the lambdas
// write to locals of the caller.
class LMSFumConfigurationTest : public MSGITest::CMessagingFixture
{
protected:
    void SetUp() override
    {
        CMessagingFixture::SetUp();
        // Published parameters are kept statically and outlast a test, so a value from an earlier
        // one could otherwise answer getLastParameter here.
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        // The calibration values live in the process-wide EEPROM archive.
        PARI::CParameterEEPromArchive::deleteInstance();
        IOPI::IIOPointMGR::setInstance(new IOP::CIOPointMGR());
        m_lms = std::make_unique<MSGITest::CTestThread>("LMS", 5);
        m_persistence = std::make_unique<pubset::CMemoryPersistence>();
        m_configurationText = shippedText("data/V/LMSFum_CLMSFumConfiguration1.xml");
        m_calibrationText = shippedText("data/V/SRC_CALIBRATION_LMS1.xml");
        // Both channels get the same range because the initialise step fails when they differ, as
        // the 127 against 255 case further down shows.
        m_channelA.rangeMax = 255;
        m_channelB.rangeMax = 255;
    }

    void TearDown() override
    {
        // The objects are destroyed on the thread that made them, the front end first because it
        // was handed the configuration's bare pointer. Resetting an empty pointer does nothing, so
        // this also holds for a test that has already dropped them.
        m_lms->run([this] {
            m_adjust.reset();
            m_configuration.reset();
        });
        m_lms.reset();
        m_persistence.reset();
        IOPI::IIOPointMGR::deleteInstance();
        PARI::CParameterEEPromArchive::deleteInstance();
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        CMessagingFixture::TearDown();
    }

    // The stored records: the configuration and the calibration set from the texts.
    void store(const std::string& configuration, const std::string& calibration)
    {
        // An ASSERT in here leaves the lambda only. The test itself carries on with whatever
        // records were written before, so a bad text shows up again as a failed boot.
        m_lms->run([&] {
            CLMSFumConfiguration read;
            ASSERT_EQ(pubset::readXml(objectOf(configuration), read), SERI::IStreamer::eOk);
            // The text is read into a real object and written out again in binary, the form the
            // records are kept in. The configuration is filed under its class name and the
            // calibration under the name of its parameter set.
            m_persistence->records[CLMSFumConfiguration::className] = pubset::writeBinary(read);
            PARI::CParamSetPacker set(CLMSFumConfiguration::PARAMETER_SET_NAME);
            ASSERT_EQ(pubset::readXml(objectOf(calibration), set), SERI::IStreamer::eOk);
            m_persistence->records[CLMSFumConfiguration::PARAMETER_SET_NAME] =
                pubset::writeBinary(set);
        });
    }

    void addPoints()
    {
        // The manager gets the addresses of fixture members, which outlive it. Registration has to
        // come before boot().
        IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
        points->registerIOPoint(CSensitivityAdjust::CHANNEL_A_NAME, &m_channelA);
        points->registerIOPoint(CSensitivityAdjust::CHANNEL_B_NAME, &m_channelB);
        points->registerIOPoint(CSensitivityAdjust::FILTER_NAME, &m_filter);
    }

    // The manager's phases: create, resolve, read configuration, initialise; the step's
    // outcome.
    std::string boot(bool* read = nullptr)
    {
        // The token is built on the watch's bare address, so the watch must live until the step is
        // over. That is why the outcome is read only after waitAllIdle has let the threads finish.
        CStepWatch watch;
        m_lms->run([&] {
            m_configuration = std::make_unique<CLMSFumConfiguration>();
            m_adjust = std::make_unique<CSensitivityAdjust>();
            // Resolving is expected to succeed even when an output was not registered; the cases
            // with a lost channel or filter show up in the step's outcome instead.
            EXPECT_TRUE(m_adjust->resolveRelations());
            // The result is handed out rather than checked, and the later phases run whatever it
            // is: a set that lost a value gives false here and still ends in "done".
            const bool ok = m_configuration->readConfiguration();
            if (read != nullptr)
                *read = ok;
            m_adjust->readConfiguration(m_configuration.get());
            // Both objects initialise on the same token, so the watch holds one outcome for the
            // two of them.
            SYMI::CStepTokenPtr token = watch.token();
            m_configuration->initialize(token);
            m_adjust->initialize(token);
        });
        OXF::waitAllIdle();
        return watch.get();
    }

    std::unique_ptr<MSGITest::CTestThread> m_lms;
    std::unique_ptr<pubset::CMemoryPersistence> m_persistence;
    std::unique_ptr<CLMSFumConfiguration> m_configuration;
    std::unique_ptr<CSensitivityAdjust> m_adjust;
    std::string m_configurationText;
    std::string m_calibrationText;
    IOPITest::CFakeAnalogOutput m_channelA;
    IOPITest::CFakeAnalogOutput m_channelB;
    IOPITest::CFakeDigitalOutput m_filter;
};

TEST_F(LMSFumConfigurationTest, ShippedCalibrationReachesTheChannelOutputsWithTheFilterOff)
{
    store(m_configurationText, m_calibrationText);
    addPoints();
    // The filter starts switched on, so the 0 expected after the boot can only come from a write.
    m_filter.value = 1;
    bool read = false;
    EXPECT_EQ(boot(&read), "done");
    EXPECT_TRUE(read);
    m_lms->run([&] {
        EXPECT_STREQ(m_configuration->getName(), "LMSFum_CLMSFumConfiguration");
        EXPECT_EQ(m_configuration->getObjectId(), 1);
        EXPECT_EQ(m_configuration->getResolution(), 25u);
        EXPECT_EQ(m_configuration->getCalibrationCorrection(), 5);
        EXPECT_FALSE(m_configuration->isFilterCircuitEnabled());
        EXPECT_EQ(m_configuration->getOffset9mmCorrection(), 0);
        EXPECT_EQ(m_configuration->getSignalAdjustDelay(), 100);
        EXPECT_EQ(m_adjust->getMaxSensitivity(), 255);
    });
    // 120 is the sensitivity that the calibration text stores for both channels.
    EXPECT_EQ(m_channelA.value, 120u);
    EXPECT_EQ(m_channelB.value, 120u);
    EXPECT_EQ(m_channelA.activations, 1);
    EXPECT_EQ(m_filter.value, 0u);
    EXPECT_EQ(m_filter.activations, 1);
}

// A new calibration goes to the set as change requests: applied, stored, published.
TEST_F(LMSFumConfigurationTest, NewCalibrationIsAppliedAndStoredByTheSet)
{
    store(m_configurationText, m_calibrationText);
    addPoints();
    ASSERT_EQ(boot(), "done");
    // The count is taken after the boot, so stores made while starting up cannot pass for the one
    // the new calibration must cause.
    const int storesBefore = m_persistence->stores;
    m_lms->run([&] {
        m_configuration->setCalibrationDone(true);
        m_configuration->setCalibratedSensitivityA(52);
        m_configuration->setCalibratedSensitivityB(57);
    });
    // The setters only send requests, which the set answers later. The values are therefore read
    // in a second run, after the threads have gone idle.
    OXF::waitAllIdle();
    m_lms->run([&] {
        EXPECT_EQ(m_configuration->getCalibratedSensitivityA(), 52);
        EXPECT_EQ(m_configuration->getCalibratedSensitivityB(), 57);
    });
    EXPECT_GT(m_persistence->stores, storesBefore);
    const PARI::CParameterPtr done =
        PARI::CMsgPARParameterChanged::getLastParameter(PARI::SRC_CALIBRATION_LMS_DONE);
    // This has to be an ASSERT, because the next line dereferences both the parameter and its
    // value.
    ASSERT_TRUE(PARI::CParameter::hasValue(done, PARI::TEMP, true));
    EXPECT_TRUE(done->getValue(PARI::TEMP, true)->getBool());
}

// A refused configuration fails the read-configuration step naming what is wrong.
TEST_F(LMSFumConfigurationTest, ARefusedConfigurationNamesTheAttribute)
{
    std::string noResolution = m_configurationText;
    const std::string resolution = "<lengthMeasurementSystemResolution>25 ";
    // If the text did not contain the pattern, find would give npos and replace would throw, so
    // the test cannot quietly run on an unchanged configuration. The blank after 25 keeps the
    // pattern from matching a longer number such as 250.
    noResolution.replace(noResolution.find(resolution), resolution.size(),
                         "<lengthMeasurementSystemResolution>0 ");
    store(noResolution, m_calibrationText);
    addPoints();
    // Starting from true proves that the false comes from the boot. The step's outcome is left
    // unchecked here.
    bool read = true;
    boot(&read);
    EXPECT_FALSE(read);
    m_lms->run([&] {
        EXPECT_EQ(m_configuration->checkConfiguration(),
                  "LMSFum_CLMSFumConfiguration: lengthMeasurementSystemResolution 0 is below 1");
    });
}

// A calibration parameter lost from the stored set is said, and the set takes it back from its
// definition: channel B at 0, answering a new calibration and storing it.
TEST_F(LMSFumConfigurationTest, ACalibrationLostFromTheSetIsSaidAndTakenBackFromItsDefinition)
{
    store(m_configurationText, LMSFumTest::calibrationWithoutSensitivityB());
    addPoints();
    // The capture must be in place before the boot, which is when the loss is reported. The
    // comparison takes the whole list, so a second warning or error of the zone would fail the
    // test.
    LMSFumTest::CZoneCapture capture("LMSFum");
    bool read = true;
    EXPECT_EQ(boot(&read), "done");
    EXPECT_FALSE(read);
    EXPECT_EQ(capture.take(), std::vector<std::string>{LMSFumTest::LOST_SENSITIVITY_B});
    EXPECT_EQ(m_channelB.value, 0u);
    bool stored = false;
    m_lms->run([&] {
        // The check finds nothing to complain of although readConfiguration gave false: a lost
        // calibration value is reported but does not make the configuration itself invalid.
        EXPECT_EQ(m_configuration->checkConfiguration(), "");
        EXPECT_EQ(m_configuration->getCalibratedSensitivityB(), 0);
        stored = m_configuration->storeCalibration(52, 57);
    });
    EXPECT_TRUE(stored);
    // A second object reads the values back, so 52 and 57 must have been stored outside
    // m_configuration. Its readConfiguration gives true again because the set is whole.
    m_lms->run([&] {
        CLMSFumConfiguration fresh;
        EXPECT_TRUE(fresh.readConfiguration());
        EXPECT_EQ(fresh.getCalibratedSensitivityA(), 52);
        EXPECT_EQ(fresh.getCalibratedSensitivityB(), 57);
    });
}

// The front end's outputs: each missing or refusing one, and channels of different ranges,
// fail the initialise step; the filter stays off.
TEST_F(LMSFumConfigurationTest, FrontEndRefusalsFailTheInitialiseStep)
{
    store(m_configurationText, m_calibrationText);
    struct SCase
    {
        const char* what;
        bool channelA;
        bool filter;
        uint32_t rangeB;
        bool openB;
    };
    // The first row is the control. Each other row differs from it in one field, so a "failed" can
    // be put down to that field.
    const SCase cases[] = {
        {"all there", true, true, 255, true},
        {"channel A missing", false, true, 255, true},
        {"filter missing", true, false, 255, true},
        {"channel B of another range", true, true, 127, true},
        {"channel B does not open", true, true, 255, false},
    };
    for (const SCase& c : cases)
    {
        // A new manager per row drops the points of the row before; otherwise an output registered
        // earlier would still be found when it should be absent.
        IOPI::IIOPointMGR::deleteInstance();
        IOPI::IIOPointMGR::setInstance(new IOP::CIOPointMGR());
        IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
        if (c.channelA)
            points->registerIOPoint(CSensitivityAdjust::CHANNEL_A_NAME, &m_channelA);
        points->registerIOPoint(CSensitivityAdjust::CHANNEL_B_NAME, &m_channelB);
        if (c.filter)
            points->registerIOPoint(CSensitivityAdjust::FILTER_NAME, &m_filter);
        m_channelB.rangeMax = c.rangeB;
        m_channelB.openResult = c.openB;
        m_filter.value = 1;
        EXPECT_EQ(boot(), std::string(c.what) == "all there" ? "done" : "failed") << c.what;
        // Without registration nothing can reach the fake, which then keeps the 1 set above, so
        // the check applies to registered filters only.
        if (c.filter)
        {
            EXPECT_EQ(m_filter.value, 0u) << c.what;
        }
        // Both objects go before the next row deletes the point manager they worked with. It also
        // keeps old and new from overlapping, since boot() would build the new object before its
        // assignment destroys the old one.
        m_lms->run([&] {
            m_adjust.reset();
            m_configuration.reset();
        });
        PARI::CMsgPARParameterChanged::forgetLastParameters();
    }
}

} // namespace LMSFumConfig
