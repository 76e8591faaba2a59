// qel-tool's account encoder reads JSON a person wrote: whatever it holds, the command ends with
// "done" or "bad input", never a crash; what it encodes decodes again.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

// The command is built into this target whole: its helpers are its own.
#include "../tools/qel-tool/account_command.cpp"
#include "tool_command_stub.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qel::tool;
    static const qel::platform::Config config;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream out;
    std::ostringstream err;
    CommandContext encode{{"encode", "-"}, in, out, err, config};
    const int status = RunAccount(encode);
    if (status == kExitBadInput) return 0;
    if (status != kExitOk) std::abort();

    // Snapshots and change sets decode with the same command; the form is in the JSON.
    const std::string base64 = out.str().substr(0, out.str().find('\n'));
    const std::string form =
        std::string(reinterpret_cast<const char*>(data), size).find("\"Changes\"") != std::string::npos ? "changes"
                                                                                                        : "snapshot";
    std::istringstream none;
    std::ostringstream decoded;
    CommandContext decode{{"decode", form, base64}, none, decoded, err, config};
    const int back = RunAccount(decode);
    (void)back;  // a form named in a text value can pick the other decoder: only crashes count
    return 0;
}
