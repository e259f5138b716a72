// The object the reader fuzz targets read: every attribute kind of the object model once, with
// nested objects made by a small factory, so that any input exercises every path of a reader.
#pragma once

#include "serialisation/SERI/AComplexType.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/SERI/IComplexTypeFactory.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace FUZZ {

// The nested object of the tests, used both by value and through pointers in CEverything. It has
// only plain members, so nesting ends here and a tree is never deeper than one level below
// CEverything.
class CInner : public SERI::AComplexType
{
public:
    // The same text is compared in CFactory::create, so the two must change together.
    SERI_TYPE_NAME("FUZZ::Inner")
    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "Value", value);
        SERI::declare(context, "Label", label);
    }
    int32_t value = 0;
    std::string label;
};

class CFactory : public SERI::IComplexTypeFactory
{
public:
    SERI::IComplexType* create(const std::string& className) override
    {
        // The match is exact and case-sensitive: "FUZZ::Inner" gives a new object, while "Inner"
        // or an empty name gives null. Nothing here keeps the new object, so freeing it falls to
        // the caller.
        return className == "FUZZ::Inner" ? new CInner : nullptr;
    }
};

// The unique_ptr members make this type impossible to copy.
class CEverything : public SERI::AComplexType
{
public:
    SERI_TYPE_NAME("Everything")
    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "Flag", flag);
        SERI::declare(context, "Letter", letter);
        SERI::declare(context, "Byte", byte);
        SERI::declare(context, "Short", shortValue);
        SERI::declare(context, "UShort", ushortValue);
        SERI::declare(context, "Long", longValue);
        SERI::declare(context, "ULong", ulongValue);
        SERI::declare(context, "Float", floatValue);
        SERI::declare(context, "Double", doubleValue);
        SERI::declare(context, "Text", text);
        SERI::declare(context, "Bytes", bytes);
        // The 1.5 here equals the member's initial value; keep the two equal, so that an untouched
        // object holds the value named here.
        SERI::declareOptional(context, "Optional", optional, 1.5f);
        // Held by value, so the object already exists and no factory is passed, unlike the three
        // pointer-holding attributes below.
        SERI::declare(context, "Static", inner);
        SERI::declare(context, "Owned", owned, &m_factory);
        SERI::declare(context, "Texts", texts);
        SERI::declare(context, "Shorts", shorts);
        SERI::declare(context, "Elements", elements, &m_factory);
        SERI::declare(context, "SimpleMap", simpleMap);
        SERI::declare(context, "ComplexMap", complexMap, &m_factory);
    }

    bool flag = false;
    char letter = 'a';
    unsigned char byte = 'b';
    int16_t shortValue = 0;
    uint16_t ushortValue = 0;
    int32_t longValue = 0;
    uint32_t ulongValue = 0;
    float floatValue = 0;
    double doubleValue = 0;
    std::string text;
    BTI::CByteArray bytes;
    float optional = 1.5f;
    CInner inner;
    // Null until something is read into it.
    std::unique_ptr<CInner> owned;
    std::vector<std::string> texts;
    std::deque<uint16_t> shorts;
    std::vector<std::unique_ptr<CInner>> elements;
    std::map<uint32_t, float> simpleMap;
    std::map<std::string, std::unique_ptr<CInner>> complexMap;

private:
    // Its address is handed out in serializeAttributes, so it stays valid only as long as this
    // object lives.
    CFactory m_factory;
};

} // namespace FUZZ
