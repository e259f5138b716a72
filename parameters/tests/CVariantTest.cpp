/*
 * Checks a reference-counted value that carries one of the type codes 0 to 9 and can be addressed
 * by a small handle into a fixed pool. Scalars convert into each other on reading, while text and
 * scalars do not mix and stop the program. Comparison, addition and text output depend on the type
 * held. Most tests wrap each new variant in a CVariantPtr at once, because a fresh one starts with
 * a count of zero and returns to the pool with its last reference.
 */
#include "parameters/PARI/CVariant.h"

#include "ParameterTestSupport.h"
#include "serialisation/BTI/CByteArray.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using PARI::CVariant;
using PARI::CVariantPtr;

using CVariantTest = ParameterTest;

TEST_F(CVariantTest, ConstructorsGiveTypeAndValue)
{
    CVariantPtr empty(new CVariant());
    EXPECT_TRUE(empty->isEmpty());
    // There is no unsigned type: the bits are kept and read as signed, so 0xFFFFFFFE comes back as
    // -2.
    CVariantPtr unsignedLong(new CVariant(uint32_t(0xFFFFFFFEu)));
    EXPECT_TRUE(unsignedLong->isLong());
    EXPECT_EQ(-2, unsignedLong->getLong());
    CVariantPtr text(new CVariant("abc"));
    EXPECT_EQ("abc", text->getString());
    CVariantPtr longs(new CVariant(std::vector<int32_t>{1, 2}));
    EXPECT_EQ((std::vector<int32_t>{1, 2}), longs->getLongList());
    CVariantPtr strings(new CVariant(std::vector<std::string>{"a"}));
    EXPECT_TRUE(strings->isStringList());
    CVariantPtr bytes(new CVariant(new BTI::CByteArray("xy", 2)));
    EXPECT_EQ(2, bytes->getByteArray()->getSize());

    // Building from a bare type code gives that type with a neutral value: false, 0, an empty text
    // or an empty list.
    for (int type = 0; type <= 9; ++type)
    {
        CVariantPtr variant(new CVariant(static_cast<PARI::EVariantType>(type)));
        EXPECT_EQ(type, variant->getType());
    }
    EXPECT_FALSE(CVariantPtr(new CVariant(PARI::VT_BOOL))->getBool());
    EXPECT_EQ(0, CVariantPtr(new CVariant(PARI::VT_LONG))->getLong());
    EXPECT_EQ("", CVariantPtr(new CVariant(PARI::VT_STRING))->getString());
    EXPECT_TRUE(CVariantPtr(new CVariant(PARI::VT_DOUBLE_LIST))->getDoubleList().empty());
    // An empty byte array and not a null pointer, so the result can be used without a check.
    EXPECT_EQ(0, CVariantPtr(new CVariant(PARI::VT_BYTE_ARRAY))->getByteArray()->getSize());
}

TEST_F(CVariantTest, ConversionConstructorFollowsTheTargetType)
{
    // The type is a plain code here: 1 is bool, 2 is long and 3 is float.
    struct Case
    {
        float value;
        int type;
        int32_t asLong;
    };
    // To bool, 0.7 counts as true although cutting it to a whole number would give 0, and NaN
    // counts as false although plain C++ would call it true. To long the fraction is dropped
    // towards zero, -2.5 giving -2. The 3.5 stays a float and is cut only by getLong.
    for (const Case& c : {Case{0.7f, 1, 1}, Case{0.0f, 1, 0}, Case{std::nanf(""), 1, 0},
                          Case{-2.5f, 2, -2}, Case{2.9f, 2, 2}, Case{3.5f, 3, 3}})
    {
        CVariantPtr variant(new CVariant(c.value, c.type));
        EXPECT_EQ(c.type, variant->getType()) << c.value;
        EXPECT_EQ(c.asLong, variant->getLong()) << c.value;
    }
}

