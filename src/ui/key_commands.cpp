// The key commands table and its do-nothing defaults.
#include "ui/key_commands.h"

KeyCommandTable KeyCommands;

void NoKeyCommand(unsigned char) {}
void NoCommand() {}

void InitKeyCommands() {
  KeyCommands = KeyCommandTable{
      .ViewKey = NoKeyCommand,
      .ViewExtendedKey = NoKeyCommand,
      .ZoomPanKey = NoKeyCommand,
      .GridStep = NoCommand,
  };
}
