// The screen loop: frame order, the exit test after every frame, nested screens and the close request.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "board_fixture.h"
#include "screen.h"

using namespace quorvex;
using namespace quorvex::test;
using namespace platform;

namespace {

// Records what the loop calls, with the manual clock's time; `onUpdate` runs inside each Update.
class TRecordingScreen : public TScreen {
public:
    // The log is held by reference, so the vector passed in must outlive the screen.
    TRecordingScreen(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}
    void Enter() override { log.push_back(name + " enter"); }
    void Leave() override { log.push_back(name + " leave"); }
    // Frames count from 1. Each entry stamps the manual clock's time since construction, so "at
    // 25" means one 25-unit wait has passed since this screen was built.
    void Update() override {
        ++frames;
        log.push_back(name + " update " + std::to_string(frames) + " at " +
                      std::to_string(pt::ClockNow() - start));
        if (onUpdate) onUpdate(frames);
    }
    // The 1×1 rectangle puts one Rect call in the draw log for each presented frame, which lets
    // the frame test count Rect, Flip, Cls triples.
    void Draw() override {
        log.push_back(name + " draw");
        DrawRect(0, 0, 1, 1);
    }

    std::string name;
    std::vector<std::string>& log;
    std::function<void(int)> onUpdate;
    int frames = 0;
    // The start time is taken when the screen is built, not when Run begins. Both screens in the
    // nested tests are built together, so their logged times share one origin: the inner screen's
    // first frame reads 25.
    std::int64_t start = pt::ClockNow();
};

class ScreenLoopTest : public BoardTest {
protected:
    std::vector<std::string> log;
};

// Setting `finished` in frame 3 still lets that frame draw, flip, clear and wait, so three full
// frames appear in the log.
TEST_F(ScreenLoopTest, FrameIsUpdateDrawFlipClsWaitAndFinishedEndsAfterThePresentedFrame) {
    TRecordingScreen screen("s", log);
    screen.onUpdate = [&](int frame) {
        if (frame == 3) screen.finished = 1;
    };
    screen.Run();
    EXPECT_EQ(log, (std::vector<std::string>{"s enter", "s update 1 at 0", "s draw", "s update 2 at 25",
                                             "s draw", "s update 3 at 50", "s draw", "s leave"}));
    // The frame that set `finished` was still presented; the last wait came after it.
    std::vector<pt::CallKind> kinds;
    for (const auto& call : pt::DrawLog()) kinds.push_back(call.kind);
    const std::vector<pt::CallKind> frame = {pt::CallKind::Rect, pt::CallKind::Flip, pt::CallKind::Cls};
    std::vector<pt::CallKind> expected;
    for (int i = 0; i < 3; ++i) expected.insert(expected.end(), frame.begin(), frame.end());
    EXPECT_EQ(kinds, expected);
    EXPECT_EQ(pt::DrawLog()[1].args, (std::vector<float>{0}));
    // The clock reads 3 × 25 = 75, so the wait also follows the frame that set `finished`.
    EXPECT_EQ(pt::ClockNow() - screen.start, 75);
}

TEST_F(ScreenLoopTest, CloseRequestEndsOnlyTheInnermostLoop) {
    TRecordingScreen outer("outer", log);
    TRecordingScreen inner("inner", log);
    outer.onUpdate = [&](int frame) {
        if (frame == 2) inner.Run();
        if (frame == 4) pt::RequestClose();
    };
    inner.onUpdate = [&](int frame) {
        // This close request ends the inner loop after its second frame. The outer loop carries on
        // until its own request in frame 4.
        if (frame == 2) pt::RequestClose();
    };
    outer.Run();
    EXPECT_EQ(outer.frames, 4);
    EXPECT_EQ(inner.frames, 2);
    // The outer frame goes on after the inner run; its timer ticked meanwhile, so it does not wait.
    EXPECT_EQ(log, (std::vector<std::string>{
                       "outer enter", "outer update 1 at 0", "outer draw", "outer update 2 at 25",
                       "inner enter", "inner update 1 at 25", "inner draw", "inner update 2 at 50",
                       "inner draw", "inner leave", "outer draw", "outer update 3 at 75", "outer draw",
                       "outer update 4 at 100", "outer draw", "outer leave"}));
}

TEST_F(ScreenLoopTest, CloseRequestInTheFrameThatFinishesIsUsedUpByThatLoop) {
    TRecordingScreen outer("outer", log);
    TRecordingScreen inner("inner", log);
    outer.onUpdate = [&](int frame) {
        if (frame == 1) inner.Run();
        if (frame == 3) outer.finished = 1;
    };
    inner.onUpdate = [&](int) {
        // Finishing and requesting close in the same frame: the inner loop consumes the request,
        // so the outer loop runs to frame 3 and AppTerminate reports 0 afterwards.
        inner.finished = 1;
        pt::RequestClose();
    };
    outer.Run();
    EXPECT_EQ(inner.frames, 1);
    EXPECT_EQ(outer.frames, 3);
    EXPECT_EQ(AppTerminate(), 0);
}

}  // namespace
