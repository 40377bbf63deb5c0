// The name entry: the place a total earns, the keys that type a name, the cursor and what is saved.
#include <functional>
#include <map>

#include "fixture.h"
#include "highscore.h"
#include "platform/input.h"

namespace zarnet::test {

using namespace platform;
using pt::CallKind;
using pt::DrawCall;

class NameEntry : public ZarnetTest {
protected:
    void SetUp() override {
        ZarnetTest::SetUp();
        OpenGameWindow();
        UseGroup("g.lev");
    }

    void WriteTable() { SaveHighscore(u"g.lev", {u"A", u"B", u"C", u"D"}, {10, 20, 30, 40}); }

    // Runs the entry; after flip k the actions of script[k] run; Enter is pressed after flip `enterAt`.
    void Enter(int total, std::map<int, std::function<void()>> script, int enterAt) {
        const int base = pt::FlipCount();
        pt::OnFlip([script, enterAt, base](int count) {
            const int flip = count - base;
            if (auto it = script.find(flip); it != script.end()) it->second();
            if (flip == enterAt || flip > enterAt + 1000) Tap(kKeyEnter);
        });
        EnterHighscore(total);
        pt::OnFlip({});
    }

    std::pair<TNames, TScores> Table() {
        std::pair<TNames, TScores> table;
        LoadHighscore(u"g.lev", table.first, table.second);
        return table;
    }

    static void Type(const std::vector<int>& codes) {
        for (int code : codes) pt::TypeChar(code);
    }

