// The desktop's own tool for setting the date and the time.
#pragma once

namespace sorika {

class DateTimeSettings {
public:
    virtual ~DateTimeSettings() = default;
    // Starts the tool and returns at once: true when one started, false
    // when there is none that could be started.
    virtual bool Open() = 0;
};

}  // namespace sorika
