// Cryptor: published AES-128 and MD5 vectors, the file form's block cutting and zero filling,
// and the hex and Base64 forms.
#include "game/save/cryptor.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "tests/support/blocked_writes.h"
#include "scratch_dir.h"

namespace pelmora {
namespace {

using testing::fromHex;
using testing::readBytes;
using testing::ScratchDir;
using testing::toHex;
using testing::writeBytes;

// Checks the encryption helpers from single blocks up to whole files, using fixed vectors, round
// trips and failing input. Two families are kept apart: the file and hex forms take a digest key
// and fill the last block with zeros, while the Base64 form takes the key text itself and pads by
// PKCS#7. Small helpers turn hex into blocks and back, so that raw blocks can be compared with
// what the text functions give. Tests that touch the disk work in a scratch directory of their
// own.
Cryptor::Block blockFromHex(const std::string& hex) {
    const std::string bytes = fromHex(hex);
    Cryptor::Block block{};
    std::copy(bytes.begin(), bytes.end(), block.begin());
    return block;
}

std::string hexOf(const Cryptor::Block& block) { return toHex(std::string(block.begin(), block.end())); }

TEST(Cryptor, Aes128MatchesFips197) {
    struct Case {
        const char* key;
        const char* plain;
        const char* cipher;
    };
    const Case cases[] = {
        // Appendix B (cipher example) and Appendix C.1 (AES-128 example vector).
        {"2b7e151628aed2a6abf7158809cf4f3c", "3243f6a8885a308d313198a2e0370734", "3925841d02dc09fbdc118597196a0b32"},
        {"000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff", "69c4e0d86a7b0430d8cdb78070b4c55a"},
    };
    for (const auto& c : cases) {
        const Cryptor::Block keyBlock = blockFromHex(c.key);
        // Key is filled completely by the copy from a 16-byte block, so it needs no initial value.
        Cryptor::Key key;
        std::copy(keyBlock.begin(), keyBlock.end(), key.begin());
        // Both directions are checked against the vector, since a round trip alone would also pass
        // with a matching error in each.
        EXPECT_EQ(hexOf(Cryptor::encryptBlock(key, blockFromHex(c.plain))), c.cipher);
        EXPECT_EQ(hexOf(Cryptor::decryptBlock(key, blockFromHex(c.cipher))), c.plain);
    }
}

TEST(Cryptor, Md5MatchesRfc1321TestSuite) {
    struct Case {
        const char* text;
        const char* digest;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases) EXPECT_EQ(Cryptor::md5Hex(c.text), c.digest) << '"' << c.text << '"';
}

TEST(Cryptor, KeysComeFromTheDigestOrThePlainText) {
    // MD5("plomvext_quirbs") = 89c3353f7b164a57b2fae492f604297f; the key is its first 16 hex digits.
    const Cryptor::Key digest = Cryptor::digestKey("plomvext_quirbs");
    // The key bytes are the digits as characters, 16 of them, not the 8 bytes those digits spell.
    EXPECT_EQ(std::string(digest.begin(), digest.end()), "89c3353f7b164a57");
    const Cryptor::Key plain = Cryptor::plainKey("plomvext_quirbs");
    // The key text has 15 characters, so one zero byte fills it up. The explicit length 16 keeps
    // that zero in the expected string.
    EXPECT_EQ(std::string(plain.begin(), plain.end()), std::string("plomvext_quirbs\0", 16));
    const Cryptor::Key longPlain = Cryptor::plainKey("0123456789abcdefXYZ");
    // Of the 19 characters, those after the sixteenth are dropped, so longer key texts with the
    // same start give the same plain key.
    EXPECT_EQ(std::string(longPlain.begin(), longPlain.end()), "0123456789abcdef");
}

TEST(Cryptor, FileMatchesAnIndependentAesEcbEncoding) {
    // The same text enciphered by another AES-128-ECB implementation with the key
    // "89c3353f7b164a57", zero-filled to three blocks.
    const std::string expected = fromHex(
        "f3d7d22c7f07ffac586f6e30802cebc7d1cffda3e72f9cd5b47799fd79afe782"
        "5598fb2aace50d026e562e4781c974dc");
    // 46 bytes long, so two zero bytes complete the third block. Reading back must give the text
    // without them.
    const char* text = R"({"coin":"77","item":{"0":"1","1":"0","2":"0"}})";
    ScratchDir dir;
    const std::string path = dir.file("save.bin");
    ASSERT_TRUE(Cryptor::encryptAES128ToFile("plomvext_quirbs", text, path.c_str()));
    EXPECT_EQ(toHex(readBytes(path)), toHex(expected));
    EXPECT_EQ(Cryptor::decryptAES128FromFile("plomvext_quirbs", path.c_str()), text);
    // The hex form must hold the very bytes of the file, so the two can be converted into each
    // other.
    EXPECT_EQ(Cryptor::encryptAES128("plomvext_quirbs", text), toHex(expected));
}

// The size is the text length rounded up to a multiple of 16. A length of 16 stays at 16 where
// PKCS#7 would give 32, and 17 becomes 32.
TEST(Cryptor, FileSizeIsWholeBlocksWithoutAnExtraOne) {
    struct Case {
        std::size_t textLength;
        std::size_t fileSize;
    };
    const Case cases[] = {{1, 16}, {15, 16}, {16, 16}, {17, 32}, {31, 32}, {32, 32}, {33, 48}, {100, 112}};
    ScratchDir dir;
    const std::string path = dir.file("save.bin");
    for (const auto& c : cases) {
        const std::string text(c.textLength, 'x');
        ASSERT_TRUE(Cryptor::encryptAES128ToFile("k", text.c_str(), path.c_str()));
        EXPECT_EQ(readBytes(path).size(), c.fileSize) << c.textLength;
    }
}

// The text is 19 bytes, so the second block holds the last 3 and 13 zeros. It is deciphered as a
// raw block because the file reader returns text without the fill.
TEST(Cryptor, LastBlockIsZeroFilledBeforeEnciphering) {
    ScratchDir dir;
    const std::string path = dir.file("save.bin");
    ASSERT_TRUE(Cryptor::encryptAES128ToFile("k", "0123456789abcdefXYZ", path.c_str()));
    const std::string bytes = readBytes(path);
    ASSERT_EQ(bytes.size(), 32u);
    Cryptor::Block second{};
    std::copy(bytes.begin() + 16, bytes.end(), second.begin());
    const Cryptor::Block plain = Cryptor::decryptBlock(Cryptor::digestKey("k"), second);
    EXPECT_EQ(std::string(plain.begin(), plain.end()), std::string("XYZ") + std::string(13, '\0'));
}

TEST(Cryptor, FileRoundTripsEveryLengthAndIsDeterministic) {
    ScratchDir dir;
    const std::string a = dir.file("a.bin");
    const std::string b = dir.file("b.bin");
    // Lengths 1 to 70 cross the block edges at 16, 32, 48 and 64.
    for (std::size_t length = 1; length <= 70; ++length) {
        std::string text;
        // The characters run from 33 to 122 and are never zero, so no text ends in a byte that
        // looks like the fill. Stepping by 7 modulo 90 repeats only after 90 characters, so no two
        // blocks of a text are alike.
        for (std::size_t i = 0; i < length; ++i) text += static_cast<char>('!' + (i * 7) % 90);
        ASSERT_TRUE(Cryptor::encryptAES128ToFile("plomvext_quirbs", text.c_str(), a.c_str()));
        ASSERT_TRUE(Cryptor::encryptAES128ToFile("plomvext_quirbs", text.c_str(), b.c_str()));
        EXPECT_EQ(Cryptor::decryptAES128FromFile("plomvext_quirbs", a.c_str()), text) << length;
        // Equal bytes from two writes show that nothing random or time-dependent goes into the
        // file.
        EXPECT_EQ(readBytes(a), readBytes(b)) << length;
    }
    struct stat info;
    ASSERT_EQ(::stat(a.c_str(), &info), 0);
    // The mask drops the file type bits. What remains lets only the owner read and write the save.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// Blocks are enciphered independently, as ECB does, so the first and third blocks match wherever
// they stand. Chaining blocks or adding a random start would change the format and fail here.
TEST(Cryptor, IdenticalPlainBlocksGiveIdenticalCipherBlocks) {
    ScratchDir dir;
    const std::string path = dir.file("save.bin");
    const std::string block = "ABCDEFGHIJKLMNOP";
    ASSERT_TRUE(Cryptor::encryptAES128ToFile("k", (block + "0123456789abcdef" + block).c_str(), path.c_str()));
    const std::string bytes = readBytes(path);
    ASSERT_EQ(bytes.size(), 48u);
    EXPECT_EQ(bytes.substr(0, 16), bytes.substr(32, 16));
    EXPECT_NE(bytes.substr(0, 16), bytes.substr(16, 16));
}

// Empty text counts as success but writes nothing: no file appears, and an old one keeps its
// bytes. A true result therefore does not prove that the file holds the given text.
TEST(Cryptor, EmptyTextLeavesTheFileAlone) {
    ScratchDir dir;
    const std::string path = dir.file("save.bin");
    EXPECT_TRUE(Cryptor::encryptAES128ToFile("k", "", path.c_str()));
    EXPECT_FALSE(std::filesystem::exists(path));
    ASSERT_TRUE(Cryptor::encryptAES128ToFile("k", "old", path.c_str()));
    const std::string before = readBytes(path);
    EXPECT_TRUE(Cryptor::encryptAES128ToFile("k", "", path.c_str()));
    EXPECT_EQ(readBytes(path), before);
}

TEST(Cryptor, UnreadableFilesGiveEmptyText) {
    ScratchDir dir;
    const std::string path = dir.file("save.bin");
    EXPECT_EQ(Cryptor::decryptAES128FromFile("k", path.c_str()), "");  // missing
    // 40 characters make a file of 48 bytes.
    ASSERT_TRUE(Cryptor::encryptAES128ToFile("k", std::string(40, 'q').c_str(), path.c_str()));
    const std::string full = readBytes(path);
    // None of these lengths is a multiple of 16, so each leaves a partial block, and the whole
    // text is refused even where the first block is complete.
    for (const std::size_t cut : {1u, 20u, 47u}) {
        writeBytes(path, full.substr(0, cut));
        EXPECT_EQ(Cryptor::decryptAES128FromFile("k", path.c_str()), "") << cut;
    }
    writeBytes(path, full);
    // A wrong key is not required to give empty text, only something other than the original.
    EXPECT_NE(Cryptor::decryptAES128FromFile("other key", path.c_str()), std::string(40, 'q'));
}

// A failed write must report false, explain itself through the optional error argument and leave
// the earlier save readable.
TEST(Cryptor, WriteFailureKeepsTheOldFile) {
    ScratchDir dir;
    const std::string path = dir.file("save.bin");
    ASSERT_TRUE(Cryptor::encryptAES128ToFile("k", "first", path.c_str()));
    std::string error;
    {
        // The inner scope ends the blocking before the old file is read back.
        test_support::BlockedWrites full;  // as a full disk
        EXPECT_FALSE(Cryptor::encryptAES128ToFile("k", "second", path.c_str(), &error));
    }
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Cryptor::decryptAES128FromFile("k", path.c_str()), "first");
}

// Three bytes fill one block, which is 32 hex digits. 45 bytes fill three blocks, which is 96.
TEST(Cryptor, HexFormCutsAndFillsLikeTheFile) {
    EXPECT_EQ(Cryptor::encryptAES128("k", ""), "");
    EXPECT_EQ(Cryptor::decryptAES128("k", ""), "");
    const std::string hex = Cryptor::encryptAES128("k", "abc");
    ASSERT_EQ(hex.size(), 32u);
    EXPECT_EQ(hex.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(Cryptor::decryptAES128("k", hex.c_str()), "abc");
    const std::string longText(45, 'z');
    EXPECT_EQ(Cryptor::encryptAES128("k", longText.c_str()).size(), 96u);
    EXPECT_EQ(Cryptor::decryptAES128("k", Cryptor::encryptAES128("k", longText.c_str()).c_str()), longText);
}

TEST(Cryptor, HexReading) {
    EXPECT_EQ(Cryptor::hexString2byteArray("00ff7A10"), (std::vector<unsigned char>{0x00, 0xff, 0x7a, 0x10}));
    // An odd last digit is dropped, not read as a half byte.
    EXPECT_EQ(Cryptor::hexString2byteArray("abc"), (std::vector<unsigned char>{0xab}));
    EXPECT_EQ(Cryptor::hex2byte("1f"), 0x1f);
    // A single digit is the low half of the byte, and either letter case is accepted.
    EXPECT_EQ(Cryptor::hex2byte("F"), 0x0f);
    // Text that is not hex gives 0, the same result as a real zero byte, so callers cannot tell
    // the two apart.
    EXPECT_EQ(Cryptor::hex2byte("zz"), 0);
}

// The value of each added byte is the number of bytes added: 5 characters get 11 bytes of value
// 11. A length that already fits gets a whole extra block, so that unpad can always find a count
// at the end.
TEST(Cryptor, PaddingIsPkcs7) {
    struct Case {
        std::size_t length;
        std::size_t added;
    };
    const Case cases[] = {{0, 16}, {5, 11}, {15, 1}, {16, 16}, {17, 15}};
    for (const auto& c : cases) {
        const std::string original(c.length, 'a');
        std::string text = original;
        padTo(text, 16);
        ASSERT_EQ(text.size(), c.length + c.added) << c.length;
        EXPECT_EQ(text.substr(c.length), std::string(c.added, static_cast<char>(c.added))) << c.length;
        unpad(text);
        EXPECT_EQ(text, original) << c.length;
    }
    std::string untouched = "abc\x7f";  // 127 is longer than the text
    unpad(untouched);
    EXPECT_EQ(untouched, "abc\x7f");
    // As a char this byte is -1 or 255, depending on the platform's signedness. Either way it is
    // no possible count, and the text must stay as it is.
    std::string negative = "abc\xff";
    unpad(negative);
    EXPECT_EQ(negative, "abc\xff");
    std::string empty;
    unpad(empty);
    EXPECT_EQ(empty, "");
}

TEST(Cryptor, Base64MatchesRfc4648) {
    struct Case {
        const char* plain;
        const char* encoded;
    };
    const Case cases[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
                          {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Cryptor::base64Encode(c.plain), c.encoded);
        EXPECT_EQ(Cryptor::base64Decode(c.encoded), c.plain);
    }
    // Characters outside the alphabet make the whole result empty, just as empty input does.
    EXPECT_EQ(Cryptor::base64Decode("not*base64"), "");
}

TEST(Cryptor, Base64FormUsesThePlainKeyAndPadding) {
    // Empty text stays empty here and does not become a block of pure padding.
    EXPECT_EQ(Cryptor::encryptAES128_StandardECB("k", ""), "");
    EXPECT_EQ(Cryptor::decryptAES128_StandardECB("k", ""), "");
    for (const std::size_t length : {1u, 15u, 16u, 17u}) {
        const std::string text(length, 'm');
        // Integer division gives the block count: 15 / 16 + 1 is one block, 16 / 16 + 1 is two.
        const std::string encoded = Cryptor::encryptAES128_StandardECB("plomvext_quirbs", text.c_str());
        // Padding always adds, so 16 bytes become two blocks: 44 Base64 characters.
        EXPECT_EQ(Cryptor::base64Decode(encoded).size(), (length / 16 + 1) * 16) << length;
        EXPECT_EQ(Cryptor::decryptAES128_StandardECB("plomvext_quirbs", encoded.c_str()), text) << length;
    }
    // The plain key: the first block equals AES with the zero-filled key text as the raw key.
    const std::string encoded = Cryptor::encryptAES128_StandardECB("plomvext_quirbs", "abc");
    Cryptor::Block block{};
    // Three bytes of text leave 13 to add, and 0x0d is 13.
    const std::string padded = std::string("abc") + std::string(13, '\x0d');
    std::copy(padded.begin(), padded.end(), block.begin());
    const Cryptor::Block expected = Cryptor::encryptBlock(Cryptor::plainKey("plomvext_quirbs"), block);
    EXPECT_EQ(Cryptor::base64Decode(encoded), std::string(expected.begin(), expected.end()));
}

TEST(Cryptor, DigestAndPlainKeyFormsDoNotReadEachOther) {
    // Exactly one block long, so the hex form adds no fill. Its bytes are then recoded as Base64,
    // which makes the reader's input well formed, and the mismatch comes from the key and padding
    // rules.
    const std::string text = "sixteen byte txt";
    const std::string hex = Cryptor::encryptAES128("plomvext_quirbs", text.c_str());
    const std::string viaBase64 = Cryptor::base64Encode(fromHex(hex));
    EXPECT_NE(Cryptor::decryptAES128_StandardECB("plomvext_quirbs", viaBase64.c_str()), text);
    EXPECT_NE(Cryptor::digestKey("plomvext_quirbs"), Cryptor::plainKey("plomvext_quirbs"));
}

}  // namespace
}  // namespace pelmora
