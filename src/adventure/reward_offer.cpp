/*
 * Turns an offer into a text that carries its own pass phrase and back, so Decode needs nothing
 * but the entry.
 */
#include "adventure/reward_offer.h"

#include "adventure/number_extensions.h"
#include "core/aes_encryptor.h"
#include "core/json_helper.h"
#include "core/random_utility.h"

namespace qel::Vrel::Game {

std::string RewardOffer::Encode(const RewardOffer& offer) {
    const std::string pass = IntExtensions::ToBase64String(RandomUtility::GetRandomInt(0, 99'999'999));
    const AesEncryptor encryptor(pass, AesEncryptor::KeySize::KeySize128);
    // A failed encryption still gives an entry, "pass;" with an empty cipher.
    return pass + ";" + encryptor.Encrypt(JsonHelper::SerializeObject(offer)).value_or(std::string());
}

std::optional<RewardOffer> RewardOffer::Decode(std::string_view entry) {
    // Base64 has no ';', so the first one found ends the pass phrase.
    const size_t separator = entry.find(';');
    if (separator == std::string_view::npos) return std::nullopt;
    const AesEncryptor encryptor(std::string(entry.substr(0, separator)), AesEncryptor::KeySize::KeySize128);
    const auto plain = encryptor.Decrypt(std::string(entry.substr(separator + 1)));
    if (!plain) return std::nullopt;
    try {
        return JsonHelper::DeserializeObject<RewardOffer>(*plain, &JsonHelper::UntypedDeserializerSettings());
    } catch (const std::exception&) {
        // Unreadable JSON ends as none, like a failed decryption, so callers have one failure case
        // to handle.
        return std::nullopt;
    }
}

}  // namespace qel::Vrel::Game
