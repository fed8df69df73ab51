// lumora: shows the picture named on the command line.
#include "programs/viewer/viewer.h"

int main(int argc, char** argv) {
    const std::string commandLine = lumora::joinArguments(argc, argv);
    return lumora::runViewer(commandLine.c_str());
}
