// Loading documents: the import road's file, encodings and line ends, round
// trips of what was read, diagnostics, repair, and input that is not XML.

#include "xml/XmlDocument.h"

#include "xml/Conversions.h"
#include "xml/FastStreams.h"
#include "xml/TextRoutines.h"
#include "xml/XmlParser.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Streams.h"

#include "tests/support/TestFolder.h"
#include "tests/xml/LoadedDocument.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace xml;
using xmltest::Heard;
using xmltest::Loaded;

namespace {

// Builds UTF-16 bytes with a byte order mark, FE FF for big-endian and FF FE for little-endian,
// then splits each code unit into its two bytes. For example '<' (0x003C) becomes 3C 00
// little-endian and 00 3C big-endian. A character outside the basic plane is already two code
// units in a std::u16string, so it is written unit by unit.
std::string Utf16(std::u16string_view text, bool bigEndian)
{
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t u : text) {
        const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        bytes += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
    }
    return bytes;
}

// Hands out its bytes a few at a time, as a pipe or a slow network would.
class TricklingStream : public core::TStream {
public:
    // Keeps its own copy of the bytes; step is the most a single Read hands back, so a step of 1
    // makes the reader meet every possible boundary.
    TricklingStream(std::string bytes, std::int64_t step) : bytes_(std::move(bytes)), step_(step) {}
    std::int64_t Read(void* buffer, std::int64_t count) override
    {
        // Returns the smallest of the request, the step and what remains. With 10 bytes and a step
        // of 3, successive reads give 3, 3, 3, 1 and then 0, the end of the stream.
        const std::int64_t n = std::min({count, step_, static_cast<std::int64_t>(bytes_.size()) - position_});
        std::memcpy(buffer, bytes_.data() + position_, static_cast<std::size_t>(n));
        position_ += n;
        return n;
    }
    // The loaders only read, so writing reports that nothing was written.
    std::int64_t Write(const void*, std::int64_t) override { return 0; }
    // Moves the read position as the origin says, with any origin other than soBeginning or
    // soCurrent counted from the end of the bytes, and returns the new position.
    std::int64_t Seek(std::int64_t offset, core::TSeekOrigin origin) override
    {
        if (origin == core::TSeekOrigin::soBeginning)
            position_ = offset;
        else if (origin == core::TSeekOrigin::soCurrent)
            position_ += offset;
        else
            position_ = static_cast<std::int64_t>(bytes_.size()) + offset;
        return position_;
    }

private:
    std::string bytes_;
    std::int64_t step_;
    // Index of the next byte to hand out.
    std::int64_t position_ = 0;
};

// Fixture giving each test a folder under "load" and a path in it, for a file that is written and
// then read back.
class TempFile : public ::testing::Test {
protected:
    testsupport::TestFolder folder{"load"};
    // Members are initialised in declaration order, so folder must stay above path, which is
    // computed from it.
    const std::string path = folder.File("soubor.xml");
};

// Text in the form the import road delivers: CR LF line ends, entity references, Czech letters,
// and one element whose prefix and name differ in letter case from its neighbours. The test uses
// it for case-blind search and for an exact round trip.
const std::string kImportFile = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                "<d:root xmlns:d=\"http://www.example.cz/konverze\">\r\n"
                                "  <d:evidence_provedenych_konverzi>\r\n"
                                "    <D:Oznaceni_Vstupu>Smlouva &amp; dodatek č. 1 &lt;kopie&gt;</D:Oznaceni_Vstupu>\r\n"
                                "    <d:datum_sepsani>02.01.2009</d:datum_sepsani>\r\n"
                                "    <d:poradove_cislo>123/2009</d:poradove_cislo>\r\n"
                                "  </d:evidence_provedenych_konverzi>\r\n"
                                "  <d:vystup><d:uschovna><d:id>ABC-42</d:id></d:uschovna></d:vystup>\r\n"
                                "</d:root>\r\n";

} // namespace

// --- the import road ------------------------------------------------------------------

TEST_F(TempFile, ImportRoadDocument)
{
    // The bytes are written unchanged, so LoadFromFile sees the CR LF pairs and the UTF-8 letters
    // as a real file would hold them.
    core::WriteFileBytes(path, kImportFile);
    Loaded l;
    l.doc.LoadFromFile(path);
    // A well-formed file gives nothing at hint level or above, only the single info about the
    // declaration checked next.
    EXPECT_TRUE(l.Messages(dlHint).empty());
    EXPECT_EQ(l.Messages(), (std::vector<std::string>{"info: declaration with encoding \"UTF-8\" and codepage 65001"}));
    EXPECT_EQ(l.doc.TextEncoding(), seUtf8);
    // 65001 is the code page number the document reports alongside seUtf8.
    EXPECT_EQ(l.doc.TextCodePage(), 65001);

    // The declaration, the root, and the line break after it (kept in the preserve layout).
    ASSERT_EQ(l.doc.TopNodeCount(), 3);
    // Indexes outside 0..TopNodeCount()-1 give nullptr at both ends rather than failing.
    EXPECT_EQ(l.Top(-1), nullptr);
    EXPECT_EQ(l.Top(3), nullptr);
    EXPECT_EQ(l.Top(0)->NodeKind(), xeDeclaration);
    TXmlNode* root = nullptr;
    // The root is found by name rather than at a fixed index, because the preserve layout keeps
    // line-break text among the top nodes.
    for (int i = 0; i < l.doc.TopNodeCount(); ++i)
        if (l.Top(i)->GetName() == "d:root")
            root = l.Top(i);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root, l.doc.RootElement());

    TXmlNode* record = root->SearchNode("d:evidence_provedenych_konverzi");
    ASSERT_NE(record, nullptr);
    // The lower-case search finds the element written as "D:Oznaceni_Vstupu", and GetName still
    // returns the spelling from the file.
    TXmlNode* designation = record->SearchNode("d:oznaceni_vstupu");
    ASSERT_NE(designation, nullptr) << "names match without regard to letter case";
    EXPECT_EQ(designation->GetName(), "D:Oznaceni_Vstupu");
    // The value has its entity references resolved: "&amp;" becomes "&", and "&lt;" and "&gt;"
    // become the angle brackets.
    EXPECT_EQ(designation->GetValue(), "Smlouva & dodatek č. 1 <kopie>");
    EXPECT_EQ(record->SearchNode("d:datum_sepsani")->GetValue(), "02.01.2009");
    EXPECT_EQ(record->SearchNode("D:PORADOVE_CISLO")->GetValue(), "123/2009");
    TXmlNode* output = root->SearchNode("d:vystup");
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->SearchNode("d:uschovna")->SearchNode("d:id")->GetValue(), "ABC-42");
    // A name that no child has gives nullptr.
    EXPECT_EQ(root->SearchNode("d:nic"), nullptr);

    // And it is written back as it was read.
    EXPECT_EQ(l.doc.WriteToText(), kImportFile);
}

