// The user's locale as the status texts need it: the number separators and the short date and time
// formats of the system.
#pragma once

#include <string>

#include "platform/dos_time.h"
#include "platform/text/number_format.h"

namespace karvo::win {

NumberStyle SystemNumberStyle();
// The short date ("2026/12/13" under the Japanese locale); "yyyy/MM/dd" when the system refuses the date.
std::string SystemShortDate(const DateTimeParts& parts);
// The time ("12:00:00"); "HH:mm:ss" when the system refuses it.
std::string SystemTime(const DateTimeParts& parts);

}  // namespace karvo::win
