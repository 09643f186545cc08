/*
 * Tests the node list that holds a document's top nodes and an element's children. Lookups out of
 * range return nullptr, while Items throws. The walk through the document visits attributes as
 * nodes. Owning lists free what they drop and borrowing lists do not, and a list keeps one node
 * without an array, then grows and shrinks through it. A table test runs every way a node enters a
 * list, checking whether the node is moved or refused with a message.
 */
#include "xml/XmlDocument.h"

#include "xml/Declarations.h"
#include "xml/NodeArena.h"

#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace xml;

TEST(NodeList, LookupsNeverFail)
{
    // The second argument gives the document a declaration, so the top list holds the declaration
    // and the root element "r".
    TXmlDocument doc(nullptr, true, false, true, "r");
    const TxNodeList& top = doc.TopNodes();
    EXPECT_EQ(top.Count(), 2);
    EXPECT_EQ(top.ItemAt(2), nullptr);
    EXPECT_EQ(top.ItemAt(-1), nullptr);
    EXPECT_EQ(top.First()->NodeKind(), xeDeclaration);
    // Unlike ItemAt, Items throws when the index is out of range.
    EXPECT_THROW(top.Items(2), core::EListError);
    EXPECT_EQ(top.FindFirstOfKind(xeElement), doc.RootElement());
    EXPECT_EQ(top.FindFirstOfKind(xeDocType), nullptr);

    // The comment pushes the declaration to index 1, and kind lookup still finds it.
    doc.TopNodes().Insert(0, new TxComment(&doc));
    EXPECT_EQ(top.FindFirstOfKind(xeDeclaration), top.ItemAt(1)) << "wherever it stands";
}

TEST(NodeList, SiblingsAndTheWalkThroughTheDocument)
{
    TXmlDocument doc(nullptr, true, false, true, "r");
    TxElement* root = doc.RootElement();
    TXmlNode* a = root->ChildAdd("a");
    a->AttributeAddNamed("x", "1");
    a->AttributeAddNamed("y", "2");
    TXmlNode* b = root->ChildAdd("b");
    TXmlNode* c = b->ChildAdd("c");
    TxNodeList& top = doc.TopNodes();

    std::string walk;
    for (TXmlNode* n = top.First(); n != nullptr; n = top.NextInDocument(n))
        walk += n->GetName() + " ";
    // Depth first, each node's attributes come before its children: the declaration "xml" yields
    // "version" and "encoding" before root "r" is reached.
    EXPECT_EQ(walk, "xml version encoding r a x y b c ") << "attributes are nodes too";
    // After a's last attribute the walk continues to a's next sibling, b.
    EXPECT_EQ(top.NextInDocument(a->NodeAt(1)), b) << "from the last attribute to the next sibling";
    EXPECT_EQ(top.NextInDocument(c), nullptr);
    EXPECT_EQ(top.NextInDocument(nullptr), nullptr);

    EXPECT_EQ(top.NextSibling(a), b);
    EXPECT_EQ(top.NextSibling(b), nullptr);
    // The declaration's next sibling at the top level is the root.
    EXPECT_EQ(top.NextSibling(top.First()), root);
    EXPECT_EQ(top.LastSibling(a), b);
    EXPECT_EQ(top.LastSibling(root), root);
    EXPECT_EQ(top.LastSibling(nullptr), nullptr);

    TxElement stray(&doc);
    try {
        // stray has no parent and is not in the top list, so the lookup fails with the index
        // message caught below.
        top.NextSibling(&stray);
        FAIL();
    } catch (const core::Exception& e) {
        EXPECT_EQ(e.Message(), "index must be >= 0");
    }
}

TEST(NodeList, OwningAndBorrowingLists)
{
    TXmlDocument doc(nullptr);
    TxNodeList owning(true);
    owning.Add(new TxElement(&doc));
    owning.Add(new TxElement(&doc));
    // ExtractAt removes without freeing, so the test deletes kept itself; Delete frees the second
    // element.
    TXmlNode* kept = owning.ExtractAt(0);
    owning.Delete(0);
    EXPECT_EQ(owning.Count(), 0);
    delete kept;

    TxNodeList borrowing(false);
    // Lives on the stack: the borrowing list never frees what it holds.
    TxElement element(&doc);
    borrowing.Add(&element);
    borrowing.Clear(); // does not free what it borrowed
    EXPECT_EQ(borrowing.Count(), 0);
    // Extract of a node the list no longer holds returns nullptr.
    EXPECT_EQ(borrowing.Extract(&element), nullptr);
    borrowing.SetCapacity(10);
    EXPECT_GE(borrowing.Capacity(), 10);
}

