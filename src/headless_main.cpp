// zel-headless: the program logic on the scripted platform, for tests and for checking
// the program from outside.
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "app/run.h"
#include "core/program.h"
#include "platform/headless_platform.h"

namespace {

int usage() {
    std::cerr << "usage: zel-headless [--keys TEXT] [--timer SECONDS] [--answer yes|no] "
                 "[--screens FILE]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string keys, screens;
    double timer = 0;
    bool answerYes = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return usage();
        const std::string value = argv[++i];
        if (arg == "--keys") {
            keys = value;
        } else if (arg == "--timer") {
            char* end = nullptr;
            timer = std::strtod(value.c_str(), &end);
            if (value.empty() || *end != '\0' || timer < 0) return usage();
        } else if (arg == "--answer") {
            if (value == "yes")
                answerYes = true;
            else if (value == "no")
                answerYes = false;
            else
                return usage();
        } else if (arg == "--screens") {
            screens = value;
        } else {
            return usage();
        }
    }
    auto script = zel::parseKeyScript(keys);
    if (!script) {
        std::cerr << "zel-headless: unknown key name in --keys\n";
        return 2;
    }
    zel::HeadlessPlatform platform(std::move(*script), timer, answerYes);
    if (!screens.empty()) platform.setScreensFile(screens);
    zel::Program program(platform);
    const int status = zel::runProgram(program);
    platform.finish();
    return status;
}
