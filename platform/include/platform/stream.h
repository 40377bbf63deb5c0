// Files and streams: little-endian integers, 8-bit text, directories.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/runtime.h"

namespace platform {

// An open file. Reads past the end give zeros and set `failed`.
class TStream {
public:
    virtual ~TStream() = default;
    // Reads up to n bytes; returns the count read. Bytes it could not read are
    // zeroed and set `failed`.
    virtual long Read(void* buffer, long n) = 0;
    virtual long Write(const void* buffer, long n) = 0;
    // Absolute position; false when it cannot be reached.
    virtual bool Seek(long position) = 0;
    virtual long Pos() = 0;
    virtual long Size() = 0;
    virtual void Close() = 0;
    bool Eof() { return Pos() >= Size(); }
    bool failed = false;
};
using StreamRef = std::shared_ptr<TStream>;

// Opens an existing file for reading. When the exact name does not exist it is
// looked up again ignoring letter case, one path part at a time. Null when
// nothing is found, it is no regular file, or it cannot be opened.
StreamRef ReadFile(const String& path);
// Creates or truncates a file for writing. Null when it cannot be.
StreamRef WriteFile(const String& path);
// Creates a stream that replaces the file whole: the bytes go to a temporary file beside it, and
// CloseFile flushes that to disk and renames it over the path. When a write, the flush or the rename
// fails, or the stream is dropped unclosed, the old file stays as it was and the stream's `failed` is set.
// Null when the path is a directory or no temporary file can be made beside it.
// The temporary file of "dir/name" is "dir/.name.replacing-XXXXXX" (XXXXXX six ASCII letters and digits),
// locked with flock for as long as its writer has it. A writer that dies leaves it behind; the next good
// replace of the same path removes every unlocked regular file of exactly that form, and nothing else.
// That name is 18 bytes longer than the target's, so a target name of more than 237 bytes (the system's
// limit less 18) gets none, and the stream is null.
StreamRef ReplaceFile(const String& path);
// Opens an existing file for reading and writing (not created); found like ReadFile.
StreamRef OpenFile(const String& path);
void CloseFile(const StreamRef& stream);
void CloseStream(const StreamRef& stream);

int ReadByte(const StreamRef& stream);           // 0..255
std::int32_t ReadInt(const StreamRef& stream);   // 4 bytes little-endian, signed
float ReadFloat(const StreamRef& stream);        // 4 bytes little-endian IEEE
// Exactly n bytes, one character each (fewer at the end).
String ReadString(const StreamRef& stream, int n);
// Up to LF, a zero byte or the end; every CR is dropped. The stream is left just after the line's end
// (past the LF or zero byte). At the end already: empty text, and `failed` is set.
String ReadLine(const StreamRef& stream);
// ReadLine that keeps at most maxLength characters of the line (dropped CRs do not count) and reads past
// the rest of a longer one, setting tooLong (cleared otherwise); the stream is left as ReadLine leaves it.
// What it holds stays bounded by maxLength however long the line is.
String ReadLine(const StreamRef& stream, std::size_t maxLength, bool& tooLong);
void WriteByte(const StreamRef& stream, int value);
void WriteInt(const StreamRef& stream, std::int32_t value);
// Each character's low 8 bits, no terminator.
void WriteString(const StreamRef& stream, const String& text);
// The text, then CR LF.
void WriteLine(const StreamRef& stream, const String& text);
bool Eof(const StreamRef& stream);
long StreamPos(const StreamRef& stream);
long StreamSize(const StreamRef& stream);
bool SeekStream(const StreamRef& stream, long position);

// 0 nothing, 1 regular file, 2 directory (anything else counts as 0).
int FileType(const String& path);
// Size in bytes, -1 when missing, 0 for a directory.
long FileSize(const String& path);
bool DeleteFile(const String& path);
// Names in the directory in the order the system lists them; without "." and
// ".." when skipDots. Empty when the directory cannot be read.
std::vector<String> LoadDir(const String& path, bool skipDots = true);
// Makes the running program's own directory the working directory.
bool ChangeToProgramDir();
// File name in the system encoding (UTF-8) and back. Bytes that are no valid
// UTF-8 travel as U+DC80..U+DCFF, so listed names open again; other lone
// surrogates become U+FFFD.
std::string ToSystemPath(const String& path);
String FromSystemPath(const std::string& path);

}  // namespace platform
