/*
 * Writes the XML declaration, the style-sheet instruction, comments, CDATA sections and processing
 * instructions, turning what no escape could say into well-formed markup and reporting each such
 * change through EmitDebug. SetPseudoAttribute keeps a declaration's pseudo-attributes in XML's
 * order. On writing, WellFormedPseudoAttributes checks the stored ones, and when they fail,
 * RepairedPseudoAttributes builds the text written in their place. In comments, CDATA and
 * instructions, bad characters are replaced by WithAllowedChars, followed each time by
 * ReportCharsReplaced.
 */
#include "xml/Declarations.h"

#include "xml/TextRoutines.h"
#include "xml/VarInt.h"
#include "xml/XmlChars.h"
#include "xml/XmlDocument.h"

#include <algorithm>

namespace xml {

// --- declaration and style sheet ----------------------------------------------------

namespace {

// The place of a pseudo-attribute in a declaration; others come after these.
int PseudoAttributeRank(std::string_view name)
{
    // Ranks 0 to 2 follow XML's order; any other name ranks 3, including one that differs only in
    // case.
    static constexpr std::string_view kOrder[] = {"version", "encoding", "standalone"};
    for (int i = 0; i < 3; ++i)
        if (name == kOrder[i])
            return i;
    return 3;
}

} // namespace

// An existing pseudo-attribute keeps its place and takes the new value. A new one goes before the
// first attribute of higher rank: with version and standalone stored, encoding (rank 1) lands
// before standalone (rank 2). A rank-3 name never finds a higher rank, so it is appended, as is
// any name that no stored attribute outranks.
void TxDeclaration::SetPseudoAttribute(const std::string& name, const std::string& value)
{
    if (TxAttribute* attribute = AttributeNamed(name)) {
        attribute->SetValue(value);
        return;
    }
    auto* added = new TxAttribute(Document());
    added->SetName(name);
    added->SetValue(value);
    const int rank = PseudoAttributeRank(name);
    // Only the attribute block is searched; the kind test passes over white-space nodes in it.
    for (int i = 0; i < DirectNodeCount(); ++i) {
        const TXmlNode* node = NodeAt(i);
        if (node->NodeKind() == xeAttribute && PseudoAttributeRank(node->NameView()) > rank) {
            NodeInsert(i, added); // inside the block, which grows by it
            return;
        }
    }
    AttributeAdd(added);
}


namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The values XML takes for the three pseudo-attributes: "1." and digits; a
// letter, then letters, digits, ".", "_" and "-"; "yes" or "no".
bool IsAllowedPseudoValue(int rank, std::string_view value)
{
    switch (rank) {
    case 0:
        // The size test rejects "1." alone; "1.0" and "1.10" pass, while "1.x" and "2.0" do not.
        return value.size() > 2 && value.starts_with("1.") && std::all_of(value.begin() + 2, value.end(), IsDigit);
    case 1:
        return !value.empty() && IsLetter(value.front()) &&
               std::all_of(value.begin(), value.end(), [](char c) {
                   return IsLetter(c) || IsDigit(c) || c == '.' || c == '_' || c == '-';
               });
    case 2:
        return value == "yes" || value == "no";
    default:
        return false;
    }
}

} // namespace

std::string TxDeclaration::WellFormedPseudoAttributes() const
{
    // The version first, then encoding and standalone, once each and with a
    // value XML takes; the blanks between them as they stand.
    int next = 0;
    // Every node is checked, not only the attribute block: any node that is neither blanks nor a
    // known pseudo-attribute forces the repair.
    for (int i = 0; i < NodeCount(); ++i) {
        const TXmlNode* node = NodeAt(i);
        if (node->NodeKind() == xeWhiteSpace)
            continue;
        const int rank = node->NodeKind() == xeAttribute ? PseudoAttributeRank(node->NameView()) : 3;
        // rank < next catches both a wrong order and a repeat: a second version after the first
        // gives 0 < 1. A non-attribute gets rank 3, which ends the test before the cast is
        // reached.
        if (rank < next || rank == 3 ||
            !IsAllowedPseudoValue(rank, static_cast<const TxAttribute*>(node)->RawValueView()) || (next == 0 && rank != 0))
            return RepairedPseudoAttributes();
        next = rank + 1;
    }
    // Only blanks, or nothing at all: the repair writes version="1.0" alone.
    if (next == 0)
        return RepairedPseudoAttributes();
    return {}; // as it stands
}

std::string TxDeclaration::RepairedPseudoAttributes() const
{
    static constexpr std::string_view kNames[] = {"version", "encoding", "standalone"};
    std::string written;
    // Example: version "2.0", encoding "utf-8" and standalone "maybe" give ' version="1.0"
    // encoding="utf-8"'. The bad version is replaced and the bad standalone is left out.
    for (int rank = 0; rank < 3; ++rank) {
        const TxAttribute* attribute = AttributeNamed(kNames[rank]);
        std::string_view value = attribute != nullptr ? attribute->RawValueView() : std::string_view();
        if (!IsAllowedPseudoValue(rank, value)) {
            if (rank != 0)
                continue;
            value = "1.0";
        }
        written += " " + std::string(kNames[rank]) + "=\"" + std::string(value) + "\"";
    }
    return written;
}

void TxDeclaration::DoWrite(core::TStream& stream, int depth)
{
    WriteStringBytes(stream, IndentAt(depth));
    WriteStringBytes(stream, "<?xml");
    // An empty result means the stored block is written unchanged, with its own spacing; otherwise
    // the repaired text replaces the whole block, and a warning shows it.
    const std::string repaired = WellFormedPseudoAttributes();
    if (repaired.empty()) {
        WriteAttributeBlock(stream, NodeCount(), depth);
    } else {
        WriteStringBytes(stream, repaired);
        EmitDebug(this, dlWarn, DebugFormat("declaration written as \"<?xml%s?>\"", repaired.c_str()));
    }
    WriteStringBytes(stream, "?>");
    WriteStringBytes(stream, EolText());
    ReportProgress(stream);
}