    // The cursor block of every frame, or none, split at the flips.
    static std::vector<std::vector<float>> CursorPerFrame() {
        std::vector<std::vector<float>> frames(1);
        for (const DrawCall& c : pt::DrawLog()) {
            if (c.kind == CallKind::Flip) frames.emplace_back();
            if (c.kind == CallKind::Rect) frames.back() = c.args;
        }
        frames.pop_back();
        return frames;
    }
};

TEST_F(NameEntry, ATotalTakesTheFirstPlaceItStrictlyBeats) {
    struct Case {
        int total;
        TNames names;
        TScores scores;
    };
    const Case cases[] = {
        {5, {u"X         ", u"A         ", u"B         ", u"C         "}, {5, 10, 20, 30}},
        {20, {u"A         ", u"B         ", u"X         ", u"C         "}, {10, 20, 20, 30}},
        {39, {u"A         ", u"B         ", u"C         ", u"X         "}, {10, 20, 30, 39}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        WriteTable();
        Enter(c.total, {{1, [] { pt::TypeChar('x'); }}}, 2);
        EXPECT_EQ(Table(), std::make_pair(c.names, c.scores));
    }
}

TEST_F(NameEntry, NoScreenWhenTheTotalBeatsNothingOrTheTableIsMissing) {
    WriteTable();
    const auto table = ReadBytes("g.lev/highscore.bin");
    for (int total : {40, 41, 2147483647}) {
        EnterHighscore(total);
        EXPECT_EQ(pt::FlipCount(), 0);
        EXPECT_EQ(ReadBytes("g.lev/highscore.bin"), table);
    }
    std::filesystem::remove(dir / "g.lev/highscore.bin");
    EnterHighscore(1);  // writes the default table and shows nothing
    EXPECT_EQ(pt::FlipCount(), 0);
    EXPECT_EQ(ReadBytes("g.lev/highscore.bin").size(), 56u);
}

TEST_F(NameEntry, LettersAreUpperCasedDigitsKeptAndEverythingElseIgnored) {
    WriteTable();
    // One character a frame: a b - c space Ä Tab Escape, U+0141 (low 8 bits 'A'), Backspace, 9.
    Enter(7, {{1, [] { Type({'a', 'b', '-', 'c', ' ', 0xC4, '\t', 27, 0x141, 8, '9'}); }}}, 13);
    EXPECT_EQ(Table().first[0], u"ABC9      ");
    EXPECT_EQ(Table().second[0], 7);
}

TEST_F(NameEntry, TheScreenShowsTotalNameAndCursorAndACharacterFromTheNextFrameOn) {
    WriteTable();
    Enter(17, {{1, [] { Type({'q', 'r'}); }}}, 3);
    const auto frames = FramesOf(pt::DrawLog());
    ASSERT_EQ(frames.size(), 3u);
    const String shown[] = {u"", u"", u"Q"};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const auto& f = frames[k];
        ASSERT_GE(f.size(), 4u);
        EXPECT_EQ(f[0].kind, CallKind::Cls);
        EXPECT_EQ(f[1].text, u"Punkte: 17");
        EXPECT_EQ(f[1].args, (std::vector<float>{215, 210}));
        EXPECT_EQ(f[2].text, u"Name:");
        EXPECT_EQ(f[2].args, (std::vector<float>{215, 233}));
        EXPECT_EQ(f[3].text, shown[k]);
        EXPECT_EQ(f[3].args, (std::vector<float>{260, 233}));
        EXPECT_EQ(f[3].state.red + f[3].state.green + f[3].state.blue, 3 * 255);
    }
    // The cursor stands 5 pixels right of the name as it is after the frame's Backspace, before its letter.
    const auto cursor = CursorPerFrame();
    EXPECT_EQ(cursor[0], (std::vector<float>{265, 243, 8, 5}));
    EXPECT_EQ(cursor[2], (std::vector<float>{273, 243, 8, 5}));
    EXPECT_EQ(Table().first[1], u"QR        ");
}

TEST_F(NameEntry, TenCharactersAtMostAndTheCursorGoesWithTheLimit) {
    WriteTable();
    Enter(7,
          {{1,
            [] {
                Type({'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l'});
            }},
           {14,
            [] {
                Type({8, 'z'});
            }}},
          16);
    const auto cursor = CursorPerFrame();
    // Frames 2-11 take a letter each; from frame 12 on the name is full and shows no cursor until the
    // Backspace of frame 15.
    for (int k = 0; k < 11; ++k) EXPECT_FALSE(cursor[k].empty()) << k;
    for (int k = 11; k < 14; ++k) EXPECT_TRUE(cursor[k].empty()) << k;
    EXPECT_FALSE(cursor[14].empty());
    EXPECT_EQ(Table().first[0], u"ABCDEFGHIZ");
}

TEST_F(NameEntry, TheCursorBlinks350MsOnAnd350OffAlsoAcrossTheClocksWrap) {
    for (const std::int64_t start : {std::int64_t{0}, (std::int64_t{1} << 31) - 1000}) {
        SCOPED_TRACE(start);
        WriteTable();
        pt::UseManualClock(true);
        pt::AdvanceClock(start);
        pt::ClearDrawLog();
        Enter(7, {}, 150);  // 3 seconds of 20-ms frames
        const auto cursor = CursorPerFrame();
        ASSERT_EQ(cursor.size(), 150u);
        int shown = 0;
        for (int k = 0; k < 150; ++k) {
            // The count the program saw: signed 32 bits, negative past the wrap.
            const auto now = static_cast<std::int32_t>(static_cast<std::uint32_t>(start + 20 * k));
            const int phase = ((now % 700) + 700) % 700;
            EXPECT_EQ(!cursor[k].empty(), phase < 350) << "frame " << k << " at " << now;
            shown += !cursor[k].empty();
        }
        EXPECT_GT(shown, 60);
        EXPECT_LT(shown, 90);
    }
}

TEST_F(NameEntry, EnterWithAnEmptyNameSavesNothingAndEscapeAndCloseStayPending) {
    WriteTable();
    const auto table = ReadBytes("g.lev/highscore.bin");
    Enter(3,
          {{1,
            [] {
                Tap(kKeyEscape);
                pt::TypeChar(27);
                pt::RequestClose();
                pt::TypeChar('a');
            }},
           {3, [] { Type({8}); }}},
          4);
    EXPECT_EQ(ReadBytes("g.lev/highscore.bin"), table);
    EXPECT_EQ(KeyHit(kKeyEscape), 1);
    EXPECT_EQ(AppTerminate(), 1);
}

}  // namespace zarnet::test
