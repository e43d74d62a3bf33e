/*
 * Runs the financial functions inside the script engine through the VbaTest fixture and compares
 * their answers. Tables of single calls pin known numbers and required failures, while longer
 * scripts loop over many inputs. Those scripts collect violations in the list broken and return
 * it, so an empty list means success and a failure shows the inputs behind it.
 */
#include "vba_test.h"

using Finance = VbaTest;

TEST_F(Finance, GivesTheKnownNumbersInFifteenDigits)
{
    // DDB stops at the salvage value: with factor 2 over 5 periods it takes 40 percent, so 1000
    // has shrunk to 129.6 before the last period and 29.6 remains above 100, although 40 percent
    // would be 51.84. The last row marks the limits of rounding: 1e-17 becomes 0, but a whole
    // number of 16 digits stays intact.
    expectAll({
        {"[SLN(1000, 100, 9), SYD(1000, 100, 9, 1), SLN('1000', 0, 3)]", "[100,180,333.333333333333]"},
        {"[DDB(1000, 100, 5, 1), DDB(1000, 100, 5, 0.5), DDB(1000, 100, 5, 5), DDB(1000, 100, 5, 2, "
         "undefined)]",
         "[400,400,29.6,240]"},
        {"[DDB(1000, 100, 5, 1, 5), DDB(1000, 100, 5, 2, 5)]", "[900,0]"},
        {"[FV(0, 12, -100), FV(0, 12, -100, -1000), FV(0.5, 2, -100), FV(0.5, 2, -100, 0, 1)]",
         "[1200,2200,250,375]"},
        {"[PV(0, 10, -100), PV(1, 2, -100), PV(1, 2, -100, -400, 1), NPer(0, -100, 1000)]",
         "[1000,75,250,10]"},
        {"[Pmt(0, 10, 1000), Pmt(0.1, 2, 1000)]", "[-100,-576.190476190476]"},
        {"[IPmt(0.1, 1, 2, 1000), PPmt(0.1, 1, 2, 1000), IPmt(0.1, 1, 2, 1000, 0, 1)]",
         "[-100,-476.190476190476,0]"},
        {"[NPV(0.1, [110, '121']), NPV(0.1, []), IRR([-100, 110]), MIRR([-100, 0, 121], 0.5, 0.5)]",
         "[200,0,0.1,0.1]"},
        {"[Rate(2, 0, -100, 121), Rate(48, -250, 12000), Rate(40, -200, 1000, -1000, 0, 0.25)]",
         "[0.1,0,0.2]"},
        {"[Rate(10, -100, 1000), IPmt(-1, 1, 2, 1000, 50)]", "[0,-50]"},
        {"[SLN(1e-17, 0, 1), SLN(1234567890123456, 0, 1)]", "[0,1234567890123456]"},
    });
}

// 1 + rate keeps only a few of the digits of such rates; the answers are the exact ones in 15 digits. At a
// positive rate, a debt of 12 payments takes a little longer to pay off.
TEST_F(Finance, KeepTheirDigitsAtSmallRates)
{
    // Pmt grows by a factor of about 1 + rate * (n + 1) / 2. For 12 payments at 1e-15 that is 1 +
    // 6.5e-15, so 100 becomes 100.00000000000065, which is 100.000000000001 in 15 digits.
    expectAll({
        {"[Pmt(1e-15, 12, 1200), FV(1e-15, 12, -100), PV(1e-15, 12, -100), NPer(1e-15, -100, 1200)]",
         "[-100.000000000001,1200.00000000001,1199.99999999999,12.0000000000001]"},
        {"[FV(1e-13, 12, -100), NPer(1e-12, -100, 1200), IPmt(1e-12, 12, 12, 1200), Rate(12, -100, 1200)]",
         "[1200.00000000066,12.000000000078,-1e-10,0]"},
    });
}

TEST_F(Finance, FailsWhereThereIsNoSolution)
{
    // At a rate of -1, payments in advance are multiplied by 1 + rate = 0, which leaves Pmt
    // nothing to divide by. IRR and MIRR need flows of both signs.
    expectFailures({"Pmt(0.1, 0, 1000)", "Pmt(-1, 2, 1000, 0, 1)", "PV(-1, 2, 100)", "NPer(0, 0, 1000)",
                    "IPmt(0.1, 1, 0, 1000)", "PPmt(-1, 1, 2, 1000, 0, 1)", "IRR([-100])", "IRR([])",
                    "IRR([100, 100])", "MIRR([1, 2], 0.1, 0.1)", "Rate(10, 100, 1000)", "Rate(NaN, -1, 1)",
                    "IRR([-100, 1e16, 50])"});
}

// An infinity or NaN is no amount: every function fails for it as for a problem without a solution.
TEST_F(Finance, FailsWhereTheAnswerIsNoNumber)
{
    // Non-finite values arise here in several ways: NaN as input, division by zero (SYD with a
    // life of 0 or -1), overflow (FV over 1e6 periods), and the logarithm of a negative number in
    // NPer, where interest of 10000 outgrows the payment of 100.
    expectFailures({"SLN(100, 10, 0)", "SLN(0, 0, 0)", "SYD(100, 10, 0, 1)", "SYD(100, 10, -1, 1)",
                    "DDB(NaN, 0, 5, 1)", "FV(0.1, 1e6, -1)", "Pmt(NaN, 2, 1000)", "PV(NaN, 2, 100)",
                    "NPer(0.1, -100, 100000)", "IPmt(NaN, 1, 2, 1000)", "PPmt(NaN, 1, 2, 1000)",
                    "NPV(-1, [100])", "MIRR([-100, 100], -0.5, 1e308)"});
}