void TxStyleSheet::DoWrite(core::TStream& stream, int depth)
{
    WriteStringBytes(stream, IndentAt(depth));
    WriteStringBytes(stream, "<?xml-stylesheet");
    // The style sheet's attributes are written as stored, without the declaration's check.
    WriteAttributeBlock(stream, NodeCount(), depth);
    WriteStringBytes(stream, "?>");
    WriteStringBytes(stream, LineFeedText());
    ReportProgress(stream);
}

// --- comment and CDATA ------------------------------------------------------------------


void TxComment::DoWrite(core::TStream& stream, int)
{
    // Neither "--" nor a closing "-" may stand in a comment, and no escape
    // says them: a space keeps the hyphens apart.
    std::string_view body = RawView();
    std::string rewritten;
    // Spacing comes before the character check, so the replacement runs on the spaced text;
    // rewritten owns whatever text body views.
    if (CommentNeedsSpaces(body)) {
        rewritten = CommentWithSpaces(body);
        body = rewritten;
        EmitDebug(this, dlWarn, "\"--\" in a comment written as \"- -\", and a \"-\" at its end as \"- \"");
    }
    if ((ValueTraits() & ttBadChars) != 0) {
        rewritten = WithAllowedChars(body);
        body = rewritten;
        ReportCharsReplaced();
    }
    WriteStringBytes(stream, "<!--");
    WriteStringBytes(stream, body);
    WriteStringBytes(stream, "-->");
    ReportProgress(stream);
}

void TxCData::DoWrite(core::TStream& stream, int)
{
    std::string_view rest = RawView();
    std::string allowed;
    if ((ValueTraits() & ttBadChars) != 0) {
        allowed = WithAllowedChars(rest);
        rest = allowed;
        ReportCharsReplaced();
    }
    // A CR would be read as a line end (LF): it goes between two sections
    // as a reference, which the element's value, read whole, gives back.
    const bool mayHoldCr = (ValueTraits() & ttBlanks) != 0;
    WriteStringBytes(stream, "<![CDATA[");
    // Each pass writes up to the first CR or "]]>", whichever comes first, and drops it from rest.
    // A missing one is npos, the largest size_t, so cr < end holds whenever a CR exists and either
    // comes first or no "]]>" follows. Example: "a]]>b" is written <![CDATA[a]]]]><![CDATA[>b]]>.
    for (;;) {
        const std::size_t end = rest.find("]]>");
        // Without ttBlanks, the text is not searched for CR, and only "]]>" splits it.
        const std::size_t cr = mayHoldCr ? rest.find('\r') : std::string_view::npos;
        if (cr < end) {
            WriteStringBytes(stream, rest.substr(0, cr));
            WriteStringBytes(stream, "]]>&#13;<![CDATA[");
            rest.remove_prefix(cr + 1);
        } else if (end != std::string_view::npos) {
            WriteStringBytes(stream, rest.substr(0, end + 2)); // "]]" closes nothing yet;
            WriteStringBytes(stream, "]]><![CDATA[");          // the ">" starts the next section
            rest.remove_prefix(end + 2);
        } else {
            break;
        }
    }
    WriteStringBytes(stream, rest);
    WriteStringBytes(stream, "]]>");
    ReportProgress(stream);
}

// --- processing instruction ------------------------------------------------------------------

void TxInstruction::SetValue(const std::string& value) { SetRawValue(NormalizeLineBreaks(value)); }


void TxInstruction::DoWrite(core::TStream& stream, int depth)
{
    WriteStringBytes(stream, IndentAt(depth));
    WriteStringBytes(stream, "<?");
    const std::string_view raw = RawView();
    const std::string_view target = InstructionTarget(raw);
    const bool badTarget = !IsInstructionTarget(target);
    const bool holdsEnd = raw.find("?>") != std::string_view::npos;
    const bool badChars = (ValueTraits() & ttBadChars) != 0;
    // The stored text is written directly only when it needs none of the three changes below.
    if (!badTarget && !holdsEnd && !badChars) {
        PutRawWithLineBreaks(stream);
    } else {
        // No escape says these inside an instruction: what it holds is written well-formed.
        std::string body(raw);
        if (badTarget) {
            // A target that is empty or already a name, such as "xml", gets a leading "_" and
            // becomes "_xml"; ToXmlName turns any other target into a name. The replacement covers
            // the first target.size() characters of the body.
            const std::string fixed = target.empty() || IsXmlName(target) ? "_" + std::string(target) : ToXmlName(target);
            body.replace(0, target.size(), fixed);
            EmitDebug(this, dlWarn,
                      DebugFormat("processing instruction target \"%s\" written as \"%s\"", std::string(target).c_str(),
                                  fixed.c_str()));
        }
        // The target is fixed before "?>" is split, and characters are replaced last, on the text
        // both steps left.
        if (holdsEnd) {
            body = InstructionWithoutEnd(body);
            EmitDebug(this, dlWarn, "\"?>\" in a processing instruction written as \"? >\"");
        }
        if (badChars) {
            body = WithAllowedChars(body);
            ReportCharsReplaced();
        }
        WriteWithLineBreaks(stream, body, LineBreakStyle());
    }
    WriteStringBytes(stream, "?>");
    WriteStringBytes(stream, LineFeedText());
    ReportProgress(stream);
}

} // namespace xml
