#pragma once

// Discount promotions (table DiscountPromotionTable): a common promotion runs for everybody from Begin to
// End; a register-time one runs for each account for End - Begin from its registration. Times are in the
// clock's date-line view. DiscountedProduct turns the table into per-product schedules.

#include <cstdint>
#include <string>

#include "base/date_time.h"
#include "base/ordered_dictionary.h"
#include "core/record_declaration.h"
#include "data/table_owner.h"
#include "data/template_table.h"

namespace qel::Vrel::PellanSupport::GameCommon::Data {

struct DiscountInfo {
    // The shop product.
    int32_t ProductId = 0;
    // Its discounted price.
    int32_t Price = 0;

    static auto Members() {
        return DeclareRecord<DiscountInfo>("Vrel.PellanSupport.GameCommon.Data.DiscountInfo",
                                           Member("ProductId", &DiscountInfo::ProductId),
                                           Member("Price", &DiscountInfo::Price));
    }
};

struct DiscountPromotion;

class DiscountPromotionTable final : public TemplateTable<int32_t, DiscountPromotion> {};

struct DiscountPromotion : TableOwner<DiscountPromotionTable> {
    // 510000 + data.
    int32_t Id = 0;
    // Used in reports.
    std::string Name;
    bool IsRegisterTimeBase = false;
    DateTime Begin;
    DateTime End;
    // By product id.
    OrderedDictionary<int32_t, DiscountInfo> Products;

    static auto Members() {
        return DeclareRecord<DiscountPromotion>(
            "Vrel.PellanSupport.GameCommon.Data.DiscountPromotion", Member("Id", &DiscountPromotion::Id),
            Member("Name", &DiscountPromotion::Name),
            Member("IsRegisterTimeBase", &DiscountPromotion::IsRegisterTimeBase),
            Member("Begin", &DiscountPromotion::Begin), Member("End", &DiscountPromotion::End),
            Member("Products", &DiscountPromotion::Products));
    }
};

}  // namespace qel::Vrel::PellanSupport::GameCommon::Data
