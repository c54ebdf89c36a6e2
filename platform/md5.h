// The MD5 message digest: feed bytes with `update`, close with `finish`, then read the 16 digest
// bytes or their 32 lower-case hexadecimal characters.
#pragma once

#include <cstdint>

class Md5 {
public:
    Md5() { init(); }

    // Starts a new message.
    void init();
    // Adds bytes to the message; nothing once the message is finished.
    void update(const void* bytes, std::uint32_t length);
    // Pads the message and computes the digest; a second call does nothing.
    void finish();

    const unsigned char* digest() const { return digest_; }
    // NUL-terminated.
    const char* hex_digest() const { return hex_; }

private:
    void transform(const unsigned char* block);

    unsigned char buffer_[64];
    std::uint32_t bit_count_[2]; // low, high
    std::uint32_t state_[4];
    bool finished_;
    unsigned char digest_[16];
    char hex_[33];
};
