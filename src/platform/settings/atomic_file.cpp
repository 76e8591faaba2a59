#include "platform/settings/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

namespace qel::platform {
namespace {

constexpr std::string_view TempMarker = ".tmp-";

std::string Describe(std::string_view what, const std::filesystem::path& path, int error) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(error);
}

// Closes on every path out of a function.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : _fd(fd) {}
    ~FileDescriptor() {
        if (_fd >= 0) ::close(_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return _fd; }
    // Closes now, so that a failing close is seen.
    int Close() {
        const int result = ::close(_fd);
        _fd = -1;
        return result;
    }

  private:
    int _fd;
};

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

FileError SyncDirectory(const std::filesystem::path& directory) {
    FileDescriptor fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() < 0) return Describe("cannot open directory", directory, errno);
    if (::fsync(fd.Get()) != 0) return Describe("cannot flush directory", directory, errno);
    return std::nullopt;
}

std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    ::gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

}  // namespace

FileError EnsurePrivateDirectory(const std::filesystem::path& directory) {
    if (directory.empty()) return "no directory given";
    struct stat info {};
    if (::stat(directory.c_str(), &info) == 0) {
        if (!S_ISDIR(info.st_mode)) return directory.string() + " is not a directory";
        if ((info.st_mode & 0777) != 0700 && ::chmod(directory.c_str(), 0700) != 0)
            return Describe("cannot restrict", directory, errno);
        return std::nullopt;
    }
    if (errno != ENOENT) return Describe("cannot inspect", directory, errno);
    const auto parent = directory.parent_path();
    if (!parent.empty() && parent != directory) {
        struct stat parentInfo {};
        if (::stat(parent.c_str(), &parentInfo) != 0) {
            // Parents we create are private too; existing ones are left as they are.
            if (auto error = EnsurePrivateDirectory(parent)) return error;
        }
    }
    if (::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) return Describe("cannot create", directory, errno);
    // mkdir is subject to the umask; say what we mean.
    if (::chmod(directory.c_str(), 0700) != 0) return Describe("cannot restrict", directory, errno);
    return std::nullopt;
}

// A temporary file is held locked from its creation until it is renamed (or given up), so that
// another process cleaning up after a crash never takes a file that is still being written.
FileError ReplaceFile(const std::filesystem::path& file, std::string_view bytes, const CrashHook& crashHook) {
    const auto directory = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    std::string pattern = file.string() + std::string(TempMarker) + "XXXXXX";
    std::vector<char> name;
    std::optional<FileDescriptor> fd;
    for (int attempt = 0; attempt < 3 && !fd; ++attempt) {
        name.assign(pattern.begin(), pattern.end());
        name.push_back('\0');
        const int created = ::mkostemp(name.data(), O_CLOEXEC);
        if (created < 0) return Describe("cannot create a temporary file for", file, errno);
        fd.emplace(created);
        struct stat info {};
        while (::flock(created, LOCK_EX) != 0) {
            if (errno != EINTR) return Describe("cannot lock", name.data(), errno);
        }
        // A cleaner may have taken the file between its creation and the lock: make another.
        if (::fstat(created, &info) != 0) return Describe("cannot inspect", name.data(), errno);
        if (info.st_nlink == 0) fd.reset();
    }
    if (!fd) return "cannot keep a temporary file for " + file.string();
    const std::filesystem::path temp(name.data());
    const auto fail = [&](std::string_view what) -> FileError {
        const int error = errno;
        ::unlink(temp.c_str());
        return Describe(what, temp, error);
    };
    if (::fchmod(fd->Get(), 0600) != 0) return fail("cannot restrict");
    if (!WriteAll(fd->Get(), bytes)) return fail("cannot write");
    if (::fsync(fd->Get()) != 0) return fail("cannot flush");
    if (crashHook && crashHook(ReplaceStep::TempWritten)) return "crashed after writing " + temp.string();
    if (::rename(temp.c_str(), file.c_str()) != 0) return fail("cannot rename");
    if (fd->Close() != 0) return Describe("cannot close", file, errno);
    if (crashHook && crashHook(ReplaceStep::Renamed)) return "crashed after renaming " + temp.string();
    // The rename is only durable once the directory entry is on disk.
    return SyncDirectory(directory);
}

void RemoveStaleTempFiles(const std::filesystem::path& file) {
    const auto directory = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    const std::string prefix = file.filename().string() + std::string(TempMarker);
    std::error_code error;
    std::vector<std::filesystem::path> candidates;
    for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.size() == prefix.size() + 6 && name.starts_with(prefix)) candidates.push_back(it->path());
    }
    for (const auto& path : candidates) {
        // Only a file nobody holds is debris; one still locked is another process's save in progress.
        FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
        if (fd.Get() < 0 || ::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) continue;
        struct stat held {};
        struct stat named {};
        if (::fstat(fd.Get(), &held) != 0 || ::lstat(path.c_str(), &named) != 0) continue;
        if (held.st_dev == named.st_dev && held.st_ino == named.st_ino) ::unlink(path.c_str());
    }
}

std::filesystem::path KeepAside(const std::filesystem::path& file, std::string& error) {
    const std::string base = file.string() + ".corrupt-" + UtcStamp();
    std::filesystem::path aside = base;
    struct stat info {};
    for (int n = 1; ::lstat(aside.c_str(), &info) == 0; ++n) aside = base + "-" + std::to_string(n);
    if (::rename(file.c_str(), aside.c_str()) != 0) {
        error = Describe("cannot rename", file, errno);
        return {};
    }
    return aside;
}

ReadStatus ReadWholeFile(const std::filesystem::path& file, std::string& bytes, std::string& error) {
    bytes.clear();
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) {
        if (errno == ENOENT) return ReadStatus::Missing;
        error = Describe("cannot open", file, errno);
        return ReadStatus::Failed;
    }
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(fd.Get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            error = Describe("cannot read", file, errno);
            bytes.clear();
            return ReadStatus::Failed;
        }
        if (got == 0) return ReadStatus::Read;
        bytes.append(buffer, static_cast<size_t>(got));
    }
}

}  // namespace qel::platform
