// Numbers as text: formatNumber and formatUsing with any float bit pattern (infinities,
// NaN, subnormals) and any template. The first byte gives the count of values (0 to 7),
// four bytes each follow (the float's bits, least significant first), the rest is the
// template. Besides no crash: the same input gives the same text twice, the text holds
// nothing but template bytes, digits, signs, ".", ",", "E", "%" and blanks, and only a
// value that is no finite number raises an Overflow.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "console/format.h"
#include "fuzz_support.h"

namespace {

constexpr std::size_t MAX_VALUES = 8;
constexpr int TEMPLATE_NO_FIELD = 5;
constexpr int VALUE_OVERFLOW = 6;  // a value that is no finite number
constexpr int TEMPLATE_TEXT_FIELD = 13;

bool numberByte(char c) {
    return (c >= '0' && c <= '9') || std::string_view("+-.,E% ").find(c) != std::string_view::npos;
}

void checkBytes(const std::string& text, const std::string& allowedExtra, const char* what) {
    for (const char c : text)
        if (!numberByte(c) && allowedExtra.find(c) == std::string::npos)
            zel::fuzz::finding(std::string(what) + " holds a foreign byte: [" + text + "]");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::size_t count = data[0] % MAX_VALUES;
    std::size_t at = 1;
    std::vector<float> values;
    while (values.size() < count && at + sizeof(float) <= size) {
        std::uint32_t bits = 0;
        for (std::size_t b = 0; b < sizeof(float); ++b) bits |= std::uint32_t{data[at + b]} << (8 * b);
        float v;
        std::memcpy(&v, &bits, sizeof v);
        values.push_back(v);
        at += sizeof(float);
    }
    const std::string tmpl(reinterpret_cast<const char*>(data + at), size - at);

    bool nonFinite = false;
    for (const float v : values) {
        std::vector<int> numberErrors;
        const zel::ErrorFn onNumberError = [&](zel::ErrorCode code, std::source_location) { numberErrors.push_back(zel::errorNumber(code)); };
        const std::string text = zel::formatNumber(v, onNumberError);
        if (text != zel::formatNumber(v)) zel::fuzz::finding("formatNumber gave two texts");
        checkBytes(text, "", "formatNumber");
        const bool finite = std::isfinite(v);
        nonFinite = nonFinite || !finite;
        if (numberErrors != (finite ? std::vector<int>{} : std::vector<int>{VALUE_OVERFLOW}))
            zel::fuzz::finding("formatNumber raised an error that its value does not explain");
    }

    std::vector<int> errors;
    const zel::ErrorFn onError = [&](zel::ErrorCode error, std::source_location) {
        const int code = zel::errorNumber(error);
        if (code != TEMPLATE_NO_FIELD && code != TEMPLATE_TEXT_FIELD && !(code == VALUE_OVERFLOW && nonFinite))
            zel::fuzz::finding("formatUsing raised error " + std::to_string(code));
        errors.push_back(code);
    };
    const std::string text = zel::formatUsing(tmpl, values, onError);
    const std::vector<int> firstErrors = errors;
    errors.clear();
    if (text != zel::formatUsing(tmpl, values, onError) || errors != firstErrors)
        zel::fuzz::finding("formatUsing gave two texts");
    checkBytes(text, tmpl, "formatUsing");
    return 0;
}
