#pragma once
// The pictures the program carries: button pictures and the program icon.

#include <QIcon>

// Registers the resources of the front-end library; safe to call more than once.
void LoadResources();
QIcon LandexIcon();
