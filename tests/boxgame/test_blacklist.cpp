// The blacklist file: which lines a read keeps, what a write puts down, and a write that cannot be made.
#include <climits>

#include "blacklist.h"
#include "fixture.h"
#include "platform/stream.h"

namespace zarnet::test {

// Building the vector from the string's full length keeps embedded zero bytes.
std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

struct ReadCase {
    const char* what;
    std::string text;
    std::vector<String> expected;
};

// ReadBlacklist appends to the list, so each case clears it first; the trace names the failing
// case.
class BlacklistFile : public ZarnetTest {
protected:
    // Each case's text as "blacklist.txt", read into an empty list.
    void ExpectReads(const std::vector<ReadCase>& cases) {
        for (const ReadCase& c : cases) {
            SCOPED_TRACE(c.what);
            WriteBytes("blacklist.txt", Bytes(c.text));
            Blacklist.clear();
            ReadBlacklist();
            EXPECT_EQ(Blacklist, c.expected);
        }
    }
};

// The directories make lines survive the read; "file.lev" exists only as a file, so its line is
// dropped.
TEST_F(BlacklistFile, ReadKeepsNonEmptyLinesThatNameDirectories) {
    MakeDir("a.lev");
    MakeDir("b.lev");
    MakeDir("ab.lev");
    WriteText("file.lev", "not a directory");
    // In "every CR dropped", "a\rb.\r\rlev\r\n" loses its CRs and reads as "ab.lev". The explicit
    // length 13 keeps the zero bytes in the string.
    ExpectReads({
        {"LF", "a.lev\nb.lev\n", {u"a.lev", u"b.lev"}},
        {"CR LF", "a.lev\r\nb.lev\r\n", {u"a.lev", u"b.lev"}},
        {"no line end at the end", "a.lev\nb.lev", {u"a.lev", u"b.lev"}},
        {"CR alone ends no line and is dropped", "a\r.lev\rb.lev\r", {}},
        {"every CR dropped", "a\rb.\r\rlev\r\n", {u"ab.lev"}},
        {"a zero byte ends a line", std::string("a.lev\0b.lev\0\0", 13), {u"a.lev", u"b.lev"}},
        {"empty lines dropped", "\n\r\n\na.lev\n\n", {u"a.lev"}},
        {"missing and non-directories dropped", "c.lev\nfile.lev\na.lev\n", {u"a.lev"}},
        {"duplicates kept in file order", "b.lev\na.lev\nb.lev\n", {u"b.lev", u"a.lev", u"b.lev"}},
        {"case-sensitive names", "A.LEV\na.lev\n", {u"a.lev"}},
        {"empty file", "", {}},
    });
}

TEST_F(BlacklistFile, LinesTooLongToNameADirectoryAreDroppedAndTheRestKept) {
    MakeDir("a.lev");
    MakeDir("b.lev");
    // "a.lev" followed by "/." until the line is `length` characters: a path to a.lev as long as wanted.
    const auto pathOfLength = [](std::size_t length) {
        std::string path = "a.lev";
        while (path.size() + 2 <= length) path += "/.";
        if (path.size() < length) path += "/";
        return path;
    };
    // PATH_MAX counts the terminating zero, so PATH_MAX - 1 characters is the longest usable path.
    const std::string longest = pathOfLength(PATH_MAX - 1);  // the longest path the system opens
    // 5 << 20 is 5 MiB of line.
    ExpectReads({
        {"a multi-megabyte line between two good ones",
         "a.lev\n" + std::string(5 << 20, 'x') + "\nb.lev\n",
         {u"a.lev", u"b.lev"}},
        {"a multi-megabyte line ended by a zero byte",
         std::string(5 << 20, 'a') + std::string(1, '\0') + "b.lev",
         {u"b.lev"}},
        {"the longest path still names its directory",
         longest + "\r\nb.lev\n",
         {platform::FromLatin1(longest), u"b.lev"}},
        {"CRs are no part of the length",
         std::string(5 << 20, '\r') + "b.lev" + std::string(5 << 20, '\r'),
         {u"b.lev"}},
        {"one character more", pathOfLength(PATH_MAX) + "\nb.lev\n", {u"b.lev"}},
        {"two characters more", pathOfLength(PATH_MAX + 1) + "\nb.lev\n", {u"b.lev"}},
        {"a path far too long", pathOfLength(1 << 20) + "\nb.lev", {u"b.lev"}},
    });
}

// "x.lev" is no directory yet survives both reads, so only lines from the file are filtered. A
// missing file leaves the list untouched.
TEST_F(BlacklistFile, ReadAppendsToTheListAndAMissingFileChangesNothing) {
    MakeDir("a.lev");
    Blacklist = {u"x.lev"};
    ReadBlacklist();
    EXPECT_EQ(Blacklist, (std::vector<String>{u"x.lev"}));
    WriteText("blacklist.txt", "a.lev\n");
    ReadBlacklist();
    EXPECT_EQ(Blacklist, (std::vector<String>{u"x.lev", u"a.lev"}));
}

// The old line is longer than the new content, so the exact byte comparison shows no tail of the
// old file is left. The duplicate and the empty entry are both written; the empty one becomes a
// bare CR LF.
TEST_F(BlacklistFile, WriteReplacesTheFileWithEveryEntryAsLowBytesAndCrLf) {
    WriteText("blacklist.txt", "old line that is much longer than the new content\n");
    Blacklist = {u"a.lev", u"a.lev", u"\u00e4\u0141.lev", u""};
    WriteBlacklist();
    // U+00E4 is byte E4, U+0141 keeps its low byte 41.
    EXPECT_EQ(ReadBytes("blacklist.txt"), Bytes("a.lev\r\na.lev\r\n\xe4\x41.lev\r\n\r\n"));
    // Only blacklist.txt is in the directory, so no other file remains after the write.
    EXPECT_EQ(ListDir(), (std::vector<std::string>{"blacklist.txt"}));
}

// A name with a space and a duplicate come back in their written order.
TEST_F(BlacklistFile, WrittenListReadsBackAsItWas) {
    MakeDir("g1.lev");
    MakeDir("g 2.lev");
    Blacklist = {u"g1.lev", u"g 2.lev", u"g1.lev"};
    const std::vector<String> written = Blacklist;
    WriteBlacklist();
    Blacklist.clear();
    ReadBlacklist();
    EXPECT_EQ(Blacklist, written);
}

TEST_F(BlacklistFile, GroupNamesThatAreNoUtf8StayListedAcrossAWriteAndARead) {
    const std::string latin1 = "\xe4";    // a Latin-1 byte: no UTF-8
    const std::string utf8 = "\xc3\xa4";  // U+00E4 in UTF-8
    MakeDir(latin1 + ".lev");
    MakeDir(utf8 + "b.lev");
    std::vector<String> listed = platform::LoadDir(u"");
    std::sort(listed.begin(), listed.end());
    ASSERT_EQ(listed.size(), 2u);
    Blacklist = listed;
    WriteBlacklist();
    // Sorted, U+00E4 "b.lev" comes before the byte E4 (listed as U+DCE4) ".lev"; both are written as E4.
    EXPECT_EQ(ReadBytes("blacklist.txt"), Bytes(latin1 + "b.lev\r\n" + latin1 + ".lev\r\n"));
    Blacklist.clear();
    ReadBlacklist();
    EXPECT_EQ(Blacklist, listed);
    // Each listed name, after the write and the read, is found by IsBlacklisted.
    for (const String& name : listed) EXPECT_EQ(IsBlacklisted(name), 1);
    // A line written by hand in UTF-8 names the directory as the group list shows it.
    WriteBytes("blacklist.txt", Bytes(utf8 + "b.lev\n"));
    Blacklist.clear();
    ReadBlacklist();
    EXPECT_EQ(Blacklist, (std::vector<String>{u"\u00e4b.lev"}));
}

// The old file is 14 bytes, under the 20-byte limit. The new content is 44 + 2 + 5 + 2 = 53 bytes,
// over it.
TEST_F(BlacklistFile, AWriteThatFailsLeavesTheOldFileWhole) {
    const std::string old = "a.lev\r\nb.lev\r\n";
    WriteText("blacklist.txt", old);
    Blacklist = {u"a-much-longer-name-than-the-limit-allows.lev", u"b.lev"};
    // The limit lets the old file stay but no new one of this size be written.
    WithFileSizeLimit(20, [] { WriteBlacklist(); });
    EXPECT_EQ(ReadBytes("blacklist.txt"), Bytes(old));
    EXPECT_EQ(ListDir(), (std::vector<std::string>{"blacklist.txt"}));
}

// Files cannot be created in a read-only directory, yet the old content must stay as it was.
TEST_F(BlacklistFile, AReadOnlyProgramDirectoryKeepsTheOldFile) {
    const std::string old = "a.lev\r\n";
    WriteText("blacklist.txt", old);
    Blacklist = {u"b.lev", u"c.lev"};
    WithReadOnlyDirectory(".", [] { WriteBlacklist(); });
    EXPECT_EQ(ReadBytes("blacklist.txt"), Bytes(old));
    EXPECT_EQ(ListDir(), (std::vector<std::string>{"blacklist.txt"}));
}

// The directory and its entry "inner" remain; nothing is written in their place.
TEST_F(BlacklistFile, ADirectoryAtThePathIsLeftAndTheWriteSkipped) {
    MakeDir("blacklist.txt/inner");
    Blacklist = {u"a.lev"};
    WriteBlacklist();
    EXPECT_EQ(ListDir(), (std::vector<std::string>{"blacklist.txt"}));
    EXPECT_EQ(ListDir("blacklist.txt"), (std::vector<std::string>{"inner"}));
}

// Only exact matches count: a different case, a missing last letter or a trailing space gives 0.
// The empty name gives 0 because no entry is empty.
TEST_F(BlacklistFile, LookupIsExactAndCaseSensitive) {
    Blacklist = {u"a.lev", u"B.lev"};
    EXPECT_EQ(IsBlacklisted(u"a.lev"), 1);
    EXPECT_EQ(IsBlacklisted(u"B.lev"), 1);
    EXPECT_EQ(IsBlacklisted(u"A.lev"), 0);
    EXPECT_EQ(IsBlacklisted(u"b.lev"), 0);
    EXPECT_EQ(IsBlacklisted(u"a.le"), 0);
    EXPECT_EQ(IsBlacklisted(u"a.lev "), 0);
    EXPECT_EQ(IsBlacklisted(u""), 0);
}

}  // namespace zarnet::test
