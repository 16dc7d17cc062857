#pragma once
// The seam between the control and the command that runs inside it. The control's entry
// methods hand over to these handlers; the command module registers its implementation
// when the library loads. Without a registered command the handlers do nothing and the
// command ends at once.
#include <cstdint>

namespace control {

class ZolOptCmd120;

class CommandHandlers {
  public:
    virtual ~CommandHandlers() = default;
    // Runs the whole command with this control; returns when the command has ended.
    virtual void StartCommand(ZolOptCmd120& control) = 0;
    virtual void HandleSelectEnd(int16_t sw, int32_t nSelect) = 0;
    virtual void HandleGCINEnd() = 0;
    virtual void HandleTransDrag() = 0;
    virtual void HandleFromDrawingEnd(int16_t sw) = 0;
    // Ends the command: the control's HostExitCommand, then the command lets go of the
    // control and the shared record. A second call after the end is harmless.
    virtual void EndCommand() = 0;
};

// The registered command (never null: a do-nothing command until one registers).
CommandHandlers& command_handlers();
// Registers the command (not owned); nullptr restores the do-nothing command.
void set_command_handlers(CommandHandlers* handlers);

}  // namespace control
