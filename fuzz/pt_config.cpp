// Fuzz target: the production-test configuration file. The input is put in place as
// V:\PC_CARD\PTConfig.xml of a machine folder of its own and read by the service subsystem's
// reader; whatever was read is then walked as the service mode master walks it. Any input must
// end in a configuration or a failed load: never a crash, a hang or a broken invariant.
#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "platform/win/WinFolders.h"
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "service_mode/SRC/CServicePersistentIO.h"
#include "service_mode/SRC/CTestConfiguration.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{

const std::string& cardFolder()
{
    static const std::string folder = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "t52fuzzptc.XXXXXX").string();
        const std::string root = ::mkdtemp(pattern.data());
        const std::string card = root + "/V/PC_CARD";
        std::filesystem::create_directories(card);
        OSSWin32::COSServiceMGR::installDefault();
        FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory);
        WinFolders::setCurrentFolder(root);
        ::setenv("T52_DRIVE_V", (root + "/V").c_str(), 1);
        return card;
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    const std::string path = cardFolder() + "/PTConfig.xml";
    if (FILE* file = std::fopen(path.c_str(), "wb"))
    {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    SRC::CTestConfiguration configuration;
    (void)SRC::CServicePersistentIO().loadTestConfiguration(configuration);

    SRC::CMainMode& mainMode = configuration.getMainMode();
    (void)mainMode.getSubMode();
    bool passed = false;
    for (bool more = mainMode.rewind(); more; more = mainMode.next())
    {
        bool enabled = false;
        int32_t result = 0;
        (void)mainMode.getCurrentStep(enabled, result);
        mainMode.setCurrentResult(passed = !passed);
    }
    if (!mainMode.getSteps().empty())
        mainMode.selectStep(mainMode.getSteps().back()->getName());
    mainMode.selectStep("TestMainMotor");
    bool enabled = false;
    int32_t result = 0;
    (void)mainMode.getCurrentStep(enabled, result);
    return 0;
}
