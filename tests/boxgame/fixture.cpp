// Test fixture for zarnet: headless window, manual clock, fresh program state and a temporary program folder.
#include "fixture.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "teleport.h"

namespace zarnet::test {

namespace {

// Pairs a board text character with its cell value; BoardFrom and RowsOf both search kCells
// linearly, one by character and one by value.
struct CellChar {
    char c;
    std::uint8_t value;
};
// Each character has its own value, and every value is below 16, which LevelBytes relies on when
// it packs two cells into one byte.
constexpr CellChar kCells[] = {{'#', 0}, {'_', 1}, {'.', 2}, {'o', 3},
                               {'$', 6}, {'*', 7}, {'B', 4}, {'W', 5}};

}  // namespace

// Width is taken from the first row, so every row is expected to have that length; no rows gives a
// 0 x 0 board.
TBoard BoardFrom(const std::vector<std::string>& rows) {
    const int height = static_cast<int>(rows.size());
    const int width = height ? static_cast<int>(rows[0].size()) : 0;
    TBoard board(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // 255 means no character matched: an unknown character adds a test failure and the
            // cell keeps 255.
            std::uint8_t value = 255;
            for (const CellChar& cell : kCells) {
                if (cell.c == rows[y][x]) value = cell.value;
            }
            EXPECT_NE(value, 255) << "unknown cell character '" << rows[y][x] << "'";
            board(x, y) = value;
        }
    }
    return board;
}

std::vector<std::string> RowsOf(const TBoard& board) {
    std::vector<std::string> rows;
    for (int y = 0; y < board.height; ++y) {
        std::string row;
        for (int x = 0; x < board.width; ++x) {
            // '?' covers values with no entry in kCells, such as the 255 that BoardFrom stores for
            // an unknown character.
            char c = '?';
            for (const CellChar& cell : kCells) {
                if (cell.value == board(x, y)) c = cell.c;
            }
            row += c;
        }
        rows.push_back(row);
    }
    return rows;
}

// Bytes in order: successor length, successor characters, width, height, startX, startY, teleport
// count, packed grid, then four bytes per teleport record; every number is cut to its low byte.
std::vector<std::uint8_t> LevelBytes(const std::string& successor, const TBoard& board, int startX,
                                     int startY, const std::vector<TTeleportRecord>& teleports, int width,
                                     int height) {
    std::vector<std::uint8_t> bytes;
    bytes.push_back(static_cast<std::uint8_t>(successor.size()));
    for (char c : successor) bytes.push_back(static_cast<std::uint8_t>(c));
    bytes.push_back(static_cast<std::uint8_t>(width < 0 ? board.width : width));
    bytes.push_back(static_cast<std::uint8_t>(height < 0 ? board.height : height));
    bytes.push_back(static_cast<std::uint8_t>(startX));
    bytes.push_back(static_cast<std::uint8_t>(startY));
    bytes.push_back(static_cast<std::uint8_t>(teleports.size()));
    for (int y = 0; y < board.height; ++y) {
        // The first cell of a pair goes in the high nibble: a wall (0) then a floor (2) gives
        // 0x02, and a box on goal (7) then a goal (3) gives 0x73. With an odd width the last
        // column is never written.
        for (int x = 0; x + 1 < board.width; x += 2) {
            bytes.push_back(static_cast<std::uint8_t>((board(x, y) & 15) << 4 | (board(x + 1, y) & 15)));
        }
    }
    for (const TTeleportRecord& t : teleports) {
        for (int v : {t.srcX, t.srcY, t.dstX, t.dstY}) bytes.push_back(static_cast<std::uint8_t>(v));
    }
    return bytes;
}

void Tap(int key) {
    pt::PressKey(key);
    pt::ReleaseKey(key);
}

std::vector<pt::DrawCall> CallsOf(pt::CallKind kind) {
    std::vector<pt::DrawCall> calls;
    for (const pt::DrawCall& call : pt::DrawLog()) {
        if (call.kind == kind) calls.push_back(call);
    }
    return calls;
}

// A frame opens at the start and after each Flip. The final pop_back drops whatever follows the
// last Flip: A, Flip, B, Flip gives {{A}, {B}}, while A, Flip, B gives {{A}}, and a log with no
// Flip gives no frames.
std::vector<std::vector<pt::DrawCall>> FramesOf(const std::vector<pt::DrawCall>& log) {
    std::vector<std::vector<pt::DrawCall>> frames(1);
    for (const pt::DrawCall& c : log) {
        if (c.kind == pt::CallKind::Flip) {
            frames.emplace_back();
        } else {
            frames.back().push_back(c);
        }
    }
    frames.pop_back();
    return frames;
}

