// The fixture of the object store tests: a fresh data folder as current folder with the file
// access factory registered, and helpers to look at the bytes on disk.
#pragma once

#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "platform/win/tests/WinTestFolder.h"
#include "runtime/OSSWin32/COSServiceMGR.h"

#include <gtest/gtest.h>

#include <string>

namespace plastore
{

struct COSFirst
{
    COSFirst() { OSSWin32::COSServiceMGR::installDefault(); }
};

// Base is the test fixture to build on (tests that need messaging start from its fixture).
template <class Base = ::testing::Test> class TStoreFolder : public Base
{
protected:
    TStoreFolder() { FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory); }
    ~TStoreFolder() override { FSAI::IAbstractFactory::deleteInstance(); }

    std::string file(const std::string& name) const { return folder.read("AppData/" + name); }
    bool has(const std::string& name) const { return folder.has("AppData/" + name); }
    void put(const std::string& name, const std::string& bytes) const
    {
        folder.write("AppData/" + name, bytes);
    }
    std::string path(const std::string& name) const { return folder.data() + "/" + name; }

    COSFirst os;
    WinTestFolder folder;
};

using CStoreFolder = TStoreFolder<>;

inline std::string hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes)
    {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

} // namespace plastore
