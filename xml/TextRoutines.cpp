/*
 * Holds the text routines that TextRoutines.h declares: escaping and unescaping of the five
 * predefined references and of numeric character references, matching of names without regard to
 * case, conversion of line breaks, and trimming of blanks. EscapeText and UnescapeText share the
 * paired tables kEntityChars and kEntityRefs, and EscapeText also reads the byte index built from
 * them at compile time. The functions keep no state between calls and each returns a new string.
 * Most of them first check whether anything needs changing and, if not, return a plain copy of the
 * input.
 */
#include "xml/TextRoutines.h"

#include "platform/core/Letters.h"
#include "platform/core/Unicode.h"
#include "xml/Conversions.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace xml {

namespace {

// Position k in kEntityChars pairs with position k in kEntityRefs, for example '<' at 1 with
// "&lt;", so the two lists must keep the same order.
constexpr std::string_view kEntityChars = "&<>'\"";
constexpr std::string_view kEntityRefs[] = {"&amp;", "&lt;", "&gt;", "&apos;", "&quot;"};

// Maps each byte to its position in kEntityChars, or -1 when it needs no escape; for example '&'
// gives 0 and '"' gives 4.
constexpr std::array<signed char, 256> MakeEntityIndex()
{
    std::array<signed char, 256> index{};
    for (auto& i : index)
        i = -1;
    for (std::size_t k = 0; k < kEntityChars.size(); ++k)
        index[static_cast<unsigned char>(kEntityChars[k])] = static_cast<signed char>(k);
    return index;
}

constexpr std::array<signed char, 256> kEntityIndex = MakeEntityIndex();

// The cast makes bytes from 0x80 up non-blank, so UTF-8 sequences are never trimmed.
bool IsBlank(char c) { return static_cast<unsigned char>(c) < 33; }

} // namespace

int CompareTextLocale(std::string_view a, std::string_view b)
{
    // The library result may have any magnitude, so only its sign is kept.
    const int c = core::AnsiCompareText(a, b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool SameName(std::string_view a, std::string_view b)
{
    // Case folding of the letters involved keeps the byte length of their UTF-8 form.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char x = a[i], y = b[i];
        if (x == y)
            continue;
        // Once either byte is non-ASCII, the rest of the comparison is handed to the library's
        // character-aware comparison.
        if ((static_cast<unsigned char>(x) | static_cast<unsigned char>(y)) >= 0x80) {
            // Compare the rest by characters, from the start of the one that differs.
            std::size_t start = i;
            // Steps back over continuation bytes to the start of the UTF-8 character; for "é" (C3
            // A9) against "É" (C3 89) the bytes differ at index 1, so start moves back to 0. Bytes
            // before start are already equal.
            while (start > 0 && (static_cast<unsigned char>(a[start]) & 0xC0) == 0x80)
                --start;
            return core::AnsiSameText(a.substr(start), b.substr(start));
        }
        if (AsciiLower(x) != AsciiLower(y))
            return false;
    }
    return true;
}

std::string EscapeText(std::string_view text)
{
    // Finds the first byte that needs a reference; a text without one is returned as a plain copy.
    std::size_t first = 0;
    while (first < text.size() && kEntityIndex[static_cast<unsigned char>(text[first])] < 0)
        ++first;
    if (first == text.size())
        return std::string(text);
    std::string out;
    // The extra eighth is only a guess at the added length; append grows the string past it when
    // needed.
    out.reserve(text.size() + text.size() / 8 + 8);
    out.append(text.substr(0, first));
    for (std::size_t i = first; i < text.size(); ++i) {
        const signed char k = kEntityIndex[static_cast<unsigned char>(text[i])];
        if (k < 0)
            out.push_back(text[i]);
        else
            out.append(kEntityRefs[static_cast<std::size_t>(k)]);
    }
    return out;
}

std::string UnescapeText(std::string_view text)
{
    std::size_t amp = text.find('&');
    if (amp == std::string_view::npos)
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (amp != std::string_view::npos) {
        out.append(text.substr(i, amp - i));
        // A second '&' before any ';' means the first one opens no reference. In "a & b &lt;" the
        // first '&' stays as it is, and the scan resumes right after it.
        const std::size_t stop = text.find_first_of(";&", amp + 1);
        if (stop == std::string_view::npos || text[stop] == '&') {
            out.push_back('&'); // no reference: the "&" stays
            i = amp + 1;
        } else {
            const std::string_view ref = text.substr(amp, stop - amp + 1);
            bool done = false;
            for (std::size_t k = 0; k < kEntityChars.size() && !done; ++k)
                if (ref == kEntityRefs[k]) {
                    out.push_back(kEntityChars[k]);
                    done = true;
                }
            // A size above 3 leaves at least one character between "&#" and ";". "&#65;" gives
            // 'A', while "&#x0;" names no character and is kept as text.
            if (!done && ref.size() > 3 && ref[1] == '#') {
                const long cp = CharacterReferenceValue(ref.substr(2, ref.size() - 3));
                if (NamesCharacter(cp)) {
                    // A CR too: a reference is how a text keeps one, which a line end would not.
                    core::AppendUtf8(out, static_cast<char32_t>(cp));
                    done = true;
                }
            }
            if (!done)
                out.append(ref);
            i = stop + 1;
        }
        amp = text.find('&', i);
    }
    out.append(text.substr(i));
    return out;
}

long CharacterReferenceValue(std::string_view body)
{
    int base = 10;
    if (!body.empty() && (body[0] == 'x' || body[0] == 'X')) {
        base = 16;
        body.remove_prefix(1);
    }
    if (body.empty())
        return -1;
    // With the cap, "&#x1100000000;" gives kBeyondUnicode rather than a wrapped value.
    long value = 0;
    for (char c : body) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return -1;
        // Stops growing past the last character, so that no length of digits overflows.
        value = std::min(value * base + d, kBeyondUnicode);
    }
    return value;
}