// With the default ten frames this runs from 20 (frame 0) to 200 (frame 9), so every cell has its
// own red.
std::uint8_t StripRed(int frame) { return static_cast<std::uint8_t>(20 + 20 * frame); }

void SetTeleports(const std::vector<TTeleportRecord>& records) {
    // Clearing first makes the records replace the existing teleports instead of adding to them.
    Teleports.clear();
    for (const TTeleportRecord& t : records) TTeleport::Create(t.srcX, t.srcY, t.dstX, t.dstY);
}

int CountBoxes(const TBoard& board) {
    int boxes = 0;
    for (std::uint8_t cell : board.cells) boxes += HasBox(cell) ? 1 : 0;
    return boxes;
}

void WithFileSizeLimit(long bytes, const std::function<void()>& body) {
    // Only the soft limit is lowered and the previous values are kept, so the later setrlimit can
    // put the old limit back.
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit limited = previous;
    limited.rlim_cur = static_cast<rlim_t>(bytes);
    // A write past the limit fails with EFBIG instead of ending the process.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    body();
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
}

// The platform is made headless, on a manual clock and with cleared input and hooks before program
// state is reset. mkdtemp replaces the X's of pattern in place, so pattern already names the new
// folder when it is stored in dir. It then becomes the working directory, so relative paths used
// by the program land in it.
void ZarnetTest::SetUp() {
    pt::UseHeadless(true);
    pt::UseManualClock(true);
    pt::ResetInput();
    pt::OnFlip({});
    pt::OnSleep({});
    ResetProgramState();
    previousDir = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "zarnet_test_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    std::filesystem::current_path(dir);
}

// The old working directory is restored before remove_all deletes the temporary folder; the
// error_code keeps a failed removal from throwing.
void ZarnetTest::TearDown() {
    pt::OnFlip({});
    pt::OnSleep({});
    platform::EndGraphics();
    ResetProgramState();
    std::filesystem::current_path(previousDir);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

void ZarnetTest::WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // Opening an ofstream truncates any existing file, so each call replaces the file's whole
    // contents.
    std::ofstream out(dir / path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void ZarnetTest::WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(dir / path, std::ios::binary);
    out << text;
}

std::vector<std::uint8_t> ZarnetTest::ReadBytes(const std::string& path) {
    std::ifstream in(dir / path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void ZarnetTest::WithReadOnlyDirectory(const std::string& path, const std::function<void()>& body) {
    namespace fs = std::filesystem;
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    // The program folder must be open to the unprivileged user for the path to be reached at all.
    fs::permissions(dir, readOnly | fs::perms::owner_write);
    fs::permissions(dir / path, readOnly);
    if (geteuid() != 0) {
        body();
    } else {
        // As root, body runs in a forked child as user and group 65534; setgid has to come before
        // setuid, because once the user is dropped the group can no longer be changed. The child
        // exits 2 if either change fails and 0 after body, and the parent checks only that exit
        // status.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            constexpr uid_t kNobody = 65534;
            if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(2);
            body();
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    // Owner write is given back so that TearDown can delete what is inside the directory.
    fs::permissions(dir / path, readOnly | fs::perms::owner_write);
}

std::vector<std::string> ZarnetTest::ListDir(const std::string& path) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir / path)) {
        names.push_back(entry.path().filename().string());
    }
    // Sorting gives a fixed order, since directory_iterator visits entries in an unspecified
    // order.
    std::sort(names.begin(), names.end());
    return names;
}

void ZarnetTest::MakeDir(const std::string& path) { std::filesystem::create_directories(dir / path); }

}  // namespace zarnet::test

namespace zarnet::test {

void ZarnetTest::UseGroup(const std::string& group) {
    MakeDir(group);
    // The trailing slash lets file names be appended directly to GroupPath.
    GroupPath = platform::FromLatin1(group) + u"/";
}

void ZarnetTest::WriteStrip(const std::string& path, int tile, int frames, int width) {
    // Each pixel's colour depends only on x / tile: with tile 16 and 10 frames the strip is 160
    // wide, and x = 35 falls in cell 2 with red 60. A wider width just carries the pattern into
    // further cells.
    const int w = width < 0 ? tile * frames : width;
    platform::PixmapRef strip = platform::CreatePixmap(w, tile, false);
    for (int y = 0; y < tile; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = strip->At(x, y);
            p[0] = StripRed(x / tile);
            p[1] = 40;
            p[2] = 60;
            p[3] = 255;
        }
    }
    ASSERT_TRUE(pt::SavePixmapPng(strip, (dir / path).string()));
}

}  // namespace zarnet::test
