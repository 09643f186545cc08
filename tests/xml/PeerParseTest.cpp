// What the library saves, an independent parser reads: documents covering
// every node kind and every form of document type declaration are loaded in
// each layout, saved in each encoding, and handed to libxml2, which must find
// them well-formed and see the same elements and attributes. Our own loader
// must read the saved bytes back to the same document.

#include "xml/XmlDocument.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

using namespace xml;

namespace {

// A named input text for the round trips below.
struct Sample {
    const char* name;
    std::string text;
};

// Builds a chain of nested elements; Deep(2) gives the declaration line, then <n i="0"><n
// i="1">dno</n></n> and a closing line break.
std::string Deep(int levels)
{
    std::string text = "<?xml version=\"1.0\"?>\n";
    for (int i = 0; i < levels; ++i)
        text += "<n i=\"" + std::to_string(i) + "\">";
    text += "dno";
    for (int i = 0; i < levels; ++i)
        text += "</n>";
    return text + "\n";
}

const std::vector<Sample>& Samples()
{
    // A function-local static, built on the first call and shared by every later one.
    static const std::vector<Sample> samples = {
        {"register",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
         "<!-- Evidence provedených konverzí -->\r\n"
         "<d:root xmlns:d=\"http://www.example.cz/konverze\" verze='2.0'>\r\n"
         "  <d:zaznam id=\"1\" pozn=\"Smlouva &amp; dodatek &quot;A&quot;\">\r\n"
         "    <d:oznaceni>Smlouva č. 1 &lt;kopie&gt; – Žďár nad Sázavou</d:oznaceni>\r\n"
         "    <d:datum>02.01.2009</d:datum>\r\n"
         "    <d:prazdny/>\r\n"
         "    <d:par></d:par>\r\n"
         "  </d:zaznam>\r\n"
         "</d:root>\r\n"},
        {"every node kind",
         "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
         "<?xml-stylesheet type=\"text/xsl\" href=\"a.xsl\"?>\n"
         "<?xml-model href=\"r.rng\"?>\n"
         "<!DOCTYPE r PUBLIC \"-//K//DTD R//CS\" 'r.dtd' [\n"
         "  <!ELEMENT r (#PCDATA|p|q|b)*>\n"
         "  <!ATTLIST r a CDATA #IMPLIED b (x|y) \"x\" c CDATA #FIXED 'a>b' d CDATA \"it's\">\n"
         "  <!ATTLIST p>\n"
         "  <!ENTITY e \"x>y &#169;\">\n"
         "  <!ENTITY f 'say \"hi\"'>\n"
         "  <!ENTITY m \"<b>tučně</b>\">\n"
         "  <!NOTATION gif SYSTEM \"image/gif\">\n"
         "  <!NOTATION png PUBLIC \"-//W3C//NOTATION PNG//EN\">\n"
         "  <!NOTATION jpg PUBLIC '-//J//EN' \"viewer>.exe\">\n"
         "  <!ENTITY logo SYSTEM \"logo.gif\" NDATA gif>\n"
         "  <!ENTITY ext PUBLIC \"-//K//ENTITIES ext//CS\"\n"
         "                      \"ext.ent\">\n"
         "  <!ENTITY % pe \"<!ENTITY g 'gg'>\">\n"
         "  %pe;\n"
         "  <!ENTITY % pext SYSTEM \"p.ent\">\n"
         "  <?pi in subset?>\n"
         "  <!-- comment in subset -->\n"
         "]>\n"
         "<!-- top comment -->\n"
         "<r a=\"1\" b='y' d=\"&lt;&amp;&gt;&quot;&apos;\">\n"
         "  text &e; &f; &m; &g; &#x10D;&#269; a > b\n"
         "  <p x=\"a&#10;b\"\ty='z'\n"
         "     z=\"multi\n"
         "line\"/>\n"
         "  <![CDATA[<cdata> & ]]]]><![CDATA[>]]>\n"
         "  <?target data with > and ? inside?>\n"
         "  <q>mixed <b>bold</b> tail</q>\n"
         "  <!-- inner -->\n"
         "</r>\n"
         "<?after root?>\n"
         "<!-- end -->\n"},
        {"standalone", "<?xml version='1.0' standalone='yes'?><a b=\"c\"/>"},
        {"system id only", "<!DOCTYPE a SYSTEM \"a.dtd\"><a><b/><b>t</b></a>\n"},
        {"attribute list with >", "<!DOCTYPE doc [<!ATTLIST doc a CDATA \"x>y\">]><doc/>"},
        {"parameter entity with public id", "<!DOCTYPE d [<!ENTITY % e PUBLIC 'whatever' \"e.dtd\">]><d/>"},
        {"reference right before the subset's end",
         "<!DOCTYPE d [<!ENTITY % e \"<!ENTITY f 'g'>\">%e;]><d>&f;</d>"},
        {"bare doctype", "<!DOCTYPE d><d/>"},
        {"text outside the basic plane",
         "<t>Příliš žluťoučký kůň 😀 &#x1F600; ∑</t>\n"},
        {"value nodes", "<?xml version=\"1.0\"?><?before root?><v a=\"\"><![CDATA[x<y]]>tail</v><!-- after -->"},
        {"byte-order mark", "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<b>BOM</b>\r\n"},
        {"entity references in attributes",
         "<!DOCTYPE r [<!ENTITY e \"eee\">]><r a=\"&e;&amp;&#60;\" b='&#x9;tab&#xA;'>&e;</r>"},
        {"windows-1250", "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\r\n<r k=\"\x9A\xE8\">\xF8\xED\x9E</r>\r\n"},
        {"deep", Deep(300)},
    };
    return samples;
}

// label is written into the declaration, encoding selects the writer, and codePage is set
// alongside it.
struct Encoding {
    const char* label; // the declaration's name for it
    TxTextEncoding encoding;
    int codePage;
};

// The two UTF-16 rows share the label and differ only in byte order.
const Encoding kEncodings[] = {
    {"UTF-8", seUtf8, 65001},
    {"windows-1250", seAnsi, 1250},
    {"UTF-16", seUtf16LE, 1200},
    {"UTF-16", seUtf16BE, 1201},
};

const TxXmlLayout kLayouts[] = {xlCompact, xlReadable, xlPreserve};

// The declaration names the encoding the text is saved in; a document saved
// in another encoding than UTF-8 gets a declaration when it has none.
void DeclareEncoding(TXmlDocument& doc, const Encoding& encoding)
{
    // Both the encoding and the code page are set, since the writer is configured through the
    // pair.
    doc.SetTextEncoding(encoding.encoding);
    doc.SetTextCodePage(encoding.codePage);
    TXmlNode* first = doc.TopNodes().First();
    // A declaration is recognised only when it is the first top node.
    if (first != nullptr && first->NodeKind() == xeDeclaration) {
        static_cast<TxDeclaration*>(first)->SetDeclarationEncoding(encoding.label);
    } else if (encoding.encoding != seUtf8) {
        auto* declaration = new TxDeclaration(&doc);
        declaration->SetDeclarationEncoding(encoding.label);
        declaration->SetDeclarationVersion("1.0");
        // Inserted at index 0 so it comes first in the saved text.
        doc.TopNodes().Insert(0, declaration);
    }
}

// libxml2's reading of bytes: well-formed or the messages why not.
struct PeerReading {
    // True only when libxml2 returned a document and its context marked the input well-formed.
    bool wellFormed = false;
    // Only messages at error level or above; warnings are not kept.
    std::vector<std::string> errors;
    std::vector<std::string> outline; // elements and attributes in document order
};

void Outline(xmlNode* node, std::vector<std::string>& out)
{
    // Walks a sibling chain and skips every node that is not an element; the text between elements
    // plays no part.
    for (; node != nullptr; node = node->next) {
        if (node->type != XML_ELEMENT_NODE)
            continue;
        std::string name = reinterpret_cast<const char*>(node->name);
        // A prefixed name is written as "prefix:name" to match our element names, which include
        // the prefix.
        if (node->ns != nullptr && node->ns->prefix != nullptr)
            name = std::string(reinterpret_cast<const char*>(node->ns->prefix)) + ":" + name;
        out.push_back("<" + name);
        // Namespace declarations are attributes to us.
        for (xmlNsPtr ns = node->nsDef; ns != nullptr; ns = ns->next)
            out.push_back(ns->prefix != nullptr ? "@xmlns:" + std::string(reinterpret_cast<const char*>(ns->prefix))
                                                : std::string("@xmlns"));
        for (xmlAttr* attribute = node->properties; attribute != nullptr; attribute = attribute->next)
            out.push_back("@" + std::string(reinterpret_cast<const char*>(attribute->name)));
        Outline(node->children, out);
        // For <r a="1"><p/></r> the outline is "<r", "@a", "<p", ">", ">".
        out.push_back(">");
    }
}

void Outline(const TXmlNode* node, std::vector<std::string>& out)
{
    // Same shape as the libxml2 walk, taken from our tree, so the two outlines can be compared
    // element by element.
    out.push_back("<" + node->GetName());
    for (int i = 0; i < node->AttributeCount(); ++i)
        out.push_back("@" + node->AttributeNameAt(i));
    for (int i = 0; i < node->ElementCount(); ++i)
        Outline(node->ElementAt(i), out);
    out.push_back(">");
}

void CollectError(void* context, xmlErrorPtr error)
{
    // Warnings are dropped here, so only real errors explain a failed check.
    if (error->level >= XML_ERR_ERROR)
        static_cast<PeerReading*>(context)->errors.push_back(
            "line " + std::to_string(error->line) + ": " + (error->message != nullptr ? error->message : "?"));
}

PeerReading ReadWithPeer(const std::string& bytes)
{
    PeerReading reading;
    xmlParserCtxtPtr context = xmlNewParserCtxt();
    // The handler writes into reading, so it is removed right after the parse and cannot outlive
    // this local.
    xmlSetStructuredErrorFunc(&reading, CollectError);
    // Nothing is fetched: external identifiers stay names. Without its
    // "huge" option the peer refuses more than 256 levels, which is a limit
    // of its own and not a rule of XML.
    xmlDocPtr doc = xmlCtxtReadMemory(context, bytes.data(), static_cast<int>(bytes.size()), "saved.xml", nullptr,
                                      XML_PARSE_NONET | XML_PARSE_HUGE);
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    // Both conditions are needed: a returned document alone is not taken as proof of
    // well-formedness.
    reading.wellFormed = doc != nullptr && context->wellFormed != 0;
    if (doc != nullptr) {
        Outline(xmlDocGetRootElement(doc), reading.outline);
        xmlFreeDoc(doc);
    }
    // The document is freed before the context that produced it.
    xmlFreeParserCtxt(context);
    return reading;
}

std::string Hex(const std::string& bytes, std::size_t limit = 400)
{
    std::string shown;
    for (std::size_t i = 0; i < bytes.size() && i < limit; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        static constexpr char kDigits[] = "0123456789ABCDEF";
        // Printable ASCII bytes are shown as they are and others as \x and two hex digits; byte 13
        // shows as \x0D.
        shown += c >= 32 && c < 127 ? std::string(1, static_cast<char>(c))
                                    : std::string{'\\', 'x', kDigits[c >> 4], kDigits[c & 15]};
    }
    return shown;
}

} // namespace

