// The thread configuration file: the exact form the writer gives it, reading it back, what a
// bad file does to the configuration, and the machine's own file in the data folder.
#include "cmake/TestSourceRoot.h"
#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "platform/oxf/OMThread.h"
#include "platform/win/tests/WinTestFolder.h"
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "runtime/THM/CConfigurationItem.h"
#include "runtime/THM/CConfigurationLoader.h"
#include "runtime/THM/CThreadMGR.h"
#include "runtime/THMI/IThreadOwner.h"
#include "serialisation/SERI/CObj2XMLStreamer.h"
#include "serialisation/SERI/CStringBufferReader.h"
#include "serialisation/SERI/CStringBufferWriter.h"
#include "serialisation/SERI/CTextFileInput.h"
#include "serialisation/SERI/CTextFileOutput.h"
#include "serialisation/SERI/CXML2ObjStreamer.h"
#include "serialisation/SERI/CXmlScanner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace THMConfigurationTestHelpers
{

using Map = THM::CConfigurationLoader::ConfigurationMap;

// Several tests compare this text byte for byte or edit it by searching for pieces of it, so the
// space after each number, the double space before VERSION, the uneven indentation and the empty
// line all matter. If a searched piece no longer occurs, find returns npos and replace throws.
const char* const kExample = "<OBJECT>\r\n"
                             "<ThreadOwnerConfiguration ID=\"1 \"  VERSION=\"0 \">\r\n"
                             "  <SubsystemConfiguration SIZE=\"1 \">\r\n"
                             "        <Key>\"TCS\"</Key>\r\n"
                             "    <Value TYPE=\"THM::ConfigurationItem\">\r\n"
                             "      <Priority>30 </Priority>\r\n"
                             "      <Shareable>0 </Shareable>\r\n"
                             "      <StackSize>0 </StackSize>\r\n"
                             "      <EventQueueSize>100 </EventQueueSize>\r\n"
                             "    </Value>\r\n"
                             "\r\n"
                             "  </SubsystemConfiguration>\r\n"
                             "</ThreadOwnerConfiguration>\r\n"
                             "</OBJECT>\r\n";

// The streamer is only given the loader, so the enclosing OBJECT lines are added by hand to give
// the same frame as kExample.
std::string writeConfiguration(Map& map)
{
    std::string data = "<OBJECT>\r\n";
    {
        // The inner scope ends writer, streamer and loader before data is used for the result, so
        // the result does not depend on when they hand over their text.
        SERI::CStringBufferWriter writer(&data);
        SERI::CObj2XMLStreamer streamer(&writer, nullptr);
        THM::CConfigurationLoader loader(map);
        streamer.stream(static_cast<SERI::IComplexType&>(loader));
        EXPECT_EQ(streamer.getState(), SERI::IStreamer::eOk);
    }
    return data + "</OBJECT>\r\n";
}

// Returns false if the opening of the object is not found, and then the map is left as it was.
// Otherwise the loader decides, and it works directly on the caller's map.
bool readConfiguration(const std::string& text, Map& map)
{
    SERI::CStringBufferReader reader(text.data(), static_cast<int>(text.size()));
    SERI::CXmlScanner scanner(reader);
    if (!scanner.readObjectStart())
        return false;
    // Shares the reader with the scanner, so streaming goes on from where readObjectStart stopped.
    // Reading the start must therefore come first.
    SERI::CXML2ObjStreamer streamer(&reader, nullptr);
    return THM::CConfigurationLoader(map).readFrom(streamer);
}

// Keeps only the pointer to the name, so the characters must outlive the owner. The tests here
// pass string literals.
class COwner : public THMI::IThreadOwner
{
public:
    COwner(const char* name, unsigned priority) : m_name(name), m_priority(priority) {}
    const char* getName() const override { return m_name; }
    unsigned getPriority() const override { return m_priority; }

private:
    const char* m_name;
    unsigned m_priority;
};

// A thread manager made in a fresh machine layout with file access, as the program makes it.
class CManagerInLayout
{
public:
    // An empty string means that no configuration file is written at all. The file and the file
    // access are set up before the manager is created, so both are in place whenever the manager
    // reads its configuration.
    explicit CManagerInLayout(const std::string& file)
    {
        OSSWin32::COSServiceMGR::installDefault();
        if (!file.empty())
            folder.write("AppData/V/Stavrel/ConceptsUtilities/THM/ThreadOwnerData.xml", file);
        FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory);
        THM::CThreadMGR::createInstance();
    }
    ~CManagerInLayout()
    {
        // Taken down in the reverse order of the constructor: the manager goes while file access
        // still exists.
        THM::CThreadMGR::deleteInstance();
        FSAI::IAbstractFactory::deleteInstance();
    }
    THM::CThreadMGR& mgr() { return *THM::CThreadMGR::getInstance(); }
    // Gives the operating-system priority the manager holds for the thread, not the configured
    // number: 30 comes back as -2 and 25 as 0. The owner must be registered, because asking an
    // owner without a thread for it ends the process.
    int priorityOf(const COwner& owner)
    {
        return mgr().getThreadPriority(owner.getThread()->getOsId());
    }

    // As a member, the folder is built before the constructor body writes into it and is destroyed
    // after the destructor body, so it outlives the manager.
    WinTestFolder folder;
};

} // namespace THMConfigurationTestHelpers

