// Fixture of the tool bar, tool and screen tests: a play screen on a small board driven frame by frame.
#pragma once

#include "board_fixture.h"
#include "hud.h"
#include "platform/platform.h"

namespace quorvex::test {

class HudTest : public BoardTest {
protected:
    // A play screen on `rows` whose level row makes what `row` makes, plus an unreachable target so
    // that a frame of the play screen never wins by accident.
    std::shared_ptr<TPlayScreen> Start(const std::vector<std::string>& rows, TLevelRow row = {}) {
        game = Play(rows, [row](TPlayScreen& g, int level) {
            if (row) row(g, level);
            AddTarget(g, -1000, -1000);
        });
        hud = game->hud;
        return game;
    }

    // A click (press and release) at window position (x, y), seen by the next frame.
    static void Click(int x, int y) {
        platform::testing::MoveMouse(x, y);
        platform::testing::PressMouse(platform::kMouseLeft);
        platform::testing::ReleaseMouse(platform::kMouseLeft);
    }

    // One frame of the tool bar alone.
    void HudFrame() { hud->Update(); }
    // One frame of the whole play screen: pan, elements, tool bar, win check.
    void GameFrame() { game->Update(); }

    template <class Kind>
    std::vector<std::shared_ptr<Kind>> All() {
        std::vector<std::shared_ptr<Kind>> found;
        for (const auto& element : game->elements) {
            if (auto kind = std::dynamic_pointer_cast<Kind>(element)) found.push_back(kind);
        }
        return found;
    }

    std::shared_ptr<TPlayScreen> game;
    std::shared_ptr<THud> hud;
};

}  // namespace quorvex::test
