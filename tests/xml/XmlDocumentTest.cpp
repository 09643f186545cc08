/*
 * Exercises TXmlDocument from construction to output: the top nodes the constructor flags create,
 * the default settings, the text that each layout, line-break style and encoding produces, the
 * node kinds that may stand at the top or inside a document type, and saving to streams and files.
 * Sample gives several tests a small ready tree and records every debug message as "level: text",
 * so a test can check warnings apart from info lines. The later tests load text with the parser
 * and check that nodes taken out of a parsed tree, or mixed with nodes built in code, are kept and
 * freed whether the document reloads or is destroyed first.
 */
#include "xml/XmlDocument.h"

#include "platform/core/Exceptions.h"
#include "platform/core/FilerError.h"
#include "platform/core/Streams.h"

#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace xml;

namespace {

// The declaration a document writes when made with the declaration flag; many expected outputs
// begin with it.
const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";

// A declaration, "root" with a="x", and an empty b.
struct Sample {
    // The constructor flags ask, in order, for a declaration, a document type and a root element,
    // as ConstructionAndReset shows; here the document type is left out.
    TXmlDocument doc{nullptr, true, false, true, "root"};
    std::vector<std::string> heard;
    Sample()
    {
        doc.RootElement()->AttributeAddNamed("a", "x");
        doc.RootElement()->ChildAdd("b");
        // Each message is stored as the level's name, a colon and the text, the form that Warnings
        // filters on.
        doc.OnDebugMessage = [this](core::TObject*, TxDebugLevel level, const std::string& text) {
            heard.push_back(std::string(DebugLevelNames[level]) + ": " + text);
        };
    }
    std::vector<std::string> Warnings() const
    {
        std::vector<std::string> out;
        // rfind at position 0 is a prefix test: lines starting with "info" are dropped and warn
        // and fail lines remain.
        for (const std::string& h : heard)
            if (h.rfind("info", 0) != 0)
                out.push_back(h);
        return out;
    }
};

class TempFolder : public ::testing::Test {
protected:
    testsupport::TestFolder folder{"xml"};
    // dir refers into folder, and members are initialized in the order they are declared, so
    // folder must come first or dir would bind to an object not yet built.
    const std::filesystem::path& dir = folder.Path();
    std::vector<std::string> Entries() const { return folder.Entries(); }
};

} // namespace

TEST(XmlDocument, ConstructionAndReset)
{
    // With only the owner given, the document holds just an unnamed root element.
    TXmlDocument plain(nullptr);
    EXPECT_EQ(plain.TopNodeCount(), 1);
    ASSERT_NE(plain.RootElement(), nullptr);
    EXPECT_EQ(plain.RootElement()->GetName(), "");
    EXPECT_EQ(plain.TopNodes().First(), plain.RootElement());

    // All three flags set: the declaration, a DOCTYPE named like the root, and the root, in that
    // order.
    TXmlDocument full(nullptr, true, true, true, "Podani");
    ASSERT_EQ(full.TopNodeCount(), 3);
    auto* declaration = static_cast<TxDeclaration*>(full.TopNodes().ItemAt(0));
    EXPECT_EQ(declaration->NodeKind(), xeDeclaration);
    EXPECT_EQ(declaration->AttributeValueNamed("version"), "1.0");
    EXPECT_EQ(declaration->DeclarationEncoding(), "utf-8");
    EXPECT_EQ(declaration->DirectNodeCount(), 2);
    auto* docType = static_cast<TxDocType*>(full.TopNodes().ItemAt(1));
    EXPECT_EQ(docType->GetName(), "Podani");
    EXPECT_EQ(docType->ExternalId()->GetValue(), "SYSTEM");
    EXPECT_EQ(full.RootElement()->GetName(), "Podani");
    EXPECT_EQ(full.FirstDeclaration(), declaration);
    // ContainerAt counts the three top containers from 0, and index 3 is past the end, so it
    // yields nullptr.
    EXPECT_EQ(full.ContainerCount(), 3);
    EXPECT_EQ(full.ContainerAt(2), full.RootElement());
    EXPECT_EQ(full.ContainerAt(3), nullptr);

    full.RootElement()->ChildAdd("child");
    // With the document type switched off, ResetDocument rebuilds only the declaration and an
    // empty root, so the child added above is gone.
    full.SetDefaultDocType(false);
    full.ResetDocument();
    EXPECT_EQ(full.TopNodeCount(), 2);
    EXPECT_EQ(full.RootElement()->NodeCount(), 0);
    EXPECT_EQ(full.SymbolTable().SymbolCount(), 5) << "the symbols went with the old nodes";

    // ResetWithDeclaration puts a declaration first even though the document was made without one.
    plain.ResetWithDeclaration();
    EXPECT_TRUE(plain.DefaultDeclaration());
    EXPECT_EQ(plain.TopNodes().First()->NodeKind(), xeDeclaration);
    TXmlDocument bare(nullptr, false, false, false, "");
    EXPECT_EQ(bare.TopNodeCount(), 0);
    // ForceDeclaration creates a declaration only when none exists; the second call returns the
    // same node and the count stays at one.
    TxDeclaration* forced = bare.ForceDeclaration();
    EXPECT_EQ(bare.ForceDeclaration(), forced);
    EXPECT_EQ(bare.TopNodeCount(), 1);
}

