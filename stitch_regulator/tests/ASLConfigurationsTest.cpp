// The stitch-regulator subsystem's stored configuration: the shipped object read into the parts
// it nests, written back attribute for attribute, and every value the parts cannot work with
// refused when read, naming attribute, value and limit.
#include "cmake/TestSourceRoot.h"
#include "stitch_regulator/tests/ASLCommandTestSupport.h"
#include "stitch_regulator/tests/ASLFakeUart.h"

#include "serialisation/SERI/CObj2XMLStreamer.h"
#include "serialisation/SERI/CStringBufferReader.h"
#include "serialisation/SERI/CStringBufferWriter.h"
#include "serialisation/SERI/CXML2ObjStreamer.h"
#include "serialisation/SERI/CXmlScanner.h"
#include "stitch_regulator/ASL/CAslConfigurations.h"
#include "stitch_regulator/ASL/CGetResolution.h"
#include "stitch_regulator/ASL/CGetSensorData.h"
#include "stitch_regulator/ASL/CSewWithZlt.h"
#include "stitch_regulator/ASL/CTestZltSensor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// Named: the test sources of this program share unity batches.
namespace ASLConfigurationsTest
{

using namespace ASL;
using asltest::CFakeUart;
using asltest::CFootLink;

// Feeds the shipped configuration object, whole or with one attribute changed, through the XML
// reader into a CAslConfigurations wired to five command parts, and compares what the parts then
// hold or which error comes back. CParts does the work: read parses and checks a text, written
// gives the object back as text in the same OBJECT frame, so one's output can be the other's
// input. Everything that touches the configuration runs on the link's "ASL" thread, while the
// tests wait on their own. The link owns the command parts and so has to outlive each CParts.
const char* const kShipped = "data/V/ASL_CAslConfigurations1.xml";

std::string sourcePath(const std::string& relative)
{
    const char* root = t52test::sourceRoot();
    return std::string(root != nullptr ? root : ".") + "/" + relative;
}

std::string fileText(const std::string& path)
{
    // Binary mode keeps the line ends as stored. A file that cannot be opened gives an empty
    // string, which the first test checks for before it goes on.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The names of the elements at the depth (2: directly inside the object's element; 0: all), in
// order.
std::vector<std::string> elements(const std::string& xml, int wanted)
{
    std::vector<std::string> names;
    int depth = 0;
    for (std::size_t at = xml.find('<'); at != std::string::npos; at = xml.find('<', at + 1))
    {
        const bool closing = xml[at + 1] == '/';
        const std::size_t end = xml.find_first_of(" >", at);
        // The name starts after "<" or "</" and ends at the first blank or ">", so an element's
        // attributes do not become part of it.
        const std::string name = xml.substr(at + (closing ? 2 : 1), end - at - (closing ? 2 : 1));
        const bool empty = xml[xml.find('>', at) - 1] == '/';
        if (closing)
            --depth;
        else
        {
            // The depth is the number of elements open around this one: OBJECT is met at 0, the
            // object's own element at 1 and its attributes at 2. With wanted 0 everything inside
            // OBJECT is listed, but not OBJECT itself.
            if (depth == wanted || (wanted == 0 && depth >= 1))
                names.push_back(name);
            // An element closed in its own tag has no closing tag to take the depth down again, so
            // it must not raise it.
            if (!empty)
                ++depth;
        }
    }
    return names;
}

// The configuration with the parts it nests, on the link's thread as the controller makes them.
class CParts
{
public:
    explicit CParts(CFootLink& link) : m_link(link)
    {
        OMThread* thread = link.thread->get();
        resolutionX = &link.make<CGetResolutionX>();
        resolutionY = &link.make<CGetResolutionY>();
        sensorData = &link.make<CGetSensorData>();
        sew = &link.make<CSewWithZlt>(thread);
        sensorTest = &link.make<CTestZltSensor>(thread);
        // The parts are made first, each in its own run on the thread, because the configuration
        // only gets pointers to them and passes its values on when it is read.
        link.thread->run([this] {
            configuration = std::make_unique<CAslConfigurations>();
            configuration->setResolutionX(resolutionX);
            configuration->setResolutionY(resolutionY);
            configuration->setSensorData(sensorData);
            configuration->setSewWithZlt(sew);
            configuration->setSensorTest(sensorTest);
        });
    }
    ~CParts()
    {
        // Only the configuration is destroyed here, on the thread that made it. The five parts
        // stay with the link until the link goes.
        m_link.thread->run([this] { configuration.reset(); });
    }

    // Reads the object's text and checks it; the error when refused.
    bool read(const std::string& xml, std::string& error)
    {
        bool accepted = false;
        m_link.thread->run([&] {
            SERI::CStringBufferReader reader(xml.data(), static_cast<int>(xml.size()));
            SERI::CXmlScanner scanner(reader);
            bool ok = scanner.readObjectStart();
            if (ok)
            {
                SERI::CXML2ObjStreamer streamer(&reader, nullptr);
                streamer.readComplexType(*configuration);
                ok = streamer.isOk();
            }
            // The check is called after a failed parse as well: it turns ok being false into the
            // error text for an unreadable object, so there is one place where errors come from.
            accepted = configuration->checkConfiguration(ok, error);
        });
        return accepted;
    }
    std::string written()
    {
        // The streamer writes the object alone. The frame is added by hand because read looks for
        // an object start, and because elements counts its depths from OBJECT.
        std::string xml = "<OBJECT>\r\n";
        m_link.thread->run([&] {
            SERI::CStringBufferWriter writer(&xml);
            SERI::CObj2XMLStreamer streamer(&writer, nullptr);
            streamer.stream(*configuration);
        });
        return xml + "</OBJECT>\r\n";
    }

    // Plain pointers into the link's command list, valid as long as the link is; CParts must not
    // delete them.
    CGetResolutionX* resolutionX = nullptr;
    CGetResolutionY* resolutionY = nullptr;
    CGetSensorData* sensorData = nullptr;
    CSewWithZlt* sew = nullptr;
    CTestZltSensor* sensorTest = nullptr;
    std::unique_ptr<CAslConfigurations> configuration;

private:
    CFootLink& m_link;
};

// The element's text replaced (or the element dropped when value is null).
std::string edited(std::string xml, const std::string& name, const char* value)
{
    const std::size_t open = xml.find("<" + name + ">");
    const std::size_t close = xml.find("</" + name + ">");
    // A name that is not found returns the text unchanged, which the caller has to notice by
    // comparing.
    if (open == std::string::npos || close == std::string::npos)
        return xml;
    // The 3 stands for "</" and ">". In "<A>5 </A>" open is 0 and close is 5, so 5 + 1 + 3 = 9
    // characters go, the whole element.
    if (value == nullptr)
        return xml.erase(open, close + name.size() + 3 - open);
    const std::size_t from = open + name.size() + 2;
    return xml.replace(from, close - from, value);
}

class ASLConfigurations : public MSGITest::CMessagingFixture
{
protected:
    void SetUp() override
    {
        CMessagingFixture::SetUp();
        link = std::make_unique<CFootLink>(uart);
    }
    void TearDown() override
    {
        // The order matters: the link's reset takes its callback off the device and destroys the
        // parts on their thread, then the device's own thread finishes its queued tasks, and the
        // base fixture goes last.
        OXF::waitAllIdle();
        link.reset();
        uart.waitIdle();
        CMessagingFixture::TearDown();
    }

    // Declared before the link, which keeps a reference to it, so that it is also destroyed after
    // the link.
    CFakeUart uart;
    std::unique_ptr<CFootLink> link;
};

TEST_F(ASLConfigurations, TheShippedObjectConfiguresEveryPartAndIsWrittenBackInItsOrder)
{
    const std::string shipped = fileText(sourcePath(kShipped));
    ASSERT_FALSE(shipped.empty());
    // The exit status is 0 only if xmllint could be run and found the file well formed, so the
    // test needs that tool installed.
    EXPECT_EQ(std::system(("xmllint --noout '" + sourcePath(kShipped) + "'").c_str()), 0);
    CParts parts(*link);
    std::string error;
    ASSERT_TRUE(parts.read(shipped, error)) << error;
    link->thread->run([&] {
        const CAslConfigurations& c = *parts.configuration;
        EXPECT_EQ(c.getObjectId(), 1);
        EXPECT_EQ(c.getResolutionRetryMax(), 3);
        // The retry maximum is the number of equal readings both resolutions need.
        EXPECT_EQ(parts.resolutionX->getRequiredMatches(), 3);
        EXPECT_EQ(parts.resolutionY->getRequiredMatches(), 3);
        EXPECT_EQ(c.getOnStreamErrorRetryCounterMax(), 2);
        EXPECT_EQ(c.getStitchLengthMin(), 1000U);
        EXPECT_EQ(c.getStitchLengthMax(), 6000U);
        EXPECT_FALSE(c.getMsgCheckZltFoot().empty());
        EXPECT_FALSE(c.getMsgRemoveFoot().empty());
        EXPECT_FALSE(c.getMsgZltFootUpdateFailed().empty());
        EXPECT_EQ(parts.sew->configuration().switchOffTime, 8000U);
        EXPECT_EQ(parts.sew->configuration().securingStitches, 4U);
        EXPECT_EQ(parts.sew->configuration().securingStitchSpeed, 400U);
        EXPECT_EQ(parts.sensorTest->configuration().getXYDataTime, 100U);
        EXPECT_EQ(parts.sensorTest->configuration().angle, 0.0);
        EXPECT_EQ(parts.sensorData->configuration().filterLengthMode1, 16);
    });
    const std::string written = parts.written();
    // The order is compared too, so an attribute that is moved, added or dropped when writing
    // fails here.
    EXPECT_EQ(elements(written, 2),
              (std::vector<std::string>{
                  "ZLT_RESOLUTION_RETRY_MAX", "ON_STREAM_ERROR_RETRY_COUNTER_MAX",
                  "ZLT_Stitch_Length_Min", "ZLT_Stitch_Length_Max", "ZLT_FOOT_STITCH_WITH",
                  "MsgCheckZltFoot", "MsgZltFootUpdateFailed", "MsgRemoveFoot",
                  "ZLTCalculationConfiguration", "SEW_WITH_ZLT", "ZLTSensorTest"}));
    // The shipped file gives every value of the nested objects as well.
    EXPECT_EQ(elements(shipped, 0), elements(written, 0));
    // Read back by a fresh set of parts, it is written the same.
    CParts copy(*link);
    ASSERT_TRUE(copy.read(written, error)) << error;
    EXPECT_EQ(copy.written(), written);
}

TEST_F(ASLConfigurations, AValueThePartsCannotWorkWithIsRefusedWhenRead)
{
    const std::string shipped = fileText(sourcePath(kShipped));
    struct SRow
    {
        const char* attribute;
        const char* value; // null: left out
        std::string error; // empty: accepted
    };
    const std::string unreadable = "ASL_CAslConfigurations: the stored object cannot be read (an "
                                   "attribute without default is missing or malformed)";
    // Limits are tried on both sides where they could slip by one: 655350 passes and 655351 does
    // not, and a minimum of 6000 equal to the maximum passes while 6001 does not. The error is
    // compared word for word, so changing a message in the parts means changing it here.
    const std::vector<SRow> rows = {
        {"ZLT_SWITCH_OFF_TIME", "0 ",
         "ASL_CSewWithZlt: ZLT_SWITCH_OFF_TIME is 0, expected 1 to 655350 ms (the message "
         "timer's range)"},
        {"ZLT_SWITCH_OFF_TIME", "655351 ",
         "ASL_CSewWithZlt: ZLT_SWITCH_OFF_TIME is 655351, expected 1 to 655350 ms (the message "
         "timer's range)"},
        {"ZLT_SWITCH_OFF_TIME", "655350 ", ""},
        {"ZLT_RESOLUTION_RETRY_MAX", "0 ",
         "ASL_CAslConfigurations: ZLT_RESOLUTION_RETRY_MAX is 0, expected at least 1 (no "
         "resolution would ever be accepted)"},
        {"ZLT_Stitch_Length_Min", "0 ",
         "ASL_CAslConfigurations: ZLT_Stitch_Length_Min is 0, expected at least 1"},
        {"ZLT_Stitch_Length_Min", "6001 ",
         "ASL_CAslConfigurations: ZLT_Stitch_Length_Min is 6001, above ZLT_Stitch_Length_Max "
         "6000"},
        {"ZLT_Stitch_Length_Min", "6000 ", ""},
        {"cZLT_FILTER_DEFAULTLEN_MODE1", "21 ",
         "ASL_CGetSensorData: cZLT_FILTER_DEFAULTLEN_MODE1 is 21, expected 1 to 20 (the "
         "filter's ring)"},
        {"ZLT_FOOT_STITCH_WITH", nullptr, unreadable},
        {"ZLT_Stitch_Length_Max", nullptr, unreadable},
        {"ZLT_GETXYDATA_TIME", nullptr, unreadable},
        {"ZLT_ANGLE", "north ", unreadable},
        // Attributes with a default may be left out.
        {"ON_STREAM_ERROR_RETRY_COUNTER_MAX", nullptr, ""},
        {"MsgRemoveFoot", nullptr, ""},
        {"ZLT_NUMBER_OF_SECURING_STITCHES", nullptr, ""},
    };
    for (const SRow& row : rows)
    {
        const std::string xml = edited(shipped, row.attribute, row.value);
        // Guards the row itself: a misspelt attribute, or a value the shipped file already has,
        // would leave the text as it was and the row would test nothing.
        ASSERT_NE(xml, shipped) << row.attribute;
        // Fresh parts for each row keep values read for one row from reaching the next. The link
        // holds on to the commands, so by the end of the 15 rows it has 75 of them.
        CParts parts(*link);
        std::string error;
        EXPECT_EQ(parts.read(xml, error), row.error.empty()) << row.attribute;
        // For an accepted row this also requires that the check left the error empty.
        EXPECT_EQ(error, row.error) << row.attribute;
    }
}

} // namespace ASLConfigurationsTest
