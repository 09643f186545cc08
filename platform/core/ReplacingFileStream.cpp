/*
 * Writes a file through a temporary file created next to it and moves that file over the target
 * only on Commit. TFileReplacement owns the temporary file's descriptor and reports errno values;
 * TReplacingFileStream hands that descriptor to THandleStream for writing and turns the error
 * numbers into exceptions. Without Commit, the destructor removes the temporary file and the
 * target stays untouched.
 */
#include "platform/core/ReplacingFileStream.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Files.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

namespace {

[[noreturn]] void RaiseIo(const std::string& name, int error)
{
    throw EInOutError("Cannot write file \"" + name + "\". " + std::strerror(error), error, name);
}

// On the original platform the temporary folder is the user's own; here it is
// usually shared by every account, so a file written there is made readable
// by its user alone.
bool InTempFolder(const std::string& fileName)
{
    const std::string folder = ExtractFilePath(fileName);
    struct stat in {}, temp {};
    return ::stat(folder.empty() ? "." : folder.c_str(), &in) == 0 && ::stat(TempFolder().c_str(), &temp) == 0 &&
           in.st_dev == temp.st_dev && in.st_ino == temp.st_ino;
}

} // namespace

// --- the replacement ---------------------------------------------------------

int TFileReplacement::Create(const std::string& fileName)
{
    // Discards any earlier temporary file, so a reused object starts fresh.
    Discard();
    target_ = fileName;
    struct stat st {};
    const bool exists = ::stat(fileName.c_str(), &st) == 0;
    std::error_code ec;
    // For a symbolic link the resolved file is replaced, so the link itself stays in place and
    // keeps naming it.
    if (exists && std::filesystem::is_symlink(fileName, ec)) {
        const auto resolved = std::filesystem::canonical(fileName, ec);
        if (!ec)
            target_ = resolved.string();
    }
    const bool privateFile = InTempFolder(target_);
    static std::atomic<unsigned> counter{0};
    // O_EXCL only takes a name nobody holds; the process id and counter make names unique, and
    // EEXIST retries until the attempt count passes 100, while other errors return at once.
    for (int attempt = 0; fd_ < 0; ++attempt) {
        temp_ = target_ + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        fd_ = ::open(temp_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, privateFile ? 0600 : 0666);
        if (fd_ < 0 && (errno != EEXIST || attempt > 100))
            return errno;
    }
    // fchmod is not subject to the umask, so an existing file's mode is copied exactly; in the
    // temporary folder group and other bits are masked away, e.g. 0644 becomes 0600.
    if (exists && ::fchmod(fd_, st.st_mode & (privateFile ? 07700 : 07777)) != 0) {
        const int error = errno;
        Discard();
        return error;
    }
    return 0;
}

void TFileReplacement::Discard() noexcept
{
    if (fd_ < 0)
        return;
    ::close(fd_);
    ::unlink(temp_.c_str());
    fd_ = -1;
}

int TFileReplacement::Commit()
{
    if (fd_ < 0)
        return EBADF;
    if (::fsync(fd_) != 0) {
        const int error = errno;
        Discard();
        return error;
    }
    const int fd = fd_;
    // The descriptor is given up before close, so a failed close is not retried by Discard; each
    // failure below still unlinks the temporary file.
    fd_ = -1;
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temp_.c_str());
        return error;
    }
    if (::rename(temp_.c_str(), target_.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp_.c_str());
        return error;
    }
    return 0;
}

// --- the stream --------------------------------------------------------------

TReplacingFileStream::TReplacingFileStream(const std::string& fileName) : THandleStream(-1), fileName_(fileName)
{
    if (const int error = replacement_.Create(fileName))
        throw EFCreateError("Cannot create file \"" + fileName + "\". " + std::strerror(error));
    // The stream writes straight to the temporary file's descriptor.
    handle_ = replacement_.Handle();
}

std::int64_t TReplacingFileStream::Read(void*, std::int64_t)
{
    throw EStreamError("The file \"" + fileName_ + "\" is open for writing only");
}

void TReplacingFileStream::SetSize(std::int64_t newSize)
{
    if (handle_ < 0 || ::ftruncate(handle_, newSize) != 0)
        RaiseIo(fileName_, handle_ < 0 ? EBADF : errno);
    // After shrinking, the position is pulled back to the new end.
    if (Position() > newSize)
        SetPosition(newSize);
}

void TReplacingFileStream::Commit()
{
    // The stream stops using the descriptor before the replacement closes it, even when Commit
    // fails.
    handle_ = -1;
    if (const int error = replacement_.Commit())
        RaiseIo(fileName_, error);
}

} // namespace core
