// Opening the real window away from a desktop: no display at all, a display nobody serves, closed streams.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/testing.h"
#include "sdl_window.h"

namespace {

using namespace platform;

// Each case runs in a fresh process of its own: SDL's video starts once per process, and the cases
// change the environment and the descriptors of the process they run in.
class StartupDeathTest : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// As on a text console or over ssh without X: nothing names a display or a video driver.
void ForgetEveryDisplay() {
    for (const char* name :
         {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER"}) {
        unsetenv(name);
    }
}

void OpenRealWindow() {
    platform::testing::UseHeadless(false);
    Graphics(64, 48, 0, 60, 0);
}

// A display number with no server behind it.
std::string UnservedDisplay() {
    for (int n = 4321;; ++n) {
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
        if (access(socket.c_str(), F_OK) != 0) return ":" + std::to_string(n);
    }
}

bool IsDevNull(int fd) {
    struct stat open {
    }, null{};
    return fstat(fd, &open) == 0 && stat("/dev/null", &null) == 0 && S_ISCHR(open.st_mode) &&
           open.st_rdev == null.st_rdev;
}

TEST_F(StartupDeathTest, WithoutADisplayTheWindowFailsWithOneLineInsteadOfOpeningUnseen) {
    EXPECT_EXIT(
        {
            ForgetEveryDisplay();
            OpenRealWindow();
            // Reached only when a window opened after all (SDL's offscreen driver).
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(1),
        "^[^\n]*: cannot open a window: no display \\(DISPLAY is not set\\)\n$");
}

TEST_F(StartupDeathTest, ADisplayWithNoServerFailsTheSameWay) {
    const std::string display = UnservedDisplay();
    EXPECT_EXIT(
        {
            ForgetEveryDisplay();
            setenv("DISPLAY", display.c_str(), 1);
            OpenRealWindow();
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(1),
        "cannot open a window: no display \\(nothing answers at DISPLAY=" + display);
}

TEST_F(StartupDeathTest, OffscreenDriverStillServesWhoNamesIt) {
    EXPECT_EXIT(
        {
            ForgetEveryDisplay();
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            OpenRealWindow();
            std::_Exit(GraphicsWidth() == 64 ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(StartupDeathTest, ClosedStandardStreamsAreOnDevNullBeforeTheWindowOpens) {
    struct Case {
        const char* name;
        std::vector<int> closed;
    };
    const Case cases[] = {{"output", {1}}, {"error", {2}}, {"input", {0}}, {"all three", {0, 1, 2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(
            {
                for (int fd : c.closed) close(fd);
                setenv("SDL_VIDEODRIVER", "offscreen", 1);
                OpenRealWindow();
                int status = 0;
                for (int fd : c.closed) status |= IsDevNull(fd) ? 0 : 1 << fd;
                // Whatever opens next gets a descriptor of its own.
                const int next = open("/dev/null", O_RDONLY);
                if (next <= 2) status |= 8;
                std::_Exit(status);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

TEST(StandardStreams, OpenStreamsAreLeftAsTheyAre) {
    struct stat before {
    }, after{};
    ASSERT_EQ(fstat(2, &before), 0);
    detail::OpenClosedStandardStreams();
    ASSERT_EQ(fstat(2, &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_EQ(before.st_dev, after.st_dev);
}

}  // namespace
