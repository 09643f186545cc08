// Input that ends early: wherever a document is cut, the load says so, once,
// with "stream terminated prematurely at pos N", and keeps what was read.

#include "xml/XmlDocument.h"

#include "tests/xml/LoadedDocument.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace xml;
using xmltest::Loaded;

namespace {

// Every kind of markup, with LF line ends and Czech letters, so that a byte
// of the source is a byte of the decoded text.
const std::string kRoot = "<r a=\"1\" b='ž'>\n"
                          " t&amp;&e;<x y=\"2\"/><![CDATA[<&]]><?pi x?><!--k--><z>ř</z>\n"
                          "</r>";
const std::string kPrologue = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                              "<!DOCTYPE r PUBLIC \"-//K//R\" \"r.dtd\" [\n"
                              "<!ELEMENT r ANY>\n"
                              "<!ATTLIST r a CDATA \"x>y\">\n"
                              "<!ENTITY e \"č>\">\n"
                              "<!NOTATION n SYSTEM \"n\">\n"
                              "<!ENTITY % p \"<!ENTITY f 'f'>\">%p;\n"
                              "<?pi in?>\n"
                              "<!-- c -->\n"
                              "]>\n"
                              "<?xml-stylesheet href=\"a.xsl\"?>\n";
const std::string kDocument = kPrologue + kRoot + "\n<!--end-->\n";

// The exact wording the parser uses. Callers pass the byte position where the input ran out.
std::string Premature(std::size_t position)
{
    return "stream terminated prematurely at pos " + std::to_string(position);
}

// The messages at warn and above.
std::vector<std::string> Warnings(const Loaded& l)
{
    // Only messages at dlWarn or higher count. Hints and lower levels that a partial load may also
    // emit are ignored.
    std::vector<std::string> out;
    for (const xmltest::Heard& h : l.heard)
        if (h.level >= dlWarn)
            out.push_back(h.message);
    return out;
}

// Part of a UTF-8 character at the end of a cut.
bool EndsInsideACharacter(const std::string& text)
{
    // Steps back over continuation bytes, those whose top two bits are 10, to find where the last
    // character starts.
    std::size_t i = text.size();
    while (i > 0 && (static_cast<unsigned char>(text[i - 1]) & 0xC0) == 0x80)
        --i;
    // Nothing but continuation bytes, or an ASCII byte before them, means no character is open at
    // the end.
    if (i == 0 || static_cast<unsigned char>(text[i - 1]) < 0xC0)
        return false;
    const auto lead = static_cast<unsigned char>(text[i - 1]);
    // The lead byte gives the character's full length. Example: a two-byte letter cut after its
    // first byte skips nothing, gets length 2 and finds only 1 byte present, so the result is
    // true.
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    return text.size() - (i - 1) < length;
}

} // namespace

TEST(CutInput, EveryCutIsReportedOnceAndACompleteDocumentIsNot)
{
    // Offset just past the root's end tag. Cuts at this length or one byte later, after the
    // following line end, leave a whole document. So do the full text and the text without its
    // last line end.
    const std::size_t rootEnd = kPrologue.size() + kRoot.size();
    // Every prefix is loaded, from the empty string up to the whole document, so each byte
    // boundary inside every kind of markup is tried once.
    for (std::size_t length = 0; length <= kDocument.size(); ++length) {
        const std::string cut = kDocument.substr(0, length);
        // Only the last 40 bytes of the cut are shown, so a failure names the place without
        // printing the whole prologue.
        SCOPED_TRACE("cut after " + std::to_string(length) + " bytes: ..." +
                     cut.substr(cut.size() > 40 ? cut.size() - 40 : 0));
        Loaded l(cut);
        std::vector<std::string> warnings = Warnings(l);
        // Cuts inside the trailing comment are not complete, though the root is already closed.
        // Example: a cut after "<!--e" lies past rootEnd + 1 and short of the last two lengths, so
        // it must still give the premature message.
        const bool complete = length >= rootEnd && (length <= rootEnd + 1 || length == kDocument.size() ||
                                                    length == kDocument.size() - 1);
        if (complete) {
            EXPECT_EQ(warnings, std::vector<std::string>{});
            continue;
        }
        // A cut inside a letter also leaves bytes that are not UTF-8; that is
        // said apart.
        if (EndsInsideACharacter(cut) && !warnings.empty())
            std::erase_if(warnings, [](const std::string& m) { return m.find("not UTF-8") != std::string::npos; });
        // Fewer than the four bytes of "<?xm" match no signature.
        if (length > 0 && length < 4 && !warnings.empty() && warnings.front() == "unknown encoding")
            warnings.erase(warnings.begin());
        // Once the tolerated extra messages are dropped, exactly one is left, and its position is
        // the cut length. The test's byte-for-byte claim rests on the LF-only source.
        EXPECT_EQ(warnings, std::vector<std::string>{Premature(length)});
    }
}

