// The clock's settings between the store and the window system: the
// defaults' screen width and system colours come from the platform's
// metrics, the saved place and size from the window's outer rectangle.
#pragma once

#include "app/clock.h"
#include "model/settings_store.h"

namespace sorika {

// The store's view of the window system, over SystemMetrics.
class MetricsSettingsEnvironment final : public SettingsEnvironment {
public:
    explicit MetricsSettingsEnvironment(const SystemMetrics& metrics) : metrics_(metrics) {}
    int PrimaryScreenWidth() const override { return metrics_.ScreenWidth(); }
    COLORREF SystemColour(SysColour index) const override { return metrics_.SystemColour(index); }

private:
    const SystemMetrics& metrics_;
};

// LoadSettings into clock.settings.  With no settings hive every default.
void LoadClockSettings(Clock& clock);
// SaveSettings of clock.settings with the window's current outer rectangle.
void SaveClockSettings(Clock& clock, const ClockWindow& window);

// The stored place and size as a window rectangle, saturating where the sum
// would not fit.
Rect OuterRect(const ClockSettings& settings);
std::int32_t ClampToInt32(std::int64_t value);

// The first-start place of a window `width` pixels wide: the top-right
// corner of the primary screen.
Point FirstStartPlace(std::int32_t width, const SystemMetrics& metrics);

// A stored place that lies wholly outside every screen (a monitor unplugged
// since) becomes the first-start place, keeping the stored size.
void KeepOnScreen(ClockSettings& settings, const SystemMetrics& metrics);
// The same for the running window when the screens change: a window left
// wholly outside every screen moves to the first-start place.
void KeepWindowOnScreen(ClockWindow& window, const SystemMetrics& metrics);

// A stored width or height below the smallest window (0 or negative from a
// damaged file, or a few pixels) becomes that smallest size: a window of no
// size is never shown, and would be saved again as it is.
void KeepUsableSize(ClockSettings& settings, const SystemMetrics& metrics);

}  // namespace sorika
