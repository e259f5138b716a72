// Writing and reading objects in the XML form for the tests, and a look at the written text
// with python3's own XML parser.
#pragma once

#include "serialisation/SERI/CObj2XMLStreamer.h"
#include "serialisation/SERI/CStringBufferReader.h"
#include "serialisation/SERI/CStringBufferWriter.h"
#include "serialisation/SERI/CXML2ObjStreamer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <unistd.h>

namespace USPTest
{

inline std::string writeXml(SERI::IComplexType& object)
{
    std::string text;
    SERI::CStringBufferWriter writer(&text);
    SERI::CObj2XMLStreamer streamer(&writer, nullptr);
    streamer.stream(object);
    streamer.flush();
    EXPECT_TRUE(streamer.isOk());
    return text;
}

inline int32_t readXml(const std::string& text, SERI::IComplexType& object)
{
    SERI::CStringBufferReader reader(text.data(), static_cast<int>(text.size()));
    SERI::CXML2ObjStreamer streamer(&reader, nullptr);
    streamer.stream(object);
    return streamer.getState();
}

inline void replaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
    {
        text.replace(at, from.size(), to);
    }
}

// How many elements python3's xml.etree finds in the text that are of the class (the element
// of an object streamed as a whole, or a nested object whose TYPE names it); -1 when it cannot
// parse the text.
inline int countXmlElements(const std::string& text, const std::string& className)
{
    // One file per test process: tests run side by side.
    const std::string path =
        ::testing::TempDir() + "usp_stream_" + std::to_string(getpid()) + ".xml";
    std::ofstream(path) << text;
    const std::string command =
        "python3 -c \"import sys, xml.etree.ElementTree as E; n = sys.argv[2]; "
        "print(sum(1 for e in E.parse(sys.argv[1]).getroot().iter() "
        "if e.tag == n or e.get('TYPE') == n))\" " +
        path + " " + className;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
    {
        return -1;
    }
    int count = -1;
    if (std::fscanf(pipe, "%d", &count) != 1)
    {
        count = -1;
    }
    pclose(pipe);
    std::remove(path.c_str());
    return count;
}

} // namespace USPTest
