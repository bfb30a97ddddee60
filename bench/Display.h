#pragma once
// The X display the window rows run on: one Xvfb server for the whole bench, so the window draws as it does
// on a desktop (the offscreen platform skips the drawing a user's window pays for).

#include <string>
#include <vector>

// The environment that sends a Qt program to the bench's Xvfb, started on first use and stopped at exit.
std::vector<std::string> XvfbEnvironment();