// The binary form written by SaveBinaryStream must load through the same calls that load text,
// both from a file and from a stream already positioned past other bytes.
TEST_F(TempFile, BinaryFormThroughTheTextLoaders)
{
    TXmlDocument source(nullptr, true, false, true, "zaznam");
    source.RootElement()->SetValue("žluť");
    TxStringStream binary;
    source.SaveBinaryStream(binary);
    const std::string bytes = binary.AsString();
    // The test requires the binary form to begin with the signature "$BXM".
    ASSERT_EQ(bytes.compare(0, 4, "$BXM"), 0);

    core::WriteFileBytes(path, bytes);
    TXmlDocument fromFile(nullptr);
    fromFile.LoadFromFile(path);
    ASSERT_NE(fromFile.RootElement(), nullptr);
    EXPECT_EQ(fromFile.RootElement()->GetValue(), "žluť");

    // From the middle of a stream: the binary form is read from where it begins.
    TxStringStream stream("prefix" + bytes);
    // "prefix" is six bytes long, so position 6 is the first byte of the binary form; the load
    // must begin there, not at the start of the stream.
    stream.SetPosition(6);
    TXmlDocument fromStream(nullptr);
    fromStream.LoadFromStream(stream);
    ASSERT_NE(fromStream.RootElement(), nullptr);
    EXPECT_EQ(fromStream.RootElement()->GetName(), "zaznam");
}

TEST_F(TempFile, LargeFileLoadsAsTheSameBytesFromMemory)
{
    // Larger than the blocks in which the file is read, with CR LF pairs and
    // Czech letters across every boundary and a fault at the end.
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<r>\r\n";
    // Each record is 44 fixed bytes plus two copies of its number, about 54 bytes once the numbers
    // reach five digits. The loop therefore stops at roughly 13,000 records when the text passes
    // 700,000 bytes, which the check below needs to exceed 10,000.
    for (int i = 0; text.size() < 700 * 1000; ++i)
        text += "<z i=\"" + std::to_string(i) + "\">Příliš žluťoučký kůň " + std::to_string(i) + "</z>\r\n";
    // The stray "<" after the root leaves the parse unfinished, so both loads must also report the
    // same failure at the same position.
    text += "</r><";
    core::WriteFileBytes(path, text);
    Loaded fromFile;
    fromFile.doc.LoadFromFile(path);
    // The same text through the in-memory loader is the reference: any difference in tree, line
    // ends or messages comes from reading the file in blocks.
    Loaded fromMemory(text);
    EXPECT_EQ(fromFile.doc.WriteToText(), fromMemory.doc.WriteToText());
    EXPECT_EQ(fromFile.Messages(), fromMemory.Messages());
    EXPECT_GT(fromFile.doc.RootElement()->ElementCount(), 10000);
}

TEST(XmlLoad, FileThatCannotBeOpenedRaises)
{
    TXmlDocument doc(nullptr);
    // The folder in the path does not exist, so opening fails and EFOpenError escapes
    // LoadFromFile.
    EXPECT_THROW(doc.LoadFromFile("/nonexistent/konverze.xml"), core::EFOpenError);
    // A document made without text already holds one top node, and the failed load leaves it in
    // place.
    EXPECT_EQ(doc.TopNodeCount(), 1) << "the previous content stays";
}

// --- encodings and line ends ----------------------------------------------------------

TEST(XmlLoad, LineEndsAreFoldedAndWrittenInTheDocumentsStyle)
{
    // CR LF, a lone CR and a lone LF all become LF in the stored text, and the CR after the end
    // tag is kept as top-level text.
    Loaded l("<a>x\r\ny\rz\n</a>\r");
    TXmlNode* a = l.doc.RootElement();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(static_cast<TxCharData*>(a->NodeAt(0))->RawValue(), "x\ny\nz");
    // By default every stored line break is written as CR LF, including the trailing one at the
    // top level.
    EXPECT_EQ(l.doc.WriteToText(), "<a>x\r\ny\r\nz\r\n</a>\r\n");
    l.doc.SetLineBreakStyle(lbLF);
    // After switching to lbLF the same tree writes with LF alone. GetValue follows the style in
    // force as well: CR LF under the default, as the chunk test below shows, and LF here.
    EXPECT_EQ(l.doc.WriteToText(), "<a>x\ny\nz\n</a>\n");
    EXPECT_EQ(a->GetValue(), "x\ny\nz");
}

TEST(XmlLoad, CrLfSplitByTheChunkBorder)
{
    // The CR is the 256th byte: the last of the first chunk.
    const std::string head = "<a>";
    // "<a>" is 3 bytes and 252 x's follow, so the CR is byte 256 and its LF is the first byte of
    // the next read. The pair must still fold into one line break.
    const std::string text = std::string(255 - head.size(), 'x');
    Loaded l(head + text + "\r\nb</a>");
    // GetValue renders the stored LF in the default CR LF style, while RawValue shows the single
    // LF that is stored.
    EXPECT_EQ(l.doc.RootElement()->GetValue(), text + "\r\nb");
    EXPECT_EQ(static_cast<TxCharData*>(l.doc.RootElement()->NodeAt(0))->RawValue(), text + "\nb");
}

TEST_F(TempFile, Windows1250DocumentIsSavedBackByteForByte)
{
    std::string body;
    // Forty records of 1250 code-page text, each over 50 bytes, so the source passes 2000 bytes
    // and spans many read chunks.
    for (int i = 0; i < 40; ++i)
        body += "  <zaznam jmeno=\"Nov\xE1k\">P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2 \xFAp\xECl</zaznam>\r\n";
    const std::string source = "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\r\n<r>\r\n" + body + "</r>\r\n";
    ASSERT_GT(source.size(), 2000u) << "the code page must hold over many chunks";
    core::WriteFileBytes(path, source);

    Loaded l;
    l.doc.LoadFromFile(path);
    EXPECT_TRUE(l.Messages(dlHint).empty());
    EXPECT_EQ(l.doc.TextEncoding(), seAnsi);
    EXPECT_EQ(l.doc.TextCodePage(), 1250);
    // The last record is checked because it lies furthest from the declaration that named the code
    // page.
    TXmlNode* last = l.doc.RootElement()->ElementAt(39);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->GetValue(), "Příliš žluťoučký kůň úpěl");
    EXPECT_EQ(last->AttributeValueNamed("jmeno"), "Novák");

    // Saving with the encoding and code page that were read must reproduce every byte, CR LF pairs
    // included.
    l.doc.SaveToFile(path);
    EXPECT_EQ(core::ReadFileBytes(path), source);
}

TEST(XmlLoad, Utf16WithByteOrderMarkInBothOrders)
{
    const std::u16string text = u"<?xml version=\"1.0\" encoding=\"utf-16\"?>\r\n<a b=\"ď\">Příliš žluťoučký\r\n</a>\r\n";
    // Both byte orders must load, report their encoding and the mark, and write back identical
    // bytes, mark and declaration included.
    for (bool bigEndian : {false, true}) {
        Loaded l(Utf16(text, bigEndian));
        EXPECT_EQ(l.doc.TextEncoding(), bigEndian ? seUtf16BE : seUtf16LE);
        EXPECT_EQ(l.doc.ByteOrderMark().MarkPresent, 1);
        // The value leaves out the line break that stands before the end tag.
        EXPECT_EQ(l.doc.RootElement()->GetValue(), "Příliš žluťoučký");
        EXPECT_EQ(l.doc.RootElement()->AttributeValueNamed("b"), "ď");
        EXPECT_EQ(l.doc.WriteToText(), Utf16(text, bigEndian)) << (bigEndian ? "big-endian" : "little-endian");
        EXPECT_TRUE(l.Messages(dlHint).empty());
    }
}

