// A text file from outside read item by item, as the record loader and the rule options
// read theirs: number and text items in an order the first byte chooses, through every
// line end, quote and Ctrl-Z; and the same bytes as a typed number text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "core/console/format.h"
#include "core/files.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const unsigned plan = data[0];
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    zel::parseNumber(bytes);

    const zel::fuzz::InputDir dir({{"ITEMS.DAT", bytes}});
    zel::fuzz::QuietPlatform platform({});
    zel::Program p(platform);
    zel::openFile(p, "ITEMS.DAT", zel::FileMode::Input);
    if (!p.file.open) zel::fuzz::finding("an existing file did not open");
    // Reads until one fails at the end of the file; a read that raises no error must
    // move on, or a reader loop would never end.
    for (unsigned i = 0;; ++i) {
        const std::size_t before = p.file.position;
        const unsigned errors = platform.questions;
        bool read = false;
        if (plan >> (i % 8) & 1u) {
            const std::optional<float> v = zel::tryReadFileNumber(p);
            if (v && !std::isfinite(*v))
                zel::fuzz::finding("a number item that is no finite number");
            read = v.has_value();
        } else {
            read = zel::tryReadFileText(p).has_value();
        }
        if (read == (platform.questions != errors))
            zel::fuzz::finding("a read that misreported its failure");
        if (p.file.position > p.file.data.size()) zel::fuzz::finding("read past the file's end");
        if (!read) {
            if (p.file.position < p.file.data.size()) continue;  // a bad number, read on
            break;
        }
        if (p.file.position <= before) zel::fuzz::finding("an item read that did not move on");
    }
    zel::closeFile(p);
    return 0;
}
