#pragma once
#include <cmath>

namespace zel {

template <class Table>
auto tableAt(Program& p, Table& table, float index, std::source_location where) -> decltype(table[0]) {
    const double i = std::nearbyint(static_cast<double>(index));
    // Written so that a NaN index fails the test too: it must never reach the conversion.
    if (!(i >= 0 && i < static_cast<double>(std::size(table)))) {
        raiseError(p, ErrorCode::SubscriptOutOfRange, where);
        static thread_local std::remove_cvref_t<decltype(table[0])> scratch{};
        scratch = {};
        return scratch;
    }
    return table[static_cast<std::size_t>(i)];
}

}  // namespace zel