TEST(XmlLoad, SignatureWinsOverTheDeclaration)
{
    // Saved as UTF-16 by a document whose declaration still says utf-8, and a
    // big-endian text whose declaration says "utf-16" (which names little-endian).
    std::string letters;
    // Three hundred ž in the narrow form the values are compared in. The UTF-16 text below holds
    // the same letters as 600 bytes, so the content spans more than one 256-byte chunk.
    for (int i = 0; i < 300; ++i)
        letters += "ž";
    // Each declared name disagrees with the mark in at least one byte order, and the mark decides
    // every time.
    for (const char16_t* declared : {u"utf-8", u"utf-16", u"windows-1250"}) {
        const std::u16string text = std::u16string(u"<?xml version=\"1.0\" encoding=\"") + declared + u"\"?><a>" +
                                    std::u16string(300, u'ž') + u"</a>";
        for (bool bigEndian : {false, true}) {
            Loaded l(Utf16(text, bigEndian));
            EXPECT_EQ(l.doc.TextEncoding(), bigEndian ? seUtf16BE : seUtf16LE);
            ASSERT_NE(l.doc.RootElement(), nullptr);
            EXPECT_EQ(l.doc.RootElement()->GetValue(), letters);
        }
    }
    // A UTF-8 mark before a declaration that names a code page.
    Loaded l("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"windows-1250\"?><a>žluť</a>");
    // The UTF-8 mark overrides the windows-1250 that the declaration names: the letters read as
    // UTF-8 and the encoding is seUtf8.
    EXPECT_EQ(l.doc.RootElement()->GetValue(), "žluť");
    EXPECT_EQ(l.doc.TextEncoding(), seUtf8);

    // Without a mark the declaration decides, and it cannot make 8-bit text UTF-16.
    Loaded named("<?xml version=\"1.0\" encoding=\"utf-16\"?><a>x</a>");
    // Without a mark, a declaration naming utf-16 does not switch single-byte text to two-byte
    // reading, so the value is still "x".
    EXPECT_EQ(named.doc.RootElement()->GetValue(), "x");
}

// A declaration that names another encoding than the text's is reported on
// loading; saving makes it name the encoding written, so that the saved text
// reads back the same, here and in any other reader.
TEST(XmlLoad, TheDeclarationNamesTheEncodingTheTextIsSavedIn)
{
    // text is the value every row must yield; cp1250Body holds the same letters in the 1250 code
    // page, as the rows with windows-1250 declarations require.
    const std::string text = "Žluťoučký kůň", body = "<r>" + text + "</r>", bom = "\xEF\xBB\xBF";
    const std::string cp1250Body = "<r>\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2</r>";
    const auto declared = [](const std::string& encoding) {
        return "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>";
    };
    const auto wide = [&](const std::string& encoding, bool bigEndian) {
        // The UTF-8 document is widened to UTF-16, and Utf16 then adds the mark for the chosen
        // byte order.
        return Utf16(Utf8ToWide(declared(encoding) + body), bigEndian);
    };
    using Messages = std::vector<std::string>;
    // Expected load warning when the declaration names one encoding and the text is read as
    // another. "unicodeFFFE" is the name these messages give big-endian UTF-16, as in the
    // short-document table below.
    const auto disagrees = [](const std::string& named, const std::string& read) {
        return Messages{"warn: encoding \"" + named + "\" of the declaration is not that of the text, which is read as " +
                        read};
    };
    // Expected save warning when writing rewrites the declaration so that it names the encoding
    // actually written.
    const auto changed = [](const std::string& named, const std::string& written) {
        return Messages{"warn: encoding \"" + named + "\" of the declaration changed to \"" + written +
                        "\", the encoding written"};
    };
    // One case: the input bytes, the warnings loading must give, the encoding the saved
    // declaration must name (empty when it has none), and the warnings saving must give.
    struct Row {
        std::string bytes;
        Messages loadWarnings;
        std::string savedAs; // the encoding the saved declaration names
        Messages saveWarnings;
    };
    const Row rows[] = {
        {bom + declared("windows-1250") + body, disagrees("windows-1250", "utf-8"), "utf-8",
         changed("windows-1250", "utf-8")},
        {wide("windows-1250", false), disagrees("windows-1250", "utf-16"), "utf-16", changed("windows-1250", "utf-16")},
        {wide("utf-8", true), disagrees("utf-8", "unicodeFFFE"), "utf-16", changed("utf-8", "utf-16")},
        {wide("UTF-16", true), {}, "UTF-16", {}},
        {declared("utf-16") + body, disagrees("utf-16", "utf-8"), "utf-8", changed("utf-16", "utf-8")},
        {declared("x-unknown") + body, disagrees("x-unknown", "utf-8"), "utf-8", changed("x-unknown", "utf-8")},
        {declared("windows-1250") + cp1250Body, {}, "windows-1250", {}},
        {bom + declared("UTF-8") + body, {}, "UTF-8", {}},
        // 8-bit text that no declaration names is UTF-8, and is saved so.
        {"<?xml-stylesheet href=\"a.xsl\"?>" + body, {}, "", {}},
        // A declaration after a comment is none: one is made where it belongs.
        {"<!--c-->" + declared("windows-1250") + cp1250Body, {"warn: unknown encoding"}, "windows-1250",
         {"warn: declaration with encoding \"windows-1250\" added, the encoding written",
          "warn: declaration that does not begin the document not written"}},
    };
    // Each row is loaded and its value and load warnings checked, then written and its save
    // warnings and declaration checked. The written text is then loaded again, which must give no
    // warnings, the same first node kind and encoding, and an unchanged second write.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.bytes);
        Loaded l(row.bytes);
        ASSERT_NE(l.doc.RootElement(), nullptr);
        EXPECT_EQ(l.doc.RootElement()->GetValue(), text);
        EXPECT_EQ(l.Messages(dlWarn), row.loadWarnings);
        // Clearing what was heard keeps the load warnings out of the save check.
        l.heard.clear();
        const std::string saved = l.doc.WriteToText();
        EXPECT_EQ(l.Messages(dlWarn), row.saveWarnings);
        const TxDeclaration* declaration = l.doc.FirstDeclaration();
        // A document with no declaration compares as the empty name, which the stylesheet row
        // expects: its UTF-8 is written without one.
        EXPECT_EQ(declaration != nullptr ? declaration->DeclarationEncoding() : "", row.savedAs);

        // The saved text is the proof: a declaration that still disagreed with its bytes would
        // make this second load warn.
        Loaded back(saved);
        EXPECT_EQ(back.Messages(dlWarn), std::vector<std::string>{}) << "the saved text says what it is";
        EXPECT_EQ(back.doc.TopNodes().First()->NodeKind(), l.doc.TopNodes().First()->NodeKind());
        ASSERT_NE(back.doc.RootElement(), nullptr);
        EXPECT_EQ(back.doc.RootElement()->GetValue(), text);
        EXPECT_EQ(back.doc.TextEncoding(), l.doc.TextEncoding());
        EXPECT_EQ(back.doc.WriteToText(), saved);
    }

    // Text in a code page needs a declaration to be read back: one is made.
    for (const std::int32_t codePage : {1250, 0}) {
        Loaded made;
        // The default document's root is renamed and filled so that the body written matches
        // cp1250Body exactly.
        made.doc.RootElement()->SetName("r");
        made.doc.RootElement()->SetValue(text);
        made.doc.SetTextEncoding(seAnsi);
        made.doc.SetTextCodePage(codePage);
        EXPECT_EQ(made.doc.WriteToText(), declared("windows-1250") + "\r\n" + cp1250Body);
        EXPECT_EQ(made.Messages(dlWarn),
                  std::vector<std::string>{"warn: declaration with encoding \"windows-1250\" added, the encoding written"});
    }
}