TEST(PeerParse, EverySavedDocumentIsWellFormedForLibxml2)
{
    // Initialises libxml2 once before the many parses that follow.
    xmlInitParser();
    for (const Sample& sample : Samples()) {
        for (TxXmlLayout layout : kLayouts) {
            for (const Encoding& encoding : kEncodings) {
                SCOPED_TRACE(std::string(sample.name) + ", layout " + std::to_string(layout) + ", " +
                             EncodingNames[encoding.encoding]);
                TXmlDocument doc(nullptr);
                doc.SetLayout(layout);
                doc.LoadFromText(sample.text);
                // ASSERT ends the whole test, not just this combination, when the sample yields no
                // root.
                ASSERT_NE(doc.RootElement(), nullptr);
                DeclareEncoding(doc, encoding);
                bool substituted = false; // a character the code page lacks became "?"
                doc.OnDebugMessage = [&](core::TObject*, TxDebugLevel, const std::string& message) {
                    // Substitution makes the reloaded text differ from the saved document, so the
                    // byte comparison at the end is skipped.
                    substituted |= message == "default char used for codepage substitution";
                };
                const std::string saved = doc.WriteToText();

                // Loaded with node events, which make every attribute a node
                // where a quiet load packs the plain ones, it saves the same bytes.
                TXmlDocument withNodes(nullptr);
                withNodes.SetLayout(layout);
                // A handler that does nothing still switches the load into its node-event mode; it
                // is cleared before saving.
                withNodes.OnNodeCreated = [](core::TObject*, TXmlNode*) {};
                withNodes.LoadFromText(sample.text);
                withNodes.OnNodeCreated = nullptr;
                DeclareEncoding(withNodes, encoding);
                EXPECT_EQ(withNodes.WriteToText(), saved);

                const PeerReading peer = ReadWithPeer(saved);
                if (!peer.wellFormed) {
                    ADD_FAILURE() << (peer.errors.empty() ? "" : peer.errors.front()) << "\n" << Hex(saved);
                    // An ill-formed save is reported with its first error and a hex view, and the
                    // remaining checks for this combination are skipped.
                    continue;
                }
                std::vector<std::string> ours;
                Outline(doc.RootElement(), ours);
                EXPECT_EQ(peer.outline, ours);

                // Our own loader reads the bytes back to the same document.
                TXmlDocument back(nullptr);
                back.SetLayout(layout);
                back.LoadFromText(saved);
                // The reload must detect the encoding the bytes were saved in.
                EXPECT_EQ(back.TextEncoding(), encoding.encoding);
                if (!substituted) {
                    EXPECT_EQ(back.WriteToUtf8Text(), doc.WriteToUtf8Text());
                }
            }
        }
    }
}

