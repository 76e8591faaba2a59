#pragma once

// Shop products (table ShopProductTable): gems and packages sold through the platform store, and
// characters and scenarios sold for gems (a scenario's product is EidMaker::ScenarioProduct).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/enum_names.h"
#include "core/record_declaration.h"
#include "data/pellan_support/goods.h"
#include "data/table_owner.h"
#include "data/template_table.h"

namespace qel::Vrel::PellanSupport::GameCommon::Data {

enum class ShopProductType : int32_t { None = 0, Gem = 1, Character = 5, Package = 11, Scenario = 32 };

constexpr auto EnumMembers(ShopProductType) {
    return std::to_array<EnumMember<ShopProductType>>({
        {ShopProductType::None, "None"},
        {ShopProductType::Gem, "Gem"},
        {ShopProductType::Character, "Character"},
        {ShopProductType::Package, "Package"},
        {ShopProductType::Scenario, "Scenario"},
    });
}
constexpr std::string_view EnumTypeName(ShopProductType) {
    return "ShopProductType";
}

// Cash through the platform store, Gem with the account's gems.
enum class PaymentType : int32_t { None = 0, Cash = 1, Gem = 2 };

constexpr auto EnumMembers(PaymentType) {
    return std::to_array<EnumMember<PaymentType>>({
        {PaymentType::None, "None"},
        {PaymentType::Cash, "Cash"},
        {PaymentType::Gem, "Gem"},
    });
}
constexpr std::string_view EnumTypeName(PaymentType) {
    return "PaymentType";
}

struct ShopProduct;

class ShopProductTable final : public TemplateTable<int32_t, ShopProduct> {};

struct ShopProduct : TableOwner<ShopProductTable> {
    // 500000 + data.
    int32_t Id = 0;
    std::string Name;
    std::string Description;
    bool OnSale = false;
    std::string GoogleProductId;
    std::string AppleProductId;
    ShopProductType Type = ShopProductType::None;
    Data::PaymentType PaymentType = Data::PaymentType::None;
    // In gems for gem products; a running promotion's price replaces it.
    int32_t Price = 0;
    int32_t SortOrder = 0;
    // Above 0: a package held as a subscription until an expiry the account records; else permanent.
    int32_t Duration = 0;
    // What the purchase gives.
    std::vector<Data::Goods> Goods;

    static auto Members() {
        return DeclareRecord<ShopProduct>(
            "Vrel.PellanSupport.GameCommon.Data.ShopProduct", Member("Id", &ShopProduct::Id),
            Member("Name", &ShopProduct::Name), Member("Description", &ShopProduct::Description),
            Member("OnSale", &ShopProduct::OnSale), Member("GoogleProductId", &ShopProduct::GoogleProductId),
            Member("AppleProductId", &ShopProduct::AppleProductId), Member("Type", &ShopProduct::Type),
            Member("PaymentType", &ShopProduct::PaymentType), Member("Price", &ShopProduct::Price),
            Member("SortOrder", &ShopProduct::SortOrder), Member("Duration", &ShopProduct::Duration),
            Member("Goods", &ShopProduct::Goods));
    }
};

}  // namespace qel::Vrel::PellanSupport::GameCommon::Data
