/*
 * Keeps a container's node list and its two markers consistent through adding, moving, removing,
 * copying and freeing nodes, and reads and writes an element's value. Slots below directNodeCount_
 * hold the direct nodes, such as attributes; the counts and lookups of containers and elements
 * look only past them. valueIndex_ marks the first slot of the value, or -1. Every insert or
 * removal shifts both markers with the list. Adding goes through Accepts, then TakeOut from the
 * old place, then Place or Append, so a node never stands in two lists.
 */
#include "xml/Elements.h"

#include "xml/CharData.h"
#include "xml/VarInt.h"
#include "xml/XmlDocument.h"

#include <algorithm>

namespace xml {

void FreeNodeTree(std::vector<TXmlNode*>& nodes)
{
    // A container hands its nodes to this list before it goes, so no
    // destructor ever descends: trees of any depth are freed with a flat loop.
    while (!nodes.empty()) {
        TXmlNode* node = nodes.back();
        nodes.pop_back();
        // The children are taken before the delete, since the node cannot be read once it is
        // freed.
        if (node->IsContainer())
            static_cast<TxContainerNode*>(node)->nodes_.TakeAll(nodes);
        delete node;
    }
}

// --- container ------------------------------------------------------------------

TxContainerNode::~TxContainerNode() = default;

// A closing style set on the document overrides each node's own; only csUnspecified lets the
// node's style show.
TxClosingStyle TxContainerNode::ClosingStyle() const
{
    const TxClosingStyle forced = Document()->EmptyElementStyle();
    return forced != csUnspecified ? forced : NodeClosingStyle();
}

// Containers and elements are never packed: these read the list as it stands.

bool TxContainerNode::HasContainerChildren() const
{
    // The search starts past the direct nodes, so attributes never count as container children.
    for (int i = directNodeCount_; i < nodes_.Count(); ++i)
        if (IsContainerAt(i))
            return true;
    return false;
}

int TxContainerNode::ContainerCount() const
{
    int count = 0;
    for (int i = directNodeCount_; i < nodes_.Count(); ++i)
        if (IsContainerAt(i))
            ++count;
    return count;
}

TXmlNode* TxContainerNode::ContainerAt(int index) const
{
    // index counts down at each container. With containers at slots 3 and 5, index 1 returns slot
    // 5. A negative index, or one past the last container, gives nullptr.
    for (int i = directNodeCount_; i < nodes_.Count() && index >= 0; ++i)
        if (IsContainerAt(i) && index-- == 0)
            return nodes_.ItemAt(i);
    return nullptr;
}

namespace {

bool IsElementSlot(const TXmlNode* node) { return !TxPackedNode::Is(node) && node->IsElement(); }

} // namespace

int TxContainerNode::ElementCount() const
{
    int count = 0;
    for (int i = directNodeCount_; i < nodes_.Count(); ++i)
        if (IsElementSlot(nodes_.ItemAt(i)))
            ++count;
    return count;
}

TXmlNode* TxContainerNode::ElementAt(int index) const
{
    // Counts elements the same way ContainerAt counts containers, skipping packed slots and the
    // direct nodes.
    for (int i = directNodeCount_; i < nodes_.Count() && index >= 0; ++i) {
        TXmlNode* node = nodes_.ItemAt(i);
        if (IsElementSlot(node) && index-- == 0)
            return node;
    }
    return nullptr;
}

bool TxContainerNode::Accepts(const TXmlNode* node)
{
    // A null node is refused without a message.
    if (node == nullptr)
        return false;
    if (node->Document() != Document()) {
        // Its names are symbols of the other document's table.
        EmitDebug(this, dlFail, "XML owner is not assigned");
        return false;
    }
    // Only a node with nodes of its own can be an ancestor: a new one costs no walk.
    for (const TXmlNode* at = this; at != nullptr; at = node->NodeCount() > 0 ? at->Parent() : nullptr) {
        if (at == node) {
            EmitDebug(this, dlFail,
                      DebugFormat("cannot add node \"%s\" to itself or to a node inside it",
                                  std::string(node->NameView()).c_str()));
            return false;
        }
    }
    if (node->IsKeptPart()) {
        // Its holder frees it; a list holding it too would free it again.
        EmitDebug(this, dlFail,
                  DebugFormat("cannot add node \"%s\": it is part of another node",
                              std::string(node->NameView()).c_str()));
        return false;
    }
    return true;
}

int TxContainerNode::TakeOut(TXmlNode* node)
{
    // The old index is returned only when the node stood in this list, since NodeInsert must
    // correct its target index only then.
    TXmlNode* parent = node->Parent();
    if (parent == nullptr) {
        Document()->TopNodes().Extract(node); // nothing when it stands nowhere
        return -1;
    }
    const int from = parent == this ? nodes_.IndexOf(node) : -1;
    parent->NodeExtract(node);
    return from;
}

void TxContainerNode::Place(int index, TXmlNode* node)
{
    // An insert inside the direct part widens it; one at directNodeCount_ lands just after it and
    // leaves the count alone. valueIndex_ 2 with an insert at 2 becomes 3, so the marker stays on
    // the same node.
    nodes_.InsertLoose(index, node);
    Adopt(node);
    if (index < directNodeCount_)
        ++directNodeCount_;
    if (valueIndex_ >= 0 && index <= valueIndex_)
        ++valueIndex_;
}

int TxContainerNode::Append(TXmlNode* node)
{
    const int index = nodes_.AddLoose(node);
    Adopt(node);
    return index;
}

int TxContainerNode::NodeAdd(TXmlNode* node)
{
    if (!Accepts(node))
        return -1;
    TakeOut(node);
    return Append(node);
}

void TxContainerNode::NodeInsert(int index, TXmlNode* node)
{
    if (!Accepts(node))
        return;
    nodes_.CheckIndex(index, true); // before anything moves
    // With the node at 1 and index 4, taking it out moves the old slot 4 to 3, so it goes in at 3
    // and ends up before the node that stood at 4.
    const int from = TakeOut(node);
    if (from >= 0 && from < index)
        --index; // the node that stood at index moved up by one
    Place(index, node);
}

TXmlNode* TxContainerNode::Remove(int index, bool free)
{
    // Unpacking before the item is read gives a real node pointer to delete or return.
    if (TxPackedNode::Is(nodes_.ItemAt(index)))
        Unpack(); // the node goes out as a node
    TXmlNode* node = nodes_.Items(index); // raises outside the list
    if (index < directNodeCount_)
        --directNodeCount_;
    // Removing the value's first slot drops the marker rather than letting it point at whatever
    // moves in.
    if (index == valueIndex_)
        valueIndex_ = -1;
    else if (index < valueIndex_)
        --valueIndex_;
    if (free) {
        nodes_.Delete(index);
        return nullptr;
    }
    // Extracting leaves the node alive with no parent, and the caller owns it.
    nodes_.ExtractAt(index);
    node->SetParent(nullptr);
    return node;
}

void TxContainerNode::NodeDelete(int index) { Remove(index, true); }

TXmlNode* TxContainerNode::NodeExtract(TXmlNode* node)
{
    const int index = nodes_.IndexOf(node);
    return index < 0 ? nullptr : Remove(index, false);
}

// Packed nodes may stand anywhere in the list: moving them needs no nodes.
void TxContainerNode::NodeExchange(int index1, int index2) { nodes_.Exchange(index1, index2); }

void TxContainerNode::NodesClear()
{
    // Deleting from the end means no remaining index shifts during the loop.
    for (int i = nodes_.Count() - 1; i >= 0; --i)
        NodeDelete(i);
    directNodeCount_ = 0;
    valueIndex_ = -1;
}

void TxContainerNode::Clear()
{
    // Unlike NodesClear, this empties the array in one step and also clears the packed-nodes flag.
    nodes_.Clear(); // packed nodes go with the array
    family_ &= static_cast<std::uint8_t>(~kfPackedNodes);
    directNodeCount_ = 0;
    valueIndex_ = -1;
}

void TxContainerNode::AttributeAdd(TxAttribute* attribute)
{
    if (attribute == nullptr) {
        EmitDebug(this, dlFail, "XML owner is not assigned");
        return;
    }
    if (!Accepts(attribute))
        return;
    TakeOut(attribute);
    // Place does not widen the direct part for an index equal to directNodeCount_, so the count is
    // raised here and the attribute becomes the last direct node.
    Place(directNodeCount_, attribute);
    ++directNodeCount_;
}

void TxContainerNode::ParseTextBetweenTags(TxXmlParser&) {}

void TxContainerNode::CopyNodes(const TXmlNode& source)
{
    struct Pair {
        TxContainerNode* target;
        const TXmlNode* source;
    };
    TXmlDocument* document = Document();
    // The work list replaces recursion: each pair copies one level and queues the containers it
    // made that have children of their own.
    std::vector<Pair> work{{this, &source}};
    while (!work.empty()) {
        const Pair pair = work.back();
        work.pop_back();
        const int count = pair.source->NodeCount();
        if (pair.target->nodes_.Count() + count > pair.target->nodes_.Capacity())
            pair.target->nodes_.SetCapacity(pair.target->nodes_.Count() + count);
        for (int i = 0; i < count; ++i) {
            const TXmlNode* original = pair.source->NodeAt(i);
            // The unique_ptr frees the copy if CopyOwn throws before the list takes it.
            std::unique_ptr<TXmlNode> copy(original->NewInstance(document));
            copy->CopyOwn(*original);
            TXmlNode* node = copy.release();
            pair.target->Append(node);
            if (node->IsContainer() && original->NodeCount() > 0)
                work.push_back({static_cast<TxContainerNode*>(node), original});
        }
        // The markers are limited to the nodes actually copied: a direct count is clamped to
        // count, and a value index at or beyond count becomes -1.
        pair.target->directNodeCount_ = std::clamp(pair.source->DirectNodeCount(), 0, count);
        const int valueIndex =
            pair.source->IsContainer() ? static_cast<const TxContainerNode*>(pair.source)->valueIndex_ : -1;
        pair.target->valueIndex_ = valueIndex < count ? valueIndex : -1;
    }
}

// --- element ------------------------------------------------------------------------

namespace {

bool IsTextPiece(TxNodeKind kind) { return kind == xeCharData || kind == xeCData; }

} // namespace

// The value is read where it stands: reading it makes no packed node.
int TxElement::ValueEnd() const
{
    // The value is a run of text and CDATA pieces, and whitespace between pieces is bridged. With
    // kinds attribute, text, whitespace, CDATA, whitespace, element and value index 1, the end is
    // 4, so trailing whitespace stays out. A value starting with any other kind is that one node.
    const int first = ValueIndex();
    if (first < 0 || first >= NodeCount())
        return first;
    int end = first + 1;
    if (!IsTextPiece(NodeKindAt(first)))
        return end;
    for (int i = end; i < NodeCount(); ++i) {
        const TxNodeKind kind = NodeKindAt(i);
        if (IsTextPiece(kind))
            end = i + 1;
        else if (kind != xeWhiteSpace)
            break;
    }
    return end;
}

std::string TxElement::GetValue() const
{
    const int first = ValueIndex();
    if (first < 0 || first >= NodeCount())
        return {};
    std::string value = ValueAt(first);
    for (int i = first + 1, end = ValueEnd(); i < end; ++i)
        value += ValueAt(i);
    return value;
}

void TxElement::SetValue(const std::string& value)
{
    const int first = ValueIndex();
    TXmlNode* node = NodeAt(first);
    // The extra pieces go first, from the end backward, so the first piece keeps its index.
    if (node != nullptr)
        for (int i = ValueEnd() - 1; i > first; --i)
            NodeDelete(i);
    if (value.empty()) {
        if (node != nullptr)
            NodeDelete(first);
        SetValueIndex(-1);
        return;
    }
    if (node != nullptr) {
        node->SetValue(value);
        return;
    }
    std::unique_ptr<TxCharData> text(new TxCharData(Document()));
    text->SetValue(value);
    // A new value goes in as text just after the direct nodes, and the marker is set to that slot.
    const int index = DirectNodeCount();
    NodeInsert(index, text.get());
    text.release();
    SetValueIndex(index);
}


void TxElement::CopyOwn(const TXmlNode& source)
{
    // Only the name and the closing style are copied; the children are copied by CopyNodes.
    SetName(source.GetName());
    if (source.IsContainer())
        SetNodeClosingStyle(static_cast<const TxContainerNode&>(source).NodeClosingStyle());
}

} // namespace xml
