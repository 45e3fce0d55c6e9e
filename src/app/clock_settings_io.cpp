/*
 * Moves the settings record between the store and the window, and repairs a stored place or size
 * that cannot be used. The functions taking ClockSettings change only the record, while
 * KeepWindowOnScreen moves a live window; both take their new place from FirstStartPlace. Sums are
 * made in 64 bits and clamped, so extreme stored values do not overflow.
 */
#include "app/clock_settings_io.h"

#include <algorithm>
#include <limits>

namespace sorika {

std::int32_t ClampToInt32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

Rect OuterRect(const ClockSettings& s) {
    // With NowX 2147483647 and width 200 the sum 2147483847 clamps to 2147483647 instead of
    // wrapping to a negative edge.
    return {s.NowX, s.NowY, ClampToInt32(std::int64_t{s.NowX} + s.width),
            ClampToInt32(std::int64_t{s.NowY} + s.height)};
}

void LoadClockSettings(Clock& clock) {
    MetricsSettingsEnvironment environment(clock.platform.metrics);
    LoadSettings(clock.settings, *clock.platform.settings, environment);
}

void SaveClockSettings(Clock& clock, const ClockWindow& window) {
    SaveSettings(clock.settings, window.GetWindowRect(), *clock.platform.settings);
}

Point FirstStartPlace(std::int32_t width, const SystemMetrics& metrics) {
    // A negative width makes no window wider than nothing.
    return {ClampToInt32(std::int64_t{metrics.ScreenWidth()} - std::max(width, 0)), 0};
}

void KeepUsableSize(ClockSettings& settings, const SystemMetrics& metrics) {
    settings.width = std::max(settings.width, metrics.MinTrackWidth());
    settings.height = std::max(settings.height, metrics.MinTrackHeight());
}

void KeepOnScreen(ClockSettings& settings, const SystemMetrics& metrics) {
    // The stored size takes part in this test, so KeepUsableSize belongs before it.
    if (metrics.OnSomeScreen(OuterRect(settings))) return;
    const Point place = FirstStartPlace(settings.width, metrics);
    settings.NowX = place.x;
    settings.NowY = place.y;
}

void KeepWindowOnScreen(ClockWindow& window, const SystemMetrics& metrics) {
    const Rect now = window.GetWindowRect();
    if (metrics.OnSomeScreen(now)) return;
    const Point place = FirstStartPlace(now.Width(), metrics);
    window.MoveTo(place.x, place.y);
}

}  // namespace sorika
