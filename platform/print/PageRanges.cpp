/*
 * Reads a typed page selection such as "2-4,7" into ranges sorted by start, with overlapping or
 * adjacent ones merged. The first bad part ends parsing with a Czech message naming the whole
 * input. PageRangesText writes ranges back in the same syntax, and PageInRanges tests one page
 * against them.
 */
#include "platform/print/PageRanges.h"

#include <algorithm>
#include <climits>
#include <optional>

namespace print {

namespace {

// Appended to messages about missing or malformed input to show the accepted syntax.
constexpr std::string_view kExample = "například 1,3 nebo 2-4,7";

std::string_view Trimmed(std::string_view text)
{
    // Only spaces and tabs count as blanks; any other character makes a part invalid.
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// A page number of digits alone; numbers too long for an int stand for a
// page past any document.
std::optional<int> PageNumber(std::string_view text)
{
    text = Trimmed(text);
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    long long value = 0;
    for (char c : text) {
        value = value * 10 + (c - '0');
        // Capping keeps the sum from overflowing: "99999999999" becomes INT_MAX, which fails the
        // last-page check whenever lastPage is known.
        if (value > INT_MAX)
            return INT_MAX;
    }
    return static_cast<int>(value);
}

} // namespace

bool ParsePageRanges(std::string_view text, int lastPage, TPageRanges& ranges, std::string& error)
{
    const std::string typed(Trimmed(text));
    const std::string refused = "Stránky „" + typed + "“ nelze vytisknout: ";
    if (typed.empty()) {
        error = "Zadejte stránky k tisku, " + std::string(kExample) + ".";
        return false;
    }
    TPageRanges read;
    std::string_view rest = typed;
    while (true) {
        const std::size_t comma = rest.find(',');
        // With no comma left, substr takes the rest of the text as the final part.
        const std::string_view part = rest.substr(0, comma);
        const std::size_t dash = part.find('-');
        // "5" gives from = to = 5; "3-" or "-3" leave one side empty, which PageNumber refuses.
        std::optional<int> from = PageNumber(part.substr(0, dash));
        std::optional<int> to = dash == std::string_view::npos ? from : PageNumber(part.substr(dash + 1));
        if (!from || !to) {
            error = refused + "zadejte čísla stránek oddělená čárkami a rozsahy se spojovníkem, " +
                    std::string(kExample) + ".";
            return false;
        }
        if (*from == 0 || *to == 0) {
            error = refused + "stránky se číslují od 1.";
            return false;
        }
        if (*from > *to) {
            error = refused + "rozsah " + std::string(Trimmed(part)) + " končí dřív, než začíná.";
            return false;
        }
        // A lastPage of 0 or less means the page count is unknown, so no upper bound is checked.
        if (lastPage > 0 && *to > lastPage) {
            error = refused + "poslední stránka je " + std::to_string(lastPage) + ".";
            return false;
        }
        read.push_back({*from, *to});
        if (comma == std::string_view::npos)
            break;
        rest.remove_prefix(comma + 1);
    }
    // Sorting by start lets one pass merge: "5-6,1-3,4" becomes 1-3,4-4,5-6 and then 1-6.
    std::sort(read.begin(), read.end(), [](const TPageRange& a, const TPageRange& b) { return a.From < b.From; });
    // The output is cleared only after every part has passed, so a refused input leaves it
    // untouched.
    ranges.clear();
    for (const TPageRange& range : read) {
        // 1LL keeps To + 1 from overflowing when To is INT_MAX.
        if (!ranges.empty() && range.From <= ranges.back().To + 1LL)
            ranges.back().To = std::max(ranges.back().To, range.To);
        else
            ranges.push_back(range);
    }
    error.clear();
    return true;
}

std::string PageRangesText(const TPageRanges& ranges)
{
    std::string text;
    for (const TPageRange& range : ranges) {
        if (!text.empty())
            text += ',';
        text += std::to_string(range.From);
        // A single page is written alone: {7,7} gives "7".
        if (range.To != range.From)
            text += '-' + std::to_string(range.To);
    }
    return text;
}

bool PageInRanges(const TPageRanges& ranges, int page)
{
    return std::any_of(ranges.begin(), ranges.end(),
                       [page](const TPageRange& range) { return range.From <= page && page <= range.To; });
}

} // namespace print
