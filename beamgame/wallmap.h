// TWallMap: a level's grid of 32-pixel wall cells, its level file, wall tests and wall hits of beam segments.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace quorvex {

// Where a segment meets a wall edge. The surface angle is 180 for a cell's top edge, 0 bottom,
// 90 left and 270 right; value is the wall cell's value.
struct TWallHit {
    float x;
    float y;
    float surface;
    float value;
};

class TWallMap {
public:
    static constexpr int CellSize = 32;
    static constexpr std::uint8_t EmptyCell = 255;
    static constexpr std::uint8_t AbsorbingWall = 1;
    // Most cells a side that Load accepts: 32768 cells are 2^20 board pixels, far beyond any real map,
    // yet small enough that every pixel sum on the board (pan clamps, cell corners) fits an int many
    // times over and float board positions keep eighths of a pixel.
    static constexpr int MaxSide = 32768;

    virtual ~TWallMap() = default;

    // Reads "level/map" + level into the grid and returns the map. Throws TDataError, naming the file,
    // when the file is missing, announces a negative size or one above MaxSide, or is shorter than its
    // size fields say.
    virtual TWallMap& Load(int level);
    virtual void Update();
    // Every wall cell with its tileset frame at its board position (the caller sets the origin).
    virtual void Draw();
    virtual bool IsWall(float x, float y) const;
    // The first exposed wall edge the segment crosses, asking cells at samples one pixel apart from
    // its start while 0.75 * k < its length.
    virtual std::optional<TWallHit> TraceSegment(float x1, float y1, float x2, float y2) const;
    // Where the segment crosses an exposed edge of cell (cx, cy), tried top, bottom, left, right.
    virtual std::optional<TWallHit> HitCell(float x1, float y1, float x2, float y2, int cx, int cy) const;

    // Cell value at (cx, cy), which must lie in the grid. The bytes lie column by column, as in the file.
    std::uint8_t Cell(int cx, int cy) const { return cells[static_cast<size_t>(cx) * height + cy]; }
    bool InGrid(int cx, int cy) const { return cx >= 0 && cx < width && cy >= 0 && cy < height; }

private:
    // Whether any wall cell lies where TraceSegment's samples can fall; a shortcut for open board.
    bool AnyWallNear(float x1, float y1, float ux, float uy, float d) const;

public:
    std::vector<std::uint8_t> cells;  // [width, height], index cx * height + cy
    int width = 0;
    int height = 0;
    int originX = 0;  // window position of board pixel (0, 0)
    int originY = 0;
};

// floor(v / 32) as a cell index; values far outside any grid map to a cell outside every grid.
int CellIndex(float v);

}  // namespace quorvex
