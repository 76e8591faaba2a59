#pragma once

// The per-language texts of every stage-event script: the text of (event id, NlsOrder) in the current
// language, from the text asset "NlsStageEvent@{KeyCode}.json" (an object of event ids, each an object of
// text numbers). One language is held at a time; a missing text shows as "?{id}.{order}?".
//
//   NlsScript::SetTextLoader(loader);     // the localisation manager plugs in the asset loader
//   co_await NlsScript::SetLanguage(LanguageCode::Korean, /*force=*/false);
//   std::string line = NlsScript::Str(10100001, 1);
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/language_code.h"
#include "core/multi_key_dictionary.h"
#include "platform/task/task.h"

namespace qel::Vrel::Game::Data::StageEventSystem {

class NlsScript {
  public:
    NlsScript() = delete;

    using Texts = MultiKeyDictionary<int32_t, int32_t, std::string>;
    // Loads a text asset of the localisation category by name; none when it is missing.
    using TextLoader = std::function<platform::Task<std::optional<std::string>>(std::string assetName)>;

    static void SetTextLoader(TextLoader loader);

    static std::string Str(int32_t id, int32_t nlsOrder);

    // Without force, a language already held stays as it is (even when its load failed). Otherwise every
    // language is dropped, the asset of this one is loaded, and its texts become current; until then the
    // old texts stay current.
    static platform::Task<void> SetLanguage(LanguageCode code, bool force);

    // The texts of a text asset; none (with a warning) when it is empty or not of the form above.
    static std::optional<Texts> Parse(std::string_view text);
    // "NlsStageEvent@{KeyCode}.json".
    static std::string AssetName(LanguageCode code);

    // Drops every language and the loader (tests).
    static void Reset();
};

}  // namespace qel::Vrel::Game::Data::StageEventSystem
