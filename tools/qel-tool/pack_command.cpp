// qel-tool pack: checks the content sources and writes the asset directory the game loads. Every
// problem is printed with its file and JSON path; nothing is written while any remains.

#include <iostream>

#include "command.h"
#include "core/table_data_encryptor.h"
#include "content_packer.h"

namespace qel::tool {
namespace {

int RunPack(CommandContext& context) {
    if (context.args.size() != 2) {
        context.err << "usage: qel-tool pack CONTENT_DIR ASSET_DIR\n";
        return kExitBadInput;
    }
    const auto phrase = context.config.GetString(TableDataEncryptor::PhraseSettingKey);
    if (!phrase || phrase->empty()) {
        context.err << "qel-tool pack: the setting " << TableDataEncryptor::PhraseSettingKey << " is not set\n";
        return kExitBadInput;
    }
    ContentPacker packer({context.args[0], context.args[1], *phrase});
    const auto problems = packer.Pack();
    for (const auto& problem : problems) context.err << problem.ToString() << "\n";
    if (!problems.empty()) {
        context.err << "qel-tool pack: " << problems.size() << (problems.size() == 1 ? " problem" : " problems")
                    << "; nothing was written\n";
        return kExitBadInput;
    }
    context.out << "packed " << packer.Outputs().size() << " assets into " << context.args[1] << "\n";
    return context.out ? kExitOk : kExitFailed;
}

const CommandRegistration registration("pack", "pack CONTENT_DIR ASSET_DIR   check the content and write the assets",
                                       &RunPack);

}  // namespace
}  // namespace qel::tool
