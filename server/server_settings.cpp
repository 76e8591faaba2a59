/*
 * Reads the settings file into a ServerSettings. LoadFile takes in the bytes and Parse does the
 * rest: it parses the JSON, refuses unknown keys, then copies each key that is present over the
 * default in the struct. Problems with a value are reported through a Reader, which throws at the
 * first one, so a caller gets either complete settings or an exception. The rule that ties two
 * keys together is checked last.
 */
#include "server_settings.h"

#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/config.h"

namespace qel::server {
namespace {

using Json = nlohmann::ordered_json;

// Holds only the source name, so that each error can name the file along with the key; it keeps no
// state between checks.
class Reader {
  public:
    explicit Reader(std::string source) : _source(std::move(source)) {}

    [[noreturn]] void Fail(const std::string& key, const std::string& problem) const {
        throw std::runtime_error("ServerSettings: " + _source + ": \"" + key + "\" " + problem);
    }

    // The prefix serves the message alone: an unknown key foo in urls is reported as urls.foo.
    // Keys are visited in file order, so the first unknown one is named.
    void CheckKeys(const Json& object, const std::string& prefix, const std::set<std::string>& known) const {
        for (const auto& [name, value] : object.items()) {
            if (!known.contains(name)) Fail(prefix + name, "is not a setting");
        }
    }

    // Both limits are included. The comparison is made in 64 bits, before the narrowing:
    // 3000000000 does not fit in int32_t and is refused instead of wrapping. Callers must keep low
    // and high within int32_t. 5.0 counts as a floating-point number and is refused, too.
    int32_t Int(const Json& value, const std::string& key, int64_t low, int64_t high) const {
        if (!value.is_number_integer()) Fail(key, "must be a whole number");
        const int64_t number = value.get<int64_t>();
        if (number < low || number > high)
            Fail(key, "must be from " + std::to_string(low) + " to " + std::to_string(high));
        return static_cast<int32_t>(number);
    }

    // Ids start at 1, so 0 and negative numbers are refused. An empty list is accepted, and order
    // and duplicates are kept as written.
    std::vector<int32_t> Ids(const Json& value, const std::string& key) const {
        if (!value.is_array()) Fail(key, "must be a list of ids");
        std::vector<int32_t> ids;
        for (const auto& item : value) ids.push_back(Int(item, key, 1, INT32_MAX));
        return ids;
    }

    std::string Text(const Json& value, const std::string& key) const {
        if (!value.is_string()) Fail(key, "must be a text");
        return value.get<std::string>();
    }

    // An explicit null means the same as leaving the key out: no URL, so the server's own address
    // is used later. Beyond the prefix, which must be in lower case, nothing of the URL is
    // checked.
    std::optional<std::string> Url(const Json& value, const std::string& key) const {
        if (value.is_null()) return std::nullopt;
        std::string url = Text(value, key);
        if (!url.starts_with("http://") && !url.starts_with("https://")) Fail(key, "must be an http or https URL");
        return url;
    }

  private:
    std::string _source;
};

}  // namespace

ServerSettings ServerSettings::LoadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("ServerSettings: cannot read " + file.string());
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}

