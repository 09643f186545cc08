/*
 * Wraps POSIX calls for files, folders, names, the environment and the command line. Failures that
 * raise go through RaiseIo, which builds an EInOutError from the operation, the name and the
 * system's error text and number. CopyToNewFile writes a copy under a temporary name, flushes it
 * to disk and then gives it the target's name without replacing anything. The command line is
 * cached in shared state guarded by a mutex: SetCommandLine fills it, or the first read fills it
 * from /proc/self/cmdline.
 */
#include "platform/core/Files.h"

#include "platform/core/Exceptions.h"
#include "platform/core/ReplacingFileStream.h"
#include "platform/core/Streams.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace core {

namespace {

// At least one character is kept, so "///" becomes "/" and "/a/b//" becomes "/a/b".
std::string WithoutTrailingDelimiters(const std::string& path)
{
    std::string p = path;
    while (p.size() > 1 && p.back() == PathDelim)
        p.pop_back();
    return p;
}

[[noreturn]] void RaiseIo(const std::string& what, const std::string& name, int error)
{
    throw EInOutError(what + " \"" + name + "\". " + std::strerror(error), error, name);
}

} // namespace

// stat follows symbolic links, so a link to a file counts as a file. An empty name is false
// without calling stat.
bool FileExists(const std::string& fileName)
{
    struct stat st;
    return !fileName.empty() && ::stat(fileName.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const std::string& dir)
{
    struct stat st;
    return !dir.empty() && ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreateDir(const std::string& dir)
{
    // errno is set so a caller such as MkDir has a cause to report.
    if (dir.empty()) {
        errno = ENOENT;
        return false;
    }
    return ::mkdir(WithoutTrailingDelimiters(dir).c_str(), 0777) == 0;
}

void MkDir(const std::string& dir)
{
    if (!CreateDir(dir))
        RaiseIo("Cannot create directory", dir, errno);
}

// Only EInOutError becomes false; any other exception passes through.
bool ForceDirectories(const std::string& dir)
{
    try {
        ForceDirectoriesOrRaise(dir);
        return true;
    } catch (const EInOutError&) {
        return false;
    }
}

void ForceDirectoriesOrRaise(const std::string& dir)
{
    if (dir.empty())
        RaiseIo("Cannot create directory", dir, ENOENT);
    const std::string path = WithoutTrailingDelimiters(dir);
    // Every prefix ending before a "/", then the whole path.
    for (std::size_t end = path.find(PathDelim, 1);; end = path.find(PathDelim, end + 1)) {
        const std::string level = path.substr(0, end);
        // EEXIST is tolerated, because another process may make the folder between the check and
        // mkdir, and because a file in the way also gives EEXIST.
        if (!DirectoryExists(level) && ::mkdir(level.c_str(), 0777) != 0 && errno != EEXIST)
            RaiseIo("Cannot create directory", level + "/", errno);
        if (end == std::string::npos)
            break;
    }
    // Catches a whole path that exists as a file: its mkdir gave EEXIST above and was let through.
    if (!DirectoryExists(path))
        RaiseIo("Cannot create directory", dir, ENOTDIR);
}

bool CopyFile(const std::string& from, const std::string& to, bool failIfExists)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    // The error_code overload keeps copy_file from throwing; with failIfExists an existing target
    // makes it report failure and the result is false.
    if (!FileExists(from))
        return false;
    const auto options = failIfExists ? fs::copy_options::none : fs::copy_options::overwrite_existing;
    return fs::copy_file(from, to, options, ec) && !ec;
}

namespace {

// Gives the complete copy its name unless that name is taken.
int RenameIfFree(const std::string& from, const std::string& to)
{
    // RENAME_NOREPLACE makes the kernel refuse an existing target with EEXIST in the same step as
    // the rename.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    // These error numbers mean the flag is not supported here; any other error is the real failure
    // and is returned.
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return errno;
    // A file system that cannot refuse to replace: asked first.
    struct stat st;
    // lstat counts even a dangling symbolic link as a taken name.
    if (::lstat(to.c_str(), &st) == 0)
        return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Writes all of the source to the target; 0 or the error number.
int CopyBytes(int source, int target)
{
    // 1 << 16 gives a 65536-byte buffer.
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t read = ::read(source, buffer.data(), buffer.size());
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0)
            return errno;
        if (read == 0)
            return 0;
        // write may take only part of the buffer, so it repeats until all `read` bytes are out;
        // EINTR retries without counting.
        for (ssize_t done = 0; done < read;) {
            const ssize_t written = ::write(target, buffer.data() + done, static_cast<std::size_t>(read - done));
            if (written < 0 && errno == EINTR)
                continue;
            if (written < 0)
                return errno;
            done += written;
        }
    }
}

} // namespace

