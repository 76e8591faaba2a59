#pragma once

// Languages, numbered like the device platform's system languages. Two names share 18.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/enum_names.h"

namespace qel {

enum class LanguageCode : int32_t {
    None = -1,
    Afrikaans = 0,
    Arabic = 1,
    Basque = 2,
    Belarusian = 3,
    Bulgarian = 4,
    Catalan = 5,
    Chinese = 6,
    Czech = 7,
    Danish = 8,
    Dutch = 9,
    English = 10,
    Estonian = 11,
    Faroese = 12,
    Finnish = 13,
    French = 14,
    German = 15,
    Greek = 16,
    Hebrew = 17,
    Hugarian = 18,
    Hungarian = 18,
    Icelandic = 19,
    Indonesian = 20,
    Italian = 21,
    Japanese = 22,
    Korean = 23,
    Latvian = 24,
    Lithuanian = 25,
    Norwegian = 26,
    Polish = 27,
    Portuguese = 28,
    Romanian = 29,
    Russian = 30,
    SerboCroatian = 31,
    Slovak = 32,
    Slovenian = 33,
    Spanish = 34,
    Swedish = 35,
    Thai = 36,
    Turkish = 37,
    Ukrainian = 38,
    Vietnamese = 39,
    ChineseSimplified = 40,
    ChineseTraditional = 41,
    Unknown = 42,
};

inline constexpr EnumMember<LanguageCode> kLanguageCodeMembers[] = {
    {LanguageCode::None, "None"},
    {LanguageCode::Afrikaans, "Afrikaans"},
    {LanguageCode::Arabic, "Arabic"},
    {LanguageCode::Basque, "Basque"},
    {LanguageCode::Belarusian, "Belarusian"},
    {LanguageCode::Bulgarian, "Bulgarian"},
    {LanguageCode::Catalan, "Catalan"},
    {LanguageCode::Chinese, "Chinese"},
    {LanguageCode::Czech, "Czech"},
    {LanguageCode::Danish, "Danish"},
    {LanguageCode::Dutch, "Dutch"},
    {LanguageCode::English, "English"},
    {LanguageCode::Estonian, "Estonian"},
    {LanguageCode::Faroese, "Faroese"},
    {LanguageCode::Finnish, "Finnish"},
    {LanguageCode::French, "French"},
    {LanguageCode::German, "German"},
    {LanguageCode::Greek, "Greek"},
    {LanguageCode::Hebrew, "Hebrew"},
    {LanguageCode::Hugarian, "Hugarian"},
    {LanguageCode::Hungarian, "Hungarian"},
    {LanguageCode::Icelandic, "Icelandic"},
    {LanguageCode::Indonesian, "Indonesian"},
    {LanguageCode::Italian, "Italian"},
    {LanguageCode::Japanese, "Japanese"},
    {LanguageCode::Korean, "Korean"},
    {LanguageCode::Latvian, "Latvian"},
    {LanguageCode::Lithuanian, "Lithuanian"},
    {LanguageCode::Norwegian, "Norwegian"},
    {LanguageCode::Polish, "Polish"},
    {LanguageCode::Portuguese, "Portuguese"},
    {LanguageCode::Romanian, "Romanian"},
    {LanguageCode::Russian, "Russian"},
    {LanguageCode::SerboCroatian, "SerboCroatian"},
    {LanguageCode::Slovak, "Slovak"},
    {LanguageCode::Slovenian, "Slovenian"},
    {LanguageCode::Spanish, "Spanish"},
    {LanguageCode::Swedish, "Swedish"},
    {LanguageCode::Thai, "Thai"},
    {LanguageCode::Turkish, "Turkish"},
    {LanguageCode::Ukrainian, "Ukrainian"},
    {LanguageCode::Vietnamese, "Vietnamese"},
    {LanguageCode::ChineseSimplified, "ChineseSimplified"},
    {LanguageCode::ChineseTraditional, "ChineseTraditional"},
    {LanguageCode::Unknown, "Unknown"},
};

constexpr std::span<const EnumMember<LanguageCode>> EnumMembers(LanguageCode) {
    return kLanguageCodeMembers;
}
constexpr std::string_view EnumTypeName(LanguageCode) {
    return "LanguageCode";
}
// The member name, or the number for a value without one.
inline std::string FormatValue(LanguageCode value) {
    return EnumToString(value);
}

}  // namespace qel
