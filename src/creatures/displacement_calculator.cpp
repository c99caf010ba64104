// The displacement-ton calculator: simple hull shapes measured in metres, answered in
// cubic metres and displacement tons on the screen.
#include <cstdint>

#include "core/key_wait.h"
#include "core/print.h"
#include "core/text_ops.h"
#include "creatures.h"

namespace zel {

namespace {

constexpr float CUBIC_METRES_PER_TON = 14;

void printCalculatorMenu(Program& p) {
    const float indent = p.state.menu.indent;
    print(p, {Skip(indent), Text("Z E L  R P G  -  DTON Calculator")});
    print(p, {});
    print(p, {});
    const char* items[] = {"1. Sphere", "2. Cylinder", "3. Disc", "4. Box"};
    for (int i = 0; i < 4; ++i) {
        if (i > 0) print(p, {});
        print(p, {Skip(indent), Text(items[i])});
    }
}

// One measurement: the prompt after the indent, "? " and the typed number.
float askMeasurement(Program& p, const char* prompt, std::source_location where = std::source_location::current()) {
    print(p, {Skip(p.state.menu.indent), Text(prompt), Text("? ")}, false, where);
    return p.console.inputValue(InputKind::Number, true).number;
}

}  // namespace

float sphereVolume(float pi, float diameter) {
    const float r = diameter * 0.5f;
    // The sphere is worked out in extended precision and only then stored.
    const long double v = static_cast<long double>(pi) * 4 / 3 * r * r * r / CUBIC_METRES_PER_TON;
    return static_cast<float>(v);
}

float cylinderVolume(float pi, float diameter, float length) {
    const float r = diameter * 0.5f;
    return pi * r * r * length / CUBIC_METRES_PER_TON;
}

float discVolume(float pi, float diameter, float height) {
    const float r = diameter * 0.5f;
    // Two cones base to base; the factor is 0.333 on purpose, not a third.
    const double v = static_cast<double>(pi) * 0.333 * r * r * height * 2 / CUBIC_METRES_PER_TON;
    return static_cast<float>(v);
}

float boxVolume(float length, float width, float height) {
    return length * width * height / CUBIC_METRES_PER_TON;
}

float roundDisplacement(Program& p, float volume) {
    const float step = volume < 1000 ? 10 : volume < 10000 ? 100 : volume < 100000 ? 1000 : 10000;
    const std::int32_t nearest = roundToShort(p, volume / step);
    return static_cast<float>(nearest * static_cast<std::int32_t>(step));
}

void runDisplacementCalculator(Program& p) {
    const float& indent = p.state.menu.indent;
    while (true) {
        printCalculatorMenu(p);
        const float shape = parseNumber(waitForKey(p));
        if (shape == 0) return;
        print(p, {});
        float volume = 0;
        if (shape == 1) {
            volume = sphereVolume(PI, askMeasurement(p, "Sphere Diameter in m "));
        } else if (shape == 2) {
            const float diameter = askMeasurement(p, "Cylinder Diameter in m ");
            print(p, {});
            volume = cylinderVolume(PI, diameter, askMeasurement(p, "Cylinder Length in m "));
        } else if (shape == 3) {
            const float diameter = askMeasurement(p, "Disc Diameter in m ");
            print(p, {});
            volume = discVolume(PI, diameter, askMeasurement(p, "Disc Height in m "));
        } else if (shape == 4) {
            // A 0 here is the way back to the shapes without an answer.
            const float length = askMeasurement(p, "Length in m ");
            if (length == 0) continue;
            print(p, {});
            const float width = askMeasurement(p, "Width  in m ");
            if (width == 0) continue;
            print(p, {});
            const float height = askMeasurement(p, "Height in m ");
            if (height == 0) continue;
            volume = boxVolume(length, width, height);
        } else {
            continue;
        }
        volume = roundDisplacement(p, volume);
        print(p, {});
        print(p, {Skip(indent), Using("###########, m3", {volume * CUBIC_METRES_PER_TON})});
        print(p, {Skip(indent), Using("###########, DTON", {volume})}, false);
        waitForKey(p);
    }
}

}  // namespace zel
