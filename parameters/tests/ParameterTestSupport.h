// Shared pieces of the parameter tests: the operating-system services that the counted
// objects need, and an observer that records what it was told.
#pragma once

#include "parameters/PARI/CParameter.h"
#include "runtime/OSSWin32/COSServiceMGR.h"

#include <gtest/gtest.h>

#include <vector>

class ParameterTest : public ::testing::Test
{
protected:
    ParameterTest()
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        OSSWin32::COSServiceMGR::installDefault();
    }
};

class RecordingObserver : public PARI::CParameter::CParameterCB
{
public:
    void parameterChanged(PARI::CParameter* parameter) override { changed.push_back(parameter); }
    std::vector<PARI::CParameter*> changed;
};
