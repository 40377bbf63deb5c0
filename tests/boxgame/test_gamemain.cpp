// Start-up and end: the window with its title, blending, the blacklist read before and written after the
// menu.
#include "blacklist.h"
#include "fixture.h"
#include "gamemain.h"
#include "platform/input.h"

namespace zarnet::test {

using namespace platform;
using pt::CallKind;

class GameMain : public ZarnetTest {
protected:
    // Runs the program body; Escape in the menu's frame `frames` ends it.
    void Run(int frames = 1) {
        pt::OnFlip([frames](int flip) {
            if (flip == frames) Tap(kKeyEscape);
        });
        RunGame();
        pt::OnFlip({});
    }
};

TEST_F(GameMain, OpensTheTitledWindowWithAlphaBlendingAndShowsTheMenu) {
    AppTitle(u"something else");
    Run();
    EXPECT_EQ(pt::OpenedWindowTitle(), u"Zarnet");  // set before the window opened
    EXPECT_EQ(GraphicsWidth(), 640);
    EXPECT_EQ(GraphicsHeight(), 480);
    EXPECT_NE(FrameTimer, nullptr);
    const auto texts = CallsOf(CallKind::Text);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0].text, u"Zarnet");  // the heading alone: no groups lie beside the program
    EXPECT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].state.blend, kAlphaBlend);
    EXPECT_EQ(pt::FlipCount(), 1);
}

TEST_F(GameMain, TheBlacklistIsReadBeforeTheMenuAndWrittenOnlyWhenNotEmpty) {
    MakeDir("a.lev");
    MakeDir("b.lev");
    // Only existing directories are kept: "a.lev" is not offered, "gone.lev" dropped.
    WriteText("blacklist.txt", "a.lev\r\ngone.lev\r\n");
    Run();
    for (const auto& c : CallsOf(CallKind::Text)) EXPECT_NE(c.text, u"a");
    EXPECT_EQ(Blacklist, std::vector<String>{u"a.lev"});
    const auto written = ReadBytes("blacklist.txt");
    EXPECT_EQ(std::string(written.begin(), written.end()), "a.lev\r\n");

    // An empty list leaves the file as it is, dropped lines and all.
    ResetProgramState();
    WriteText("blacklist.txt", "gone.lev\r\n");
    Run();
    EXPECT_TRUE(Blacklist.empty());
    const auto kept = ReadBytes("blacklist.txt");
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "gone.lev\r\n");

    // A directory in place of the file is not read, and nothing is written over it.
    std::filesystem::remove(dir / "blacklist.txt");
    MakeDir("blacklist.txt");
    Run();
    EXPECT_TRUE(Blacklist.empty());
    EXPECT_TRUE(std::filesystem::is_directory(dir / "blacklist.txt"));
}

TEST_F(GameMain, AGroupFoundBrokenInTheMenuIsWrittenToTheBlacklistAtTheEnd) {
    MakeDir("bad.lev");  // no init.bin
    pt::MoveMouse(50, 90);
    Run(3);
    const auto written = ReadBytes("blacklist.txt");
    EXPECT_EQ(std::string(written.begin(), written.end()), "bad.lev\r\n");
}

}  // namespace zarnet::test
