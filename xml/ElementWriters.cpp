// Writing elements and their attributes as text: a whole subtree in one
// loop over a stack of our own, its pieces collected in a piece buffer.

#include "xml/CharData.h"
#include "xml/Elements.h"
#include "xml/PieceBuffer.h"
#include "xml/VarInt.h"
#include "xml/WriteStyle.h"
#include "xml/XmlDocument.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace xml {

// --- attributes and text ----------------------------------------------------------

namespace {

// Packed nodes (PackedNode.h) are written where they stand, as their nodes
// would write themselves.
TxNodeKind SlotKind(const TXmlNode* slot)
{
    return TxPackedNode::Is(slot) ? TxPackedNode::Kind(slot) : slot->NodeKind();
}

bool IsTextSlot(const TXmlNode* slot)
{
    return TxPackedNode::Is(slot) ? TxPackedNode::Kind(slot) != xeAttribute : slot->IsCharData();
}

} // namespace

void TxAttribute::DoWrite(core::TStream& stream, int depth)
{
    TxPieceBuffer out(stream);
    WriteTo(out, TxWriteStyle(*Document()), depth);
    out.Flush();
}

void TxAttribute::WriteTo(TxPieceBuffer& out, const TxWriteStyle& style, int)
{
    WritePlain(out, style, nameId_, ValueId(), QuoteStyle(), this);
    if (style.ReportsProgress())
        ReportProgress(out);
}

void TxAttribute::WritePlain(TxPieceBuffer& out, const TxWriteStyle& style, std::int32_t nameId,
                             std::int32_t valueId, TxQuoteStyle quote, TXmlNode* sender)
{
    const bool single = quote == qsSingle;
    out.Put(style.Name(nameId, sender));
    out.Put(single ? std::string_view("='", 2) : std::string_view("=\"", 2));
    style.PutAttributeValue(out, valueId, sender);
    out.Put(single ? '\'' : '"');
}

void TxContainerNode::WriteAttributeBlock(core::TStream& stream, int count, int depth)
{
    TxPieceBuffer out(stream);
    WriteAttributeBlock(out, TxWriteStyle(*Document()), count, depth);
    out.Flush();
}

void TxContainerNode::WriteTextNode(TxPieceBuffer& out, const TxWriteStyle& style, TXmlNode* node, int depth,
                                    TxContainerNode* container)
{
    // Text and whitespace are written as stored, with the line breaks; the
    // other kinds (comments, sections, instructions) write themselves.
    if (TxPackedNode::Is(node)) {
        style.PutText(out, TxPackedNode::ValueId(node), container);
        return;
    }
    if (node->NodeKind() == xeCharData || node->NodeKind() == xeWhiteSpace) {
        style.PutText(out, static_cast<TxCharData*>(node)->ValueId(), node);
        return;
    }
    out.Flush();
    node->WriteAt(out.Stream(), depth);
}

namespace {

// The names of the attributes written so far in one start tag: a name that
// comes again would make the tag one that XML refuses.
class WrittenNames {
public:
    // False when the name was written already.
    bool Add(std::int32_t id)
    {
        const std::size_t first = std::min(count_, kFirst);
        if (std::find(first_, first_ + first, id) != first_ + first || more_.count(id) != 0)
            return false;
        if (count_ < kFirst)
            first_[count_] = id;
        else
            more_.insert(id);
        ++count_;
        return true;
    }

private:
    // The first names are kept without taking memory: most tags have a few.
    static constexpr std::size_t kFirst = 16;
    std::int32_t first_[kFirst];
    std::size_t count_ = 0;
    std::unordered_set<std::int32_t> more_;
};

} // namespace