void CopyToNewFile(const std::string& from, const std::string& to)
{
    const int source = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0)
        RaiseIo("Cannot read file", from, errno);
    static std::atomic<unsigned> counter{0};
    std::string temp;
    int target = -1;
    for (int attempt = 0; target < 0; ++attempt) {
        // The process id keeps different processes apart, and the atomic counter keeps threads
        // apart: for example "x.mdb.tmp-1234-0", then "x.mdb.tmp-1234-1".
        temp = to + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        target = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // O_EXCL makes a taken name fail with EEXIST, and the loop then tries the next counter,
        // giving up after attempt 100. The source is closed before raising.
        if (target < 0 && (errno != EEXIST || attempt > 100)) {
            const int error = errno;
            ::close(source);
            RaiseIo("Cannot create file", to, error);
        }
    }
    // The first error is kept: a failed copy skips fsync, and a failed close does not hide an
    // earlier error.
    int error = CopyBytes(source, target);
    ::close(source);
    // The data reaches the disk before the rename, so the target's name is given only to complete
    // content.
    if (error == 0 && ::fsync(target) != 0)
        error = errno;
    if (::close(target) != 0 && error == 0)
        error = errno;
    if (error == 0)
        error = RenameIfFree(temp, to);
    if (error != 0) {
        ::unlink(temp.c_str());
        RaiseIo("Cannot copy to file", to, error);
    }
}

bool DeleteFile(const std::string& fileName)
{
    // FileExists follows links, so a link to a file passes and unlink then removes the link
    // itself.
    return FileExists(fileName) && ::unlink(fileName.c_str()) == 0;
}

