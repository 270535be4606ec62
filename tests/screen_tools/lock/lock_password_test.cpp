// Unlock passwords as salted hashes.
#include <gtest/gtest.h>

#include <string>

#include "screen_tools/lock/lock_password.h"

namespace molva::screen_lock {
namespace {

// Covers the life of an unlock password: hashPassword turns it into a text that carries its own
// salt, verifyPassword checks a typed password against that text, and isPasswordHash tells such a
// text from others. wipe overwrites a clear password in memory. The typed text has to match
// exactly, in case, blanks and non-ASCII characters.
TEST(Password, HashIsASaltedArgon2idStringThatChecksOnlyTheSamePassword) {
    const std::string hash = hashPassword("Qx9# 锁");
    EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u) << hash;
    EXPECT_EQ(hash.find("Qx9#"), std::string::npos);
    EXPECT_TRUE(isPasswordHash(hash));
    struct Case {
        const char* typed;
        bool right;
    } cases[] = {{"Qx9# 锁", true}, {"qx9# 锁", false}, {"Qx9# 锁 ", false}, {" Qx9# 锁", false},
                 {"Qx9#", false},   {"", false}};
    for (const Case& c : cases) EXPECT_EQ(verifyPassword(hash, c.typed), c.right) << c.typed;

    const std::string again = hashPassword("Qx9# 锁");
    // Because of the salt, two hashes of one password differ, so comparing hashes says nothing;
    // only verifyPassword can tell.
    EXPECT_NE(again, hash) << "a fresh salt every time";
    EXPECT_TRUE(verifyPassword(again, "Qx9# 锁"));
}

TEST(Password, TheEmptyPasswordIsAPasswordLikeAnyOther) {
    // Hashing accepts an empty password; it is the settings loader that refuses an empty one in
    // the file.
    const std::string hash = hashPassword("");
    EXPECT_TRUE(verifyPassword(hash, ""));
    EXPECT_FALSE(verifyPassword(hash, " "));
}

TEST(Password, OnlyAPasswordHashIsTakenForOne) {
    const std::string real = hashPassword("7095");
    // The text with a zero byte needs its length of 16 given, or the string would end at that
    // byte. The last case is a real hash made too long.
    const std::string cases[] = {"",
                                 "7095",
                                 "$argon2id$",
                                 "$argon2id$v=19$m=65536,t=2,p=1$",
                                 "$2b$12$abcdefghijklmnopqrstuv",
                                 std::string("$argon2id$v=19\0x", 16),
                                 real + std::string(200, 'A')};
    for (const std::string& text : cases) {
        EXPECT_FALSE(isPasswordHash(text)) << text;
        EXPECT_FALSE(verifyPassword(text, "7095")) << text;
        // Typing the stored text itself must not unlock either, so there is no fallback to a plain
        // comparison.
        EXPECT_FALSE(verifyPassword(text, text)) << text;
    }
    EXPECT_TRUE(isPasswordHash(real));
}

TEST(Password, WipingLeavesAnEmptyString) {
    std::string secret = "a password longer than the small-string buffer";
    // The text is too long for the small-string buffer, so it lies on the heap, and an unchanged
    // address shows that the same memory was cleared.
    const char* buffer = secret.data();
    // Taken before the wipe, after which size() is 0.
    const std::size_t size = secret.size();
    wipe(secret);
    EXPECT_TRUE(secret.empty());
    EXPECT_EQ(secret.data(), buffer) << "cleared in place, not moved";
    for (std::size_t i = 0; i < size; ++i) ASSERT_EQ(buffer[i], '\0') << i;
}

}  // namespace
}  // namespace molva::screen_lock
