// Definitions of quorvex's program-wide state, with the values it has when the program starts.
#include "globals.h"

namespace quorvex {

platform::ImageRef TilesetImage;
platform::ImageRef LightImage;
platform::ImageRef BlackHoleImage;
platform::ImageRef TargetImage;
platform::ImageRef PortalToolIcon;
platform::ImageRef MirrorToolIcon;
platform::ImageRef MirrorImage;
platform::ImageRef PortalImage;
platform::ImageRef DiscoImage;

platform::String LabelPadding;

float IntersectX = 0;
float IntersectY = 0;

int defaultBeamLength = 128;
int portalMaxDistance = 256;

TLevelRow PopulateLevel;

}  // namespace quorvex
