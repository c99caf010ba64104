#include "handoff_platform.h"

#include <chrono>
#include <ctime>
#include <exception>
#include <iostream>
#include <thread>

#include "console/run_control.h"

namespace zel {

int HandoffPlatform::ask(const std::string& caption, const std::string& text,
                         std::vector<std::string> buttons) {
    const bool served = handoff_.served();
    const bool posted = served && handoff_.post({caption, text, std::move(buttons)});
    // Also on stderr, once the dialog takes the keys: whoever reads this may answer at once.
    std::cerr << caption << "\n" << text << std::endl;
    if (!served) return -2;
    if (!posted) return -1;
    return handoff_.awaitAnswer().value_or(-1);
}

void HandoffPlatform::endIfWindowFailed() {
    if (const std::exception_ptr failure = handoff_.failure()) std::rethrow_exception(failure);
}

bool HandoffPlatform::closed() {
    endIfWindowFailed();
    return handoff_.closed();
}

bool HandoffPlatform::askYesNo(const std::string& caption, const std::string& text) {
    const int answer = ask(caption, text, {"Yes", "No"});
    // A closed window ends the run here and now, as at any other step.
    if (answer == -1) {
        endIfWindowFailed();
        throw EndRun{0};
    }
    // With nobody to ask, going on is what the program would do after a Yes.
    if (answer == -2) return true;
    return answer == 0;
}

void HandoffPlatform::showFatal(const std::string& caption, const std::string& text) {
    ask(caption, text, {"OK"});
}

double HandoffPlatform::secondsSinceMidnight() {
    using namespace std::chrono;
    const auto now = system_clock::now().time_since_epoch();
    const auto whole = floor<seconds>(now);
    const std::time_t t = static_cast<std::time_t>(whole.count());
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
           duration<double>(now - whole).count();
}

void HandoffPlatform::pause(int milliseconds) {
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace zel
