// GameMain, quorvex's start-up, the image loading and the exit on broken data files.
#pragma once

#include <string>

#include "platform/image.h"
#include "platform/runtime.h"

namespace quorvex {

// Opens the window, loads the nine images, builds LabelPadding and runs the first screen; returns when
// that screen's loop ends. A missing or malformed data file ends the program through FailExit.
void GameMain();

// One picture file as a one-frame masked and filtered image, decoded through FreeImage.
// Throws TDataError naming the file when it is missing or does not decode.
platform::ImageRef LoadGameImage(const platform::String& path);

// Loads the nine program-wide images in their fixed order, re-cutting the tileset into three frames.
// Throws TDataError naming the file at fault.
void LoadGameImages();

// Everything the game sets up once after the window opens: the nine images, LabelPadding and the
// level table behind BuildLevel. Throws TDataError naming the file at fault.
void PrepareGame();

// Says on standard error what is wrong and ends the program with exit code 1.
[[noreturn]] void FailExit(const std::string& message);

}  // namespace quorvex
