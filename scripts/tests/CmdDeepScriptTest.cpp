// A hostile script nested 20,000 composites deep (over a megabyte) fails to load with a
// format error naming the element where it went too deep; the script thread lives on and
// runs the next script. A script nested as deep as real ones get loads and runs.
#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "platform/win/tests/WinTestFolder.h"
#include "scripts/tests/CMDITestSupport.h"

using namespace CMDITest;

namespace CmdDeepScriptTestHelpers
{

// `depth` composites inside each other around one step.
std::string nestedScript(int depth)
{
    const std::string open = "<Element TYPE=\"CCmdComposite\"><Commands SIZE=\"1\">";
    const std::string close = "</Commands></Element>";
    std::string commands;
    commands.reserve(static_cast<size_t>(depth) * (open.size() + close.size()) + 100);
    for (int i = 0; i < depth; ++i)
        commands += open;
    commands += step("inner");
    for (int i = 0; i < depth; ++i)
        commands += close;
    return script(commands, 1);
}

class CmdDeepScriptTest : public CMDIFixture
{
protected:
    void SetUp() override
    {
        CMDIFixture::SetUp();
        FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory());
    }
    void TearDown() override
    {
        CMDIFixture::TearDown();
        FSAI::IAbstractFactory::deleteInstance();
    }

    WinTestFolder m_folder;
};

} // namespace CmdDeepScriptTestHelpers

using namespace CmdDeepScriptTestHelpers;

TEST_F(CmdDeepScriptTest, TwentyThousandNestedCompositesFailToLoadWithAFormatError)
{
    const std::string text = nestedScript(20000);
    ASSERT_GT(text.size(), 1000000u);
    m_folder.write("AppData/V/deep.xml", text);
    formatReports().clear();
    EXPECT_EQ(runFile("deep.xml"), "load failed");
    ASSERT_FALSE(formatReports().empty());
    EXPECT_EQ(formatReports().front(), "Element");

    EXPECT_EQ(run(nestedScript(20)), "inner =S") << "the script thread runs on";
}
