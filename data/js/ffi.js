// A thin layer over FFI:
//
//     const { load, callback } = await import("qeljs:ffi.js");
//     const libm = load("libm.so.6", { cos: ["double", ["double"]] });
//     libm.cos(0);

// Loads a library, and answers an object with one function for each entry of `signatures`. An entry is
// `symbol: [returnType, argumentTypes]`.
export function load(name, signatures) {
    const library = FFI.LoadLibrary(name);
    const functions = {};
    for (const [symbol, [returnType, argumentTypes]] of Object.entries(signatures)) {
        const native = library.LoadFunction(symbol, symbol, "", returnType, argumentTypes);
        functions[symbol] = (...values) => native.Call(...values);
    }
    return functions;
}

// Makes a function callable from native code; pass the answer as a "pointer". Keep it for as long as native
// code may call it.
export function callback(returnType, argumentTypes, onCall) {
    const closure = FFI.CreateCallback("", returnType, argumentTypes);
    closure.OnCall = onCall;
    return closure;
}

export default { load, callback };
