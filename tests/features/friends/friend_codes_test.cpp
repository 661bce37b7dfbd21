/*
 * Checks the friend code format from both ends: a large sample of generated codes must have the
 * right shape and be accepted, and a table of handwritten codes pins what the validator takes and
 * refuses.
 */
#include "features/friends/data/friend_code_generator.h"

#include <gtest/gtest.h>

TEST(FriendCodeGeneratorTest, GeneratedCodesHaveTheFormAndPassTheCheck) {
    for (int i = 0; i < 1000; ++i) {
        const QString code = FriendCodeGenerator::generate();
        SCOPED_TRACE(code.toStdString());
        ASSERT_EQ(code.size(), 13);
        EXPECT_TRUE(code.startsWith("KRV-"));
        EXPECT_EQ(code.at(3), '-');
        EXPECT_EQ(code.at(8), '-');
        EXPECT_TRUE(FriendCodeGenerator::isValid(code));
        EXPECT_TRUE(FriendCodeGenerator::isValid(code.toLower()));
    }
}

TEST(FriendCodeGeneratorTest, IsValidRefusesMalformedCodes) {
    // Lower case passes, but surrounding spaces, missing dashes and a wrong length do not. The
    // letters I, L and O and the digits 0 and 1 are refused inside the groups.
    const struct {
        const char* code;
        bool valid;
    } cases[] = {
        {"KRV-ABCD-2345", true},   {"krv-abcd-2345", true},   {"KRV-ZZZZ-9999", true},  {" KRV-ABCD-2345", false},
        {"KRV-ABCD-2345 ", false}, {"KRV-ABLD-2345", false},  {"KRV-ABID-2345", false}, {"KRV-ABOD-2345", false},
        {"KRV-ABCD-2305", false},  {"KRV-ABCD-2315", false},  {"KRVABCD2345", false},   {"KRV-ABCD2345", false},
        {"KRV-ABCD-234", false},   {"KRV-ABCD-23456", false}, {"XYZ-ABCD-2345", false}, {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(FriendCodeGenerator::isValid(QString::fromLatin1(c.code)), c.valid);
    }
}
