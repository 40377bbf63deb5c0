// Tests of the polled input state: pending presses, clearing on read, flushing, typed characters and WaitKey.
#include <gtest/gtest.h>

#include <vector>

#include "internal.h"
#include "platform/input.h"
#include "platform/testing.h"

namespace platform {
namespace {

using namespace platform::testing;

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { ResetInput(); }
    void TearDown() override {
        OnSleep({});
        UseManualClock(false);
        ResetInput();
    }

    static void Tap(int key) {
        PressKey(key);
        ReleaseKey(key);
    }
};

TEST_F(InputTest, KeyPressesStayPendingUntilRead) {
    Tap(kKeyA);
    Tap(kKeyA);
    EXPECT_EQ(KeyHit(kKeyEscape), 0);  // reading another key leaves them
    EXPECT_EQ(KeyDown(kKeyA), 0);
    Tap(kKeyA);
    EXPECT_EQ(KeyHit(kKeyA), 3);
    EXPECT_EQ(KeyHit(kKeyA), 0);
}

TEST_F(InputTest, KeyDownFollowsTheHeldState) {
    PressKey(kKeyLeft);
    EXPECT_EQ(KeyDown(kKeyLeft), 1);
    EXPECT_EQ(KeyHit(kKeyLeft), 1);
    EXPECT_EQ(KeyDown(kKeyLeft), 1);  // reading the hit does not release the key
    ReleaseKey(kKeyLeft);
    EXPECT_EQ(KeyDown(kKeyLeft), 0);
}

// Auto-repeat arrives as further key-downs of a held key; none of them is a press.
void QueueRepeat(int key) {
    detail::InputEvent event{detail::InputEvent::Type::KeyDown, key};
    event.repeat = true;
    detail::QueueEvent(event);
}

TEST_F(InputTest, AutoRepeatKeepsTheKeyHeldWithoutNewHits) {
    PressKey(kKeyRight);
    for (int i = 0; i < 5; ++i) QueueRepeat(kKeyRight);
    EXPECT_EQ(KeyHit(kKeyRight), 1);
    EXPECT_EQ(KeyDown(kKeyRight), 1);
    QueueRepeat(kKeyRight);
    EXPECT_EQ(KeyHit(kKeyRight), 0);
    ReleaseKey(kKeyRight);
    EXPECT_EQ(KeyDown(kKeyRight), 0);

    // A repeat whose first press was flushed away still holds the key, yet is no hit.
    PressKey(kKeyUp);
    FlushKeys();
    QueueRepeat(kKeyUp);
    EXPECT_EQ(KeyDown(kKeyUp), 1);
    EXPECT_EQ(KeyHit(kKeyUp), 0);
}

TEST_F(InputTest, CodesOutsideOneTo255AreIgnored) {
    for (int code : {0, -1, 256, 1000}) {
        PressKey(code);
        EXPECT_EQ(KeyHit(code), 0) << code;
        EXPECT_EQ(KeyDown(code), 0) << code;
    }
    PressKey(255);
    PressKey(1);
    EXPECT_EQ(KeyHit(255), 1);
    EXPECT_EQ(KeyHit(1), 1);
}

TEST_F(InputTest, FlushKeysClearsKeysAndCharactersButNotTheCloseRequest) {
    PressKey(kKeySpace);
    Tap(kKeyEnter);
    TypeChar('x');
    RequestClose();
    PressMouse(kMouseLeft);
    FlushKeys();
    EXPECT_EQ(KeyHit(kKeySpace), 0);
    EXPECT_EQ(KeyDown(kKeySpace), 0);
    EXPECT_EQ(KeyHit(kKeyEnter), 0);
    EXPECT_EQ(GetChar(), 0);
    EXPECT_EQ(MouseHit(kMouseLeft), 1);  // the mouse is not the keyboard
    EXPECT_EQ(AppTerminate(), 1);
}

TEST_F(InputTest, GetCharGivesOneCharacterPerCallInOrder) {
    for (int c : {int{'a'}, int{'B'}, 0xE4, int{' '}}) TypeChar(c);
    std::vector<int> got;
    for (int i = 0; i < 5; ++i) got.push_back(GetChar());
    EXPECT_EQ(got, (std::vector<int>{'a', 'B', 0xE4, ' ', 0}));
}

TEST_F(InputTest, MouseHitsCountUntilReadAndFlushMouseClearsThemButNotHeldButtons) {
    PressMouse(kMouseLeft);
    ReleaseMouse(kMouseLeft);
    PressMouse(kMouseLeft);
    PressMouse(kMouseRight);
    EXPECT_EQ(MouseDown(kMouseLeft), 1);
    EXPECT_EQ(MouseHit(kMouseLeft), 2);
    EXPECT_EQ(MouseHit(kMouseLeft), 0);
    MoveMouse(120, 45);
    TurnWheel(2);
    FlushMouse();
    EXPECT_EQ(MouseHit(kMouseRight), 0);
    EXPECT_EQ(MouseDown(kMouseLeft), 1);  // buttons still held stay held
    EXPECT_EQ(MouseDown(kMouseRight), 1);
    EXPECT_EQ(MouseZSpeed(), 0);
    EXPECT_EQ(MouseX(), 120);  // the pointer stays where it is
    EXPECT_EQ(MouseY(), 45);
    EXPECT_EQ(MouseZ(), 2);
}

TEST_F(InputTest, MouseZSpeedGivesNotchesSinceItsPreviousCall) {
    struct Step {
        std::vector<int> turns;
        int speed;
        int z;
    };
    const Step steps[] = {{{1}, 1, 1}, {{1, 1, -3}, -1, 0}, {{}, 0, 0}, {{-2}, -2, -2}, {{5, -5}, 0, -2}};
    for (const Step& step : steps) {
        for (int notches : step.turns) TurnWheel(notches);
        EXPECT_EQ(MouseZSpeed(), step.speed);
        EXPECT_EQ(MouseZ(), step.z);
    }
}

TEST_F(InputTest, AppTerminateReportsTheCloseRequestOnce) {
    EXPECT_EQ(AppTerminate(), 0);
    RequestClose();
    RequestClose();  // two requests before a read are one pending request
    EXPECT_EQ(AppTerminate(), 1);
    EXPECT_EQ(AppTerminate(), 0);
}

TEST_F(InputTest, ResetInputForgetsEverything) {
    PressKey(kKeyA);
    TypeChar('a');
    PressMouse(kMouseLeft);
    MoveMouse(3, 4);
    TurnWheel(1);
    RequestClose();
    ResetInput();
    EXPECT_EQ(KeyHit(kKeyA), 0);
    EXPECT_EQ(KeyDown(kKeyA), 0);
    EXPECT_EQ(GetChar(), 0);
    EXPECT_EQ(MouseHit(kMouseLeft), 0);
    EXPECT_EQ(MouseX(), 0);
    EXPECT_EQ(MouseY(), 0);
    EXPECT_EQ(MouseZ(), 0);
    EXPECT_EQ(MouseZSpeed(), 0);
    EXPECT_EQ(AppTerminate(), 0);
}

// WaitKey blocks on the manual clock; the sleep hook plays the user.
TEST_F(InputTest, WaitKeyForgetsEarlierPressesAndReturnsTheLowestHitCode) {
    UseManualClock(true);
    Tap(kKeyA);  // pressed before the wait: discarded
    int sleeps = 0;
    OnSleep([&sleeps](std::int64_t) {
        if (++sleeps == 3) {
            Tap(kKeyRight);
            Tap(kKeyEnter);
            Tap(200);
        }
    });
    EXPECT_EQ(WaitKey(), kKeyEnter);
    EXPECT_EQ(sleeps, 3);
    EXPECT_GT(ClockNow(), 0);
    // The presses that ended the wait are used up.
    EXPECT_EQ(KeyHit(kKeyEnter), 0);
    EXPECT_EQ(KeyHit(kKeyRight), 0);
    EXPECT_EQ(KeyHit(kKeyA), 0);
}

TEST_F(InputTest, WaitKeyIgnoresTheCloseRequestAndOtherEvents) {
    UseManualClock(true);
    int sleeps = 0;
    OnSleep([&sleeps](std::int64_t) {
        ++sleeps;
        if (sleeps == 1) RequestClose();
        if (sleeps == 2) {
            PressMouse(kMouseLeft);
            TypeChar('q');
            PressKey(0);
            PressKey(300);
        }
        if (sleeps == 4) PressKey(kKeyEscape);
    });
    EXPECT_EQ(WaitKey(), kKeyEscape);
    EXPECT_EQ(sleeps, 4);
    EXPECT_EQ(AppTerminate(), 1);  // still pending for the program's loop
    EXPECT_EQ(MouseHit(kMouseLeft), 1);
}

TEST_F(InputTest, WaitKeyIsNotEndedByAutoRepeat) {
    UseManualClock(true);
    int sleeps = 0;
    OnSleep([&sleeps](std::int64_t) {
        ++sleeps;
        if (sleeps <= 3) QueueRepeat(kKeySpace);  // a key held since before the wait
        if (sleeps == 4) PressKey(kKeyA);
    });
    EXPECT_EQ(WaitKey(), kKeyA);
    EXPECT_EQ(sleeps, 4);
}

TEST_F(InputTest, WaitKeyClearsHeldKeysAndWaitsForANewPress) {
    // A key already held is not a new hit: only a press after the clearing counts.
    UseManualClock(true);
    PressKey(kKeySpace);
    int sleeps = 0;
    OnSleep([&sleeps](std::int64_t) {
        if (++sleeps == 1) PressKey(kKeyBackspace);
    });
    EXPECT_EQ(WaitKey(), kKeyBackspace);
    EXPECT_EQ(KeyDown(kKeySpace), 0);  // WaitKey cleared the held state too
}

}  // namespace
}  // namespace platform
