#pragma once
// A call to an outside service (the text-message gateway) that waits for its
// answer while window messages keep running, so the screen repaints. While one
// is going, the windows that could start a second login or close the
// connections under the call refuse: the login window's OK and Cancel, the
// main window's close. Guards nest; the call runs until the outermost ends.
class BlockingCall
{
public:
    BlockingCall();
    ~BlockingCall();
    BlockingCall(const BlockingCall &) = delete;
    BlockingCall &operator=(const BlockingCall &) = delete;

    static bool running();
};
