// zel-headless: the program logic on the scripted platform, for tests and for checking
// the program from outside.
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include <new>

#include "app/run.h"
#include "core/memory_reserve.h"
#include "core/program.h"
#include "platform/headless_platform.h"

namespace {

int usage() {
    std::cerr << "usage: zel-headless [--keys TEXT] [--timer SECONDS] [--answer yes|no] "
                 "[--screens FILE]\n";
    return 2;
}

// The driver's run: its arguments, the program, its last screen; returns the exit status.
int run(int argc, char** argv) {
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
    try {
        platform.finish();
    } catch (const std::bad_alloc&) {
        // Status 1 is a run that has shown its out-of-memory dialog already; any other end
        // meets the shortage only here.
        if (status != 1)
            zel::writeFatalToStandardError(zel::OUT_OF_MEMORY_CAPTION, zel::OUT_OF_MEMORY_TEXT);
        return 1;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (!zel::roomToStart()) {
        zel::writeFatalToStandardError(zel::OUT_OF_MEMORY_CAPTION, zel::OUT_OF_MEMORY_TEXT);
        return 1;
    }
    // The run itself ends in its own dialog when memory runs out; this is for the driver's
    // parts around it (the key script, the last screen kept after the run).
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        zel::writeFatalToStandardError(zel::OUT_OF_MEMORY_CAPTION, zel::OUT_OF_MEMORY_TEXT);
        return 1;
    }
}
