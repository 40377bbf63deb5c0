// Files and streams: buffered file streams, little-endian values, 8-bit text, directories and file names.
#include "platform/stream.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

namespace {

// A stream over a stdio file; it keeps its own position and size so that
// Pos, Size and Eof cost no system call.
class FileStream : public TStream {
public:
    FileStream(std::FILE* file, bool canRead, bool canWrite, long size)
        : file_(file), canRead_(canRead), canWrite_(canWrite), size_(size) {}
    ~FileStream() override { Close(); }
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    long Read(void* buffer, long n) override {
        if (n <= 0) return 0;
        long got = 0;
        if (file_ && canRead_) {
            // stdio needs a seek between a write and a following read.
            if (last_ == Op::Write) std::fseek(file_, pos_, SEEK_SET);
            last_ = Op::Read;
            got = static_cast<long>(std::fread(buffer, 1, static_cast<std::size_t>(n), file_));
            pos_ += got;
        }
        if (got < n) {
            std::memset(static_cast<unsigned char*>(buffer) + got, 0, static_cast<std::size_t>(n - got));
            failed = true;
            if (file_) std::clearerr(file_);
        }
        return got;
    }

    long Write(const void* buffer, long n) override {
        if (n <= 0) return 0;
        if (!file_ || !canWrite_) {
            failed = true;
            return 0;
        }
        if (last_ == Op::Read) std::fseek(file_, pos_, SEEK_SET);
        last_ = Op::Write;
        const long wrote = static_cast<long>(std::fwrite(buffer, 1, static_cast<std::size_t>(n), file_));
        pos_ += wrote;
        if (pos_ > size_) size_ = pos_;
        if (wrote < n) {
            failed = true;
            std::clearerr(file_);
        }
        return wrote;
    }

    bool Seek(long position) override {
        if (!file_ || position < 0 || position > size_) return false;
        // Staying put needs no system call: Read and Write make stdio's seek between them themselves.
        if (position == pos_) return true;
        if (std::fseek(file_, position, SEEK_SET) != 0) return false;
        pos_ = position;
        last_ = Op::None;
        return true;
    }

    long Pos() override { return pos_; }
    long Size() override { return size_; }

    // Pushes stdio's buffer and the kernel's cache to the disk.
    bool FlushToDisk() { return file_ && std::fflush(file_) == 0 && ::fsync(::fileno(file_)) == 0; }

    void Close() override {
        if (!file_) return;
        if (std::fclose(file_) != 0) failed = true;
        file_ = nullptr;
        pos_ = 0;
        size_ = 0;
    }

private:
    enum class Op { None, Read, Write };
    std::FILE* file_;
    bool canRead_;
    bool canWrite_;
    long pos_ = 0;
    long size_;
    Op last_ = Op::None;
};

// The system form of a path; nothing when it holds a zero character, which no system path can.
std::optional<std::string> SystemPath(const String& path) {
    if (path.empty() || path.find(u'\0') != String::npos) return std::nullopt;
    return ToSystemPath(path);
}

bool StatPath(const std::string& path, struct stat& info) { return ::stat(path.c_str(), &info) == 0; }

bool IsDirectory(const std::string& path) {
    struct stat info {};
    return StatPath(path, info) && S_ISDIR(info.st_mode);
}

char16_t FoldCase(char16_t c) {
    // ASCII and Latin-1 letters; U+00D7 (multiplication sign) is no letter.
    if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char16_t>(c + 32);
    return c;
}

bool EqualIgnoringCase(const String& a, const String& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldCase(a[i]) != FoldCase(b[i])) return false;
    }
    return true;
}

std::string JoinPath(const std::string& directory, const std::string& name) {
    if (directory.empty()) return name;
    if (directory.back() == '/') return directory + name;
    return directory + "/" + name;
}

