// palette8: the command-line tool; everything it does is in the palette8_cli library.
#include <cstdio>
#include <iostream>

#include "platform/files.h"
#include "programs/cli/cli.h"

int main(int argc, char** argv) {
    const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
    palette8_cli::Console console{std::cout, std::cerr, platform::isTerminal(stderr)};
    console.in = &std::cin;
    return palette8_cli::runCli(words, console);
}
