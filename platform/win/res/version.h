// The version of both programs, as the version resources and the log banner show it.
#pragma once

#define KARVO_VERSION_BINARY 0, 10, 0, 0
#define KARVO_FILE_VERSION_TEXT "0.10.0"
