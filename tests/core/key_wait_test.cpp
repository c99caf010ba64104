/*
 * Checks that waitForKey upper-cases letters and leaves digits and other keys as they are. Each
 * case uses a fresh headless platform and program, and the returned key must equal the one kept in
 * the menu state.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/key_wait.h"
#include "platform/headless/headless_platform.h"

namespace zel {
namespace {

TEST(WaitForKey, UpperCasesAllButDigits1To9AndReturnsTheKeyItKeeps) {
    struct Case {
        const char* key;
        std::string lastKey;
    } cases[] = {{"a", "A"}, {"5", "5"}, {"0", "0"}, {"{Up}", std::string("\0H", 2)}, {"-", "-"}};
    for (const Case& c : cases) {
        HeadlessPlatform platform(*parseKeyScript(c.key));
        Program p(platform);
        EXPECT_EQ(waitForKey(p), c.lastKey) << c.key;
        // Later steps read the same key where the program keeps it.
        EXPECT_EQ(p.state.menu.lastKey, c.lastKey) << c.key;
    }
    // A q key returns nothing: the wait throws RestartRun instead.
    HeadlessPlatform platform(*parseKeyScript("q"));
    Program p(platform);
    EXPECT_THROW(waitForKey(p), RestartRun);
}

}  // namespace
}  // namespace zel
