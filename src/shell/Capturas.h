#pragma once
#include <QString>

class FormPrincipal;

// Renders the About window, the main window with its menu and every lesson window to PNG
// files in a folder (the screenshots script runs the program this way). Returns the exit code.
int HazCapturas(FormPrincipal& principal, const QString& carpeta);