bool RenameFile(const std::string& oldName, const std::string& newName)
{
    struct stat st;
    // lstat finds any entry, even a dangling link, so an existing name gives EEXIST and false.
    if (::lstat(newName.c_str(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(oldName.c_str(), newName.c_str()) == 0;
}

void WriteFileReplacing(const std::string& fileName, std::string_view bytes)
{
    TFileReplacement file;
    int error = file.Create(fileName);
    if (error == 0) {
        THandleStream out(file.Handle());
        const auto size = static_cast<std::int64_t>(bytes.size());
        // errno is cleared first, so a short write with no error number set is reported as EIO
        // rather than as a stale value.
        errno = 0;
        if (out.Write(bytes.data(), size) != size)
            error = errno != 0 ? errno : EIO;
    }
    // The replacement is committed only after all bytes were written.
    if (error == 0)
        error = file.Commit();
    if (error != 0)
        RaiseIo("Cannot write file", fileName, error);
}

// --- names ---------------------------------------------------------------------

std::string ExtractFilePath(std::string_view fileName)
{
    const std::size_t slash = fileName.rfind(PathDelim);
    // The result keeps the slash: "/a/b/c.txt" gives "/a/b/", and "c.txt" gives "".
    return slash == std::string_view::npos ? std::string() : std::string(fileName.substr(0, slash + 1));
}

std::string ExtractFileDir(std::string_view fileName)
{
    const std::size_t slash = fileName.rfind(PathDelim);
    if (slash == std::string_view::npos)
        return {};
    // A slash at position 0 keeps the root, so "/x" gives "/" rather than "".
    return std::string(fileName.substr(0, slash == 0 ? 1 : slash));
}

std::string ExtractFileName(std::string_view fileName)
{
    const std::size_t slash = fileName.rfind(PathDelim);
    return std::string(slash == std::string_view::npos ? fileName : fileName.substr(slash + 1));
}

std::string ExtractFileExt(std::string_view fileName)
{
    const std::size_t dot = fileName.rfind('.');
    const std::size_t slash = fileName.rfind(PathDelim);
    // A dot before the last slash belongs to a folder: "/a.b/c" gives "". A name such as "/a/.rc"
    // gives ".rc".
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return {};
    return std::string(fileName.substr(dot));
}

std::string ChangeFileExt(std::string_view fileName, std::string_view extension)
{
    // "/a/b.txt" with ".csv" gives "/a/b.csv"; "/a.b/c" gives "/a.b/c.csv".
    const std::size_t length = fileName.size() - ExtractFileExt(fileName).size();
    return std::string(fileName.substr(0, length)) + std::string(extension);
}

std::string IncludeTrailingPathDelimiter(std::string_view path)
{
    std::string p(path);
    // An empty path becomes "/".
    if (p.empty() || p.back() != PathDelim)
        p += PathDelim;
    return p;
}

std::string ExcludeTrailingPathDelimiter(std::string_view path)
{
    std::string p(path);
    // Only one trailing delimiter is removed.
    if (!p.empty() && p.back() == PathDelim)
        p.pop_back();
    return p;
}

// --- environment and command line ---------------------------------------------------

std::string GetEnvironmentVariable(const std::string& name)
{
    const char* value = std::getenv(name.c_str());
    return value ? value : "";
}

namespace {

std::mutex commandLineMutex;
std::vector<std::string> commandLine;
// Tells an empty list that was set apart from one not yet read.
bool commandLineSet = false;

const std::vector<std::string>& Arguments()
{
    std::lock_guard lock(commandLineMutex);
    // Reads the kernel's record only once: if the read fails, the list stays empty and is still
    // marked set, so it is not tried again.
    if (!commandLineSet) {
        // The arguments as the kernel keeps them, each ended by a zero byte.
        std::string bytes;
        try {
            bytes = ReadFileBytes("/proc/self/cmdline");
        } catch (const Exception&) {
        }
        // "prog\0-x\0" gives "prog" and "-x". The final zero byte ends the loop, so no empty
        // argument is added.
        for (std::size_t start = 0; start < bytes.size();) {
            std::size_t end = bytes.find('\0', start);
            if (end == std::string::npos)
                end = bytes.size();
            commandLine.push_back(bytes.substr(start, end - start));
            start = end + 1;
        }
        commandLineSet = true;
    }
    return commandLine;
}

std::string ExecutablePath()
{
    std::error_code ec;
    const auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    // A failed read gives an empty path.
    return ec ? std::string() : path.string();
}

std::string FolderFromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    // A variable set to an empty value counts as unset.
    return value && *value ? IncludeTrailingPathDelimiter(value) : std::string();
}

} // namespace

void SetCommandLine(int argc, const char* const* argv)
{
    std::lock_guard lock(commandLineMutex);
    // Replaces any list already read from /proc.
    commandLine.assign(argv, argv + argc);
    commandLineSet = true;
}

int ParamCount()
{
    const auto& args = Arguments();
    // The first entry is the program itself and is not counted; an empty list gives 0.
    return args.empty() ? 0 : static_cast<int>(args.size()) - 1;
}

std::string ParamStr(int index)
{
    // Index 0 comes from /proc/self/exe, not from the stored first argument.
    if (index == 0)
        return ExecutablePath();
    const auto& args = Arguments();
    // Negative indexes and those past the end give "".
    return index > 0 && index < static_cast<int>(args.size()) ? args[static_cast<std::size_t>(index)] : "";
}

std::string ExecutableFolder() { return ExtractFilePath(ExecutablePath()); }

std::string UserDataFolder()
{
    // Relative values of XDG_DATA_HOME are invalid and ignored.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/')
        return IncludeTrailingPathDelimiter(data);
    if (const char* home = std::getenv("HOME"); home && *home)
        return IncludeTrailingPathDelimiter(home) + ".local/share/";
    return {};
}

std::string TempFolder()
{
    // TEMP is tried before TMPDIR.
    for (const char* name : {"TEMP", "TMPDIR"})
        if (std::string folder = FolderFromEnvironment(name); !folder.empty())
            return folder;
    return "/tmp/";
}

std::string CreateTempFile(const std::string& prefix, const std::string& extension)
{
    return CreateTempFileIn(TempFolder(), prefix, extension);
}

std::string CreateTempFileIn(const std::string& folder, const std::string& prefix, const std::string& extension)
{
    std::string pattern = folder + prefix + "XXXXXX" + extension;
    // mkostemps writes the unique characters into its buffer, so the name is copied into a
    // writable, zero-ended buffer first.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // The suffix length tells mkostemps that the six X's come before the extension.
    const int fd = ::mkostemps(buffer.data(), static_cast<int>(extension.size()), O_CLOEXEC);
    if (fd < 0)
        RaiseIo("Cannot create temporary file", pattern, errno);
    ::close(fd);
    return std::string(buffer.data());
}

} // namespace core
