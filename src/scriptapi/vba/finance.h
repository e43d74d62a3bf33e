#pragma once

// Depreciation, annuities and cash flows. Payments fall at the beginning of a period when `due` is above 0.
// Nothing stands for "no solution"; what else leaves the real numbers comes back as an infinity or NaN.

#include <optional>
#include <span>

namespace VbaFinance {

using Amount = std::optional<double>;
using CashFlow = std::span<const double>;

// At most four units in the last place apart.
bool AlmostEqual(double a, double b);
// Whether 1 + rate holds nothing of the rate but rounding, so that (1 + rate)^n cannot tell it from none.
// Such a rate has the results of a zero rate.
bool IsNoRate(double rate);
// To `digits` significant digits from 1 upwards, to `digits` decimal places below; halves away from zero.
double RoundToDigits(double value, int digits);

// (1 + rate)^periods, and that less 1, to nearly the last digit however small the rate. 1 + rate alone keeps
// only a few of a small rate's digits; what it drops is taken back separately.
struct Growth
{
    Growth(double rate, double periods);

    double factor;
    double less1;
};

double SLN(double cost, double salvage, double life);
double SYD(double cost, double salvage, double life, double period);
double DDB(double cost, double salvage, double life, double period, double factor);

double FV(double rate, double nper, double pmt, double pv, double due);
Amount Pmt(double rate, double nper, double pv, double fv, double due);
Amount PV(double rate, double nper, double pmt, double fv, double due);
Amount NPer(double rate, double pmt, double pv, double fv, double due);
Amount IPmt(double rate, double per, double nper, double pv, double fv, double due);
Amount PPmt(double rate, double per, double nper, double pv, double fv, double due);

// The first value is discounted by one period.
double Npv(CashFlow values, double rate);
Amount MIRR(CashFlow values, double financeRate, double reinvestRate);

// Where the solvers start when they are given nothing better.
inline constexpr double kUsualRate = 0.1;
Amount IRR(CashFlow values, double guess);
Amount Rate(double nper, double pmt, double pv, double fv, double due, double guess);

} // namespace VbaFinance
