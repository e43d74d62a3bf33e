function Main(name = "world") {
    Console.log(`Hello, ${name}!`);
}
