// The platform's colour chooser.
#pragma once

#include <optional>

#include "model/records.h"
#include "platform/dialogs.h"

namespace sorika {

class ColourChooser {
public:
    virtual ~ColourChooser() = default;

    // Runs modally over `owner`, which it belongs to, with `initial`
    // selected and the sixteen custom colours shown; what the user changes
    // of those is written back into `custom` at once, whatever the outcome.
    // The colour the user chose, or none when they cancelled (or the
    // chooser could not be shown).
    virtual std::optional<COLORREF> ChooseColour(DialogHost& owner, COLORREF initial,
                                                 COLORREF (&custom)[kCustomColourCount]) = 0;
};

}  // namespace sorika