using namespace THMConfigurationTestHelpers;

TEST(THMConfiguration, TheExampleIsWrittenByteForByteAndReadBack)
{
    Map map;
    map["TCS"] = std::make_unique<THM::CConfigurationItem>(30, false, true, 0, 100);
    EXPECT_EQ(writeConfiguration(map), kExample);

    Map read;
    ASSERT_TRUE(readConfiguration(kExample, read));
    ASSERT_EQ(read.size(), 1u);
    const THM::CConfigurationItem& item = *read["TCS"];
    EXPECT_EQ(item.getPriority(), 30u);
    EXPECT_EQ(item.getStackSize(), 0u);
    EXPECT_EQ(item.getEventQueueSize(), 100u);
    EXPECT_TRUE(item.isConfigured()) << "items from the file count as configured";
}

TEST(THMConfiguration, ShareableInTheFileHasNoEffect)
{
    std::string text = kExample;
    // Both strings are 13 characters long, so only the digit changes and the rest of the file
    // stays valid. A failure would then come from the value and not from the form.
    text.replace(text.find("<Shareable>0 "), 13, "<Shareable>1 ");
    Map map;
    ASSERT_TRUE(readConfiguration(text, map));
    EXPECT_FALSE(map["TCS"]->isShareable());
}

TEST(THMConfiguration, ABadFileLeavesNoConfiguration)
{
    struct Case
    {
        const char* what;
        const char* from;
        const char* to;
    };
    // Each case changes one place of the good example, so a refusal can be traced to that change
    // alone.
    const Case cases[] = {
        {"another item class", "THM::ConfigurationItem", "THM::Other"},
        {"a missing attribute", "      <StackSize>0 </StackSize>\r\n", ""},
        {"a prefix of the class name", "<ThreadOwnerConfiguration ID", "<ThreadOwner ID"},
        {"a count beyond the items", "SIZE=\"1 \"", "SIZE=\"2 \""},
    };
    for (const Case& c : cases)
    {
        std::string text = kExample;
        // Replaces the first match only, with the length taken from the searched text. An empty
        // replacement removes the element together with its line end.
        text.replace(text.find(c.from), std::string(c.from).size(), c.to);
        Map map;
        // An item from before the read shows that failure clears the whole map: neither OLD nor a
        // TCS item read before the error may remain.
        map["OLD"] = std::make_unique<THM::CConfigurationItem>();
        EXPECT_FALSE(readConfiguration(text, map)) << c.what;
        EXPECT_TRUE(map.empty()) << c.what;
    }
}

TEST(THMConfiguration, TheMachineFileNamesEveryOwnerOfTheManagerTable)
{
    const char* source = t52test::sourceRoot();
    ASSERT_NE(source, nullptr);
    // Binary mode keeps every \r\n as it is in the file. With line ends translated, the comparison
    // with the writer's output at the end would fail.
    std::ifstream file(std::string(source) +
                           "/data/V/Stavrel/ConceptsUtilities/THM/ThreadOwnerData.xml",
                       std::ios::binary);
    ASSERT_TRUE(file.good());
    std::stringstream content;
    content << file.rdbuf();
    const std::string text = content.str();

    Map map;
    ASSERT_TRUE(readConfiguration(text, map));
    const char* const owners[] = {
        "ASL", "CAtmelMGR", "CNS", "HSC", "LTO", "PFP", "PFRKR7", "TTA", "FFY",          "MSS",
        "NPX", "USS",       "UMS", "WFC", "KIC", "MIE", "LMS",    "NBC", "CCV",          "MAC",
        "SRC", "SWC",       "EXM", "MSB", "PFE", "PLA", "UUI",    "UIC", "CUICSimKR7MGR"};
    // Uses count because operator[] would insert an entry for an absent name and so change the map
    // that is written out below.
    for (const char* owner : owners)
        EXPECT_EQ(map.count(owner), 1u) << owner;
    EXPECT_EQ(map["PLA"]->getStackSize(), 9192u);
    EXPECT_EQ(writeConfiguration(map), text) << "the file is in the form the writer gives it";
}

