// The file version text of the running program's version resource (language 0411, code page 03A4),
// as the log banner and the version dialog show it; empty without one.
#pragma once

#include <string>

namespace karvo {

std::string ProgramFileVersion();

}  // namespace karvo
