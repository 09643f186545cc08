#pragma once
// Lists of pages to print as a user types them in the print dialog: page
// numbers and ranges separated by commas, "1,3" or "2-4,7".

#include <string>
#include <string_view>
#include <vector>

namespace print {

// Pages From to To, both counted from 1.
struct TPageRange {
    int From = 0;
    int To = 0;
    friend bool operator==(const TPageRange&, const TPageRange&) = default;
};
// In ascending order, no two ranges overlapping or adjoining.
using TPageRanges = std::vector<TPageRange>;

// Reads a typed list into ranges (blanks around numbers allowed; ranges that
// overlap or adjoin are joined). False when the text names no page, names
// page 0, holds a range that runs backwards or anything but digits, commas
// and hyphens, or, with lastPage above 0, a page after lastPage; error then
// says why, in Czech, ready to be shown.
bool ParsePageRanges(std::string_view text, int lastPage, TPageRanges& ranges, std::string& error);

// The list as it is typed: "1,3", "2-4,7".
std::string PageRangesText(const TPageRanges& ranges);

// Whether page lies in one of the ranges.
bool PageInRanges(const TPageRanges& ranges, int page);

} // namespace print
