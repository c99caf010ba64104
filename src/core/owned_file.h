#pragma once
// An open output stream that closes itself. The report file is written step by step while
// a road goes on; whichever way the run then leaves it (the road's own close, a restart, an
// end from deep inside a step, an exception nobody catches), the stream is closed and what
// was written reaches the disk.
#include <cstdio>
#include <memory>

namespace zel {

struct StreamCloser {
    void operator()(std::FILE* stream) const { std::fclose(stream); }
};

using OwnedFile = std::unique_ptr<std::FILE, StreamCloser>;

}  // namespace zel
