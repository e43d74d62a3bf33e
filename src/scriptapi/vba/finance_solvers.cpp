// Every test for convergence is written so that NaN fails it.

#include "scriptapi/vba/finance.h"

#include <cmath>
#include <numeric>
#include <utility>

namespace VbaFinance {
namespace {

// A search that ends on a longer step than this has not converged; a rate below it counts as none.
constexpr double kRateTolerance = 5e-7;
// What may be left of a balance that counts as settled, as a share of the amounts that make it up. Against
// a fixed amount, a rate that discounts all flows to almost nothing would pass for a root.
constexpr double kBalanceTolerance = 1e-9;
constexpr double kIrrSmallestStep = 1e-8;

// A balance and the sum of the magnitudes of its terms.
struct Balance
{
    bool isSettled(double tolerance = kBalanceTolerance) const { return std::abs(sum) <= tolerance * size; }

    double sum = 0;
    double size = 0;
};

Balance discounted(CashFlow values, double rate)
{
    Balance balance;
    double growth = 1;
    for (const double value : values) {
        growth *= 1 + rate;
        balance.sum += value / growth;
        balance.size += std::abs(value / growth);
    }
    return balance;
}

// Searches for x = 1 + rate.
Amount IrrNewton(CashFlow values, double guess)
{
    constexpr int kSteps = 32;

    double x = guess + 1;
    double delta = 1;
    for (int step = 0; step < kSteps && delta > kIrrSmallestStep; ++step) {
        double sum = 0;
        double slope = 0;
        double period = 0;
        for (const double value : values) {
            sum += value / std::pow(x, period);
            slope -= period * value / std::pow(x, period + 1);
            ++period;
        }
        const double next = x - sum / slope;
        if (next <= 0)
            return std::nullopt;
        delta = std::abs(next - x);
        x = next;
    }

    const double rate = x - 1;
    if (!(delta < kRateTolerance && discounted(values, rate).isSettled()))
        return std::nullopt;
    return AlmostEqual(guess, 0) && std::abs(rate) < kRateTolerance ? 0 : rate;
}

Amount IrrSecant(CashFlow values)
{
    constexpr int kSteps = 29;
    constexpr double kLastResortTolerance = 8 * kBalanceTolerance;

    if (values.size() < 2)
        return std::nullopt;
    const double returns = std::accumulate(values.begin() + 1, values.end(), 0.0);
    const double multiple = std::abs(returns / values[0]);

    double previous = std::pow(multiple, 2 / static_cast<double>(values.size())) - 1;
    double previousNpv = Npv(values, previous);
    const double discount = std::abs(returns / (previousNpv - values[0] / (1 + previous)));
    double rate = std::pow(1 + previous, std::log10(multiple) / std::log10(discount)) - 1;
    double npv = Npv(values, rate);

    for (int step = 0; step < kSteps; ++step) {
        const double next = rate - (rate - previous) / (npv - previousNpv) * npv;
        previous = std::exchange(rate, next);
        previousNpv = std::exchange(npv, Npv(values, next));
        if (std::abs(rate - previous) < kIrrSmallestStep && discounted(values, rate).isSettled())
            return rate;
    }
    return discounted(values, rate).isSettled(kLastResortTolerance) ? rate : Amount();
}

struct Annuity
{
    // What is left after the last payment; 0 at the rate that is sought.
    Balance balance(double rate) const
    {
        if (IsNoRate(rate))
            return {pv + nper * pmt + fv, std::abs(pv) + std::abs(nper * pmt) + std::abs(fv)};
        const Growth growth(rate, nper);
        const double grown = pv * growth.factor;
        const double paid = growth.less1 * ((due * rate + 1) * pmt / rate);
        return {grown + paid + fv, std::abs(grown) + std::abs(paid) + std::abs(fv)};
    }

