#include "platform/services/signed_code.h"

#include <gtest/gtest.h>

#include "base/base64.h"

namespace qel::platform::services {
namespace {

constexpr std::string_view kSecret = "0123456789abcdef0123";

TEST(SignedCode, OpensOnlyWithTheSecretAndThePurposeItWasMadeFor) {
    const std::string payload = SignInPayload({"player", 1700000000, "nonce"});
    const std::string code = MakeSignedCode(SignedPurpose::GameServicesSignIn, payload, kSecret);
    EXPECT_EQ(OpenSignedCode(SignedPurpose::GameServicesSignIn, code, kSecret), payload);
    EXPECT_EQ(OpenSignedCode(SignedPurpose::GameServicesSignIn, code, "0123456789abcdef0124"), std::nullopt);
    EXPECT_EQ(OpenSignedCode(SignedPurpose::StoreReceipt, code, kSecret), std::nullopt);
}

TEST(SignedCode, RefusesEveryChangedOrMalformedCode) {
    const std::string payload = SignInPayload({"player", 1700000000, "nonce"});
    const std::string code = MakeSignedCode(SignedPurpose::GameServicesSignIn, payload, kSecret);
    const std::string otherPayload = Base64Encode(SignInPayload({"player2", 1700000000, "nonce"}));
    const std::string signature = code.substr(code.find('.') + 1);
    for (const std::string& bad :
         {std::string(), std::string("."), code.substr(0, code.size() - 2), otherPayload + "." + signature, code + ".x",
          std::string("%%%.") + signature, code.substr(0, code.find('.') + 1) + Base64Encode(std::string(31, 'x'))}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(OpenSignedCode(SignedPurpose::GameServicesSignIn, bad, kSecret), std::nullopt);
    }
}

TEST(SignedCode, SignatureIsHmacSha256OverThePurposeLabelAndPayload) {
    // HMAC-SHA256(key "key", "qel.receipt\n{}"), computed with: printf 'qel.receipt\n{}' | openssl dgst
    // -sha256 -hmac key -binary | base64
    EXPECT_EQ(Sign(SignedPurpose::StoreReceipt, "{}", "key"), "6SQqdMLClk1scvccv9CI/k0K1oY2c6ubn1Iix5+NjGU=");
    EXPECT_TRUE(Verify(SignedPurpose::StoreReceipt, "{}", "6SQqdMLClk1scvccv9CI/k0K1oY2c6ubn1Iix5+NjGU=", "key"));
    EXPECT_FALSE(Verify(SignedPurpose::StoreReceipt, "{ }", "6SQqdMLClk1scvccv9CI/k0K1oY2c6ubn1Iix5+NjGU=", "key"));
}

TEST(SignedCode, PayloadsReadBackAndRefuseMissingMembers) {
    const SignInClaims claims{"p", 42, "n"};
    const auto read = ParseSignInPayload(SignInPayload(claims));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->player, "p");
    EXPECT_EQ(read->issuedUnix, 42);
    EXPECT_EQ(read->nonce, "n");
    for (const char* bad : {"", "[]", R"({"player":"p","issued":1})", R"({"player":"","issued":1,"nonce":"n"})",
                            R"({"player":"p","issued":"1","nonce":"n"})"}) {
        EXPECT_EQ(ParseSignInPayload(bad), std::nullopt) << bad;
    }

    const ReceiptClaims receipt{"GPA.1", "qel.gem.100", 1700000000000, 0, "token"};
    const auto back = ParseReceiptPayload(ReceiptPayload(receipt));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->orderId, "GPA.1");
    EXPECT_EQ(back->productId, "qel.gem.100");
    EXPECT_EQ(back->purchaseTimeMs, 1700000000000);
    EXPECT_EQ(
        ParseReceiptPayload(R"({"orderId":"","productId":"x","purchaseTime":1,"purchaseState":0,"purchaseToken":""})"),
        std::nullopt);
}

TEST(SignedCode, SecretsComeFromTheSettingsAndShortOnesAreRefused) {
    auto config =
        Config::FromJson({{"signing", {{"gameServicesSecret", "short"}, {"storeSecret", std::string(kSecret)}}}});
    EXPECT_EQ(SigningSecret(config, SignedPurpose::GameServicesSignIn), std::nullopt);
    EXPECT_EQ(SigningSecret(config, SignedPurpose::StoreReceipt), std::string(kSecret));
    EXPECT_TRUE(Config::IsSecretKey(SecretSettingKey(SignedPurpose::StoreReceipt)));
}

}  // namespace
}  // namespace qel::platform::services
