// Lets the test thread's windows work for a while: timers fire, posted messages arrive, windows paint.
#pragma once

namespace karvo::testing {

void PumpMessages(int milliseconds);

}  // namespace karvo::testing
