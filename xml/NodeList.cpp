/*
 * A growable array of node pointers with optional ownership. Add and Insert take a node out of
 * wherever it stands before placing it, and Delete and Clear pass what they remove to FreeNodeTree
 * when the list owns its nodes. Storage has three shapes, chosen by capacity_: none (0), one
 * pointer kept in the union itself (1), or an array from the heap or from a node arena
 * (arenaArray_). Reallocate is the only place that switches between them, and FreeArray is the
 * only place that returns an array. TxTopNodeList runs the document checks first and then defers
 * to the base Add and Insert.
 */
#include "xml/NodeList.h"

#include "xml/NodeArena.h"
#include "xml/PackedNode.h"
#include "xml/XmlDocument.h"

#include "platform/core/Exceptions.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace xml {

namespace {

// Arrays up to this many nodes may live in an arena.
constexpr std::uint32_t kArenaArray = TxNodeArena::kLargestPiece / sizeof(TXmlNode*);

} // namespace

TxNodeList::~TxNodeList()
{
    // Clear frees the owned nodes and returns the array to the heap or arena.
    Clear();
}

void TxNodeList::CheckIndex(int index, bool allowEnd) const
{
    // allowEnd admits index == Count, the slot an insert may append into. With 3 nodes, 3 passes
    // for InsertLoose but fails for ExtractAt.
    if (index < 0 || index > Count() || (index == Count() && !allowEnd))
        throw core::EListError("List index out of bounds (" + std::to_string(index) + ")");
}

void TxNodeList::FreeArray() noexcept
{
    // A capacity of 1 means the union holds the node itself, so there is no array to release.
    if (!Inline() && items_ != nullptr) {
        if (arenaArray_)
            TxNodeArena::Release(items_, capacity_ * sizeof(TXmlNode*));
        else
            std::free(items_);
    }
    // This also overwrites single_, which shares storage with items_. count_ is left for the
    // caller to reset.
    items_ = nullptr;
    capacity_ = 0;
    arenaArray_ = 0;
}

void TxNodeList::Reallocate(std::uint32_t capacity, const TXmlNode* node)
{
    if (capacity == 1) { // kept in place of the array
        // The node must be read before FreeArray, which clears the union it may live in.
        TXmlNode* only = count_ > 0 ? Slots()[0] : nullptr;
        FreeArray();
        single_ = only;
        capacity_ = 1;
        return;
    }
    TxNodeArena* arena = nullptr;
    // An array that is already in an arena stays in that arena. An empty or inline list follows
    // the arena of the node that is about to come in. Arrays longer than kArenaArray always go to
    // the heap.
    if (capacity <= kArenaArray) {
        if (arenaArray_)
            arena = TxNodeArena::Of(items_);
        else if ((Inline() || items_ == nullptr) && node != nullptr && node->InArena())
            arena = TxNodeArena::Of(node);
    }
    void* array = arena != nullptr ? arena->Allocate(capacity * sizeof(TXmlNode*))
                                   : std::malloc(capacity * sizeof(TXmlNode*));
    if (array == nullptr)
        throw std::bad_alloc();
    // The copy happens before FreeArray because FreeArray releases the old slots, or clears
    // single_ when the list is inline.
    if (count_ > 0)
        std::memcpy(array, Slots(), static_cast<std::size_t>(count_) * sizeof(TXmlNode*));
    FreeArray();
    items_ = static_cast<TXmlNode**>(array);
    capacity_ = capacity;
    arenaArray_ = arena != nullptr ? 1 : 0;
}

void TxNodeList::Grow(const TXmlNode* node)
{
    // Growth runs 0, 1, 2, 3, 4, 8, 16, and so on, so short lists use only the room they need.
    const std::uint32_t capacity = capacity_ < 4 ? capacity_ + 1 : capacity_ * 2;
    // capacity_ is a 30-bit field, so 2^30 cannot be stored.
    if (capacity >= (1u << 30))
        throw std::bad_alloc();
    Reallocate(capacity, node);
}

TXmlNode* TxNodeList::Items(int index) const
{
    CheckIndex(index);
    return Slots()[index];
}

