// The forbidden-word list is a downloaded datum: a malformed one raises JsonSerializationError and
// keeps the list; whatever loads, checking and masking a text never crash and keep its length in
// UTF-16 code units.
#include <any>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/errors.h"
#include "base/utf16.h"
#include "core/word_checker.h"
#include "platform/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (qel::platform::Log::SetCapture([](qel::platform::LogOutput, std::string_view) {}), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    qel::WordChecker checker("WordCheckList");
    try {
        checker.Load(std::any(text));
    } catch (const qel::JsonSerializationError&) {
        // The list stays as it was.
    }
    const std::string player = qel::SanitizeUtf8(text.substr(0, 64)) + " 모험가 Hero";
    const bool valid = qel::WordChecker::IsValid(player);
    const auto filtered = qel::WordChecker::Filter(player);
    if (!filtered || qel::ToUtf16(*filtered).size() != qel::ToUtf16(player).size()) std::abort();
    if (valid != (*filtered == player)) std::abort();
    return 0;
}
