/*
 * Implements the leaf nodes' text handling. Character data stores its text escaped, as a symbol id
 * with LF line ends, and converts it on reading, setting and writing. Quoted text writes that same
 * text between its quote character. An attribute keeps its value's symbol and quote style itself
 * until ValueNode is first called. It then moves them into a TxQuotedText that it owns and
 * deletes, and its accessors go to whichever holds them.
 */
#include "xml/CharData.h"

#include "xml/TextRoutines.h"
#include "xml/VarInt.h"
#include "xml/XmlChars.h"
#include "xml/XmlDocument.h"

namespace xml {

// --- character data -------------------------------------------------------------

TxCharData::~TxCharData() = default;

std::string_view TxCharData::NameView() const { return NodeKindNames[NodeKind()]; }

void TxCharData::SetName(const std::string& name)
{
    // Only a non-empty name draws a hint; either way nothing is stored.
    if (!name.empty())
        EmitDebug(this, dlHint, "cannot set name on this type of element");
}

std::string TxCharData::GetValue() const { return UnescapeText(RawValueWithLineBreaks()); }

void TxCharData::SetValue(const std::string& value) { SetRawValue(EscapeText(NormalizeLineBreaks(value))); }

std::string TxCharData::RawValueWithLineBreaks() const { return ApplyLineBreakStyle(RawView(), LineBreakStyle()); }

bool TxCharData::HasOuterBlanks() const
{
    const std::string_view raw = RawView();
    // Bytes 32 and below count as blanks: space, tab, CR, LF and other control bytes. The cast
    // keeps bytes above 127 from reading as negative and counting too.
    return !raw.empty() && (static_cast<unsigned char>(raw.front()) <= 32 ||
                            static_cast<unsigned char>(raw.back()) <= 32);
}

void WriteWithLineBreaks(core::TStream& stream, std::string_view raw, TxLineBreakStyle style)
{
    // With LF style, or no LF in the text, the style would change nothing, so the view is written
    // directly and no string is built.
    if (style == lbLF || raw.find('\n') == std::string_view::npos)
        WriteStringBytes(stream, raw);
    else
        WriteStringBytes(stream, ApplyLineBreakStyle(raw, style));
}

void TxCharData::PutRawWithLineBreaks(core::TStream& stream) const
{
    WriteWithLineBreaks(stream, RawView(), LineBreakStyle());
}

std::uint8_t TxCharData::ValueTraits() const { return Document()->SymbolTable().Traits(valueId_, ttCharsKnown); }

void TxCharData::ReportCharsReplaced()
{
    EmitDebug(this, dlWarn, "characters that XML does not allow written as U+FFFD");
}

void TxCharData::DoWrite(core::TStream& stream, int)
{
    // Text with no disallowed characters is written as stored; otherwise a replaced copy is
    // written and the warning follows.
    if ((ValueTraits() & ttBadChars) == 0) {
        PutRawWithLineBreaks(stream);
        return;
    }
    WriteWithLineBreaks(stream, WithAllowedChars(RawView()), LineBreakStyle());
    ReportCharsReplaced();
}

void TxCharData::CopyOwn(const TXmlNode& source)
{
    // Between char-data nodes the escaped text is copied as is, with no unescape and re-escape;
    // other sources go through their plain value.
    if (source.IsCharData())
        SetRawValue(static_cast<const TxCharData&>(source).RawView());
    else
        SetValue(source.GetValue());
}

// --- quoted text ------------------------------------------------------------------


void TxQuotedText::DoWrite(core::TStream& stream, int)
{
    const char quote = QuoteChar();
    WriteStringBytes(stream, std::string_view(&quote, 1));
    PutRawWithLineBreaks(stream);
    WriteStringBytes(stream, std::string_view(&quote, 1));
    ReportProgress(stream);
}

void TxQuotedText::CopyOwn(const TXmlNode& source)
{
    TxCharData::CopyOwn(source);
    // The quote style comes only from another quoted text; other sources leave this node's style
    // unchanged.
    if (source.NodeKind() == xeQuotedText)
        SetQuoteStyle(static_cast<const TxQuotedText&>(source).QuoteStyle());
}

// --- attribute ----------------------------------------------------------------------

TxAttribute::~TxAttribute()
{
    if (ValueNodeMade())
        delete value_.node;
}

TxQuotedText* TxAttribute::ValueNode() const
{
    if (!ValueNodeMade()) {
        auto* self = const_cast<TxAttribute*>(this); // made once, on demand; the value stays the same
        auto* node = new TxQuotedText(Document());
        MarkKeptPart(*node);
        // The id and style must reach the node before value_.node overwrites the id in the union
        // and the flag overwrites style_; in the other order both are lost.
        node->SetValueId(value_.id);
        node->SetQuoteStyle(static_cast<TxQuoteStyle>(style_));
        self->value_.node = node;
        self->style_ = kValueNodeMade;
    }
    return value_.node;
}

std::string_view TxAttribute::RawValueView() const { return SymbolView(ValueId()); }

std::string TxAttribute::GetValue() const { return UnescapeText(RawValueView()); }

// Unlike TxCharData::SetValue, line ends are not normalized to LF.
void TxAttribute::SetValue(const std::string& value) { SetValueId(SymbolId(EscapeText(value))); }

void TxAttribute::CopyOwn(const TXmlNode& source)
{
    if (source.NodeKind() == xeAttribute) {
        const auto& attribute = static_cast<const TxAttribute&>(source);
        // The escaped text is copied without unescaping, and its id comes from this node's
        // SymbolId rather than the source's id.
        SetValueId(SymbolId(attribute.RawValueView()));
        SetQuoteStyle(attribute.QuoteStyle());
    } else {
        SetValue(source.GetValue());
    }
    // The name is copied last, for every kind of source.
    SetName(source.GetName());
}

} // namespace xml
