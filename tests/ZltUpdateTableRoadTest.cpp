// The foot's update table and image in the running machine: booted in this process on the
// virtual clock in a fresh copy of the data folder, "ZltUpdateTable" is imported through the
// class catalog and the persistence manager; its one element is the emulated foot's, so that
// foot gets no update, an older one is offered the shipped image, which is found in the data
// folder and cut into pages.
#include "runtime/THM/CThreadMGR.h"
#include "runtime/tests/MSGITestSupport.h"
#include "stitch_regulator/ASL/CImageReader.h"
#include "stitch_regulator/ASL/CPage.h"
#include "stitch_regulator/ASL/CUpdateTable.h"
#include "stitch_regulator/ASL/CZltVersions.h"
#include "tests/T52ProcessTools.h"

#include <gtest/gtest.h>

namespace
{

class ZltUpdateTableRoad : public t52process::CBootedMachineTest
{
};

TEST_F(ZltUpdateTableRoad, TheShippedTableOffersTheShippedImageToAnOlderFootOnly)
{
    MSGITest::CTestThread asl("ZltProbe", 0);
    THM::CThreadMGR::getInstance()->registerThread(asl.get(), "ZltProbe");
    asl.run([] {
        ASL::CZltVersions versions;
        ASL::CUpdateTable table(&versions);
        ASSERT_TRUE(table.load());
        ASSERT_EQ(table.getVersions().size(), 1u);
        // The emulated foot's own revisions.
        versions.setHardwareRevision("0030");
        versions.setBootloaderVersion("0027");
        versions.setApplicationVersion("0033");
        EXPECT_FALSE(table.findUpdateFile());
        versions.setApplicationVersion("0032");
        ASSERT_TRUE(table.findUpdateFile());
        EXPECT_EQ(table.getUpdateFileName(), "ZLTApplication0033.hex");

        const uint16_t before = ASL::CPage::getPageSize();
        ASL::CPage::setPageSize(32);
        ASL::CImageReader::PageList pages;
        std::string error;
        EXPECT_TRUE(ASL::CImageReader::readFile(table.getUpdateFileName(), pages, error)) << error;
        EXPECT_EQ(pages.size(), 47u); // 3000 bytes in pages of 64
        ASL::CPage::setPageSize(before);
    });
}

} // namespace