TEST(XmlLoad, Utf16UnitsCutByShortReadsAreCarried)
{
    // The Czech letters are one code unit each, and the emoji outside the basic plane is a
    // surrogate pair of four bytes, so short reads cut both single units and pairs.
    const std::u16string text = u"<?xml version=\"1.0\"?><a>čšř\r\n\U0001F600ž</a>";
    // Odd steps end reads in the middle of a code unit: 1 and 3 do so constantly, and 255 does so
    // close to the 256-byte chunk size.
    for (std::int64_t step : {1, 3, 255}) {
        TricklingStream stream(Utf16(text, false), step);
        TXmlDocument doc(nullptr);
        doc.LoadFromStream(stream);
        ASSERT_NE(doc.RootElement(), nullptr) << step;
        EXPECT_EQ(doc.RootElement()->GetValue(), "čšř\r\n\U0001F600ž") << step;
    }
}

// --- what is written back -----------------------------------------------------------------

TEST(XmlLoad, AttributesWithOddSpacingAndQuotes)
{
    // The attributes use two blanks before the first, a line break and tab between the first two,
    // single quotes, and entity references for quotes inside values.
    Loaded l("<?xml version=\"1.0\"?><a  x = \"1\"\n\ty='2' z=\"a&quot;b\" w='it&apos;s'>v</a>");
    TXmlNode* a = l.doc.RootElement();
    ASSERT_EQ(a->AttributeCount(), 4);
    EXPECT_EQ(a->AttributeNameAt(0), "x");
    EXPECT_EQ(a->AttributeValueNamed("x"), "1");
    EXPECT_EQ(a->AttributeValueNamed("y"), "2");
    EXPECT_EQ(a->AttributeValueNamed("z"), "a\"b");
    EXPECT_EQ(a->AttributeValueNamed("w"), "it's");
    // Attribute 1 is y; its value node records the single quotes so that writing repeats them.
    EXPECT_EQ(a->AttributeAt(1)->ValueNode()->QuoteStyle(), qsSingle);
    EXPECT_EQ(a->GetValue(), "v");
    // Four attribute nodes plus the two blank runs that are not a single space: the two blanks
    // before x and the line break with tab before y.
    EXPECT_EQ(a->DirectNodeCount(), 6) << "two runs of blanks kept between the attributes";
    EXPECT_EQ(l.Messages(dlHint), (std::vector<std::string>{"hint: non-default chardata at line 0 (pos 26)",
                                                             "hint: non-default chardata at line 1 (pos 35)"}));
    // Blanks around "=" are not kept; those between attributes are.
    EXPECT_EQ(l.doc.WriteToText(),
              "<?xml version=\"1.0\"?>\r\n<a  x=\"1\"\r\n\ty='2' z=\"a&quot;b\" w='it&apos;s'>v</a>");
}

TEST(XmlLoad, DocumentTypeCommentCDataAndInstructionAreSavedBackIdentically)
{
    const std::string source = "<?xml version=\"1.0\"?>\r\n"
                               "<!DOCTYPE note PUBLIC \"-//K//DTD Note//CS\" 'note.dtd' [\r\n"
                               "  <!ELEMENT note (#PCDATA)>\r\n"
                               "  <!ATTLIST note id CDATA #REQUIRED>\r\n"
                               "  <!ENTITY autor \"Jan Novák\">\r\n"
                               "  <!NOTATION gif SYSTEM \"image/gif\">\r\n"
                               "  <!ENTITY logo SYSTEM \"logo.gif\" NDATA gif>\r\n"
                               "  <!ENTITY % cast 'x'>\r\n"
                               "  <!-- v podmnožině -->\r\n"
                               "]>\r\n"
                               "<?xml-stylesheet type=\"text/xsl\" href=\"a.xsl\"?>\r\n"
                               "<!-- komentář -->\r\n"
                               "<note id=\"1\"><![CDATA[<b> & </b>]]><?zpracuj data?></note>\r\n";
    Loaded l(source);
    // gtest evaluates the streamed text only when the check fails, so front() is reached only when
    // there is a warning to show.
    EXPECT_TRUE(l.Messages(dlWarn).empty()) << l.Messages(dlWarn).front();
    // The document type is found by kind among the top nodes. Its external ID, public literal and
    // system literal are nodes of their own, and the system literal keeps its single quotes.
    auto* docType = static_cast<TxDocType*>(l.doc.TopNodes().FindFirstOfKind(xeDocType));
    ASSERT_NE(docType, nullptr);
    EXPECT_EQ(docType->GetName(), "note");
    EXPECT_EQ(docType->ExternalId()->RawValue(), "PUBLIC");
    EXPECT_EQ(docType->PublicLiteral()->GetValue(), "-//K//DTD Note//CS");
    EXPECT_EQ(docType->SystemLiteral()->QuoteStyle(), qsSingle);
    TXmlNode* element = docType->FirstNodeOfKind(xeDtdElement);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->GetName(), "note");
    EXPECT_EQ(element->GetValue(), "(#PCDATA)");
    // The first entity declaration is "autor", and its quoted replacement text is its first node.
    TXmlNode* entity = docType->FirstNodeOfKind(xeDtdEntity);
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(entity->NodeAt(0)->NodeKind(), xeQuotedText);
    EXPECT_EQ(entity->NodeAt(0)->GetValue(), "Jan Novák");

    TXmlNode* note = l.doc.RootElement();
    EXPECT_EQ(note->GetValue(), "<b> & </b>") << "the CDATA section is the value";
    // An element lists its direct nodes, here the id attribute, before its content.
    // DirectNodeCount() therefore indexes the CDATA section, and the next index the processing
    // instruction.
    EXPECT_EQ(note->NodeAt(note->DirectNodeCount() + 1)->GetValue(), "zpracuj data");
    // The internal subset, the parameter and NDATA entities, the stylesheet instruction and both
    // comments must all be written back byte for byte.
    EXPECT_EQ(l.doc.WriteToText(), source);
}

