// qel-tool's frame encoder reads JSON a person wrote: whatever it holds, the command ends with
// "done" or "bad input", never a crash.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

// The command is built into this target whole: its helpers are its own.
#include "../tools/qel-tool/frame_command.cpp"
#include "platform/log.h"
#include "tool_command_stub.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qel::tool;
    static const bool quiet = (qel::platform::Log::SetCapture([](qel::platform::LogOutput, std::string_view) {}), true);
    (void)quiet;
    static const qel::platform::Config config;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream out;
    std::ostringstream err;
    CommandContext context{{"encode", "-"}, in, out, err, config};
    const int status = RunFrame(context);
    if (status != kExitOk && status != kExitBadInput) std::abort();
    return 0;
}