namespace {

// What a reader finds in the root element: the content of its first node of
// a kind, its text, an attribute's value, or the outline of its elements and
// attributes.
enum class Probe { Comment, Instruction, Text, Attribute, Names };

// The outline of the elements and attributes under a root, in one line.
template <class Node>
std::string OutlineText(Node* root)
{
    std::vector<std::string> outline;
    Outline(root, outline);
    std::string text;
    for (const std::string& part : outline)
        text += (text.empty() ? "" : " ") + part;
    return text;
}

std::string PeerProbe(const std::string& bytes, Probe probe, const char* attribute)
{
    // Reads without the huge option, so an input nested beyond libxml2's own depth limit comes
    // back as "(not read)".
    xmlDocPtr doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), "saved.xml", nullptr, XML_PARSE_NONET);
    if (doc == nullptr)
        return "(not read)";
    xmlNode* root = xmlDocGetRootElement(doc);
    const auto text = [](const xmlChar* s) { return s != nullptr ? std::string(reinterpret_cast<const char*>(s)) : ""; };
    std::string found = "(none)";
    if (probe == Probe::Names) {
        found = OutlineText(root);
    } else if (probe == Probe::Text || probe == Probe::Attribute) {
        // xmlNodeGetContent gives all the text under the root, descendants included; xmlGetProp
        // gives one attribute's value.
        xmlChar* value = probe == Probe::Text ? xmlNodeGetContent(root)
                                              : xmlGetProp(root, reinterpret_cast<const xmlChar*>(attribute));
        found = text(value);
        xmlFree(value);
    } else {
        const xmlElementType kind = probe == Probe::Comment ? XML_COMMENT_NODE : XML_PI_NODE;
        // Takes the first direct child of the wanted kind; an instruction is reported as target, a
        // space, then data.
        for (const xmlNode* child = root->children; child != nullptr && found == "(none)"; child = child->next)
            if (child->type == kind)
                found = (kind == XML_PI_NODE ? text(child->name) + " " : "") + text(child->content);
    }
    xmlFreeDoc(doc);
    return found;
}

