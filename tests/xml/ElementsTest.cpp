/*
 * Tests how an element keeps track of its value node and of its block of direct nodes while
 * attributes, whitespace and content are inserted, deleted and extracted. They also check that
 * nodes and attributes from another document are refused and reported through OnDebugMessage, and
 * how empty elements are closed. Further cases cover how text and attribute values are escaped in
 * and out, and how a value spread over several text and CDATA pieces is read whole and replaced
 * whole. The fixture gives each test one document with root "r", and Written() serialises it so
 * results can be compared as strings.
 */
#include "xml/XmlDocument.h"

#include "xml/FastStreams.h"

#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace xml;

namespace {

// Each test gets a fresh document whose root element "r" exists from construction, so root is
// usable at once.
class Elements : public ::testing::Test {
protected:
    TXmlDocument doc{nullptr, false, false, true, "r"};
    // Members initialise in declaration order, so doc must stay declared above root, which reads
    // it.
    TxElement* root = doc.RootElement();

    std::string Written()
    {
        // The layout is forced back to compact on every call so expected strings carry no
        // indentation, while other document settings (line break style, empty element style,
        // self-close text) persist between calls.
        doc.SetLayout(xlCompact);
        return doc.WriteToUtf8Text();
    }
};

} // namespace

TEST_F(Elements, ValueNodeStaysFoundWhileNodesComeAndGo)
{
    root->AttributeAddNamed("a", "1");
    root->SetValue("v");
    // With one attribute at index 0, the value node lands at index 1: value indices count
    // attributes as nodes.
    EXPECT_EQ(root->ValueIndex(), 1) << "the value goes right after the attributes";
    root->AttributeAddNamed("b", "2");
    EXPECT_EQ(root->GetValue(), "v");
    // Adding attribute "b" puts it into the block before the value node, so the tracked index
    // moves from 1 to 2 and the block holds the two attributes.
    EXPECT_EQ(root->ValueIndex(), 2);
    EXPECT_EQ(root->DirectNodeCount(), 2);

    // Index 0 lies inside the block, so the whitespace counts as a direct node and the value index
    // shifts again, from 2 to 3.
    root->NodeInsert(0, new TxWhiteSpace(&doc));
    EXPECT_EQ(root->DirectNodeCount(), 3) << "inserting inside the block lengthens it";
    EXPECT_EQ(root->ValueIndex(), 3);
    root->NodeDelete(0);
    EXPECT_EQ(root->DirectNodeCount(), 2);
    EXPECT_EQ(root->GetValue(), "v");

    // NodeExtract detaches attribute "a" and hands ownership to the caller, who must delete it;
    // the value is still found at its shifted index.
    TXmlNode* extracted = root->NodeExtract(root->NodeAt(0));
    ASSERT_NE(extracted, nullptr);
    EXPECT_EQ(extracted->Parent(), nullptr);
    delete extracted;
    EXPECT_EQ(root->DirectNodeCount(), 1);
    EXPECT_EQ(root->GetValue(), "v");

    root->SetValue("w");
    // One attribute plus the existing value node, which is rewritten in place instead of being
    // joined by a second one.
    EXPECT_EQ(root->NodeCount(), 2) << "the value node gets the new text";
    root->SetValue("");
    // An empty value removes the value node altogether, leaving only attribute "b".
    EXPECT_EQ(root->ValueIndex(), -1);
    EXPECT_EQ(root->GetValue(), "");
    EXPECT_EQ(root->NodeCount(), 1);
    // Out-of-range deletion throws instead of being ignored.
    EXPECT_THROW(root->NodeDelete(5), core::EListError);
}

TEST_F(Elements, AttributesOfAnotherDocumentAreRefused)
{
    std::vector<std::string> heard;
    // Each message is recorded as "level: text" so the expectation can check both the level name
    // and the wording.
    doc.OnDebugMessage = [&heard](core::TObject*, TxDebugLevel level, const std::string& text) {
        heard.push_back(std::string(DebugLevelNames[level]) + ": " + text);
    };
    TXmlDocument other(nullptr);
    // Declared after other, so it is destroyed first while its document still exists.
    TxAttribute foreign(&other);
    root->AttributeAdd(&foreign);
    // A null attribute is refused the same way, giving the second identical message.
    root->AttributeAdd(nullptr);
    EXPECT_EQ(root->AttributeCount(), 0);
    EXPECT_EQ(foreign.Parent(), nullptr);
    EXPECT_EQ(heard, (std::vector<std::string>{"fail: XML owner is not assigned", "fail: XML owner is not assigned"}));
}

