// Something to step through: zodar debug examples/primes.js --break "primes:4:n == 9"
function isPrime(n) {
    for (let divisor = 2; divisor * divisor <= n; divisor++)
        if (n % divisor == 0)
            return false;
    return true;
}

function Main() {
    const primes = [];
    for (let n = 2; n < 20; n++)
        if (isPrime(n))
            primes.push(n);
    return primes.join(" ");
}
