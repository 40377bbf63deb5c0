// The group menu: the list of groups, button states, selection, validity, the fading table, the hold that
// resets a table, playing a group and the column wrap.
#include <functional>
#include <map>

#include "blacklist.h"
#include "fixture.h"
#include "groupmenu.h"
#include "highscore.h"
#include "platform/input.h"

namespace zarnet::test {

using namespace platform;
using pt::CallKind;
using pt::DrawCall;

namespace {

bool IsFill(const DrawCall& c) {
    return c.kind == CallKind::Rect && c.args[3] == 18 &&
           ((c.state.red == 160 && c.state.green == 160 && c.state.blue == 255) ||
            (c.state.red == 255 && c.state.green == 140 && c.state.blue == 130));
}

std::vector<String> TextsOf(const std::vector<DrawCall>& frame) {
    std::vector<String> texts;
    for (const DrawCall& c : frame) {
        if (c.kind == CallKind::Text) texts.push_back(c.text);
    }
    return texts;
}

bool Has(const std::vector<String>& texts, const String& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

const String kDefaultLine = u"1. UNBEKANNT  ... 2147483647 Schritte";

}  // namespace

class Menu : public ZarnetTest {
protected:
    void SetUp() override {
        ZarnetTest::SetUp();
        OpenGameWindow();
    }

    // A group whose first level is a 2 x 2 board solved from the start.
    void MakeGroup(const std::string& name) {
        MakeDir(name);
        WriteBytes(name + "/init.bin", LevelBytes("", BoardFrom({"..", ".."}), 0, 0));
    }