std::string NormalizeLineBreaks(std::string_view text)
{
    if (text.find('\r') == std::string_view::npos)
        return std::string(text);
    // Each CR LF or lone CR becomes a single LF, so the output never outgrows the input; the
    // string is then cut to the length the copy returns.
    std::string out(text.size(), '\0');
    bool folding = false;
    out.resize(Utf8CopyBuffer(text.data(), out.data(), text.size(), folding));
    return out;
}

std::string ApplyLineBreakStyle(std::string_view text, TxLineBreakStyle style)
{
    if (style == lbLF || text.find('\n') == std::string_view::npos)
        return std::string(text);
    std::string out;
    // Only CR LF adds a byte for each LF; CR replaces it one for one.
    out.reserve(text.size() + (style == lbCRLF ? std::count(text.begin(), text.end(), '\n') : 0));
    for (char c : text) {
        if (c != '\n') {
            out.push_back(c);
        } else if (style == lbCR) {
            out.push_back('\r');
        } else {
            out.push_back('\r');
            out.push_back('\n');
        }
    }
    return out;
}

std::string TrimBlanks(std::string_view text) { return std::string(TrimmedView(text)); }

std::string TrimBlanksFlag(std::string_view text, bool& trimmed)
{
    const std::string_view core = TrimmedView(text);
    trimmed = core.size() != text.size();
    return std::string(core);
}

TxSplitText SplitBlanksSlow(std::string_view text)
{
    std::size_t begin = 0, end = text.size();
    // In an all-blank text begin reaches the end and the next loop does not run, so all of it
    // counts as Leading.
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return {text.substr(0, begin), text.substr(begin, end - begin), text.substr(end)};
}

std::string RemoveBlanks(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    // Only these four bytes are removed, fewer than the bytes below 33 that count as blanks
    // elsewhere.
    for (char c : text)
        if (c != '\t' && c != '\n' && c != '\r' && c != ' ')
            out.push_back(c);
    return out;
}

std::string CommaToPoint(std::string_view text)
{
    std::string out(text);
    // For example "1,5" becomes "1.5"; every comma is replaced, not only the first.
    std::replace(out.begin(), out.end(), ',', '.');
    return out;
}

} // namespace xml
