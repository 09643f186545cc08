#pragma once
// The characters that XML allows where: in names, in text and attribute
// values, in comments and processing instructions; and the well-formed forms
// that the writer puts in place of what XML does not allow there. Texts are
// UTF-8, as the library holds them.

#include <cstdint>
#include <string>
#include <string_view>

namespace xml {

// What writing a text as XML must mind; a text without any of these is
// written as it is. The characters and the name are looked at apart, as
// they are asked for (for a cache of the traits).
enum TxTextTraits : std::uint8_t {
    ttCharsKnown = 1, // the characters were looked at:
    ttBadChars = 2,   //   characters XML does not allow: control characters
                      //   other than tab, LF and CR; U+FFFE; U+FFFF
    ttBlanks = 4,     //   tab, LF or CR, which an attribute value writes as references
    ttNameKnown = 8,  // the name was looked at:
    ttNotAName = 16,  //   not an XML name (the empty text is none either)
};

// The traits that wanted (ttCharsKnown, ttNameKnown or both) asks for.
std::uint8_t TextTraits(std::string_view text, std::uint8_t wanted);
// Those of the empty text.
inline constexpr std::uint8_t kEmptyTextTraits = ttCharsKnown | ttNameKnown | ttNotAName;

bool IsXmlName(std::string_view text);
// A name made of name: each character that no name may hold becomes "_", and
// "_" goes first when the first may not begin one ("1bad name" gives
// "_1bad_name", the empty name "_").
std::string ToXmlName(std::string_view name);

// The character that stands for each one XML does not allow: U+FFFD.
inline constexpr std::string_view kReplacementText = "\xEF\xBF\xBD";
// Text with each character that XML does not allow as U+FFFD. Bytes that are
// not UTF-8 stay as they are, as the load that read them said.
std::string WithAllowedChars(std::string_view text);
// An attribute value as stored (escaped), with tab, LF and CR as the
// references "&#9;", "&#10;", "&#13;", which every reader gives back as they
// are (where it would turn them into spaces), and the characters that XML
// does not allow as U+FFFD.
std::string AttributeValueText(std::string_view value);

// The body of a comment, which may hold no "--" and may not end in "-":
// a space goes between each two hyphens and after a last one.
bool CommentNeedsSpaces(std::string_view body);
std::string CommentWithSpaces(std::string_view body);

// The body of a processing instruction (its target and data), which may
// hold no "?>": a space goes between the two.
std::string InstructionWithoutEnd(std::string_view body);
// The target of a processing instruction: what stands before the first blank.
std::string_view InstructionTarget(std::string_view body);
// Whether it may stand as one: an XML name other than "xml" in any letter case.
bool IsInstructionTarget(std::string_view target);

} // namespace xml
