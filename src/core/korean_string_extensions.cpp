#include "core/korean_string_extensions.h"

#include "core/hangul_postposition.h"

namespace qel {
namespace {

constexpr std::string_view kEuro = "(으)로";

}  // namespace

const std::array<KoreanStringExtensions::Postposition::Pattern, 8>& KoreanStringExtensions::Postposition::Patterns() {
    static const std::array<Pattern, 8> patterns{{
        {"(이)가", {"이", "가"}},
        {"(와)과", {"과", "와"}},
        {"(을)를", {"을", "를"}},
        {"(은)는", {"은", "는"}},
        {"(아)야", {"아", "야"}},
        {"(이)여", {"이여", "여"}},
        {"(으)로", {"으로", "로"}},
        {"(이)라", {"이라", "라"}},
    }};
    return patterns;
}

bool KoreanStringExtensions::Postposition::HasFinalConsonant(char16_t character) {
    return HangulPostposition::FinalConsonant(character, false);
}

bool KoreanStringExtensions::Postposition::HasFinalConsonantExceptRieul(char16_t character) {
    return HangulPostposition::FinalConsonant(character, true);
}

char16_t KoreanStringExtensions::Postposition::ConvertNumberToKorean(char16_t character) {
    static constexpr char16_t kNumerals[] = {u'영', u'일', u'이', u'삼', u'사', u'오', u'육', u'칠', u'팔', u'구'};
    return character >= u'0' && character <= u'9' ? kNumerals[character - u'0'] : character;
}

std::string KoreanStringExtensions::Postposition::Replace(std::string_view text) const {
    std::string out;
    out.reserve(text.size());
    size_t copied = 0;
    size_t pos = text.find('(');
    while (pos != std::string_view::npos) {
        const Pattern* match = nullptr;
        for (const auto& pattern : Patterns()) {
            if (text.substr(pos).starts_with(pattern.dualForm)) {
                match = &pattern;
                break;
            }
        }
        if (match == nullptr) {
            pos = text.find('(', pos + 1);
            continue;
        }
        out.append(text.substr(copied, pos - copied));
        if (pos == 0) {
            out.append(match->pair.Postposition1);
        } else {
            const char16_t before = ConvertNumberToKorean(HangulPostposition::LastCharacter(text.substr(0, pos)));
            const bool useFirst =
                match->dualForm == kEuro ? HasFinalConsonantExceptRieul(before) : HasFinalConsonant(before);
            out.append(useFirst ? match->pair.Postposition1 : match->pair.Postposition2);
        }
        copied = pos + match->dualForm.size();
        pos = text.find('(', copied);
    }
    out.append(text.substr(copied));
    return out;
}

std::string KoreanStringExtensions::ReplaceKoreanPostposition(std::string_view text) {
    static const Postposition pp;
    return pp.Replace(text);
}

}  // namespace qel