TEST_F(Elements, NodesOfAnotherDocumentAreRefused)
{
    // A node keeps its names in its own document's symbol table: placed in
    // another document it would name nothing there, and outlive its table.
    std::vector<std::string> heard;
    doc.OnDebugMessage = [&heard](core::TObject*, TxDebugLevel level, const std::string& text) {
        heard.push_back(std::string(DebugLevelNames[level]) + ": " + text);
    };
    auto other = std::make_unique<TXmlDocument>(nullptr);
    // The unique_ptr keeps ownership with the test, since every attempt below is refused and
    // nothing else would free the node.
    std::unique_ptr<TxElement> foreign(other->NewElement("x"));
    EXPECT_EQ(root->NodeAdd(foreign.get()), -1);
    root->NodeInsert(0, foreign.get());
    std::vector<TXmlNode*> nodes{foreign.get()};
    root->NodesAddAll(nodes);
    EXPECT_EQ(root->NodeCount(), 0);
    EXPECT_EQ(foreign->Parent(), nullptr) << "the node stays the caller's";
    // One "fail" message per refused call: NodeAdd, NodeInsert and NodesAddAll.
    EXPECT_EQ(heard, std::vector<std::string>(3, "fail: XML owner is not assigned"));
    // The node is freed before its document is.
    foreign.reset();
    other.reset();
    EXPECT_EQ(Written(), "<r/>");

    std::unique_ptr<TxElement> own(doc.NewElement("y"));
    // release() hands the node to root; NodeAdd returns its index, 0 in an empty root.
    EXPECT_EQ(root->NodeAdd(own.release()), 0);
    EXPECT_EQ(Written(), "<r><y/></r>");
}

TEST_F(Elements, AttributeSetBehindContentIsStillWritten)
{
    root->ChildAdd("child");
    // The value node goes right after the block, so "text" is written before <child/> although it
    // was set later.
    root->SetValue("text");
    root->SetAttributeValue("late", "yes");
    // The late attribute joins the block at index 0, ahead of both content nodes, which is why it
    // still appears in the start tag.
    EXPECT_EQ(root->DirectNodeCount(), 1);
    EXPECT_EQ(root->NodeAt(0)->GetName(), "late");
    EXPECT_EQ(Written(), "<r late=\"yes\">text<child/></r>");
}

TEST_F(Elements, ClosingStyles)
{
    auto* own = static_cast<TxElement*>(root->ChildAdd("own"));
    auto* full = static_cast<TxElement*>(root->ChildAdd("full"));
    auto* self = static_cast<TxElement*>(root->ChildAdd("self"));
    full->SetNodeClosingStyle(csFull);
    self->SetNodeClosingStyle(csSelfClosing);
    EXPECT_EQ(own->NodeClosingStyle(), csUnspecified);

    // With the document default, every empty element self-closes whatever its own style says.
    EXPECT_EQ(Written(), "<r><own/><full/><self/></r>") << "self-closing by default";
    doc.SetEmptyElementStyle(csUnspecified);
    // csUnspecified at document level defers to each element; an element that is itself
    // unspecified is written in full.
    EXPECT_EQ(Written(), "<r><own></own><full></full><self/></r>") << "each element's own style";
    doc.SetEmptyElementStyle(csFull);
    EXPECT_EQ(Written(), "<r><own></own><full></full><self></self></r>");
    doc.SetEmptyElementStyle(csSelfClosing);
    // The marker replaces "/>" for every self-closed element.
    doc.SetSelfCloseText(" />");
    EXPECT_EQ(Written(), "<r><own /><full /><self /></r>");
}

TEST_F(Elements, ContainersAndWhitespaceInTheBlock)
{
    auto* space = new TxWhiteSpace(&doc);
    space->SetRawValue("\n\t");
    root->AttributeAddNamed("a", "1");
    root->NodeAdd(space);
    // Counting the whitespace into the block makes the attribute added next land after it, at
    // index 2, so the kept "\n\t" is written in place of the single space before b.
    root->SetDirectNodeCount(2);
    root->AttributeAddNamed("b", "2");
    EXPECT_EQ(Written(), "<r a=\"1\"\r\n\tb=\"2\"/>") << "kept whitespace stands in place of the space";

    auto* inner = static_cast<TxElement*>(root->ChildAdd("inner"));
    root->NodeAdd(new TxComment(&doc));
    // Indices are now a(0), whitespace(1), b(2), inner(3), comment(4); only the element counts as
    // a container, and ContainerAt past the count returns nullptr.
    EXPECT_EQ(root->ContainerCount(), 1);
    EXPECT_EQ(root->ContainerAt(0), inner);
    EXPECT_EQ(root->ContainerAt(1), nullptr);
    EXPECT_TRUE(root->HasContainerChildren());
    EXPECT_EQ(root->FirstNodeOfKind(xeComment), root->NodeAt(4));
    EXPECT_EQ(root->NextSiblingOf(inner), root->NodeAt(4));
    // Swapping positions 3 and 4 puts the comment before inner.
    root->NodeExchange(3, 4);
    EXPECT_EQ(root->NodeAt(4), inner);
    root->NodesClear();
    EXPECT_EQ(root->NodeCount(), 0);
    // NodesClear also resets the block count, not just the node list.
    EXPECT_EQ(root->DirectNodeCount(), 0);
}

