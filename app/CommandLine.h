#pragma once
// The command line: an optional data folder, or a request for the usage or
// the version. Read before anything is shown or made, so that these answers
// need no display and write nothing.

#include <string>
#include <vector>

namespace app {

enum class TCommandAction {
    Run,     // start the program (on Folder, or the usual folder when it is empty)
    Help,    // print Text on the standard output, exit status 0
    Version, // likewise
    Refuse,  // print Text on the standard error, exit status 2
};

struct TCommandLine {
    TCommandAction Action = TCommandAction::Run;
    std::string Folder;
    std::string Text;
};

// The arguments after the program's name. "--help" or "-h" anywhere asks for
// the usage, "--version" for the version; any other argument beginning with
// "-" is refused, and so is a second folder (a name with blanks not quoted).
// defaultFolder is the data folder used when none is given, for the usage.
TCommandLine ReadCommandLine(const std::vector<std::string>& arguments, const std::string& defaultFolder);

} // namespace app
