// Splitting a sub-command's words into options and names.
#include "programs/cli/arguments.h"

namespace palette8_cli {

// The fallback stands in only for an option that wasn't given; "--name=" is stored as an empty
// value and returned as such.
std::string Arguments::value(const std::string& name, const std::string& fallback) const {
    const auto found = options.find(name);
    return found == options.end() ? fallback : found->second;
}

namespace {

// The result points into specs, so it is valid only while that vector is unchanged.
const OptionSpec* findSpec(const std::vector<OptionSpec>& specs, const std::string& name) {
    for (const OptionSpec& spec : specs) {
        if (name == spec.name) return &spec;
    }
    return nullptr;
}

// Every command takes --help (or -h); --output is the long form of -o.
const OptionSpec helpSpec{"--help", false};

// Runs before the lookup and the store, so has("-o") also finds "--output".
std::string canonicalName(const std::string& name) {
    if (name == "-h") return "--help";
    if (name == "--output") return "-o";
    return name;
}

}  // namespace

// Stops at the first fault with error set, so callers must check error before using the rest.
Arguments parseArguments(const std::vector<std::string>& words, const std::vector<OptionSpec>& specs) {
    Arguments args;
    bool namesOnly = false;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // An empty word or a lone "-" counts as a name.
        if (namesOnly || word.size() < 2 || word[0] != '-') {
            args.names.push_back(word);
            continue;
        }
        if (word == "--") {
            namesOnly = true;
            continue;
        }
        std::string name = word;
        std::string value;
        bool inlineValue = false;
        const size_t equals = word.find('=');
        // Only long options split, at the first equals sign: "--a=b=c" gives "b=c".
        if (word.rfind("--", 0) == 0 && equals != std::string::npos) {
            name = word.substr(0, equals);
            value = word.substr(equals + 1);
            inlineValue = true;
        }
        // Kept so that errors quote the spelling the user typed.
        const std::string given = name;
        name = canonicalName(name);
        const OptionSpec* spec = name == helpSpec.name ? &helpSpec : findSpec(specs, name);
        if (spec == nullptr) {
            args.error = "unknown option " + given;
            return args;
        }
        if (spec->takesValue && !inlineValue) {
            if (i + 1 >= words.size()) {
                args.error = "option " + given + " needs a value";
                return args;
            }
            // The next word is taken whatever it looks like: "-o --help" stores "--help" as the
            // value.
            value = words[++i];
        } else if (!spec->takesValue && inlineValue) {
            args.error = "option " + given + " takes no value";
            return args;
        }
        // A repeated option keeps its last value.
        args.options[name] = value;
    }
    return args;
}

}  // namespace palette8_cli