TEST_F(Elements, CharacterDataConvertsOnTheWayInAndOut)
{
    auto* text = new TxCharData(&doc);
    root->NodeAdd(text);
    // SetValue turns CR LF into LF and escapes "<" in the raw form; GetValue and
    // RawValueWithLineBreaks give the CR LF back.
    text->SetValue("a\r\nb<c");
    EXPECT_EQ(text->RawValue(), "a\nb&lt;c");
    EXPECT_EQ(text->RawValueWithLineBreaks(), "a\r\nb&lt;c");
    EXPECT_EQ(text->GetValue(), "a\r\nb<c");
    EXPECT_FALSE(text->HasOuterBlanks());
    // A raw value starting with a blank has outer blanks.
    text->SetRawValue(" x");
    EXPECT_TRUE(text->HasOuterBlanks());

    auto* attribute = new TxAttribute(&doc);
    attribute->SetName("q");
    attribute->SetValue("say \"hi\"\r\nnow");
    root->AttributeAdd(attribute);
    // Attribute values keep CR LF in the raw form and escape the double quotes.
    EXPECT_EQ(attribute->ValueNode()->RawValue(), "say &quot;hi&quot;\r\nnow") << "line breaks as given";
    attribute->ValueNode()->SetQuoteStyle(qsSingle);
    // Written as references, which every reader gives back as they are, in any style.
    for (const TxLineBreakStyle style : {lbLF, lbCRLF, lbCR}) {
        doc.SetLineBreakStyle(style);
        // The CR and LF come out as character references in every line-break style, and &quot;
        // stays even inside single quotes.
        EXPECT_EQ(Written(), "<r q='say &quot;hi&quot;&#13;&#10;now'> x</r>");
    }
}

TEST_F(Elements, ValueStandingInSeveralPiecesIsReadWhole)
{
    // A CDATA section cannot hold "]]>": such a value is written as two
    // sections, and read back it is one value again, the text unchanged.
    root->SetValue("x");
    // Sets and then deletes a value node, leaving the root empty before the CDATA is added by
    // hand.
    root->NodeDelete(root->ValueIndex());
    auto* cdata = new TxCData(&doc);
    cdata->SetValue("a]]>b");
    root->NodeAdd(cdata);
    // Marks the CDATA section, node 0, as the element's value.
    root->SetValueIndex(0);
    const std::string text = Written();
    // The "]]>" inside the value is split across two sections: the first ends after "]]", the
    // second starts with ">".
    EXPECT_EQ(text, "<r><![CDATA[a]]]]><![CDATA[>b]]></r>");

    TXmlDocument again(nullptr);
    again.LoadFromText(text);
    TxElement* r = again.RootElement();
    ASSERT_EQ(r->NodeCount(), 2) << "the tree is what the text holds";
    EXPECT_EQ(r->GetValue(), "a]]>b");
    // "a]]>b" is no integer, so the given default 7 comes back.
    EXPECT_EQ(r->ValueAsIntOr(7), 7);
    EXPECT_EQ(again.WriteToUtf8Text(), text) << "written back byte for byte";

    // Text and sections that follow one another make one value; whitespace
    // between them belongs to it, an element or comment ends it.
    again.LoadFromText("<r> x <![CDATA[<y>]]>&amp;z\n<b>w</b>v</r>");
    // Expected result: the blanks at both ends of the joined pieces are dropped, while "&amp;" and
    // the CDATA content are decoded.
    EXPECT_EQ(again.RootElement()->GetValue(), "x <y>&z");
    again.LoadFromText("<r>1<![CDATA[2]]><!--c-->3</r>");
    // The comment ends the value, so "3" is not part of it and the integer read is 12.
    EXPECT_EQ(again.RootElement()->GetValue(), "12");
    EXPECT_EQ(again.RootElement()->ValueAsInt(), 12);
    again.LoadFromText("<p><![CDATA[x]]]]><![CDATA[>]]></p>");
    // No child named "nothing" exists, so the default "d" is returned.
    EXPECT_EQ(again.RootElement()->ChildStringOr("nothing", "d"), "d");
    EXPECT_EQ(again.RootElement()->GetValue(), "x]]>");
}

