// Known-answer vectors from the standards that define each primitive.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/crypto/aes_cbc.h"
#include "platform/crypto/digest.h"
#include "platform/crypto/pbkdf2.h"
#include "platform/crypto/secure_random.h"

namespace qel::platform::crypto {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes FromHex(std::string_view hex) {
    Bytes bytes;
    // Reads two digits at a time, so "2b7e" gives 0x2b and 0x7e; an odd last digit is left out.
    // Adding to i, rather than subtracting from the unsigned size, keeps empty text from wrapping
    // around.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return bytes;
}

// A template because the digests and the byte vectors need not be the same type. Leading zeros are
// kept, 0x0c as "0c", or the text would not line up with the vectors.
template <class Range>
std::string ToHex(const Range& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string text;
    for (const uint8_t b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

// Takes the characters without the closing zero of a literal; one more byte in a key or a salt
// would change the whole result.
Bytes BytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

TEST(Pbkdf2Test, MatchesRfc6070) {
    const struct {
        const char* password;
        const char* salt;
        int iterations;
        size_t length;
        const char* derived;
    } cases[] = {
        {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
    };
    // SHA-1 yields 20 bytes a block, so the 25-byte case needs a second block cut to 5 bytes,
    // which the other cases do not reach.
    for (const auto& c : cases) {
        const auto derived = Pbkdf2HmacSha1(BytesOf(c.password), BytesOf(c.salt), c.iterations, c.length);
        ASSERT_TRUE(derived.has_value());
        EXPECT_EQ(ToHex(*derived), c.derived) << c.password << " " << c.iterations;
    }
    // No iterations or no length gives no result at all, not an empty key.
    EXPECT_FALSE(Pbkdf2HmacSha1(BytesOf("p"), BytesOf("s"), 0, 16).has_value());
    EXPECT_FALSE(Pbkdf2HmacSha1(BytesOf("p"), BytesOf("s"), 1, 0).has_value());
}

TEST(AesCbcTest, MatchesSp800_38aAndPadsWithPkcs7) {
    // SP 800-38A F.2.1 (CBC-AES128.Encrypt), first two blocks; PKCS7 then adds one whole block.
    const Bytes key = FromHex("2b7e151628aed2a6abf7158809cf4f3c");
    const Bytes iv = FromHex("000102030405060708090a0b0c0d0e0f");
    const Bytes plain = FromHex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");
    const auto cipher = AesCbcEncrypt(key, iv, plain);
    ASSERT_TRUE(cipher.has_value());
    // The text is 32 bytes, exactly two blocks, and the padding still adds 16, hence 48.
    ASSERT_EQ(cipher->size(), 48u);
    // Compares the first two blocks only, since the published vector has no padding block. The
    // round trip below covers the third.
    EXPECT_EQ(ToHex(Bytes(cipher->begin(), cipher->begin() + 32)),
              "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2");
    EXPECT_EQ(AesCbcDecrypt(key, iv, *cipher), plain);

    const auto empty = AesCbcEncrypt(key, iv, {});
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(empty->size(), AesBlockSize);
    // Empty text becomes one block of padding and comes back as a present but empty result, which
    // differs from the missing result that means refusal.
    EXPECT_EQ(AesCbcDecrypt(key, iv, *empty), Bytes{});
}

TEST(AesCbcTest, RefusesWhatCannotBeRight) {
    const Bytes key(16, 1);
    const Bytes iv(16, 2);
    // Nine bytes of text take 7 of padding, so this is a single block. Dropping its last byte
    // below leaves 15, which is not a whole block.
    const auto cipher = AesCbcEncrypt(key, iv, BytesOf("some text"));
    ASSERT_TRUE(cipher.has_value());

    EXPECT_FALSE(AesCbcEncrypt(Bytes(15, 1), iv, BytesOf("x")).has_value()) << "key size";
    EXPECT_FALSE(AesCbcEncrypt(key, Bytes(8, 2), BytesOf("x")).has_value()) << "iv size";
    EXPECT_FALSE(AesCbcDecrypt(key, iv, {}).has_value()) << "no blocks";
    EXPECT_FALSE(AesCbcDecrypt(key, iv, Bytes(cipher->begin(), cipher->end() - 1)).has_value()) << "partial block";
    Bytes otherKey = key;
    // Changes one bit of the key, 0x01 to 0x81; its length stays valid, so only the padding check
    // can turn it down.
    otherKey[0] ^= 0x80;
    // A wrong key breaks the padding of the last block (a false accept has odds of about 1 in 256;
    // this key and text are known to be rejected).
    EXPECT_FALSE(AesCbcDecrypt(otherKey, iv, *cipher).has_value()) << "padding";
    EXPECT_TRUE(AesCbcEncrypt(Bytes(32, 3), iv, BytesOf("x")).has_value()) << "256-bit keys work";
}

TEST(DigestTest, MatchesPublishedVectors) {
    EXPECT_EQ(ToHex(Sha256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // Empty input is a valid message with a digest of its own, not an error.
    EXPECT_EQ(ToHex(Sha256("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(ToHex(Md5("")), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(ToHex(Md5("abc")), "900150983cd24fb0d6963f7d28e17f72");
    // RFC 4231 test cases 1 and 2.
    EXPECT_EQ(ToHex(HmacSha256(Bytes(20, 0x0b), BytesOf("Hi There"))),
              "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7");
    EXPECT_EQ(ToHex(HmacSha256(BytesOf("Jefe"), BytesOf("what do ya want for nothing?"))),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

TEST(SecureRandomTest, FillsTheWholeBuffer) {
    // 64 zero bytes from a working source have odds of 2^-512.
    const Bytes bytes = SecureRandomBytes(64);
    ASSERT_EQ(bytes.size(), 64u);
    EXPECT_NE(bytes, Bytes(64, 0));
    // A second draw must differ from the first, which a source that repeats one fixed pattern
    // would fail.
    EXPECT_NE(SecureRandomBytes(64), bytes);
    // Asking for nothing is allowed and gives an empty buffer.
    EXPECT_TRUE(SecureRandomBytes(0).empty());
}

}  // namespace
}  // namespace qel::platform::crypto