// The existing path that `path` names when letter case is ignored, found one
// part at a time: an exact part wins, otherwise the first part in listing
// order that matches ignoring case. Every part but the last must be a directory.
std::optional<std::string> FindIgnoringCase(const std::string& path) {
    struct stat info {};
    if (StatPath(path, info)) return path;

    std::string resolved = path.front() == '/' ? "/" : "";
    std::size_t start = path.front() == '/' ? 1 : 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string part = path.substr(start, end - start);
        const bool last = end == path.size();
        start = end + 1;
        if (part.empty()) continue;
        if (part == "." || part == "..") {
            resolved = JoinPath(resolved, part);
            continue;
        }
        auto fits = [last](const std::string& candidate) {
            struct stat found {};
            return StatPath(candidate, found) && (last || S_ISDIR(found.st_mode));
        };
        std::string exact = JoinPath(resolved, part);
        if (fits(exact)) {
            resolved = std::move(exact);
            continue;
        }
        const String wanted = FromSystemPath(part);
        std::optional<std::string> match;
        for (const String& name : LoadDir(FromSystemPath(resolved.empty() ? "." : resolved), true)) {
            if (!EqualIgnoringCase(name, wanted)) continue;
            std::string candidate = JoinPath(resolved, ToSystemPath(name));
            if (fits(candidate)) {
                match = std::move(candidate);
                break;
            }
        }
        if (!match) return std::nullopt;
        resolved = std::move(*match);
    }
    if (resolved.empty()) return std::nullopt;
    return resolved;
}

// Opens a regular file; anything else (directory, fifo, device) gives null.
// O_NONBLOCK keeps the open itself from waiting on a fifo.
StreamRef OpenRegular(const std::string& path, int flags, bool canRead, bool canWrite) {
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    const int status = ::fcntl(fd, F_GETFL);
    if (status != -1) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    const char* mode = canRead && canWrite ? "r+b" : (canWrite ? "wb" : "rb");
    std::FILE* file = ::fdopen(fd, mode);
    if (!file) {
        ::close(fd);
        return nullptr;
    }
    return std::make_shared<FileStream>(file, canRead, canWrite, static_cast<long>(info.st_size));
}

// A replace writes to ".<name>.replacing-XXXXXX" beside the target (XXXXXX: mkstemp's six letters and
// digits). The name is hidden and of a form nobody gives a file of their own, so that the leftovers of
// writers that died can be told from everything else in the directory and removed.
constexpr std::string_view kReplacingMark = ".replacing-";
constexpr std::size_t kUniqueLength = 6;
// Tries at making a temporary file that no cleaner removed before its writer could lock it.
constexpr int kTemporaryAttempts = 16;

bool IsAsciiLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Whether `entry` has exactly the form of a temporary file of a replace of `name`.
bool IsTemporaryName(std::string_view entry, std::string_view name) {
    const std::size_t unique = 1 + name.size() + kReplacingMark.size();
    if (entry.size() != unique + kUniqueLength || entry.front() != '.') return false;
    if (entry.substr(1, name.size()) != name ||
        entry.substr(1 + name.size(), kReplacingMark.size()) != kReplacingMark)
        return false;
    const std::string_view tail = entry.substr(unique);
    return std::all_of(tail.begin(), tail.end(), IsAsciiLetterOrDigit);
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A writer holds an exclusive flock on its temporary file for as long as the file exists; the kernel lets go
// of it when the writer dies. A temporary file that can be locked is therefore a dead writer's leftover.
// Removes those of `name` in `directory`: regular files only, never through a symbolic link, and only while
// the name still leads to the file that was locked. Whatever fails here leaves the file where it is.
void RemoveDeadWritersTemporaries(const std::string& directory, const std::string& name) {
    DIR* listing = ::opendir(directory.empty() ? "." : directory.c_str());
    if (!listing) return;
    std::vector<std::string> candidates;
    while (const dirent* entry = ::readdir(listing)) {
        if (IsTemporaryName(entry->d_name, name)) candidates.emplace_back(entry->d_name);
    }
    const int directoryFd = ::dirfd(listing);
    for (const std::string& candidate : candidates) {
        // O_NONBLOCK: a fifo of that name must not stall the open.
        const int fd = ::openat(directoryFd, candidate.c_str(),
                                O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat opened {};
        struct stat named {};
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(directoryFd, candidate.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            SameFile(opened, named)) {
            ::unlinkat(directoryFd, candidate.c_str(), 0);
        }
        ::close(fd);
    }
    ::closedir(listing);
}

// Makes a fresh temporary file for a replace of `name` in `directory` and locks it; its descriptor, with its
// path in `path`, or -1 when none can be made. A cleaner may remove the file between its creation and the
// lock (it finds it unlocked): then the lock finds it gone, or held by that cleaner, and another is made.
int CreateLockedTemporary(const std::string& directory, const std::string& name, std::string& path) {
    for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
        path =
            JoinPath(directory, "." + name + std::string(kReplacingMark) + std::string(kUniqueLength, 'X'));
        const int fd = ::mkostemp(path.data(), O_CLOEXEC);
        if (fd < 0) return -1;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            // Where the file system has no locks, no cleaner can lock the file either, so it stays safe.
            if (errno != EWOULDBLOCK) return fd;
            // A cleaner holds it and is removing it.
            ::close(fd);
            continue;
        }
        struct stat opened {};
        struct stat named {};
        if (::fstat(fd, &opened) == 0 && opened.st_nlink > 0 && ::lstat(path.c_str(), &named) == 0 &&
            SameFile(opened, named)) {
            return fd;
        }
        ::close(fd);
    }
    return -1;
}

