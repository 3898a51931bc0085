#pragma once

// Lets pending window events run (clicks, timers, repainting), at most every few milliseconds
// so that a loop of millions of steps is not slowed by it. Safe without an application object.
void DoEvents();

// Serves the window events for ms milliseconds (the screenshot and tour modes let windows lay
// themselves out and their loops run meanwhile).
void EsperaConEventos(int ms);
