// Calls into two libraries of the system, and is called back. Zodar asks before it loads each, unless
// --allow-library names its path:
//
//     ./zodar run examples/native.js

async function Main() {
    const { load, callback } = await import("qeljs:ffi.js");

    const libm = load("libm.so.6", { cos: ["double", ["double"]] });
    Console.log("cos(pi) = " + libm.cos(Math.PI));

    const libc = load("libc.so.6", { qsort: ["void", ["pointer", "uint64", "uint64", "pointer"]] });
    const compare = callback("int32", ["pointer", "pointer"], (a, b) => a.Read("int32", 0) - b.Read("int32", 0));
    const numbers = new Int32Array([42, -7, 19, 0, 3]);
    libc.qsort(numbers.buffer, BigInt(numbers.length), BigInt(numbers.BYTES_PER_ELEMENT), compare);
    Console.log("sorted: " + numbers.join(" "));
}