void TxContainerNode::WriteAttributeBlock(TxPieceBuffer& out, const TxWriteStyle& style, int count, int depth)
{
    count = std::min(count, nodes_.Count());
    const auto afterText = [this](int i) { return i > 0 && IsTextSlot(nodes_.ItemAt(i - 1)); };
    // Most tags hold one attribute or none: no list of names for them.
    const bool severalAttributes = count > 1;
    WrittenNames written;
    for (int i = 0; i < count; ++i) {
        TXmlNode* node = nodes_.ItemAt(i);
        if (SlotKind(node) == xeAttribute) {
            const bool packed = TxPackedNode::Is(node);
            const std::int32_t nameId = packed ? TxPackedNode::NameId(node) : static_cast<TxAttribute*>(node)->NameId();
            TXmlNode* sender = packed ? this : node;
            if (severalAttributes && !written.Add(style.NameId(nameId, sender))) {
                EmitDebug(sender, dlWarn,
                          DebugFormat("attribute \"%s\" repeated: written once",
                                      std::string(style.Name(nameId, sender)).c_str()));
                continue;
            }
            if (!afterText(i))
                out.Put(' ');
            if (!packed) {
                static_cast<TxAttribute*>(node)->WriteTo(out, style, depth + 1);
                continue;
            }
            TxAttribute::WritePlain(out, style, nameId, TxPackedNode::ValueId(node), TxPackedNode::QuoteStyle(node),
                                    this);
            if (style.ReportsProgress())
                ReportProgress(out);
        } else if (IsTextSlot(node)) {
            WriteTextNode(out, style, node, depth + 1, this);
        }
    }
}

// --- element ------------------------------------------------------------------------

bool TxElement::WriteStartTag(TxPieceBuffer& out, const TxWriteStyle& style, int depth)
{
    out.Put(style.Indent(depth));
    out.Put('<');
    out.Put(style.Name(nameId_, this));
    WriteAttributeBlock(out, style, DirectNodeCount(), depth);
    if (NodeCount() == DirectNodeCount() && style.Closing(NodeClosingStyle()) == csSelfClosing) {
        out.Put(style.SelfClose());
        out.Put(style.LineFeed());
        if (style.ReportsProgress())
            ReportProgress(out);
        return false;
    }
    out.Put('>');
    return true;
}

void TxElement::WriteEndTag(TxPieceBuffer& out, const TxWriteStyle& style, int depth, bool childrenOnLines)
{
    if (childrenOnLines)
        out.Put(style.Indent(depth));
    out.Put(std::string_view("</", 2));
    out.Put(style.Name(nameId_, this));
    out.Put('>');
    out.Put(style.LineFeed());
    if (style.ReportsProgress())
        ReportProgress(out);
}

void TxElement::DoWrite(core::TStream& stream, int depth)
{
    // Child elements are opened on a stack of our own, so that nesting of any
    // depth is written without recursion.
    struct Frame {
        TxElement* element;
        int depth;
        int next;
        bool childrenOnLines; // content with containers: text and tags on lines of their own
    };
    std::vector<Frame> stack;
    // The pieces go to the stream in large writes; what every node asks of
    // the document is looked up once.
    TxPieceBuffer out(stream);
    const TxWriteStyle style(*Document());
    const auto open = [&stack, &out, &style](TxElement* element, int at) {
        if (element->WriteStartTag(out, style, at))
            stack.push_back({element, at, element->DirectNodeCount(), element->HasContainerChildren()});
    };
    const std::string_view lineFeed = style.LineFeed();
    open(this, depth);
    while (!stack.empty()) {
        Frame& top = stack.back();
        TxElement* element = top.element;
        if (top.next >= element->NodeCount()) {
            element->WriteEndTag(out, style, top.depth, top.childrenOnLines);
            stack.pop_back();
            continue;
        }
        const int index = top.next++;
        const int childDepth = top.depth + 1;
        const bool onLines = top.childrenOnLines;
        TXmlNode* child = element->SlotAt(index);
        const bool text = IsTextSlot(child);
        if (index == element->DirectNodeCount()) {
            if (!text)
                out.Put(lineFeed);
        } else if (text && onLines) {
            out.Put(style.Indent(childDepth));
        }
        if (SlotKind(child) == xeElement) {
            open(static_cast<TxElement*>(child), childDepth); // may grow the stack: top is not used after this
        } else if (text) {
            WriteTextNode(out, style, child, childDepth, element);
        } else if (!TxPackedNode::Is(child) && child->IsElement()) {
            out.Flush();
            child->WriteAt(stream, childDepth);
        }
        if (text && onLines)
            out.Put(lineFeed);
    }
    out.Flush();
}

} // namespace xml
