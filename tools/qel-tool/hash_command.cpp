// qel-tool hash djb2 TEXT: the DJB2 hash of TEXT over its UTF-16 code units, in decimal.

#include <iostream>

#include "base/utf16.h"
#include "command.h"
#include "core/djb2_hash.h"

namespace qel::tool {
namespace {

int RunHash(CommandContext& context) {
    if (context.args.size() != 2 || context.args[0] != "djb2") {
        context.err << "qel-tool hash: usage: hash djb2 TEXT\n";
        return kExitBadInput;
    }
    const std::string& text = context.args[1];
    if (SanitizeUtf8(text) != text) {
        context.err << "qel-tool hash: TEXT is not UTF-8\n";
        return kExitBadInput;
    }
    context.out << Djb2Hash::GetHash(text) << "\n";
    return kExitOk;
}

const CommandRegistration registration("hash", "hash djb2 TEXT", &RunHash);

}  // namespace
}  // namespace qel::tool
