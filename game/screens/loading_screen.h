#pragma once
// The loading scene's screen: a title, the progress bar and the busy ring over the backdrop.
#include "kit/scenes/lumo_loading_screen.h"

namespace screens {

// Builds the loading screen's canvas and its Lumo_LoadingScreen, bar and icon wired.
Quillmark::Lumora::Generic::Lumo_LoadingScreen* BuildLoadingScreen();

}  // namespace screens
