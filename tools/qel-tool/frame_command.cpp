// qel-tool frame decode|encode: a packet frame between its bytes (Base64, or hex with --hex) and a
// readable JSON form, for inspecting traffic.
//
//   qel-tool frame decode [--hex] [--rid N] [DATA|-]    JSON on standard output
//   qel-tool frame encode [--hex] [--rid N] [FILE|-]    Base64 (or hex) of the frame
//
// A frame is masked with the low byte of its request id. decode unmasks with --rid N; without it, it
// takes the key byte under which the check value matches and the frame reads as a packet whose request
// id has that low byte. encode masks with --rid N, or else with the packet's RequestId.

#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/base64.h"
#include "base/errors.h"
#include "base/parse.h"
#include "byte_text.h"
#include "command.h"
#include "platform/json/json.h"
#include "protocol/connector.h"
#include "protocol/memory_stream.h"
#include "protocol/packet_json.h"

namespace qel::tool {
namespace {

using Pellan::Core::Message::Packet;

constexpr std::string_view kUsage = "frame decode|encode [--hex] [--rid N] [DATA|FILE|-]";

struct Options {
    bool hex = false;
    std::optional<int32_t> rid;
    std::optional<std::string> source;
};

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::ostream& err) {
    Options options;
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--hex") {
            options.hex = true;
        } else if (args[i] == "--rid" && i + 1 < args.size()) {
            const auto rid = TryParseInt32(args[++i]);
            if (!rid) {
                err << "qel-tool frame: --rid takes a whole number\n";
                return std::nullopt;
            }
            options.rid = rid;
        } else if (!options.source && (args[i] == "-" || !args[i].starts_with("--"))) {
            options.source = args[i];
        } else {
            err << "qel-tool frame: usage: " << kUsage << "\n";
            return std::nullopt;
        }
    }
    return options;
}

// One attempt at a key: the packet, or the reason it did not read.
std::optional<Packet> TryDecode(Connector& codec, std::vector<uint8_t> bytes, int32_t key, std::string& error) {
    try {
        MemoryStream stream{std::span<uint8_t>(bytes)};
        codec.PacketSerializer().SetDeserializeWrapKey(key);
        return codec.PacketSerializer().Deserialize(stream);
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

int Decode(CommandContext& context, const Options& options) {
    const std::string text = !options.source || *options.source == "-" ? ReadAll(context.in) : *options.source;
    const auto bytes = BytesFromText(text, options.hex);
    if (!bytes) {
        context.err << "qel-tool frame decode: the input is not " << (options.hex ? "hex" : "Base64") << "\n";
        return kExitBadInput;
    }
    Connector codec;
    std::optional<Packet> packet;
    std::string error;
    if (options.rid) {
        packet = TryDecode(codec, *bytes, *options.rid, error);
    } else {
        std::string firstError;
        for (int32_t key = 0; key < 256 && !packet; ++key) {
            std::string attempt;
            auto decoded = TryDecode(codec, *bytes, key, attempt);
            if (decoded &&
                (decoded->Type == Pellan::Core::Message::PacketType::Simple ? key == 0
                                                                            : (decoded->RequestId & 0xFF) == key)) {
                packet = std::move(decoded);
            } else if (firstError.empty() && !attempt.empty() && attempt != "Hash mismatch") {
                firstError = attempt;
            }
        }
        error = firstError.empty() ? "no key byte makes the check value match" : firstError;
    }
    if (!packet) {
        context.err << "qel-tool frame decode: " << error << "\n";
        return kExitBadInput;
    }
    context.out << platform::json::Dump(PacketJson::ToJson(*packet), platform::json::Formatting::Indented) << "\n";
    return kExitOk;
}

int Encode(CommandContext& context, const Options& options) {
    const std::optional<std::string> text = ReadFileOrInput(context, options.source, "frame encode");
    if (!text) return kExitBadInput;
    Packet packet;
    try {
        packet = PacketJson::FromJson(platform::json::Parse(*text));
    } catch (const std::exception& e) {
        context.err << "qel-tool frame encode: " << e.what() << "\n";
        return kExitBadInput;
    }
    Connector codec;
    try {
        MemoryStream stream;
        codec.PacketSerializer().SetSerializeWrapKey(options.rid.value_or(packet.RequestId), /*pending=*/false);
        codec.PacketSerializer().Serialize(stream, packet);
        context.out << BytesToText(stream.Buffer(), options.hex) << "\n";
    } catch (const std::exception& e) {
        context.err << "qel-tool frame encode: " << e.what() << "\n";
        return kExitBadInput;
    }
    return kExitOk;
}

int RunFrame(CommandContext& context) {
    if (context.args.empty() || (context.args[0] != "decode" && context.args[0] != "encode")) {
        context.err << "qel-tool frame: usage: " << kUsage << "\n";
        return kExitBadInput;
    }
    const auto options = ParseOptions(context.args, context.err);
    if (!options) return kExitBadInput;
    return context.args[0] == "decode" ? Decode(context, *options) : Encode(context, *options);
}

const CommandRegistration registration("frame", std::string(kUsage), &RunFrame);

}  // namespace
}  // namespace qel::tool