TEST(THMConfiguration, TheThreadManagerAppliesTheFileFromItsFolder)
{
    std::string text = kExample;
    // The count has to grow with the inserted item, since the reader goes by SIZE and refuses a
    // file whose count does not match what follows.
    text.replace(text.find("SIZE=\"1 \""), 9, "SIZE=\"2 \"");
    // Goes in before the first key, so MAC precedes TCS. Its value is written without the usual
    // line breaks and indentation, which shows that reading does not depend on the writer's
    // layout.
    text.insert(text.find("        <Key>"),
                "        <Key>\"MAC\"</Key>\r\n    <Value TYPE=\"THM::ConfigurationItem\">"
                "<Priority>25 </Priority><Shareable>0 </Shareable><StackSize>0 </StackSize>"
                "<EventQueueSize>80 </EventQueueSize></Value>\r\n");
    CManagerInLayout layout(text);
    // The owner's own 13 would map to 1 and the file's 25 maps to 0, so the priority checked below
    // tells which of the two was used.
    COwner mac("MAC", 13);
    COwner other("XYZ", 13);
    layout.mgr().registerThreadOwner(&mac);
    layout.mgr().registerThreadOwner(&other);
    EXPECT_EQ(layout.priorityOf(mac), 0) << "priority 25 from the file";
    EXPECT_EQ(mac.getThread()->getQueueSize(), 80u);
    EXPECT_EQ(layout.priorityOf(other), 1) << "its own priority 13";
    std::string report;
    EXPECT_TRUE(layout.mgr().reportMissingConfiguration(report));
    // The report names registered owners that the file lacks. TCS is in the file but never
    // registered, and it is not mentioned.
    EXPECT_EQ(report, "Following Thread-Owners have no configuration:\n    - XYZ");
    // The owners are declared after the layout and so are destroyed before the manager; they have
    // to be unregistered while they still exist.
    layout.mgr().unregisterThreadOwner(&mac);
    layout.mgr().unregisterThreadOwner(&other);
}

TEST(THMConfiguration, WithoutAReadableFileEveryOwnerKeepsItsDefaults)
{
    // The first case has no file, the second has one that breaks off after an opening tag. Both
    // end in the same "not found" report, so that message also covers a file that exists but
    // cannot be read as a configuration.
    for (const std::string& file :
         {std::string(), std::string("<OBJECT><ThreadOwnerConfiguration ID=\"1\">")})
    {
        CManagerInLayout layout(file);
        COwner mac("MAC", 25);
        layout.mgr().registerThreadOwner(&mac);
        EXPECT_EQ(mac.getThread()->getQueueSize(), 100u);
        std::string report;
        EXPECT_TRUE(layout.mgr().reportMissingConfiguration(report));
        EXPECT_EQ(report, "Configuration file 'ThreadOwnerData.xml' not found");
        layout.mgr().unregisterThreadOwner(&mac);
    }
}

TEST(THMConfiguration, TheFileWrittenThroughTheObjectFileIsTheExampleAndWellFormed)
{
    OSSWin32::COSServiceMGR::installDefault();
    WinTestFolder folder;
    FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory);
    std::filesystem::create_directories(folder.data() + "/V/Stavrel/ConceptsUtilities/THM");
    {
        Map map;
        map["TCS"] = std::make_unique<THM::CConfigurationItem>(30, false, true, 0, 100);
        // The drive path ends up below the test folder's data directory: V:\Stavrel becomes
        // AppData/V/Stavrel, which is where the file is read back. The scope ends the output
        // object before that happens.
        SERI::CTextFileOutput file("V:\\Stavrel\\ConceptsUtilities\\THM\\ThreadOwnerData.xml", 0);
        THM::CConfigurationLoader loader(map);
        file.stream(static_cast<SERI::IComplexType&>(loader));
        EXPECT_EQ(file.getState(), SERI::IStreamer::eOk);
    }
    const std::string path = "AppData/V/Stavrel/ConceptsUtilities/THM/ThreadOwnerData.xml";
    EXPECT_EQ(folder.read(path), kExample);
    // The path already starts with AppData, the folder data() points to, hence the step up. The
    // test needs xmllint on the machine, as a command that cannot be run gives a nonzero status
    // too.
    EXPECT_EQ(std::system(("xmllint --noout " + folder.data() + "/../" + path).c_str()), 0);

    Map read;
    // Gets no path: load finds the file by itself in the place it was just written to.
    EXPECT_TRUE(THM::CConfigurationLoader::load(read));
    EXPECT_EQ(read.size(), 1u);
    FSAI::IAbstractFactory::deleteInstance();
}

