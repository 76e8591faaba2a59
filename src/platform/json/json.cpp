#include "platform/json/json.h"

#include "base/errors.h"
#include "base/utf16.h"

namespace qel::platform::json {
namespace {

// The library's DOM builder with a depth count in front of it.
class DepthLimitedBuilder {
  public:
    using Builder = nlohmann::detail::json_sax_dom_parser<Json>;

    explicit DepthLimitedBuilder(Json& root) : _builder(root, true) {}

    bool null() { return _builder.null(); }
    bool boolean(bool value) { return _builder.boolean(value); }
    bool number_integer(Json::number_integer_t value) { return _builder.number_integer(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return _builder.number_unsigned(value); }
    bool number_float(Json::number_float_t value, const Json::string_t& text) {
        return _builder.number_float(value, text);
    }
    bool string(Json::string_t& value) { return _builder.string(value); }
    bool binary(Json::binary_t& value) { return _builder.binary(value); }
    bool start_object(std::size_t size) { return Enter() && _builder.start_object(size); }
    bool key(Json::string_t& value) { return _builder.key(value); }
    bool end_object() {
        --_depth;
        return _builder.end_object();
    }
    bool start_array(std::size_t size) { return Enter() && _builder.start_array(size); }
    bool end_array() {
        --_depth;
        return _builder.end_array();
    }
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& error) {
        return _builder.parse_error(position, token, error);
    }

  private:
    bool Enter() {
        if (++_depth > MaxDepth) {
            throw JsonSerializationError("JSON: nesting deeper than " + std::to_string(MaxDepth) + " levels");
        }
        return true;
    }

    Builder _builder;
    int _depth = 0;
};

Json ParseValid(std::string_view text) {
    Json root;
    DepthLimitedBuilder builder(root);
    Json::sax_parse(text.begin(), text.end(), &builder, nlohmann::detail::input_format_t::json,
                    /*strict=*/true, /*ignore_comments=*/true);
    return root;
}

}  // namespace

Json Parse(std::string_view text) {
    try {
        return ParseValid(text);
    } catch (const Json::parse_error& e) {
        // Text from outside may hold invalid UTF-8, which reads as U+FFFD like everywhere else; the
        // library refuses it, so the text is mended and read once more (valid text never pays for this).
        const std::string mended = SanitizeUtf8(text);
        if (mended.size() == text.size() && std::string_view(mended) == text) {
            throw JsonSerializationError(std::string("JSON: ") + e.what());
        }
        try {
            return ParseValid(mended);
        } catch (const Json::exception& again) {
            throw JsonSerializationError(std::string("JSON: ") + again.what());
        }
    } catch (const Json::exception& e) {
        throw JsonSerializationError(std::string("JSON: ") + e.what());
    }
}

std::string Dump(const Json& value, Formatting formatting) {
    return value.dump(formatting == Formatting::Indented ? 2 : -1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace qel::platform::json