TEST_F(CVariantTest, TypedReadsConvertBetweenScalars)
{
    CVariantPtr trueValue(new CVariant(true));
    EXPECT_EQ(1, trueValue->getLong());
    EXPECT_EQ(1.0f, trueValue->getFloat());
    EXPECT_EQ(1.0, trueValue->getDouble());
    CVariantPtr minusFive(new CVariant(-5));
    // Any number other than zero reads as true, negative ones included.
    EXPECT_TRUE(minusFive->getBool());
    EXPECT_EQ(-5.0f, minusFive->getFloat());
    EXPECT_EQ(-5.0, minusFive->getDouble());
    struct FloatCase
    {
        float value;
        int32_t asLong;
        double asDouble;
        bool asBool;
    };
    // getDouble cuts a float after five decimals and does not round: 1.2345678 gives 1.23456, not
    // 1.23457, and negatives are cut towards zero. This also removes the float's noise, since 0.1f
    // widened directly would be about 0.1000000015 and not equal 0.1. The 0.1 row reads as true
    // although its long is 0.
    for (const FloatCase& c :
         {FloatCase{2.9f, 2, 2.9, true}, FloatCase{-2.9f, -2, -2.9, true},
          FloatCase{0.1f, 0, 0.1, true}, FloatCase{1.2345678f, 1, 1.23456, true},
          FloatCase{-1.2345678f, -1, -1.23456, true}, FloatCase{0.0f, 0, 0.0, false}})
    {
        CVariantPtr variant(new CVariant(c.value));
        EXPECT_EQ(c.asLong, variant->getLong()) << c.value;
        EXPECT_EQ(c.asDouble, variant->getDouble()) << c.value;
        EXPECT_EQ(c.asBool, variant->getBool()) << c.value;
    }
    // Beyond the range of the five-decimal cut the float's own value is given.
    EXPECT_EQ(double(30000.5f), CVariantPtr(new CVariant(30000.5f))->getDouble());
    // A float beyond the 32-bit range is held at the largest long, where a bare C++ cast would be
    // undefined.
    EXPECT_EQ(INT32_MAX, CVariantPtr(new CVariant(1e20f))->getLong());
    EXPECT_FALSE(CVariantPtr(new CVariant(std::nanf("")))->getBool());
}

TEST_F(CVariantTest, EqualityAndOrderingAsATable)
{
    CVariantPtr empty1(new CVariant()), empty2(new CVariant());
    CVariantPtr text1(new CVariant("abc")), text2(new CVariant(std::string("abc"))),
        prefix(new CVariant("ab"));
    // Same content in two separate objects, to show that lists are compared by identity.
    CVariantPtr list1(new CVariant(std::vector<double>{1.0})),
        list2(new CVariant(std::vector<double>{1.0}));
    CVariantPtr one(new CVariant(1)), otherOne(new CVariant(1)), oneFloat(new CVariant(1.0f));
    CVariantPtr two(new CVariant(2)), yes(new CVariant(true)), no(new CVariant(false));

    struct Case
    {
        const CVariant* a;
        const CVariant* b;
        bool equal;
    };
    // Null equals null but not an empty variant. Values of different types are unequal even when
    // the numbers agree, as with long 1 and float 1.0, and a list equals only itself.
    for (const Case& c :
         {Case{empty1.get(), empty2.get(), true}, Case{nullptr, empty1.get(), false},
          Case{nullptr, nullptr, true}, Case{text1.get(), text2.get(), true},
          Case{text1.get(), prefix.get(), false}, Case{list1.get(), list2.get(), false},
          Case{list1.get(), list1.get(), true}, Case{one.get(), otherOne.get(), true},
          Case{one.get(), oneFloat.get(), false}, Case{one.get(), two.get(), false}})
    {
        EXPECT_EQ(c.equal, CVariant::isEqual(c.a, c.b));
    }

    EXPECT_TRUE(CVariant::isEqualAs(one.get(), otherOne.get(), PARI::VT_FLOAT));
    // Naming a common type does not bridge a difference in the operands' own types: long 1 and
    // float 1.0 stay unequal, while two longs compared as floats are equal.
    EXPECT_FALSE(CVariant::isEqualAs(one.get(), oneFloat.get(), PARI::VT_LONG));
    EXPECT_FALSE(CVariant::isEqualAs(list1.get(), list2.get(), PARI::VT_DOUBLE_LIST));
    EXPECT_TRUE(CVariant::isEqualAs(empty1.get(), empty2.get(), PARI::VT_LONG));

    // A null operand makes the answer false; null does not sort before a value.
    EXPECT_FALSE(CVariant::isLessAs(nullptr, one.get(), PARI::VT_LONG));
    EXPECT_TRUE(CVariant::isLessAs(one.get(), two.get(), PARI::VT_LONG));
    // Ordering, unlike isEqualAs, does compare across types: float 1.0 against long 2, both read
    // as float.
    EXPECT_TRUE(CVariant::isLessAs(oneFloat.get(), two.get(), PARI::VT_FLOAT));
    EXPECT_TRUE(CVariant::isLessAs(no.get(), yes.get(), PARI::VT_BOOL));
    EXPECT_TRUE(CVariant::isLessAs(prefix.get(), text1.get(), PARI::VT_STRING));
    EXPECT_TRUE(CVariant::isGreaterAs(two.get(), one.get(), PARI::VT_LONG));
    // Lists have no order, so two of them are neither equal nor less than one another.
    EXPECT_FALSE(CVariant::isLessAs(list1.get(), list2.get(), PARI::VT_DOUBLE_LIST));
}

