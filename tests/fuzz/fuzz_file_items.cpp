// A text file from outside read item by item, as the record loader and the rule options
// read theirs: number and text items in an order the first byte chooses, through every
// line end, quote and Ctrl-Z; and the same bytes as a typed number text. The file is read
// twice, fetched in one block and in blocks of a few bytes: the items must not tell the
// two apart.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/format.h"
#include "core/file_statements.h"
#include "fuzz_support.h"

namespace {

// The error dialogs' captions, in order.
class CaptionPlatform : public zel::fuzz::QuietPlatform {
public:
    CaptionPlatform() : QuietPlatform({}) {}
    bool askYesNo(const std::string& caption, const std::string& text) override {
        captions.push_back(caption);
        return QuietPlatform::askYesNo(caption, text);
    }
    std::vector<std::string> captions;
};

// Every read's result as text ("-" for a failed one) and every dialog's caption.
std::vector<std::string> readAll(unsigned plan, std::size_t fileSize, std::size_t blockSize) {
    CaptionPlatform platform;
    zel::Program p(platform);
    p.fileCalls = zel::fuzz::watchedFileCalls();
    p.inputLimits.blockSize = blockSize;
    zel::openFile(p, "ITEMS.DAT", zel::FileMode::Input);
    if (!p.file.open) zel::fuzz::finding("an existing file did not open");
    std::vector<std::string> results;
    // Reads until one fails at the end of the file; a read that raises no error must
    // move on, or a reader loop would never end.
    for (unsigned i = 0;; ++i) {
        const std::size_t before = p.file.in.offset();
        const unsigned errors = platform.questions;
        bool read = false;
        if (plan >> (i % 8) & 1u) {
            const std::optional<float> v = zel::tryReadFileNumber(p);
            if (v && !std::isfinite(*v))
                zel::fuzz::finding("a number item that is no finite number");
            read = v.has_value();
            results.push_back(v ? std::to_string(*v) : "-");
        } else {
            const std::optional<std::string> t = zel::tryReadFileText(p);
            read = t.has_value();
            results.push_back(t ? "\"" + *t : "-");
        }
        if (read == (platform.questions != errors))
            zel::fuzz::finding("a read that misreported its failure");
        if (p.file.in.offset() > fileSize) zel::fuzz::finding("read past the file's end");
        if (!read) {
            if (zel::moreToRead(p)) continue;  // a bad number, read on
            break;
        }
        if (p.file.in.offset() <= before) zel::fuzz::finding("an item read that did not move on");
    }
    zel::closeFile(p);
    results.insert(results.end(), platform.captions.begin(), platform.captions.end());
    return results;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const unsigned plan = data[0];
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    zel::parseNumber(bytes);

    const zel::fuzz::InputDir dir({{"ITEMS.DAT", bytes}});
    const std::vector<std::string> whole = readAll(plan, bytes.size(), zel::InputLimits{}.blockSize);
    // Blocks of one to four bytes put every item, quote, line end and number across a
    // block's edge somewhere.
    if (readAll(plan, bytes.size(), 1 + size % 4) != whole)
        zel::fuzz::finding("the items depend on the block size they were fetched in");
    return 0;
}
