// A minimal pair of streamers for the tests of the object model: the untagged layout of the
// binary object format (class name, id and version before an object; the count before a
// collection; the class name or "NULL" before a nested object), written through any typed
// writer and read through any typed reader, so that the same objects round-trip through the
// text and the binary value forms.
#pragma once

#include "serialisation/BTI/ITypedReader.h"
#include "serialisation/BTI/ITypedWriter.h"
#include "serialisation/SERI/CComplexAttribute.h"
#include "serialisation/SERI/CSContext.h"
#include "serialisation/SERI/ICollectionAttribute.h"
#include "serialisation/SERI/IComplexType.h"
#include "serialisation/SERI/IInputStreamer.h"
#include "serialisation/SERI/IOutputStreamer.h"
#include "serialisation/SERI/ISimpleAttribute.h"

#include <string>
#include <vector>

namespace SERITest
{

// Each public write call goes straight to the typed writer, while the four structured calls add
// the framing and then call write(*this) on the object or attribute, which calls back into this
// streamer. Nesting therefore follows the C++ call stack and needs no stack of its own. Whatever
// is written here must be read in the same order by CTestInputStreamer.
class CTestOutputStreamer : public SERI::IOutputStreamer
{
public:
    CTestOutputStreamer(BTI::ITypedWriter& writer,
                        std::vector<SERI::IReference*>* references = nullptr)
        : m_context(this), m_references(references), m_writer(writer)
    {
    }

    // The context is a member and ends with the streamer, so there is nothing to release.
    void releaseContext() override {}
    SERI::ISerContext& getContext() override { return m_context; }
    int getCurrentPos() override { return m_writer.getCurrentPos(); }
    // Both halves are needed: the state records format and earlier write errors, while the writer
    // can have failed since checkWriter last looked.
    bool isOk() override { return getState() == eOk && m_writer.isOk(); }
    void setCurrentPos(int position) override { m_writer.setCurrentPos(position); }
    std::vector<SERI::IReference*>* getReferenceList() override { return m_references; }

    using SERI::IOutputStreamer::write;
    void flush() override { m_writer.flush(); }
    void write(unsigned char value) override { m_writer.write(value); }
    void write(const BTI::CByteArray& value) override { m_writer.write(value); }
    void write(bool value) override { m_writer.write(value); }
    void write(char value) override { m_writer.write(value); }
    void write(const std::string& value) override { m_writer.write(value); }
    void write(double value) override { m_writer.write(value); }
    void write(float value) override { m_writer.write(value); }
    void write(int32_t value) override { m_writer.write(value); }
    void write(uint32_t value) override { m_writer.write(value); }
    void write(int16_t value) override { m_writer.write(value); }
    void write(uint16_t value) override { m_writer.write(value); }
    void writeChars(const char* data, int length) override { m_writer.writeChars(data, length); }

    void writeComplexType(SERI::IComplexType& object) override
    {
        // Name, id and version must keep this order. The getters' return types pick the write
        // overloads, and the reader takes a uint16_t id followed by an int32_t version, so a
        // change of type on one side shifts everything after it in the binary form.
        m_writer.write(std::string(object.getName()));
        m_writer.write(object.getObjectId());
        m_writer.write(object.getVersion());
        object.write(*this);
        checkWriter();
    }
    void writeSimpleAttribute(SERI::ISimpleAttribute& attribute) override
    {
        attribute.write(*this);
        checkWriter();
    }
    void writeCollection(SERI::ICollectionAttribute& attribute) override
    {
        // The count comes first because the reader has to size the collection before it can read
        // the elements into it. It is read back as an int32_t.
        m_writer.write(attribute.getSize());
        attribute.write(*this);
        checkWriter();
    }
    void writeComplexAttribute(SERI::CComplexAttribute& attribute) override
    {
        // A null attribute is the bare word with no contents behind it; otherwise the type name
        // comes first, so that the reader can create the right object before reading into it.
        if (attribute.isNull())
        {
            m_writer.write(std::string("NULL"));
        }
        else
        {
            m_writer.write(std::string(attribute.getTypeName()));
            attribute.write(*this);
        }
        checkWriter();
    }

private:
    void checkWriter()
    {
        // Only a failure touches the state. A later success does not set it back to eOk here, so
        // an error inside a nested object still shows when the outermost call returns.
        if (!m_writer.isOk())
            setState(eReadWriteError);
    }

    SERI::CSContext m_context;
    std::vector<SERI::IReference*>* m_references;
    // Held by reference, as is the reader in the input streamer: the caller owns it and must keep
    // it alive for as long as the streamer is used.
    BTI::ITypedWriter& m_writer;
};

// The mirror image of CTestOutputStreamer: the structured calls take the framing off the reader,
// prepare the object or attribute, and let it read its own contents through this streamer. They
// turn a reader that has already failed into eReadWriteError before touching the framing.
class CTestInputStreamer : public SERI::IInputStreamer
{
public:
    CTestInputStreamer(BTI::ITypedReader& reader,
                       std::vector<SERI::IReference*>* references = nullptr)
        : m_context(this), m_references(references), m_reader(reader)
    {
    }

