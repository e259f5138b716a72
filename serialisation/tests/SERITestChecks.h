// What a read of a filled CEverything must give back, whatever the format.
#pragma once

#include "SERITestClasses.h"

#include <gtest/gtest.h>

namespace SERITest
{

// copy was read from what original, filled by fillEverything (or a variant), wrote.
inline void expectEverythingReadBack(CEverything& copy, const CEverything& original)
{
    // Values given here as plain numbers are those set by fillEverything, so a variant may change
    // only the fields that are compared with original.
    EXPECT_EQ(copy.getObjectId(), 17);
    EXPECT_TRUE(copy.flag);
    EXPECT_EQ(copy.letter, 'q');
    EXPECT_EQ(copy.byte, original.byte);
    EXPECT_EQ(copy.shortValue, -300);
    EXPECT_EQ(copy.ushortValue, 60000);
    EXPECT_EQ(copy.longValue, -70000);
    EXPECT_EQ(copy.ulongValue, 3000000000u);
    EXPECT_EQ(copy.floatValue, 0.375f);
    EXPECT_EQ(copy.doubleValue, -1234.5);
    EXPECT_EQ(copy.text, original.text);
    EXPECT_EQ(copy.bytes, original.bytes);
    EXPECT_FALSE(copy.optionalFlag);
    EXPECT_EQ(copy.optionalFloat, original.optionalFloat);
    EXPECT_EQ(copy.inner.value, 5);
    EXPECT_EQ(copy.inner.label, "static");
    // A failed ASSERT leaves this function but not the test that called it, which goes on with its
    // next line.
    ASSERT_NE(copy.raw, nullptr);
    EXPECT_EQ(copy.raw->label, "raw");
    // The member is a pointer to CInner, so only the cast shows whether the derived class was
    // created.
    auto* derived = dynamic_cast<CDerivedInner*>(copy.owned.get());
    ASSERT_NE(derived, nullptr) << "created by the class name in the data";
    EXPECT_EQ(derived->value, 7);
    EXPECT_EQ(derived->extra, 0.5);
    EXPECT_EQ(copy.empty, nullptr);
    EXPECT_EQ(copy.texts, original.texts);
    EXPECT_EQ(copy.doubles, original.doubles);
    EXPECT_EQ(copy.shorts, original.shorts);
    ASSERT_EQ(copy.elements.size(), 2u);
    EXPECT_EQ(copy.elements[0]->label, "one");
    EXPECT_NE(dynamic_cast<CDerivedInner*>(copy.elements[1].get()), nullptr);
    ASSERT_EQ(copy.rawElements.size(), 1u);
    EXPECT_EQ(copy.rawElements[0]->value, 2);
    EXPECT_EQ(copy.simpleMap, original.simpleMap);
    ASSERT_EQ(copy.complexMap.size(), 2u);
    // Looking up with [] is not possible on a const map, which is why copy is taken by non-const
    // reference.
    EXPECT_EQ(copy.complexMap["a"]->label, "ay");
    EXPECT_EQ(copy.complexMap["b"]->value, 8);
    // Declared after everything else, so a field read with the wrong length before it would show
    // up here.
    EXPECT_EQ(copy.last, 424242);
}

} // namespace SERITest
