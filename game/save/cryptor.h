// Cryptor: AES-128-ECB over texts (mbed TLS), as the save file, lower-case hex or Base64. Keys are
// derived from a key text: the file and hex forms use the first 16 hex digits of its MD5, the
// Base64 form the text's own first 16 bytes.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace pelmora {

// PKCS #7: appends k bytes of value k, k = blockSize - length % blockSize (a whole block when
// the length is already a multiple).
void padTo(std::string& text, unsigned blockSize);
// Drops the number of bytes named by the last byte when that is between 1 and the length.
void unpad(std::string& text);

class Cryptor {
public:
    using Key = std::array<unsigned char, 16>;
    using Block = std::array<unsigned char, 16>;

    // The plain text (up to its NUL) cut into 16-byte blocks, the last zero-filled, each
    // enciphered, written to `path` as raw bytes. An empty text writes nothing. The file is
    // replaced atomically (temp file, sync, rename; mode 0600), so a failed write leaves the old
    // file whole. Returns false when the file could not be written, with the reason in `error`.
    static bool encryptAES128ToFile(const char* keyText, const char* plainText, const char* path,
                                    std::string* error = nullptr);
    // The deciphered text; empty when the file is missing, unreadable or not whole blocks. Each
    // block contributes its bytes up to its first zero byte.
    static std::string decryptAES128FromFile(const char* keyText, const char* path);

    static std::string encryptAES128(const char* keyText, const char* plainText);
    static std::string decryptAES128(const char* keyText, const char* hexText);
    static std::string encryptAES128_StandardECB(const char* keyText, const char* plainText);
    static std::string decryptAES128_StandardECB(const char* keyText, const char* base64Text);

    // Each pair of characters read as one base-16 byte (a trailing odd character is ignored).
    static std::vector<unsigned char> hexString2byteArray(const std::string& text);
    // The value of a hexadecimal text as one byte (its low 8 bits; non-hex characters stop it).
    static unsigned char hex2byte(const char* text);

    // The building blocks, public so they can be checked against published test vectors.
    static std::string md5Hex(const std::string& bytes);
    static Key digestKey(const char* keyText);
    static Key plainKey(const char* keyText);
    static Block encryptBlock(const Key& key, const Block& plain);
    static Block decryptBlock(const Key& key, const Block& cipher);
    static std::string base64Encode(const std::string& bytes);
    // Empty when the text is not valid Base64.
    static std::string base64Decode(const std::string& text);
};

}  // namespace pelmora
