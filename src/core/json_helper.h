#pragma once

// Every JSON text the game reads or writes goes through here, with one shared pair of settings:
// - writing (SerializerSettings): compact text, "$type" tags where a value's type differs from its
//   place's declared type, members equal to their default left out, enumerations by name, members that
//   would lead back to an object being written left out;
// - reading (DeserializerSettings): tags honoured, absent members given their declared default, the same
//   converters (a copy of the writer's list, which callers may extend before loading data).
//
//   auto settings = JsonHelper::DeserializeObject<GameSettings>(text);
//   std::string text = JsonHelper::SerializeObject(settings);
//   JsonHelper::PopulateObject(patchText, row);        // only the members present change
//   auto rows = JsonHelper::DeserializeObjectFromData<std::vector<Row>>(data);  // text or BSON bytes
//
// Records declare their members once (core/record_declaration.h); polymorphic types are registered with
// JsonSerializationBinder. Failures are JsonSerializationError (malformed text included).

#include <any>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/json_serialization_binder.h"
#include "core/json_serializer.h"
#include "core/json_serializer_settings.h"
#include "platform/json/bson_reader.h"
#include "platform/json/json.h"

namespace qel {

using platform::json::Formatting;

class JsonHelper {
  public:
    JsonHelper() = delete;

    // Built on first use and kept for the process; the reader's are built from the writer's.
    static JsonSerializerSettings& SerializerSettings();
    static JsonSerializerSettings& DeserializerSettings();
    // The reader's settings with "$type" tags ignored: stored data never chooses a type.
    static const JsonSerializerSettings& UntypedDeserializerSettings();

    template <class T>
    static std::string SerializeObject(const T& value, Formatting formatting = Formatting::None,
                                       const JsonSerializerSettings* settings = nullptr) {
        JsonSerializer serializer(settings != nullptr ? *settings : SerializerSettings());
        return platform::json::Dump(serializer.Serialize(value), formatting);
    }

    template <class T>
    static T DeserializeObject(std::string_view text, const JsonSerializerSettings* settings = nullptr) {
        const Json document = platform::json::Parse(text);
        JsonSerializer serializer(settings != nullptr ? *settings : DeserializerSettings());
        return serializer.Deserialize<T>(document);
    }

    // Sets only the members the text holds.
    template <class T>
    static void PopulateObject(std::string_view text, T& target, const JsonSerializerSettings* settings = nullptr) {
        const Json document = platform::json::Parse(text);
        JsonSerializer serializer(settings != nullptr ? *settings : DeserializerSettings());
        serializer.Populate(document, target);
    }

    // data: empty (null), a std::string (JSON text, a leading comment line allowed), or a byte stream
    // (std::vector<uint8_t> or std::span<const uint8_t>) of BSON, read as an array when T is one, with
    // dates of no kind. Anything else, and null, gives T's default.
    template <class T>
    static T DeserializeObjectFromData(const std::any& data, const JsonSerializerSettings* settings = nullptr) {
        if (const auto* text = std::any_cast<std::string>(&data)) {
            return DeserializeObject<T>(RemoveLineComment(*text), settings);
        }
        if (const auto bytes = BytesOf(data)) {
            const Json document = platform::json::ReadBson(*bytes, BsonOptions<T>());
            JsonSerializer serializer(settings != nullptr ? *settings : DeserializerSettings());
            return serializer.Deserialize<T>(document);
        }
        return T{};
    }

    // As above, populating target; null and other kinds of data change nothing. A text is read as it is
    // (no comment-line removal).
    template <class T>
    static void PopulateObjectFromData(const std::any& data, T& target,
                                       const JsonSerializerSettings* settings = nullptr) {
        if (const auto* text = std::any_cast<std::string>(&data)) {
            PopulateObject(*text, target, settings);
        } else if (const auto bytes = BytesOf(data)) {
            const Json document = platform::json::ReadBson(*bytes, BsonOptions<T>());
            JsonSerializer serializer(settings != nullptr ? *settings : DeserializerSettings());
            serializer.Populate(document, target);
        }
    }

    // A text that starts (after any white space, blank lines included) with "//" loses everything up to
    // and including the first line feed, which becomes one line feed. Only that one line; a comment
    // without a line feed after it stays.
    static std::string RemoveLineComment(std::string_view text);

  private:
    static std::optional<std::span<const uint8_t>> BytesOf(const std::any& data);

    template <class T>
    static platform::json::BsonReadOptions BsonOptions() {
        platform::json::BsonReadOptions options;
        options.readRootValueAsArray = detail::IsVectorT<T>::value && !std::is_same_v<T, std::vector<uint8_t>>;
        options.dateTimeKind = DateTimeKind::Unspecified;
        return options;
    }
};

}  // namespace qel