TEST_F(CVariantTest, AssignmentReplacesTypeAndValue)
{
    CVariantPtr variant(new CVariant("text"));
    *variant = 2.5;
    // A double is stored as a float. 2.5 is exact in both, so the comparison below needs no
    // tolerance.
    EXPECT_TRUE(variant->isFloat());
    EXPECT_EQ(2.5f, variant->getFloat());
    *variant = std::vector<std::string>{"a", "b"};
    EXPECT_EQ(2u, variant->getStringList().size());
    *variant = *variant;
    // Self-assignment must leave the list intact, so the old content may not be released before
    // the new one has been taken.
    EXPECT_EQ(2u, variant->getStringList().size());
    *variant = variant->getStringList()[0];
    // The source text is an element of the variant's own list, which the assignment replaces. It
    // has to be copied before the list is freed; the next assignment does the same with the
    // variant's own text.
    EXPECT_EQ("a", variant->getString());
    *variant = variant->getString();
    EXPECT_EQ("a", variant->getString());
    BTI::CByteArray bytes("\x01\x02\x03", 3);
    *variant = bytes;
    EXPECT_EQ(3, variant->getByteArray()->getSize());
    CVariantPtr copy(new CVariant(*variant));
    // The copy constructor duplicates the byte array: separate objects with equal content, unlike
    // cloned parameters, which share their variants.
    EXPECT_NE(copy->getByteArray(), variant->getByteArray());
    EXPECT_EQ(*copy->getByteArray(), *variant->getByteArray());
}

TEST_F(CVariantTest, AddFollowsTheTypeOfTheLeftValue)
{
    // The sum wraps from the largest to the smallest long. Plain signed addition would be
    // undefined here, so add must not rely on it. The left operand is a temporary, while the
    // result is an object of its own that the pointer takes over.
    CVariantPtr sum(CVariant(INT32_MAX).add(CVariantPtr(new CVariant(1))));
    EXPECT_EQ(INT32_MIN, sum->getLong());
    // The right value is converted to the left one's type, so the long 2 joins 1.5 as a float.
    sum = CVariant(1.5f).add(CVariantPtr(new CVariant(2)));
    EXPECT_EQ(3.5f, sum->getFloat());
    sum = CVariant("ab").add(CVariantPtr(new CVariant("cd")));
    EXPECT_EQ("abcd", sum->getString());
    // A missing right operand gives null and not a copy of the left value.
    EXPECT_EQ(nullptr, CVariant(1).add(CVariantPtr()));
}

