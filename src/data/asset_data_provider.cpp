/*
 * Fetches table assets as text, decrypts them and passes the result to the data loader's
 * completion. A policy has to be set first: LoadPolicy hands the decrypted text to SetPolicy,
 * which stores the prefix and suffix that KeyOf puts around a data name. Until then both are empty
 * and the bare data name serves as the key.
 */
#include "data/asset_data_provider.h"

#include <exception>
#include <optional>
#include <vector>

#include "base/format.h"
#include "base/parse.h"
#include "core/json_helper.h"
#include "core/log_manager.h"
#include "core/record_declaration.h"

namespace qel {

namespace {

// The members of a policy row the provider reads.
struct PolicyRow {
    // Kept as raw JSON because the category may be a number or a text; IsTableCategory tells them
    // apart.
    Json Category;
    std::string KeyPrefix;
    std::string KeySuffix;

    static auto Members() {
        return DeclareRecord<PolicyRow>("AssetPolicy", Member("Category", &PolicyRow::Category),
                                        Member("KeyPrefix", &PolicyRow::KeyPrefix),
                                        Member("KeySuffix", &PolicyRow::KeySuffix));
    }
};

// Folds ASCII letters only; other bytes must match exactly.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

bool IsTableCategory(const Json& category) {
    constexpr int tableNumber = 2;
    if (category.is_number_integer()) return category.get<int64_t>() == tableNumber;
    if (!category.is_string()) return false;
    const auto& text = category.get_ref<const std::string&>();
    // A number written as text counts too: "2" matches and "3" does not. Only a text that does not
    // parse as a number is compared with the category name.
    if (const auto number = TryParseInt32(text)) return *number == tableNumber;
    return EqualsIgnoringCase(text, AssetDataProvider::TableCategory);
}

const std::shared_ptr<ILog>& Log() {
    static const auto log = LogManager::GetLogger("AssetDataProvider");
    return log;
}

}  // namespace

bool AssetDataProvider::SetPolicy(std::string_view policyText) {
    std::vector<PolicyRow> rows;
    try {
        rows = JsonHelper::DeserializeObject<std::vector<PolicyRow>>(JsonHelper::RemoveLineComment(policyText));
    } catch (const std::exception& e) {
        _error = Format("AssetDataProvider: the asset policy does not read: {0}", e.what());
        return false;
    }
    const PolicyRow* table = nullptr;
    // The scan goes on after a match, so that a second table row is refused rather than ignored.
    for (const auto& row : rows) {
        if (!IsTableCategory(row.Category)) continue;
        if (table != nullptr) {
            _error = "AssetDataProvider: the asset policy has two rows of the table category";
            return false;
        }
        table = &row;
    }
    if (table == nullptr) {
        _error = "AssetDataProvider: the asset policy has no row of the table category";
        return false;
    }
    // Reached only with exactly one table row, so a refused policy leaves an earlier prefix and
    // suffix in use.
    _prefix = table->KeyPrefix;
    _suffix = table->KeySuffix;
    _hasPolicy = true;
    _error.clear();
    return true;
}

platform::Task<void> AssetDataProvider::LoadPolicy(std::string policyKey) {
    auto load = co_await _assets.LoadText(policyKey);
    if (!load.Loaded()) {
        _error = Format("AssetDataProvider: the asset policy {0} did not load: {1}", policyKey, load.error);
        co_return;
    }
    // Reads the asset's text before Release gives the asset back.
    const auto text = _decryptor.Decrypt(load.asset->text);
    _assets.Release(load);
    if (!text) {
        _error = Format("AssetDataProvider: the asset policy {0} does not decrypt", policyKey);
        co_return;
    }
    SetPolicy(*text);
}

platform::Task<void> AssetDataProvider::Load(std::string dataName, DataLoader::Completion completion) {
    std::optional<std::string> text;
    try {
        auto load = co_await _assets.LoadText(KeyOf(dataName));
        if (load.Loaded()) {
            Log()->TraceFormat("{0}: {1} bytes", dataName, load.asset->text.size());
            text = _decryptor.Decrypt(load.asset->text);
            _assets.Release(load);
            if (!text) Log()->WarnFormat("{0} does not decrypt.", dataName);
        }
    } catch (const std::exception& e) {
        Log()->Error(Format("{0} did not load.", dataName), e);
        // Drops a text that was already decrypted when a later step threw.
        text.reset();
    }
    // Stands outside the try, so an exception from the completion is not caught here and cannot
    // lead to a second call. An empty any means failure; a table that decrypts to an empty text
    // still arrives as a string.
    completion(text ? std::any(std::move(*text)) : std::any());
}

DataLoader::AsyncProvider AssetDataProvider::AsProvider() {
    // The returned function keeps a pointer to this provider, which must outlive it.
    return [this](std::string dataName, DataLoader::Completion completion) {
        return Load(std::move(dataName), std::move(completion));
    };
}

}  // namespace qel