TEST(XmlDocument, SettingsHaveTheirDefaults)
{
    TXmlDocument doc(nullptr);
    EXPECT_EQ(doc.SelfCloseText(), "/>");
    EXPECT_FALSE(doc.DropCommentsOnParse());
    EXPECT_EQ(doc.LineBreakStyle(), lbCRLF);
    EXPECT_TRUE(doc.FloatExponentAllowed());
    EXPECT_EQ(doc.FloatDigits(), 6);
    EXPECT_EQ(doc.TextCodePage(), 0);
    EXPECT_EQ(doc.TextEncoding(), seUtf8);
    EXPECT_FALSE(doc.RepairStructure());
    EXPECT_EQ(doc.IndentText(), "\t");
    EXPECT_EQ(doc.EmptyElementStyle(), csSelfClosing);
    EXPECT_FALSE(doc.RootRequired());
    EXPECT_EQ(doc.SecondFractionDigits(), 0);
    EXPECT_EQ(doc.Layout(), xlPreserve);
    EXPECT_FALSE(doc.UseLocalTimeZone());
    EXPECT_TRUE(doc.StoreDefaults());
    EXPECT_EQ(doc.RepairNames(), nullptr);
    // ApplyDefaults undoes a changed setting, shown here on Layout.
    doc.SetLayout(xlReadable);
    doc.ApplyDefaults();
    EXPECT_EQ(doc.Layout(), xlPreserve);
}

TEST(XmlDocument, ReadableAndCompactLayouts)
{
    Sample s;
    s.doc.SetLayout(xlReadable);
    // Readable layout puts each element on its own line, indents it by its depth with IndentText,
    // and ends with a line break.
    EXPECT_EQ(s.doc.WriteToText(), kDeclaration + "\r\n<root a=\"x\">\r\n\t<b/>\r\n</root>\r\n");
    s.doc.SetLayout(xlCompact);
    // Compact and preserve layouts still break after the declaration but add no other whitespace
    // and no final break.
    EXPECT_EQ(s.doc.WriteToText(), kDeclaration + "\r\n<root a=\"x\"><b/></root>");
    s.doc.SetLayout(xlPreserve);
    EXPECT_EQ(s.doc.WriteToText(), kDeclaration + "\r\n<root a=\"x\"><b/></root>");
    s.doc.SetLineBreakStyle(lbLF);
    s.doc.SetLayout(xlReadable);
    s.doc.SetIndentText("  ");
    // The LF style and a two-space indent take the place of CRLF and the tab.
    EXPECT_EQ(s.doc.WriteToUtf8Text(), kDeclaration + "\n<root a=\"x\">\n  <b/>\n</root>\n");
    EXPECT_TRUE(s.Warnings().empty());
    // Writing reports the declaration's encoding and the code page 0 as an info message, which
    // Warnings leaves out.
    EXPECT_EQ(s.heard.back(), "info: writing declaration with encoding \"utf-8\" and codepage 0");
}

