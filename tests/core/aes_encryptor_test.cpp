#include "core/aes_encryptor.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/base64.h"
#include "core/load_balance_controller_encryptor.h"
#include "core/table_data_encryptor.h"
#include "platform/config.h"

namespace qel {
namespace {

using KeySize = AesEncryptor::KeySize;

const std::string kPhrase = "correct horse battery";

// Runs a shell command and returns what it printed, or none when it failed.
std::optional<std::string> Run(const std::string& command) {
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) return std::nullopt;
    std::string output;
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    if (pclose(pipe) != 0) return std::nullopt;
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
    return output;
}

std::string Hex(std::string_view bytes) {
    static const char* digits = "0123456789abcdef";
    std::string text;
    for (const unsigned char b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

// The same cipher text made by the openssl command: PBKDF2 for key and IV, then enc.
std::string OpensslEncrypt(const std::string& plain, const std::string& password, const std::string& salt,
                           KeySize keySize) {
    const int keyBytes = keySize == KeySize::KeySize128 ? 16 : 32;
    const auto derived = Run("openssl kdf -keylen " + std::to_string(keyBytes + 16) +
                             " -kdfopt digest:SHA1 -kdfopt hexpass:" + Hex(password) + " -kdfopt hexsalt:" + Hex(salt) +
                             " -kdfopt iter:1000 PBKDF2");
    EXPECT_TRUE(derived.has_value()) << "the openssl command is needed (scripts/setup installs it)";
    if (!derived) return {};
    std::string hex;
    for (const char c : *derived) {
        if (c != ':') hex += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const std::string key = hex.substr(0, keyBytes * 2);
    const std::string iv = hex.substr(keyBytes * 2, 32);

    const auto file = std::filesystem::temp_directory_path() / ("qel_aes_" + std::to_string(getpid()) + ".txt");
    std::ofstream(file, std::ios::binary) << plain;
    const auto cipher = Run("openssl enc -aes-" + std::to_string(keyBytes * 8) + "-cbc -K " + key + " -iv " + iv +
                            " -base64 -A -in " + file.string());
    std::filesystem::remove(file);
    EXPECT_TRUE(cipher.has_value());
    return cipher.value_or("");
}

TEST(AesEncryptorTest, MatchesTheOpensslCommand) {
    const struct {
        std::string plain;
        std::string phrase;
        std::string salt;  // the phrase in 7-bit ASCII
        KeySize keySize;
    } cases[] = {
        {"a", kPhrase, kPhrase, KeySize::KeySize128},
        {"0123456789abcdef", kPhrase, kPhrase, KeySize::KeySize128},
        {"{\"Id\":1,\"Name\":\"검\"}", "12345678", "12345678", KeySize::KeySize128},
        {"한국어 텍스트", "비밀 문구입니다 ok", "?? ????? ok", KeySize::KeySize128},
        {"key size 256", kPhrase, kPhrase, KeySize::KeySize256},
    };
    for (const auto& c : cases) {
        const auto cipher = AesEncryptor::AesEncrypt(c.plain, c.phrase, c.keySize);
        ASSERT_TRUE(cipher.has_value()) << c.plain;
        EXPECT_EQ(*cipher, OpensslEncrypt(c.plain, c.phrase, c.salt, c.keySize)) << c.plain;
        EXPECT_EQ(AesEncryptor::AesDecrypt(cipher, c.phrase, c.keySize), c.plain);
    }
}

TEST(AesEncryptorTest, NullAndEmptyPassThroughBothWays) {
    const AesEncryptor encryptor(kPhrase, KeySize::KeySize128);
    EXPECT_EQ(encryptor.Encrypt(std::nullopt), std::nullopt);
    EXPECT_EQ(encryptor.Decrypt(std::nullopt), std::nullopt);
    EXPECT_EQ(encryptor.Encrypt(""), std::optional<std::string>(""));
    EXPECT_EQ(encryptor.Decrypt(""), std::optional<std::string>(""));
    // Pass-through does not touch the cipher, so even an unusable phrase keeps them.
    const AesEncryptor shortPhrase("short", KeySize::KeySize128);
    EXPECT_EQ(shortPhrase.Encrypt(""), std::optional<std::string>(""));
    EXPECT_EQ(shortPhrase.Decrypt(std::nullopt), std::nullopt);
}

TEST(AesEncryptorTest, CipherLengthsFollowWholeBlocks) {
    const AesEncryptor encryptor(kPhrase, KeySize::KeySize128);
    EXPECT_EQ(encryptor.Encrypt("x")->size(), 24u);
    EXPECT_EQ(encryptor.Encrypt("0123456789abcdef")->size(), 44u);
    EXPECT_EQ(encryptor.Encrypt("0123456789abcde")->size(), 24u);
    EXPECT_EQ(encryptor.Encrypt("x"), encryptor.Encrypt("x")) << "the IV depends only on the phrase";
}

TEST(AesEncryptorTest, EveryFailureIsNull) {
    const AesEncryptor encryptor(kPhrase, KeySize::KeySize128);
    const std::string cipher = *encryptor.Encrypt("secret settings");
    const struct {
        const char* what;
        std::optional<std::string> result;
    } cases[] = {
        {"wrong phrase", AesEncryptor::AesDecrypt(cipher, "another phrase", KeySize::KeySize128)},
        {"wrong key size", AesEncryptor::AesDecrypt(cipher, kPhrase, KeySize::KeySize256)},
        {"not Base64", encryptor.Decrypt("not base64!")},
        {"not whole blocks", encryptor.Decrypt(Base64Encode(std::string_view("0123456789")))},
        {"no blocks", encryptor.Decrypt("  ")},
        {"phrase under 8 characters, encrypt", AesEncryptor::AesEncrypt("x", "1234567", KeySize::KeySize128)},
        {"phrase under 8 characters, decrypt", AesEncryptor::AesDecrypt(cipher, "1234567", KeySize::KeySize128)},
        {"unknown key size", AesEncryptor::AesEncrypt("x", kPhrase, static_cast<KeySize>(192))},
    };
    for (const auto& c : cases) EXPECT_EQ(c.result, std::nullopt) << c.what;
    EXPECT_TRUE(AesEncryptor::AesEncrypt("x", "12345678", KeySize::KeySize128).has_value()) << "8 is enough";
}

// The key is derived once per encryptor and shared with its copies; calls from several threads at
// once see the same key.
TEST(AesEncryptorTest, DerivedKeyIsSharedByCopiesAndThreads) {
    const AesEncryptor encryptor(kPhrase, KeySize::KeySize128);
    const auto expected = AesEncryptor::AesEncrypt("row text", kPhrase, KeySize::KeySize128);
    std::vector<std::optional<std::string>> results(8);
    {
        std::vector<std::thread> threads;
        for (auto& result : results) threads.emplace_back([&] { result = encryptor.Encrypt("row text"); });
        for (auto& thread : threads) thread.join();
    }
    for (const auto& result : results) EXPECT_EQ(result, expected);
    const AesEncryptor copy = encryptor;
    EXPECT_EQ(copy.Decrypt(expected), std::optional<std::string>("row text"));
    const AesEncryptor shortPhrase("short", KeySize::KeySize128);
    EXPECT_EQ(shortPhrase.Encrypt("x"), std::nullopt);
    EXPECT_EQ(shortPhrase.Encrypt("x"), std::nullopt) << "a phrase that cannot key stays refused";
}

TEST(AesEncryptorTest, InvalidUtf8BecomesReplacementCharacters) {
    const AesEncryptor encryptor(kPhrase, KeySize::KeySize128);
    EXPECT_EQ(encryptor.Decrypt(encryptor.Encrypt(std::string("a\xff"
                                                              "b"))),
              std::optional<std::string>("a\xEF\xBF\xBD"
                                         "b"));
}

TEST(AesEncryptorTest, SettingPhrasedEncryptorsReadTheirSetting) {
    auto config = platform::Config::FromJson(
        {{"encryption",
          {{"tableDataPhrase", "table phrase for tests"}, {"loadBalanceControllerPhrase", "balancer phrase here"}}}});
    const TableDataEncryptor table(config);
    const LoadBalanceControllerEncryptor balancer(config);
    const auto cipher = table.Encrypt("row");
    EXPECT_EQ(cipher, AesEncryptor::AesEncrypt("row", "table phrase for tests", KeySize::KeySize128));
    EXPECT_EQ(table.Decrypt(cipher), std::optional<std::string>("row"));
    EXPECT_EQ(balancer.Decrypt(cipher), std::nullopt);
    EXPECT_EQ(balancer.Decrypt(balancer.Encrypt("config")), std::optional<std::string>("config"));

    const TableDataEncryptor unset(platform::Config::FromJson(nlohmann::ordered_json::object()));
    EXPECT_EQ(unset.Encrypt("row"), std::nullopt);
    EXPECT_EQ(unset.Decrypt(cipher), std::nullopt);
}

TEST(AesEncryptorTest, ShippedPhrasesHaveTheirLengths) {
    const auto config = platform::Config::LoadFile(std::filesystem::path(QEL_SOURCE_DIR) / "config" / "qel.json");
    const auto table = config.GetString(TableDataEncryptor::PhraseSettingKey);
    const auto balancer = config.GetString(LoadBalanceControllerEncryptor::PhraseSettingKey);
    ASSERT_TRUE(table && balancer);
    EXPECT_EQ(table->size(), 27u);
    EXPECT_EQ(balancer->size(), 22u);
    for (const std::string* phrase : {&*table, &*balancer}) {
        for (const char c : *phrase) EXPECT_TRUE(c > ' ' && c < 0x7F) << "printable ASCII";
    }
}

}  // namespace
}  // namespace qel