TEST(XmlLoad, DeclarationCommentsAndLayouts)
{
    // Blanks before the declaration, LF line ends, blanks inside the root and text after it, read
    // first in the preserve layout and then in the compact one.
    const std::string source = "  <?xml version=\"1.0\"?>\n<!-- a -->\n<r> <b>t</b> </r>\n text \n";
    Loaded preserve(source);
    // Blanks before the declaration, the declaration (its line break with it),
    // the comment, the line break, the root, and the text after it.
    ASSERT_EQ(preserve.doc.TopNodeCount(), 6);
    // The leading blanks make the first top node text, so the declaration is second.
    EXPECT_EQ(preserve.Top(0)->NodeKind(), xeCharData);
    EXPECT_EQ(preserve.Top(2)->NodeKind(), xeComment);
    EXPECT_EQ(static_cast<TxCharData*>(preserve.Top(5))->RawValue(), "\n text \n");
    // Preserve keeps the single spaces around b as nodes.
    EXPECT_EQ(preserve.doc.RootElement()->NodeCount(), 3) << "whitespace, b, whitespace";

    Loaded compact;
    // The options are set before LoadFromText so that they apply to this parse.
    compact.doc.SetLayout(xlCompact);
    compact.doc.SetDropCommentsOnParse(true);
    int created = 0, parsed = 0;
    // Both handlers count comments; each must fire once for the top-level comment even though it
    // is then removed.
    compact.doc.OnNodeCreated = [&](core::TObject*, TXmlNode* node) { created += node->NodeKind() == xeComment; };
    compact.doc.OnNodeParsed = [&](core::TObject*, TXmlNode* node) { parsed += node->NodeKind() == xeComment; };
    compact.doc.LoadFromText(source);
    ASSERT_EQ(compact.doc.TopNodeCount(), 3) << "declaration, root, the trimmed text";
    // Compact layout trims the text after the root to "text" and drops the line-break nodes,
    // leaving three top nodes.
    EXPECT_EQ(static_cast<TxCharData*>(compact.Top(2))->RawValue(), "text");
    EXPECT_EQ(compact.doc.RootElement()->NodeCount(), 1);
    EXPECT_EQ(created, 1);
    EXPECT_EQ(parsed, 1) << "both events fire before the comment goes";
    EXPECT_EQ(compact.Messages(dlInfo).back(), "info: option DropCommentsOnParse is true, deleting comment");

    Loaded inner;
    inner.doc.SetDropCommentsOnParse(true);
    // Dropping applies only at the top level: the comment inside the root is kept, as its
    // NodeAt(0) shows.
    inner.doc.LoadFromText("<?xml version=\"1.0\"?><r><!-- stays --></r>");
    EXPECT_EQ(inner.doc.RootElement()->NodeAt(0)->NodeKind(), xeComment);
}

TEST(XmlLoad, SelfClosedAndEmptyPairsKeepTheirForm)
{
    Loaded l("<?xml version=\"1.0\"?><r><e/><e></e><e a=\"1\" /></r>");
    TXmlNode* r = l.doc.RootElement();
    // Each element records how it was closed: <e/> as self-closing and <e></e> as a full pair.
    EXPECT_EQ(static_cast<TxContainerNode*>(r->ElementAt(0))->NodeClosingStyle(), csSelfClosing);
    EXPECT_EQ(static_cast<TxContainerNode*>(r->ElementAt(1))->NodeClosingStyle(), csFull);
    // csUnspecified writes each element in the form it was read; csSelfClosing below turns the
    // empty pair into <e/> as well.
    l.doc.SetEmptyElementStyle(csUnspecified);
    // A single space is the separator that writing puts back itself.
    EXPECT_EQ(l.doc.WriteToUtf8Text(), "<?xml version=\"1.0\"?>\r\n<r><e/><e></e><e a=\"1\"/></r>");
    l.doc.SetEmptyElementStyle(csSelfClosing);
    EXPECT_EQ(l.doc.WriteToUtf8Text(), "<?xml version=\"1.0\"?>\r\n<r><e/><e/><e a=\"1\"/></r>");
}

// --- diagnostics ------------------------------------------------------------------------------

TEST(XmlLoad, DiagnosticsOfAMismatchedEndTag)
{
    // b is never closed before a's end tag, so the parser reports the mismatch, and the stream
    // then ends with a still open.
    Loaded l("<a><b></a>");
    EXPECT_EQ(l.Messages(), (std::vector<std::string>{
                                "warn: unknown encoding",
                                "warn: begin and end tag mismatch: \"b\" and \"a\" at line 0 (pos 10)",
                                "fail: stream terminated prematurely at pos 10",
                            }));
    ASSERT_EQ(l.heard.size(), 3u);
    TXmlNode* a = l.doc.RootElement();
    ASSERT_NE(a, nullptr);
    TXmlNode* b = a->NodeAt(0);
    ASSERT_NE(b, nullptr);
    // The first message comes from the parser itself, the mismatch from b, the node that met the
    // wrong end tag, and the premature end from a, the element left open.
    EXPECT_EQ(l.heard[0].senderClass, "TxXmlParser");
    EXPECT_EQ(l.heard[1].sender, b);
    EXPECT_EQ(l.heard[2].sender, a);
    // The tree stays as read: b, being empty, is written self-closed inside a.
    EXPECT_EQ(l.doc.WriteToUtf8Text(), "<a><b/></a>") << "the tree read is kept";

    Loaded repaired;
    // With repair on, the same text closes b and lets a take the end tag, so there is no failure,
    // only a hint and a level warning.
    repaired.doc.SetRepairStructure(true);
    repaired.doc.LoadFromText("<a><b></a>");
    EXPECT_EQ(repaired.Messages(),
              (std::vector<std::string>{
                  "warn: unknown encoding",
                  "warn: begin and end tag mismatch: \"b\" and \"a\" at line 0 (pos 10)",
                  "hint: parent0 = \"a\", this endtag = \"a\": maybe \"b\" should be closed",
                  "warn: level mismatch between subnode \"b\" and endnode \"a\" at line 0 (pos 10)",
              }));
    // After loading, RepairNames gives nullptr.
    EXPECT_EQ(repaired.doc.RepairNames(), nullptr) << "only during the parse";
}