TEST(XmlDocument, ReadableLayoutOfTextAndNesting)
{
    TXmlDocument doc(nullptr, false, false, true, "r");
    doc.SetLayout(xlReadable);
    TxElement* root = doc.RootElement();
    // The root's own text stays right after its start tag, while the child element and the comment
    // each get a line, one tab deeper per level.
    root->SetValue("v");
    TXmlNode* c = root->ChildAdd("c");
    c->ChildAdd("d")->SetValue("deep");
    c->NodeAdd(new TxComment(&doc));
    static_cast<TxComment*>(c->NodeAt(1))->SetValue("note");
    EXPECT_EQ(doc.WriteToText(), "<r>v\r\n"
                                 "\t<c>\r\n"
                                 "\t\t<d>deep</d>\r\n"
                                 "\t\t<!--note-->\r\n"
                                 "\t</c>\r\n"
                                 "</r>\r\n");
}

TEST(XmlDocument, EscapingInValuesAndAttributes)
{
    TXmlDocument doc(nullptr, false, false, true, "r");
    // The same text goes into the value and into an attribute, and all five characters are escaped
    // in both places.
    doc.RootElement()->SetValue("a<b&c\"d'e>f");
    doc.RootElement()->SetAttributeValue("t", "a<b&c\"d'e>f");
    EXPECT_EQ(doc.WriteToText(),
              "<r t=\"a&lt;b&amp;c&quot;d&apos;e&gt;f\">a&lt;b&amp;c&quot;d&apos;e&gt;f</r>");
    // GetValue returns the text unescaped, as it was set.
    EXPECT_EQ(doc.RootElement()->GetValue(), "a<b&c\"d'e>f");
}

TEST(XmlDocument, Utf16WithByteOrderMarks)
{
    TXmlDocument doc(nullptr, false, false, true, "A");
    doc.SetTextEncoding(seUtf16LE);
    // Ten bytes: the two-byte little-endian mark, then four characters of two bytes each, low byte
    // first.
    EXPECT_EQ(doc.WriteToText(), std::string("\xFF\xFE<\0A\0/\0>\0", 10));
    EXPECT_EQ(doc.ByteOrderMark(), EncodingSignatures[kSignatureUtf16LE]);
    doc.SetTextEncoding(seUtf16BE);
    // Big-endian output puts the high byte first, behind its own mark.
    EXPECT_EQ(doc.WriteToText(), std::string("\xFE\xFF\0<\0A\0/\0>", 10));
    EXPECT_EQ(doc.ByteOrderMark().MarkPresent, 1);
    doc.SetTextEncoding(seUtf8);
    // UTF-8 gets no mark, and ByteOrderMark then reports a length of zero.
    EXPECT_EQ(doc.WriteToText(), "<A/>") << "no mark for UTF-8";
    EXPECT_EQ(doc.ByteOrderMark().Length, 0);
    EXPECT_EQ(doc.ByteOrderMark().Encoding, seUtf8);

    doc.RootElement()->SetValue("Řeka \xF0\x9F\x98\x80");
    // WriteToWideText returns UTF-16 with no mark, and the character outside the basic plane
    // arrives whole.
    EXPECT_EQ(doc.WriteToWideText(), u"<A>Řeka \U0001F600</A>");
    doc.SetTextEncoding(seUtf16LE);
    // Offsets: the mark takes bytes 0-1, "<A>" bytes 2-7, Ř bytes 8-9, and "Řeka " is five
    // characters of two bytes, so the pair begins at byte 18.
    const std::string bytes = doc.WriteToText();
    EXPECT_EQ(bytes.substr(2, 6), std::string("<\0A\0>\0", 6));
    EXPECT_EQ(bytes.substr(8, 2), "\x58\x01") << "Ř";
    EXPECT_EQ(bytes.substr(18, 4), std::string("\x3D\xD8\x00\xDE", 4)) << "the emoji as a surrogate pair";
}

