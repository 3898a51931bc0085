#pragma once
#include <QStringList>

// The start-up steps that can be checked apart from the windows.

// Makes sure the working folder holds ClipArt/escudo.avi, asking at most twice; every answer
// is stored, right or wrong. False when it is still missing.
bool CompruebaCarpetaDeTrabajo();

// The whole start-up: refuse a second instance, find the working folder, read "-i:", make the
// working folder current, load the shared pictures, load the main window hidden, show the
// About window as the splash, start the big-number library; then run until the main window
// closes. Returns the program's exit code.
int Main(int argc, char** argv);
