#include "xml/XmlChars.h"

#include "xml/ByteScan.h"

#include "platform/core/Unicode.h"

#include <algorithm>

namespace xml {

namespace {

bool IsNameStartChar(char32_t c)
{
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
    return (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
           (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) ||
           (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
           (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool IsNameChar(char32_t c)
{
    return IsNameStartChar(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// A character that is not one: a malformed UTF-8 sequence.
constexpr char32_t kMalformed = 0xFFFFFFFF;

// The character at pos, pos moved past it (past a malformed sequence's bytes).
char32_t NextChar(std::string_view text, std::size_t& pos)
{
    const std::size_t start = pos;
    const char32_t c = core::NextUtf8(text, pos);
    if (c == core::kReplacementChar && text.substr(start, pos - start) != kReplacementText)
        return kMalformed;
    return c;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The length of a character that XML does not allow at text[i] (a control
// character other than tab, LF and CR; U+FFFE; U+FFFF), else 0. Bytes that
// are not UTF-8 are none: they stay as they are, as the load that read them
// said.
std::size_t NotAllowedAt(std::string_view text, std::size_t i)
{
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x20)
        return b == '\t' || b == '\n' || b == '\r' ? 0 : 1;
    if (b == 0xEF && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xBF &&
        (static_cast<unsigned char>(text[i + 2]) & 0xFE) == 0xBE)
        return 3;
    return 0;
}

// Copies text with each character that XML does not allow as U+FFFD, and
// each tab, LF and CR as escape gives it.
template <typename Escape>
std::string Rewritten(std::string_view text, Escape&& escape)
{
    std::string out;
    out.reserve(text.size() + 16);
    for (std::size_t i = 0; i < text.size();) {
        if (const std::size_t n = NotAllowedAt(text, i)) {
            out += kReplacementText;
            i += n;
        } else if (IsBlank(text[i]) && text[i] != ' ') {
            out += escape(text[i++]);
        } else {
            out += text[i++];
        }
    }
    return out;
}

} // namespace

bool IsXmlName(std::string_view text)
{
    if (text.empty())
        return false;
    for (std::size_t pos = 0; pos < text.size();) {
        const bool first = pos == 0;
        const auto b = static_cast<unsigned char>(text[pos]);
        // Names are mostly ASCII: no decoding for it.
        const char32_t c = b < 0x80 ? (++pos, b) : NextChar(text, pos);
        if (first ? !IsNameStartChar(c) : !IsNameChar(c))
            return false;
    }
    return true;
}

std::string ToXmlName(std::string_view name)
{
    std::string out;
    for (std::size_t pos = 0; pos < name.size();) {
        const std::size_t start = pos;
        const char32_t c = NextChar(name, pos);
        if (out.empty() && !IsNameStartChar(c) && IsNameChar(c))
            out += '_';
        if (IsNameChar(c))
            out.append(name.substr(start, pos - start));
        else
            out += '_';
    }
    return out.empty() ? "_" : out;
}

std::uint8_t TextTraits(std::string_view text, std::uint8_t wanted)
{
    std::uint8_t traits = 0;
    if ((wanted & ttNameKnown) != 0)
        traits |= IsXmlName(text) ? ttNameKnown : ttNameKnown | ttNotAName;
    if ((wanted & ttCharsKnown) == 0)
        return traits;
    traits |= ttCharsKnown;
    const char* const begin = text.data();
    const auto lookAt = [&](std::size_t from, std::size_t stop) {
        for (std::size_t i = from; i < stop; ++i) {
            const auto b = static_cast<unsigned char>(text[i]);
            if (b >= 0x20 && b != 0xEF)
                continue;
            if (NotAllowedAt(text, i) != 0)
                traits |= ttBadChars;
            else if (b < 0x20)
                traits |= ttBlanks; // tab, LF or CR
        }
    };
    std::size_t i = 0;
#if defined(__SSE2__)
    // Sixteen bytes without a control character and without the lead byte
    // of U+FFFE and U+FFFF hold nothing to mind.
    for (; text.size() - i >= 16; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(begin + i));
        const __m128i marks = _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(x, _mm_set1_epi8(0x1F)), x),
                                           _mm_cmpeq_epi8(x, _mm_set1_epi8(static_cast<char>(0xEF))));
        if (_mm_movemask_epi8(marks) != 0)
            lookAt(i, i + 16);
    }
#endif
    // The rest (most texts are short) in words that may overlap: a byte seen
    // twice does no harm.
    const auto mindful = [](std::uint64_t word) {
        constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
        const std::uint64_t ef = word ^ 0xEFEFEFEFEFEFEFEFull;
        return ((((word - 0x2020202020202020ull) & ~word) | ((ef - kOnes) & ~ef)) & kHighs) != 0;
    };
    const std::size_t size = text.size();
    const std::size_t rest = size - i;
    bool look;
    if (rest >= 8)
        look = mindful(Load64(begin + i)) || mindful(Load64(begin + size - 8));
    else if (size >= 8)
        look = rest > 0 && mindful(Load64(begin + size - 8));
    else if (rest >= 4)
        look = mindful(Load32(begin) | std::uint64_t(Load32(begin + size - 4)) << 32);
    else
        look = rest > 0 && mindful(0x2020202020000000ull | static_cast<unsigned char>(begin[0]) |
                                   std::uint64_t(static_cast<unsigned char>(begin[rest / 2])) << 8 |
                                   std::uint64_t(static_cast<unsigned char>(begin[rest - 1])) << 16);
    if (look)
        lookAt(i, size);
    return traits;
}

std::string WithAllowedChars(std::string_view text)
{
    return Rewritten(text, [](char c) { return std::string(1, c); });
}

std::string AttributeValueText(std::string_view value)
{
    return Rewritten(value, [](char c) { return c == '\t' ? "&#9;" : c == '\n' ? "&#10;" : "&#13;"; });
}

bool CommentNeedsSpaces(std::string_view body)
{
    return body.find("--") != std::string_view::npos || (!body.empty() && body.back() == '-');
}

std::string CommentWithSpaces(std::string_view body)
{
    std::string out;
    out.reserve(body.size() + 8);
    for (std::size_t i = 0; i < body.size(); ++i) {
        out += body[i];
        if (body[i] == '-' && (i + 1 == body.size() || body[i + 1] == '-'))
            out += ' ';
    }
    return out;
}

std::string InstructionWithoutEnd(std::string_view body)
{
    std::string out(body);
    for (std::size_t at = out.find("?>"); at != std::string::npos; at = out.find("?>", at + 2))
        out.insert(at + 1, 1, ' ');
    return out;
}

std::string_view InstructionTarget(std::string_view body)
{
    const auto end = std::find_if(body.begin(), body.end(), IsBlank);
    return body.substr(0, static_cast<std::size_t>(end - body.begin()));
}

bool IsInstructionTarget(std::string_view target)
{
    const bool reserved = target.size() == 3 && (target[0] | 0x20) == 'x' && (target[1] | 0x20) == 'm' &&
                          (target[2] | 0x20) == 'l';
    return !reserved && IsXmlName(target);
}

} // namespace xml