TEST(XmlLoad, MessagesClimbTheOwnerChain)
{
    std::vector<Heard> heard;
    // An owner whose OnDebugMessage handler receives the messages raised by the document and its
    // nodes, each with sender, level, text and the sender's class name.
    TDebugComponent form(nullptr);
    form.OnDebugMessage = [&](core::TObject* sender, TxDebugLevel level, const std::string& message) {
        heard.push_back({sender, level, message, sender->ClassName()});
    };
    auto* doc = new TXmlDocument(&form);
    // The quoted 'y' with no name in front is the illegal quote, and the unfinished "</a" ends the
    // stream early.
    doc->LoadFromText("<?xml version=\"1.0\"?><a><b x='1' 'y'/></a");
    ASSERT_GE(heard.size(), 3u);
    // The text reaches the handler without a level prefix; the level arrives separately, as the
    // check on heard[1] shows.
    EXPECT_EQ(heard[0].message, "declaration with encoding \"\" and codepage 65001");
    EXPECT_EQ(heard[0].sender, doc);
    EXPECT_EQ(heard[1].message, "illegal quote at pos 34");
    // The sender is b, the first node under a, because the stray quote is in b's attribute list.
    EXPECT_EQ(heard[1].sender, doc->RootElement()->NodeAt(0)) << "the node that found it";
    EXPECT_EQ(heard[1].level, dlWarn);

    // A document owned by an ordinary component: nobody listens, nothing breaks.
    core::TComponent plain(nullptr);
    // With an ordinary TComponent owner there is no handler to receive messages, and loading the
    // faulty text still yields the tree.
    auto* quiet = new TXmlDocument(&plain);
    quiet->LoadFromText("<a><b></a>");
    EXPECT_EQ(quiet->RootElement()->GetName(), "a");
}

TEST(XmlLoad, EveryWholeDocumentLoadsHoweverShort)
{
    struct Row {
        std::string bytes;
        const char* root; // nullptr: no element is read
        std::vector<std::string> messages;
    };
    // Minimal documents with and without marks and declarations, empty input, a mark alone, an
    // unclosed root, and a UTF-32 mark that fails as unsupported.
    const Row rows[] = {
        {"<a/>", "a", {"warn: unknown encoding"}},
        {"<a></a>", "a", {"warn: unknown encoding"}},
        {"<a>x</a>", "a", {"warn: unknown encoding"}},
        {"\xEF\xBB\xBF<a/>", "a", {"info: BOM with encoding utf-8"}},
        {std::string("\xFF\xFE<\0a\0/\0>\0", 10), "a", {"info: BOM with encoding utf-16"}},
        {std::string("\xFE\xFF\0<\0a\0/\0>", 10), "a", {"info: BOM with encoding unicodeFFFE"}},
        {"<?xml version=\"1.0\"?><a/>", "a", {"info: declaration with encoding \"\" and codepage 65001"}},
        {"", nullptr, {"warn: stream terminated prematurely at pos 0"}},
        {"\xEF\xBB\xBF", nullptr,
         {"info: BOM with encoding utf-8", "warn: stream terminated prematurely at pos 0"}},
        {"\xFF\xFE", nullptr, {"info: BOM with encoding utf-16", "warn: stream terminated prematurely at pos 0"}},
        {"<a>", "a", {"warn: unknown encoding", "fail: stream terminated prematurely at pos 3"}},
        {std::string("\x00\x00\xFE\xFF\x00\x00\x00<\x00\x00\x00a", 12), nullptr,
         {"fail: unsupported encoding (utf-32BE)"}},
    };
    for (const Row& row : rows) {
        // Read from a string, and a byte at a time.
        for (std::int64_t step : {std::int64_t(256), std::int64_t(1)}) {
            SCOPED_TRACE(row.bytes + ", " + std::to_string(step) + " at a time");
            TricklingStream stream(row.bytes, step);
            Loaded l;
            l.doc.LoadFromStream(stream);
            const TxElement* root = l.doc.RootElement();
            EXPECT_EQ(root != nullptr ? root->GetName() : "(none)", row.root != nullptr ? row.root : "(none)");
            EXPECT_EQ(l.Messages(), row.messages);
        }
    }
}

TEST(XmlLoad, TopLevelEndTagOrIllegalTagEndsTheParse)
{
    // A stray end tag at the top level stops the parse: only the declaration and a are kept, and
    // the b after it is never read.
    Loaded end("<?xml version=\"1.0\"?><a/></a><b/>");
    EXPECT_EQ(end.doc.TopNodeCount(), 2);
    EXPECT_EQ(end.Messages(dlWarn), (std::vector<std::string>{"warn: unsupported tag (\"EndTag\") at pos 27"}));

    // "<!x" is no known markup; the parser fails on it and the top level ends there, again leaving
    // two nodes.
    Loaded illegal("<?xml version=\"1.0\"?><a/><!x><b/>");
    EXPECT_EQ(illegal.doc.TopNodeCount(), 2);
    EXPECT_EQ(illegal.Messages(dlWarn), (std::vector<std::string>{"fail: illegal tag (\"x\") at pos 28",
                                                                  "warn: illegal tag (\"<\") at pos 28"}));

    // A document type inside an element is reported as illegal at that point.
    Loaded nested("<?xml version=\"1.0\"?><a><!DOCTYPE x></a>");
    EXPECT_EQ(nested.Messages(dlWarn).front(), "warn: illegal tag (\"DocType\") at pos 33");
}

TEST(XmlLoad, EventsAndAbort)
{
    Loaded l;
    std::vector<std::string> events;
    std::vector<std::int64_t> progress;
    // Records each node as it is created; the sender must be the document itself.
    l.doc.OnNodeCreated = [&](core::TObject* sender, TXmlNode* node) {
        EXPECT_EQ(sender, &l.doc);
        events.push_back("created " + node->GetName());
    };
    // Setting AbortParsing from this handler, once the element named stop is complete, ends the
    // parse.
    l.doc.OnNodeParsed = [&](core::TObject*, TXmlNode* node) {
        events.push_back("parsed " + node->GetName());
        if (node->GetName() == "stop")
            l.doc.SetAbortParsing(true);
    };
    l.doc.OnLoadProgress = [&](core::TObject*, std::int64_t position) { progress.push_back(position); };
    const std::string text = "<?xml version=\"1.0\"?><r a=\"1\">t<stop/><after/></r><late/>";
    l.doc.LoadFromText(text);
    // Attributes appear with an empty name when created and with their name once parsed, and text
    // is named CharData. The list ends with r parsed; nothing after stop is created.
    EXPECT_EQ(events, (std::vector<std::string>{"created xml", "created ", "parsed version", "parsed xml",
                                                "created r", "created ", "parsed a", "created CharData",
                                                "parsed CharData", "created stop", "parsed stop", "parsed r"}));
    // Only stop is under r: after and late are never read.
    EXPECT_EQ(l.doc.RootElement()->ElementCount(), 1) << "nothing after the node that aborted";
    EXPECT_EQ(l.doc.TopNodeCount(), 2);
    // The last progress report still gives the full text length, even though the parse was cut
    // short.
    EXPECT_EQ(progress.back(), static_cast<std::int64_t>(text.size()));

    l.doc.LoadFromText(text);
    // Loading again with the handler in place aborts again, so the flag ends set.
    EXPECT_TRUE(l.doc.AbortParsing()) << "set again by the handler";
    l.doc.OnNodeParsed = nullptr;
    l.doc.LoadFromText(text);
    // With no handler, the flag left from the previous load is cleared when parsing starts, and
    // the whole text, late included, is read: three top nodes.
    EXPECT_FALSE(l.doc.AbortParsing()) << "cleared when a parse starts";
    EXPECT_EQ(l.doc.TopNodeCount(), 3);
}

