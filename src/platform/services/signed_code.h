#pragma once

// What the simulated platform services sign and the game server checks: HMAC-SHA256 under a
// secret that both read from the settings, over a purpose name and the payload, so a text
// signed for one purpose never passes for another.
//
// Two forms use it:
//   - a sign-in code of the game services, one self-contained text
//       Base64(payload) "." Base64(HMAC-SHA256(secret, "qel.signin\n" + payload))
//     whose payload is the JSON {"player": "...", "issued": <unix seconds>, "nonce": "..."};
//   - a store receipt, whose purchase data travel as JSON text beside their signature (the
//     receipt's JSON and signature texts):
//       {"orderId": "...", "productId": "<store product id>", "purchaseTime": <unix ms>,
//        "purchaseState": 0, "purchaseToken": "..."}
//       signature = Base64(HMAC-SHA256(secret, "qel.receipt\n" + JSON text))
//
//   const auto secret = SigningSecret(config, SignedPurpose::StoreReceipt);
//   std::string signature = Sign(SignedPurpose::StoreReceipt, json, *secret);
//   bool good = Verify(SignedPurpose::StoreReceipt, json, signature, *secret);

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/config.h"

namespace qel::platform::services {

enum class SignedPurpose { GameServicesSignIn, StoreReceipt };

// The setting that holds a purpose's secret ("signing.gameServicesSecret", "signing.storeSecret").
std::string_view SecretSettingKey(SignedPurpose purpose);
// A secret shorter than this protects nothing and is refused.
inline constexpr size_t kMinimumSecretLength = 16;

// The purpose's secret from the settings; nothing when it is unset or too short.
std::optional<std::string> SigningSecret(const Config& config, SignedPurpose purpose);

std::string Sign(SignedPurpose purpose, std::string_view payload, std::string_view secret);
// Compares in constant time; false for a signature that is not Base64 of the right length.
bool Verify(SignedPurpose purpose, std::string_view payload, std::string_view signature, std::string_view secret);

std::string MakeSignedCode(SignedPurpose purpose, std::string_view payload, std::string_view secret);
// The payload of a code whose signature holds; nothing for any other text.
std::optional<std::string> OpenSignedCode(SignedPurpose purpose, std::string_view code, std::string_view secret);

struct SignInClaims {
    std::string player;
    int64_t issuedUnix = 0;
    std::string nonce;
};

std::string SignInPayload(const SignInClaims& claims);
// Nothing unless the text is the payload's JSON with a non-empty player and nonce.
std::optional<SignInClaims> ParseSignInPayload(std::string_view payload);

struct ReceiptClaims {
    std::string orderId;
    std::string productId;
    int64_t purchaseTimeMs = 0;
    int32_t purchaseState = 0;  // 0 purchased
    std::string purchaseToken;
};

std::string ReceiptPayload(const ReceiptClaims& claims);
// Nothing unless the text is the receipt JSON with a non-empty order id and product id.
std::optional<ReceiptClaims> ParseReceiptPayload(std::string_view payload);

}  // namespace qel::platform::services