    // Runs the menu; after flip k the actions of script[k] run, and Escape ends it after flip `frames`.
    void Run(std::map<int, std::function<void()>> script, int frames) {
        pt::OnFlip([script, frames](int flip) {
            if (auto it = script.find(flip); it != script.end()) it->second();
            if (flip == frames || flip > frames + 5000) Tap(kKeyEscape);
        });
        // An error screen, should one come, gets its key (the menu reads no Space).
        pt::OnSleep([](std::int64_t) { Tap(kKeySpace); });
        GroupMenu();
        pt::OnFlip({});
        pt::OnSleep({});
    }
};

TEST_F(Menu, ListsDirectoriesEndingInDotLevThatAreNotBlacklistedInListingOrder) {
    for (const char* name : {"a.lev", "B.LEV", "c.Lev", ".lev", "gone.lev", "x.lev.d", "z.lev"})
        MakeDir(name);
    WriteText("f.lev", "a file");
    const std::string odd = std::string("\xff\xfe") + ".lev";  // not UTF-8
    const std::string longName = std::string(200, 'n') + ".lev";
    MakeDir(odd);
    MakeDir(longName);
    Blacklist = {u"gone.lev", u"Z.lev"};  // exact: "Z.lev" does not block "z.lev"
    std::vector<String> expected;
    for (const String& name : LoadDir(u".", true)) {
        if (name == u"a.lev" || name == u".lev" || name == u"z.lev" || name == FromSystemPath(odd) ||
            name == FromSystemPath(longName)) {
            expected.push_back(name);
        }
    }
    EXPECT_EQ(ListGroups(), expected);
    EXPECT_EQ(expected.size(), 5u);

    // Odd names are drawn like any other: a button of at least 100 pixels, nothing undrawable counted.
    Run({}, 1);
    std::vector<float> widths;
    for (const DrawCall& c : pt::DrawLog()) {
        if (IsFill(c)) widths.push_back(c.args[2]);
    }
    ASSERT_EQ(widths.size(), 5u);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const String& name = expected[i];
        EXPECT_EQ(widths[i], name == FromSystemPath(longName) ? 200 * 8 + 10 : 100);
    }
}

TEST_F(Menu, MouseInRectIsStrictOnEveryEdge) {
    struct Case {
        int x, y, inside;
    };
    const Case cases[] = {{10, 80, 0}, {11, 81, 1}, {109, 97, 1}, {110, 90, 0},
                          {50, 98, 0}, {50, 80, 0}, {10, 90, 0},  {60, 89, 1}};
    for (const Case& c : cases) {
        pt::MoveMouse(c.x, c.y);
        EXPECT_EQ(MouseInRect(10, 80, 100, 18), c.inside) << c.x << ", " << c.y;
    }
}

TEST_F(Menu, AButtonReportsItsStateAndDrawsFillLabelAndUnderline) {
    struct Case {
        const char* what;
        bool inside, click, right;
        int state;
        int red, green, blue;
    };
    const Case cases[] = {
        {"not pointed at, a click pending", false, true, true, 0, 160, 160, 255},
        {"pointed at", true, false, false, 1, 160, 160, 255},
        {"a left click", true, true, false, 2, 160, 160, 255},
        {"a left click while the right button is held", true, true, true, 2, 160, 160, 255},
        {"the right button held", true, false, true, 3, 255, 140, 130},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pt::ResetInput();
        pt::ClearDrawLog();
        pt::MoveMouse(c.inside ? 50 : 5, 90);
        if (c.click) {
            pt::PressMouse(kMouseLeft);
            pt::ReleaseMouse(kMouseLeft);
        }
        if (c.right) pt::PressMouse(kMouseRight);
        EXPECT_EQ(DrawButton(u"Gruppe", 10, 80, 100, 18), c.state);
        const auto& log = pt::DrawLog();
        ASSERT_EQ(log.size(), c.state == 0 ? 2u : 3u);
        EXPECT_EQ(log[0].args, (std::vector<float>{10, 80, 100, 18}));
        EXPECT_EQ((std::array<int, 3>{log[0].state.red, log[0].state.green, log[0].state.blue}),
                  (std::array<int, 3>{c.red, c.green, c.blue}));
        // The label centred (48 pixels wide, 16 high), in black; the underline one pixel wider on each side.
        EXPECT_EQ(log[1].text, u"Gruppe");
        EXPECT_EQ(log[1].args, (std::vector<float>{36, 81}));
        EXPECT_EQ(log[1].state.red + log[1].state.green + log[1].state.blue, 0);
        if (c.state != 0) {
            EXPECT_EQ(log[2].args, (std::vector<float>{35, 95, 50, 2}));
            EXPECT_EQ(log[2].state.red + log[2].state.green + log[2].state.blue, 0);
        }
        // A click outside the button is not read: it waits for a button.
        if (!c.inside) {
            EXPECT_EQ(MouseHit(kMouseLeft), 1);
        }
    }
}

TEST_F(Menu, PointingSelectsAGroupAndItsTableFadesInOverTenFrames) {
    MakeGroup("a.lev");
    pt::MoveMouse(50, 90);
    Run({{3, [] { pt::MoveMouse(300, 300); }}, {4, [] { pt::MoveMouse(50, 90); }}}, 16);
    const auto frames = FramesOf(pt::DrawLog());
    ASSERT_EQ(frames.size(), 16u);
    // Frame 1 selects the group: its table file is created, no lines yet; the status line is white.
    EXPECT_EQ(ReadBytes("a.lev/highscore.bin").size(), 56u);
    EXPECT_FALSE(Has(TextsOf(frames[0]), kDefaultLine));
    for (const DrawCall& c : frames[0]) {
        if (c.kind == CallKind::Text && c.text == u"Zarnet") {
            EXPECT_EQ(c.args, (std::vector<float>{10, 10}));
            EXPECT_EQ(c.state.green, 160);
        }
        if (c.kind == CallKind::Text && c.text == u"a" && c.args[1] == 30) {
            EXPECT_EQ(c.state.blue, 255);
        }
    }
    // Frame 4 ends the selection; frame 5 selects again with a new load: four lines fading in.
    EXPECT_TRUE(TextsOf(frames[3]).size() == 2u);
    std::vector<float> alphas;
    for (int k = 4; k < 16; ++k) {
        float alpha = -1;
        int lines = 0;
        for (const DrawCall& c : frames[k]) {
            if (c.kind != CallKind::Text || c.args[0] != 120) continue;
            EXPECT_EQ(c.args[1], 10 + 16 * lines);
            alpha = c.state.alpha;
            ++lines;
        }
        EXPECT_EQ(lines, 4);
        alphas.push_back(alpha);
    }
    EXPECT_EQ(TextsOf(frames[4])[3], kDefaultLine);
    float expected = 0;
    for (int k = 0; k < 12; ++k) {
        if (!(expected >= 1)) expected += 0.1f;
        EXPECT_EQ(alphas[k], expected) << k;
    }
    EXPECT_GT(alphas[9], 1.0f);  // ten single-precision steps end just above 1
    EXPECT_EQ(alphas[11], alphas[9]);
}

TEST_F(Menu, AnInvalidGroupIsRedBlacklistedOnceAndNotPlayed) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> init;  // empty: no init.bin
    };
    const Case cases[] = {{"no init.bin", {}}, {"init.bin of 4 bytes", {0, 2, 2, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Blacklist.clear();
        pt::ClearDrawLog();
        std::filesystem::remove_all(dir / "bad.lev");
        MakeDir("bad.lev");
        if (!c.init.empty()) WriteBytes("bad.lev/init.bin", c.init);
        pt::MoveMouse(50, 90);
        Run({{2, [] { Tap(kKeyEnter); }},
             {3,
              [] {
                  pt::PressMouse(kMouseLeft);
                  pt::ReleaseMouse(kMouseLeft);
              }}},
            6);
        EXPECT_EQ(Blacklist, std::vector<String>{u"bad.lev"});
        for (const auto& frame : FramesOf(pt::DrawLog())) {
            EXPECT_FALSE(Has(TextsOf(frame), u"Schritte: 0"));
            bool red = false;
            for (const DrawCall& t : frame) {
                if (t.kind == CallKind::Text && t.text == u"Levelgruppe fehlerhaft") {
                    red = t.state.red == 255 && t.state.green == 0 && t.args == std::vector<float>{10, 50};
                }
            }
            // The click frame ends the selection and shows the lines; the table never shows.
            EXPECT_TRUE(red);
            EXPECT_FALSE(Has(TextsOf(frame), kDefaultLine));
        }
    }
}

TEST_F(Menu, HoldingTheRightButtonOver2000MsResetsTheTableOncePerHold) {
    MakeGroup("a.lev");
    MakeGroup("b.lev");
    const TNames names = {u"X", u"Y", u"Z", u"W"};
    const TScores scores = {1, 2, 3, 4};
    SaveHighscore(u"a.lev", names, scores);
    SaveHighscore(u"b.lev", names, scores);
    const auto custom = ReadBytes("a.lev/highscore.bin");
    pt::AdvanceClock(1000);        // a hold starts at a non-zero clock
    FrameTimer = CreateTimer(40);  // frame k at 1000 + 25 (k - 1) ms
    pt::MoveMouse(50, 90);
    pt::PressMouse(kMouseRight);
    std::vector<std::pair<int, bool>> resetSeen;  // flip, a.lev holds the default table
    pt::OnFlip([&](int flip) {
        if (flip == 10) {
            EXPECT_EQ(ReadBytes("a.lev/highscore.bin"), custom);
        }
        if (flip == 82) {
            // Held 81 frames (2025 ms): reset once. Put the custom table back: holding on does not reset
            // again.
            EXPECT_NE(ReadBytes("a.lev/highscore.bin"), custom);
            SaveHighscore(u"a.lev", names, scores);
        }
        if (flip == 170) {
            EXPECT_EQ(ReadBytes("a.lev/highscore.bin"), custom);
            pt::MoveMouse(50, 110);  // on to b.lev with the button still held: a new hold starts there
        }
        if (flip == 240) {
            EXPECT_EQ(ReadBytes("b.lev/highscore.bin"), custom);
        }
        if (flip == 260) {
            EXPECT_NE(ReadBytes("b.lev/highscore.bin"), custom);
            pt::MoveMouse(50, 90);
            pt::ReleaseMouse(kMouseRight);  // released: a new press on a.lev starts a new hold
        }
        if (flip == 262) pt::PressMouse(kMouseRight);
        if (flip == 300) {
            EXPECT_EQ(ReadBytes("a.lev/highscore.bin"), custom);
        }
        if (flip == 350) {
            EXPECT_NE(ReadBytes("a.lev/highscore.bin"), custom);
            Tap(kKeyEscape);
        }
    });
    GroupMenu();
    pt::OnFlip({});
    // The reset table shows at once, without fading.
    const auto frames = FramesOf(pt::DrawLog());
    bool opaqueAtOnce = false;
    for (const DrawCall& c : frames[81])
        opaqueAtOnce |= c.kind == CallKind::Text && c.text == kDefaultLine && c.state.alpha >= 1;
    EXPECT_TRUE(opaqueAtOnce);
}

TEST_F(Menu, ALeftClickPlaysAValidGroupAndTheMenuGoesOn) {
    MakeGroup("a.lev");
    pt::MoveMouse(50, 90);
    pt::PressMouse(kMouseLeft);  // pending before the first frame: the button reports a click at once
    pt::ReleaseMouse(kMouseLeft);
    String pathDuringPlay;
    bool played = false;
    pt::OnFlip([&](int) {
        const auto& log = pt::DrawLog();
        for (auto it = log.rbegin(); it != log.rend() && it->kind != CallKind::Cls; ++it) {
            if (it->kind == CallKind::Text && it->text == u"Schritte: 0") {
                played = true;
                pathDuringPlay = GroupPath;
            }
            // The total of 0 beats the default table: the name entry ends on Enter with no name.
            if (it->kind == CallKind::Text && it->text == u"Punkte: 0") Tap(kKeyEnter);
        }
        if (played && pt::FlipCount() > 200) Tap(kKeyEscape);
    });
    GroupMenu();
    pt::OnFlip({});
    EXPECT_TRUE(played);
    EXPECT_EQ(pathDuringPlay, u"a.lev/");
    EXPECT_EQ(GroupPath, u"");
    EXPECT_EQ(CurrentLevelFile, u"");  // the one-level chain was played to its end
}

TEST_F(Menu, ColumnsHold28ButtonsAndWrapAtY620) {
    std::vector<std::string> names;
    for (int i = 0; i < 30; ++i) {
        names.push_back("g" + std::to_string(100 + i) + ".lev");
        MakeDir(names.back());
    }
    Run({}, 1);
    std::vector<std::pair<float, float>> places;
    for (const DrawCall& c : pt::DrawLog()) {
        if (IsFill(c)) places.push_back({c.args[0], c.args[1]});
    }
    ASSERT_EQ(places.size(), 30u);
    for (int i = 0; i < 28; ++i) EXPECT_EQ(places[i], (std::pair<float, float>{10, 80 + 20 * i}));
    EXPECT_EQ(places[28], (std::pair<float, float>{120, 80}));
    EXPECT_EQ(places[29], (std::pair<float, float>{120, 100}));
}

TEST_F(Menu, EscapeOrACloseRequestEndsTheMenu) {
    pt::RequestClose();
    GroupMenu();
    EXPECT_EQ(pt::FlipCount(), 1);
    Tap(kKeyEscape);
    pt::RequestClose();
    GroupMenu();
    EXPECT_EQ(pt::FlipCount(), 2);
    EXPECT_EQ(AppTerminate(), 1);  // Escape is read first
}

}  // namespace zarnet::test
