/*
 * Owns the top-level nodes, the symbol table and the node arena, and writes the whole tree.
 * ClearNodes frees the nodes before it resets the arena and clears the symbols, and ResetContent
 * then builds the chosen starting parts. Saving picks a byte-order mark for TextEncoding and
 * checks the root. It then makes the declaration name the encoding written, and streams the mark
 * and each top-level node through a TxXmlWriter. WriteDocument skips blanks before the leading
 * declaration and any later declaration, and it reports progress only when a handler is attached.
 */
#include "xml/XmlDocument.h"

#include "xml/CodePages.h"
#include "xml/Conversions.h"
#include "xml/FastStreams.h"
#include "xml/NodeArena.h"
#include "xml/TextRoutines.h"
#include "xml/XmlWriter.h"

#include "platform/core/CodePage.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FilerError.h"
#include "platform/core/ReplacingFileStream.h"

namespace xml {

namespace {

// Text goes to its target in chunks of this size; larger than a parser chunk,
// since each chunk may cost a system call.
constexpr std::int32_t kTextChunkSize = 64 * 1024;

// Fits the TxNodeClass factory shape; the caller owns the new node, and RootElementClass hands out
// the TxElement form.
template <class T>
TXmlNode* MakeNode(TXmlDocument* document)
{
    return new T(document);
}

} // namespace

// --- construction ----------------------------------------------------------------

TXmlDocument::TXmlDocument(core::TComponent* owner) : TXmlDocument(owner, false, false, true, "") {}

// Members are built in declaration order, so the symbol table and arena exist before the body runs
// ResetContent, which clears through both.
TXmlDocument::TXmlDocument(core::TComponent* owner, bool withDeclaration, bool withDocType, bool withRoot,
                           const std::string& rootName)
    : TDebugComponent(owner), topNodes_(*this), symbolTable_(new TxSymbolTable(this)), arena_(new TxNodeArena(this)),
      defaultDeclaration_(withDeclaration),
      defaultDocType_(withDocType), defaultRoot_(withRoot), defaultRootName_(rootName)
{
    ApplyDefaults();
    ResetContent(withDeclaration, withDocType, withRoot);
}

TXmlDocument::~TXmlDocument()
{
    topNodes_.Clear(); // the nodes go before the symbol table, which the owner frees
    arena_->Detach();  // and the arena with them, unless a node taken out lives on
}

void TXmlDocument::ClearNodes()
{
    topNodes_.Clear();
    arena_->Reset(); // nothing is done while a node taken out of the tree lives on
    symbolTable_->Clear();
}

void TXmlDocument::ApplyDefaults()
{
    selfCloseText_ = "/>";
    dropCommentsOnParse_ = false;
    lineBreakStyle_ = lbCRLF;
    floatExponentAllowed_ = true;
    floatDigits_ = 6;
    byteOrderMark_ = TxEncodingSignature{};
    textCodePage_ = 0;
    textEncoding_ = seUtf8;
    repairStructure_ = false;
    SetIndentText("\t");
    emptyElementStyle_ = csSelfClosing;
    rootRequired_ = false;
    secondFractionDigits_ = 0;
    layout_ = xlPreserve;
    useLocalTimeZone_ = false;
    storeDefaults_ = true;
}

// Parts are added as declaration, document type, root, in that order. The document type and the
// root both take defaultRootName_ rather than a parameter, so set DefaultRootName first. Each part
// is configured while a unique_ptr holds it, so a throwing setter frees it.
void TXmlDocument::ResetContent(bool withDeclaration, bool withDocType, bool withRoot)
{
    ClearNodes();
    if (withDeclaration) {
        std::unique_ptr<TxDeclaration> declaration(new TxDeclaration(this));
        declaration->SetDeclarationVersion("1.0");
        declaration->SetDeclarationEncoding("utf-8");
        topNodes_.AddLoose(declaration.release());
    }
    if (withDocType) {
        std::unique_ptr<TxDocType> docType(new TxDocType(this));
        docType->SetName(defaultRootName_);
        docType->ExternalId()->SetValue("SYSTEM");
        topNodes_.AddLoose(docType.release());
    }
    if (withRoot) {
        std::unique_ptr<TXmlNode> root(RootElementClass()(this));
        root->SetName(defaultRootName_);
        topNodes_.AddLoose(root.release());
    }
}

void TXmlDocument::ResetDocument() { ResetContent(defaultDeclaration_, defaultDocType_, defaultRoot_); }

// Turns DefaultDeclaration on for good, so later ResetDocument calls add one too.
void TXmlDocument::ResetWithDeclaration()
{
    defaultDeclaration_ = true;
    ResetDocument();
}

TxNodeClass TXmlDocument::RootElementClass() const { return MakeNode<TxElement>; }

// --- content ---------------------------------------------------------------------

TxElement* TXmlDocument::RootElement() const
{
    return static_cast<TxElement*>(topNodes_.FindFirstOfKind(xeElement));
}

TxDeclaration* TXmlDocument::FirstDeclaration() const
{
    return static_cast<TxDeclaration*>(topNodes_.FindFirstOfKind(xeDeclaration));
}

TxDeclaration* TXmlDocument::ForceDeclaration()
{
    // Only the very first top-level node counts; a declaration further down is not reused, and a
    // new one goes in front of it.
    TXmlNode* first = topNodes_.First();
    if (first != nullptr && (first->NodeKind() == xeDeclaration || first->NodeKind() == xeStylesheet))
        return static_cast<TxDeclaration*>(first);
    // A declaration opens with its version.
    std::unique_ptr<TxDeclaration> declaration(new TxDeclaration(this));
    declaration->SetDeclarationVersion("1.0");
    // Inserted through get() and released only afterwards, so the declaration is freed if
    // insertion throws.
    topNodes_.InsertLoose(0, declaration.get());
    return declaration.release();
}

int TXmlDocument::ContainerCount() const
{
    int count = 0;
    for (const TXmlNode* node : topNodes_)
        if (node->IsContainer())
            ++count;
    return count;
}

// index counts containers only: with top nodes [comment, declaration, comment, element], index 1
// gives the element. A negative or too large index gives nullptr.
TxContainerNode* TXmlDocument::ContainerAt(int index) const
{
    if (index < 0)
        return nullptr;
    for (TXmlNode* node : topNodes_)
        if (node->IsContainer() && index-- == 0)
            return static_cast<TxContainerNode*>(node);
    return nullptr;
}

TXmlNode* TXmlDocument::NewNode(TxNodeKind kind, const std::string& name, const std::string& value,
                                std::span<TxAttribute* const> attributes, std::span<TXmlNode* const> nodes)
{
    // nullptr when NewNodeOfKind makes nothing for kind. The unique_ptr frees the node if a setter
    // or an add throws, and the caller gets it only at the end.
    std::unique_ptr<TXmlNode> node(NewNodeOfKind(kind, this));
    if (node == nullptr)
        return nullptr;
    // Kinds without a name or value of their own refuse even an empty one.
    if (!name.empty())
        node->SetName(name);
    if (!value.empty())
        node->SetValue(value);
    node->AttributesAddAll(attributes);
    node->NodesAddAll(nodes);
    return node.release();
}

TxElement* TXmlDocument::NewElement(const std::string& name)
{
    return static_cast<TxElement*>(NewNode(xeElement, name, "", {}, {}));
}

TxElement* TXmlDocument::NewElementWithNodes(const std::string& name, std::span<TXmlNode* const> nodes)
{
    return static_cast<TxElement*>(NewNode(xeElement, name, "", {}, nodes));
}

// --- writing -----------------------------------------------------------------------

void TXmlDocument::SaveToFile(const std::string& fileName)
{
    // Commit runs only when WriteEncoded returns true; an exception from CheckRoot or the writer
    // skips it as well.
    core::TReplacingFileStream file(fileName);
    if (WriteEncoded(file))
        file.Commit();
}

void TXmlDocument::SaveToStream(core::TStream& stream) { WriteEncoded(stream); }

bool TXmlDocument::WriteEncoded(core::TStream& stream)
{
    // Value-initialized, so ansi and utf-8 carry no mark; only the UTF-16 forms copy a signature.
    TxEncodingSignature mark{};
    switch (textEncoding_) {
    case seAnsi:
    case seUtf8:
        mark.Encoding = textEncoding_;
        break;
    case seUtf16BE:
        mark = EncodingSignatures[kSignatureUtf16BE];
        break;
    case seUtf16LE:
        mark = EncodingSignatures[kSignatureUtf16LE];
        break;
    default:
        EmitDebug(this, dlFail, DebugFormat("unsupported encoding (%s)", EncodingNames[textEncoding_]));
        return false;
    }
    CheckRoot(); // before the declaration changes
    DeclareWrittenEncoding();
    TxXmlWriter writer(this, kTextChunkSize, stream);
    byteOrderMark_ = mark;
    if (mark.MarkPresent != 0) {
        writer.SetEncoding(seUtf8); // the mark's bytes pass unchanged
        writer.Write(mark.Pattern.data(), mark.Length);
    }
    // Set only after the mark, so from here on the text is converted into TextEncoding with
    // TextCodePage.
    writer.SetEncoding(textEncoding_);
    writer.SetCodePage(textCodePage_);
    WriteDocument(writer);
    writer.Flush();
    return true;
}

void TXmlDocument::DeclareWrittenEncoding()
{
    // The branches below use 1200 for UTF-16 LE and 1201 for BE; seAnsi with TextCodePage 0 falls
    // back to core::CP_ANSI.
    std::int32_t written = kCodePageUtf8;
    if (textEncoding_ == seUtf16LE)
        written = 1200;
    else if (textEncoding_ == seUtf16BE)
        written = 1201;
    else if (textEncoding_ == seAnsi)
        written = textCodePage_ != 0 ? textCodePage_ : static_cast<std::int32_t>(core::CP_ANSI);
    // XML names UTF-16 in either byte order so; a code page without a table
    // of its own is written as ASCII (and "?"), which is UTF-8 too.
    const char* name = written == 1201 ? "utf-16" : CodePageName(written);
    // A page that CodePageName cannot name falls back to "utf-8", which also makes an added
    // declaration unnecessary below.
    if (name == nullptr)
        name = "utf-8";

    TxDeclaration* declaration = LeadingDeclaration();
    if (declaration == nullptr) {
        // UTF-8, and UTF-16 with its mark, need none; other text cannot be read without one.
        if (written == kCodePageUtf8 || written == 1200 || written == 1201 || std::string_view(name) == "utf-8")
            return;
        std::unique_ptr<TxDeclaration> added(new TxDeclaration(this));
        added->SetDeclarationVersion("1.0");
        added->SetDeclarationEncoding(name);
        topNodes_.InsertLoose(0, added.release());
        EmitDebug(this, dlWarn, DebugFormat("declaration with encoding \"%s\" added, the encoding written", name));
        return;
    }
    const std::string declared = declaration->DeclarationEncoding();
    // A declaration whose encoding NameFitsCodePage accepts for the written page stays unchanged
    // and unreported.
    if (NameFitsCodePage(declared, written))
        return;
    declaration->SetDeclarationEncoding(name);
    EmitDebug(this, dlWarn,
              DebugFormat("encoding \"%s\" of the declaration changed to \"%s\", the encoding written",
                          declared.c_str(), name));
}

std::string TXmlDocument::WriteToText()
{
    TxStringStream text;
    SaveToStream(text);
    return text.AsString();
}

// Unlike WriteToText, this calls WriteDocument directly: no mark, no conversion and no
// DeclareWrittenEncoding, so the declaration keeps whatever encoding it names.
std::string TXmlDocument::WriteToUtf8Text()
{
    TxStringStream text;
    WriteDocument(text);
    return text.AsString();
}

std::u16string TXmlDocument::WriteToWideText() { return Utf8ToWide(WriteToUtf8Text()); }

void TXmlDocument::CheckRoot() const
{
    if (rootRequired_ && RootElement() == nullptr)
        throw core::EFilerError("XML root element not defined.");
}

// Walks from the start and skips character-data and white-space nodes whose raw text trims to
// nothing; the first other node ends the search unless it is a declaration.
TxDeclaration* TXmlDocument::LeadingDeclaration() const
{
    for (TXmlNode* node : topNodes_) {
        if (node->NodeKind() == xeDeclaration)
            return static_cast<TxDeclaration*>(node);
        const bool blank = (node->NodeKind() == xeCharData || node->NodeKind() == xeWhiteSpace) &&
                           TrimmedView(static_cast<const TxCharData*>(node)->RawView()).empty();
        if (!blank)
            return nullptr;
    }
    return nullptr;
}

void TXmlDocument::WriteDocument(core::TStream& stream)
{
    CheckRoot();
    DoProgress(0);
    // Only at its very start is a declaration one: blanks before it and
    // declarations after anything else are not written.
    const TxDeclaration* leading = LeadingDeclaration();
    // True only while a leading declaration is still ahead, and every node before it is blank, as
    // LeadingDeclaration found.
    bool beforeLeading = leading != nullptr;
    for (int i = 0; i < topNodes_.Count(); ++i) {
        TXmlNode* node = topNodes_.ItemAt(i);
        if (node == leading) {
            beforeLeading = false;
            EmitDebug(this, dlInfo,
                      DebugFormat("writing declaration with encoding \"%s\" and codepage %d",
                                  leading->DeclarationEncoding().c_str(), textCodePage_));
        } else if (beforeLeading) {
            EmitDebug(this, dlWarn, "blanks before the declaration not written");
            continue;
        } else if (node->NodeKind() == xeDeclaration) {
            EmitDebug(this, dlWarn, "declaration that does not begin the document not written");
            continue;
        }
        // Top-level nodes are written at depth 0, so the readable layout gives them no
        // indentation.
        node->WriteAt(stream, 0);
    }
    if (OnLoadProgress)
        DoProgress(stream.Size());
}

// --- settings and events ----------------------------------------------------------------

void TXmlDocument::SetIndentText(const std::string& text)
{
    // The cache holds repeats of the old indent text, so it is emptied.
    indentText_ = text;
    indentCache_.clear();
}

std::string_view TXmlDocument::IndentFor(int depth) const
{
    if (layout_ != xlReadable || depth <= 0 || indentText_.empty())
        return {};
    // With IndentText "  " and depth 3, needed is 6: the cache grows to at least six characters
    // and the first six are returned.
    const std::size_t needed = static_cast<std::size_t>(depth) * indentText_.size();
    if (indentCache_.size() < needed) {
        indentCache_.reserve(2 * needed); // kept for the deeper lines to come
        while (indentCache_.size() < needed)
            indentCache_ += indentText_;
    }
    // The view points into indentCache_, so a later deeper call or SetIndentText can leave it
    // dangling.
    return std::string_view(indentCache_).substr(0, needed);
}

// Each Do... call does nothing when its handler is unset.
void TXmlDocument::DoNodeCreated(TXmlNode* node)
{
    if (OnNodeCreated)
        OnNodeCreated(this, node);
}

void TXmlDocument::DoNodeParsed(TXmlNode* node)
{
    if (OnNodeParsed)
        OnNodeParsed(this, node);
}

void TXmlDocument::DoProgress(std::int64_t position)
{
    if (OnLoadProgress)
        OnLoadProgress(this, position);
}

} // namespace xml