    void releaseContext() override {}
    SERI::ISerContext& getContext() override { return m_context; }
    int getCurrentPos() override { return m_reader.getCurrentPos(); }
    bool isOk() override { return getState() == eOk && m_reader.isOk(); }
    void setCurrentPos(int position) override { m_reader.setCurrentPos(position); }
    std::vector<SERI::IReference*>* getReferenceList() override { return m_references; }

    // In the text form a number leaves its trailing blank unread.
    void setSkipBlanksBeforeCharacters(bool skip) { m_skipBlanks = skip; }

    // Goes through the char overload so that blank skipping applies to unsigned characters too.
    // The old value is handed in, so it survives when the reader has already failed.
    void read(unsigned char& value) override
    {
        char c = static_cast<char>(value);
        read(c);
        value = static_cast<unsigned char>(c);
    }
    void read(BTI::CByteArray& value) override { readIfOk(value); }
    void read(float& value) override { readIfOk(value); }
    void read(uint16_t& value) override { readIfOk(value); }
    void read(uint32_t& value) override { readIfOk(value); }
    void read(std::string& value) override { readIfOk(value); }
    void read(int16_t& value) override { readIfOk(value); }
    void read(int32_t& value) override { readIfOk(value); }
    void read(double& value) override { readIfOk(value); }
    void read(char& value) override
    {
        char c = value;
        readIfOk(c);
        // With skipping on, "12 A" read as a number and a character gives 12 and 'A': the first
        // character read is the blank left by the number, and the loop goes on to the next. A
        // blank, carriage return or line feed can then not be read as a value itself. The isOk
        // test ends the loop when the input runs out on blanks.
        while (m_skipBlanks && m_reader.isOk() && (c == ' ' || c == '\r' || c == '\n'))
            m_reader.read(c);
        value = c;
    }
    void read(bool& value) override { readIfOk(value); }
    // Raw characters bypass both the isOk guard and the blank skipping.
    int readChars(void* data, int length) override { return m_reader.readChars(data, length); }

    void readComplexType(SERI::IComplexType& object) override
    {
        if (!m_reader.isOk())
        {
            setState(eReadWriteError);
            return;
        }
        std::string name;
        m_reader.read(name);
        // A wrong class name marks the stream as bad but does not stop the read: id, version and
        // contents are still taken into the object, so callers must look at isOk afterwards.
        if (name != object.getName())
            setState(eBadFormat);
        uint16_t id = 0;
        int32_t version = 0;
        m_reader.read(id);
        m_reader.read(version);
        // Id and version are set before the contents are read, so the object's own read can
        // already depend on them.
        object.setObjectId(id);
        object.setVersion(version);
        object.read(*this);
    }
    void readSimpleAttribute(SERI::ISimpleAttribute& attribute) override
    {
        if (!m_reader.isOk())
        {
            setState(eReadWriteError);
            return;
        }
        attribute.read(*this);
    }
    void readCollection(SERI::ICollectionAttribute& attribute) override
    {
        if (!m_reader.isOk())
        {
            setState(eReadWriteError);
            // Unlike the other structured reads, which leave their target alone here, a failed
            // reader empties the collection, so no old elements remain to be taken for read ones.
            attribute.setSize(0);
            return;
        }
        int32_t size = 0;
        m_reader.read(size);
        attribute.setSize(size);
        attribute.read(*this);
    }
    void readComplexAttribute(SERI::CComplexAttribute& attribute) override
    {
        if (!m_reader.isOk())
        {
            setState(eReadWriteError);
            return;
        }
        std::string name;
        m_reader.read(name);
        // "NULL" is accepted only for a dynamic attribute, which is then cleared. Another name
        // must yield an object from createObject before its contents are read. What remains is bad
        // format: "NULL" for an attribute that is not dynamic, or a name for which no object is
        // created.
        if (name == "NULL" && attribute.isDynamic())
            attribute.clearObject();
        else if (name != "NULL" && attribute.createObject(name) != nullptr)
            attribute.read(*this);
        else
            setState(eBadFormat);
    }

private:
    template <typename T> void readIfOk(T& value)
    {
        // Once the reader has failed, the value keeps what the caller had in it.
        if (m_reader.isOk())
            m_reader.read(value);
    }

    SERI::CSContext m_context;
    std::vector<SERI::IReference*>* m_references;
    BTI::ITypedReader& m_reader;
    // Off by default because in the binary form a byte equal to a blank is data and must not be
    // skipped.
    bool m_skipBlanks = false;
};

} // namespace SERITest