// A write stream over a temporary file beside its target. CloseFile flushes it to disk and renames it
// over the target, so the target holds its old bytes or all the new ones, never a mix; a failed write,
// flush or rename (or a stream dropped without CloseFile) removes the temporary file instead. A good
// replace then removes what earlier writers of the same target left when they died.
class ReplacingStream : public FileStream {
public:
    // `lockFd` is a second descriptor of the temporary file that `file` writes. A flock belongs to the open
    // file, not to one descriptor, so the lock outlasts the close of `file` until the rename is done.
    ReplacingStream(std::FILE* file, int lockFd, std::string temporary, std::string directory,
                    std::string name, std::string target)
        : FileStream(file, false, true, 0),
          lockFd_(lockFd),
          temporary_(std::move(temporary)),
          directory_(std::move(directory)),
          name_(std::move(name)),
          target_(std::move(target)) {}
    ~ReplacingStream() override {
        // Removed while still locked, so no cleaner meets it half gone.
        if (!done_) ::unlink(temporary_.c_str());
        ReleaseLock();
    }
    ReplacingStream(const ReplacingStream&) = delete;
    ReplacingStream& operator=(const ReplacingStream&) = delete;

    void Close() override {
        if (done_) return;
        done_ = true;
        if (!FlushToDisk()) failed = true;
        FileStream::Close();
        if (failed || ::rename(temporary_.c_str(), target_.c_str()) != 0) {
            failed = true;
            ::unlink(temporary_.c_str());
        }
        ReleaseLock();
        if (!failed) RemoveDeadWritersTemporaries(directory_, name_);
    }

private:
    void ReleaseLock() {
        if (lockFd_ >= 0) ::close(lockFd_);
        lockFd_ = -1;
    }

    bool done_ = false;
    int lockFd_;
    std::string temporary_;
    std::string directory_;
    std::string name_;
    std::string target_;
};

// The blocks in which ReadLine reads ahead: the first one, and the size they double up to.
constexpr long kFirstLineBlock = 256;
constexpr long kLastLineBlock = 64 << 10;

int ReadRaw(const StreamRef& stream, unsigned char* bytes, int n) {
    if (!stream) {
        std::memset(bytes, 0, static_cast<std::size_t>(n));
        return 0;
    }
    return static_cast<int>(stream->Read(bytes, n));
}

std::uint32_t ReadLittleEndian32(const StreamRef& stream) {
    std::array<unsigned char, 4> bytes{};
    ReadRaw(stream, bytes.data(), 4);
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

void WriteRaw(const StreamRef& stream, const void* bytes, long n) {
    if (stream) stream->Write(bytes, n);
}

}  // namespace

StreamRef ReadFile(const String& path) {
    const auto system = SystemPath(path);
    if (!system) return nullptr;
    const auto found = FindIgnoringCase(*system);
    if (!found) return nullptr;
    return OpenRegular(*found, O_RDONLY, true, false);
}

StreamRef WriteFile(const String& path) {
    const auto system = SystemPath(path);
    if (!system) return nullptr;
    return OpenRegular(*system, O_WRONLY | O_CREAT | O_TRUNC, false, true);
}

StreamRef ReplaceFile(const String& path) {
    const auto system = SystemPath(path);
    if (!system || IsDirectory(*system)) return nullptr;
    // The temporary file lies in the target's own directory, so the rename stays on one file system.
    const std::size_t slash = system->rfind('/');
    const std::string directory = slash == std::string::npos ? "" : system->substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? *system : system->substr(slash + 1);
    if (name.empty()) return nullptr;
    std::string temporary;
    const int lockFd = CreateLockedTemporary(directory, name, temporary);
    if (lockFd < 0) return nullptr;
    ::fchmod(lockFd, 0644);
    const int fd = ::fcntl(lockFd, F_DUPFD_CLOEXEC, 0);
    std::FILE* file = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (!file) {
        if (fd >= 0) ::close(fd);
        ::unlink(temporary.c_str());
        ::close(lockFd);
        return nullptr;
    }
    return std::make_shared<ReplacingStream>(file, lockFd, temporary, directory, name, *system);
}

