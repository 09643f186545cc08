// Writing elements and their attributes as text: a whole subtree in one
// loop over a stack of our own, its pieces collected in a piece buffer.

#include "xml/CharData.h"
#include "xml/Elements.h"
#include "xml/PieceBuffer.h"
#include "xml/VarInt.h"
#include "xml/WriteStyle.h"
#include "xml/XmlDocument.h"

#include <algorithm>
#include <memory>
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
    WriteWithName(out, style, style.Name(nameId_, this), ValueId(), QuoteStyle(), this);
    if (style.ReportsProgress())
        ReportProgress(out);
}

namespace {

[[gnu::always_inline]] inline void PutAttribute(TxPieceBuffer& out, const TxWriteStyle& style, std::string_view name,
                                                std::int32_t valueId, TxQuoteStyle quote, TXmlNode* sender)
{
    const bool single = quote == qsSingle;
    out.Put(name);
    out.Put(single ? std::string_view("='", 2) : std::string_view("=\"", 2));
    style.PutAttributeValue(out, valueId, sender);
    out.Put(single ? '\'' : '"');
}

} // namespace

bool TxAttribute::WritePlain(TxPieceBuffer& out, const TxWriteStyle& style, bool spaced, std::int32_t nameId,
                             std::int32_t valueId, TxQuoteStyle quote, TXmlNode* sender)
{
    const std::string_view name = style.NameIfValid(nameId);
    if (name.data() == nullptr)
        return false;
    if (spaced)
        out.Put(' ');
    PutAttribute(out, style, name, valueId, quote, sender);
    return true;
}

void TxAttribute::WriteWithName(TxPieceBuffer& out, const TxWriteStyle& style, std::string_view name,
                                std::int32_t valueId, TxQuoteStyle quote, TXmlNode* sender)
{
    PutAttribute(out, style, name, valueId, quote, sender);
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
    const bool packed = TxPackedNode::Is(node);
    if (!packed && node->NodeKind() != xeCharData && node->NodeKind() != xeWhiteSpace) {
        out.Flush();
        node->WriteAt(out.Stream(), depth);
        return;
    }
    style.PutText(out, packed ? TxPackedNode::ValueId(node) : static_cast<TxCharData*>(node)->ValueId(),
                  packed ? container : node);
}

void TxContainerNode::WriteAttributeBlock(TxPieceBuffer& out, const TxWriteStyle& style, int count, int depth)
{
    count = std::min(count, nodes_.Count());
    const auto afterText = [this](int i) { return i > 0 && IsTextSlot(nodes_.ItemAt(i - 1)); };
    // A name written twice in a tag makes it one that XML refuses. A bit for
    // each name, by its ID, tells most names new at once; from a name whose
    // bit was set before, or one that is no XML name (written in another
    // form, which may meet another name), on, the rest of the block is
    // written with a look at the names written before.
    std::uint64_t seen = 0;
    for (int i = 0; i < count; ++i) {
        TXmlNode* node = nodes_.ItemAt(i);
        if (SlotKind(node) != xeAttribute) {
            if (IsTextSlot(node))
                WriteTextNode(out, style, node, depth + 1, this);
            continue;
        }
        const bool packed = TxPackedNode::Is(node);
        auto* attribute = packed ? nullptr : static_cast<TxAttribute*>(node); // a packed word is no pointer
        const std::int32_t nameId = packed ? TxPackedNode::NameId(node) : attribute->NameId();
        const std::uint64_t bit = std::uint64_t(1) << (static_cast<std::uint32_t>(nameId) & 63);
        if ((seen & bit) != 0 ||
            !(packed ? TxAttribute::WritePlain(out, style, !afterText(i), nameId, TxPackedNode::ValueId(node),
                                               TxPackedNode::QuoteStyle(node), this)
                     : TxAttribute::WritePlain(out, style, !afterText(i), nameId, attribute->ValueId(),
                                               attribute->QuoteStyle(), attribute))) {
            WriteAttributesOnce(out, style, i, count, depth);
            return;
        }
        seen |= bit;
        if (style.ReportsProgress())
            ReportProgress(out);
    }
}

void TxContainerNode::WriteAttributesOnce(TxPieceBuffer& out, const TxWriteStyle& style, int from, int count, int depth)
{
    const auto nameOf = [&style, this](TXmlNode* node) {
        const bool packed = TxPackedNode::Is(node);
        return style.NameToWrite(packed ? TxPackedNode::NameId(node) : static_cast<TxAttribute*>(node)->NameId(),
                                 packed ? this : node);
    };
    // The attributes before from were written, each with a name of its own.
    std::unordered_set<std::int32_t> written;
    for (int i = 0; i < from; ++i)
        if (SlotKind(nodes_.ItemAt(i)) == xeAttribute)
            written.insert(nameOf(nodes_.ItemAt(i)).id);
    for (int i = from; i < count; ++i) {
        TXmlNode* node = nodes_.ItemAt(i);
        if (SlotKind(node) != xeAttribute) {
            if (IsTextSlot(node))
                WriteTextNode(out, style, node, depth + 1, this);
            continue;
        }
        const bool packed = TxPackedNode::Is(node);
        TXmlNode* sender = packed ? this : node;
        const TxWriteStyle::WrittenName name = nameOf(node);
        if (!written.insert(name.id).second) {
            EmitDebug(sender, dlWarn,
                      DebugFormat("attribute \"%s\" repeated: written once", std::string(name.text).c_str()));
            continue;
        }
        if (i == 0 || !IsTextSlot(nodes_.ItemAt(i - 1)))
            out.Put(' ');
        if (packed)
            TxAttribute::WriteWithName(out, style, name.text, TxPackedNode::ValueId(node),
                                       TxPackedNode::QuoteStyle(node), this);
        else
            TxAttribute::WriteWithName(out, style, name.text, static_cast<TxAttribute*>(node)->ValueId(),
                                       static_cast<TxAttribute*>(node)->QuoteStyle(), node);
        if (style.ReportsProgress())
            ReportProgress(out);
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
