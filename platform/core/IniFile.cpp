/*
 * Reads and writes an INI file with no cache: every call loads the whole file again, and every
 * write saves it all back. IniText::Load splits the bytes into lines kept exactly as stored. At
 * classifies a single line each time it is asked. Sections and FindKey find headers and keys by
 * comparing names with AnsiSameText. A writer edits the line vector, and Save replaces the file
 * with Join's bytes, so comments, blank lines and spacing elsewhere survive a write. Only
 * fileName_ persists between calls.
 */
#include "platform/core/IniFile.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Files.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/Letters.h"
#include "platform/core/Streams.h"
#include "platform/core/StringList.h"

#include <cstring>
#include <optional>
#include <vector>

namespace core {

namespace {

std::string_view Trim(std::string_view s)
{
    // Only spaces and tabs count as blanks; an all-blank or empty view gives an empty view.
    // Example: "  a b \t" has start 2 and last 4, so it keeps 3 bytes, "a b".
    const std::size_t start = s.find_first_not_of(" \t");
    if (start == std::string_view::npos)
        return {};
    return s.substr(start, s.find_last_not_of(" \t") - start + 1);
}

// Other covers a "[" line without "]" and a line like "=x" whose name is empty; such lines are
// kept but never read as sections or keys.
enum class Kind { Blank, Comment, Section, Key, Other };

struct Entry {
    Kind kind = Kind::Other;
    // Both views point into a string of IniText::lines, so they are valid only while that line is
    // unchanged.
    std::string_view name;
    std::string_view value;
};

// The file as its lines, kept byte for byte: a line holds its own CR when the
// file ends its lines with CR LF, and only the LF between lines is implied.
struct IniText {
    std::vector<std::string> lines;
    // Set when "\r\n" appears anywhere in the file; it decides only whether new lines get a CR.
    bool crlf = false;
    // False when the last byte is not LF; an empty or missing file keeps true.
    bool finalLineEnd = true;

    static IniText Load(const std::string& fileName)
    {
        IniText text;
        std::string bytes;
        // Only Exception is caught; a missing file is not an error and also reads as empty.
        try {
            if (FileExists(fileName))
                bytes = ReadFileBytes(fileName);
        } catch (const Exception&) {
            // Unreadable: read as empty, the defaults apply.
        }
        text.crlf = bytes.find("\r\n") != std::string::npos;
        // "a\nb" gives lines "a","b" with finalLineEnd false; "a\n" gives just "a" with
        // finalLineEnd true, so Join restores both exactly.
        for (std::size_t start = 0; start < bytes.size();) {
            std::size_t end = bytes.find('\n', start);
            if (end == std::string::npos) {
                text.lines.push_back(bytes.substr(start));
                text.finalLineEnd = false;
                break;
            }
            text.lines.push_back(bytes.substr(start, end - start));
            start = end + 1;
        }
        return text;
    }

    std::string Join() const
    {
        std::string bytes;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            bytes += lines[i];
            if (i + 1 < lines.size() || finalLineEnd)
                bytes += '\n';
        }
        return bytes;
    }

    // A new line in the file's own style.
    std::string NewLine(std::string text) const { return crlf ? text + '\r' : text; }

    Entry At(std::size_t index) const
    {
        std::string_view line = lines[index];
        // The CR goes first, so a one-line file "\xEF\xBB\xBF[x]\r" still finds its byte order
        // mark and header.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (index == 0 && line.substr(0, 3) == "\xEF\xBB\xBF") // byte order mark
            line.remove_prefix(3);
        line = Trim(line);
        Entry e;
        if (line.empty()) {
            e.kind = Kind::Blank;
        } else if (line[0] == ';' || line[0] == '#') {
            e.kind = Kind::Comment;
        } else if (line[0] == '[') {
            // Text after the first "]" is ignored: "[ Main ] x" gives the name "Main".
            const std::size_t close = line.find(']');
            if (close != std::string_view::npos) {
                e.kind = Kind::Section;
                e.name = Trim(line.substr(1, close - 1));
            }
        } else if (const std::size_t eq = line.find('='); eq != std::string_view::npos) {
            e.name = Trim(line.substr(0, eq));
            e.value = Trim(line.substr(eq + 1));
            if (!e.name.empty())
                e.kind = Kind::Key;
        }
        return e;
    }

