/*
 * Keeps each registry hive as a text file of "[path]" sections and name=value lines, and
 * implements TRegistry on top of it. Every TRegistry call builds a Hive, which loads the whole
 * file into a tree of Nodes, finds the node for the resolved path and, for a change, writes the
 * whole tree back through a temporary file renamed over the old one. No tree survives between
 * calls: TRegistry itself holds only the root key, the open key's path and the open and read-only
 * flags. Paths split on backslashes, and names compare case-insensitively through NameLess, so a
 * name keeps the spelling it was first stored with.
 */
#include "platform/core/Registry.h"

#include "platform/core/Letters.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <pwd.h>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace core {

namespace {

// Orders names by AnsiCompareText, so a lookup finds "Software" under "SOFTWARE" and an assignment
// through operator[] reuses the stored spelling of the key.
struct NameLess {
    bool operator()(const std::string& a, const std::string& b) const { return AnsiCompareText(a, b) < 0; }
};

// The type decides which field counts: text for rdString, number for rdInteger. A default Value is
// an empty text.
struct Value {
    TRegDataType type = TRegDataType::rdString;
    std::string text;
    std::int32_t number = 0;
};

struct Node {
    std::map<std::string, std::unique_ptr<Node>, NameLess> keys;
    std::map<std::string, Value, NameLess> values;

