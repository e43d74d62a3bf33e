// The schedule of a loan that is paid off in equal monthly instalments.
//
//     ./zodar run examples/loan.js -- AMOUNT PERCENT-A-YEAR MONTHS

function Main(amount = 10000, percent = 6, months = 12) {
    const rate = percent / 100 / 12;
    const payment = Pmt(rate, months, -amount);

    printRow("Month", "Payment", "Interest", "Principal", "Balance");
    for (let month = 1; month <= months; month++) {
        const interest = IPmt(rate, month, months, -amount);
        const principal = PPmt(rate, month, months, -amount);
        const balance = PV(rate, months - month, -payment);
        printRow(month, ...[payment, interest, principal, balance].map(money));
    }
    printRow("Total", ...[payment * months, payment * months - amount, +amount].map(money));
}

function money(value) {
    return value.toFixed(2);
}

function printRow(...cells) {
    Debug.Print(cells.map((cell, column) => String(cell).padStart(column === 0 ? 5 : 12)).join(""));
}
