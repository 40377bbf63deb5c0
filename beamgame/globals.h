// Program-wide state of quorvex: the nine images, label padding, the crossing point and the level-wide
// values.
#pragma once

#include <functional>

#include "platform/image.h"
#include "platform/runtime.h"

namespace quorvex {

class TPlayScreen;

// The nine pictures, loaded once by GameMain and never replaced.
extern platform::ImageRef TilesetImage;    // 3 frames of 32x32: floor, absorbing wall, reflecting wall
extern platform::ImageRef LightImage;      // handle in the middle
extern platform::ImageRef BlackHoleImage;  // handle in the middle
extern platform::ImageRef TargetImage;     // handle in the middle
extern platform::ImageRef PortalToolIcon;  // handle top-left; also marks the held portal tool
extern platform::ImageRef MirrorToolIcon;  // handle top-left; also marks the held mirror tool
extern platform::ImageRef MirrorImage;     // handle in the middle
extern platform::ImageRef PortalImage;     // handle in the middle
extern platform::ImageRef DiscoImage;      // handle in the middle

// 104 spaces appended to menu labels so their boxes reach past the window's right edge.
extern platform::String LabelPadding;

// Where the lines of the last SegmentsIntersect call cross; written before its strict test.
extern float IntersectX;
extern float IntersectY;

// Segments given to each new light (read only in TLight::Create); BuildLevel sets it back to 128.
extern int defaultBeamLength;
// Two portal ends join only while their cells' top-left corners lie less than this apart; back to 256 per
// level.
extern int portalMaxDistance;

// The level table's row for one level: creates the level's elements in order, appending each to
// game.elements right after its Create, and may change defaultBeamLength, portalMaxDistance and the
// tool bar's stocks. BuildLevel calls it after loading the wall map and setting the defaults, before its
// closing RetraceBeams. Empty means no row: the level has walls only.
using TLevelRow = std::function<void(TPlayScreen& game, int levelIndex)>;
extern TLevelRow PopulateLevel;

}  // namespace quorvex
