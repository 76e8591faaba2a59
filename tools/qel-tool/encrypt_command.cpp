// qel-tool encrypt: standard input to its AES cipher text (Base64, no line break) on standard output.

#include <iostream>

#include "base/utf16.h"
#include "byte_text.h"
#include "command.h"
#include "core/aes_encryptor.h"
#include "phrase_options.h"

namespace qel::tool {
namespace {

int RunEncrypt(CommandContext& context) {
    const auto phrase = ReadPhrase(context, "encrypt");
    if (!phrase) return kExitBadInput;
    const std::string plain = ReadAll(context.in);
    if (SanitizeUtf8(plain) != plain) {
        context.err << "qel-tool encrypt: the input is not UTF-8 text\n";
        return kExitBadInput;
    }
    const AesEncryptor encryptor(*phrase, AesEncryptor::KeySize::KeySize128);
    const auto cipher = encryptor.Encrypt(plain);
    if (!cipher) {
        context.err << "qel-tool encrypt: encryption failed\n";
        return kExitFailed;
    }
    context.out << *cipher;
    return context.out ? kExitOk : kExitFailed;
}

const CommandRegistration registration("encrypt", "encrypt (--phrase-setting NAME | --phrase-file F) < plain > cipher",
                                       &RunEncrypt);

}  // namespace
}  // namespace qel::tool