TXmlNode* TxNodeList::FindFirstOfKind(TxNodeKind kind) const
{
    for (TXmlNode* node : *this)
        if (node->NodeKind() == kind)
            return node;
    return nullptr;
}

TXmlNode* TxNodeList::NextSibling(const TXmlNode* node) const
{
    if (node == nullptr)
        return nullptr;
    // NodeAt gives nullptr past its list, so the last child yields nullptr.
    if (TXmlNode* parent = node->Parent())
        return parent->NodeAt(parent->NodeIndexOf(node) + 1);
    const int index = IndexOf(node);
    if (index < 0)
        throw core::Exception("index must be >= 0");
    return ItemAt(index + 1);
}

TXmlNode* TxNodeList::LastSibling(const TXmlNode* node) const
{
    if (node == nullptr)
        return nullptr;
    if (TXmlNode* parent = node->Parent())
        return parent->NodeAt(parent->NodeCount() - 1);
    return Last();
}

TXmlNode* TxNodeList::NextInDocument(const TXmlNode* node) const
{
    if (node == nullptr)
        return nullptr;
    if (node->NodeCount() > 0)
        return node->NodeAt(0);
    // This is a pre-order walk that climbs until it reaches a node with a later sibling. With
    // top-level nodes a(b, c) and d: after b comes c; after c, c is its parent's last node, so the
    // walk climbs to a and returns d.
    for (const TXmlNode* at = node; at != nullptr; at = at->Parent())
        if (at != LastSibling(at))
            return NextSibling(at);
    return nullptr;
}

int TxNodeList::TakeOut(TXmlNode* node)
{
    // The parent's own NodeExtract keeps that container's attribute block and value index right.
    // It returns -1 even when this list is that parent's list.
    if (TXmlNode* parent = node->Parent()) {
        parent->NodeExtract(node);
        return -1;
    }
    const int from = IndexOf(node);
    if (from >= 0)
        ExtractAt(from);
    return from;
}

int TxNodeList::Add(TXmlNode* node)
{
    // A borrowing list appends whatever it gets, nullptr included.
    if (ownsNodes_) {
        if (node == nullptr)
            return -1;
        TakeOut(node);
    }
    return AddLoose(node);
}

void TxNodeList::Insert(int index, TXmlNode* node)
{
    if (ownsNodes_) {
        if (node == nullptr)
            return;
        // The index is checked while the node still stands where it was, so a bad index throws
        // without moving it.
        CheckIndex(index, true); // before anything moves
        const int from = TakeOut(node);
        // Example: in [A, B, C], inserting A at 2 extracts A, leaving [B, C], and inserts at 1.
        // The result is [B, A, C], with A before C, the node that stood at 2.
        if (from >= 0 && from < index)
            --index; // the node that stood at index moved up by one
    }
    InsertLoose(index, node);
}

int TxNodeList::AddLoose(TXmlNode* node)
{
    if (static_cast<std::uint32_t>(count_) == capacity_)
        Grow(node);
    Slots()[count_] = node;
    return count_++;
}

void TxNodeList::InsertLoose(int index, TXmlNode* node)
{
    CheckIndex(index, true);
    if (static_cast<std::uint32_t>(count_) == capacity_)
        Grow(node);
    TXmlNode** slots = Slots();
    // This shifts the count_ - index slots from index onward up by one.
    std::memmove(slots + index + 1, slots + index, static_cast<std::size_t>(count_ - index) * sizeof(TXmlNode*));
    slots[index] = node;
    ++count_;
}

void TxNodeList::Delete(int index)
{
    CheckIndex(index);
    // FreeNodeTree takes a vector, so the single removed node is wrapped in one.
    std::vector<TXmlNode*> gone{ExtractAt(index)};
    if (ownsNodes_)
        FreeNodeTree(gone);
}

TXmlNode* TxNodeList::Extract(TXmlNode* node)
{
    const int index = IndexOf(node);
    return index < 0 ? nullptr : ExtractAt(index);
}

TXmlNode* TxNodeList::ExtractAt(int index)
{
    CheckIndex(index);
    TXmlNode** slots = Slots();
    TXmlNode* node = slots[index];
    // The slot past the new count keeps a stale pointer; it lies outside the list and is never
    // read.
    std::memmove(slots + index, slots + index + 1, static_cast<std::size_t>(count_ - index - 1) * sizeof(TXmlNode*));
    --count_;
    return node;
}

