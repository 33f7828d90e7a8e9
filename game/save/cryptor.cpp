// Cryptor: the block cutting and key derivation around mbed TLS's AES, MD5 and Base64.
#include "game/save/cryptor.h"

#include <algorithm>
#include <cstring>

#include <mbedtls/aes.h>
#include <mbedtls/base64.h>
#include <mbedtls/md5.h>

#include "engine/base/atomic_file.h"

namespace pelmora {
namespace {

// Enciphers text with AES-128, each block on its own, in two formats that cannot read each other.
// The file and hex calls take their key from an MD5 text and fill the last block with zeros. The
// StandardECB calls use the key text's own bytes, pad as PKCS #7 and carry the result as Base64.
// Both read back through the same cut at a block's first zero byte. Reading calls report failure
// as an empty string.
constexpr std::size_t kBlockSize = 16;

// One key schedule for the whole call, freed on every path.
class AesSchedule {
public:
    // Enciphering and deciphering need different key schedules, so the mode is fixed here together
    // with the schedule and run() cannot mix them. The 128 is in bits: 16 bytes of the key are
    // read.
    AesSchedule(const Cryptor::Key& key, bool encrypt) {
        mbedtls_aes_init(&context_);
        if (encrypt) {
            mbedtls_aes_setkey_enc(&context_, key.data(), 128);
        } else {
            mbedtls_aes_setkey_dec(&context_, key.data(), 128);
        }
        mode_ = encrypt ? MBEDTLS_AES_ENCRYPT : MBEDTLS_AES_DECRYPT;
    }
    ~AesSchedule() { mbedtls_aes_free(&context_); }
    AesSchedule(const AesSchedule&) = delete;
    AesSchedule& operator=(const AesSchedule&) = delete;

