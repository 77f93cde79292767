#pragma once
// The hourglass cursor for as long as the object lives (loading, saving, long fills).

namespace tessaryn::platform {

class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

private:
    bool shown_ = false;
};

} // namespace tessaryn::platform
