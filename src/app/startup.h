// Start-up, main loop and shutdown of the program.
#pragma once

// Every module's own defaults (hooks, tables, palette, key queue, console colours). Can run
// again: tests call it before each case.
void InitFramework();

// The start-up sequence, the main menu loop and the shutdown; does not return.
void RunProgram();

// The framework start-up: graphics table, shading, window, view, splash, repaint hook.
void FrameworkStart();
// The program's names: manual, dialog extension, table text height, arrow-key mode.
void SetProgramNames();