TEST_F(Elements, SettingAValueReplacesAllItsPieces)
{
    doc.LoadFromText("<r a=\"1\">x<![CDATA[y]]> <![CDATA[z]]> <b/>w</r>");
    root = doc.RootElement();
    root->SetValue("new");
    EXPECT_EQ(root->GetValue(), "new");
    // The text, both CDATA sections and the blank between them collapse into one "new" node; the
    // blank before <b/> and the text after it are kept.
    EXPECT_EQ(doc.WriteToUtf8Text(), "<r a=\"1\">new <b/>w</r>") << "blanks after the value and what follows stay";

    doc.LoadFromText("<r><![CDATA[a]]><![CDATA[b]]>c<b/></r>");
    root = doc.RootElement();
    root->SetValue("");
    EXPECT_EQ(root->GetValue(), "");
    EXPECT_EQ(root->ValueIndex(), -1);
    // An empty value removes all three pieces and the value node with them.
    EXPECT_EQ(doc.WriteToUtf8Text(), "<r><b/></r>");
}

TEST(Attribute, ValueReadWithoutItsNodeActsAsTheNodeOnceItIsAskedFor)
{
    TXmlDocument doc(nullptr);
    doc.LoadFromText("<?xml version=\"1.0\"?><r a='x &amp; y' b=\"line\r\nnext\"/>");
    auto* a = doc.RootElement()->AttributeAt(0);
    auto* b = doc.RootElement()->AttributeAt(1);
    // The quote character used in the source is kept per attribute.
    EXPECT_EQ(a->QuoteStyle(), qsSingle);
    EXPECT_EQ(a->GetValue(), "x & y");
    EXPECT_EQ(a->RawValueView(), "x &amp; y");
    // Parsing normalises b's CR LF to LF, which is then written as a reference; the declaration is
    // followed by the document's CR LF line break.
    EXPECT_EQ(doc.WriteToUtf8Text(), "<?xml version=\"1.0\"?>\r\n<r a='x &amp; y' b=\"line&#10;next\"/>");

    // Asked for, the node holds what the attribute held, and changes through it show.
    TxQuotedText* node = a->ValueNode();
    EXPECT_EQ(node, a->ValueNode()) << "made once";
    EXPECT_EQ(node->RawValue(), "x &amp; y");
    EXPECT_EQ(node->QuoteStyle(), qsSingle);
    node->SetQuoteStyle(qsDouble);
    // After switching to double quotes and setting a raw value through the node, the attribute
    // reports the node's value.
    node->SetRawValue("z");
    EXPECT_EQ(a->GetValue(), "z");
    a->SetValue("<");
    // Going the other way, setting the attribute escapes into the node.
    EXPECT_EQ(node->RawValue(), "&lt;");

    // Copies take the value and the quotes whether or not the node was made.
    TxAttribute copyA(&doc), copyB(&doc);
    // a has a value node, b does not; the two copies cover both ways of holding the value.
    copyA.CopyFrom(a);
    copyB.CopyFrom(b);
    EXPECT_EQ(copyA.GetValue(), "<");
    EXPECT_EQ(copyA.QuoteStyle(), qsDouble);
    EXPECT_EQ(copyB.RawValueView(), "line\nnext");
    doc.SetLineBreakStyle(lbLF);
    // With LF line breaks only the break after the declaration changes; a is now written with
    // double quotes and b's LF stays a reference.
    EXPECT_EQ(doc.WriteToUtf8Text(), "<?xml version=\"1.0\"?>\n<r a=\"&lt;\" b=\"line&#10;next\"/>");

    // The binary form keeps the quotes of both kinds.
    TxStringStream binary;
    // Written from position 0 and rewound, so the second document reads what was just saved.
    doc.SaveBinaryStream(binary);
    binary.SetPosition(0);
    TXmlDocument back(nullptr);
    back.LoadBinaryStream(binary);
    EXPECT_EQ(back.RootElement()->AttributeAt(0)->QuoteStyle(), qsDouble);
    EXPECT_EQ(back.RootElement()->AttributeAt(1)->QuoteStyle(), qsDouble);
    EXPECT_EQ(back.RootElement()->AttributeAt(1)->GetValue(), "line\nnext");
}
