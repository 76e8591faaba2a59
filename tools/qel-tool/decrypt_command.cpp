// qel-tool decrypt: an AES cipher text (Base64) on standard input to its plain text on standard output.

#include <iostream>

#include "byte_text.h"
#include "command.h"
#include "core/aes_encryptor.h"
#include "phrase_options.h"

namespace qel::tool {
namespace {

int RunDecrypt(CommandContext& context) {
    const auto phrase = ReadPhrase(context, "decrypt");
    if (!phrase) return kExitBadInput;
    const std::string cipher = ReadAll(context.in);
    const AesEncryptor encryptor(*phrase, AesEncryptor::KeySize::KeySize128);
    const auto plain = encryptor.Decrypt(cipher);
    if (!plain) {
        context.err << "qel-tool decrypt: the input is not Base64 cipher text of this pass phrase\n";
        return kExitBadInput;
    }
    context.out << *plain;
    return context.out ? kExitOk : kExitFailed;
}

const CommandRegistration registration("decrypt", "decrypt (--phrase-setting NAME | --phrase-file F) < cipher > plain",
                                       &RunDecrypt);

}  // namespace
}  // namespace qel::tool
