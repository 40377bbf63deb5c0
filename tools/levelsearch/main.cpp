// levelsearch: checks a partial solution of a quorvex level and greedily adds mirrors and portal pairs.
//
// It builds the level through the game's own BuildLevel and level table from the compiled maps, applies
// the moves a player would make (wheel notches, stopping a disco ball, mirrors given as anchor and aim
// offset, portal pairs given as two cell faces) with the same calls the tool bar makes, and reports which
// targets are lit. With --search it then tries mirrors on every beam segment in 180 aim directions and
// portal pairs from every wall face a beam reaches, keeping the move that lights most targets (ties
// broken by how near the beams come to the unlit ones), until all are lit or the stock runs out. The
// moves found are printed in the form the solvability test records them.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "beam.h"
#include "disco.h"
#include "gamemain.h"
#include "geometry.h"
#include "globals.h"
#include "hud.h"
#include "leveltable.h"
#include "light.h"
#include "mirror.h"
#include "platform/platform.h"
#include "platform/testing.h"
#include "playscreen.h"
#include "portal.h"
#include "wallmap.h"

using namespace quorvex;
using namespace platform;

namespace {

struct Mirror {
    int x, y, dx, dy;  // anchor in board pixels; the mouse is dragged to anchor + (dx, dy)
};
struct Portal {
    int firstX, firstY, firstFacing;     // cell and facing of the first end (end B)
    int secondX, secondY, secondFacing;  // cell and facing of the second end (end A)
};
struct Moves {
    int wheel = 0;
    float stopSpin = -1;  // spin at which the first disco ball is stopped, or -1
    std::vector<Mirror> mirrors;
    std::vector<Portal> portals;
};

float MirrorAngle(const Mirror& m) {
    // What the mirror tool computes when the mouse is dragged from the anchor to anchor + (dx, dy).
    return AngleFrom(float(m.x), float(m.y), float(m.x + m.dx), float(m.y + m.dy));
}

std::shared_ptr<TPlayScreen> Build(int level, const Moves& moves) {
    auto game = std::make_shared<TPlayScreen>();
    game->levelIndex = level;
    game->Enter();
    for (const auto& e : game->elements) {
        if (auto ball = std::dynamic_pointer_cast<TDiscoBall>(e); ball && moves.stopSpin >= 0) {
            ball->spin = moves.stopSpin;
            ball->spinning = 0;
            break;
        }
    }
    if (moves.wheel != 0) {
        for (const auto& e : game->elements) {
            if (auto light = std::dynamic_pointer_cast<TLight>(e))
                light->SetAngle(light->GetAngle() + float(2 * moves.wheel));
        }
    }
    for (const Mirror& m : moves.mirrors) {
        game->elements.AddLast(
            std::make_shared<TMirror>()->Create(game.get(), float(m.x), float(m.y), MirrorAngle(m)));
    }
    for (const Portal& p : moves.portals) {
        game->elements.AddLast(std::make_shared<TPortalPair>()->Create(
            game.get(), float(p.secondX * 32), float(p.secondY * 32), p.secondFacing, float(p.firstX * 32),
            float(p.firstY * 32), float(p.firstFacing)));
    }
    game->RetraceBeams();
    return game;
}

template <class F>
void ForEachSegment(TPlayScreen& game, F&& f) {
    auto walk = [&](const std::shared_ptr<TBeamSegment>& first) {
        for (TBeamSegment* s = first.get(); s; s = s->next.get()) f(*s);
    };
    for (const auto& e : game.elements) {
        if (auto light = std::dynamic_pointer_cast<TLight>(e)) walk(light->beam);
        if (auto ball = std::dynamic_pointer_cast<TDiscoBall>(e)) {
            for (const auto& b : ball->beams) walk(b);
        }
    }
}

// Lit targets times a large weight, less the distances from each unlit target to the nearest segment start.
double Score(TPlayScreen& game, int* lit, int* targets) {
    std::vector<std::shared_ptr<TTarget>> all;
    for (const auto& e : game.elements) {
        if (auto t = std::dynamic_pointer_cast<TTarget>(e)) all.push_back(t);
    }
    int n = 0;
    double penalty = 0;
    for (const auto& t : all) {
        if (t->lit) {
            ++n;
            continue;
        }
        double best = 1e9;
        ForEachSegment(
            game, [&](TBeamSegment& s) { best = std::min(best, double(Distance(s.x, s.y, t->x, t->y))); });
        penalty += std::min(best, 2000.0);
    }
    if (lit) *lit = n;
    if (targets) *targets = int(all.size());
    return n * 100000.0 - penalty;
}

// The board's score with one more piece, which is taken out again afterwards.
// A light takes its next direction from its beam's first segment, which a piece near it may have turned,
// so each light's beam and angle are put back as well.
double Trial(TPlayScreen& game, const std::shared_ptr<TElement>& piece) {
    std::vector<std::tuple<std::shared_ptr<TLight>, std::shared_ptr<TBeamSegment>, float>> kept;
    for (const auto& e : game.elements) {
        if (auto light = std::dynamic_pointer_cast<TLight>(e))
            kept.emplace_back(light, light->beam, light->angle);
    }
    const auto link = game.elements.AddLast(piece);
    game.RetraceBeams();
    const double s = Score(game, nullptr, nullptr);
    link->Remove();
    for (auto& [light, beam, angle] : kept) {
        light->beam = beam;
        light->angle = angle;
    }
    return s;
}

void Print(const Moves& m) {
    std::printf("{%d, %.2f, {", m.wheel, m.stopSpin);
    for (size_t i = 0; i < m.mirrors.size(); ++i) {
        const Mirror& r = m.mirrors[i];
        std::printf("%s{%d, %d, %d, %d}", i ? ", " : "", r.x, r.y, r.dx, r.dy);
    }
    std::printf("}, {");
    for (size_t i = 0; i < m.portals.size(); ++i) {
        const Portal& p = m.portals[i];
        std::printf("%s{%d, %d, %d, %d, %d, %d}", i ? ", " : "", p.firstX, p.firstY, p.firstFacing, p.secondX,
                    p.secondY, p.secondFacing);
    }
    std::printf("}}\n");
}

// Aim offsets of about 120 px in 180 directions covering every mirror angle (a mirror is two-sided).
std::vector<std::pair<int, int>> AimOffsets() {
    std::vector<std::pair<int, int>> offsets;
    for (int a = 0; a < 180; ++a) {
        offsets.push_back({int(std::lround(120 * Cos(a))), int(std::lround(120 * Sin(a)))});
    }
    return offsets;
}

// Cell faces a portal end can sit on: a floor cell whose neighbour in the facing direction is a wall.
bool FaceUsable(const TWallMap& board, int cx, int cy, int facing) {
    if (!board.InGrid(cx, cy) || board.Cell(cx, cy) != TWallMap::EmptyCell) return false;
    const int nx = cx + (facing == 0 ? 1 : facing == 180 ? -1 : 0);
    const int ny = cy + (facing == 90 ? 1 : facing == 270 ? -1 : 0);
    return board.InGrid(nx, ny) && board.Cell(nx, ny) != TWallMap::EmptyCell;
}

// Adds the best mirror or portal pair again and again until every target is lit or nothing helps.
bool Greedy(int level, Moves& moves, bool portals) {
    int lit = 0;
    int targets = 0;
    auto game = Build(level, moves);
    double score = Score(*game, &lit, &targets);
    const auto offsets = AimOffsets();
    const TLevelTableRow& row = LevelTable()[size_t(level)];
    while (lit < targets) {
        Moves best = moves;
        double bestScore = score;
        if (int(moves.mirrors.size()) < row.mirrorStock) {
            std::vector<std::pair<int, int>> spots;
            ForEachSegment(*game, [&](TBeamSegment& s) {
                spots.push_back({int(std::lround(s.x)), int(std::lround(s.y))});
                spots.push_back({int(std::lround((s.x + s.endX) / 2)), int(std::lround((s.y + s.endY) / 2))});
            });
            // A mirror on a light's first segment turns the light itself for every later retrace, so that
            // board would not stay as found; such spots are left out.
            std::erase_if(spots, [&](const std::pair<int, int>& p) {
                for (const auto& e : game->elements) {
                    if (std::dynamic_pointer_cast<TLight>(e) &&
                        Distance(float(p.first), float(p.second), e->x, e->y) < 40) {
                        return true;
                    }
                }
                return false;
            });
            for (auto [x, y] : spots) {
                for (auto [dx, dy] : offsets) {
                    const Mirror m{x, y, dx, dy};
                    const double s = Trial(*game, std::make_shared<TMirror>()->Create(
                                                      game.get(), float(x), float(y), MirrorAngle(m)));
                    if (s > bestScore + 1e-6) {
                        bestScore = s;
                        best = moves;
                        best.mirrors.push_back(m);
                    }
                }
            }
        }
        if (portals && int(moves.portals.size()) < row.portalStock) {
            // First ends: faces that a beam segment comes within a cell of; second ends: every face in reach.
            const TWallMap& board = *game->board;
            std::vector<std::array<int, 3>> firsts;
            ForEachSegment(*game, [&](TBeamSegment& s) {
                const int cx = CellIndex(s.x), cy = CellIndex(s.y);
                for (int f : {0, 90, 180, 270}) {
                    if (FaceUsable(board, cx, cy, f)) firsts.push_back({cx, cy, f});
                }
            });
            std::sort(firsts.begin(), firsts.end());
            firsts.erase(std::unique(firsts.begin(), firsts.end()), firsts.end());
            for (const auto& a : firsts) {
                for (int cx = a[0] - 8; cx <= a[0] + 8; ++cx) {
                    for (int cy = a[1] - 8; cy <= a[1] + 8; ++cy) {
                        if (!(Distance(float(a[0] * 32), float(a[1] * 32), float(cx * 32), float(cy * 32)) <
                              float(row.portalMaxDistance))) {
                            continue;
                        }
                        for (int f : {0, 90, 180, 270}) {
                            if (!FaceUsable(board, cx, cy, f)) continue;
                            const double s =
                                Trial(*game, std::make_shared<TPortalPair>()->Create(
                                                 game.get(), float(cx * 32), float(cy * 32), f,
                                                 float(a[0] * 32), float(a[1] * 32), float(a[2])));
                            if (s > bestScore + 1e-6) {
                                bestScore = s;
                                best = moves;
                                best.portals.push_back({a[0], a[1], a[2], cx, cy, f});
                            }
                        }
                    }
                }
            }
        }
        if (bestScore <= score + 1e-6) {
            std::printf("no further move improves the board\n");
            break;
        }
        moves = best;
        game = Build(level, moves);
        score = Score(*game, &lit, &targets);
        std::printf("-> %d of %d lit: ", lit, targets);
        Print(moves);
        std::fflush(stdout);
    }
    return lit == targets;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: levelsearch DATA_DIR LEVEL [--wheel Z] [--stop-spin S] [--mirror X,Y,DX,DY]...\n"
                 "                   [--portal CX,CY,F,CX2,CY2,F2]... [--search] [--portals] [--wheel-range "
                 "A:B:STEP]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    const std::filesystem::path dataDir = argv[1];
    const int level = std::atoi(argv[2]);
    Moves moves;
    bool search = false;
    bool portals = false;
    std::string shot;
    int shotX = 0, shotY = 0;
    int wheelFrom = 0, wheelTo = 0, wheelStep = 0;
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : ""; };
        if (arg == "--wheel") {
            moves.wheel = std::atoi(next());
        } else if (arg == "--stop-spin") {
            moves.stopSpin = float(std::atof(next()));
        } else if (arg == "--mirror") {
            Mirror m{};
            if (std::sscanf(next(), "%d,%d,%d,%d", &m.x, &m.y, &m.dx, &m.dy) != 4) return Usage();
            moves.mirrors.push_back(m);
        } else if (arg == "--portal") {
            Portal p{};
            if (std::sscanf(next(), "%d,%d,%d,%d,%d,%d", &p.firstX, &p.firstY, &p.firstFacing, &p.secondX,
                            &p.secondY, &p.secondFacing) != 6) {
                return Usage();
            }
            moves.portals.push_back(p);
        } else if (arg == "--wheel-range") {
            if (std::sscanf(next(), "%d:%d:%d", &wheelFrom, &wheelTo, &wheelStep) != 3 || wheelStep <= 0)
                return Usage();
            search = true;
        } else if (arg == "--shot") {
            shot = next();
        } else if (arg == "--origin") {
            if (std::sscanf(next(), "%d,%d", &shotX, &shotY) != 2) return Usage();
        } else if (arg == "--search") {
            search = true;
        } else if (arg == "--portals") {
            portals = true;
        } else {
            return Usage();
        }
    }

    // A picture needs the real renderer (SDL_VIDEODRIVER=offscreen works without a display).
    testing::UseHeadless(shot.empty());
    std::error_code error;
    std::filesystem::current_path(dataDir, error);
    if (error) {
        std::fprintf(stderr, "levelsearch: cannot enter %s\n", dataDir.c_str());
        return 1;
    }
    Graphics(800, 600, 0, 60, 0);
    SetBlend(3);
    for (int i = 0; i < 26; ++i) LabelPadding += u"    ";
    PopulateLevel = ApplyLevelRow;

    int lit = 0;
    int targets = 0;
    auto game = Build(level, moves);
    Score(*game, &lit, &targets);
    std::printf("level %d: %d of %d targets lit; mirrors %d of %d, portals %d of %d\n", level, lit, targets,
                int(moves.mirrors.size()), LevelTable()[size_t(level)].mirrorStock, int(moves.portals.size()),
                LevelTable()[size_t(level)].portalStock);
    if (!shot.empty()) {
        LoadGameImages();
        game = Build(level, moves);
        game->board->originX = shotX;
        game->board->originY = shotY;
        game->Draw();
        if (!testing::SavePixmapPng(GrabBackBuffer(), shot))
            std::fprintf(stderr, "levelsearch: cannot write %s\n", shot.c_str());
    }
    if (!search) {
        Print(moves);
        return lit == targets ? 0 : 3;
    }

    if (wheelStep == 0) {
        const bool solved = Greedy(level, moves, portals);
        Print(moves);
        return solved ? 0 : 3;
    }
    // Each wheel setting in turn, the pieces searched afresh for each.
    for (int wheel = wheelFrom; wheel <= wheelTo; wheel += wheelStep) {
        Moves trial = moves;
        trial.wheel = wheel;
        std::printf("wheel %d\n", wheel);
        if (Greedy(level, trial, portals)) {
            Print(trial);
            return 0;
        }
    }
    return 3;
}