void TxNodeList::Exchange(int index1, int index2)
{
    // Both indices are checked before anything is swapped.
    CheckIndex(index1);
    CheckIndex(index2);
    std::swap(Slots()[index1], Slots()[index2]);
}

int TxNodeList::IndexOf(const TXmlNode* node) const noexcept
{
    const auto it = std::find(begin(), end(), node);
    return it == end() ? -1 : static_cast<int>(it - begin());
}

void TxNodeList::Clear()
{
    // TakeAll skips packed nodes, so only real nodes reach FreeNodeTree.
    std::vector<TXmlNode*> gone;
    TakeAll(gone);
    if (ownsNodes_)
        FreeNodeTree(gone);
}

void TxNodeList::AssignNodes(TXmlNode* const* nodes, std::size_t count, const TXmlNode* owner)
{
    if (count == 0)
        return;
    // capacity_ 0 means an empty list without an array. A single node goes inline, as in the
    // parser's common case of an element holding one text.
    if (capacity_ == 0 && count == 1) {
        single_ = nodes[0];
        capacity_ = 1;
        count_ = 1;
        return;
    }
    // owner is dereferenced here and in Reallocate, so it must be non-null.
    if (capacity_ == 0 && count <= kArenaArray && owner->InArena()) {
        // The common case, a parsed element's nodes: an array of their arena.
        items_ = static_cast<TXmlNode**>(TxNodeArena::Of(owner)->Allocate(count * sizeof(TXmlNode*)));
        std::memcpy(items_, nodes, count * sizeof(TXmlNode*));
        count_ = static_cast<std::int32_t>(count);
        capacity_ = static_cast<std::uint32_t>(count);
        arenaArray_ = 1;
        return;
    }
    // In the remaining cases the array is resized to exactly the new total and the nodes are
    // appended after the existing ones.
    const std::size_t total = static_cast<std::size_t>(count_) + count;
    if (total >= (1u << 30))
        throw std::bad_alloc();
    Reallocate(static_cast<std::uint32_t>(total), owner);
    std::memcpy(Slots() + count_, nodes, count * sizeof(TXmlNode*));
    count_ = static_cast<std::int32_t>(total);
}

void TxNodeList::TakeAll(std::vector<TXmlNode*>& into)
{
    for (TXmlNode* node : *this)
        if (!TxPackedNode::Is(node))
            into.push_back(node);
    // count_ is zeroed before FreeArray so the list is consistent once the array is gone.
    count_ = 0;
    FreeArray();
}

void TxNodeList::SetCapacity(int capacity)
{
    if (capacity < Count())
        throw core::EListError("List capacity out of bounds (" + std::to_string(capacity) + ")");
    // This keeps the value within the 30-bit capacity_ field.
    if (capacity >= (1 << 30))
        throw std::bad_alloc();
    // Shrinking happens only to exactly the count. Example: with count 3 and capacity 8, asking
    // for 5 leaves 8, asking for 3 gives 3, and asking for 12 gives 12.
    if (capacity == count_ && count_ == 0)
        FreeArray();
    else if (static_cast<std::uint32_t>(capacity) != capacity_ && (capacity > Capacity() || capacity == count_))
        Reallocate(static_cast<std::uint32_t>(capacity), nullptr);
}

// --- the document's top level -------------------------------------------------------

bool TxTopNodeList::Accepts(const TXmlNode* node) const
{
    // nullptr is refused without a message.
    if (node == nullptr)
        return false;
    if (node->Document() != &document_) {
        document_.EmitDebug(&document_, dlFail, "XML owner is not assigned");
        return false;
    }
    if (node->IsKeptPart()) {
        document_.EmitDebug(&document_, dlFail,
                            DebugFormat("cannot add node \"%s\": it is part of another node",
                                        std::string(node->NameView()).c_str()));
        return false;
    }
    return true;
}

int TxTopNodeList::Add(TXmlNode* node) { return Accepts(node) ? TxNodeList::Add(node) : -1; }

void TxTopNodeList::Insert(int index, TXmlNode* node)
{
    if (Accepts(node))
        TxNodeList::Insert(index, node);
}

} // namespace xml