TEST(XmlDocument, WindowsCodePageOutput)
{
    Sample s;
    s.doc.SetLayout(xlCompact);
    // The declaration names the encoding while seAnsi and code page 1250 decide the bytes written;
    // the info message reports both.
    s.doc.ForceDeclaration()->SetDeclarationEncoding("windows-1250");
    s.doc.SetTextEncoding(seAnsi);
    s.doc.SetTextCodePage(1250);
    s.doc.RootElement()->SetValue("Příliš žluťoučký kůň");
    EXPECT_EQ(s.doc.WriteToText(),
              "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\r\n"
              "<root a=\"x\">P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2<b/></root>");
    EXPECT_TRUE(s.Warnings().empty());
    EXPECT_EQ(s.heard.front(), "info: writing declaration with encoding \"windows-1250\" and codepage 1250");

    s.doc.RootElement()->SetValue("Ω je omega");
    // substr(47) skips the 45-byte declaration and its CRLF; Ω has no byte in this code page, so
    // '?' is written and one warning is recorded.
    EXPECT_EQ(s.doc.WriteToText().substr(47), "<root a=\"x\">? je omega<b/></root>");
    EXPECT_EQ(s.Warnings(), (std::vector<std::string>{"warn: default char used for codepage substitution"}));
}

TEST(XmlDocument, UnsupportedEncodingAndMissingRoot)
{
    Sample s;
    // UTF-32 is refused: SaveToStream writes nothing and reports a fail message instead of
    // throwing.
    s.doc.SetTextEncoding(seUtf32BE);
    core::TMemoryStream out;
    s.doc.SaveToStream(out);
    EXPECT_EQ(out.Size(), 0);
    EXPECT_EQ(s.Warnings(), (std::vector<std::string>{"fail: unsupported encoding (utf-32BE)"}));

    TXmlDocument empty(nullptr, true, false, false, "");
    // With RootRequired set, writing a document that has no root throws EFilerError.
    empty.SetRootRequired(true);
    try {
        empty.WriteToText();
        FAIL();
    } catch (const core::EFilerError& e) {
        EXPECT_EQ(e.Message(), "XML root element not defined.");
    }
    empty.SetTextEncoding(seUtf16LE);
    core::TMemoryStream none;
    EXPECT_THROW(empty.SaveToStream(none), core::EFilerError);
    // The root check runs before any byte reaches the stream.
    EXPECT_EQ(none.Size(), 0) << "not even the byte-order mark";
    empty.SetRootRequired(false);
    // Once a root is no longer required, the declaration alone is written, with its line break.
    EXPECT_EQ(empty.WriteToUtf8Text(), kDeclaration + "\r\n");
}

TEST(XmlDocument, DeclarationsCommentsAndInstructions)
{
    TXmlDocument doc(nullptr, true, true, true, "html");
    doc.SetLayout(xlReadable);
    TxNodeList& top = doc.TopNodes();
    auto* docType = static_cast<TxDocType*>(top.ItemAt(1));
    // A PUBLIC id writes both literals, and the system literal is set to single quotes.
    docType->ExternalId()->SetValue("PUBLIC");
    docType->PublicLiteral()->SetRawValue("-//W3C//DTD XHTML 1.0//EN");
    docType->SystemLiteral()->SetRawValue("xhtml1.dtd");
    docType->SystemLiteral()->SetQuoteStyle(qsSingle);

    auto* sheet = new TxStyleSheet(&doc);
    sheet->SetAttributeValue("href", "a.xsl");
    // Inserting at 1 puts the style sheet between the declaration and the document type.
    top.Insert(1, sheet);
    auto* instruction = new TxInstruction(&doc);
    instruction->SetValue("php echo \"a\" && b;");
    top.Add(instruction);
    auto* comment = new TxComment(&doc);
    comment->SetValue("a < b");
    top.Add(comment);
    // The comment stores '<' escaped and writes that stored form, while GetValue gives back the
    // plain text.
    EXPECT_EQ(comment->RawValue(), "a &lt; b");
    EXPECT_EQ(comment->GetValue(), "a < b");
    EXPECT_EQ(instruction->GetValue(), "php echo \"a\" && b;");
    // A new instruction is named "PI" and a style sheet "xml-stylesheet" without any name being
    // set.
    EXPECT_EQ(instruction->GetName(), "PI");
    EXPECT_EQ(sheet->GetName(), "xml-stylesheet");

    EXPECT_EQ(doc.WriteToText(), kDeclaration + "\r\n"
                                 "<?xml-stylesheet href=\"a.xsl\"?>\r\n"
                                 "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0//EN\" 'xhtml1.dtd' >\r\n"
                                 "<html/>\r\n"
                                 "<?php echo \"a\" && b;?>\r\n"
                                 "<!--a &lt; b-->");

    // An empty external id drops the keyword and both literals, leaving only the name.
    docType->ExternalId()->SetValue("");
    EXPECT_NE(doc.WriteToText().find("<!DOCTYPE html >"), std::string::npos);
    docType->ExternalId()->SetValue("SYSTEM");
    // Once DTD nodes are added, the document type writes them in brackets, one declaration per
    // line in the readable layout.
    auto* element = new TxDtdElement(&doc);
    element->SetName("html");
    element->NodeAdd(new TxCharData(&doc));
    static_cast<TxCharData*>(element->NodeAt(0))->SetRawValue("(#PCDATA)");
    docType->NodeAdd(element);
    auto* entity = new TxDtdEntity(&doc);
    entity->SetName("copy");
    auto* literal = new TxQuotedText(&doc);
    literal->SetRawValue("&#169;");
    entity->NodeAdd(literal);
    docType->NodeAdd(entity);
    EXPECT_EQ(element->GetValue(), "(#PCDATA)");
    EXPECT_NE(doc.WriteToText().find("<!DOCTYPE html SYSTEM 'xhtml1.dtd' [\r\n"
                                     "<!ELEMENT html (#PCDATA)>\r\n"
                                     "<!ENTITY copy \"&#169;\">\r\n"
                                     "]>\r\n"),
              std::string::npos);
}