    // Works in place: the block is both input and output.
    void run(unsigned char block[kBlockSize]) { mbedtls_aes_crypt_ecb(&context_, mode_, block, block); }

private:
    mbedtls_aes_context context_;
    int mode_ = MBEDTLS_AES_ENCRYPT;
};

// The text cut into zero-filled blocks, each enciphered.
std::string encipherZeroFilled(const Cryptor::Key& key, const char* plainText) {
    const std::size_t length = std::strlen(plainText);
    AesSchedule schedule(key, true);
    std::string out;
    // Rounds up to whole blocks: 17 bytes of text reserve 32.
    out.reserve((length + kBlockSize - 1) / kBlockSize * kBlockSize);
    for (std::size_t offset = 0; offset < length; offset += kBlockSize) {
        // Has to be cleared on each pass, because the zeros behind a short last chunk are the
        // fill. A text of exactly 16 bytes gets none.
        unsigned char block[kBlockSize] = {};
        std::memcpy(block, plainText + offset, std::min(kBlockSize, length - offset));
        schedule.run(block);
        out.append(reinterpret_cast<const char*>(block), kBlockSize);
    }
    return out;
}

// A deciphered block's bytes up to its first zero: the zero fill ends the text.
void appendUpToZero(std::string& out, const unsigned char (&block)[kBlockSize]) {
    const void* zero = std::memchr(block, 0, kBlockSize);
    const std::size_t keep =
        zero ? static_cast<std::size_t>(static_cast<const unsigned char*>(zero) - block) : kBlockSize;
    out.append(reinterpret_cast<const char*>(block), keep);
}

// Whole blocks deciphered; each block contributes its bytes up to its first zero.
std::string decipherToZero(const Cryptor::Key& key, const unsigned char* bytes, std::size_t size) {
    AesSchedule schedule(key, false);
    std::string out;
    // Bytes after the last whole block are ignored.
    for (std::size_t offset = 0; offset + kBlockSize <= size; offset += kBlockSize) {
        unsigned char block[kBlockSize];
        std::memcpy(block, bytes + offset, kBlockSize);
        schedule.run(block);
        appendUpToZero(out, block);
    }
    return out;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// Adds k bytes of value k. 20 bytes with a block of 16 get 12 bytes of value 12; 16 bytes get a
// whole extra block, so there is padding to remove in every case.
void padTo(std::string& text, unsigned blockSize) {
    if (blockSize == 0 || blockSize > 255) return;  // PKCS #7 cannot express these
    const unsigned k = blockSize - static_cast<unsigned>(text.size() % blockSize);
    text.append(k, static_cast<char>(k));
}

// The last byte says how many bytes to drop: 32 bytes ending in 12 become 20. Zero, a value above
// 127 (negative as signed char) or one beyond the text's length leaves the text as it is.
void unpad(std::string& text) {
    if (text.empty()) return;
    const int v = static_cast<signed char>(text.back());
    if (v >= 1 && static_cast<std::size_t>(v) <= text.size()) text.resize(text.size() - static_cast<std::size_t>(v));
}

std::string Cryptor::md5Hex(const std::string& bytes) {
    unsigned char digest[16];
    mbedtls_md5_ret(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (const unsigned char b : digest) {
        out += kHex[b >> 4];
        out += kHex[b & 0x0f];
    }
    return out;
}

// The key is the first 16 of the 32 hex characters, as text, not the 16 raw digest bytes. The
// lower case of md5Hex() therefore matters: upper case would give another key, and existing saves
// would no longer decipher. A null key text counts as empty.
Cryptor::Key Cryptor::digestKey(const char* keyText) {
    const std::string hex = md5Hex(keyText ? keyText : "");
    Key key;
    std::memcpy(key.data(), hex.data(), key.size());
    return key;
}

// Key text beyond 16 bytes is ignored and shorter text is followed by zeros: "abc" gives three
// bytes and 13 zeros.
Cryptor::Key Cryptor::plainKey(const char* keyText) {
    Key key{};
    if (keyText) std::memcpy(key.data(), keyText, std::min(key.size(), std::strlen(keyText)));
    return key;
}

Cryptor::Block Cryptor::encryptBlock(const Key& key, const Block& plain) {
    Block block = plain;
    AesSchedule(key, true).run(block.data());
    return block;
}

Cryptor::Block Cryptor::decryptBlock(const Key& key, const Block& cipher) {
    Block block = cipher;
    AesSchedule(key, false).run(block.data());
    return block;
}

std::string Cryptor::base64Encode(const std::string& bytes) {
    std::size_t needed = 0;
    const auto* source = reinterpret_cast<const unsigned char*>(bytes.data());
    // The call without a buffer only asks for the size. Three bytes need 5: four characters and
    // the NUL.
    mbedtls_base64_encode(nullptr, 0, &needed, source, bytes.size());
    std::string out(needed, '\0');
    std::size_t written = 0;
    if (mbedtls_base64_encode(reinterpret_cast<unsigned char*>(out.data()), out.size(), &written, source,
                              bytes.size()) != 0) {
        return std::string();
    }
    out.resize(written);  // the count excludes the terminating NUL mbed TLS adds
    return out;
}

std::string Cryptor::base64Decode(const std::string& text) {
    std::size_t needed = 0;
    const auto* source = reinterpret_cast<const unsigned char*>(text.data());
    // With no buffer a "too small" result is the normal answer here, so only the invalid character
    // counts as failure.
    if (mbedtls_base64_decode(nullptr, 0, &needed, source, text.size()) == MBEDTLS_ERR_BASE64_INVALID_CHARACTER) {
        return std::string();
    }
    std::string out(needed, '\0');
    std::size_t written = 0;
    if (mbedtls_base64_decode(reinterpret_cast<unsigned char*>(out.data()), out.size(), &written, source,
                              text.size()) != 0) {
        return std::string();
    }
    out.resize(written);
    return out;
}

bool Cryptor::encryptAES128ToFile(const char* keyText, const char* plainText, const char* path, std::string* error) {
    // This test comes before the path test, so an empty text reports success even with a null
    // path.
    if (!plainText || !*plainText) return true;  // nothing to write: the old file stays
    if (!path) return false;
    return engine::writeFileAtomically(path, encipherZeroFilled(digestKey(keyText), plainText), 0600, error);
}

std::string Cryptor::decryptAES128FromFile(const char* keyText, const char* path) {
    std::string bytes;
    if (!path || !engine::readWholeFile(path, bytes)) return std::string();
    // The writer stores whole blocks only, so any other size cannot be its output.
    if (bytes.size() % kBlockSize != 0) return std::string();
    return decipherToZero(digestKey(keyText), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

std::string Cryptor::encryptAES128(const char* keyText, const char* plainText) {
    if (!plainText || !*plainText) return std::string();
    const std::string cipher = encipherZeroFilled(digestKey(keyText), plainText);
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(cipher.size() * 2);
    for (const char ch : cipher) {
        // A plain char may be negative, and shifting it would give an index outside the digit
        // table.
        const auto b = static_cast<unsigned char>(ch);
        out += kHex[b >> 4];
        out += kHex[b & 0x0f];
    }
    return out;
}

std::string Cryptor::decryptAES128(const char* keyText, const char* hexText) {
    if (!hexText || !*hexText) return std::string();
    const Key key = digestKey(keyText);
    AesSchedule schedule(key, false);
    const std::string hex(hexText);
    std::string out;
    // One cipher block is 32 hex digits.
    for (std::size_t offset = 0; offset < hex.size(); offset += 2 * kBlockSize) {
        // A short last chunk is zero-filled like the plain text was; it deciphers to noise, safely.
        const std::vector<unsigned char> bytes = hexString2byteArray(hex.substr(offset, 2 * kBlockSize));
        unsigned char block[kBlockSize] = {};
        std::memcpy(block, bytes.data(), std::min(kBlockSize, bytes.size()));
        schedule.run(block);
        appendUpToZero(out, block);
    }
    return out;
}

std::string Cryptor::encryptAES128_StandardECB(const char* keyText, const char* plainText) {
    if (!plainText || !*plainText) return std::string();
    std::string padded(plainText);
    // Brings the length to a multiple of 16, which lets the loop below encipher the string in
    // place without running past its end.
    padTo(padded, kBlockSize);
    AesSchedule schedule(plainKey(keyText), true);
    for (std::size_t offset = 0; offset < padded.size(); offset += kBlockSize) {
        schedule.run(reinterpret_cast<unsigned char*>(padded.data()) + offset);
    }
    return base64Encode(padded);
}

std::string Cryptor::decryptAES128_StandardECB(const char* keyText, const char* base64Text) {
    if (!base64Text || !*base64Text) return std::string();
    const std::string cipher = base64Decode(base64Text);
    // The cut at zero leaves the padding alone, since its bytes are 1 to 16. A text of 5 bytes
    // comes back as 16 ending in 11, and unpad() leaves the 5. Invalid Base64 arrives here as an
    // empty string and stays empty.
    std::string out = decipherToZero(plainKey(keyText), reinterpret_cast<const unsigned char*>(cipher.data()),
                                     cipher.size());
    unpad(out);
    return out;
}

// Two digits make one byte and an odd last digit is dropped: "abc" gives the single byte 0xab.
std::vector<unsigned char> Cryptor::hexString2byteArray(const std::string& text) {
    std::vector<unsigned char> out;
    out.reserve(text.size() / 2);
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        const char pair[3] = {text[i], text[i + 1], '\0'};
        out.push_back(hex2byte(pair));
    }
    return out;
}

// Stops at the first character that is not a hex digit and keeps the last two digits read: "1ff"
// gives 0xff, "4g" gives 4. Null or empty text gives 0.
unsigned char Cryptor::hex2byte(const char* text) {
    unsigned value = 0;
    for (; text && *text; ++text) {
        const int digit = hexValue(*text);
        if (digit < 0) break;
        value = (value << 4 | static_cast<unsigned>(digit)) & 0xffu;
    }
    return static_cast<unsigned char>(value);
}

}  // namespace pelmora
