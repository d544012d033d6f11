// İl Avı: reads the command line and runs the game.
#include <iostream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Run.h"
#include "platform/system/FileSizeLimit.h"

int main(int argc, char** argv) {
    ilavi::failWritesPastFileSizeLimit();
    // argv[0], the program's own name, is not an option and is left out.
    std::vector<std::string> args(argv + 1, argv + argc);
    ilavi::ParsedOptions parsed = ilavi::parseOptions(args, ilavi::processEnvironment);
    // Tested before help, so a command line that has both an error and a help request prints the
    // error and returns 2.
    if (!parsed.ok()) {
        std::cerr << "ilavi: " << parsed.error << " (see --help)\n";
        return 2;
    }
    if (parsed.options.help) {
        std::cout << ilavi::optionsHelp();
        return 0;
    }
    return ilavi::runGame(parsed.options, std::cerr);
}