    // The lines of each section of that name: [begin, end) after its header.
    struct Span {
        // header is the header line, and [begin, end) is the body, which runs up to the next
        // header of any name or to the end of the file.
        std::size_t header, begin, end;
    };
    std::vector<Span> Sections(const std::string& section) const
    {
        std::vector<Span> spans;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const Entry e = At(i);
            if (e.kind != Kind::Section)
                continue;
            // Only a span still open to the end is closed, by whichever header comes next.
            // Example: [A] at 0, [B] at 3, [A] at 5 in 8 lines gives {0,1,3} and {5,6,8}.
            if (!spans.empty() && spans.back().end == lines.size())
                spans.back().end = i;
            if (AnsiSameText(e.name, section))
                spans.push_back({i, i + 1, lines.size()});
        }
        return spans;
    }

    // The line of the key: the first in any section of that name.
    std::optional<std::size_t> FindKey(const std::string& section, const std::string& ident) const
    {
        for (const Span& span : Sections(section))
            for (std::size_t i = span.begin; i < span.end; ++i)
                if (const Entry e = At(i); e.kind == Kind::Key && AnsiSameText(e.name, ident))
                    return i;
        return std::nullopt;
    }
};

bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

} // namespace

TIniFile::TIniFile(std::string fileName) : fileName_(std::move(fileName)) {}

namespace {

// Only EInOutError is turned into EIniFileException, keeping its error code; other exceptions pass
// through unchanged.
void Save(const std::string& fileName, const IniText& text)
{
    try {
        WriteFileReplacing(fileName, text.Join());
    } catch (const EInOutError& e) {
        throw EIniFileException("Unable to write to \"" + fileName + "\". " + std::strerror(e.ErrorCode()),
                                e.ErrorCode());
    }
}

} // namespace

std::string TIniFile::ReadString(const std::string& section, const std::string& ident,
                                 const std::string& fallback) const
{
    // A missing key, section or unreadable file gives fallback.
    const IniText text = IniText::Load(fileName_);
    const auto line = text.FindKey(section, ident);
    return line ? std::string(text.At(*line).value) : fallback;
}

int TIniFile::ReadInteger(const std::string& section, const std::string& ident, int fallback) const
{
    return StrToIntDef(ReadString(section, ident, ""), fallback);
}

bool TIniFile::ReadBool(const std::string& section, const std::string& ident, bool fallback) const
{
    // Any integer other than 0 reads as true; text that StrToIntDef cannot read, such as "true",
    // gives the fallback.
    return ReadInteger(section, ident, fallback ? 1 : 0) != 0;
}

void TIniFile::WriteString(const std::string& section, const std::string& ident, const std::string& value)
{
    // A "]" in the section would end the header early, a "=" in the ident would move the split,
    // and a blank ident would read back as Other, so such names cannot round-trip.
    if (HasLineBreak(section) || section.find(']') != std::string::npos || HasLineBreak(ident) ||
        ident.find('=') != std::string::npos || Trim(ident).empty() || HasLineBreak(value))
        throw EIniFileException("Cannot write \"" + ident + "\" in section [" + section + "] of \"" + fileName_ +
                                "\": the name or value does not fit on one INI line");
    IniText text = IniText::Load(fileName_);
    if (const auto line = text.FindKey(section, ident)) {
        // Keep the key as the file spells it, with any indentation.
        std::string& raw = text.lines[*line];
        const bool cr = !raw.empty() && raw.back() == '\r';
        // The line is a Key, so it has a "=". Everything up to it stays, so "  Name = old\r"
        // becomes "  Name =new\r".
        raw = raw.substr(0, raw.find('=') + 1) + value + (cr ? "\r" : "");
    } else if (const auto spans = text.Sections(section); !spans.empty()) {
        // After the section's last line that is not blank, so blank lines
        // before the next section stay where they are.
        std::size_t at = spans.front().begin;
        // Example: header at 2, "a=1" at 3, blank at 4, next header at 5 gives at = 4, so the new
        // key goes in before the blank line.
        for (std::size_t i = spans.front().begin; i < spans.front().end; ++i)
            if (text.At(i).kind != Kind::Blank)
                at = i + 1;
        // The new line becomes the last one; this gives it a line end even when the old file had
        // none.
        if (at == text.lines.size())
            text.finalLineEnd = true;
        text.lines.insert(text.lines.begin() + static_cast<std::ptrdiff_t>(at), text.NewLine(ident + "=" + value));
    } else {
        // Adds a blank line before the new header unless the file is empty or already ends with a
        // blank line.
        if (!text.lines.empty() && text.At(text.lines.size() - 1).kind != Kind::Blank)
            text.lines.push_back(text.NewLine(""));
        text.lines.push_back(text.NewLine("[" + section + "]"));
        text.lines.push_back(text.NewLine(ident + "=" + value));
        text.finalLineEnd = true;
    }
    Save(fileName_, text);
}

