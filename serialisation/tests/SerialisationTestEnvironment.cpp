// The operating-system services that the counted pointers of the trace zones and streamers
// count through, installed once for the whole test program.
#include "runtime/OSSWin32/COSServiceMGR.h"

#include <gtest/gtest.h>

namespace
{

class CSerialisationTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { OSSWin32::COSServiceMGR::installDefault(); }
};

const ::testing::Environment* const serialisationTestEnvironment =
    ::testing::AddGlobalTestEnvironment(new CSerialisationTestEnvironment);

} // namespace
