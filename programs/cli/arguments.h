// The command line of one sub-command: its options and the names between them.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace palette8_cli {

struct OptionSpec {
    const char* name;  // "--colours", "-o"
    bool takesValue;
};

// Options may come anywhere among the names, as "--name value" or "--name=value";
// "--" makes everything after it a name. Every command takes --help (or -h),
// stored as "--help"; --output is stored as "-o" where a command takes -o.
struct Arguments {
    std::vector<std::string> names;
    std::map<std::string, std::string> options;  // by spec name; "" for a flag
    std::string error;                           // the usage fault, empty when none

    bool has(const std::string& name) const { return options.count(name) != 0; }
    std::string value(const std::string& name, const std::string& fallback = "") const;
};

Arguments parseArguments(const std::vector<std::string>& words, const std::vector<OptionSpec>& specs);

}  // namespace palette8_cli
