// Every test program (and the fuzz targets' replay) keeps what it writes to the temporary folder
// inside one folder of its own, made before the first test and removed as the program ends. A
// process that ends without cleaning up after itself leaves nothing behind: a death test's child
// (the program started again for one test, or a fork of it) and the machines a test starts get
// the folder through the environment ("TMPDIR", which the temporary folder follows), and only the
// program that made the folder removes it.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace
{

class CTestScratchFolder
{
public:
    CTestScratchFolder()
    {
        // A child of a test program writes into its parent's folder.
        if (std::getenv("T52_TEST_SCRATCH") != nullptr)
            return;
        const char* temporary = std::getenv("TMPDIR");
        std::string pattern = (temporary != nullptr && *temporary != '\0' ? temporary : "/tmp");
        pattern += "/t52test.XXXXXX";
        // Without a folder of its own the program uses the temporary folder as it is.
        if (::mkdtemp(pattern.data()) == nullptr)
            return;
        m_folder = pattern;
        m_owner = ::getpid();
        ::setenv("T52_TEST_SCRATCH", m_folder.c_str(), 1);
        ::setenv("TMPDIR", m_folder.c_str(), 1);
    }
    ~CTestScratchFolder()
    {
        // A fork that ends through exit() runs this too; the folder is still its parent's.
        if (m_folder.empty() || ::getpid() != m_owner)
            return;
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    CTestScratchFolder(const CTestScratchFolder&) = delete;
    CTestScratchFolder& operator=(const CTestScratchFolder&) = delete;

private:
    std::string m_folder;
    pid_t m_owner = 0;
};

const CTestScratchFolder scratchFolder;

} // namespace