StreamRef OpenFile(const String& path) {
    const auto system = SystemPath(path);
    if (!system) return nullptr;
    const auto found = FindIgnoringCase(*system);
    if (!found) return nullptr;
    return OpenRegular(*found, O_RDWR, true, true);
}

void CloseFile(const StreamRef& stream) {
    if (stream) stream->Close();
}

void CloseStream(const StreamRef& stream) { CloseFile(stream); }

int ReadByte(const StreamRef& stream) {
    unsigned char byte = 0;
    ReadRaw(stream, &byte, 1);
    return byte;
}

std::int32_t ReadInt(const StreamRef& stream) {
    return static_cast<std::int32_t>(ReadLittleEndian32(stream));
}

float ReadFloat(const StreamRef& stream) { return std::bit_cast<float>(ReadLittleEndian32(stream)); }

String ReadString(const StreamRef& stream, int n) {
    if (!stream || n <= 0) return {};
    std::string bytes(static_cast<std::size_t>(n), '\0');
    const long got = stream->Read(bytes.data(), n);
    bytes.resize(static_cast<std::size_t>(got));
    return FromLatin1(bytes);
}

String ReadLine(const StreamRef& stream, std::size_t maxLength, bool& tooLong) {
    tooLong = false;
    String line;
    if (!stream) return line;
    if (stream->Eof()) {
        // Nothing left to read: a read past the end.
        stream->failed = true;
        return line;
    }
    // Blocks are read ahead and the stream set back to just after the line's end; a stream that cannot
    // seek is read a byte at a time instead. Blocks grow from small (most lines are short, and what is
    // read past the end is read again) to a size that makes long lines cheap.
    const bool canSeekBack = stream->Seek(stream->Pos());
    long blockSize = canSeekBack ? kFirstLineBlock : 1;
    std::vector<unsigned char> block;
    for (;;) {
        const long start = stream->Pos();
        const long wanted = std::min(blockSize, stream->Size() - start);
        if (wanted <= 0) break;
        block.resize(static_cast<std::size_t>(wanted));
        const long got = stream->Read(block.data(), wanted);
        if (got <= 0) break;
        const unsigned char* begin = block.data();
        const unsigned char* end = begin + got;
        const auto* lf =
            static_cast<const unsigned char*>(std::memchr(begin, '\n', static_cast<std::size_t>(got)));
        const unsigned char* stop = lf ? lf : end;
        if (const void* zero = std::memchr(begin, 0, static_cast<std::size_t>(stop - begin)))
            stop = static_cast<const unsigned char*>(zero);
        for (const unsigned char* p = begin; p != stop && !tooLong; ++p) {
            if (*p == '\r') continue;
            if (line.size() == maxLength) {
                tooLong = true;
            } else {
                line.push_back(static_cast<char16_t>(*p));
            }
        }
        if (stop != end) {
            if (stop + 1 != end) stream->Seek(start + static_cast<long>(stop - begin) + 1);
            break;
        }
        if (got < wanted) break;
        if (canSeekBack) blockSize = std::min(blockSize * 2, kLastLineBlock);
    }
    return line;
}

String ReadLine(const StreamRef& stream) {
    bool tooLong = false;
    return ReadLine(stream, std::numeric_limits<std::size_t>::max(), tooLong);
}

void WriteByte(const StreamRef& stream, int value) {
    const auto byte = static_cast<unsigned char>(value & 0xFF);
    WriteRaw(stream, &byte, 1);
}

void WriteInt(const StreamRef& stream, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    const std::array<unsigned char, 4> bytes{
        static_cast<unsigned char>(bits & 0xFF), static_cast<unsigned char>(bits >> 8 & 0xFF),
        static_cast<unsigned char>(bits >> 16 & 0xFF), static_cast<unsigned char>(bits >> 24 & 0xFF)};
    WriteRaw(stream, bytes.data(), 4);
}

void WriteString(const StreamRef& stream, const String& text) {
    const std::string bytes = ToLatin1(text);
    WriteRaw(stream, bytes.data(), static_cast<long>(bytes.size()));
}

void WriteLine(const StreamRef& stream, const String& text) {
    const std::string bytes = ToLatin1(text) + "\r\n";
    WriteRaw(stream, bytes.data(), static_cast<long>(bytes.size()));
}

