/*
 * Writes a document type declaration and the DTD declarations of its internal subset. TxDocType
 * owns three part nodes made in its constructor: the external-identifier keyword and the public
 * and system literals. DoWrite picks which literals to write from the keyword, CopyOwn copies all
 * three from another doctype, and the destructor frees them. TxDtdElement writes its keyword, its
 * name and the nodes after its attribute block, spacing apart any that would touch.
 */
#include "xml/DocType.h"

#include "xml/VarInt.h"
#include "xml/XmlDocument.h"

namespace xml {

// --- document type --------------------------------------------------------------------

TxDocType::TxDocType(TXmlDocument* document)
    : TxContainerNode(document, xeDocType, 0), externalId_(new TxCharData(document)),
      systemLiteral_(new TxQuotedText(document)), publicLiteral_(new TxQuotedText(document))
{
    MarkKeptPart(*externalId_);
    MarkKeptPart(*systemLiteral_);
    MarkKeptPart(*publicLiteral_);
}

TxDocType::~TxDocType()
{
    // The three parts made in the constructor are freed only here.
    delete externalId_;
    delete systemLiteral_;
    delete publicLiteral_;
}


void TxDocType::DoWrite(core::TStream& stream, int depth)
{
    WriteStringBytes(stream, IndentAt(depth));
    WriteStringBytes(stream, "<!DOCTYPE ");
    WriteStringBytes(stream, NameView());
    const std::string_view external = externalId_->RawView();
    // The keyword must match exactly. SYSTEM writes the system literal; PUBLIC writes the public
    // literal and then the system one; any other value, empty included, writes no external
    // identifier.
    if (external == "SYSTEM") {
        WriteStringBytes(stream, " SYSTEM ");
        systemLiteral_->WriteAt(stream, depth + 1);
    } else if (external == "PUBLIC") {
        WriteStringBytes(stream, " PUBLIC ");
        publicLiteral_->WriteAt(stream, depth + 1);
        WriteStringBytes(stream, " ");
        systemLiteral_->WriteAt(stream, depth + 1);
    }
    // A space always precedes "[" or ">", so a doctype named note with no identifier and no subset
    // is written "<!DOCTYPE note >".
    WriteStringBytes(stream, " ");
    if (NodeCount() > 0) {
        WriteStringBytes(stream, "[");
        WriteStringBytes(stream, LineFeedText());
        // Each subset node is written at depth + 1, and a DTD declaration ends its own line.
        for (int i = 0; i < NodeCount(); ++i)
            NodeAt(i)->WriteAt(stream, depth + 1);
        WriteStringBytes(stream, "]");
    }
    WriteStringBytes(stream, ">");
    WriteStringBytes(stream, LineFeedText());
    ReportProgress(stream);
}

void TxDocType::CopyOwn(const TXmlNode& source)
{
    // The name is taken from any kind of node. The three parts are copied only from another
    // doctype and otherwise keep their values.
    SetName(source.GetName());
    if (source.NodeKind() != xeDocType)
        return;
    const auto& other = static_cast<const TxDocType&>(source);
    externalId_->CopyFrom(other.externalId_);
    systemLiteral_->CopyFrom(other.systemLiteral_);
    publicLiteral_->CopyFrom(other.publicLiteral_);
}

// --- DTD declarations --------------------------------------------------------------------

namespace {

const char* Keyword(TxNodeKind kind)
{
    switch (kind) {
    case xeDtdAttList: return "ATTLIST";
    case xeDtdEntity: return "ENTITY";
    case xeDtdNotation: return "NOTATION";
    // Any other kind writes ELEMENT, whether it is xeDtdElement or not.
    default: return "ELEMENT";
    }
}

} // namespace

void TxDtdElement::WriteContent(core::TStream& stream) const
{
    // Two parts with no blanks between them (a literal after a literal or a
    // word, as code or an older binary file may hold them) are separated by a
    // space: touching, they would no longer be a declaration.
    const TXmlNode* previous = nullptr;
    // The walk starts after the attribute block. Example: two literals stored back to back are
    // written with one space between them; where a white-space node stands between parts, no space
    // is added.
    for (int i = DirectNodeCount(); i < NodeCount(); ++i) {
        TXmlNode* node = NodeAt(i);
        if (previous != nullptr && previous->NodeKind() != xeWhiteSpace && node->NodeKind() != xeWhiteSpace)
            WriteStringBytes(stream, " ");
        node->WriteAt(stream, 0);
        previous = node;
    }
}


// Depth is ignored, so a DTD declaration is written unindented, with a space after the name even
// when no content follows.
void TxDtdElement::DoWrite(core::TStream& stream, int)
{
    WriteStringBytes(stream, "<!");
    WriteStringBytes(stream, Keyword(NodeKind()));
    WriteStringBytes(stream, " ");
    WriteStringBytes(stream, NameView());
    WriteStringBytes(stream, " ");
    WriteContent(stream);
    WriteStringBytes(stream, ">");
    WriteStringBytes(stream, LineFeedText());
    ReportProgress(stream);
}

} // namespace xml
