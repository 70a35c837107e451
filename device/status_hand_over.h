// The control panel's side of the camera exchange's status hand-over: the
// exchange calls it when a status word has changed, from whichever thread
// runs the exchange.
#pragma once

// The panel reads status1 or status2 from ViewerApp, and lastStatus1 and
// lastStatus2 still hold what it was last given, so it can tell which groups
// changed.
class StatusHandOver {
public:
    virtual ~StatusHandOver() = default;
    virtual void UpdateStatus1() = 0;
    virtual void UpdateStatus2() = 0;
    // The second status-2 update, made only while live video runs.
    virtual void UpdateStatus2Live() = 0;
};
