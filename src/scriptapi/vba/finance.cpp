#include "scriptapi/vba/finance.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace VbaFinance {
namespace {

// The part of payment number `per` that pays off the debt. The rate is neither 0 nor -1.
Amount principalPart(double rate, double per, double nper, double pv, double fv, double due)
{
    const double growth = 1 + rate;
    if (AlmostEqual(1 - std::pow(growth, nper), 0))
        return std::nullopt;
    const double first = due > 0 ? 2 : 1;
    return (pv + fv)
           / (1 / std::pow(growth, per - first) / rate - std::pow(growth, nper - per + first) / rate);
}

} // namespace

bool AlmostEqual(double a, double b)
{
    constexpr std::uint64_t kUnitsInLastPlace = 4;

    if (std::signbit(a) != std::signbit(b))
        return a == b;
    const auto [low, high] = std::minmax({std::bit_cast<std::uint64_t>(a), std::bit_cast<std::uint64_t>(b)});
    return high - low <= kUnitsInLastPlace;
}

bool IsNoRate(double rate)
{
    return AlmostEqual(1 + rate, 1);
}

double RoundToDigits(double value, int digits)
{
    constexpr int kExactDigits = 15;
    constexpr double kLargestRounded = 1e16;

    const double magnitude = std::abs(value);
    if (value == 0)
        return 0;
    if (!(magnitude <= kLargestRounded))
        return value;

    int exponent = static_cast<int>(std::floor(std::log10(magnitude)));
    // The logarithm is not exact.
    if (magnitude / std::pow(10.0, exponent) > 10)
        ++exponent;
    const int places = exponent >= 0 ? std::abs(digits - exponent - 1) : digits;
    if (places > std::max(kExactDigits - exponent, 0))
        return value;

    const double scale = std::pow(10.0, places);
    const double rounded = std::floor(magnitude * scale + 0.5) / scale;
    return rounded == 0 ? 0 : std::copysign(rounded, value);
}

double SLN(double cost, double salvage, double life)
{
    return (cost - salvage) / life;
}

double SYD(double cost, double salvage, double life, double period)
{
    return 2 * (life - period + 1) * (cost - salvage) / (life * (1 + life));
}

double DDB(double cost, double salvage, double life, double period, double factor)
{
    period = std::max(period, 1.0);
    const double share = factor / life;
    double amount = 0;
    if (share < 1) {
        const double kept = std::pow(1 - share, period - 1);
        amount = kept * cost * share;
        if (const double left = (1 - share) * kept * cost; left < salvage)
            amount -= salvage - left;
    } else if (AlmostEqual(period, 1)) {
        amount = cost - salvage;
    }
    return std::max(amount, 0.0);
}

double FV(double rate, double nper, double pmt, double pv, double due)
{
    if (IsNoRate(rate))
        return -(pmt * nper + pv);
    const double growth = std::pow(1 + rate, nper);
    const double payment = due > 0 ? (1 + rate) * pmt : pmt;
    return -((growth - 1) / rate * payment + pv * growth);
}

Amount Pmt(double rate, double nper, double pv, double fv, double due)
{
    if (IsNoRate(rate))
        return -(pv + fv) / nper;
    const double growth = std::pow(1 + rate, nper);
    if (AlmostEqual(growth, 1) || (due > 0 && AlmostEqual(rate, -1)))
        return std::nullopt;
    const double payment = growth / (1 - growth) * rate * pv + rate / (1 - growth) * fv;
    return due > 0 ? payment / (1 + rate) : payment;
}

Amount PV(double rate, double nper, double pmt, double fv, double due)
{
    if (IsNoRate(rate))
        return -fv - nper * pmt;
    const double growth = std::pow(1 + rate, nper);
    if (AlmostEqual(growth, 0))
        return std::nullopt;
    const double perpetuity = 1 / rate;
    const double annuity =
        due > 0 ? perpetuity / (growth / (1 + rate)) - perpetuity - 1 : perpetuity / growth - perpetuity;
    return annuity * pmt - fv / growth;
}

Amount NPer(double rate, double pmt, double pv, double fv, double due)
{
    if (IsNoRate(rate))
        return AlmostEqual(pmt, 0) ? Amount() : -(pv + fv) / pmt;
    const double logGrowth = std::log(1 + rate);
    if (AlmostEqual(logGrowth, 0))
        return std::nullopt;
    const double payment = due > 0 ? (1 + rate) * pmt : pmt;
    return std::log((payment - fv * rate) / (payment + pv * rate)) / logGrowth;
}

Amount PPmt(double rate, double per, double nper, double pv, double fv, double due)
{
    if (AlmostEqual(rate, -1))
        return due > 0 ? Amount() : 0;
    // No interest is owed.
    if (IsNoRate(rate) || (due > 0 && AlmostEqual(per, 1)))
        return Pmt(rate, nper, pv, fv, due);
    return principalPart(rate, per, nper, pv, fv, due);
}

Amount IPmt(double rate, double per, double nper, double pv, double fv, double due)
{
    if (IsNoRate(rate))
        return 0;
    const Amount payment = Pmt(rate, nper, pv, fv, due);
    const Amount principal = PPmt(rate, per, nper, pv, fv, due);
    if (!payment || !principal)
        return std::nullopt;
    // The first interest is known exactly; the difference would be off in its last digit.
    if (due <= 0 && per == 1 && !AlmostEqual(rate, -1))
        return -pv * rate;
    return *payment - *principal;
}

} // namespace VbaFinance