// --- repair -----------------------------------------------------------------------------------

TEST(XmlLoad, RepairMovesTheContentOfUnclosedElementsOnly)
{
    Loaded l;
    l.doc.SetRepairStructure(true);
    // The first i is never closed; the second one is, and keeps its text.
    l.doc.LoadFromText("<?xml version=\"1.0\"?><r><p><i>one</p><p><i>two</i></p></r>");
    EXPECT_EQ(l.Messages().back(), "info: correctly closed node \"i\" at pos 0");
    EXPECT_EQ(l.doc.WriteToUtf8Text(), "<?xml version=\"1.0\"?>\r\n<r><p><i/>one</p><p><i>two</i></p></r>");

    // An element moved up past a parent whose end tag never came.
    Loaded moved;
    moved.doc.SetRepairStructure(true);
    // Neither b nor c is closed before </a>. b becomes empty, and x, c and y move up to a, with c
    // empty as well.
    moved.doc.LoadFromText("<?xml version=\"1.0\"?><r><a><b>x<c>y</a><d/></r>");
    EXPECT_EQ(moved.doc.WriteToUtf8Text(), "<?xml version=\"1.0\"?>\r\n<r><a><b/>x<c/>y</a><d/></r>");
    const std::vector<std::string> messages = moved.Messages();
    EXPECT_NE(std::find(messages.begin(), messages.end(),
                        "info: moving node \"c\" from parent \"b\" to grandparent \"a\""),
              messages.end());
}

TEST(XmlLoad, RepairOfAnUnclosedTopLevelElement)
{
    Loaded l;
    l.doc.SetRepairStructure(true);
    // "</>" names no element, and a is top-level and unclosed. Repair closes a empty, and its text
    // and b follow it at the top level, then c.
    l.doc.LoadFromText("<?xml version=\"1.0\"?><a>text<b/></><c/>");
    // The top-level a is the one to close: its content follows it at the top level.
    EXPECT_EQ(l.doc.WriteToUtf8Text(), "<?xml version=\"1.0\"?>\r\n<a/>text<b/><c/>");
    // Top nodes: declaration, a, the text, b and c.
    EXPECT_EQ(l.doc.TopNodeCount(), 5);
    // The moved text has no parent now that it sits among the top nodes.
    EXPECT_EQ(l.Top(2)->Parent(), nullptr);
}

TEST(XmlLoad, RepairReadsUnquotedValues)
{
    Loaded l;
    l.doc.SetRepairStructure(true);
    // In repair mode an unquoted value is read up to the blank, and y is read quoted as usual.
    l.doc.LoadFromText("<?xml version=\"1.0\"?><a x=b y=\"c\"/>");
    EXPECT_EQ(l.doc.RootElement()->AttributeValueNamed("x"), "b");
    EXPECT_EQ(l.doc.RootElement()->AttributeValueNamed("y"), "c");

    // Without repair the unquoted value is rejected with a warning, and x stays empty.
    Loaded strict("<?xml version=\"1.0\"?><a x=b y=\"c\"/>");
    EXPECT_EQ(strict.doc.RootElement()->AttributeValueNamed("x"), "");
    EXPECT_EQ(strict.Messages(dlWarn).front(), "warn: quote char expected at pos 27");
}

// --- mends and limits -------------------------------------------------------------------------

TEST(XmlLoad, NestingAsDeepAsTheWriterGoesIsReadBack)
{
    // The writer, copying, searching and the binary form handle a million
    // levels; the parser reads every one of them back, in every layout (the
    // readable one indents each level, so its text grows with the square).
    for (const TxXmlLayout layout : {xlCompact, xlReadable, xlPreserve}) {
        // The readable layout indents each level, so 3000 levels already mean about 9 million
        // indent units over the opening and closing lines (twice 0 + 1 + ... + 2999). The other
        // layouts take a million levels.
        const int kDepth = layout == xlReadable ? 3000 : 1000000;
        auto built = std::make_unique<TXmlDocument>(nullptr, true, false, true, "d");
        TXmlNode* node = built->RootElement();
        // Each ChildAdd returns the new child, and the loop descends into it, so the chain is
        // built without recursion.
        for (int i = 1; i < kDepth; ++i)
            node = node->ChildAdd("d");
        node->SetValue("x");
        node->AttributeAddNamed("a", "1");
        built->SetLayout(layout);
        const std::string text = built->WriteToUtf8Text();
        // An element after the deep tree checks that the parser climbs back out of the deepest
        // level and goes on reading.
        Loaded l(text + "<after/>");
        EXPECT_EQ(l.Messages(dlWarn), std::vector<std::string>{}) << int(layout);
        int levels = 0;
        TXmlNode* deepest = nullptr;
        // Follows the first child element down, counting levels; the last one reached must hold
        // the value and attribute set before writing.
        for (TXmlNode* n = l.doc.RootElement(); n != nullptr; n = n->ElementAt(0)) {
            deepest = n;
            ++levels;
        }
        EXPECT_EQ(levels, kDepth) << int(layout);
        ASSERT_NE(deepest, nullptr);
        EXPECT_EQ(deepest->GetValue(), "x");
        EXPECT_EQ(deepest->AttributeValueNamed("a"), "1");
        // Depth counts from the root at 0, so the deepest of kDepth levels is at kDepth - 1.
        EXPECT_EQ(deepest->TreeDepth(), kDepth - 1);
        EXPECT_EQ(l.doc.TopNodes().Last()->GetName(), "after") << "what follows the deep tree is read too";
        // The appended element is removed so that writing must reproduce the text exactly as the
        // writer made it.
        l.doc.TopNodes().Delete(l.doc.TopNodeCount() - 1);
        EXPECT_EQ(l.doc.WriteToUtf8Text(), text) << int(layout);
    }
}

TEST(XmlLoad, DeepNestingReportsThePlaceAtTheBottom)
{
    constexpr int kDepth = 200000;
    std::string text = "<?xml version=\"1.0\"?>\n";
    for (int i = 0; i < kDepth; ++i)
        text += "<d>\n";
    // The mismatch is reported at the end of "</x>", four bytes past the text built so far.
    const std::size_t bottom = text.size() + 4;
    text += "</x>";
    Loaded l(text);
    const std::vector<std::string> warnings = l.Messages(dlWarn);
    ASSERT_FALSE(warnings.empty());
    EXPECT_EQ(warnings.front(), "warn: begin and end tag mismatch: \"d\" and \"x\" at line " +
                                    std::to_string(kDepth + 1) + " (pos " + std::to_string(bottom) + ")");
    int levels = 0;
    for (TXmlNode* n = l.doc.RootElement(); n != nullptr; n = n->ElementAt(0))
        ++levels;
    // Every level read before the error is kept, however deep.
    EXPECT_EQ(levels, kDepth) << "every level read is kept";
}