    // Deep copy, needed because children are held by unique_ptr. MoveKey clones before merging so
    // that Merge never reads the node it is writing to, which could otherwise happen when the
    // destination is an ancestor of the source.
    std::unique_ptr<Node> Clone() const
    {
        auto copy = std::make_unique<Node>();
        copy->values = values;
        for (const auto& [name, child] : keys)
            copy->keys.emplace(name, child->Clone());
        return copy;
    }
    // Copies every key and value of other into this node, other's values winning.
    void Merge(const Node& other)
    {
        for (const auto& [name, value] : other.values)
            values[name] = value;
        for (const auto& [name, child] : other.keys) {
            // operator[] inserts a null pointer for a new name, hence the check before recursing.
            auto& mine = keys[name];
            if (!mine)
                mine = std::make_unique<Node>();
            mine->Merge(*child);
        }
    }
};

// Empty parts are dropped, so "\A\\B\" gives {"A","B"} and "" gives no parts, which Find takes as
// the root.
std::vector<std::string> SplitPath(const std::string& path)
{
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (c == '\\') {
            if (!part.empty())
                parts.push_back(std::move(part));
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty())
        parts.push_back(std::move(part));
    return parts;
}

// Joins at most the first count parts; Resolve passes SIZE_MAX to mean all of them.
std::string JoinPath(const std::vector<std::string>& parts, std::size_t count)
{
    std::string path;
    for (std::size_t i = 0; i < count && i < parts.size(); ++i) {
        if (i)
            path += '\\';
        path += parts[i];
    }
    return path;
}

// Key names go unquoted into the "[path]" header lines, so a control byte such as a newline would
// split or change the line when the file is read back.
bool ValidKeyName(const std::string& name)
{
    for (unsigned char c : name)
        if (c < 0x20)
            return false;
    return true;
}

// Also serves as the check that a root is one of the four known hives; any other value gives
// nullptr.
const char* HiveName(HKEY root)
{
    switch (root) {
    case HKEY_CLASSES_ROOT: return "HKEY_CLASSES_ROOT";
    case HKEY_CURRENT_USER: return "HKEY_CURRENT_USER";
    case HKEY_LOCAL_MACHINE: return "HKEY_LOCAL_MACHINE";
    case HKEY_USERS: return "HKEY_USERS";
    default: return nullptr;
    }
}

// Quoted text with the escapes \\ \" \n \r \t and \xHH for other control bytes.
std::string Quote(const std::string& text)
{
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            // Other control bytes become two hex digits, e.g. byte 0x01 is written as \x01, which
            // Unquote turns back into the byte.
            if (c < 0x20) {
                char buf[5];
                std::snprintf(buf, sizeof buf, "\\x%02X", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

// Reads a quoted text starting at pos (on the opening quote); pos ends after the closing quote.
bool Unquote(const std::string& line, std::size_t& pos, std::string& out)
{
    if (pos >= line.size() || line[pos] != '"')
        return false;
    out.clear();
    for (++pos; pos < line.size(); ++pos) {
        char c = line[pos];
        if (c == '"') {
            ++pos;
            return true;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        // A backslash as the last character of the line leaves the text unfinished.
        if (++pos >= line.size())
            return false;
        switch (line[pos]) {
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'x':
            // \x needs two more characters on the line, which are read as hexadecimal.
            if (pos + 2 >= line.size())
                return false;
            out += static_cast<char>(std::stoi(line.substr(pos + 1, 2), nullptr, 16));
            pos += 2;
            break;
        default: out += line[pos];
        }
    }
    // Without a closing quote the text is rejected, and Load skips the line.
    return false;
}

// Writes a header for every node, even one without values, so empty keys survive a reload. The
// root gets "[]", which Load maps back to the root because SplitPath("") is empty. The default
// value (empty name) is written as @; an integer is written as the hex of its unsigned bits, e.g.
// -1 as dword:ffffffff, which Load's strtoul and cast turn back into -1.
void WriteNode(std::ostream& out, const Node& node, const std::string& path)
{
    out << '[' << path << "]\n";
    for (const auto& [name, value] : node.values) {
        out << (name.empty() ? std::string("@") : Quote(name)) << '=';
        if (value.type == TRegDataType::rdInteger) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "dword:%08x", static_cast<std::uint32_t>(value.number));
            out << buf << '\n';
        } else {
            out << Quote(value.text) << '\n';
        }
    }
    for (const auto& [name, child] : node.keys)
        WriteNode(out, *child, path.empty() ? name : path + '\\' + name);
}

} // namespace

struct TRegistry::Hive {
    std::string file;
    Node root;

    // RegistryHiveFile raises for an unknown root or a missing home folder, so a Hive only exists
    // with a file name. A file that does not exist yet loads as an empty tree.
    explicit Hive(HKEY key) : file(RegistryHiveFile(key)) { Load(); }

    // Lines that do not parse are skipped silently. Values before the first header go to the root,
    // and a repeated name keeps the last value read.
    void Load()
    {
        std::ifstream in(file, std::ios::binary);
        if (!in)
            return;
        Node* current = &root;
        std::string line;
        while (std::getline(in, line)) {
            // Strips the carriage return of CRLF line ends, so a file edited with them still
            // parses.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line.empty() || line[0] == ';')
                continue;
            if (line[0] == '[' && line.back() == ']') {
                // A header names the node for the lines that follow and creates it if missing.
                current = Find(SplitPath(line.substr(1, line.size() - 2)), true);
                continue;
            }
            std::size_t pos = 0;
            std::string name;
            if (line[0] == '@')
                pos = 1;
            else if (!Unquote(line, pos, name))
                continue;
            if (pos >= line.size() || line[pos] != '=')
                continue;
            ++pos;
            Value value;
            if (line.compare(pos, 6, "dword:") == 0) {
                value.type = TRegDataType::rdInteger;
                // Hex digits are read up to the first non-hex character; anything after them is
                // ignored.
                value.number = static_cast<std::int32_t>(std::strtoul(line.c_str() + pos + 6, nullptr, 16));
            } else if (!Unquote(line, pos, value.text)) {
                continue;
            }
            current->values[name] = std::move(value);
        }
    }

    void Save() const
    {
        std::error_code ec;
        // A failure to make the folder is ignored here; it surfaces as the write failure below.
        std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
        std::ostringstream text;
        text << "; Konverze registry hive\n";
        WriteNode(text, root, "");
        // The process id in the name keeps two processes saving the same hive from writing to one
        // temporary file.
        const std::string temp = file + ".tmp" + std::to_string(::getpid());
        {
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            out << text.str();
            out.flush();
            if (!out) {
                std::filesystem::remove(temp, ec);
                throw ERegistryException("Do registru nelze zapsat: " + file);
            }
        }
        // The rename replaces the hive in one step, so readers see either the old file or the new
        // one.
        std::filesystem::rename(temp, file, ec);
        if (ec) {
            std::filesystem::remove(temp, ec);
            throw ERegistryException("Do registru nelze zapsat: " + file);
        }
    }

    // Walks the parts from the root; with create set, missing keys are made empty, otherwise the
    // first missing one gives nullptr.
    Node* Find(const std::vector<std::string>& parts, bool create)
    {
        Node* node = &root;
        for (const auto& part : parts) {
            auto it = node->keys.find(part);
            if (it == node->keys.end()) {
                if (!create)
                    return nullptr;
                it = node->keys.emplace(part, std::make_unique<Node>()).first;
            }
            node = it->second.get();
        }
        return node;
    }
    Node* Find(const std::string& path, bool create) { return Find(SplitPath(path), create); }
};

namespace {

// The home folder the account database gives the effective user, when it exists.
std::string AccountHome()
{
    // getpwuid_r fills its strings into this buffer; a result that is not an absolute path to an
    // existing folder gives an empty string.
    std::vector<char> buffer(16384);
    passwd entry {};
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
        found->pw_dir == nullptr || *found->pw_dir != '/')
        return {};
    std::error_code error;
    return std::filesystem::is_directory(found->pw_dir, error) ? found->pw_dir : std::string();
}

} // namespace

// XDG_CONFIG_HOME counts only when absolute, then a non-empty HOME, then the account's home. For
// XDG_CONFIG_HOME=/cfg the result is "/cfg/konverze/registry/"; the slash check keeps "/cfg/" from
// gaining a second one.
std::string RegistryFolder()
{
    std::string base;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/')
        base = config;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::string(home) + "/.config";
    else if (const std::string account = AccountHome(); !account.empty())
        base = account + "/.config";
    else
        return {};
    if (base.back() != '/')
        base += '/';
    return base + "konverze/registry/";
}

std::string RegistryHiveFile(HKEY root)
{
    const char* name = HiveName(root);
    if (!name)
        throw ERegistryException("Neznámý kořenový klíč registru");
    const std::string folder = RegistryFolder();
    if (folder.empty())
        throw ERegistryException("Registr nemá kde být uložen: uživatel nemá domovskou složku.");
    return folder + name + ".reg";
}

TRegistry::TRegistry() = default;
TRegistry::~TRegistry() = default;

// The root is checked before closing, so an invalid root leaves the open key as it was. The open
// key is closed because its path belongs to the old hive.
void TRegistry::SetRootKey(HKEY root)
{
    if (!HiveName(root))
        throw ERegistryException("Neznámý kořenový klíč registru");
    CloseKey();
    root_ = root;
}

// With key "Sub\X" while "Software\App" is open the result is "Software\App\Sub\X"; "\Other" gives
// "Other" whatever is open. Without an open key a relative key is taken from the root.
std::string TRegistry::Resolve(const std::string& key) const
{
    if (!key.empty() && key[0] == '\\')
        return JoinPath(SplitPath(key), SIZE_MAX);
    auto parts = SplitPath(open_ ? currentPath_ : std::string());
    for (auto& part : SplitPath(key))
        parts.push_back(std::move(part));
    return JoinPath(parts, parts.size());
}

void TRegistry::RequireOpenKey(const char* operation) const
{
    if (!open_)
        throw ERegistryException(std::string("Žádný klíč registru není otevřen (") + operation + ")");
}

void TRegistry::RequireWritable(const std::string& name) const
{
    RequireOpenKey("zápis");
    if (readOnly_)
        throw ERegistryException("Klíč registru je otevřen jen pro čtení: " + name);
}

// On failure the previously open key stays open. Names are checked only when a key is to be
// created, and the file is written only then.
bool TRegistry::OpenKey(const std::string& key, bool canCreate)
{
    const std::string path = Resolve(key);
    Hive hive(root_);
    if (!hive.Find(path, false)) {
        if (!canCreate)
            return false;
        for (const auto& part : SplitPath(path))
            if (!ValidKeyName(part))
                return false;
        hive.Find(path, true);
        hive.Save();
    }
    currentPath_ = path;
    open_ = true;
    readOnly_ = false;
    return true;
}

// Passes canCreate false, so a read-only open never creates or writes anything.
bool TRegistry::OpenKeyReadOnly(const std::string& key)
{
    if (!OpenKey(key, false))
        return false;
    readOnly_ = true;
    return true;
}

void TRegistry::CloseKey()
{
    currentPath_.clear();
    open_ = false;
    readOnly_ = false;
}

bool TRegistry::KeyExists(const std::string& key)
{
    Hive hive(root_);
    return hive.Find(Resolve(key), false) != nullptr;
}

// Every part is checked, including parts that already exist. An existing key answers True without
// writing the file.
bool TRegistry::CreateKey(const std::string& key)
{
    const std::string path = Resolve(key);
    for (const auto& part : SplitPath(path))
        if (!ValidKeyName(part))
            return false;
    Hive hive(root_);
    if (hive.Find(path, false))
        return true;
    hive.Find(path, true);
    hive.Save();
    return true;
}

// The root itself (no parts) cannot be deleted. Erasing the map entry frees the whole subtree,
// which the unique_ptr children own.
bool TRegistry::DeleteKey(const std::string& key)
{
    auto parts = SplitPath(Resolve(key));
    if (parts.empty())
        return false;
    Hive hive(root_);
    const std::string last = parts.back();
    parts.pop_back();
    Node* parent = hive.Find(parts, false);
    if (!parent || parent->keys.erase(last) == 0)
        return false;
    hive.Save();
    return true;
}

void TRegistry::MoveKey(const std::string& oldName, const std::string& newName, bool deleteOld)
{
    auto from = SplitPath(Resolve(oldName));
    auto to = SplitPath(Resolve(newName));
    if (from.empty() || to.empty())
        return;
    // A key cannot be moved into itself or below itself.
    bool inside = to.size() >= from.size();
    for (std::size_t i = 0; inside && i < from.size(); ++i)
        inside = AnsiSameText(from[i], to[i]);
    if (inside)
        return;
    // Any invalid name, a missing source or an inside destination ends the move silently, without
    // writing.
    for (const auto& part : to)
        if (!ValidKeyName(part))
            return;
    Hive hive(root_);
    Node* source = hive.Find(from, false);
    if (!source)
        return;
    auto copy = source->Clone();
    hive.Find(to, true)->Merge(*copy);
    if (deleteOld) {
        const std::string last = from.back();
        from.pop_back();
        // The source's parent exists here, because the source was just found below it.
        hive.Find(from, false)->keys.erase(last);
    }
    hive.Save();
}

// Raises when no key is open; answers False when the open key has since vanished from the file,
// because the file is read afresh.
bool TRegistry::HasSubKeys()
{
    RequireOpenKey("podklíče");
    Hive hive(root_);
    Node* node = hive.Find(currentPath_, false);
    return node && !node->keys.empty();
}

// Without an open key the list stays empty instead of raising; names come in NameLess order.
void TRegistry::GetKeyNames(TStrings& names)
{
    names.Clear();
    if (!open_)
        return;
    Hive hive(root_);
    if (Node* node = hive.Find(currentPath_, false))
        for (const auto& entry : node->keys)
            names.Add(entry.first);
}

void TRegistry::GetValueNames(TStrings& names)
{
    names.Clear();
    if (!open_)
        return;
    Hive hive(root_);
    if (Node* node = hive.Find(currentPath_, false))
        for (const auto& entry : node->values)
            names.Add(entry.first);
}

// Also False when no key is open, since GetDataType then answers rdUnknown.
bool TRegistry::ValueExists(const std::string& name)
{
    return GetDataType(name) != TRegDataType::rdUnknown;
}

TRegDataType TRegistry::GetDataType(const std::string& name)
{
    if (!open_)
        return TRegDataType::rdUnknown;
    Hive hive(root_);
    Node* node = hive.Find(currentPath_, false);
    if (!node)
        return TRegDataType::rdUnknown;
    auto it = node->values.find(name);
    return it == node->values.end() ? TRegDataType::rdUnknown : it->second.type;
}

bool TRegistry::DeleteValue(const std::string& name)
{
    // Raises for a closed or read-only key; a missing value answers False without writing.
    RequireWritable(name);
    Hive hive(root_);
    Node* node = hive.Find(currentPath_, false);
    if (!node || node->values.erase(name) == 0)
        return false;
    hive.Save();
    return true;
}

// A missing key or value reads as empty text; only a value of integer type raises.
std::string TRegistry::ReadString(const std::string& name)
{
    RequireOpenKey("čtení");
    Hive hive(root_);
    Node* node = hive.Find(currentPath_, false);
    if (!node)
        return {};
    auto it = node->values.find(name);
    if (it == node->values.end())
        return {};
    if (it->second.type != TRegDataType::rdString)
        throw ERegistryException("Hodnota '" + name + "' v registru není text");
    return it->second.text;
}

void TRegistry::WriteString(const std::string& name, const std::string& value)
{
    RequireWritable(name);
    Hive hive(root_);
    // Creating the path again restores the open key if it was deleted after being opened; a name
    // differing only in case overwrites the stored value under its old spelling.
    Value& slot = hive.Find(currentPath_, true)->values[name];
    slot.type = TRegDataType::rdString;
    slot.text = value;
    hive.Save();
}

// Unlike ReadString, a missing value raises here too.
std::int32_t TRegistry::ReadInteger(const std::string& name)
{
    RequireOpenKey("čtení");
    Hive hive(root_);
    if (Node* node = hive.Find(currentPath_, false)) {
        auto it = node->values.find(name);
        if (it != node->values.end() && it->second.type == TRegDataType::rdInteger)
            return it->second.number;
    }
    throw ERegistryException("Hodnota '" + name + "' v registru není číslo");
}

void TRegistry::WriteInteger(const std::string& name, std::int32_t value)
{
    RequireWritable(name);
    Hive hive(root_);
    Value& slot = hive.Find(currentPath_, true)->values[name];
    slot.type = TRegDataType::rdInteger;
    // Clears the text so a value that was a string keeps no stale text once it is an integer.
    slot.text.clear();
    slot.number = value;
    hive.Save();
}

} // namespace core