TEST_F(Finance, SatisfiesItsIdentities)
{
    // The comparison is written so that a NaN counts as broken too. The principal parts add up to
    // 1000 + fv except when payments in advance meet a final value: the last payment then falls
    // one period before the end, and the interest of that period belongs to no payment.
    EXPECT_EQ(runBody(R"(
        const broken = [];
        for (const rate of [0.004, 0.05, 0.11]) for (const n of [2, 12, 40]) for (const fv of [0, -300])
        for (const due of [0, 1, 2]) {
            const check = (name, a, b) => Math.abs(a - b) < 1e-6 || broken.push([name, rate, n, fv, due, a, b]);
            const pmt = Pmt(rate, n, 1000, fv, due);
            let paidOff = 0;
            for (let per = 1; per <= n; per++) {
                const principal = PPmt(rate, per, n, 1000, fv, due);
                check("IPmt", IPmt(rate, per, n, 1000, fv, due) + principal, pmt);
                paidOff -= principal;
            }
            if (!due || !fv) check("PPmt", paidOff, 1000 + fv);
            check("Rate", Rate(n, pmt, 1000, fv, due), rate);
            check("NPer", NPer(rate, pmt, 1000, fv, due), n);
            check("PV", PV(rate, n, pmt, fv, due), 1000);
            check("FV", FV(rate, n, pmt, 1000, due), fv);
            const flow = [1000, ...Array(n).fill(pmt)];
            check("IRR", NPV(IRR(flow), flow), 0);
        }
        return broken;)"),
              "[]");
}

// A rate that 1 + rate cannot hold is no rate at all.
TEST_F(Finance, GiveTheLimitForARateTooSmallToCount)
{
    // A call that throws at the tiny rate yields its message, which differs from the number at
    // rate 0 and is reported without ending the loop. The comparison is exact, with no tolerance.
    EXPECT_EQ(runBody(R"(
        const functions = {
            FV: (rate, due) => FV(rate, 12, -100, -1000, due),
            PV: (rate, due) => PV(rate, 10, -100, 50, due),
            Pmt: (rate, due) => Pmt(rate, 10, 1000, 100, due),
            NPer: (rate, due) => NPer(rate, -100, 1000, 0, due),
            IPmt: (rate, due) => IPmt(rate, 2, 10, 1000, 0, due),
            PPmt: (rate, due) => PPmt(rate, 2, 10, 1000, 0, due),
        };
        const outcome = f => { try { return f(); } catch (e) { return e.message; } };
        const broken = [];
        for (const [name, f] of Object.entries(functions)) for (const rate of [1e-17, -1e-17, 4e-16])
        for (const due of [0, 1]) {
            const [tiny, none] = [outcome(() => f(rate, due)), f(0, due)];
            if (tiny !== none) broken.push([name, rate, due, tiny, none].join(" "));
        }
        return broken;)"),
              "[]");
}

// Whatever the size of the amounts, a result leaves a balance that is small against them. A rate of -1 leaves
// none, with payments in advance, but is no answer.
TEST_F(Finance, SolversAnswerARootOrNothing)
{
    // The residue is divided by the sum of the absolute terms, so one tolerance fits scales from
    // 1e-12 to 1e12. A solver may throw, as it must for [100, -300, 250], which has no real root
    // because 300 * 300 < 4 * 100 * 250. Counting the answers, 25 out of 50 problems, keeps a
    // solver that gives up too often from passing.
    EXPECT_EQ(runBody(R"(
        const left = (terms) => Math.abs(terms.reduce((a, b) => a + b)) / terms.reduce((a, b) => a + Math.abs(b), 0);
        const annuity = (n, pmt, pv, fv, due, r) => {
            const growth = (1 + r) ** n;
            return r ? [pv * growth, (growth - 1) * (due * r + 1) * pmt / r, fv] : [pv, n * pmt, fv];
        };
        const discounted = (flow, r) => flow.map((v, i) => v / (1 + r) ** (i + 1));
        const broken = [];
        let answered = 0;
        const check = (name, solve, terms) => {
            let rate;
            try { rate = solve(); } catch { return; }
            ++answered;
            if (!(left(terms(rate)) < 1e-6 && rate > -1)) broken.push(name + " " + rate);
        };
        for (const scale of [1e-12, 1e-6, 1, 1e6, 1e12]) {
            for (const [n, pmt, pv, fv, due] of [[1, -1, 0, 100, 0], [1, -1, -100, 0, 0], [10, -10, 100, -50, 1],
                                                 [3, 5, -100, 0, 0], [60, -1, 100, 0, 0],
                                                 [12, -500.1221001221001, 1000, 0, 1]]) {
                const amounts = [pmt * scale, pv * scale, fv * scale];
                check(`Rate ${scale} ${n} ${amounts}`, () => Rate(n, ...amounts, due),
                      rate => annuity(n, ...amounts, due, rate));
            }
            for (const flow of [[-100, 1e16, 50], [100, -300, 250], [-1, 0, 0, 1e10], [-5, 1, 1, 1, 1, 1, 1]]) {
                const scaled = flow.map(v => v * scale);
                check(`IRR ${scaled}`, () => IRR(scaled), rate => discounted(scaled, rate));
            }
        }
        return [answered, broken];)"),
              "[25,[]]");
}
