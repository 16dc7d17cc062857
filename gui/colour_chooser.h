#pragma once
// The host's colour dialog for a person: a QColorDialog at the place the command asks for,
// opening on the colour picked last, with the host's colour table as its basic colours. The
// host answers colour numbers, so the colour chosen becomes the number of the table's
// colour nearest to it (the same colour when it is one of the table's).
#include <cstdint>
#include <functional>
#include <optional>

#include "host/drawing/drawing.h"

class QColor;

namespace gui {

// The number of the table's colour nearest to `rgb` (0x00BBGGRR): an equal one first, else
// the least squared distance, the lowest number among equals.
int32_t nearest_colour(const host::Drawing& drawing, int32_t rgb);

// Shows the chooser at screen position (x, y); the number chosen, or nullopt when the person
// cancels.
std::optional<int32_t> choose_colour(const host::Drawing& drawing, int32_t x, int32_t y,
                                     int32_t last);

// Installs the chooser as the person's colour dialog of the drawing's host; `answered`
// hears each answer (nullopt: cancelled).
void install_colour_chooser(host::Drawing& drawing,
                            std::function<void(std::optional<int32_t>)> answered = {});

}  // namespace gui