void TIniFile::WriteInteger(const std::string& section, const std::string& ident, int value)
{
    WriteString(section, ident, IntToStr(value));
}

void TIniFile::WriteBool(const std::string& section, const std::string& ident, bool value)
{
    WriteString(section, ident, value ? "1" : "0");
}

bool TIniFile::SectionExists(const std::string& section) const
{
    return !IniText::Load(fileName_).Sections(section).empty();
}

bool TIniFile::ValueExists(const std::string& section, const std::string& ident) const
{
    return IniText::Load(fileName_).FindKey(section, ident).has_value();
}

void TIniFile::ReadSection(const std::string& section, TStrings& idents) const
{
    const IniText text = IniText::Load(fileName_);
    idents.BeginUpdate();
    idents.Clear();
    // Keys of every section with that name are listed, in file order, and duplicates are kept.
    for (const auto& span : text.Sections(section))
        for (std::size_t i = span.begin; i < span.end; ++i)
            if (const Entry e = text.At(i); e.kind == Kind::Key)
                idents.Add(std::string(e.name));
    idents.EndUpdate();
}

void TIniFile::ReadSections(TStrings& sections) const
{
    const IniText text = IniText::Load(fileName_);
    sections.BeginUpdate();
    sections.Clear();
    for (std::size_t i = 0; i < text.lines.size(); ++i)
        if (const Entry e = text.At(i); e.kind == Kind::Section && sections.IndexOf(std::string(e.name)) < 0)
            sections.Add(std::string(e.name));
    sections.EndUpdate();
}

void TIniFile::ReadSectionValues(const std::string& section, TStrings& values) const
{
    const IniText text = IniText::Load(fileName_);
    values.BeginUpdate();
    values.Clear();
    for (const auto& span : text.Sections(section))
        for (std::size_t i = span.begin; i < span.end; ++i)
            if (const Entry e = text.At(i); e.kind == Kind::Key)
                values.Add(std::string(e.name) + "=" + std::string(e.value));
    values.EndUpdate();
}

void TIniFile::EraseSection(const std::string& section)
{
    IniText text = IniText::Load(fileName_);
    const auto spans = text.Sections(section);
    if (spans.empty())
        return;
    // Erasing from the last span back keeps the earlier spans' indices valid; each span goes from
    // its header to the next header, so its trailing comments and blank lines go too.
    for (auto it = spans.rbegin(); it != spans.rend(); ++it)
        text.lines.erase(text.lines.begin() + static_cast<std::ptrdiff_t>(it->header),
                         text.lines.begin() + static_cast<std::ptrdiff_t>(it->end));
    Save(fileName_, text);
}

void TIniFile::DeleteKey(const std::string& section, const std::string& ident)
{
    IniText text = IniText::Load(fileName_);
    const auto line = text.FindKey(section, ident);
    if (!line)
        return;
    // Only the first match is removed; a duplicate later in the file becomes the one that reads
    // find.
    text.lines.erase(text.lines.begin() + static_cast<std::ptrdiff_t>(*line));
    Save(fileName_, text);
}

} // namespace core
