/*
 * Holds the registered command handlers and falls back to a do-nothing NoCommand, so callers never
 * get a null reference.
 */
#include "control/command_seam.h"

namespace control {

namespace {

class NoCommand final : public CommandHandlers {
  public:
    void StartCommand(ZolOptCmd120&) override {}
    void HandleSelectEnd(int16_t, int32_t) override {}
    void HandleGCINEnd() override {}
    void HandleTransDrag() override {}
    void HandleFromDrawingEnd(int16_t) override {}
    void EndCommand() override {}
};

NoCommand g_no_command;
CommandHandlers* g_handlers = nullptr;

}  // namespace

CommandHandlers& command_handlers() {
    // Looked up on every call, so a later registration takes effect at the next lookup.
    return g_handlers ? *g_handlers : g_no_command;
}

void set_command_handlers(CommandHandlers* handlers) {
    g_handlers = handlers;
}

}  // namespace control
