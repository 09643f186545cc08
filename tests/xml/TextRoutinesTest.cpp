/*
 * Checks the xml text helpers one group at a time: escaping and reference resolution, line-break
 * conversion, trimming and splitting blanks, name comparison that ignores the case of letters, and
 * the checks and repairs that keep text, names, attribute values, comments and instructions within
 * what XML allows. Each test feeds fixed strings and compares the exact result. The table test
 * sends every row through six calls and also checks that what ToXmlName returns is always a name.
 * The long rows put a bad byte past the first sixteen bytes or at the very end of the text.
 */
#include "xml/TextRoutines.h"
#include "xml/XmlChars.h"

#include "platform/core/Letters.h"
#include "platform/core/Unicode.h"

#include <gtest/gtest.h>

using namespace xml;

TEST(TextRoutines, EscapeTheFiveCharacters)
{
    // Letters outside ASCII pass through untouched; only the five markup characters are replaced.
    EXPECT_EQ(EscapeText("Žluťoučký kůň"), "Žluťoučký kůň");
    EXPECT_EQ(EscapeText("&<>'\""), "&amp;&lt;&gt;&apos;&quot;");
    EXPECT_EQ(EscapeText("a<b&c\"d'e>f"), "a&lt;b&amp;c&quot;d&apos;e&gt;f");
    // An empty text gives an empty result rather than failing.
    EXPECT_EQ(EscapeText(""), "");
}

// Only well-formed references are resolved: a known entity with its semicolon, or a decimal or hex
// number naming a character; anything else, such as &foo; or &amp with no semicolon, is copied as
// text.
TEST(TextRoutines, UnescapeReferences)
{
    // U+11170 lies beyond the basic plane and is a character all the same.
    EXPECT_EQ(UnescapeText("&#65;&#x41;&foo;&amp x&#70000;"), "AA&foo;&amp x\xF0\x91\x85\xB0");
    EXPECT_EQ(UnescapeText("&lt;&gt;&amp;&apos;&quot;"), "<>&'\"");
    EXPECT_EQ(UnescapeText("&LT;"), "&LT;") << "case matters";
    EXPECT_EQ(UnescapeText("a & b"), "a & b");
    EXPECT_EQ(UnescapeText("tail &amp"), "tail &amp");
    EXPECT_EQ(UnescapeText("&#13;&#10;"), "\r\n") << "a reference keeps a CR";
    EXPECT_EQ(UnescapeText("&#x10D;&#X10c;"), "čČ");
    // An empty number, an x with no digits, a trailing letter and a sign each make the reference
    // malformed, so each is kept as written.
    EXPECT_EQ(UnescapeText("&#;&#x;&#12a;&#-5;"), "&#;&#x;&#12a;&#-5;");
    // Each of these names no character: a surrogate code, 1114112 which is one past 0x10FFFF, and
    // two numbers too large for any code point; the last would read as 0x41 if cut to 32 bits, so
    // it checks that no truncation happens.
    EXPECT_EQ(UnescapeText("&#xD800;&#1114112;&#99999999999999999999;&#x100000041;"),
              "&#xD800;&#1114112;&#99999999999999999999;&#x100000041;") << "no character: kept as text";
    EXPECT_EQ(UnescapeText("no references"), "no references");
    // Unescaping the escaped text gives back the original exactly.
    EXPECT_EQ(UnescapeText(EscapeText("a<b&c\"d'e>f")), "a<b&c\"d'e>f");
}

TEST(TextRoutines, LineBreaks)
{
    // A CRLF pair becomes one LF, and a lone CR, even at the end, becomes LF too.
    EXPECT_EQ(NormalizeLineBreaks("a\r\nb\rc\nd\r"), "a\nb\nc\nd\n");
    // The first CR stands alone and the following CRLF is one break, so two LFs result.
    EXPECT_EQ(NormalizeLineBreaks("\r\r\n"), "\n\n");
    EXPECT_EQ(ApplyLineBreakStyle("a\nb\n", lbLF), "a\nb\n");
    EXPECT_EQ(ApplyLineBreakStyle("a\nb\n", lbCRLF), "a\r\nb\r\n");
    EXPECT_EQ(ApplyLineBreakStyle("a\nb\n", lbCR), "a\rb\r");
    // Text with no LF is left as it is.
    EXPECT_EQ(ApplyLineBreakStyle("one line", lbCRLF), "one line");
}

