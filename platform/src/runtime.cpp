// Runtime services: 8-bit text conversion, degree maths and the fixed-seed random generator.
#include "platform/runtime.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numbers>

namespace platform {

String FromLatin1(std::string_view bytes) {
    String text;
    text.reserve(bytes.size());
    // The cast through unsigned char keeps bytes above 0x7F from sign-extending, so byte 0xE9
    // becomes U+00E9, not U+FFE9.
    for (char byte : bytes) text.push_back(static_cast<char16_t>(static_cast<unsigned char>(byte)));
    return text;
}

std::string ToLatin1(const String& text) {
    std::string bytes;
    bytes.reserve(text.size());
    // Only the low 8 bits survive, so characters above U+00FF do not round-trip; U+20AC becomes
    // byte 0xAC.
    for (char16_t c : text) bytes.push_back(static_cast<char>(c & 0xFF));
    return bytes;
}

String ToText(long long value) {
    // Built by hand so the text never depends on the C locale.
    unsigned long long magnitude =
        value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    String digits;
    // Runs at least once, so zero gives "0".
    do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) digits.insert(digits.begin(), u'-');
    return digits;
}

bool EndsWith(const String& text, const String& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

void End() {
    std::fflush(nullptr);
    std::exit(0);
}

namespace {

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

}  // namespace

double Sin(double degrees) { return std::sin(degrees / kDegreesPerRadian); }
double Cos(double degrees) { return std::cos(degrees / kDegreesPerRadian); }
double ATan2(double y, double x) { return std::atan2(y, x) * kDegreesPerRadian; }
double Floor(double x) { return std::floor(x); }
double Sqr(double x) { return std::sqrt(x); }
double Abs(double x) { return std::fabs(x); }
double FloatMod(double x, double y) { return std::fmod(x, y); }

namespace {

constexpr std::int64_t kRandStart = 4660;
constexpr std::int64_t kRandModulus = 2147483647;  // 2^31 - 1
constexpr std::int64_t kRandMultiplier = 48271;

std::int64_t randState = kRandStart;

std::int64_t RandStep() {
    // Lehmer step: state stays in 1..2^31-2 and never reaches zero, because the start is nonzero
    // and the modulus is prime. The product stays under 2^47, well inside int64.
    randState = kRandMultiplier * randState % kRandModulus;
    return randState;
}

}  // namespace

double RndDouble() {
    const std::int64_t s1 = RandStep();
    const std::int64_t s2 = RandStep();
    constexpr double k2Pow27 = 134217728.0;
    constexpr double k2Pow29 = 536870912.0;
    // The second step only fills the low bits below the first step's 29-bit fraction.
    const double high = static_cast<double>(s1 & ((std::int64_t{1} << 29) - 4));
    const double low = static_cast<double>(s2 & ((std::int64_t{1} << 29) - 8)) / k2Pow27;
    return (high + low) / k2Pow29;
}

int Rand(int low, int high) {
    if (low > high) std::swap(low, high);
    // Computed in double so a span as wide as the whole int range cannot overflow.
    const double span = static_cast<double>(high) - static_cast<double>(low) + 1.0;
    // trunc of a value in [0, span) gives 0..span-1; for example, low 1, high 6 and RndDouble 0.5
    // give 1 + 3 = 4.
    return static_cast<int>(static_cast<double>(low) + std::trunc(RndDouble() * span));
}

// Restores the fixed start, so the same sequence repeats.
void ResetRandForTesting() { randState = kRandStart; }

}  // namespace platform
