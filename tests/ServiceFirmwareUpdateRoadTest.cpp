// The shipped firmware update of the stitch-regulator foot ("ZLTFirmwareUpdate") on the machine
// booted in this process on the virtual clock, with the emulated foot on "uartZlt": the script
// has the foot controller download the image its update table names and ends with the outcome.
//
// Expected outcomes, from the update table and the trust list:
// - the shipped table lists the emulated foot's own application (00.33), so the update installs
//   that image again (the one that fits the foot's bootloader and hardware): the emulated flash
//   then holds the image's bytes, which objcopy reads out of the shipped HEX file;
// - an image on the stick ("PC_CARD\AppData\"), the data folder holding none, whose digest the
//   test lists as trusted is found there and written the same way;
// - an image whose digest is not listed is refused before the erase: no 'e' reaches the foot,
//   the flash keeps what it held and the script fails;
// - without a foot the script fails at once;
// - "$abort" set while the download runs does not cut it short (a foot whose flash was erased and
//   not written again would have no application): the image is written whole and the script
//   passes.
#include "cmake/TestSourceRoot.h"
#include "tests/RoadTestSupport.h"

#include "emulator/PFE/CZltOutputPoint.h"
#include "emulator/PFEI/CMsgPFEChangeItemValue.h"
#include "io/IOPI/IIOPointMGR.h"
#include "scripts/CMDI/CCmdExecuter.h"
#include "scripts/CMDI/CMsgCMDOutput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace servicefirmwareupdate
{

using Lines = std::vector<std::string>;
using Bytes = std::vector<unsigned char>;
namespace fs = std::filesystem;

class COutputProbe : public CMDI::CMsgCMDOutput::CMsgCMDOutputReceiver
{
public:
    using CMDI::CMsgCMDOutput::CMsgCMDOutputReceiver::receive;
    void receive(const CMDI::CMsgCMDOutput& message) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_output.push_back(message.getText());
    }
    Lines take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_output, {});
    }

    PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender item;

private:
    std::mutex m_mutex;
    Lines m_output;
};

// The bytes of an Intel HEX file, as objcopy reads them.
Bytes hexToBytes(const fs::path& hex)
{
    const fs::path binary = hex.parent_path() / (hex.filename().string() + ".bin");
    EXPECT_EQ(
        std::system(
            ("objcopy -I ihex -O binary '" + hex.string() + "' '" + binary.string() + "'").c_str()),
        0);
    std::ifstream in(binary, std::ios::binary);
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove(binary);
    return bytes;
}

// Writes bytes as an Intel HEX file (objcopy) and answers the SHA-256 of the file.
std::string writeHex(const Bytes& bytes, const fs::path& hex)
{
    const fs::path binary = hex.parent_path() / "image.bin";
    std::ofstream(binary, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    EXPECT_EQ(
        std::system(
            ("objcopy -I binary -O ihex '" + binary.string() + "' '" + hex.string() + "'").c_str()),
        0);
    fs::remove(binary);
    const fs::path digest = hex.parent_path() / "image.sha256";
    EXPECT_EQ(std::system(("sha256sum '" + hex.string() + "' > '" + digest.string() + "'").c_str()),
              0);
    std::string line;
    std::getline(std::ifstream(digest), line);
    fs::remove(digest);
    return line.substr(0, 64);
}

// 140 bytes of the test's own: pages of 64, 64 and 12 bytes on the emulated foot.
Bytes testImage()
{
    Bytes image;
    for (std::size_t i = 0; i < 140; ++i)
        image.push_back(static_cast<unsigned char>((i * 37 + 3) & 0xFF));
    return image;
}

class ServiceFirmwareUpdateRoad : public t52road::CProbedMachineTest<COutputProbe>
{
protected:
    void SetUp() override
    {
        // Every foot starts in its bootloader.
        PFE::CZltOutputPoint::setApplicationMode(false);
        prepareData();
        CProbedMachineTest::SetUp();
        if (!m_started)
            return;
        m_foot = dynamic_cast<PFE::CZltOutputPoint*>(
            IOPI::IIOPointMGR::getInstance()->getIOPoint("uartZlt"));
        ASSERT_NE(m_foot, nullptr);
        m_foot->setRequestLog([this](const std::string& request) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_requests.push_back(request);
        });
    }
    void TearDown() override
    {
        if (m_foot != nullptr)
            m_foot->setRequestLog({});
        CProbedMachineTest::TearDown();
    }
    // Changes the data folder before the boot.
    virtual void prepareData() {}

    void attachFoot()
    {
        send([](COutputProbe& p) {
            p.item.send("ZltResolutionX", 1000.0);
            p.item.send("ZltResolutionY", 1000.0);
            p.item.send("ZltConnected", 1.0);
        });
        // Found in its bootloader, started and initialised.
        OXF::stepMs(3000);
        OXF::waitAllIdle();
    }

    // Runs the shipped member until it ends (1 passed, -1 failed) or 200 s of machine time
    // have passed (0); "$abort" is set after abortAfterMs of machine time when that is not -1.
    int runUpdate(int abortAfterMs = -1)
    {
        t52road::CScriptOutcome outcome;
        CMDI::CCmdExecuter* executer = nullptr;
        m_thread->run([&] {
            executer = new CMDI::CCmdExecuter(m_thread->get());
            if (!executer->load("servicescriptsstandard.zip|ZLTFirmwareUpdate.xml"))
            {
                ADD_FAILURE() << "ZLTFirmwareUpdate loads";
                delete executer;
                executer = nullptr;
                return;
            }
            executer->execute(&outcome, true);
        });
        if (executer == nullptr)
            return 0;
        for (int step = 0; step < 2000 && outcome.outcome.load() == 0; ++step)
        {
            if (step * 100 == abortAfterMs)
                m_thread->run([&] { executer->setSessionVariable("$abort", 1.0); });
            OXF::stepMs(100);
            OXF::waitAllIdle();
        }
        // Other scripts of the machine print too: only the update's lines are kept.
        for (const std::string& line : m_probe->take())
            if (line.rfind("ZLT foot", 0) == 0 || line == "Test aborted")
                m_lines.push_back(line);
        return outcome.outcome.load();
    }
    Lines takeRequests()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_requests, {});
    }
    static long erases(const Lines& requests)
    {
        return std::count(requests.begin(), requests.end(), "e");
    }

    PFE::CZltOutputPoint* m_foot = nullptr;
    Lines m_lines;
    std::mutex m_mutex;
    Lines m_requests;
};