TEST(NodeList, OneNodeIsKeptWithoutAnArrayAndTheListGrowsAndShrinksThroughIt)
{
    TXmlDocument doc(nullptr);
    TxNodeList list(true);
    auto* a = new TxElement(&doc);
    auto* b = new TxElement(&doc);
    auto* c = new TxElement(&doc);
    list.Add(a);
    // One node is held without an array, and the capacity reports 1.
    EXPECT_EQ(list.Capacity(), 1);
    EXPECT_EQ(list.First(), a);
    EXPECT_EQ(list.Items(0), a);
    EXPECT_EQ(list.IndexOf(a), 0);
    EXPECT_EQ(std::vector<TXmlNode*>(list.begin(), list.end()), std::vector<TXmlNode*>{a});

    list.Insert(0, b); // out of the pointer into an array
    EXPECT_EQ(list.Capacity(), 2);
    EXPECT_EQ(std::vector<TXmlNode*>(list.begin(), list.end()), (std::vector<TXmlNode*>{b, a}));
    list.Add(c);
    // Exchange swaps the ends of b, a, c, giving c, a, b.
    list.Exchange(0, 2);
    EXPECT_EQ(std::vector<TXmlNode*>(list.begin(), list.end()), (std::vector<TXmlNode*>{c, a, b}));
    EXPECT_EQ(list.ExtractAt(1), a);
    delete a;
    // The list owns its nodes, so Delete frees c; only b remains.
    list.Delete(0);
    list.SetCapacity(1); // back into the pointer
    EXPECT_EQ(list.Capacity(), 1);
    EXPECT_EQ(list.Last(), b);
    // Replace does not free the node it replaces, so b is deleted by hand afterwards.
    list.Replace(0, c = new TxElement(&doc));
    delete b;
    EXPECT_EQ(list.ItemAt(0), c);
    EXPECT_EQ(list.ItemAt(1), nullptr);
    // Extract gives c back unfreed, and the list is empty until c is inserted again.
    EXPECT_EQ(list.Extract(c), c);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.First(), nullptr);
    list.Insert(0, c);
    EXPECT_EQ(list.First(), c);
    list.Clear(); // frees c
    EXPECT_EQ(list.Capacity(), 0);
    EXPECT_EQ(list.First(), nullptr);
}

TEST(NodeList, ParsedElementsWithOneNodeGrowAndGiveBackTheirArrays)
{
    TXmlDocument doc(nullptr);
    doc.LoadFromText("<r><a>text</a><b><c/></b></r>");
    // a holds its text as its only node; b holds only c.
    TXmlNode* a = doc.RootElement()->ElementAt(0);
    TXmlNode* b = doc.RootElement()->ElementAt(1);
    ASSERT_EQ(a->NodeCount(), 1);
    a->ChildAdd("d");
    // Extracting b's only child and inserting it back exercises the path through an empty list.
    b->NodeInsert(0, b->NodeExtract(b->NodeAt(0)));
    b->ChildAdd("e");
    a->NodeDelete(0);
    EXPECT_EQ(doc.WriteToUtf8Text(), "<r><a><d/></a><b><c/><e/></b></r>");
    doc.ResetContent(false, false, false);
    // After the content reset the arena reports no live nodes, so every node allocated while
    // parsing and editing was given back.
    EXPECT_EQ(doc.Arena().Live(), 0u);
}

