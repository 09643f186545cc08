/*
 * Gathers, once per write, the document settings that writing each node needs, and handles the
 * rare names and texts that XML does not allow. The header's inline paths call FixedNameId,
 * PutFixedText and PutFixedAttributeValue only when a symbol's traits flag a problem. Fixed names
 * are interned and cached in fixedNames_, so each bad name is converted and reported once per
 * TxWriteStyle.
 */
#include "xml/WriteStyle.h"

#include "xml/XmlDocument.h"
#include "xml/XmlNode.h"

namespace xml {

TxWriteStyle::TxWriteStyle(const TXmlDocument& document)
    : document_(document), symbols_(document.SymbolTable()), selfClose_(document.SelfCloseText()),
      lineBreaks_(document.LineBreakStyle()), forcedClosing_(document.EmptyElementStyle()),
      readable_(document.Layout() == xlReadable), reportsProgress_(static_cast<bool>(document.OnLoadProgress))
{
    // lineFeed_ stays empty outside the readable layout, so LineFeed() adds nothing there.
    if (readable_)
        lineFeed_ = LineBreakText(lineBreaks_);
}

std::string_view TxWriteStyle::IndentFor(int depth) const { return document_.IndentFor(depth); }

std::int32_t TxWriteStyle::FixedNameId(std::int32_t id, TXmlNode* sender) const
{
    // A cached name returns here without a second warning.
    const auto known = fixedNames_.find(id);
    if (known != fixedNames_.end())
        return known->second;
    const std::string name(Symbol(id));
    const std::string fixed = ToXmlName(name);
    // A symbol like every name, so that a duplicate of it is found by its ID.
    const std::int32_t fixedId = symbols_.Intern(fixed);
    fixedNames_.emplace(id, fixedId);
    sender->EmitDebug(sender, dlWarn,
                      DebugFormat("name \"%s\" is no XML name: written as \"%s\"", name.c_str(), fixed.c_str()));
    return fixedId;
}

void TxWriteStyle::PutFixedText(TxPieceBuffer& out, std::int32_t id, TXmlNode* sender) const
{
    out.PutWithLineBreaks(WithAllowedChars(Symbol(id)), lineBreaks_);
    // Reached from PutText only when ttBadChars is set, so the warning is always due.
    sender->EmitDebug(sender, dlWarn, "characters that XML does not allow written as U+FFFD");
}

void TxWriteStyle::PutFixedAttributeValue(TxPieceBuffer& out, std::int32_t id, TXmlNode* sender) const
{
    out.Put(AttributeValueText(Symbol(id)));
    // This path also serves values that hold only tab, LF or CR; those become references without a
    // warning.
    if ((symbols_.Traits(id, ttCharsKnown) & ttBadChars) != 0)
        sender->EmitDebug(sender, dlWarn, "characters that XML does not allow written as U+FFFD");
}

} // namespace xml
