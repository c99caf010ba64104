// A whole run of the program from keys and a clock: every tool of the main menu is one
// key away. The first line of the input holds the clock (seconds since midnight) and,
// after a blank, "no" to answer No to every error dialog; the rest are the keys in the
// headless driver's notation ({Enter}, {Up}, {Close} ...), or the bytes typed as they
// stand when that notation does not parse. Besides no crash and no sanitizer report,
// every file the run writes stays inside its working directory.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"

namespace {

constexpr double SECONDS_PER_DAY = 86400;

}  // namespace

extern "C" const char* __asan_default_options() { return zel::fuzz::WHOLE_RUN_ASAN_OPTIONS; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t lineEnd = input.find('\n');
    const std::string head = input.substr(0, lineEnd);
    const std::string keys = lineEnd == std::string::npos ? "" : input.substr(lineEnd + 1);
    double timer = std::strtod(head.c_str(), nullptr);
    if (!std::isfinite(timer) || timer < 0 || timer >= SECONDS_PER_DAY) timer = 0;
    const bool answerYes = head.find(" no") == std::string::npos;

    const zel::fuzz::InputDir dir(zel::fuzz::workdirFiles());
    zel::fuzz::runScript(keys, timer, answerYes);
    return 0;
}
