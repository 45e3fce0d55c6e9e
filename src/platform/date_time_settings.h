// The desktop's own tool for setting the date and the time.
#pragma once

namespace sorika {

class DateTimeSettings {
public:
    virtual ~DateTimeSettings() = default;
    // Starts the tool and returns at once.  Nothing is reported when there
    // is none or it cannot be started.
    virtual void Open() = 0;
};

}  // namespace sorika
