/*
 * Makes and checks signed texts of the form base64 payload, dot, base64 HMAC-SHA256. The purpose
 * selects both the secret's setting and a label mixed into the MAC, so signer and verifier must
 * agree on it. OpenSignedCode proves only that the payload is unchanged and was signed with the
 * secret; the two payload parsers then check its fields. Malformed input gives an empty result or
 * false, not an exception.
 */
#include "platform/services/signed_code.h"

#include <openssl/crypto.h>

#include <span>

#include <nlohmann/json.hpp>

#include "base/base64.h"
#include "platform/crypto/digest.h"

namespace qel::platform::services {
namespace {

// Prefixed to the payload before hashing, so a signature made for one purpose does not verify for
// the other even if both share a secret. Changing a label invalidates the codes already signed
// with it.
std::string_view PurposeLabel(SignedPurpose purpose) {
    return purpose == SignedPurpose::GameServicesSignIn ? "qel.signin\n" : "qel.receipt\n";
}

crypto::Sha256Digest Mac(SignedPurpose purpose, std::string_view payload, std::string_view secret) {
    std::string message(PurposeLabel(purpose));
    message += payload;
    const auto key = std::span(reinterpret_cast<const uint8_t*>(secret.data()), secret.size());
    const auto bytes = std::span(reinterpret_cast<const uint8_t*>(message.data()), message.size());
    return crypto::HmacSha256(key, bytes);
}

// The pointer refers into the given object and is valid only as long as that lives. A member
// holding JSON null still gives a non-null pointer, so callers check the type as well.
const nlohmann::json* Member(const nlohmann::json& json, const char* name) {
    const auto it = json.find(name);
    return it == json.end() ? nullptr : &*it;
}

// With exceptions off, bad text yields a discarded value; arrays and bare scalars are refused too,
// because Member looks up by name.
std::optional<nlohmann::json> ParseObject(std::string_view text) {
    auto json = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    return json;
}

}  // namespace

std::string_view SecretSettingKey(SignedPurpose purpose) {
    return purpose == SignedPurpose::GameServicesSignIn ? "signing.gameServicesSecret" : "signing.storeSecret";
}

// A secret below the minimum length is treated exactly like a missing one.
std::optional<std::string> SigningSecret(const Config& config, SignedPurpose purpose) {
    auto secret = config.GetString(SecretSettingKey(purpose));
    if (!secret || secret->size() < kMinimumSecretLength) return std::nullopt;
    return secret;
}

std::string Sign(SignedPurpose purpose, std::string_view payload, std::string_view secret) {
    return Base64Encode(Mac(purpose, payload, secret));
}

bool Verify(SignedPurpose purpose, std::string_view payload, std::string_view signature, std::string_view secret) {
    const auto given = TryBase64Decode(signature);
    // The length is checked first because the comparison below reads a full digest's worth of
    // bytes from the decoded signature.
    if (!given || given->size() != crypto::Sha256Digest{}.size()) return false;
    const crypto::Sha256Digest expected = Mac(purpose, payload, secret);
    // Compares in constant time, so the duration does not tell how many leading bytes matched.
    return CRYPTO_memcmp(given->data(), expected.data(), expected.size()) == 0;
}

std::string MakeSignedCode(SignedPurpose purpose, std::string_view payload, std::string_view secret) {
    return Base64Encode(payload) + "." + Sign(purpose, payload, secret);
}

std::optional<std::string> OpenSignedCode(SignedPurpose purpose, std::string_view code, std::string_view secret) {
    // The base64 alphabet has no dot, so a well-formed code holds exactly one: "a.b" is split,
    // while "ab" and "a.b.c" are refused.
    const auto dot = code.find('.');
    if (dot == std::string_view::npos || code.find('.', dot + 1) != std::string_view::npos) return std::nullopt;
    const auto payload = TryBase64Decode(code.substr(0, dot));
    if (!payload) return std::nullopt;
    std::string text(payload->begin(), payload->end());
    // The MAC covers the decoded payload, not its base64 text, matching what MakeSignedCode signs.
    if (!Verify(purpose, text, code.substr(dot + 1), secret)) return std::nullopt;
    return text;
}

std::string SignInPayload(const SignInClaims& claims) {
    // The ordered type keeps members in insertion order, so equal claims give the same text and
    // therefore the same signature.
    nlohmann::ordered_json json;
    json["player"] = claims.player;
    json["issued"] = claims.issuedUnix;
    json["nonce"] = claims.nonce;
    return json.dump();
}

std::optional<SignInClaims> ParseSignInPayload(std::string_view payload) {
    const auto json = ParseObject(payload);
    if (!json) return std::nullopt;
    const auto* player = Member(*json, "player");
    const auto* issued = Member(*json, "issued");
    const auto* nonce = Member(*json, "nonce");
    // The types are checked before get() is called, since get() throws on a mismatch. An issue
    // time written as 1.0 is a float and is refused.
    if (!player || !player->is_string() || !issued || !issued->is_number_integer() || !nonce || !nonce->is_string())
        return std::nullopt;
    SignInClaims claims{player->get<std::string>(), issued->get<int64_t>(), nonce->get<std::string>()};
    if (claims.player.empty() || claims.nonce.empty()) return std::nullopt;
    return claims;
}

std::string ReceiptPayload(const ReceiptClaims& claims) {
    nlohmann::ordered_json json;
    json["orderId"] = claims.orderId;
    json["productId"] = claims.productId;
    json["purchaseTime"] = claims.purchaseTimeMs;
    json["purchaseState"] = claims.purchaseState;
    json["purchaseToken"] = claims.purchaseToken;
    return json.dump();
}

std::optional<ReceiptClaims> ParseReceiptPayload(std::string_view payload) {
    const auto json = ParseObject(payload);
    if (!json) return std::nullopt;
    const auto* orderId = Member(*json, "orderId");
    const auto* productId = Member(*json, "productId");
    const auto* time = Member(*json, "purchaseTime");
    const auto* state = Member(*json, "purchaseState");
    const auto* token = Member(*json, "purchaseToken");
    if (!orderId || !orderId->is_string() || !productId || !productId->is_string() || !time ||
        !time->is_number_integer() || !state || !state->is_number_integer() || !token || !token->is_string())
        return std::nullopt;
    // Read wide and range-checked before narrowing: 2147483648 is refused instead of turning into
    // a negative state.
    const int64_t stateValue = state->get<int64_t>();
    if (stateValue < INT32_MIN || stateValue > INT32_MAX) return std::nullopt;
    ReceiptClaims claims{orderId->get<std::string>(), productId->get<std::string>(), time->get<int64_t>(),
                         static_cast<int32_t>(stateValue), token->get<std::string>()};
    // An empty purchase token is accepted; only the order and product ids must have text.
    if (claims.orderId.empty() || claims.productId.empty()) return std::nullopt;
    return claims;
}

}  // namespace qel::platform::services
