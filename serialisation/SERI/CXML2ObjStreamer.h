// Reads an object graph in the XML object format through a typed reader of text values,
// creating nested objects by the class name found in the stream.
//
// The reader expects exactly the elements the object declares, in declaration order: a
// non-mandatory simple attribute whose element is not next is taken as absent (nothing is
// consumed), anything else that is not next is a format failure. Each object level has a
// context that remembers the element open at that level, so the end tag is checked after the
// nested reads. A failure sets the state (2 read failure, 3 bad format) once, is reported once
// through the stream error reporters, and makes the rest of the graph be skipped. Collection
// sizes are checked against the characters left, so a forged SIZE cannot make a collection
// allocate more than the input could fill. Used on the thread that reads the file.
#pragma once

#include "serialisation/BTI/ITypedReader.h"
#include "serialisation/SERI/CXmlReaderContext.h"
#include "serialisation/SERI/CXmlScanner.h"
#include "serialisation/SERI/IInputStreamer.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace SERI
{

class CXML2ObjStreamer : public IInputStreamer
{
public:
    // reader must be given; references may be null.
    CXML2ObjStreamer(BTI::ITypedReader* reader, std::vector<IReference*>* references);
    ~CXML2ObjStreamer() override;
    CXML2ObjStreamer(const CXML2ObjStreamer&) = delete;
    CXML2ObjStreamer& operator=(const CXML2ObjStreamer&) = delete;

    // A new context for the next object level; the element read at that level names it.
    ISerContext& getContext() override;
    void releaseContext() override;
    int getCurrentPos() override { return m_reader->getCurrentPos(); }
    bool isOk() override { return getState() == eOk && m_reader->isOk(); }
    void setCurrentPos(int position) override { m_reader->setCurrentPos(position); }
    std::vector<IReference*>* getReferenceList() override { return m_references; }

    void read(unsigned char& value) override;
    void read(BTI::CByteArray& value) override;
    void read(float& value) override;
    void read(uint16_t& value) override;
    void read(uint32_t& value) override;
    // Turns the entities &lt; &gt; &amp; &quot; &apos; back into their characters.
    void read(std::string& value) override;
    void read(int16_t& value) override;
    void read(int32_t& value) override;
    void read(double& value) override;
    // Characters also take the entities above and references such as "&#233;" (up to 255).
    void read(char& value) override;
    void read(bool& value) override;

    void readComplexAttribute(CComplexAttribute& attribute) override;
    void readCollection(ICollectionAttribute& attribute) override;
    void readSimpleAttribute(ISimpleAttribute& attribute) override;
    void readComplexType(IComplexType& object) override;
    int readChars(void* data, int length) override;

private:
    template <typename T> void get(T& value);
    // After a "&" character value: the entity or reference it starts, if any.
    void decodeCharacter(char& value);
    // Sets the state and reports, unless an earlier failure is already visible. The report names
    // the element looked for last, followed by detail.
    void fail(int32_t state, std::string_view detail = {});
    // The element looked for last is named by its attribute or object, which may end before a
    // later failure names it: called as that one ends with its name, the name is copied when it
    // is still the one looked for last.
    void keepName(const char* name);
    // The reads themselves, inside the public ones that keep the name.
    void readComplexAttributeHere(CComplexAttribute& attribute);
    void readCollectionHere(ICollectionAttribute& attribute);
    void readComplexTypeHere(IComplexType& object);
    // A simple value from position on that the reader could not take: refused as a format
    // error naming it; false (nothing done) when the reader is at the end of its data.
    bool refuseValueAt(int position);
    // The start tag of a nested object or a collection: false, after failing, when it is not
    // next. The current context then remembers it for its end tag.
    bool openNestedElement(const char* name, bool& selfClosing);
    // Unless the element closed itself: what is inside it, then its end tag.
    template <typename T> void readContent(T& item, bool selfClosing);
    // The end tag of the element open at the current level; a mismatch fails the read.
    void closeElement();
    // Whether at least count characters are left after the reader's position.
    bool hasCharactersLeft(int32_t count);
    CXmlReaderContext& currentContext() { return *m_contexts[m_top]; }

    // Contexts are kept for reuse: index m_top is the current one, 0 lives as long as this.
    std::vector<std::unique_ptr<CXmlReaderContext>> m_contexts;
    std::size_t m_top = 0;
    std::string_view m_currentName;
    std::string m_keptName;
    // The class name of a nested object, as the factories take it.
    std::string m_typeName;
    std::vector<IReference*>* m_references;
    BTI::ITypedReader* m_reader;
    CXmlScanner m_scanner;
    CXmlScanner::CAttributes m_attributes;
};

} // namespace SERI
