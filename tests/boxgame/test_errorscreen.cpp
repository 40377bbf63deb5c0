// The error screen: the group it blacklists, what it draws, its pause and the key wait a close does not end.
#include "errorscreen.h"
#include "fixture.h"
#include "platform/graphics.h"
#include "platform/input.h"

namespace zarnet::test {

using ErrorScreen = ZarnetTest;

namespace {

// Presses key A on the third sleep of the key wait; a request to close comes first, on its first sleep.
// Any key pressed before the wait (also during the pause before it) must not end it.
struct KeyScript {
    std::vector<std::int64_t> sleeps;  // the clock after each sleep once the screen shows
    int waitSleeps = 0;
    bool forced = false;

    void Install() {
        const int flipsBefore = pt::FlipCount();
        pt::OnSleep([this, flipsBefore](std::int64_t now) {
            // Flip(-1) may sleep to its slot before the screen shows; the pause and the wait come after.
            if (pt::FlipCount() == flipsBefore) return;
            sleeps.push_back(now);
            if (sleeps.size() == 1) {
                pt::PressKey(66);  // during the pause: thrown away before the wait
                return;
            }
            ++waitSleeps;
            if (waitSleeps == 1) pt::RequestClose();
            if (waitSleeps == 3) pt::PressKey(platform::kKeyA);
            if (waitSleeps == 100) {
                forced = true;  // the wait ignored the key: end it so the test can fail instead of hang
                pt::PressKey(platform::kKeyA);
            }
        });
    }
};

}  // namespace

TEST_F(ErrorScreen, DrawsTheMessageWithShadowAndHintOnBlue) {
    platform::Graphics(640, 480, 0, 60, 0);
    GroupPath = u"broken.lev/";
    KeyScript script;
    script.Install();
    pt::ClearDrawLog();
    ShowError(u"Leveldatei korrupt");

    const auto& log = pt::DrawLog();
    ASSERT_EQ(log.size(), 6u);
    EXPECT_EQ(log[0].kind, pt::CallKind::Cls);
    EXPECT_EQ(log[0].args, (std::vector<float>{0, 0, 255}));
    struct Text {
        String text;
        float x, y;
        int grey;
    };
    // The message begins 4 pixels after the 56 pixels of "Fehler:", not over its colon.
    const Text texts[] = {{u"Leveldatei korrupt", 71, 11, 160},
                          {u"Leveldatei korrupt", 70, 10, 255},
                          {u"Fehler:", 10, 10, 255},
                          {u"Druecken Sie eine beliebige Taste...", 10, 30, 255}};
    for (int i = 0; i < 4; ++i) {
        const pt::DrawCall& call = log[1 + i];
        SCOPED_TRACE(i);
        EXPECT_EQ(call.kind, pt::CallKind::Text);
        EXPECT_EQ(call.text, texts[i].text);
        EXPECT_EQ(call.args, (std::vector<float>{texts[i].x, texts[i].y}));
        EXPECT_EQ(call.state.red, texts[i].grey);
        EXPECT_EQ(call.state.green, texts[i].grey);
        EXPECT_EQ(call.state.blue, texts[i].grey);
    }
    EXPECT_EQ(log[5].kind, pt::CallKind::Flip);
    EXPECT_EQ(log[5].args, (std::vector<float>{-1}));

    // Afterwards the clear colour is black again and the drawing colour stays white.
    pt::ClearDrawLog();
    platform::Cls();
    platform::DrawRect(0, 0, 1, 1);
    EXPECT_EQ(pt::DrawLog()[0].args, (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(pt::DrawLog()[1].state.blue, 255);
    EXPECT_EQ(pt::DrawLog()[1].state.red, 255);
}

TEST_F(ErrorScreen, BlacklistsTheGroupWithoutItsSlashEvenWhenListedAlready) {
    GroupPath = u"broken.lev/";
    Blacklist = {u"other.lev", u"broken.lev"};
    KeyScript script;
    script.Install();
    ShowError(u"Leveldatei korrupt");
    EXPECT_EQ(Blacklist, (std::vector<String>{u"other.lev", u"broken.lev", u"broken.lev"}));
}

TEST_F(ErrorScreen, WaitsAfterAPauseForANewKeyThatACloseRequestDoesNotReplace) {
    platform::Graphics(640, 480, 0, 60, 0);
    GroupPath = u"g.lev/";
    pt::PressKey(platform::kKeyEscape);  // pressed before the screen showed
    pt::TypeChar('x');
    KeyScript script;
    script.Install();
    std::int64_t flippedAt = -1;
    pt::OnFlip([&flippedAt](int) { flippedAt = pt::ClockNow(); });
    ShowError(u"Leveldatei korrupt");

    EXPECT_FALSE(script.forced) << "the key pressed during the wait did not end it";
    // The pause of 150 ms is the first time that passes after the screen is shown.
    ASSERT_GE(script.sleeps.size(), 1u);
    EXPECT_EQ(script.sleeps[0] - flippedAt, 150);
    // The close request came before the key and did not end the wait; it stays for the menu to read.
    EXPECT_EQ(script.waitSleeps, 3);
    EXPECT_EQ(platform::AppTerminate(), 1);
    // The keys and characters from before the screen are gone.
    EXPECT_EQ(platform::KeyHit(platform::kKeyEscape), 0);
    EXPECT_EQ(platform::GetChar(), 0);
}

}  // namespace zarnet::test