TEST(TextRoutines, Blanks)
{
    // The \x01 control byte at the end is trimmed along with the blanks.
    EXPECT_EQ(TrimBlanks("\t\r\n x y \x01"), "x y");
    // Starting from true shows that the call clears the flag when nothing was trimmed.
    bool trimmed = true;
    EXPECT_EQ(TrimBlanksFlag("xy", trimmed), "xy");
    EXPECT_FALSE(trimmed);
    EXPECT_EQ(TrimBlanksFlag(" xy", trimmed), "xy");
    EXPECT_TRUE(trimmed);

    // The run of blanks inside stays in Core; only the blanks at the two ends go to Leading and
    // Trailing.
    const TxSplitText split = SplitBlanks("\n\t text  here \n");
    EXPECT_EQ(split.Leading, "\n\t ");
    EXPECT_EQ(split.Core, "text  here");
    EXPECT_EQ(split.Trailing, " \n");
    const TxSplitText blank = SplitBlanks(" \n ");
    EXPECT_EQ(blank.Leading, " \n ") << "blanks only are all leading";
    EXPECT_EQ(blank.Core, "");
    EXPECT_EQ(blank.Trailing, "");

    // Every space, tab, CR and LF is dropped, not just those at the ends.
    EXPECT_EQ(RemoveBlanks("QU Jh\r\ndG\tU="), "QUJhdGU=");
    EXPECT_EQ(CommaToPoint("1,5;2,25"), "1.5;2.25");
}

TEST(TextRoutines, NamesMatchIgnoringCzechLetterCase)
{
    // Plain ASCII names match in any case, with ':' and '_' compared as they are.
    EXPECT_TRUE(SameName("D:Oznaceni_Vstupu", "d:oznaceni_vstupu"));
    EXPECT_TRUE(SameName("Č", "č"));
    EXPECT_TRUE(SameName("ŽLUŤOUČKÝ kůň", "žluťoučký KŮŇ"));
    EXPECT_FALSE(SameName("č", "ď")) << "the same lead byte, another letter";
    EXPECT_FALSE(SameName("a", "ab"));
    // ':' and '_' are different characters and never match each other.
    EXPECT_FALSE(SameName("x:a", "x_a"));
    EXPECT_TRUE(SameName("", ""));
    EXPECT_EQ(CompareTextLocale("Čáp", "čáp"), 0);
    // Case is ignored, so "a" sorts before "B" although 'B' has the smaller ASCII code.
    EXPECT_EQ(CompareTextLocale("a", "B"), -1);
    EXPECT_EQ(CompareTextLocale("b", "A"), 1);
}

TEST(TextRoutines, FoldedLettersKeepTheirByteLength)
{
    // SameName refuses texts of different byte lengths at once; that is only
    // right while folding never changes the length of a letter's UTF-8 form.
    for (char32_t c = 0x20; c < 0x250; ++c) {
        std::string letter, upper, lower;
        core::AppendUtf8(letter, c);
        core::AppendUtf8(upper, core::FoldUpper(c));
        core::AppendUtf8(lower, core::FoldLower(c));
        EXPECT_EQ(letter.size(), upper.size()) << static_cast<unsigned>(c);
        EXPECT_EQ(letter.size(), lower.size()) << static_cast<unsigned>(c);
        // For each character in the range, SameName must agree with core::AnsiSameText on the
        // character and its upper-case form.
        EXPECT_EQ(SameName(letter, upper), core::AnsiSameText(letter, upper));
    }
}

