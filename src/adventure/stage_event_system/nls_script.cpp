/*
 * Holds the stage-event texts of one language in a process-wide state and answers lookups from it.
 * SetLanguage awaits the plugged-in loader, has Parse turn the asset into a table, and publishes
 * that table as CurrentNlsMap, which Str reads. A failed load or parse leaves no table, and Str
 * then answers with placeholders.
 */
#include "adventure/stage_event_system/nls_script.h"

#include <map>
#include <memory>

#include "base/format.h"
#include "base/parse.h"
#include "core/log_manager.h"
#include "data/localization_info.h"
#include "platform/json/json.h"

namespace qel::Vrel::Game::Data::StageEventSystem {

namespace {

struct State {
    // At most one language; its texts are none when its asset was missing or broken.
    std::map<LanguageCode, std::shared_ptr<const NlsScript::Texts>> LangNlsMap;
    // Shares ownership of the table, so the old texts outlive the clearing of LangNlsMap while a
    // new language loads.
    std::shared_ptr<const NlsScript::Texts> CurrentNlsMap;
    NlsScript::TextLoader Loader;
};

State& Shared() {
    static State state;
    return state;
}

ILog& Logger() {
    static const auto logger = LogManager::GetLogger("NlsScript");
    return *logger;
}

}  // namespace

void NlsScript::SetTextLoader(TextLoader loader) {
    Shared().Loader = std::move(loader);
}

void NlsScript::Reset() {
    Shared() = State{};
}

std::string NlsScript::AssetName(LanguageCode code) {
    return "NlsStageEvent@" + GameCommon::Data::LocalizationInfo::GetKeyCode(code) + ".json";
}

std::string NlsScript::Str(int32_t id, int32_t nlsOrder) {
    const auto& current = Shared().CurrentNlsMap;
    if (current && current->ContainsKey(id, nlsOrder)) return current->Find(id)->At(nlsOrder);
    return Format("?{0}.{1}?", id, nlsOrder);
}

// All or nothing: one bad entry discards the texts already collected. {"7": {"1": "Hi"}} gives
// "Hi" for the pair (7, 1).
std::optional<NlsScript::Texts> NlsScript::Parse(std::string_view text) {
    if (text.empty()) return std::nullopt;
    try {
        const auto document = platform::json::Parse(text);
        if (!document.is_object()) throw std::runtime_error("not a JSON object");
        Texts texts;
        for (const auto& [event, orders] : document.items()) {
            const int32_t id = ParseInt32(event);
            if (!orders.is_object()) throw std::runtime_error("the texts of " + event + " are not an object");
            for (const auto& [order, line] : orders.items()) {
                if (!line.is_string()) throw std::runtime_error("the text " + event + "." + order + " is not a text");
                texts.Set(id, ParseInt32(order), line.get<std::string>());
            }
        }
        return texts;
    } catch (const std::exception& e) {
        Logger().Warn(std::string("the stage-event texts do not read: ") + e.what());
        return std::nullopt;
    }
}

platform::Task<void> NlsScript::SetLanguage(LanguageCode code, bool force) {
    State& state = Shared();
    if (state.LangNlsMap.count(code) != 0 && !force) co_return;
    state.LangNlsMap.clear();
    // The null entry marks the language as held before the load starts, so a later call without
    // force returns at once, even if this load fails.
    state.LangNlsMap[code] = nullptr;
    std::optional<std::string> text;
    if (state.Loader) {
        // Copied because the shared loader can be replaced or reset while this coroutine is
        // suspended.
        const TextLoader loader = state.Loader;
        std::string name = AssetName(code);
        text = co_await loader(std::move(name));
    }
    if (text && !text->empty()) {
        if (auto texts = Parse(*text)) state.LangNlsMap[code] = std::make_shared<const Texts>(std::move(*texts));
    }
    // After a failed load this makes the current texts null, so the previous language does not
    // linger under the new one.
    const auto held = state.LangNlsMap.find(code);
    state.CurrentNlsMap = held != state.LangNlsMap.end() ? held->second : nullptr;
}

}  // namespace qel::Vrel::Game::Data::StageEventSystem