std::string OurProbe(const TXmlDocument& doc, Probe probe, const char* attribute)
{
    const TxElement* root = doc.RootElement();
    // GetValue gives the root's value, the counterpart of libxml2's content for the rows that
    // probe text.
    if (probe == Probe::Text)
        return root->GetValue();
    if (probe == Probe::Attribute)
        return root->AttributeValueNamed(attribute);
    if (probe == Probe::Names)
        return OutlineText(root);
    const TXmlNode* node = root->FirstNodeOfKind(probe == Probe::Comment ? xeComment : xeInstruction);
    // The instruction's value is expected to carry target and data together, matching libxml2's
    // "target data" form.
    return node != nullptr ? node->GetValue() : "(none)";
}

// Adds to the root a node of a kind holding a value; a section becomes the
// root's value.
template <class Node>
void AddNode(TXmlDocument& doc, TxElement* root, const char* value)
{
    auto* node = new Node(&doc);
    // The value is set before the node is added, so any change to it is made at save time.
    node->SetValue(value);
    root->NodeAdd(node);
    if constexpr (std::is_same_v<Node, TxCData>)
        root->SetValueIndex(0);
}

// Adds attributes of the names given, valued by their places.
void AddAttributes(TxElement* root, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        root->AttributeAddNamed(name, std::to_string(root->AttributeCount() + 1));
}

} // namespace