TEST_F(CVariantTest, ReferenceCountAndHandles)
{
    // Must be read before the variant is created, since the check after the block expects the pool
    // to be back at this level.
    const uint32_t freeBefore = CVariant::getPoolFreeCount();
    CVariant* variant = new CVariant(7);
    EXPECT_EQ(0, variant->getRefCount());
    const uint16_t handle = CVariant::getHandle(variant);
    EXPECT_NE(CVariant::NO_HANDLE, handle);
    EXPECT_EQ(variant, CVariant::getByHandle(handle));
    {
        // Constructed from the bare number, the handle object takes a reference just like a
        // pointer does; assigning it to the empty copy adds the second.
        PARI::CVariantHandle holder(handle);
        EXPECT_EQ(1, variant->getRefCount());
        PARI::CVariantHandle copy;
        copy = holder;
        EXPECT_EQ(2, variant->getRefCount());
    }
    // Both holders are gone, so the slot is free again. From here on variant and handle refer to
    // nothing usable.
    EXPECT_EQ(freeBefore, CVariant::getPoolFreeCount());

    EXPECT_EQ(nullptr, CVariant::getByHandle(CVariant::NO_HANDLE));
    EXPECT_EQ(CVariant::NO_HANDLE, CVariant::getHandle(nullptr));
    // Suitably aligned memory outside the pool in which no variant was ever constructed. Only its
    // address matters, and an address that is not in the pool yields NO_HANDLE.
    alignas(CVariant) unsigned char outside[sizeof(CVariant)] = {};
    EXPECT_EQ(CVariant::NO_HANDLE, CVariant::getHandle(reinterpret_cast<CVariant*>(outside)));
}

TEST_F(CVariantTest, ToTextUsesTheTextWriterForms)
{
    // The raw pointer carries no reference; the loop body takes one through held, which also frees
    // the variant afterwards.
    struct Case
    {
        CVariant* variant;
        std::string text;
    };
    // Numbers and list elements are each followed by a blank, a text is quoted with its inner
    // quotes escaped and has no blank after it, and an empty variant writes nothing.
    for (const Case& c : {Case{new CVariant(true), "1 "}, Case{new CVariant(-3), "-3 "},
                          Case{new CVariant(std::vector<int32_t>{1, 2}), "1 2 "},
                          Case{new CVariant("a\"b"), "\"a\\\"b\""}, Case{new CVariant(), ""}})
    {
        CVariantPtr held(c.variant);
        // Starts non-empty to show that toText appends and does not replace.
        std::string text = "x";
        held->toText(text);
        EXPECT_EQ("x" + c.text, text);
    }
}

TEST_F(CVariantTest, ProgrammingErrorsStopTheProgram)
{
    CVariantPtr text(new CVariant("a"));
    // Text is not parsed as a number, nor is a number turned into text by getString below.
    EXPECT_DEATH(text->getLong(), "CVariant\\.cpp:[0-9]+\\) accepted");
    EXPECT_DEATH(CVariantPtr(new CVariant(1))->getString(), "CVariant\\.cpp:[0-9]+\\) accepted");
    // The converting constructor has no branch for a text target and stops there.
    EXPECT_DEATH(CVariant(1.0f, PARI::VT_STRING), "CVariant\\.cpp:[0-9]+\\) false");
    EXPECT_DEATH(CVariant(static_cast<BTI::CByteArray*>(nullptr)),
                 "CVariant\\.cpp:[0-9]+\\) value != nullptr");
    EXPECT_DEATH(CVariant(true).add(text), "CVariant\\.cpp:[0-9]+\\) accepted");
    // A number past the end of the pool stops the program, whereas NO_HANDLE is a legal argument
    // that gives null.
    EXPECT_DEATH(CVariant::getByHandle(40000), "CVariant\\.cpp:[0-9]+\\) handle < POOL_SIZE");
}
