// Shared pieces of the tests of the binary object format, the buffered files and the file
// containers: test classes with every kind of attribute, recorders for the stream error
// reporters, a memory file reader, and a fixture with a fresh data folder and file access
// factory.
#pragma once

#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/FSAI/IReader.h"
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "platform/win/tests/WinTestFolder.h"
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "serialisation/SERI/AComplexType.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/SERI/IComplexTypeFactory.h"
#include "serialisation/tests/SERIFileContainerFake.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace SERIFilesTest
{

class CPoint : public SERI::AComplexType
{
public:
    SERI_TYPE_NAME("BinTest_CPoint")
    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "X", x);
        SERI::declare(context, "Y", y);
    }
    int16_t x = 0;
    int16_t y = 0;
};

class CPointFactory : public SERI::IComplexTypeFactory
{
public:
    SERI::IComplexType* create(const std::string& className) override
    {
        return className == "BinTest_CPoint" ? new CPoint : nullptr;
    }
};

// Every value type, a collection, an object held in place, an empty and a made dynamic slot.
class CRecord : public SERI::AComplexType
{
public:
    SERI_TYPE_NAME("BinTest_CRecord")
    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "Flag", flag);
        SERI::declare(context, "Letter", letter);
        SERI::declare(context, "Small", small);
        SERI::declare(context, "Short", shortValue);
        SERI::declare(context, "UShort", ushortValue);
        SERI::declare(context, "Long", longValue);
        SERI::declare(context, "ULong", ulongValue);
        SERI::declare(context, "Float", floatValue);
        SERI::declare(context, "Double", doubleValue);
        SERI::declare(context, "Text", text);
        SERI::declare(context, "Bytes", bytes);
        SERI::declare(context, "List", list);
        SERI::declare(context, "Point", point);
        SERI::declare(context, "Empty", empty, &factory);
        SERI::declare(context, "Made", made, &factory);
    }

    void fill()
    {
        setObjectId(7);
        flag = true;
        letter = 'Q';
        small = 200;
        shortValue = -2;
        ushortValue = 65000;
        longValue = -100000;
        ulongValue = 4000000000u;
        floatValue = 1.5f;
        doubleValue = -2.25;
        text = "a\"b";
        const unsigned char raw[] = {1, 2, 3};
        bytes = BTI::CByteArray(raw, 3);
        list = {5, -6};
        point.x = 3;
        point.y = -4;
        made = std::make_unique<CPoint>();
        made->x = 10;
        made->y = 20;
    }

    bool flag = false;
    char letter = 0;
    unsigned char small = 0;
    int16_t shortValue = 0;
    uint16_t ushortValue = 0;
    int32_t longValue = 0;
    uint32_t ulongValue = 0;
    float floatValue = 0;
    double doubleValue = 0;
    std::string text;
    BTI::CByteArray bytes;
    std::vector<int32_t> list;
    CPoint point;
    std::unique_ptr<CPoint> empty;
    std::unique_ptr<CPoint> made;
    CPointFactory factory;
};

// Output of a python3 program (its standard output, bytes unchanged).
inline std::string runPython(const std::string& program)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "t52py.XXXXXX").string();
    int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return std::string();
    FILE* script = ::fdopen(fd, "w");
    std::fputs(program.c_str(), script);
    std::fclose(script);
    std::string out;
    if (FILE* pipe = ::popen((std::string("python3 ") + pattern).c_str(), "r"))
    {
        char buffer[4096];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0)
            out.append(buffer, n);
        ::pclose(pipe);
    }
    ::unlink(pattern.c_str());
    return out;
}

// A fresh data folder as the current folder, and the host's file access factory registered.
class FilesFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        OSSWin32::COSServiceMGR::installDefault();
        FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory);
        reports().clear();
    }
    void TearDown() override { FSAI::IAbstractFactory::deleteInstance(); }

    WinTestFolder folder;
};

} // namespace SERIFilesTest
