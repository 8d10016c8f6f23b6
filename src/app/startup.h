// Start-up, main loop and shutdown of the program.
#pragma once

// Every module's own defaults (hooks, tables, palette, key queue, console colours). Can run
// again: tests call it before each case.
void InitFramework();

// The start-up sequence, the main menu loop and the shutdown.
void RunProgram();
// Its three steps: start-up with the default inputs and the picture drawn, the main menu
// until it is left, the shutdown.
void StartProgram();
void RunMainMenu();
void StopProgram();

// The framework start-up: graphics table, shading, window, view, splash, repaint hook.
void FrameworkStart();
// The program's names: manual, dialog extension, table text height, arrow-key mode.
void SetProgramNames();