// The cut is after "</z", so the second child's text was read but its end tag was never closed.
TEST(CutInput, WhatWasReadIsKept)
{
    // Cut inside the end tag of the root's second child.
    const std::string cut = kPrologue + kRoot.substr(0, kRoot.find("</z>") + 3);
    Loaded l(cut);
    TXmlNode* root = l.doc.RootElement();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->AttributeValueNamed("b"), "ž");
    // Both children survive: the empty x element and the unfinished z.
    ASSERT_EQ(root->ElementCount(), 2);
    EXPECT_EQ(root->ElementAt(1)->GetName(), "z");
    EXPECT_EQ(root->ElementAt(1)->GetValue(), "ř");
    EXPECT_NE(l.doc.TopNodes().FindFirstOfKind(xeDocType), nullptr);
    // Five, matching the five markup declarations of the internal subset. The parameter-entity
    // reference, instruction and comment in the subset are not among them.
    EXPECT_EQ(l.doc.TopNodes().FindFirstOfKind(xeDocType)->ElementCount(), 5);
}

// Each text stops exactly at its end. The message therefore sits at text.size(), and comes from
// whichever node class was reading when input ran out.
TEST(CutInput, EachPlaceOfACutGivesTheMessageFromTheNodeBeingRead)
{
    const std::string declaration = "<?xml version=\"1.0\"?>";
    struct Case {
        const char* text;
        const char* sender; // the class of the node that reports it
    };
    for (const Case& c : {Case{"<r><x>t</x", "TxElement"}, Case{"<r>t</r", "TxElement"},
                          Case{"<r a=\"1\"", "TxElement"}, Case{"<r a=\"1\"/", "TxElement"},
                          Case{"<r a=\"abc", "TxQuotedText"}, Case{"<r a", "TxAttribute"},
                          Case{"<r><!-- abc", "TxXmlParser"}, Case{"<r><![CDATA[ abc", "TxXmlParser"},
                          Case{"<r><![CDA", "TxXmlParser"}, Case{"<r><?pi abc", "TxXmlParser"},
                          Case{"<r><!", "TxXmlParser"}, Case{"<r><x>", "TxElement"},
                          Case{"<r/><", "TxXmlParser"}, Case{"<!DOCTYPE r SYS", "TxDocType"},
                          Case{"<!DOCTYPE r [<!ENTITY e 'x", "TxQuotedText"},
                          Case{"<!DOCTYPE r [<!ATTLIST r a CDATA 'x>", "TxCharData"},
                          Case{"<!DOCTYPE r [", "TxDocType"}, Case{"<!DOCTYPE r []", "TxDocType"},
                          Case{"<!-- before the root -->", "TXmlDocument"}}) {
        const std::string text = declaration + c.text;
        Loaded l(text);
        SCOPED_TRACE(c.text);
        const std::vector<std::string> warnings = Warnings(l);
        // An ASSERT, so the sender check below runs only when there is exactly one warning.
        ASSERT_EQ(warnings, std::vector<std::string>{Premature(text.size())});
        for (const xmltest::Heard& h : l.heard) {
            if (h.level >= dlWarn) {
                EXPECT_EQ(h.senderClass, c.sender);
            }
        }
    }
}

// 500 unclosed levels must produce one message at fail level, not one per open element.
TEST(CutInput, ElementsLeftOpenAreOneMessageNotOnePerLevel)
{
    std::string text = "<?xml version=\"1.0\"?>";
    for (int i = 0; i < 500; ++i)
        text += "<e>";
    Loaded l(text);
    EXPECT_EQ(l.Messages(dlWarn), std::vector<std::string>{"fail: " + Premature(text.size())});
    int depth = 0;
    // Walks down the first child of each level. This relies on ElementAt(0) giving nullptr on the
    // innermost, childless element.
    for (const TXmlNode* node = l.doc.RootElement(); node != nullptr; node = node->ElementAt(0))
        ++depth;
    EXPECT_EQ(depth, 500);

    // A list that ends at an error, not at the end, still names each level.
    Loaded illegal("<?xml version=\"1.0\"?><a><b><!x></b></a>");
    EXPECT_EQ(illegal.Messages(dlWarn),
              (std::vector<std::string>{"fail: illegal tag (\"x\") at pos 30",
                                        "warn: illegal tag (\"Error\") at pos 30",
                                        "warn: level mismatch between subnode \"b\" and endnode \"nil\" at line 0 (pos 30)",
                                        "warn: unsupported tag (\"EndTag\") at pos 33"}));
}

TEST(CutInput, ShortAndEmptySourcesAreReportedOnce)
{
    // Messages() without a level is compared here, so an empty source yields only this one message
    // at any level.
    Loaded empty("");
    EXPECT_EQ(empty.Messages(), std::vector<std::string>{"warn: " + Premature(0)});
    Loaded blanks("   \n   ");
    // Blanks alone match no encoding signature, so that is reported before the cut at the 7th
    // byte.
    EXPECT_EQ(blanks.Messages(dlWarn),
              (std::vector<std::string>{"warn: unknown encoding", "warn: " + Premature(7)}));
    Loaded declarationOnly("<?xml version=\"1.0\"?>\r\n");
    // 22 is one less than the 23 bytes of the source. The same shortfall of one shows wherever
    // this CR LF declaration precedes the cut, as in the DocTypeSubset cut test.
    EXPECT_EQ(declarationOnly.Messages(dlWarn), std::vector<std::string>{"warn: " + Premature(22)});
    // The declaration is kept as the only top node, since no root was reached.
    EXPECT_EQ(declarationOnly.doc.TopNodeCount(), 1);
}
