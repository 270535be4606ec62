/*
 * Wraps libsodium's password hashing: hashing and format checking start the library first, and
 * verification goes through the format check before it compares a password.
 */
#include "screen_tools/lock/lock_password.h"

#include <sodium.h>

#include <stdexcept>

namespace molva::screen_lock {

namespace {

void requireSodium() {
    // The static runs sodium_init once, even with several threads; a result of 1 means it was
    // already started.
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw std::runtime_error("libsodium could not start");
}

}  // namespace

std::string hashPassword(std::string_view password) {
    requireSodium();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("out of memory while hashing the password");
    return std::string(out);
}

bool isPasswordHash(std::string_view text) {
    // The library reads a NUL-terminated string of bounded length: anything else is no hash.
    if (text.empty() || text.size() >= crypto_pwhash_STRBYTES || text.find('\0') != std::string_view::npos)
        return false;
    requireSodium();
    const std::string s(text);
    // A result of -1 means a malformed string; 0 and 1 both mean a readable hash, so one made with
    // other limits still passes.
    return crypto_pwhash_str_needs_rehash(s.c_str(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != -1;
}

bool verifyPassword(std::string_view hash, std::string_view password) {
    if (!isPasswordHash(hash)) return false;
    // The library needs a terminating NUL, which a string_view does not promise.
    const std::string h(hash);
    return crypto_pwhash_str_verify(h.c_str(), password.data(), password.size()) == 0;
}

void wipeMemory(void* data, std::size_t size) {
    if (size > 0) sodium_memzero(data, size);
}

void wipe(std::string& secret) {
    // Zeroing comes before clear(), which would set the size to 0 and leave nothing to wipe.
    wipeMemory(secret.data(), secret.size());
    secret.clear();
}

}  // namespace molva::screen_lock
