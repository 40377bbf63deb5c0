// The wall map: loading the level file, drawing walls and finding where beam segments hit them.
#include "wallmap.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "dataerror.h"
#include "geometry.h"
#include "globals.h"
#include "platform/graphics.h"
#include "platform/stream.h"

using namespace platform;

namespace quorvex {

int CellIndex(float v) {
    const float q = v / TWallMap::CellSize;  // exact: a power of two
    // Keeps the int conversion defined for NaN and huge positions; no grid reaches that far.
    if (!(q > -1e9f && q < 1e9f)) return INT_MIN;
    // Truncation, then one down for negative fractions: floor without a library call, since every
    // beam segment asks for about 22 cells.
    int cell = static_cast<int>(q);
    if (static_cast<float>(cell) > q) --cell;
    return cell;
}

TWallMap& TWallMap::Load(int level) {
    const String path = u"level/map" + ToText(level);
    const std::string name = ToSystemPath(path);
    const StreamRef stream = ReadFile(path);
    if (!stream) throw TDataError(name + ": level file is missing or cannot be opened");
    auto fail = [&](const std::string& why) {
        CloseStream(stream);
        throw TDataError(name + ": " + why);
    };
    const long size = StreamSize(stream);
    if (size < 8) fail("level file is shorter than its 8-byte size header");
    const std::int32_t w = ReadInt(stream);
    const std::int32_t h = ReadInt(stream);
    if (w < 0 || h < 0) {
        fail("level file announces a negative size (" + std::to_string(w) + " x " + std::to_string(h) + ")");
    }
    // A grid without cells is loaded as an empty board (below), whatever its other side announces.
    if (w != 0 && h != 0 && (w > MaxSide || h > MaxSide)) {
        fail("level file announces a map too large (" + std::to_string(w) + " x " + std::to_string(h) +
             " cells; at most " + std::to_string(MaxSide) + " a side)");
    }
    const long long needed = 8 + static_cast<long long>(w) * h;
    if (needed > size) {
        fail("level file is shorter than its size fields announce (" + std::to_string(w) + " x " +
             std::to_string(h) + " cells need " + std::to_string(needed) + " bytes, the file has " +
             std::to_string(size) + ")");
    }
    // A grid with no cells is an empty board on both axes, so that no loop over one axis runs
    // through billions of columns of nothing.
    width = (w == 0 || h == 0) ? 0 : w;
    height = (w == 0 || h == 0) ? 0 : h;
    cells.assign(static_cast<size_t>(width) * height, EmptyCell);
    // The file holds the grid column by column, the order of cells[] itself.
    for (std::uint8_t& cell : cells) {
        // Byte 0 is an empty cell: the value is the byte minus 1, kept to 8 bits.
        cell = static_cast<std::uint8_t>(ReadByte(stream) - 1);
    }
    CloseStream(stream);
    return *this;
}

void TWallMap::Update() {}

void TWallMap::Draw() {
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            if (IsWall(float(x * CellSize), float(y * CellSize))) {
                DrawImage(TilesetImage, float(x * CellSize), float(y * CellSize),
                          Cell(x, y) == AbsorbingWall ? 1 : 2);
            }
        }
    }
}

bool TWallMap::IsWall(float x, float y) const {
    const int cx = CellIndex(x);
    const int cy = CellIndex(y);
    if (InGrid(cx, cy)) return Cell(cx, cy) != EmptyCell;
    return false;
}

