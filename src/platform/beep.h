// The desktop's sounds.
#pragma once

namespace sorika {

class Beeper {
public:
    virtual ~Beeper() = default;
    // The information sound (MessageBeep(MB_ICONINFORMATION)); returns at
    // once, the sound plays on by itself.
    virtual void InformationBeep() = 0;
};

}  // namespace sorika
