// Pieces of the public parameter set tests: a persistence manager that keeps stored objects as
// binary records in memory and can be told to fail a store before or after the object was
// written, and the streaming of one object to and from the binary and XML formats.
#pragma once

#include "persistence/tests/PLAPersistenceStandIn.h"
#include "serialisation/SERI/CBinaryBufferReader.h"
#include "serialisation/SERI/CBinaryBufferWriter.h"
#include "serialisation/SERI/CByteStream2Obj.h"
#include "serialisation/SERI/CObj2ByteStream.h"
#include "serialisation/SERI/CObj2XMLStreamer.h"
#include "serialisation/SERI/CStringBufferReader.h"
#include "serialisation/SERI/CStringBufferWriter.h"
#include "serialisation/SERI/CXML2ObjStreamer.h"
#include "serialisation/SERI/IComplexType.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace pubset
{

inline std::string writeBinary(SERI::IComplexType& object, int* state = nullptr)
{
    std::string data;
    std::vector<SERI::IReference*> references;
    SERI::CBinaryBufferWriter writer(&data);
    SERI::CObj2ByteStream streamer(&writer, &references);
    streamer.writeComplexType(object);
    streamer.streamReferences();
    streamer.flush();
    if (state != nullptr)
    {
        *state = streamer.isOk() ? streamer.getState() : SERI::IStreamer::eReadWriteError;
    }
    return data;
}

// The streamer's state, 2 when it ran past the data.
inline int readBinary(const std::string& data, SERI::IComplexType& object)
{
    std::vector<SERI::IReference*> references;
    SERI::CBinaryBufferReader reader(data.data(), static_cast<int>(data.size()));
    SERI::CByteStream2Obj streamer(&reader, &references);
    streamer.readComplexType(object);
    streamer.streamReferences();
    return streamer.isOk() ? streamer.getState() : SERI::IStreamer::eReadWriteError;
}

inline std::string writeXml(SERI::IComplexType& object)
{
    std::string text;
    std::vector<SERI::IReference*> references;
    SERI::CStringBufferWriter writer(&text);
    SERI::CObj2XMLStreamer streamer(&writer, &references);
    streamer.writeComplexType(object);
    streamer.streamReferences();
    streamer.flush();
    EXPECT_EQ(SERI::IStreamer::eOk, streamer.getState());
    return text;
}

inline int readXml(const std::string& text, SERI::IComplexType& object)
{
    std::vector<SERI::IReference*> references;
    SERI::CStringBufferReader reader(text.data(), static_cast<int>(text.size()));
    SERI::CXML2ObjStreamer streamer(&reader, &references);
    streamer.readComplexType(object);
    streamer.streamReferences();
    return streamer.getState();
}

// Stores and loads synchronously on the caller's thread, keyed by class name.
class CMemoryPersistence : public platest::CPersistenceStandIn
{
public:
    enum EFailure
    {
        eNone,
        eBeforeWrite,
        eAfterWrite
    };

    bool hasClass(const char* className) override { return records.count(className) != 0; }
    bool loadObject(SERI::IComplexType* object, const char* className) override
    {
        ++loads;
        auto found = records.find(className);
        return found != records.end() && readBinary(found->second, *object) == SERI::IStreamer::eOk;
    }
    using platest::CPersistenceStandIn::loadObject;
    void storeObject(SERI::IComplexType* object, PLAI::IReceiveDataCB* callback) override
    {
        ++stores;
        if (onStore)
        {
            onStore();
        }
        // With a failing class named, only its stores fail.
        const EFailure fails =
            failingClass.empty() || failingClass == object->getName() ? failure : eNone;
        if (fails == eBeforeWrite)
        {
            callback->setState(2);
            return;
        }
        int state = 0;
        const std::string data = writeBinary(*object, &state);
        if (fails == eAfterWrite || state != SERI::IStreamer::eOk)
        {
            callback->setState(2);
            return;
        }
        records[object->getName()] = data;
        callback->setState(1);
    }

    std::map<std::string, std::string> records;
    EFailure failure = eNone;
    std::string failingClass;
    int loads = 0;
    int stores = 0;
    std::function<void()> onStore;
};

} // namespace pubset