TEST(ServiceFirmwareUpdateFile, TheShippedMemberIsWellFormedXml)
{
    const char* source = t52test::sourceRoot();
    const std::string file = std::string(source != nullptr ? source : ".") +
                             "/data/servicescriptsstandard/ZLTFirmwareUpdate.xml";
    EXPECT_EQ(0, std::system(("xmllint --noout '" + file + "'").c_str()));
}

TEST_F(ServiceFirmwareUpdateRoad, TheShippedImageIsWrittenAgainOnTheFootThatRunsIt)
{
    const Bytes image = hexToBytes(m_machine.data() / "ZLTApplication0033.hex");
    ASSERT_EQ(image.size(), 3000u);
    attachFoot();
    takeRequests();
    EXPECT_EQ(runUpdate(), 1) << ::testing::PrintToString(m_lines);
    ASSERT_FALSE(m_lines.empty());
    EXPECT_EQ(m_lines.front(), "ZLT foot: updating the firmware");
    EXPECT_EQ(m_lines.back(), "ZLT foot: firmware updated");
    EXPECT_EQ(erases(takeRequests()), 1) << "one download";
    EXPECT_EQ(m_foot->getFlash(0, image.size()), image);
    // The foot is initialised again and runs its new application.
    OXF::stepMs(3000);
    EXPECT_TRUE(PFE::CZltOutputPoint::isApplicationMode());
}

TEST_F(ServiceFirmwareUpdateRoad, WithoutAFootItFailsAndWritesNothing)
{
    EXPECT_EQ(runUpdate(), -1);
    ASSERT_FALSE(m_lines.empty());
    EXPECT_EQ(m_lines.back(), "ZLT foot: firmware update failed");
    EXPECT_EQ(erases(takeRequests()), 0);
}

TEST_F(ServiceFirmwareUpdateRoad, StoppedWhileItDownloadsTheImageIsStillWrittenWhole)
{
    const Bytes image = hexToBytes(m_machine.data() / "ZLTApplication0033.hex");
    attachFoot();
    takeRequests();
    EXPECT_EQ(runUpdate(2000), 1) << ::testing::PrintToString(m_lines);
    ASSERT_FALSE(m_lines.empty());
    EXPECT_EQ(m_lines.back(), "ZLT foot: firmware updated");
    EXPECT_EQ(erases(takeRequests()), 1);
    EXPECT_EQ(m_foot->getFlash(0, image.size()), image);
}

// The image is on the stick only, and its digest is listed.
class ServiceFirmwareUpdateFromStickRoad : public ServiceFirmwareUpdateRoad
{
protected:
    void prepareData() override
    {
        const fs::path data = m_machine.data();
        fs::remove(data / "ZLTApplication0033.hex");
        fs::create_directories(data / "PC_CARD" / "AppData");
        const std::string digest =
            writeHex(testImage(), data / "PC_CARD" / "AppData" / "ZLTApplication0033.hex");
        std::ofstream(data / "trusted-imports.txt", std::ios::app) << digest << "\n";
    }
};

TEST_F(ServiceFirmwareUpdateFromStickRoad, TheListedImageOnTheStickIsWritten)
{
    attachFoot();
    takeRequests();
    EXPECT_EQ(runUpdate(), 1) << ::testing::PrintToString(m_lines);
    EXPECT_EQ(erases(takeRequests()), 1);
    const Bytes expected = testImage();
    EXPECT_EQ(m_foot->getFlash(0, expected.size()), expected);
}

// The data folder's image is replaced by one whose digest nobody listed.
class ServiceFirmwareUpdateUnlistedRoad : public ServiceFirmwareUpdateRoad
{
protected:
    void prepareData() override
    {
        static_cast<void>(writeHex(testImage(), m_machine.data() / "ZLTApplication0033.hex"));
    }
};

TEST_F(ServiceFirmwareUpdateUnlistedRoad, AnUnlistedImageIsRefusedBeforeTheErase)
{
    attachFoot();
    takeRequests();
    const Bytes before = m_foot->getFlash(0, 140);
    EXPECT_EQ(runUpdate(), -1) << ::testing::PrintToString(m_lines);
    ASSERT_FALSE(m_lines.empty());
    EXPECT_EQ(m_lines.back(), "ZLT foot: firmware update failed");
    EXPECT_EQ(erases(takeRequests()), 0) << "nothing erased";
    EXPECT_EQ(m_foot->getFlash(0, 140), before);
}

} // namespace servicefirmwareupdate
