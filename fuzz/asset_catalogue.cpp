// The asset catalogue is downloaded: parsing never crashes, a refusal says why, and every address
// it accepts stays inside the cache (no absolute path, no "..", no empty part).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/assets/download_group.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto groups = qel::platform::ParseCatalogue(text, error);
    if (!groups) {
        if (error.empty()) std::abort();
        return 0;
    }
    for (const auto& [name, files] : *groups) {
        for (const auto& file : files) {
            const std::string& address = file.address;
            if (address.empty() || address.front() == '/' || address.find('\0') != std::string::npos) std::abort();
            size_t start = 0;
            while (start <= address.size()) {
                const size_t end = std::min(address.find('/', start), address.size());
                const std::string_view part(address.data() + start, end - start);
                if (part.empty() || part == "." || part == "..") std::abort();
                start = end + 1;
            }
        }
    }
    return 0;
}
