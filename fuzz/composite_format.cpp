// Format texts come from content and translations: a text that does not match its arguments is
// a FormatError (TryFormat falls back to the text), never a crash, a hang or another exception.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base/errors.h"
#include "base/format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte picks how many of the arguments are given; the rest is the format text.
    const size_t count = data[0] % 8;
    const std::string_view format(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string text = "텍스트";
    const std::vector<qel::FormatArg> all = {qel::FormatArg(int32_t{-1234567}),
                                             qel::FormatArg(3.14159),
                                             qel::FormatArg(text),
                                             qel::FormatArg(true),
                                             qel::FormatArg(2.5f),
                                             qel::FormatArg(uint64_t{18446744073709551615u}),
                                             qel::FormatArg(nullptr)};
    const std::span<const qel::FormatArg> args(all.data(), std::min(count, all.size()));
    std::string first;
    bool failed = false;
    try {
        first = qel::FormatArgs(format, args);
    } catch (const qel::FormatError&) {
        failed = true;
    }
    // The same inputs give the same outcome; TryFormat never throws and falls back to the text.
    const std::string tried = qel::TryFormatArgs(format, args);
    if (failed ? tried != format : tried != first) std::abort();
    return 0;
}