// What XML allows where, for texts of every length the checks read in
// different ways (a few bytes, a word, two words, blocks of sixteen).
TEST(TextRoutines, CharactersAndNamesAsXmlAllowsThem)
{
    // One row per text, holding the result expected from each check below.
    struct Row {
        std::string text;
        std::uint8_t traits; // besides ttCharsKnown and ttNameKnown
        std::string asName;
        std::string allowed;   // WithAllowedChars
        std::string attribute; // AttributeValueText
    };
    // Twenty bytes, so a bad byte after one pad sits at offset 20, past the first sixteen-byte
    // block, and after pad + pad it sits at offset 40, at the end of the text.
    const std::string pad(20, 'x');
    // An empty text becomes "_", a leading digit or '-' gets '_' put in front, and each character
    // not allowed in a name, a three-byte one included, becomes one '_'; a forbidden character
    // becomes the same three-byte replacement in both text forms, and only the attribute form
    // turns tab, CR and LF into references.
    const Row rows[] = {
        {"", ttNotAName, "_", "", ""},
        {"a", 0, "a", "a", "a"},
        {"d:oznaceni_vstupu-2.x", 0, "d:oznaceni_vstupu-2.x", "d:oznaceni_vstupu-2.x", "d:oznaceni_vstupu-2.x"},
        {"Žluťoučký", 0, "Žluťoučký", "Žluťoučký", "Žluťoučký"},
        {"1bad name", ttNotAName, "_1bad_name", "1bad name", "1bad name"},
        {"q\"uote", ttNotAName, "q_uote", "q\"uote", "q\"uote"},
        {"-x·y", ttNotAName, "_-x·y", "-x·y", "-x·y"},
        {"a\x01", ttNotAName | ttBadChars, "a_", "a\xEF\xBF\xBD", "a\xEF\xBF\xBD"},
        {"\x1F", ttNotAName | ttBadChars, "_", "\xEF\xBF\xBD", "\xEF\xBF\xBD"},
        {"ab\tcd", ttNotAName | ttBlanks, "ab_cd", "ab\tcd", "ab&#9;cd"},
        {"l1\r\nl2", ttNotAName | ttBlanks, "l1__l2", "l1\r\nl2", "l1&#13;&#10;l2"},
        {"1234567\n", ttNotAName | ttBlanks, "_1234567_", "1234567\n", "1234567&#10;"},
        {"\xEF\xBF\xBE" "a\xEF\xBF\xBF", ttNotAName | ttBadChars, "_a_", "\xEF\xBF\xBD" "a\xEF\xBF\xBD",
         "\xEF\xBF\xBD" "a\xEF\xBF\xBD"},
        {"\xEF\xBF\xBD", 0, "\xEF\xBF\xBD", "\xEF\xBF\xBD", "\xEF\xBF\xBD"},
        {"\xE8" "a", ttNotAName, "_a", "\xE8" "a", "\xE8" "a"}, // not UTF-8: stays as read
        {pad + "\x0B" + pad, ttNotAName | ttBadChars, pad + "_" + pad, pad + "\xEF\xBF\xBD" + pad,
         pad + "\xEF\xBF\xBD" + pad},
        {pad + pad + "\xEF\xBF\xBF", ttNotAName | ttBadChars, pad + pad + "_", pad + pad + "\xEF\xBF\xBD",
         pad + pad + "\xEF\xBF\xBD"},
        {pad + "\r", ttNotAName | ttBlanks, pad + "_", pad + "\r", pad + "&#13;"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // Asking with ttCharsKnown | ttNameKnown runs both checks; the result carries those two
        // flags plus every trait found.
        EXPECT_EQ(TextTraits(row.text, ttCharsKnown | ttNameKnown), row.traits | ttCharsKnown | ttNameKnown);
        EXPECT_EQ(IsXmlName(row.text), (row.traits & ttNotAName) == 0);
        EXPECT_EQ(ToXmlName(row.text), row.asName);
        EXPECT_TRUE(IsXmlName(ToXmlName(row.text)));
        EXPECT_EQ(WithAllowedChars(row.text), row.allowed);
        EXPECT_EQ(AttributeValueText(row.text), row.attribute);
    }
    // A space goes after each '-' that comes before another '-' or ends the text, so no "--" is
    // left and the text does not end in '-'.
    EXPECT_EQ(CommentWithSpaces("a--b---c-"), "a- -b- - -c- ");
    EXPECT_FALSE(CommentNeedsSpaces("a-b"));
    // A space goes into each "?>" so the value cannot end the instruction early.
    EXPECT_EQ(InstructionWithoutEnd("a?>b?>"), "a? >b? >");
    // The target ends at the first blank.
    EXPECT_EQ(InstructionTarget("cil\tdata"), "cil");
    // "xml" in any mix of case is refused as a target, while a longer name that starts with "xml-"
    // is accepted.
    EXPECT_FALSE(IsInstructionTarget("XmL"));
    EXPECT_TRUE(IsInstructionTarget("xml-stylesheet"));
}
