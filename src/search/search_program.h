#pragma once

namespace holdara::search {

// holdara-search: serves the desktop's search on the session bus until it
// has been idle for a minute (--idle-seconds).
int runSearchProgram(int argc, char** argv);

}  // namespace holdara::search