TEST(THMConfiguration, TheMachineFileIsWellFormed)
{
    const char* source = t52test::sourceRoot();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(std::system((std::string("xmllint --noout ") + source +
                           "/data/V/Stavrel/ConceptsUtilities/THM/ThreadOwnerData.xml")
                              .c_str()),
              0);
}

TEST(THMConfiguration, AValueOutOfBoundsIsRefusedWithAReportAndTheOwnersDefaultIsUsed)
{
    struct Case
    {
        const char* element;
        const char* value;
        const char* report;
    };
    // A report text means that one value was refused by its bounds; nullptr means that the whole
    // file was refused and there is nothing to report. -1 is read as an unsigned 32-bit number,
    // 4294967295, and therefore fails the upper bound, not the lower one.
    const Case cases[] = {
        {"EventQueueSize", "20", "EventQueueSize 20 is below the least allowed 64"},
        {"EventQueueSize", "-1", "EventQueueSize 4294967295 is above the most allowed 10000"},
        {"EventQueueSize", "2147483647",
         "EventQueueSize 2147483647 is above the most allowed 10000"},
        {"EventQueueSize", "50000000", "EventQueueSize 50000000 is above the most allowed 10000"},
        {"StackSize", "2147483647", "StackSize 2147483647 is above the most allowed 16777216"},
        {"Priority", "4294967295", "Priority 4294967295 is above the most allowed 31"},
        // Beyond 32 bits the number does not fit its field: the file is refused (4294967360 once
        // became 64, a queue size inside the bounds), so every value is the owner's default.
        {"EventQueueSize", "4294967360", nullptr},
        {"StackSize", "18446744073709551680", nullptr},
        {"Priority", "4294967297", nullptr},
    };
    for (const Case& c : cases)
    {
        std::string text = kExample;
        const std::string open = std::string("<") + c.element + ">";
        const size_t at = text.find(open) + open.size();
        // Overwrites the digits from the end of the opening tag up to the next space. For
        // EventQueueSize and 20, "100 " becomes "20 " and the closing tag is untouched.
        text.replace(at, text.find(' ', at) - at, c.value);
        CManagerInLayout layout(text);
        std::string report;
        EXPECT_EQ(layout.mgr().reportRefusedConfiguration(report), c.report != nullptr) << c.value;
        if (c.report != nullptr)
        {
            EXPECT_EQ(report, std::string("Thread configuration of 'TCS': ") + c.report +
                                  "; the owner's default is used");
        }
        COwner tcs("TCS", 13);
        layout.mgr().registerThreadOwner(&tcs);
        // 100 is both the file's value and the default, so this check shows that the bad value was
        // not used, whichever source supplied the number.
        EXPECT_EQ(tcs.getThread()->getQueueSize(), 100u) << c.value;
        EXPECT_EQ(tcs.getThread()->getStackSize(), 0u) << c.value;
        // The values inside the bounds are the file's: priority 30 maps to -2, 13 to 1.
        const bool filesPriority = c.report != nullptr && std::string(c.element) != "Priority";
        // A refused value leaves the others of its item in force: with EventQueueSize 20 the
        // file's priority 30 still counts and gives -2. When Priority itself or the whole file is
        // refused, the owner's 13 gives 1.
        EXPECT_EQ(layout.priorityOf(tcs), filesPriority ? -2 : 1) << c.value;
        layout.mgr().unregisterThreadOwner(&tcs);
    }

    // The bounds themselves are inside.
    std::string text = kExample;
    // The 20 characters are the opening tag, 100 and the space. 64 is the least allowed queue
    // size, so a value equal to the limit must pass without a report.
    text.replace(text.find("<EventQueueSize>100 "), 20, "<EventQueueSize>64 ");
    CManagerInLayout layout(text);
    std::string report;
    EXPECT_FALSE(layout.mgr().reportRefusedConfiguration(report)) << report;
    COwner tcs("TCS", 13);
    layout.mgr().registerThreadOwner(&tcs);
    EXPECT_EQ(tcs.getThread()->getQueueSize(), 64u);
    layout.mgr().unregisterThreadOwner(&tcs);
}