TEST(XmlLoad, ReferencesToNoCharacterStayAsWritten)
{
    // &#0;, the lone surrogate &#xD800; and &#x110000;, which lies above the Unicode range, name
    // no character; &#65; does.
    Loaded l("<?xml version=\"1.0\"?><a v=\"&#0;\">&#xD800;&#65;&#x110000;</a>");
    EXPECT_EQ(l.Messages(dlWarn),
              (std::vector<std::string>{
                  "warn: character reference \"&#0;\" names no character, kept as written at pos 32",
                  "warn: character reference \"&#xD800;\" names no character, kept as written at pos 57",
                  "warn: character reference \"&#x110000;\" names no character, kept as written at pos 57",
              }));
    EXPECT_EQ(l.doc.RootElement()->AttributeValueNamed("v"), "&#0;");
    // Each reference that names no character stays in the value as written, next to the decoded A.
    EXPECT_EQ(l.doc.RootElement()->GetValue(), "&#xD800;A&#x110000;");
    // UnescapeText keeps such references as well, in decimal and in hex form alike.
    EXPECT_EQ(UnescapeText("&#0;&#x00;"), "&#0;&#x00;");
    // Writing gives the source text unchanged, &#65; included.
    EXPECT_EQ(l.doc.WriteToUtf8Text(), "<?xml version=\"1.0\"?>\r\n<a v=\"&#0;\">&#xD800;&#65;&#x110000;</a>");
}

TEST(XmlLoad, MalformedInputNeverCrashesAndKeepsWhatWasRead)
{
    // The input is cut in the middle of a value. The element, its attribute and the partial text
    // are kept, and the failure is at position 42, the length of the text (21 + 6 + 13 + 2).
    Loaded truncated("<?xml version=\"1.0\"?><root><item id=\"1\">va");
    TXmlNode* item = truncated.doc.RootElement()->ElementAt(0);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetValue(), "va");
    EXPECT_EQ(item->AttributeValueNamed("id"), "1");
    EXPECT_EQ(truncated.Messages(dlFail).front(), "fail: stream terminated prematurely at pos 42");

    Loaded mismatched("<?xml version=\"1.0\"?><a><b>x</c></a><d/>");
    // The end tag naming c closes b, and the rest is read normally.
    EXPECT_EQ(mismatched.doc.WriteToUtf8Text(), "<?xml version=\"1.0\"?>\r\n<a><b>x</b></a><d/>");

    // Each fragment stops inside some construct. It is loaded after a declaration and again after
    // blanks, and each load and the write that follows must return normally.
    for (const char* text : {"<", "<!", "<!-", "<?", "<a", "<a ", "<a b", "<a b=", "<a b='", "</", "<![CDATA[x",
                             "<!DOCTYPE", "<!DOCTYPE x [", "<!DOCTYPE x [<!ENTITY", "<!DOCTYPE x PUBLIC",
                             "<?xml version='1.0' encoding='windows-1250'", "<a>&#", "]]>", "<a/><!-- x"}) {
        TXmlDocument doc(nullptr);
        doc.LoadFromText(std::string("<?xml version=\"1.0\"?>") + text);
        doc.WriteToText();
        doc.LoadFromText(std::string("     ") + text);
        doc.WriteToText();
    }

    // Garbage, and garbage that looks a little like markup.
    std::mt19937 random(2009);
    const std::string alphabet = "<>/!?-[]'\"= \r\nabxCDATA&#;\x00\xC5\xBE\xFF\xFE";
    for (int round = 0; round < 300; ++round) {
        std::string bytes(static_cast<std::size_t>(random() % 600), '\0');
        for (char& c : bytes)
            c = round % 2 ? static_cast<char>(random()) : alphabet[random() % alphabet.size()];
        // Every third round starts inside a root element after a declaration, and every fourth
        // round runs with repair on.
        if (round % 3 == 0)
            bytes = "<?xml version=\"1.0\"?><r>" + bytes;
        Loaded l;
        l.doc.SetRepairStructure(round % 4 == 0);
        EXPECT_NO_THROW(l.doc.LoadFromText(bytes));
        EXPECT_NO_THROW(l.doc.WriteToText());
    }
}

TEST(XmlLoad, LoadingReplacesTheContentAndTheSymbols)
{
    TXmlDocument doc(nullptr, true, false, true, "old");
    doc.LoadFromText("<?xml version=\"1.0\"?><new>v</new>");
    EXPECT_EQ(doc.TopNodeCount(), 2);
    EXPECT_EQ(doc.RootElement()->GetName(), "new");
    // The four symbols are the attribute name version, its value 1.0, the name new and the text v;
    // nothing of "old" remains.
    EXPECT_EQ(doc.SymbolTable().SymbolCount(), 4) << "version, 1.0, new, v, and nothing of the old";
}

TEST(XmlLoad, RecurringAndUniqueTextsOfEveryLengthShareTheirSymbols)
{
    // Short and long texts, each recurring or not: a text read again gets the
    // ID it got the first time, and the table holds each text once.
    const std::vector<std::string> recurring = {"7", "Praha", "Matice M6 &amp; podložka s dlouhým názvem",
                                                std::string(300, 'x'), "Šroub M6×20 pozinkovaný"};
    std::string text = "<r>";
    // Element i takes recurring[i % 5] as its attribute value. Odd i hold recurring[(i / 2) % 5]
    // as text and even i a text containing i, which makes 1500 unique texts.
    for (int i = 0; i < 3000; ++i) {
        text += "<e a=\"" + recurring[static_cast<std::size_t>(i) % recurring.size()] + "\">";
        text += i % 2 == 0 ? "jedinečný text číslo " + std::to_string(i) + " a ještě kus navíc"
                           : recurring[static_cast<std::size_t>(i / 2) % recurring.size()];
        text += "</e>";
    }
    text += "</r>";
    TXmlDocument doc(nullptr);
    doc.LoadFromText(text);
    TxElement* root = doc.RootElement();
    ASSERT_EQ(root->ElementCount(), 3000);
    std::vector<std::int32_t> ids(recurring.size(), 0);
    for (int i = 0; i < 3000; ++i) {
        const TXmlNode* e = root->ElementAt(i);
        const std::size_t k = static_cast<std::size_t>(i) % recurring.size();
        // Interning a text already in the table returns its existing ID. The recurring texts are
        // looked up as they stand in the markup, entity reference included, and must match the
        // attribute's ID.
        const std::int32_t id = doc.SymbolTable().Intern(recurring[k]);
        EXPECT_EQ(e->AttributeAt(0)->ValueId(), id) << i;
        // The first ID seen for each recurring text is recorded, and every later element with that
        // text must give the same one.
        if (ids[k] == 0)
            ids[k] = id;
        EXPECT_EQ(id, ids[k]);
    }
    // The names r, e, a; 5 recurring texts; 1500 unique ones.
    EXPECT_EQ(doc.SymbolTable().SymbolCount(), 3 + 5 + 1500);
    // Sharing symbols must not change what is written: the text comes back byte for byte.
    EXPECT_EQ(doc.WriteToUtf8Text(), text);
}