ServerSettings ServerSettings::Parse(std::string_view text, const std::string& source) {
    const Reader reader(source);
    Json json;
    try {
        json = Json::parse(text, nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
    } catch (const Json::exception& e) {
        // Json::exception does not derive from std::runtime_error, which callers are promised, so
        // it is turned into one that gives the place of the mistake.
        throw std::runtime_error("ServerSettings: " + source + " is not valid JSON at " +
                                 platform::JsonErrorPlace(text, e));
    }
    if (!json.is_object()) throw std::runtime_error("ServerSettings: " + source + " is not a JSON object");
    reader.CheckKeys(
        json, "",
        {"appVersionMin", "appVersionMax", "downtime", "urls", "serviceTimeZone", "utcDateLineOffsetMinutes",
         "loginTokenMinutes", "signInCodeMinutes", "newAccount", "workers", "requestDeadlineSeconds"});

    ServerSettings settings;
    // The contains test comes first because operator[] on this non-const object would add a
    // missing key as null, which Int would then refuse.
    if (json.contains("appVersionMin"))
        settings.appVersionMin = reader.Int(json["appVersionMin"], "appVersionMin", 0, INT32_MAX);
    if (json.contains("appVersionMax"))
        settings.appVersionMax = reader.Int(json["appVersionMax"], "appVersionMax", 0, INT32_MAX);
    if (json.contains("downtime")) {
        if (!json["downtime"].is_boolean()) reader.Fail("downtime", "must be true or false");
        settings.downtime = json["downtime"].get<bool>();
    }
    if (json.contains("urls")) {
        const Json& urls = json["urls"];
        if (!urls.is_object()) reader.Fail("urls", "must be an object");
        reader.CheckKeys(urls, "urls.", {"report", "guestAuth", "gateway", "assetBundle"});
        if (urls.contains("report")) settings.reportUrl = reader.Url(urls["report"], "urls.report");
        if (urls.contains("guestAuth")) settings.guestAuthUrl = reader.Url(urls["guestAuth"], "urls.guestAuth");
        if (urls.contains("gateway")) settings.gatewayUrl = reader.Url(urls["gateway"], "urls.gateway");
        if (urls.contains("assetBundle")) settings.assetBundleUrl = reader.Url(urls["assetBundle"], "urls.assetBundle");
    }
    if (json.contains("serviceTimeZone"))
        settings.serviceTimeZone = reader.Text(json["serviceTimeZone"], "serviceTimeZone");
    if (json.contains("utcDateLineOffsetMinutes")) {
        const int32_t minutes =
            reader.Int(json["utcDateLineOffsetMinutes"], "utcDateLineOffsetMinutes", -24 * 60, 24 * 60);
        settings.utcDateLineOffset = TimeSpan(minutes * TimeSpan::TicksPerMinute);
    }
    if (json.contains("loginTokenMinutes")) {
        const int32_t minutes = reader.Int(json["loginTokenMinutes"], "loginTokenMinutes", 1, 366 * 24 * 60);
        settings.loginTokenLifetime = TimeSpan(minutes * TimeSpan::TicksPerMinute);
    }
    if (json.contains("signInCodeMinutes")) {
        const int32_t minutes = reader.Int(json["signInCodeMinutes"], "signInCodeMinutes", 1, 24 * 60);
        settings.signInCodeLifetime = TimeSpan(minutes * TimeSpan::TicksPerMinute);
    }
    if (json.contains("newAccount")) {
        const Json& account = json["newAccount"];
        if (!account.is_object()) reader.Fail("newAccount", "must be an object");
        reader.CheckKeys(account, "newAccount.", {"scenarios", "characters", "gemCash", "gemEvent", "fateLevel"});
        NewAccountSettings& start = settings.newAccount;
        if (account.contains("scenarios")) start.scenarios = reader.Ids(account["scenarios"], "newAccount.scenarios");
        if (account.contains("characters"))
            start.characters = reader.Ids(account["characters"], "newAccount.characters");
        if (account.contains("gemCash"))
            start.gemCash = reader.Int(account["gemCash"], "newAccount.gemCash", 0, INT32_MAX);
        if (account.contains("gemEvent"))
            start.gemEvent = reader.Int(account["gemEvent"], "newAccount.gemEvent", 0, INT32_MAX);
        if (account.contains("fateLevel"))
            start.fateLevel = reader.Int(account["fateLevel"], "newAccount.fateLevel", 0, INT32_MAX);
    }
    if (json.contains("workers")) settings.workers = reader.Int(json["workers"], "workers", 1, 1024);
    // Seconds in the file, milliseconds in the struct: chrono converts, so 10 becomes 10000.
    if (json.contains("requestDeadlineSeconds"))
        settings.requestDeadline =
            std::chrono::seconds(reader.Int(json["requestDeadlineSeconds"], "requestDeadlineSeconds", 1, 600));
    // Checked only now because either limit may be a default. With appVersionMax 3 alone, the
    // minimum is 0 and passes; with 5 and 3 it fails; equal values accept exactly one version.
    if (settings.appVersionMin > settings.appVersionMax)
        reader.Fail("appVersionMin", "must not be above appVersionMax");
    return settings;
}

}  // namespace qel::server