TEST(XmlDocument, DeclarationLineBreakInEveryLayout)
{
    TXmlDocument doc(nullptr, true, false, true, "r");
    doc.SetLayout(xlCompact);
    doc.SetLineBreakStyle(lbCR);
    // Even the compact layout breaks after the declaration, using the chosen style, here a single
    // CR.
    EXPECT_EQ(doc.WriteToText(), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r<r/>");
}

TEST(XmlDocument, CDataIsWrittenExactlyAndStaysWellFormed)
{
    TXmlDocument doc(nullptr, false, false, true, "r");
    auto* cdata = new TxCData(&doc);
    cdata->SetValue("if (a < b && c) { x = y[z[0]]>1; }");
    doc.RootElement()->NodeAdd(cdata);
    EXPECT_EQ(cdata->GetValue(), "if (a < b && c) { x = y[z[0]]>1; }");
    // A "]]>" in the value splits it: the first section ends after "]]" and the '>' opens the next
    // one, so no section holds the closing marker; "]]>]]>" below gives three sections.
    EXPECT_EQ(doc.WriteToText(), "<r><![CDATA[if (a < b && c) { x = y[z[0]]]]><![CDATA[>1; }]]></r>");
    cdata->SetValue("]]>]]>");
    EXPECT_EQ(doc.WriteToText(), "<r><![CDATA[]]]]><![CDATA[>]]]]><![CDATA[>]]></r>");
    auto* section = new TxConditionalSection(&doc);
    // A conditional section reports the comment kind, and NewInstance makes a node of its own
    // class.
    EXPECT_EQ(section->NodeKind(), xeComment);
    std::unique_ptr<TXmlNode> same(section->NewInstance(&doc));
    EXPECT_EQ(same->ClassName(), "TxConditionalSection");
    // The section never joined a tree, so the test frees it itself.
    delete section;
}

TEST(XmlDocument, NewNodesAndEvents)
{
    TXmlDocument doc(nullptr);
    std::unique_ptr<TxElement> element(doc.NewElement("e"));
    EXPECT_EQ(element->GetName(), "e");
    // The new element has no parent, and the test frees it through the unique_ptr.
    EXPECT_EQ(element->Parent(), nullptr);
    EXPECT_EQ(doc.TopNodeCount(), 1) << "not put into the document";

    auto* attribute = new TxAttribute(&doc);
    attribute->SetName("k");
    std::vector<TxAttribute*> attributes{attribute};
    std::vector<TXmlNode*> nodes{doc.NewElement("child")};
    // NewNode builds a node of the given kind from a name, a value, attributes and child nodes.
    std::unique_ptr<TXmlNode> node(doc.NewNode(xeElement, "n", "text", attributes, nodes));
    EXPECT_EQ(node->AttributeNameAt(0), "k");
    EXPECT_EQ(node->GetValue(), "text");
    EXPECT_EQ(node->ElementAt(0)->GetName(), "child");
    std::unique_ptr<TXmlNode> declaration(doc.NewNode(xeDeclaration, "", "", {}, {}));
    // The declaration is named "xml" though an empty name was passed.
    EXPECT_EQ(declaration->GetName(), "xml");
    // NewNode builds no end tag and returns nullptr for that kind.
    EXPECT_EQ(doc.NewNode(xeEndTag, "x", "", {}, {}), nullptr);
    // nodes is reassigned inside the call to pass one fresh element.
    std::unique_ptr<TxElement> withNodes(doc.NewElementWithNodes("w", nodes = {doc.NewElement("i")}));
    EXPECT_EQ(withNodes->NodeCount(), 1);

    std::vector<std::int64_t> progress;
    std::vector<TXmlNode*> created;
    doc.OnLoadProgress = [&](core::TObject* sender, std::int64_t position) {
        EXPECT_EQ(sender, &doc);
        progress.push_back(position);
    };
    doc.OnNodeCreated = [&](core::TObject*, TXmlNode* n) { created.push_back(n); };
    doc.RootElement()->SetName("root");
    // NotifyNodeCreated hands the node to the OnNodeCreated handler once.
    doc.RootElement()->NotifyNodeCreated(doc.RootElement());
    EXPECT_EQ(created, (std::vector<TXmlNode*>{doc.RootElement()}));
    doc.WriteToText();
    // The text written is "<root/>", 7 bytes, so progress reads 0 at the start, 7 after the
    // element and 7 at the end.
    EXPECT_EQ(progress, (std::vector<std::int64_t>{0, 7, 7})) << "start, after the element, the end";
}

TEST(XmlDocument, TheShortestDocumentLoads)
{
    TXmlDocument doc(nullptr);
    // The loaded text takes the place of the default root, and no declaration is added.
    doc.LoadFromText("<a/>");
    ASSERT_EQ(doc.TopNodeCount(), 1);
    EXPECT_EQ(doc.RootElement()->GetName(), "a");
}

TEST_F(TempFolder, SaveToFileReplacesOnlyAfterSuccess)
{
    const std::string name = (dir / "register.xml").string();
    // The old file gets mode 0640 so that the test can check that saving keeps it.
    core::WriteFileBytes(name, "old content");
    ::chmod(name.c_str(), 0640);

    Sample s;
    s.doc.SetTextEncoding(seUtf32LE);
    // SaveToFile with a refused encoding does not throw, and the old bytes stay in place.
    s.doc.SaveToFile(name);
    EXPECT_EQ(core::ReadFileBytes(name), "old content") << "an unsupported encoding leaves the file";
    EXPECT_EQ(Entries(), std::vector<std::string>{"register.xml"}) << "and no temporary file";

    TXmlDocument rootless(nullptr, true, false, false, "");
    rootless.SetRootRequired(true);
    // A missing root throws, and again the file and the folder are left as they were.
    EXPECT_THROW(rootless.SaveToFile(name), core::EFilerError);
    EXPECT_EQ(core::ReadFileBytes(name), "old content");
    EXPECT_EQ(Entries(), std::vector<std::string>{"register.xml"});

    s.doc.SetTextEncoding(seUtf8);
    s.doc.SetLayout(xlCompact);
    s.doc.SaveToFile(name);
    EXPECT_EQ(core::ReadFileBytes(name), kDeclaration + "\r\n<root a=\"x\"><b/></root>");
    struct stat st {};
    ASSERT_EQ(::stat(name.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "the file keeps its permissions";
    EXPECT_EQ(Entries(), std::vector<std::string>{"register.xml"});

    const std::string fresh = (dir / "new.xml").string();
    s.doc.SaveToFile(fresh);
    // A file that did not exist gets the same bytes as the replaced one.
    EXPECT_EQ(core::ReadFileBytes(fresh), core::ReadFileBytes(name));
    // A folder that does not exist makes SaveToFile throw EFCreateError.
    EXPECT_THROW(s.doc.SaveToFile((dir / "missing" / "x.xml").string()), core::EFCreateError);
}

TEST(XmlDocument, DeepTreesAreBuiltSearchedCopiedWrittenAndFreed)
{
    constexpr int kDepth = 100000;
    auto doc = std::make_unique<TXmlDocument>(nullptr, false, false, true, "n");
    doc->SetLayout(xlCompact);
    TXmlNode* node = doc->RootElement();
    for (int i = 1; i < kDepth; ++i)
        node = node->ChildAdd("n");
    node->SetValue("bottom");
    // The root is at depth 0, so the deepest element is at kDepth - 1.
    EXPECT_EQ(node->TreeDepth(), kDepth - 1);

    // "CharData" finds the text node under the deepest element.
    TXmlNode* found = doc->RootElement()->SearchNode("CharData");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetValue(), "bottom");
    EXPECT_EQ(doc->RootElement()->SearchNode("missing"), nullptr);
    std::string path;
    for (int i = 0; i < 5; ++i)
        path += "/n";
    // Five steps reach depth 4, so the first "/n" matches the root the search starts from.
    EXPECT_EQ(doc->RootElement()->SearchNode(path)->TreeDepth(), 4);

    const std::string text = doc->WriteToText();
    // Each element writes "<n></n>", 7 bytes, plus 6 for "bottom": 700006 bytes with no
    // declaration or whitespace.
    EXPECT_EQ(text.size(), static_cast<std::size_t>(kDepth) * 7 + 6);
    EXPECT_EQ(text.substr(0, 9), "<n><n><n>");
    // The last start tag begins at (kDepth - 1) * 3, followed by "bottom" and the first two end
    // tags.
    EXPECT_EQ(text.substr(static_cast<std::size_t>(kDepth) * 3 - 3, 17), "<n>bottom</n></n>");
    EXPECT_EQ(text.substr(text.size() - 8), "</n></n>");

    TXmlDocument copy(nullptr, false, false, true, "c");
    copy.RootElement()->CopyFrom(doc->RootElement());
    // The copied text node lies at depth kDepth, the same depth it had in the original tree.
    EXPECT_EQ(copy.RootElement()->SearchNode("CharData")->TreeDepth(), kDepth);
    copy.RootElement()->DeleteEmptyNodes();

    doc.reset(); // freed without recursion
    SUCCEED();
}

TEST(XmlDocument, InstructionsAreWrittenAsTheyWereRead)
{
    TXmlDocument doc(nullptr, false, false, false, "");
    auto* instruction = new TxInstruction(&doc);
    // The raw value holds an LF and references, and they are written as they are.
    instruction->SetRawValue("target a=\"x&amp;y\" b='&lt;'\nc");
    doc.TopNodes().Add(instruction);
    EXPECT_EQ(doc.WriteToText(), "<?target a=\"x&amp;y\" b='&lt;'\r\nc?>") << "no references resolved on the way out";
    // GetValue resolves no references either, but gives the break as CRLF.
    EXPECT_EQ(instruction->GetValue(), "target a=\"x&amp;y\" b='&lt;'\r\nc");
    instruction->SetValue("set \"by\" code\r\n&");
    // SetValue stores a CRLF as LF and leaves the '&' unescaped.
    EXPECT_EQ(instruction->RawValue(), "set \"by\" code\n&");
}

TEST(XmlDocument, DocumentTypesCopyTheirNameAndLiterals)
{
    TXmlDocument doc(nullptr, false, true, false, "Podani");
    auto* original = static_cast<TxDocType*>(doc.TopNodes().First());
    original->SystemLiteral()->SetRawValue("podani.dtd");
    original->SystemLiteral()->SetQuoteStyle(qsSingle);
    original->NodeAdd(new TxDtdNotation(&doc));

    TXmlDocument other(nullptr, false, true, false, "x");
    auto* copy = static_cast<TxDocType*>(other.TopNodes().First());
    // CopyFrom takes the name, the id, the literal with its quote style, and the child notation.
    copy->CopyFrom(original);
    EXPECT_EQ(copy->GetName(), "Podani");
    EXPECT_EQ(copy->ExternalId()->GetValue(), "SYSTEM");
    EXPECT_EQ(copy->SystemLiteral()->RawValue(), "podani.dtd");
    EXPECT_EQ(copy->SystemLiteral()->QuoteStyle(), qsSingle);
    ASSERT_EQ(copy->NodeCount(), 1);
    EXPECT_EQ(copy->NodeAt(0)->NodeKind(), xeDtdNotation);
    // The empty notation is written with two spaces, and the default preserve layout adds no line
    // breaks.
    EXPECT_EQ(other.WriteToText(), "<!DOCTYPE Podani SYSTEM 'podani.dtd' [<!NOTATION  >]>");
}

// --- nodes read by the parser ---------------------------------------------------------

TEST(XmlDocument, ParsedNodesTakenOutOutliveReloadsAndTheirDocument)
{
    auto doc = std::make_unique<TXmlDocument>(nullptr);
    doc->LoadFromText("<?xml version=\"1.0\"?><r><a x=\"1\">text</a><b/></r>");
    TXmlNode* a = doc->RootElement()->NodeExtract(doc->RootElement()->ElementAt(0));
    ASSERT_NE(a, nullptr);
    // A node the parser made reports InArena; once taken out, the unique_ptr below frees it.
    EXPECT_TRUE(a->InArena());
    std::unique_ptr<TXmlNode> kept(a);

    // A reload frees the tree; the node taken out stays whole.
    doc->LoadFromText("<?xml version=\"1.0\"?><s><c/></s>");
    EXPECT_EQ(doc->RootElement()->GetName(), "s");
    // The node taken out still holds its attribute x and its text: two nodes.
    EXPECT_EQ(kept->NodeCount(), 2);
    EXPECT_EQ(kept->NodeAt(0)->NodeKind(), xeAttribute);

    // Nodes of the parser and of code mix in one tree and are freed alike.
    TXmlNode* built = doc->RootElement()->ChildAdd("built");
    EXPECT_FALSE(built->InArena());
    doc->RootElement()->ElementAt(0)->ChildAdd("inner")->SetValue("v");
    // NodeDelete(0) frees the parsed c together with the inner child added in code.
    doc->RootElement()->NodeDelete(0);
    // The loaded declaration is written back as read, without an encoding attribute.
    EXPECT_EQ(doc->WriteToUtf8Text(), "<?xml version=\"1.0\"?>\r\n<s><built/></s>");

    // The document goes first; the node it read is freed after it.
    doc.reset();
    kept.reset();
    SUCCEED();
}

TEST(XmlDocument, ListsOfParsedNodesGrowPastTheArenaAndShrinkBack)
{
    std::string text = "<r>";
    for (int i = 0; i < 1000; ++i)
        text += "<e i=\"" + std::to_string(i) + "\"/>";
    text += "</r>";
    TXmlDocument doc(nullptr);
    doc.LoadFromText(text);
    TXmlNode* root = doc.RootElement();
    ASSERT_EQ(root->NodeCount(), 1000);
    // Deleting odd indices from the top down keeps the lower indices valid; the 500 nodes left
    // hold i = 0, 2 … 998, so index 499 holds 998.
    for (int i = 999; i >= 0; i -= 2)
        root->NodeDelete(i);
    EXPECT_EQ(root->NodeCount(), 500);
    EXPECT_EQ(root->NodeAt(499)->AttributeValueNamed("i"), "998");
    for (int i = 0; i < 10; ++i)
        root->NodeInsert(0, root->NodeExtract(root->NodeAt(root->NodeCount() - 1)));
    EXPECT_EQ(root->NodeAt(0)->AttributeValueNamed("i"), "980");
    TxNodeList& top = doc.TopNodes();
    // A parsed node moves from the root's list to the top list, so the top list holds two nodes:
    // the root and the moved one.
    top.Add(root->NodeExtract(root->NodeAt(1)));
    EXPECT_EQ(top.Count(), 2);
    EXPECT_EQ(top.Last()->AttributeValueNamed("i"), "982");
}
