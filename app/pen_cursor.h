// The pen's mouse cursor: a pencil whose tip is the point that draws, drawn
// black around a white body so it stays legible on light and dark pictures.
#pragma once

#include <windows.h>

// Made once and kept for the life of the program (the system frees it with
// the process); null if the system refused it.
HCURSOR PenCursor();