// Documents built through the node interface with what XML has no room for
// as given: each is saved well-formed in every layout and encoding, the
// change reported, and libxml2 and our own loader read back the same.
TEST(PeerParse, WhatXmlDoesNotAllowIsSavedWellFormedAndReadBackAlike)
{
    // build runs on a fresh document with root "r"; probe and attribute choose what both readers
    // look up; warning is the message expected at level dlWarn or above, and an empty one is not
    // checked.
    struct Row {
        const char* what;
        void (*build)(TXmlDocument&, TxElement* root);
        Probe probe;
        const char* attribute;
        std::string read; // what both readers find, saved as UTF-8
        std::string warning;
    };
    // In the names rows all three of "a b", "a_b" and "a?b" are written as "a_b", so only one
    // survives, and the seventy-first attribute repeats "n3", so the first value "v" is kept.
    const Row rows[] = {
        {"a comment holding \"--\" and ending in \"-\"",
         [](TXmlDocument& d, TxElement* r) { AddNode<TxComment>(d, r, "a--b konec-"); }, Probe::Comment, nullptr,
         "a- -b konec- ", "\"--\" in a comment written as \"- -\", and a \"-\" at its end as \"- \""},
        {"an instruction holding \"?>\"",
         [](TXmlDocument& d, TxElement* r) { AddNode<TxInstruction>(d, r, "cil a ?> b"); }, Probe::Instruction,
         nullptr, "cil a ? > b", "\"?>\" in a processing instruction written as \"? >\""},
        {"an instruction whose target is no name",
         [](TXmlDocument& d, TxElement* r) { AddNode<TxInstruction>(d, r, "1cil data"); }, Probe::Instruction,
         nullptr, "_1cil data", "processing instruction target \"1cil\" written as \"_1cil\""},
        {"a tab and lines in an attribute",
         [](TXmlDocument&, TxElement* r) { r->AttributeAddNamed("a", "x\ty l1\r\nl2\nl3\rl4"); }, Probe::Attribute,
         "a", "x\ty l1\r\nl2\nl3\rl4", ""},
        {"a control character in a text", [](TXmlDocument&, TxElement* r) { r->SetValue("a\x01" "b"); },
         Probe::Text, nullptr, "a\xEF\xBF\xBD" "b", "characters that XML does not allow written as U+FFFD"},
        {"U+FFFF and a control character in an attribute",
         [](TXmlDocument&, TxElement* r) { r->AttributeAddNamed("a", "\xEF\xBF\xBF\x1F"); }, Probe::Attribute, "a",
         "\xEF\xBF\xBD\xEF\xBF\xBD", "characters that XML does not allow written as U+FFFD"},
        {"a name used twice", [](TXmlDocument&, TxElement* r) { AddAttributes(r, {"a", "b", "a"}); }, Probe::Names,
         nullptr, "<r @a @b >", "attribute \"a\" repeated: written once"},
        {"names that meet once written", [](TXmlDocument&, TxElement* r) { AddAttributes(r, {"a b", "a_b", "a?b"}); },
         Probe::Names, nullptr, "<r @a_b >", "attribute \"a_b\" repeated: written once"},
        {"a name repeated among many", [](TXmlDocument&, TxElement* r) {
             for (int i = 0; i < 70; ++i)
                 r->AttributeAddNamed("n" + std::to_string(i), "v");
             // The repeat comes after seventy distinct names, so the repeated name is caught in a
             // long attribute list as well as in a short one.
             r->AttributeAddNamed("n3", "again");
         },
         Probe::Attribute, "n3", "v", "attribute \"n3\" repeated: written once"},
        {"names that are no names", [](TXmlDocument&, TxElement* r) {
             r->ChildAdd("1bad name")->AttributeAddNamed("q\"uote", "v");
             // An empty name is written as "_", as the expected outline shows.
             r->ChildAdd("");
         },
         Probe::Names, nullptr, "<r <_1bad_name @q_uote > <_ > >",
         "name \"1bad name\" is no XML name: written as \"_1bad_name\""},
        {"a section holding \"]]>\" and line ends of every kind",
         [](TXmlDocument& d, TxElement* r) { AddNode<TxCData>(d, r, "x]]>y a\r\nb\rc\nd"); }, Probe::Text, nullptr,
         "x]]>y a\r\nb\rc\nd", ""},
        {"a declaration given only an encoding",
         [](TXmlDocument& d, TxElement*) {
             TxDeclaration* declaration = d.ForceDeclaration();
             // Clearing the forced declaration's nodes leaves it with only the encoding set below.
             declaration->NodesClear();
             declaration->SetDeclarationEncoding("windows-1250");
         },
         Probe::Names, nullptr, "<r >", ""},
    };
    xmlInitParser();
    for (const Row& row : rows) {
        for (TxXmlLayout layout : kLayouts) {
            for (const Encoding& encoding : kEncodings) {
                SCOPED_TRACE(std::string(row.what) + ", layout " + std::to_string(layout) + ", " +
                             EncodingNames[encoding.encoding] + " " + std::to_string(encoding.codePage));
                TXmlDocument doc(nullptr, false, false, true, "r");
                row.build(doc, doc.RootElement());
                // Layout and encoding are set after build, so they apply to the save and not to
                // how the tree was made.
                doc.SetLayout(layout);
                doc.SetTextEncoding(encoding.encoding);
                doc.SetTextCodePage(encoding.codePage);
                std::vector<std::string> heard;
                // Installed after build, so only messages raised while saving are collected.
                doc.OnDebugMessage = [&heard](core::TObject*, TxDebugLevel level, const std::string& message) {
                    if (level >= dlWarn)
                        heard.push_back(message);
                };
                const std::string saved = doc.WriteToText();
                if (!row.warning.empty()) {
                    EXPECT_NE(std::find(heard.begin(), heard.end(), row.warning), heard.end());
                }

                const PeerReading peer = ReadWithPeer(saved);
                // ASSERT stops the test at the first ill-formed save, with the error and a hex
                // view of the bytes.
                ASSERT_TRUE(peer.wellFormed) << (peer.errors.empty() ? "" : peer.errors.front()) << "\n" << Hex(saved);
                TXmlDocument back(nullptr);
                back.SetLayout(layout);
                back.LoadFromText(saved);
                const std::string ours = OurProbe(back, row.probe, row.attribute);
                // Both readers must find the same thing in the saved bytes, whatever the encoding.
                EXPECT_EQ(PeerProbe(saved, row.probe, row.attribute), ours);
                if (encoding.encoding != seAnsi) { // where U+FFFD stays itself
                    // Compared with the text expected as UTF-8; in ANSI the replacement characters
                    // cannot survive, so the check is skipped there.
                    EXPECT_EQ(ours, row.read);
                }
            }
        }
    }
}
