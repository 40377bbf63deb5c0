// Everything a game may call, in one include.
#pragma once

#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/runtime.h"
#include "platform/stream.h"
#include "platform/timer.h"