bool TWallMap::AnyWallNear(float x1, float y1, float ux, float uy, float d) const {
    // The samples run from the start to about (samples - 1) px along the segment; a little margin
    // covers the rounding of their running sum. HitCell answers empty, and computes nothing, for every
    // empty cell and every cell outside the grid, so when the box round the samples holds no wall
    // cell, sampling cannot find anything.
    const float samples = std::ceil(d / 0.75f);
    const float lastX = x1 + (samples - 1) * ux;
    const float lastY = y1 + (samples - 1) * uy;
    constexpr float margin = 0.01f;
    const int left = CellIndex(std::min(x1, lastX) - margin);
    const int right = CellIndex(std::max(x1, lastX) + margin);
    const int top = CellIndex(std::min(y1, lastY) - margin);
    const int bottom = CellIndex(std::max(y1, lastY) + margin);
    if (left == INT_MIN || right == INT_MIN || top == INT_MIN || bottom == INT_MIN) return true;
    for (int cx = std::max(left, 0); cx <= std::min(right, width - 1); ++cx) {
        for (int cy = std::max(top, 0); cy <= std::min(bottom, height - 1); ++cy) {
            if (Cell(cx, cy) != EmptyCell) return true;
        }
    }
    return false;
}

std::optional<TWallHit> TWallMap::TraceSegment(float x1, float y1, float x2, float y2) const {
    const float d = Distance(x1, y1, x2, y2);
    // No length, or none that float positions can walk along.
    if (!(d > 0) || !std::isfinite(d)) return std::nullopt;
    const float ux = (x2 - x1) / d;
    const float uy = (y2 - y1) / d;
    if (!AnyWallNear(x1, y1, ux, uy, d)) return std::nullopt;
    float px = x1;
    float py = y1;
    const float right = float(width * CellSize);
    const float bottom = float(height * CellSize);
    // The samples lie one pixel apart but are counted 0.75 each, so they reach a third past the end.
    // A sample in the cell just asked would get the same answer again, so that cell is not asked twice.
    int lastX = INT_MIN;
    int lastY = INT_MIN;
    for (std::int64_t k = 0; 0.75 * double(k) < d; ++k) {
        const int cx = CellIndex(px);
        const int cy = CellIndex(py);
        if (cx != lastX || cy != lastY) {
            if (auto hit = HitCell(x1, y1, x2, y2, cx, cy)) return hit;
            lastX = cx;
            lastY = cy;
        }
        // Off the grid on one axis and not coming back (moving away, or too far out for a step to
        // move it), or not moving at all: no later sample can give another answer. Keeps very long
        // segments from sampling for ever.
        const bool xGone = (px < 0 && !(px + ux > px)) || (px >= right && !(px + ux < px));
        const bool yGone = (py < 0 && !(py + uy > py)) || (py >= bottom && !(py + uy < py));
        const bool stuck = px + ux == px && py + uy == py;
        if (xGone || yGone || stuck) break;
        px += ux;
        py += uy;
    }
    return std::nullopt;
}

std::optional<TWallHit> TWallMap::HitCell(float x1, float y1, float x2, float y2, int cx, int cy) const {
    if (!InGrid(cx, cy) || Cell(cx, cy) == EmptyCell) return std::nullopt;
    if (!IsWall(x1, y1) && !IsWall(x2, y2)) return std::nullopt;
    const float left = float(cx * CellSize);
    const float top = float(cy * CellSize);
    const float right = left + CellSize;
    const float bottom = top + CellSize;
    const float value = Cell(cx, cy);
    // Only edges whose neighbour is an empty cell of the grid; strict at both ends of each edge.
    if (cy > 0 && Cell(cx, cy - 1) == EmptyCell && SegmentsIntersect(x1, y1, x2, y2, left, top, right, top)) {
        return TWallHit{IntersectX, IntersectY, 180, value};
    }
    if (cy < height - 1 && Cell(cx, cy + 1) == EmptyCell &&
        SegmentsIntersect(x1, y1, x2, y2, left, bottom, right, bottom)) {
        return TWallHit{IntersectX, IntersectY, 0, value};
    }
    if (cx > 0 && Cell(cx - 1, cy) == EmptyCell &&
        SegmentsIntersect(x1, y1, x2, y2, left, top, left, bottom)) {
        return TWallHit{IntersectX, IntersectY, 90, value};
    }
    if (cx < width - 1 && Cell(cx + 1, cy) == EmptyCell &&
        SegmentsIntersect(x1, y1, x2, y2, right, top, right, bottom)) {
        return TWallHit{IntersectX, IntersectY, 270, value};
    }
    return std::nullopt;
}

}  // namespace quorvex
