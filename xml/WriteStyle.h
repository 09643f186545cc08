#pragma once
// What writing a subtree asks of its document at every node, looked up once
// per write: the symbol table, the line breaks, the layout's indentation and
// line feeds, how empty elements close, and whether anybody follows progress.

#include "xml/Layout.h"
#include "xml/PieceBuffer.h"
#include "xml/SymbolTable.h"
#include "xml/XmlChars.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace xml {

class TXmlDocument;
class TXmlNode;

class TxWriteStyle {
public:
    explicit TxWriteStyle(const TXmlDocument& document);

    std::string_view Symbol(std::int32_t id) const { return symbols_.LookupView(id); }

    // What XML does not allow is written in a well-formed form instead, and
    // reported for sender, which wrote it; an escape that XML has is used
    // without a word. Symbols are looked at once, so that what needs nothing
    // costs a lookup.

    // What a name is written as, and its ID: the name, or when it is no XML
    // name, its well-formed form (ToXmlName), reported once per write.
    struct WrittenName {
        std::int32_t id;
        std::string_view text;
    };
    WrittenName NameToWrite(std::int32_t id, TXmlNode* sender) const
    {
        std::uint8_t traits;
        const std::string_view name = symbols_.LookupWithTraits(id, ttNameKnown, traits);
        if ((traits & ttNotAName) == 0)
            return {id, name};
        const std::int32_t fixed = FixedNameId(id, sender);
        return {fixed, Symbol(fixed)};
    }
    std::string_view Name(std::int32_t id, TXmlNode* sender) const { return NameToWrite(id, sender).text; }
    // The name, or a view without data when it is no XML name.
    std::string_view NameIfValid(std::int32_t id) const
    {
        std::uint8_t traits;
        const std::string_view name = symbols_.LookupWithTraits(id, ttNameKnown, traits);
        return (traits & ttNotAName) == 0 ? name : std::string_view();
    }
    // Stored text with the line breaks, characters that XML does not allow as U+FFFD.
    void PutText(TxPieceBuffer& out, std::int32_t id, TXmlNode* sender) const
    {
        std::uint8_t traits;
        const std::string_view text = symbols_.LookupWithTraits(id, ttCharsKnown, traits);
        if ((traits & (ttBadChars | ttBlanks)) == 0)
            out.Put(text); // no line to break: no search for one
        else if ((traits & ttBadChars) == 0)
            out.PutWithLineBreaks(text, lineBreaks_);
        else
            PutFixedText(out, id, sender);
    }
    // A stored attribute value: tab, LF and CR as references (AttributeValueText).
    void PutAttributeValue(TxPieceBuffer& out, std::int32_t id, TXmlNode* sender) const
    {
        std::uint8_t traits;
        const std::string_view value = symbols_.LookupWithTraits(id, ttCharsKnown, traits);
        if ((traits & (ttBadChars | ttBlanks)) == 0)
            out.Put(value);
        else
            PutFixedAttributeValue(out, id, sender);
    }
    TxLineBreakStyle LineBreaks() const noexcept { return lineBreaks_; }
    // The line break in the readable layout, else empty.
    std::string_view LineFeed() const noexcept { return lineFeed_; }
    // The indentation of a line at depth in the readable layout, else empty.
    std::string_view Indent(int depth) const { return readable_ ? IndentFor(depth) : std::string_view(); }
    std::string_view SelfClose() const noexcept { return selfClose_; }
    // The document's EmptyElementStyle when it is set, else own.
    TxClosingStyle Closing(TxClosingStyle own) const noexcept { return forcedClosing_ != csUnspecified ? forcedClosing_ : own; }
    bool ReportsProgress() const noexcept { return reportsProgress_; }

private:
    std::string_view IndentFor(int depth) const;
    std::int32_t FixedNameId(std::int32_t id, TXmlNode* sender) const;
    void PutFixedText(TxPieceBuffer& out, std::int32_t id, TXmlNode* sender) const;
    void PutFixedAttributeValue(TxPieceBuffer& out, std::int32_t id, TXmlNode* sender) const;

    const TXmlDocument& document_;
    TxSymbolTable& symbols_;
    std::string_view lineFeed_;
    std::string selfClose_; // a copy: the text stays even if a progress handler changes it
    TxLineBreakStyle lineBreaks_;
    TxClosingStyle forcedClosing_;
    bool readable_;
    bool reportsProgress_;
    // Names written in another form, by the ID of the name, and the ID of that form.
    mutable std::unordered_map<std::int32_t, std::int32_t> fixedNames_;
};

} // namespace xml
