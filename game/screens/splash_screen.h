#pragma once
// The splash scene's screen: the brand logo on the backdrop, with the game's name under it.
#include "kit/scenes/lumo_splash_screen.h"

namespace screens {

// Builds the splash screen's canvas and its Lumo_SplashScreen, logo wired.
Quillmark::Lumora::Generic::Lumo_SplashScreen* BuildSplashScreen();

}  // namespace screens