// Every way into a list: a node that stands somewhere (in a parent, at the
// top level) moves; one that would make the tree hold itself, one of another
// document and one that another node keeps as its part are refused with a
// message and stay where they were. Freeing the document afterwards frees
// every node once.
TEST(NodeList, EveryWayInMovesANodeOrRefusesIt)
{
    // a is the root, p and i its child and grandchild, and q its second element; NodeAt(1) is p
    // because the attribute x sits at 0.
    struct Nodes {
        TXmlDocument& doc;
        TXmlNode *a, *p, *i, *q;
    };
    // written is the compact text expected afterwards; heard is the concatenation of every
    // message, empty when the move is accepted.
    struct Row {
        const char* what;
        void (*act)(const Nodes&);
        std::string written;
        std::string heard;
    };
    // Index 3 in the NodeInsert row counts the list before p leaves it (x, p, q), so p ends up
    // after q.
    const Row rows[] = {
        {"NodeAdd", [](const Nodes& n) { n.q->NodeAdd(n.i); }, "<!--c--><a x=\"1\"><p/><q><i>1</i></q></a>", ""},
        {"NodeInsert", [](const Nodes& n) { n.a->NodeInsert(1, n.i); },
         "<!--c--><a x=\"1\"><i>1</i><p/><q/></a>", ""},
        {"NodeInsert within the list, before the node at the index", [](const Nodes& n) { n.a->NodeInsert(3, n.p); },
         "<!--c--><a x=\"1\"><q/><p><i>1</i></p></a>", ""},
        {"NodesAddAll", [](const Nodes& n) { n.q->NodesAddAll(std::vector<TXmlNode*>{n.p}); },
         "<!--c--><a x=\"1\"><q><p><i>1</i></p></q></a>", ""},
        {"AttributeAdd", [](const Nodes& n) { n.q->AttributeAdd(n.a->AttributeAt(0)); },
         "<!--c--><a><p><i>1</i></p><q x=\"1\"/></a>", ""},
        {"NodeAdd of a top-level node", [](const Nodes& n) { n.q->NodeAdd(n.doc.TopNodes().First()); },
         "<a x=\"1\"><p><i>1</i></p><q><!--c--></q></a>", ""},
        {"top-level Add", [](const Nodes& n) { n.doc.TopNodes().Add(n.i); },
         "<!--c--><a x=\"1\"><p/><q/></a><i>1</i>", ""},
        {"top-level Insert of a top-level node", [](const Nodes& n) { n.doc.TopNodes().Insert(2, n.doc.TopNodes().First()); },
         "<a x=\"1\"><p><i>1</i></p><q/></a><!--c-->", ""},
        {"Add through a plain list", [](const Nodes& n) { static_cast<TxNodeList&>(n.doc.TopNodes()).Add(n.q); },
         "<!--c--><a x=\"1\"><p><i>1</i></p></a><q/>", ""},
        {"NodeAdd to itself", [](const Nodes& n) { EXPECT_EQ(n.q->NodeAdd(n.q), -1); },
         "<!--c--><a x=\"1\"><p><i>1</i></p><q/></a>", "fail: cannot add node \"q\" to itself or to a node inside it"},
        {"NodeInsert into a descendant", [](const Nodes& n) { n.i->NodeInsert(0, n.a); },
         "<!--c--><a x=\"1\"><p><i>1</i></p><q/></a>", "fail: cannot add node \"a\" to itself or to a node inside it"},
        {"an attribute's value", [](const Nodes& n) { n.q->NodeAdd(n.a->AttributeAt(0)->ValueNode()); },
         "<!--c--><a x=\"1\"><p><i>1</i></p><q/></a>", "fail: cannot add node \"QuotedText\": it is part of another node"},
        {"a document type's literal at the top level",
         [](const Nodes& n) { n.doc.TopNodes().Add(TxDocType(&n.doc).SystemLiteral()); },
         "<!--c--><a x=\"1\"><p><i>1</i></p><q/></a>", "fail: cannot add node \"QuotedText\": it is part of another node"},
        {"a node of another document at the top level",
         [](const Nodes& n) {
             // other and its root are destroyed when the lambda returns; the refused node never
             // leaves them.
             TXmlDocument other(nullptr);
             n.doc.TopNodes().Insert(0, other.RootElement());
         },
         "<!--c--><a x=\"1\"><p><i>1</i></p><q/></a>", "fail: XML owner is not assigned"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::string heard;
        {
            // A fresh document per row in its own scope, destroyed before heard is checked so its
            // teardown also runs for every row.
            TXmlDocument doc(nullptr);
            doc.SetLayout(xlCompact);
            doc.LoadFromText("<!--c--><a x=\"1\"><p><i>1</i></p><q/></a>");
            doc.OnDebugMessage = [&heard](core::TObject*, TxDebugLevel level, const std::string& text) {
                heard += std::string(DebugLevelNames[level]) + ": " + text;
            };
            TXmlNode* a = doc.RootElement();
            // Each row's act runs on its own copy of the same tree.
            row.act({doc, a, a->NodeAt(1), a->NodeAt(1)->NodeAt(0), a->NodeAt(2)});
            EXPECT_EQ(doc.WriteToUtf8Text(), row.written);
        }
        // heard outlives the document, since the handler captured it by reference.
        EXPECT_EQ(heard, row.heard);
    }
}
