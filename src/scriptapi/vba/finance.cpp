#include "scriptapi/vba/finance.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace VbaFinance {
namespace {

// What is left of the debt after `per` - 1 payments; the interest of payment `per` is this times the rate.
// The rate is neither 0 nor -1, and payments fall at the end of their periods.
double debtBefore(double rate, double per, double nper, double pv, double fv)
{
    const Growth before(rate, per - 1);
    return (pv * before.factor * Growth(rate, nper - per + 1).less1 - fv * before.less1)
           / Growth(rate, nper).less1;
}

// The part of payment number `per` that pays off the debt. The rate is neither 0 nor -1.
Amount principalPart(double rate, double per, double nper, double pv, double fv, double due)
{
    const Growth whole(rate, nper);
    if (AlmostEqual(whole.less1, 0))
        return std::nullopt;
    const double first = due > 0 ? 2 : 1;
    return -(pv + fv) * (rate / whole.less1) * Growth(rate, per - first).factor;
}

} // namespace

Growth::Growth(double rate, double periods)
{
    // Beyond this the subtraction of 1 costs no digits.
    constexpr double kLargeExponent = 0.5;

    const double base = 1 + rate;
    const double dropped = std::abs(rate) <= 1 ? rate - (base - 1) : 1 - (base - rate);
    factor = std::pow(base, periods);
    if (dropped != 0 && std::isfinite(factor))
        factor += factor * std::expm1(periods * std::log1p(dropped / base));
    const double exponent = periods * std::log1p(rate);
    less1 = base > 0 && std::abs(exponent) < kLargeExponent ? std::expm1(exponent) : factor - 1;
}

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
    const Growth growth(rate, nper);
    const double payment = due > 0 ? (1 + rate) * pmt : pmt;
    return -(growth.less1 / rate * payment + pv * growth.factor);
}

Amount Pmt(double rate, double nper, double pv, double fv, double due)
{
    if (IsNoRate(rate))
        return -(pv + fv) / nper;
    const Growth growth(rate, nper);
    if (AlmostEqual(growth.factor, 1) || (due > 0 && AlmostEqual(rate, -1)))
        return std::nullopt;
    const double payment = -(pv * growth.factor + fv) * (rate / growth.less1);
    return due > 0 ? payment / (1 + rate) : payment;
}

Amount PV(double rate, double nper, double pmt, double fv, double due)
{
    if (IsNoRate(rate))
        return -fv - nper * pmt;
    if (AlmostEqual(Growth(rate, nper).factor, 0))
        return std::nullopt;
    // Discounted rather than divided by the growth, which may overflow where the discount does not.
    const Growth discount(rate, -nper);
    const double payment = due > 0 ? (1 + rate) * pmt : pmt;
    return payment / rate * discount.less1 - fv * discount.factor;
}

Amount NPer(double rate, double pmt, double pv, double fv, double due)
{
    if (IsNoRate(rate))
        return AlmostEqual(pmt, 0) ? Amount() : -(pv + fv) / pmt;
    const double logGrowth = std::log1p(rate);
    if (AlmostEqual(logGrowth, 0))
        return std::nullopt;
    const double payment = due > 0 ? (1 + rate) * pmt : pmt;
    // The logarithm of (payment - fv * rate) / (payment + pv * rate), which lies near 1 when the rate is
    // small.
    return std::log1p(-(pv + fv) * rate / (payment + pv * rate)) / logGrowth;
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

// Taken from the debt, not as the payment less its principal part: at a small rate that difference would keep
// few of its digits.
Amount IPmt(double rate, double per, double nper, double pv, double fv, double due)
{
    if (IsNoRate(rate))
        return 0;
    const Amount payment = Pmt(rate, nper, pv, fv, due);
    const Amount principal = PPmt(rate, per, nper, pv, fv, due);
    if (!payment || !principal)
        return std::nullopt;
    if (AlmostEqual(rate, -1))
        return *payment - *principal;
    if (due > 0 && AlmostEqual(per, 1))
        return 0;
    // Paid in advance, the interest falls due a period early.
    const double interest = -rate * debtBefore(rate, per, nper, pv, fv);
    return due > 0 ? interest / (1 + rate) : interest;
}

} // namespace VbaFinance
