// Tests of files and streams: line ends, byte order, reads past the end, case-insensitive opening, dirs,
// and whole-file replacement that survives a failed write or a dead writer.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "platform/stream.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// A fresh directory per test, removed afterwards.
class StreamTest : public ::testing::Test {
protected:
    // Builds the directory name from the process id, a counter and the test name, so two test
    // processes running at once, or two tests in one process, get different directories. Whatever
    // an earlier run with the same pid left under that name is removed first, so every test starts
    // in an empty directory.
    void SetUp() override {
        // Static, so it keeps counting across all tests of this process; atomic, so tests on
        // several threads still draw different numbers.
        static std::atomic<int> counter{0};
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() / ("platform-stream-" + std::to_string(::getpid()) + "-" +
                                           std::to_string(counter++) + "-" + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    // Uses the error_code overload, so a directory that cannot be removed does not throw out of
    // TearDown.
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    // A path inside the test directory, as the platform takes it.
    String P(const std::string& relative) const { return FromSystemPath((dir / relative).string()); }

    // Writes the bytes exactly as given (binary mode, so no line-end translation) and truncates
    // any file already there. Parent directories are created first, so nested names such as
    // "Data/Level/Map1" need no setup.
    void Put(const std::string& relative, const std::string& bytes) const {
        fs::create_directories((dir / relative).parent_path());
        std::ofstream out(dir / relative, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    // Reads the whole file as raw bytes. A missing file yields an empty string, because the stream
    // is failed from the start.
    std::string Get(const std::string& relative) const {
        std::ifstream in(dir / relative, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Root of every path that P, Put and Get build; set in SetUp and removed in TearDown.
    fs::path dir;
};

// Expected rules, case by case: LF or a zero byte ends a line, a CR is dropped wherever it sits
// ("a\rb\n" is the single line "ab"), a final LF adds no empty line, and bytes above 0x7F come
// back as the same char16 values. An empty file gives no lines.
TEST_F(StreamTest, ReadLineEndsLinesAtLfZeroOrEndAndDropsEveryCr) {
    struct Case {
        std::string content;
        std::vector<String> lines;
    };
    // "\n\nx" shows that empty lines count: two empty lines, then "x" ended by the end of the
    // file.
    const Case cases[] = {
        {"a\nb\n", {u"a", u"b"}},
        {"a\r\nb\r\n", {u"a", u"b"}},
        {"a\rb\n", {u"ab"}},
        {"\rx\r\r\n", {u"x"}},
        {std::string("a\0b", 3), {u"a", u"b"}},
        {"end", {u"end"}},
        {"\n\nx", {u"", u"", u"x"}},
        {"\r\n", {u""}},
        {"\xE4\xFF\n", {String{char16_t{0xE4}, char16_t{0xFF}}}},
        {"", {}},
    };
    // Each case rewrites the same file, and a new stream is opened for it, so no case sees the
    // bytes or the position of the one before.
    for (const Case& c : cases) {
        Put("lines.txt", c.content);
        const StreamRef stream = ReadFile(P("lines.txt"));
        ASSERT_TRUE(stream);
        std::vector<String> lines;
        while (!Eof(stream)) lines.push_back(ReadLine(stream));
        EXPECT_EQ(lines, c.lines) << "content: " << c.content;
        // Reading only while Eof is false must reach the end without a read past it, so failed
        // stays clear.
        EXPECT_FALSE(stream->failed) << "content: " << c.content;
        CloseFile(stream);
    }
}

// The line before has an LF, so the stream is at its end; one more ReadLine returns empty text,
// unlike a real empty line, and marks the stream failed.
TEST_F(StreamTest, ReadLineAtTheEndGivesEmptyTextAndSetsFailed) {
    Put("one.txt", "x\n");
    const StreamRef stream = ReadFile(P("one.txt"));
    ASSERT_TRUE(stream);
    EXPECT_EQ(ReadLine(stream), u"x");
    EXPECT_FALSE(stream->failed);
    EXPECT_EQ(ReadLine(stream), u"");
    EXPECT_TRUE(stream->failed);
}

// A line as the bounded ReadLine gives it, and where it leaves the stream.
struct BoundedLine {
    // The characters the bounded ReadLine kept, at most the limit.
    String text;
    // True when the line had more characters than the limit and the rest was skipped.
    bool tooLong;
    // StreamPos right after the read: just past the line's end marker, including any skipped
    // excess and CRs.
    long posAfter;
    // Compares all three fields; EXPECT_EQ on vectors and std::mismatch rely on it.
    bool operator==(const BoundedLine&) const = default;
};

// Prints the length instead of the text, so a failure on lines thousands of characters long stays
// readable.
std::ostream& operator<<(std::ostream& out, const BoundedLine& line) {
    return out << "{" << line.text.size() << " characters, tooLong " << line.tooLong << ", pos "
               << line.posAfter << "}";
}

// Reads bounded lines until Eof and records the position after each one. tooLong starts true
// before each call, so a ReadLine that leaves the flag untouched on a normal line would show up as
// a wrong expectation.
std::vector<BoundedLine> ReadBoundedLines(const StreamRef& stream, std::size_t maxLength) {
    std::vector<BoundedLine> lines;
    while (!Eof(stream)) {
        bool tooLong = true;
        String text = ReadLine(stream, maxLength, tooLong);
        lines.push_back({std::move(text), tooLong, StreamPos(stream)});
    }
    return lines;
}

// Long lists of long lines: only the first line that differs is shown.
void ExpectSameLines(const std::vector<BoundedLine>& actual, const std::vector<BoundedLine>& expected) {
    // A length difference is reported here; the mismatch below stops at the end of the shorter
    // list, so it never reads past either vector.
    EXPECT_EQ(actual.size(), expected.size());
    const auto [a, e] = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    // Only when both iterators point at a line is there a pair to print; if one list is merely a
    // prefix of the other, the size check above is the only failure.
    if (a != actual.end() && e != expected.end()) {
        ADD_FAILURE() << "line " << (a - actual.begin()) << ": " << *a << ", expected " << *e;
    }
}

// A stream over bytes in memory that cannot seek, as a reader must not count on.
class UnseekableStream : public TStream {
public:
    // Read copies at most what is left after pos_: with 10 bytes, pos_ 8 and n 4, it copies 2,
    // sets failed and returns 2. Seek always returns false, so any reader run on this stream has
    // to find line ends without going back.
    explicit UnseekableStream(std::string bytes) : bytes_(std::move(bytes)) {}
    long Read(void* buffer, long n) override {
        // At the end, Size() - pos_ is 0 and memcpy copies nothing.
        const long got = std::min(n, Size() - pos_);
        std::memcpy(buffer, bytes_.data() + pos_, static_cast<std::size_t>(got));
        pos_ += got;
        // A short read marks the stream failed, the same signal a file stream gives at its end.
        if (got < n) failed = true;
        return got;
    }
    // Never used for writing here: every write is dropped and reported as 0 bytes.
    long Write(const void*, long) override { return 0; }
    bool Seek(long) override { return false; }
    long Pos() override { return pos_; }
    long Size() override { return static_cast<long>(bytes_.size()); }
    void Close() override {}

private:
    std::string bytes_;
    long pos_ = 0;
};

// Rules the cases pin down: the limit counts kept characters, CRs count nowhere, and tooLong is
// set only when a character other than CR follows the limit before the line's end. The excess is
// skipped through that end, so "abcd\nx\n" with limit 3 gives "abc", too long, position 5, then
// "x" at 7. With limit 0, "a\n\nb" gives "" too long at 2, "" not too long at 3, and "" too long
// at 4.
TEST_F(StreamTest, BoundedReadLineKeepsAtMostTheLimitAndEndsLinesAsReadLine) {
    struct Case {
        const char* what;
        std::string content;
        std::size_t maxLength;
        std::vector<BoundedLine> lines;
    };
    const Case cases[] = {
        {"LF", "abc\nde\n", 3, {{u"abc", false, 4}, {u"de", false, 7}}},
        {"CR LF", "abc\r\nde\r\n", 3, {{u"abc", false, 5}, {u"de", false, 9}}},
        {"a lone CR ends nothing and does not count", "a\rb\rc\r\rd", 4, {{u"abcd", false, 8}}},
        {"CRs after the limit are no excess", "abc\r\r\n", 3, {{u"abc", false, 6}}},
        {"zero byte", std::string("ab\0cd\0", 6), 3, {{u"ab", false, 3}, {u"cd", false, 6}}},
        {"end of the file", "abc", 3, {{u"abc", false, 3}}},
        {"exactly the limit, then more", "abc\nx", 3, {{u"abc", false, 4}, {u"x", false, 5}}},
        {"one over", "abcd\nx\n", 3, {{u"abc", true, 5}, {u"x", false, 7}}},
        {"one over at the end of the file", "abcd", 3, {{u"abc", true, 4}}},
        {"over, ended by a zero byte",
         std::string("abcdef\0gh", 9),
         2,
         {{u"ab", true, 7}, {u"gh", false, 9}}},
        {"over, ended by CR LF", "abcdef\r\ngh", 2, {{u"ab", true, 8}, {u"gh", false, 10}}},
        {"empty lines", "\n\r\n", 3, {{u"", false, 1}, {u"", false, 3}}},
        {"no room at all", "a\n\nb", 0, {{u"", true, 2}, {u"", false, 3}, {u"", true, 4}}},
        {"8-bit characters", "\xE4\xFF\x80\n", 2, {{String{char16_t{0xE4}, char16_t{0xFF}}, true, 4}}},
        {"empty file", "", 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Put("lines.txt", c.content);
        const StreamRef stream = ReadFile(P("lines.txt"));
        ASSERT_TRUE(stream);
        // Bounded reads with excess still reach the end without a read past it, so failed stays
        // clear.
        EXPECT_EQ(ReadBoundedLines(stream, c.maxLength), c.lines);
        EXPECT_FALSE(stream->failed);
        // Where no line is too long, the plain ReadLine reads the same lines to the same places.
        const StreamRef plain = ReadFile(P("lines.txt"));
        // Every plain line must end exactly where some bounded line ended; its text must match
        // only where that bounded line was not cut.
        for (const BoundedLine& line : ReadBoundedLines(plain, std::numeric_limits<std::size_t>::max())) {
            EXPECT_FALSE(line.tooLong);
            const auto same = std::find_if(c.lines.begin(), c.lines.end(),
                                           [&](const BoundedLine& b) { return b.posAfter == line.posAfter; });
            ASSERT_NE(same, c.lines.end()) << "plain ReadLine ended a line at " << line.posAfter;
            if (!same->tooLong) {
                EXPECT_EQ(same->text, line.text);
            }
        }
    }
    // At the end already: empty, not too long, and a read past the end.
    Put("one.txt", "x\n");
    // Here "x\n" is read from its start: with limit 0 the 'x' is over the limit, so the result is
    // empty and too long. The next call, with limit 5, is the one made at the end: empty, not too
    // long, and the stream is marked failed.
    const StreamRef stream = ReadFile(P("one.txt"));
    bool tooLong = true;
    EXPECT_EQ(ReadLine(stream, 0, tooLong), u"");
    EXPECT_TRUE(tooLong);
    EXPECT_EQ(ReadLine(stream, 5, tooLong), u"");
    EXPECT_FALSE(tooLong);
    EXPECT_TRUE(stream->failed);
    // A null stream gives empty text instead of crashing.
    EXPECT_EQ(ReadLine(StreamRef(), 5, tooLong), u"");
}

// Lines of every length from 0 to a few thousand, with each line end in turn: wherever a reader's blocks
// begin and end, some line ends just before, at and just after that place, and CR LF straddles it.
TEST_F(StreamTest, LinesOfEveryLengthReadWholeOrCutAtTheLimit) {
    // Lengths up to 4500 with a limit of 2000, so short lines, lines exactly at the limit and
    // lines more than twice as long are all covered.
    constexpr std::size_t kLongest = 4500;
    constexpr std::size_t kLimit = 2000;
    // The line end rotates with length % 3, so neighbouring lengths end in LF, CR LF and a zero
    // byte in turn.
    const std::string ends[] = {"\n", "\r\n", std::string(1, '\0')};
    std::string content;
    std::vector<BoundedLine> whole, bounded;
    for (std::size_t length = 0; length <= kLongest; ++length) {
        // The letter changes with length % 26, so a line cut at the wrong place would not match
        // the line next to it.
        const std::string text(length, static_cast<char>('a' + length % 26));
        content += text + ends[length % 3];
        // The expected position is the file size right after this line's end is appended, i.e. the
        // offset just past the end marker.
        whole.push_back({FromLatin1(text), false, static_cast<long>(content.size())});
        // Only lines longer than 2000 are too long; a line of exactly 2000 characters is read
        // whole.
        bounded.push_back(
            {FromLatin1(text.substr(0, kLimit)), length > kLimit, static_cast<long>(content.size())});
    }
    // And a last line without an end.
    content += "tail";
    // A last line without an end: both readers must stop at the file size, 4 bytes after the last
    // end marker.
    whole.push_back({u"tail", false, static_cast<long>(content.size())});
    bounded.push_back(whole.back());
    Put("lengths.txt", content);

    // Calls open() once for each reader, so the plain and bounded reads both start at position 0
    // of a fresh stream.
    const auto check = [&](const char* what, const std::function<StreamRef()>& open) {
        SCOPED_TRACE(what);
        const StreamRef plain = open();
        std::vector<BoundedLine> lines;
        while (!Eof(plain)) {
            String text = ReadLine(plain);
            lines.push_back({std::move(text), false, StreamPos(plain)});
        }
        ExpectSameLines(lines, whole);
        ExpectSameLines(ReadBoundedLines(open(), kLimit), bounded);
    };
    check("file", [&] { return ReadFile(P("lengths.txt")); });
    // The memory stream gets its own copy of the same bytes, so both sources must give identical
    // results.
    check("stream that cannot seek", [&] { return std::make_shared<UnseekableStream>(content); });
}

TEST_F(StreamTest, ALongLineIsReadPastAndTheNextOneReadWhole) {
    // 3 MiB of 'x', a lone CR, then 3 MiB of 'y': one line of about 6 MiB, since a lone CR ends
    // nothing.
    const std::string longLine = std::string(3 << 20, 'x') + "\r" + std::string(3 << 20, 'y');
    Put("long.txt", longLine + "\nnext\r\n");
    const StreamRef stream = ReadFile(P("long.txt"));
    ASSERT_TRUE(stream);
    bool tooLong = false;
    // Only the first 4096 characters are kept; everything after them, the CR and the 'y's
    // included, is skipped.
    EXPECT_EQ(ReadLine(stream, 4096, tooLong), FromLatin1(std::string(4096, 'x')));
    EXPECT_TRUE(tooLong);
    // Past the whole long line and its LF: longLine.size() + 1.
    EXPECT_EQ(StreamPos(stream), static_cast<long>(longLine.size() + 1));
    EXPECT_EQ(ReadLine(stream, 4096, tooLong), u"next");
    EXPECT_FALSE(tooLong);
    // "next\r\n" is the last line, so the stream is at its end without having read past it.
    EXPECT_TRUE(Eof(stream));
    EXPECT_FALSE(stream->failed);
}

// Expected bytes: WriteLine adds CR LF, WriteString keeps the low byte of each char16 (0x141
// becomes 0x41, 'A'; 0xE9 stays), and WriteByte keeps the low 8 bits (256 + 'Z' becomes 'Z', -1
// becomes 0xFF).
TEST_F(StreamTest, WrittenTextIsLowBytesWithCrLfLineEnds) {
    const StreamRef stream = WriteFile(P("out.txt"));
    ASSERT_TRUE(stream);
    WriteLine(stream, u"ab");
    WriteLine(stream, u"");
    WriteString(stream, String{u'x', char16_t{0x141}, char16_t{0xE9}});
    WriteByte(stream, 256 + 'Z');
    WriteByte(stream, -1);
    CloseFile(stream);
    EXPECT_EQ(Get("out.txt"), std::string("ab\r\n\r\nxA\xE9Z\xFF"));

    // And the lines come back as they were written.
    const StreamRef in = ReadFile(P("out.txt"));
    // ReadLine drops the CR that WriteLine wrote, so both lines, the empty one included, come back
    // unchanged.
    EXPECT_EQ(ReadLine(in), u"ab");
    EXPECT_EQ(ReadLine(in), u"");
}

// Low byte first, in two's complement: -2 is FE FF FF FF and INT32_MIN is 00 00 00 80. WriteFile
// truncates int.bin in each round, so every file holds exactly four bytes.
TEST_F(StreamTest, IntsAreLittleEndianSigned) {
    struct Case {
        std::int32_t value;
        std::string bytes;
    };
    const Case cases[] = {{0x12345678, "\x78\x56\x34\x12"},
                          {-2, "\xFE\xFF\xFF\xFF"},
                          {1, std::string("\x01\0\0\0", 4)},
                          {INT32_MIN, std::string("\0\0\0\x80", 4)},
                          {255, std::string("\xFF\0\0\0", 4)}};
    for (const Case& c : cases) {
        const StreamRef out = WriteFile(P("int.bin"));
        ASSERT_TRUE(out);
        WriteInt(out, c.value);
        CloseFile(out);
        EXPECT_EQ(Get("int.bin"), c.bytes) << c.value;
        const StreamRef in = ReadFile(P("int.bin"));
        EXPECT_EQ(ReadInt(in), c.value);
        EXPECT_FALSE(in->failed);
    }
    // Two four-byte floats, low byte first; ReadFloat must return exactly the values compared
    // below.
    Put("float.bin", std::string("\0\0\x80\x3F\0\0\x20\xC1", 8));
    const StreamRef in = ReadFile(P("float.bin"));
    EXPECT_EQ(ReadFloat(in), 1.0f);
    EXPECT_EQ(ReadFloat(in), -10.0f);
}

// ReadString keeps zero bytes as characters: the first 10 bytes are "Alice" and five zeros. The
// second call asks for 10 but only 3 bytes remain, so it returns "Bob" and marks the stream
// failed; n = 0 returns empty text.
TEST_F(StreamTest, ReadStringTakesExactlyNBytesAndFewerAtTheEnd) {
    Put("names.bin", std::string("Alice\0\0\0\0\0Bob", 13));
    const StreamRef stream = ReadFile(P("names.bin"));
    ASSERT_TRUE(stream);
    const String first = ReadString(stream, 10);
    EXPECT_EQ(first.size(), 10u);
    EXPECT_EQ(first, String(u"Alice\0\0\0\0\0", 10));
    EXPECT_FALSE(stream->failed);
    EXPECT_EQ(ReadString(stream, 10), u"Bob");
    EXPECT_TRUE(stream->failed);
    EXPECT_EQ(ReadString(stream, 0), u"");
}

// Only two of the four bytes exist: they form the low half, 0x0201, and the missing high bytes are
// zero. Every read after that returns 0.
TEST_F(StreamTest, ReadsPastTheEndGiveZerosAndSetFailed) {
    Put("short.bin", "\x01\x02");
    const StreamRef stream = ReadFile(P("short.bin"));
    ASSERT_TRUE(stream);
    EXPECT_EQ(ReadInt(stream), 0x0201);  // missing high bytes read as zero
    EXPECT_TRUE(stream->failed);
    EXPECT_TRUE(Eof(stream));
    EXPECT_EQ(ReadByte(stream), 0);
    EXPECT_EQ(ReadInt(stream), 0);

    // ReadByte returns unsigned values from 0 to 255; the third read, past the end, returns 0 and
    // marks the stream failed.
    Put("bytes.bin", "\xFF\x80");
    const StreamRef bytes = ReadFile(P("bytes.bin"));
    EXPECT_EQ(ReadByte(bytes), 255);
    EXPECT_EQ(ReadByte(bytes), 128);
    EXPECT_FALSE(bytes->failed);
    EXPECT_EQ(ReadByte(bytes), 0);
    EXPECT_TRUE(bytes->failed);
}

// After a close every call still works on the stream object: Eof is true, reads give 0 and set
// failed, and seeks are refused.
TEST_F(StreamTest, ClosedAndNullStreamsDoNotCrash) {
    Put("a.bin", "abc");
    const StreamRef stream = ReadFile(P("a.bin"));
    CloseFile(stream);
    CloseStream(stream);  // closing twice is harmless
    EXPECT_TRUE(Eof(stream));
    EXPECT_EQ(ReadByte(stream), 0);
    EXPECT_TRUE(stream->failed);
    EXPECT_FALSE(SeekStream(stream, 0));

    // A null StreamRef is accepted by reads, writes, Eof and CloseFile alike.
    const StreamRef none;
    EXPECT_EQ(ReadInt(none), 0);
    EXPECT_EQ(ReadLine(none), u"");
    EXPECT_TRUE(Eof(none));
    WriteInt(none, 5);
    CloseFile(none);
}

// SeekStream accepts 0 up to the size inclusive: 10 is accepted for a 10-byte file, while 11 and
// -1 are refused.
TEST_F(StreamTest, SeekWorksOnReadStreamsWithinTheFile) {
    Put("seek.bin", "0123456789");
    const StreamRef stream = ReadFile(P("seek.bin"));
    ASSERT_TRUE(stream);
    EXPECT_EQ(StreamSize(stream), 10);
    EXPECT_TRUE(SeekStream(stream, 7));
    EXPECT_EQ(StreamPos(stream), 7);
    EXPECT_EQ(ReadByte(stream), '7');
    EXPECT_TRUE(SeekStream(stream, 2));
    EXPECT_EQ(ReadString(stream, 3), u"234");
    EXPECT_EQ(StreamPos(stream), 5);
    EXPECT_FALSE(SeekStream(stream, -1));
    EXPECT_FALSE(SeekStream(stream, 11));
    EXPECT_EQ(StreamPos(stream), 5);  // a refused seek leaves the position
    EXPECT_TRUE(SeekStream(stream, 10));
    EXPECT_TRUE(Eof(stream));
    // Writing to a read stream fails without touching the file.
    WriteByte(stream, 'x');
    EXPECT_TRUE(stream->failed);
    EXPECT_EQ(Get("seek.bin"), "0123456789");
}

// The old content is gone as soon as the stream opens (size 0), and StreamSize counts written
// bytes before the close. A missing parent directory, or a directory as the path, gives no stream.
TEST_F(StreamTest, WriteFileCreatesOrTruncates) {
    Put("old.bin", "a long old content");
    const StreamRef stream = WriteFile(P("old.bin"));
    ASSERT_TRUE(stream);
    EXPECT_EQ(StreamSize(stream), 0);
    WriteString(stream, u"new");
    EXPECT_EQ(StreamSize(stream), 3);
    CloseFile(stream);
    EXPECT_EQ(Get("old.bin"), "new");
    EXPECT_FALSE(WriteFile(P("missing-dir/x.bin")));
    EXPECT_FALSE(WriteFile(FromSystemPath(dir.string())));  // a directory
}

// OpenFile gives no stream for an absent file and does not create one (FileType stays 0).
TEST_F(StreamTest, OpenFileReadsAndWritesButCreatesNothing) {
    EXPECT_FALSE(OpenFile(P("absent.bin")));
    EXPECT_EQ(FileType(P("absent.bin")), 0);

    Put("rw.bin", "abcdef");
    const StreamRef stream = OpenFile(P("rw.bin"));
    ASSERT_TRUE(stream);
    EXPECT_EQ(ReadByte(stream), 'a');
    // The 'B' replaces the 'b' at offset 1, so the next read returns 'c'.
    WriteByte(stream, 'B');  // a write right after a read lands at the position
    EXPECT_EQ(ReadByte(stream), 'c');
    // Writing at offset 6, the end of the file, extends it to 8 bytes.
    EXPECT_TRUE(SeekStream(stream, 6));
    WriteString(stream, u"gh");
    EXPECT_EQ(StreamSize(stream), 8);
    CloseFile(stream);
    EXPECT_EQ(Get("rw.bin"), "aBcdefgh");
}

// The current directory moves into the test directory so the relative names below resolve there,
// and is restored at the end. Each path part is matched without regard to case on its own:
// "data/map1" fails because the Level part is missing, and "data/level/map1/x" fails because map1
// is a file.
TEST_F(StreamTest, ReadFileIgnoresCaseOnePartAtATime) {
    Put("Data/Level/Map1", "map");
    const fs::path previous = fs::current_path();
    fs::current_path(dir);
    struct Case {
        std::string path;
        bool found;
    };
    const Case cases[] = {{"Data/Level/Map1", true},   {"data/level/map1", true},  {"DATA/LEVEL/MAP1", true},
                          {"./dAtA/Level/map1", true}, {"data/level/map2", false}, {"data/map1", false},
                          {"data/level/map1/x", false}};
    for (const Case& c : cases) {
        const StreamRef absolute = ReadFile(P(c.path));
        EXPECT_EQ(absolute != nullptr, c.found) << c.path;
        if (absolute) {
            EXPECT_EQ(ReadString(absolute, 3), u"map") << c.path;
        }
        // The same lookups with relative paths, and through OpenFile, must find exactly the same
        // files.
        const StreamRef relative = ReadFile(FromSystemPath(c.path));
        EXPECT_EQ(relative != nullptr, c.found) << "relative " << c.path;
        EXPECT_EQ(OpenFile(FromSystemPath(c.path)) != nullptr, c.found) << "open " << c.path;
    }
    // Only opening for reading looks further: the queries and WriteFile take the name as it is.
    EXPECT_EQ(FileType(P("data/level/map1")), 0);
    EXPECT_EQ(FileSize(P("data/level/map1")), -1);
    fs::current_path(previous);
}

// Each part prefers an exact name: "dir/F" takes "dir" as it is, then matches "f" there without
// regard to case, giving "small dir".
TEST_F(StreamTest, ExactMatchWinsOverACaseInsensitiveOne) {
    Put("abc", "lower");
    Put("ABC", "upper");
    Put("Dir/f", "capital dir");
    Put("dir/f", "small dir");
    EXPECT_EQ(ReadString(ReadFile(P("abc")), 5), u"lower");
    EXPECT_EQ(ReadString(ReadFile(P("ABC")), 5), u"upper");
    EXPECT_EQ(ReadString(ReadFile(P("dir/F")), 11), u"small dir");

    // With no exact match, the first match in listing order is taken.
    std::string firstInListing;
    // "aBc" matches neither file exactly, so the expected content is taken from whichever of the
    // two LoadDir lists first.
    for (const String& name : LoadDir(FromSystemPath(dir.string()))) {
        if (name == u"abc" || name == u"ABC") {
            firstInListing = name == u"abc" ? "lower" : "upper";
            break;
        }
    }
    // Converts the expected std::string to String so both sides of the comparison have the same
    // type.
    EXPECT_EQ(ReadString(ReadFile(P("aBc")), 5), FromSystemPath(firstInListing));
}

// "x" matches exactly but is a file, so the lookup goes on to the directory "X" and finds
// "X/data".
TEST_F(StreamTest, IntermediatePartsMustBeDirectories) {
    Put("x", "file named like the directory");
    Put("X/data", "found");
    EXPECT_EQ(ReadString(ReadFile(P("x/data")), 5), u"found");
}

// Expected codes: FileType is 1 for a regular file, 2 for a directory and 0 for anything missing;
// FileSize is the byte count, 0 for a directory and -1 when missing. Links are followed, so a
// dangling link counts as missing.
TEST_F(StreamTest, FileTypeOfEachKindOfEntry) {
    Put("file.txt", "12345");
    fs::create_directory(dir / "sub");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    fs::create_symlink(dir / "file.txt", dir / "link-to-file");
    fs::create_directory_symlink(dir / "sub", dir / "link-to-dir");
    fs::create_symlink(dir / "nowhere", dir / "dangling");
    struct Case {
        std::string name;
        int type;
        long size;
    };
    const Case cases[] = {{"file.txt", 1, 5},     {"sub", 2, 0},         {"missing", 0, -1},
                          {"link-to-file", 1, 5}, {"link-to-dir", 2, 0}, {"dangling", 0, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(FileType(P(c.name)), c.type) << c.name;
        EXPECT_EQ(FileSize(P(c.name)), c.size) << c.name;
    }
    // A fifo is neither a file nor a directory, so it gets code 0 although it exists.
    EXPECT_NE(FileType(P("fifo")), 1);
    EXPECT_EQ(FileType(P("fifo")), 0);
    // Opening a fifo or a directory for reading gives nothing instead of blocking or failing later.
    EXPECT_FALSE(ReadFile(P("fifo")));
    EXPECT_FALSE(ReadFile(P("sub")));
    // An empty path counts as missing.
    EXPECT_EQ(FileType(u""), 0);
    EXPECT_EQ(FileSize(u""), -1);
}

// P("") names the test directory itself. By default "." and ".." are left out; passing false keeps
// them. The lists are sorted before comparing because the order comes from the system, and the
// file inside a.lev does not appear because the listing is not recursive.
TEST_F(StreamTest, LoadDirListsNamesWithoutDots) {
    Put("a.lev/init.bin", "");
    Put("b.txt", "");
    fs::create_directory(dir / "c");
    std::vector<String> names = LoadDir(P(""));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<String>{u"a.lev", u"b.txt", u"c"}));

    std::vector<String> withDots = LoadDir(P(""), false);
    std::sort(withDots.begin(), withDots.end());
    EXPECT_EQ(withDots, (std::vector<String>{u".", u"..", u"a.lev", u"b.txt", u"c"}));

    // The listing order is the system's: the same as a plain readdir walk.
    std::vector<String> systemOrder;
    // directory_iterator also skips "." and ".."; the comparison is unsorted, so LoadDir must keep
    // the order in which the system lists the entries.
    for (const auto& entry : fs::directory_iterator(dir))
        systemOrder.push_back(FromSystemPath(entry.path().filename().string()));
    EXPECT_EQ(LoadDir(P("")), systemOrder);

    // A missing directory, or a path that is a file, gives an empty list.
    EXPECT_TRUE(LoadDir(P("missing")).empty());
    EXPECT_TRUE(LoadDir(P("b.txt")).empty());
}

// DeleteFile returns true once; a second call finds nothing and returns false. A directory is
// refused and stays where it is (FileType 2).
TEST_F(StreamTest, DeleteFileRemovesFilesOnly) {
    Put("gone.bin", "x");
    EXPECT_TRUE(DeleteFile(P("gone.bin")));
    EXPECT_EQ(FileType(P("gone.bin")), 0);
    EXPECT_FALSE(DeleteFile(P("gone.bin")));
    fs::create_directory(dir / "keep");
    EXPECT_FALSE(DeleteFile(P("keep")));
    EXPECT_EQ(FileType(P("keep")), 2);
}

// UTF-16 to UTF-8 and back; a surrogate pair becomes a single four-byte sequence.
TEST(SystemPathTest, Utf16ToUtf8AndBack) {
    struct Case {
        String text;
        std::string bytes;
    };
    const Case cases[] = {
        {u"plain/name.bin", "plain/name.bin"},
        {u"\u00E4\u00DF", "\xC3\xA4\xC3\x9F"},
        {u"\u20AC", "\xE2\x82\xAC"},
        {String{char16_t{0xD83D}, char16_t{0xDE00}}, "\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToSystemPath(c.text), c.bytes);
        EXPECT_EQ(FromSystemPath(c.bytes), c.text);
    }
}

TEST(SystemPathTest, LoneSurrogatesAndInvalidBytes) {
    // Lone surrogates become U+FFFD, except the range that carries undecodable bytes.
    EXPECT_EQ(ToSystemPath(String{u'a', char16_t{0xD800}}), "a\xEF\xBF\xBD");
    // A lone low surrogate turns into U+FFFD as well; two high surrogates in a row become two
    // replacements.
    EXPECT_EQ(ToSystemPath(String{char16_t{0xDE00}, u'b'}),
              "\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(ToSystemPath(String{char16_t{0xD83D}, char16_t{0xD83D}}), "\xEF\xBF\xBD\xEF\xBF\xBD");
    // Bytes that are no valid UTF-8 survive the round trip unchanged.
    for (const std::string& bytes :
         {std::string("caf\xE9"), std::string("\xC0\xAF"), std::string("\xED\xA0\x80"),
          std::string("\xF0\x9F\x98"), std::string("\xFF\xFE"), std::string("\xF4\x90\x80\x80")}) {
        // Each byte string in the list is an invalid UTF-8 sequence of a different kind; each must
        // come back byte for byte.
        const String text = FromSystemPath(bytes);
        EXPECT_EQ(ToSystemPath(text), bytes);
    }
    // Shows how such a byte is carried: 0xE9, which cannot be decoded there, becomes the lone
    // surrogate 0xDCE9.
    EXPECT_EQ(FromSystemPath("caf\xE9"), (String{u'c', u'a', u'f', char16_t{0xDCE9}}));
}

// A name with the byte 0xE9 is listed as a String and must open again when appended to the
// directory path.
TEST_F(StreamTest, ListedNamesThatAreNotUtf8CanBeOpened) {
    Put("caf\xE9.txt", "latin");
    const std::vector<String> names = LoadDir(P(""));
    ASSERT_EQ(names.size(), 1u);
    const StreamRef stream = ReadFile(FromSystemPath(dir.string() + "/") + names[0]);
    ASSERT_TRUE(stream);
    EXPECT_EQ(ReadString(stream, 5), u"latin");
}

// --- ReplaceFile: the target holds its old bytes or all the new ones ---------------------------------

class ReplaceFileTest : public StreamTest {
protected:
    // Ends in CR LF, so the checks below also catch any line-end change in the kept file.
    const std::string old = "old table, exactly as it was\r\n";

    // Every name in the test directory, sorted.
    std::vector<std::string> Names() const {
        // Hidden names are included: directory_iterator leaves out only "." and "..".
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // 3 MiB, enough that part of the data has left stdio's buffer before the writer ends.
    static std::string Big(char c) { return std::string(3 << 20, c); }  // far more than stdio buffers

    // The names in the test directory that a writer of `target` made for itself: hidden, the target's
    // name, ".replacing-" and six more characters.
    std::vector<std::string> TemporariesOf(const std::string& target) const {
        // rfind(prefix, 0) == 0 means the name starts with the prefix; with exactly six characters
        // after it, ".table.bin.replacing-AbC123" qualifies and ".table.bin.replacing-AbC12" does
        // not.
        const std::string prefix = "." + target + ".replacing-";
        std::vector<std::string> found;
        for (const std::string& name : Names()) {
            if (name.rfind(prefix, 0) == 0 && name.size() == prefix.size() + 6) found.push_back(name);
        }
        return found;
    }

    // A writer in a child process that writes part of a new `target` (some of it already past stdio's
    // buffer) and then ends without CloseFile: killed, or by _exit.
    void WriterDiesHalfway(const std::string& target, bool killed) const {
        // The child ends through SIGKILL or _exit, neither of which runs CloseFile, destructors or
        // stdio flushing. Exit code 3 means it got no stream at all; the parent waits and checks
        // which way the child ended.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const StreamRef stream = ReplaceFile(P(target));
            if (!stream) ::_exit(3);
            WriteString(stream, FromLatin1(Big('h')));
            if (killed) ::kill(::getpid(), SIGKILL);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (killed) {
            EXPECT_TRUE(WIFSIGNALED(status));
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
    }

    // A whole replace of `target` that must succeed.
    void ReplaceWith(const std::string& target, const std::string& bytes) const {
        // One replace that must succeed: the close reports no failure and the target then holds
        // exactly the new bytes.
        const StreamRef stream = ReplaceFile(P(target));
        ASSERT_TRUE(stream);
        WriteString(stream, FromLatin1(bytes));
        CloseFile(stream);
        EXPECT_FALSE(stream->failed);
        EXPECT_EQ(Get(target), bytes);
    }

    // Runs body with every file write beyond 1 MiB failing, as on a full disk.
    static void WithFileSizeLimit(const std::function<void()>& body) {
        // Lowers only the soft RLIMIT_FSIZE to 1 MiB; the hard limit stays, so the old value can
        // be set again afterwards. SIGXFSZ is ignored, so a write over the limit fails instead of
        // killing the test process.
        rlimit previous{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
        rlimit limited = previous;
        limited.rlim_cur = 1 << 20;
        const auto handler = std::signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
        body();
        ::setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, handler);
    }
};

// The new content is written in two halves; between and after them, until the close, readers still
// get the old file. After the close the file holds exactly the new bytes, no other name is left,
// and a second close changes nothing.
TEST_F(ReplaceFileTest, AGoodCloseLeavesExactlyTheNewBytesAndNoTemporaryFile) {
    Put("table.bin", old);
    const StreamRef stream = ReplaceFile(P("table.bin"));
    ASSERT_TRUE(stream);
    const std::string fresh = Big('n') + "end";
    WriteString(stream, FromLatin1(fresh.substr(0, fresh.size() / 2)));
    // Until the close, readers see the old file.
    EXPECT_EQ(Get("table.bin"), old);
    WriteString(stream, FromLatin1(fresh.substr(fresh.size() / 2)));
    EXPECT_EQ(Get("table.bin"), old);
    CloseFile(stream);
    EXPECT_FALSE(stream->failed);
    EXPECT_EQ(Get("table.bin"), fresh);
    EXPECT_EQ(Names(), (std::vector<std::string>{"table.bin"}));
    // A second close changes nothing.
    CloseFile(stream);
    EXPECT_EQ(Get("table.bin"), fresh);
}

TEST_F(ReplaceFileTest, ANewFileAppearsOnlyAtTheClose) {
    const StreamRef stream = ReplaceFile(P("new.bin"));
    ASSERT_TRUE(stream);
    WriteLine(stream, u"line");
    // Until the close the target name does not exist.
    EXPECT_EQ(FileType(P("new.bin")), 0);
    CloseFile(stream);
    EXPECT_EQ(Get("new.bin"), "line\r\n");
    EXPECT_EQ(Names(), (std::vector<std::string>{"new.bin"}));
}

// The stream goes out of scope without CloseFile: the target keeps its old bytes, and no temporary
// file is left beside it.
TEST_F(ReplaceFileTest, AStreamDroppedWithoutCloseLeavesTheOldFile) {
    Put("table.bin", old);
    {
        StreamRef stream = ReplaceFile(P("table.bin"));
        ASSERT_TRUE(stream);
        WriteString(stream, FromLatin1(Big('x')));
    }
    EXPECT_EQ(Get("table.bin"), old);
    EXPECT_EQ(Names(), (std::vector<std::string>{"table.bin"}));
}

TEST_F(ReplaceFileTest, AProcessThatDiesHalfwayLeavesTheOldBytesExactly) {
    Put("table.bin", old);
    // Covers both ends: _exit, which runs no cleanup in the process, and SIGKILL.
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed" : "_exit");
        WriterDiesHalfway("table.bin", killed);
        EXPECT_EQ(Get("table.bin"), old);
        // What a dead writer can leave is its temporary file beside the target, never a changed target.
        for (const std::string& name : Names()) {
            if (name != "table.bin") {
                EXPECT_EQ(name.rfind(".table.bin.replacing-", 0), 0u) << name;
            }
        }
    }
    // The next writer replaces the file whole all the same.
    const StreamRef stream = ReplaceFile(P("table.bin"));
    ASSERT_TRUE(stream);
    WriteString(stream, u"new");
    CloseFile(stream);
    EXPECT_EQ(Get("table.bin"), "new");
}

// Three dead writers leave two temporaries of table.bin and one of other.bin. A good replace of
// table.bin must remove exactly its own dead writers' files: each lookalike differs from the
// temporary form in one way, and the directory, link and fifo below have the exact form but are no
// regular files, so all of them stay.
TEST_F(ReplaceFileTest, AGoodReplaceRemovesDeadWritersTemporariesOfItsFileAndNothingElse) {
    Put("table.bin", old);
    Put("other.bin", old);
    WriterDiesHalfway("table.bin", true);
    WriterDiesHalfway("table.bin", false);
    WriterDiesHalfway("other.bin", true);
    const std::vector<std::string> leftovers = TemporariesOf("table.bin");
    ASSERT_EQ(leftovers.size(), 2u);
    ASSERT_EQ(TemporariesOf("other.bin").size(), 1u);

    // Names a player could give a file, close to the temporary form but not of it.
    const std::vector<std::string> lookalikes = {
        "table.bin.AbC123",              // the form temporary files once had
        "table.bin.backup",              // a player's copy
        "table.bin.replacing-AbC123",    // not hidden
        "..table.bin.replacing-AbC123",  // two dots
        ".table.bin.replacing-AbC12",    // one short
        ".table.bin.replacing-AbC1234",  // one too many
        ".table.bin.replacing-AbC12_",   // no letter or digit at the end
        ".table.bin.replacinG-AbC123",   // one letter off in the mark
        ".table.bim.replacing-AbC123",   // one letter off in the name
        ".Table.bin.replacing-AbC123",   // the name in another case
        ".table.bin.replacing-",         // no unique part
    };
    for (const std::string& name : lookalikes) Put(name, "mine");
    // The temporary form exactly, but no regular file: a directory, a link to a file, a fifo.
    Put(".table.bin.replacing-Dir123/inner", "mine");
    Put("linked.bin", "mine");
    fs::create_symlink("linked.bin", dir / ".table.bin.replacing-Lnk123");
    ASSERT_EQ(::mkfifo((dir / ".table.bin.replacing-Fif123").c_str(), 0600), 0);
    // Everything now present except table.bin's two leftovers is what must remain after the
    // replace.
    std::vector<std::string> expected;
    for (const std::string& name : Names()) {
        if (std::find(leftovers.begin(), leftovers.end(), name) == leftovers.end()) expected.push_back(name);
    }

    ReplaceWith("table.bin", "new");
    EXPECT_EQ(Names(), expected);
    for (const std::string& name : lookalikes) EXPECT_EQ(Get(name), "mine") << name;
    EXPECT_EQ(Get(".table.bin.replacing-Dir123/inner"), "mine");
    EXPECT_EQ(Get("linked.bin"), "mine");
    // The link itself is kept, not just the file it points to.
    EXPECT_TRUE(fs::is_symlink(dir / ".table.bin.replacing-Lnk123"));

    // The other file's leftover goes with that file's next replace.
    ReplaceWith("other.bin", "new");
    EXPECT_TRUE(TemporariesOf("other.bin").empty());
}

// Two pipes order the steps: the child opens a replace and writes, reports ready, and waits to be
// told to close. Meanwhile this process opens a second writer and runs a full replace; both open
// writers' temporaries must still exist afterwards. Each later close then replaces the file whole,
// so the content is the last writer's ("second copy"), and no temporary is left. The child exits
// with 3, 4 or 1 when it gets no stream, the pipe fails, or its close fails.
TEST_F(ReplaceFileTest, ALiveWritersTemporarySurvivesAnotherWritersReplace) {
    Put("table.bin", old);
    // A second copy of the program, writing the same file at the same time.
    int ready[2];
    int proceed[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(proceed), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const StreamRef stream = ReplaceFile(P("table.bin"));
        if (!stream) ::_exit(3);
        WriteString(stream, u"second copy");
        char signal = 'r';
        if (::write(ready[1], &signal, 1) != 1 || ::read(proceed[0], &signal, 1) != 1) ::_exit(4);
        CloseFile(stream);
        ::_exit(stream->failed ? 1 : 0);
    }
    char signal = 0;
    ASSERT_EQ(::read(ready[0], &signal, 1), 1);
    // And a writer in this process that is not done either.
    const StreamRef open = ReplaceFile(P("table.bin"));
    ASSERT_TRUE(open);
    WriteString(open, u"this process");
    ASSERT_EQ(TemporariesOf("table.bin").size(), 2u);

    ReplaceWith("table.bin", "quick");
    EXPECT_EQ(TemporariesOf("table.bin").size(), 2u);

    // Both writers still finish their replace.
    CloseFile(open);
    EXPECT_FALSE(open->failed);
    EXPECT_EQ(Get("table.bin"), "this process");
    ASSERT_EQ(::write(proceed[1], &signal, 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(Get("table.bin"), "second copy");
    EXPECT_EQ(Names(), (std::vector<std::string>{"table.bin"}));
    for (int fd : {ready[0], ready[1], proceed[0], proceed[1]}) ::close(fd);
}

// One dead writer's temporary exists. A replace then fails in three ways: a write over the size
// limit, a rename blocked by a directory at the target (afterwards the file is put back), or a
// stream dropped without a close. Each time the target keeps its old bytes and the directory holds
// exactly that leftover and the target, so the failed writer removed its own temporary but not the
// dead one's.
TEST_F(ReplaceFileTest, AFailedReplaceRemovesNoDeadWritersTemporary) {
    Put("table.bin", old);
    WriterDiesHalfway("table.bin", true);
    const std::vector<std::string> leftover = TemporariesOf("table.bin");
    ASSERT_EQ(leftover.size(), 1u);
    struct Case {
        const char* what;
        std::function<void(const StreamRef&)> end;
    };
    const Case cases[] = {
        {"a write fails",
         [this](const StreamRef& stream) {
             WithFileSizeLimit([&] {
                 WriteString(stream, FromLatin1(Big('f')));
                 CloseFile(stream);
             });
             EXPECT_TRUE(stream->failed);
         }},
        {"the rename fails",
         [this](const StreamRef& stream) {
             fs::remove(dir / "table.bin");
             fs::create_directories(dir / "table.bin" / "inner");
             CloseFile(stream);
             EXPECT_TRUE(stream->failed);
             fs::remove_all(dir / "table.bin");
             Put("table.bin", old);
         }},
        {"dropped unclosed", [](const StreamRef&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            const StreamRef stream = ReplaceFile(P("table.bin"));
            ASSERT_TRUE(stream);
            WriteString(stream, u"new");
            c.end(stream);
        }
        EXPECT_EQ(Get("table.bin"), old);
        // The leftover begins with '.', so in sorted order it comes before "table.bin".
        EXPECT_EQ(Names(), (std::vector<std::string>{leftover[0], "table.bin"}));
    }
}

// The stream is opened and written under the 1 MiB limit; 3 MiB cannot fit, so the close reports
// failure, the target keeps its old bytes and no temporary remains.
TEST_F(ReplaceFileTest, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
    Put("table.bin", old);
    StreamRef stream;
    WithFileSizeLimit([&] {
        stream = ReplaceFile(P("table.bin"));
        if (stream) {
            WriteString(stream, FromLatin1(Big('f')));
            CloseFile(stream);
        }
    });
    ASSERT_TRUE(stream);
    EXPECT_TRUE(stream->failed);
    EXPECT_EQ(Get("table.bin"), old);
    EXPECT_EQ(Names(), (std::vector<std::string>{"table.bin"}));
}

// A directory already at the path gives no stream. One that appears while the stream is open makes
// the close fail: the directory and its contents stay, and no temporary is left. A missing parent
// directory also gives no stream.
TEST_F(ReplaceFileTest, ADirectoryAtThePathIsNeverReplaced) {
    fs::create_directories(dir / "table.bin" / "inner");
    EXPECT_FALSE(ReplaceFile(P("table.bin")));
    // A directory that appears while the stream is open stops the rename.
    const StreamRef stream = ReplaceFile(P("later.bin"));
    ASSERT_TRUE(stream);
    fs::create_directories(dir / "later.bin" / "inner");
    WriteString(stream, u"data");
    CloseFile(stream);
    EXPECT_TRUE(stream->failed);
    EXPECT_TRUE(fs::is_directory(dir / "later.bin" / "inner"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"later.bin", "table.bin"}));
    // No directory to write in: no stream.
    EXPECT_FALSE(ReplaceFile(P("missing/table.bin")));
}

// On Linux /proc/self/exe links to the running executable; canonical resolves it, and its parent
// must be the new current directory. The previous directory is restored afterwards.
TEST(ProgramDirTest, ChangeToProgramDirMakesTheExecutablesDirectoryCurrent) {
    const fs::path before = fs::current_path();
    ASSERT_TRUE(ChangeToProgramDir());
    EXPECT_EQ(fs::current_path(), fs::canonical("/proc/self/exe").parent_path());
    fs::current_path(before);
}

}  // namespace
}  // namespace platform