bool Eof(const StreamRef& stream) { return !stream || stream->Eof(); }
long StreamPos(const StreamRef& stream) { return stream ? stream->Pos() : 0; }
long StreamSize(const StreamRef& stream) { return stream ? stream->Size() : 0; }
bool SeekStream(const StreamRef& stream, long position) { return stream && stream->Seek(position); }

int FileType(const String& path) {
    const auto system = SystemPath(path);
    struct stat info {};
    if (!system || !StatPath(*system, info)) return 0;
    if (S_ISREG(info.st_mode)) return 1;
    if (S_ISDIR(info.st_mode)) return 2;
    return 0;
}

long FileSize(const String& path) {
    const auto system = SystemPath(path);
    struct stat info {};
    if (!system || !StatPath(*system, info)) return -1;
    if (S_ISDIR(info.st_mode)) return 0;
    return static_cast<long>(info.st_size);
}

bool DeleteFile(const String& path) {
    const auto system = SystemPath(path);
    return system && !IsDirectory(*system) && ::unlink(system->c_str()) == 0;
}

std::vector<String> LoadDir(const String& path, bool skipDots) {
    std::vector<String> names;
    std::string system = path.empty() ? std::string(".") : ToSystemPath(path);
    if (path.find(u'\0') != String::npos) return names;
    DIR* directory = ::opendir(system.c_str());
    if (!directory) return names;
    while (const dirent* entry = ::readdir(directory)) {
        const std::string name = entry->d_name;
        if (skipDots && (name == "." || name == "..")) continue;
        names.push_back(FromSystemPath(name));
    }
    ::closedir(directory);
    return names;
}

bool ChangeToProgramDir() {
    std::string target(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", target.data(), target.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) return false;
    target.resize(static_cast<std::size_t>(length));
    const std::size_t slash = target.rfind('/');
    if (slash == std::string::npos) return false;
    target.resize(slash == 0 ? 1 : slash);
    return ::chdir(target.c_str()) == 0;
}

// Names are UTF-8. A byte that is no part of valid UTF-8 becomes the lone
// surrogate U+DC80..U+DCFF and goes back to the same byte, so every name that
// LoadDir lists can be opened again; any other lone surrogate becomes U+FFFD.
std::string ToSystemPath(const String& path) {
    std::string bytes;
    bytes.reserve(path.size());
    auto put = [&bytes](char32_t c) {
        if (c < 0x80) {
            bytes.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            bytes.push_back(static_cast<char>(0xC0 | c >> 6));
            bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            bytes.push_back(static_cast<char>(0xE0 | c >> 12));
            bytes.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            bytes.push_back(static_cast<char>(0xF0 | c >> 18));
            bytes.push_back(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    };
    for (std::size_t i = 0; i < path.size(); ++i) {
        const char16_t c = path[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < path.size() && path[i + 1] >= 0xDC00 &&
            path[i + 1] <= 0xDFFF) {
            put(0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (path[i + 1] - 0xDC00));
            ++i;
        } else if (c >= 0xDC80 && c <= 0xDCFF) {
            bytes.push_back(static_cast<char>(c - 0xDC00));
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            put(0xFFFD);
        } else {
            put(c);
        }
    }
    return bytes;
}

String FromSystemPath(const std::string& path) {
    String text;
    text.reserve(path.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(path.data());
    const std::size_t size = path.size();
    std::size_t i = 0;
    while (i < size) {
        const unsigned char lead = bytes[i];
        std::size_t length = 0;
        char32_t c = 0;
        char32_t minimum = 0;
        if (lead < 0x80) {
            length = 1;
            c = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, c = lead & 0x1F, minimum = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, c = lead & 0x0F, minimum = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, c = lead & 0x07, minimum = 0x10000;
        }
        bool valid = length != 0 && i + length <= size;
        for (std::size_t k = 1; valid && k < length; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80) {
                valid = false;
            } else {
                c = c << 6 | (bytes[i + k] & 0x3F);
            }
        }
        if (valid && length > 1 && (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)))
            valid = false;
        if (!valid) {
            text.push_back(static_cast<char16_t>(0xDC00 + lead));
            ++i;
            continue;
        }
        if (c >= 0x10000) {
            text.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            text.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            text.push_back(static_cast<char16_t>(c));
        }
        i += length;
    }
    return text;
}

}  // namespace platform
