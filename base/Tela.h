#pragma once
// Where a window program draws. Qt aborts one that finds no display (a shell over ssh, a
// service); the module and the window tools decide before Qt does.

namespace pe::tela {

// A display named by the environment: X11's DISPLAY or Wayland's WAYLAND_DISPLAY.
bool telaNoAmbiente();

// For a window program's main(), before its application object. True when it may go on:
// there is a display, a platform was chosen (QT_QPA_PLATFORM, -platform), or only --help or
// --version was asked for, which is then answered off screen. Otherwise prints one line on
// standard error, naming `programa` and how to run without a display, and returns false.
bool prepararPlataforma(int argc, char** argv, const char* programa);

} // namespace pe::tela
