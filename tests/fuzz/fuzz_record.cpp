// A character record from outside: the bytes stand as the own record file and as one
// template file, and go through the database list, the loader, the record sheet and the
// combat simulator's first screen.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"

namespace {

constexpr std::size_t TEMPLATE_COUNT = 34;

}  // namespace

extern "C" const char* __asan_default_options() { return zel::fuzz::WHOLE_RUN_ASAN_OPTIONS; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string record(reinterpret_cast<const char*>(data), size);
    // The length picks the template slot, so every slot of the list meets odd bytes.
    const std::string slot = std::to_string(1 + size % TEMPLATE_COUNT);
    zel::fuzz::InputDir::Files files = zel::fuzz::workdirFiles();
    files["ZEL RPG Character.DAT"] = record;
    files[slot + ".DAT"] = record;
    const zel::fuzz::InputDir dir(files);
    // The own record through the list and the loader into its sheet; the run restarts to
    // the main menu and ends there when the keys run out. Its files come in blocks of a few
    // bytes, so that the record's items meet the blocks' edges.
    zel::fuzz::runScript("2{Enter}", 0, true, zel::InputLimits{1 + size % 5});
    // The template into the combat simulator, which waits for its first action.
    zel::fuzz::runScript("4" + slot + "{Enter}");
    return 0;
}
