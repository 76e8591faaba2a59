#pragma once

// Regions: none, global, then two-letter region codes.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/enum_names.h"

namespace qel {

enum class LocaleCode : uint16_t {
    None = 0,
    Global = 1,
    AR = 2,
    AU = 3,
    BR = 4,
    CA = 5,
    CN = 6,
    CO = 7,
    FR = 8,
    DE = 9,
    IN = 10,
    ID = 11,
    IT = 12,
    JP = 13,
    MX = 14,
    KR = 15,
    ES = 16,
    TH = 17,
    GB = 18,
    US = 19,
    VE = 20,
    IE = 21,
    NO = 22,
    SE = 23,
    FI = 24,
    DK = 25,
    PT = 26,
    NL = 27,
    BE = 28,
    CH = 29,
    AT = 30,
    PL = 31,
    HR = 32,
    AL = 33,
    RS = 34,
    GR = 35,
    BG = 36,
    RO = 37,
    HU = 38,
    CZ = 39,
    UA = 40,
    TR = 41,
    BY = 42,
    LT = 43,
    LV = 44,
    EE = 45,
    RU = 46,
    SK = 47,
    SI = 48,
    GT = 49,
    HN = 50,
    PA = 51,
    EC = 52,
    PE = 53,
    BO = 54,
    PY = 55,
    CL = 56,
    UY = 57,
    PH = 58,
    NZ = 59,
    TW = 60,
    SG = 61,
    HK = 62,
    VN = 63,
    MY = 64,
    SA = 65,
};

inline constexpr EnumMember<LocaleCode> kLocaleCodeMembers[] = {
    {LocaleCode::None, "None"}, {LocaleCode::Global, "Global"}, {LocaleCode::AR, "AR"}, {LocaleCode::AU, "AU"},
    {LocaleCode::BR, "BR"},     {LocaleCode::CA, "CA"},         {LocaleCode::CN, "CN"}, {LocaleCode::CO, "CO"},
    {LocaleCode::FR, "FR"},     {LocaleCode::DE, "DE"},         {LocaleCode::IN, "IN"}, {LocaleCode::ID, "ID"},
    {LocaleCode::IT, "IT"},     {LocaleCode::JP, "JP"},         {LocaleCode::MX, "MX"}, {LocaleCode::KR, "KR"},
    {LocaleCode::ES, "ES"},     {LocaleCode::TH, "TH"},         {LocaleCode::GB, "GB"}, {LocaleCode::US, "US"},
    {LocaleCode::VE, "VE"},     {LocaleCode::IE, "IE"},         {LocaleCode::NO, "NO"}, {LocaleCode::SE, "SE"},
    {LocaleCode::FI, "FI"},     {LocaleCode::DK, "DK"},         {LocaleCode::PT, "PT"}, {LocaleCode::NL, "NL"},
    {LocaleCode::BE, "BE"},     {LocaleCode::CH, "CH"},         {LocaleCode::AT, "AT"}, {LocaleCode::PL, "PL"},
    {LocaleCode::HR, "HR"},     {LocaleCode::AL, "AL"},         {LocaleCode::RS, "RS"}, {LocaleCode::GR, "GR"},
    {LocaleCode::BG, "BG"},     {LocaleCode::RO, "RO"},         {LocaleCode::HU, "HU"}, {LocaleCode::CZ, "CZ"},
    {LocaleCode::UA, "UA"},     {LocaleCode::TR, "TR"},         {LocaleCode::BY, "BY"}, {LocaleCode::LT, "LT"},
    {LocaleCode::LV, "LV"},     {LocaleCode::EE, "EE"},         {LocaleCode::RU, "RU"}, {LocaleCode::SK, "SK"},
    {LocaleCode::SI, "SI"},     {LocaleCode::GT, "GT"},         {LocaleCode::HN, "HN"}, {LocaleCode::PA, "PA"},
    {LocaleCode::EC, "EC"},     {LocaleCode::PE, "PE"},         {LocaleCode::BO, "BO"}, {LocaleCode::PY, "PY"},
    {LocaleCode::CL, "CL"},     {LocaleCode::UY, "UY"},         {LocaleCode::PH, "PH"}, {LocaleCode::NZ, "NZ"},
    {LocaleCode::TW, "TW"},     {LocaleCode::SG, "SG"},         {LocaleCode::HK, "HK"}, {LocaleCode::VN, "VN"},
    {LocaleCode::MY, "MY"},     {LocaleCode::SA, "SA"},
};

constexpr std::span<const EnumMember<LocaleCode>> EnumMembers(LocaleCode) {
    return kLocaleCodeMembers;
}
constexpr std::string_view EnumTypeName(LocaleCode) {
    return "LocaleCode";
}
// The member name, or the number for a value without one.
inline std::string FormatValue(LocaleCode value) {
    return EnumToString(value);
}

}  // namespace qel
