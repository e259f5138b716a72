// Serialisable classes for the tests of the object model and for the reader fuzz targets: one of
// every attribute kind, and a small factory that knows them. Free of the test framework.
#pragma once

#include "serialisation/SERI/AComplexType.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/SERI/IComplexTypeFactory.h"
#include "serialisation/SERI/IReference.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace SERITest
{

// The smallest nested object: one number and one string. The one method serves both directions,
// since the context decides whether the members are written or read.
class CInner : public SERI::AComplexType
{
public:
    CInner() = default;
    CInner(int32_t value, std::string label) : value(value), label(std::move(label)) {}
    SERI_TYPE_NAME("TEST::CInner")
    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "Value", value);
        SERI::declare(context, "Label", label);
    }
    int32_t value = 0;
    std::string label;
};

class CDerivedInner : public CInner
{
public:
    SERI_TYPE_NAME("TEST::CDerivedInner")
    void serializeAttributes(SERI::ISerContext& context) override
    {
        // The base part goes first, so the data of a derived object begins with the same
        // attributes as that of a CInner.
        CInner::serializeAttributes(context);
        SERI::declare(context, "Extra", extra);
    }
    double extra = 0;
};

// Streams like a CInner but is none: a reader must not take it where a CInner is expected.
class COther : public SERI::AComplexType
{
public:
    SERI_TYPE_NAME("TEST::COther")
    void serializeAttributes(SERI::ISerContext& context) override
    {
        // The member is called number, but the data says Value, as for CInner. That makes the two
        // alike in all but the class name.
        SERI::declare(context, "Value", number);
        SERI::declare(context, "Label", label);
    }
    int32_t number = 0;
    std::string label;
};

// Creates objects by the class name found in the data and hands them over as plain pointers, for
// the caller to own.
class CTestFactory : public SERI::IComplexTypeFactory
{
public:
    SERI::IComplexType* create(const std::string& className) override
    {
        // Counts every request, including those for an unknown name that end in null.
        ++created;
        if (className == "TEST::CInner")
            return lieAboutInner ? static_cast<SERI::IComplexType*>(new COther) : new CInner;
        if (className == "TEST::CDerivedInner")
            return new CDerivedInner;
        if (className == "TEST::COther")
            return new COther;
        return nullptr;
    }
    int created = 0;
    bool lieAboutInner = false;
};

// Holds one attribute of each kind. It owns the objects behind raw and rawElements, which the
// destructor deletes; the unique_ptr members look after themselves. The factory is only borrowed
// and has to outlive any read into the object.
class CEverything : public SERI::AComplexType
{
public:
    explicit CEverything(SERI::IComplexTypeFactory* factory) : m_factory(factory) {}
    ~CEverything() override
    {
        // May still be null when nothing was filled or read; delete allows that.
        delete raw;
        for (CInner* element : rawElements)
            delete element;
    }
    SERI_TYPE_NAME("TEST::CEverything")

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
        // The last argument is the default. fillEverything sets this flag to something else and
        // optionalFloat to exactly its default, so both cases are covered.
        SERI::declareOptional(context, "OptionalFlag", optionalFlag, true);
        SERI::declareOptional(context, "OptionalFloat", optionalFloat, 2.5f);
        SERI::declare(context, "Static", inner);
        // Pointers are declared with the factory, because reading them may have to create an
        // object; inner above is a member and needs none.
        SERI::declare(context, "Raw", raw, m_factory);
        SERI::declare(context, "Owned", owned, m_factory);
        SERI::declare(context, "Empty", empty, m_factory);
        SERI::declare(context, "Texts", texts);
        SERI::declare(context, "Doubles", doubles);
        SERI::declare(context, "Shorts", shorts);
        SERI::declare(context, "Elements", elements, m_factory);
        SERI::declare(context, "RawElements", rawElements, m_factory);
        SERI::declare(context, "SimpleMap", simpleMap);
        SERI::declare(context, "ComplexMap", complexMap, m_factory);
        SERI::declare(context, "Last", last);
    }

    bool flag = false;
    char letter = 0;
    unsigned char byte = 0;
    int16_t shortValue = 0;
    uint16_t ushortValue = 0;
    int32_t longValue = 0;
    uint32_t ulongValue = 0;
    float floatValue = 0;
    double doubleValue = 0;
    std::string text;
    BTI::CByteArray bytes;
    bool optionalFlag = false;
    // Starts at 0 although the declared default is 2.5, so a copy that ends with 2.5 must have had
    // it set by the read.
    float optionalFloat = 0;
    CInner inner;
    CInner* raw = nullptr;
    std::unique_ptr<CInner> owned;
    std::unique_ptr<CInner> empty;
    std::vector<std::string> texts;
    std::vector<double> doubles;
    std::deque<uint16_t> shorts;
    std::vector<std::unique_ptr<CInner>> elements;
    std::vector<CInner*> rawElements;
    std::map<uint32_t, float> simpleMap;
    std::map<std::string, std::unique_ptr<CInner>> complexMap;
    int32_t last = 0;

private:
    SERI::IComplexTypeFactory* m_factory;
};

// One value of every kind, nested objects of both classes and non-empty containers.
inline void fillEverything(CEverything& object)
{
    // Meant for a fresh object: raw is simply overwritten and the containers are appended to, so a
    // second call would not give the same content.
    object.setObjectId(17);
    object.flag = true;
    object.letter = 'q';
    // Above 127, so a mix-up with a signed char would change the value.
    object.byte = 200;
    object.shortValue = -300;
    object.ushortValue = 60000;
    object.longValue = -70000;
    object.ulongValue = 3000000000u;
    object.floatValue = 0.375f;
    object.doubleValue = -1234.5;
    object.text = "say \"hi\" \\ bye";
    // The length is needed because the array begins with a zero byte.
    object.bytes = BTI::CByteArray("\x00\xff\x10", 3);
    object.optionalFlag = false;
    object.optionalFloat = 2.5f;
    object.inner = CInner(5, "static");
    object.raw = new CInner(6, "raw");
    // Kept as a CDerivedInner until extra is set, since owned can only be seen as a CInner
    // afterwards.
    auto derived = std::make_unique<CDerivedInner>();
    derived->value = 7;
    derived->extra = 0.5;
    object.owned = std::move(derived);
    object.texts = {"a", "", "c d"};
    object.doubles = {1.0, -0.25};
    object.shorts = {1, 2, 65535};
    object.elements.push_back(std::make_unique<CInner>(1, "one"));
    // Left at its defaults: here only the class has to survive, next to a plain CInner in the same
    // container.
    object.elements.push_back(std::make_unique<CDerivedInner>());
    object.rawElements.push_back(new CInner(2, "two"));
    // Given in the order 3, 1, but a std::map walks its keys sorted, so 1 comes first. The same
    // holds for "b" and "a" below.
    object.simpleMap = {{3, 0.5f}, {1, -1.5f}};
    object.complexMap["b"] = std::make_unique<CInner>(8, "bee");
    object.complexMap["a"] = std::make_unique<CInner>(9, "ay");
    object.last = 424242;
}

} // namespace SERITest