    double nper;
    double pmt;
    double pv;
    double fv;
    double due; // 0 or 1
};

Amount RateNewton(const Annuity& annuity, double guess)
{
    constexpr int kSteps = 100;
    constexpr double kSmallestStep = 1e-14;
    constexpr double kHighestFallback = 0.3;

    const auto [n, pmt, pv, fv, due] = annuity;
    const bool hasNoGuess = AlmostEqual(guess, 0);
    double rate = hasNoGuess ? kUsualRate : guess;
    double delta = 1;
    for (int step = 0; step < kSteps && delta > kSmallestStep; ++step) {
        double next = 0;
        if (AlmostEqual(rate, 0)) {
            const double slope = (2 * due * n + (n - 1) * n) * pmt * 0.5 + pv * n;
            if (AlmostEqual(slope, 0))
                return std::nullopt;
            next = rate - annuity.balance(rate).sum / slope;
        } else {
            const double lastGrowth = Growth(rate, n - 1).factor;
            const double timing = 1 + due * rate;
            // The balance's slope, times the square of the rate.
            const double slope = lastGrowth * timing * pmt * rate * n
                                 + (rate * rate * n * pv * lastGrowth - Growth(rate, n).less1 * pmt);
            if (AlmostEqual(slope, 0))
                return std::nullopt;
            next = rate - rate * rate * annuity.balance(rate).sum / slope;

            // The growth has vanished beside the payment: it may be all interest.
            if (next <= -1) {
                if (!AlmostEqual(slope, pmt) || AlmostEqual(pv, 0))
                    return std::nullopt;
                const double fallback = std::abs(slope / pv);
                if (annuity.balance(fallback).isSettled() && fallback <= kHighestFallback)
                    return fallback;
            }
        }
        delta = std::abs(next - rate);
        rate = next;
    }

    // At a rate of -1 or below nothing grows as it should: with payments in advance every balance is 0 there.
    if (!(delta < kRateTolerance && rate > -1 && annuity.balance(rate).isSettled()))
        return std::nullopt;
    return (hasNoGuess || annuity.balance(0).sum == 0) && std::abs(rate) < kRateTolerance ? 0 : rate;
}

} // namespace

double Npv(CashFlow values, double rate)
{
    double sum = 0;
    double growth = 1;
    for (const double value : values) {
        growth *= 1 + rate;
        sum += value / growth;
    }
    return sum;
}

Amount MIRR(CashFlow values, double financeRate, double reinvestRate)
{
    if (AlmostEqual(1 + financeRate, 0) || AlmostEqual(1 + reinvestRate, 0))
        return std::nullopt;

    double income = 0;
    double outlay = 0;
    double incomeDiscount = 1;
    double outlayDiscount = 1;
    for (const double value : values) {
        if (value > 0)
            income += value * incomeDiscount;
        else
            outlay += value * outlayDiscount;
        incomeDiscount /= 1 + reinvestRate;
        outlayDiscount /= 1 + financeRate;
    }
    if (AlmostEqual(outlay, 0) || std::fpclassify(incomeDiscount) == FP_SUBNORMAL
        || std::fpclassify(outlayDiscount) == FP_SUBNORMAL)
        return std::nullopt;

    const double periods = static_cast<double>(values.size()) - 1;
    return std::pow(income / -outlay / ((1 + reinvestRate) * incomeDiscount), 1 / periods) - 1;
}

Amount IRR(CashFlow values, double guess)
{
    Amount rate = IrrNewton(values, guess);
    if (!rate && !AlmostEqual(guess, kUsualRate))
        rate = IrrNewton(values, kUsualRate);
    return rate ? rate : IrrSecant(values);
}

Amount Rate(double nper, double pmt, double pv, double fv, double due, double guess)
{
    const Annuity annuity{nper, pmt, pv, fv, due > 0 ? 1.0 : 0.0};
    for (const double start : {guess, kUsualRate}) {
        if (const Amount rate = RateNewton(annuity, start))
            return rate;
    }
    // The steps drown in rounding errors as they close in on a loan without interest.
    return nper > 0 && pmt != 0 && annuity.balance(0).isSettled() ? 0 : Amount();
}

} // namespace VbaFinance
