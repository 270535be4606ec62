#pragma once
// Unlock passwords are held only as salted Argon2id hashes (libsodium's password-hash string,
// interactive limits); the plain text is wiped once hashed. No window here.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace molva::screen_lock {

// A fresh salt each time: two hashes of one password differ. Throws std::runtime_error when
// the hash cannot be made (out of memory).
std::string hashPassword(std::string_view password);

// Whether the password is the one the hash was made from (exact: letter case and blanks count).
// false for anything that is no password hash.
bool verifyPassword(std::string_view hash, std::string_view password);

// Whether the text is a password hash string this program can check against.
bool isPasswordHash(std::string_view text);

// Overwrites the bytes with zeros, in a way the compiler keeps.
void wipeMemory(void* data, std::size_t size);
// Overwrites the characters with zeros and empties the string.
void wipe(std::string& secret);

// A password in memory for as long as it is needed; wiped when it goes.
class Secret {
public:
    Secret() = default;
    explicit Secret(std::string text) : text_(std::move(text)) {}
    ~Secret() { wipe(text_); }
    Secret(const Secret&) = delete;
    Secret& operator=(const Secret&) = delete;

    std::string& text() { return text_; }
    std::string_view view() const { return text_; }

private:
    std::string text_;
};

}  // namespace molva::screen_lock
