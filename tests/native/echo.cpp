// A library for macros to call.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>

#pragma GCC visibility push(default)

namespace {

// Shows whether the library was opened.
[[gnu::constructor]] void announce()
{
    // Only the variable's presence counts, so even an empty value prints the line. The constructor
    // runs while the library is being loaded, before a macro can call into it.
    if (std::getenv("ECHO_ANNOUNCES"))
        std::puts("echo was opened");
}

using Callback = std::int32_t (*)(std::int32_t);
// Null until remember() is called, which must therefore come before call_remembered().
Callback remembered = nullptr;

} // namespace

// echo_TYPE answers its argument; relay_TYPE has a callback answer it.
#define ECHO(name, Type)                                                                                     \
    Type echo_##name(Type value)                                                                             \
    {                                                                                                        \
        return value;                                                                                        \
    }                                                                                                        \
    Type relay_##name(Type (*callback)(Type), Type value)                                                    \
    {                                                                                                        \
        return callback(value);                                                                              \
    }

extern "C" {

// Each line defines two functions, here echo_bool and relay_bool. The C linkage around them keeps
// these names plain, so that they can be looked up by name.
ECHO(bool, bool)
ECHO(int8, std::int8_t)
ECHO(int16, std::int16_t)
ECHO(int32, std::int32_t)
ECHO(int64, std::int64_t)
ECHO(uint8, std::uint8_t)
ECHO(uint16, std::uint16_t)
ECHO(uint32, std::uint32_t)
ECHO(uint64, std::uint64_t)
ECHO(float, float)
ECHO(double, double)
ECHO(pointer, void*)
ECHO(string, const char*)
ECHO(u16string, const char16_t*)

// More integers and more reals than there are registers for.
const char* describe(std::int8_t a, double b, std::uint16_t c, float d, std::int64_t e, double f, int g,
                     double h, const char* i, double j, int k, double l, std::int8_t m, double n,
                     std::uint64_t o, double p, float q, double r)
{
    // Static, so that the returned pointer stays valid after the call. The caller must not free
    // it, and the next call overwrites the text.
    static char text[200];
    // In a variadic call the small integers arrive as int and the floats as double, which is why
    // %d and %g suit them. A text over 199 characters would be cut, not overrun the buffer.
    std::snprintf(text, sizeof text, "%d %g %d %g %ld %g %d %g %s %g %d %g %d %g %lu %g %g %g", a, b, c, d, e,
                  f, g, h, i, j, k, l, m, n, o, p, q, r);
    return text;
}

std::int32_t call_on_thread(Callback callback)
{
    std::int32_t result = -1;
    // The callback runs on the new thread while the caller waits in join. The wait also keeps
    // result alive for the lambda, which holds it by reference, and ensures that it is written
    // before it is returned.
    std::thread([&] { result = callback(1); }).join();
    return result;
}

void remember(Callback callback)
{
    remembered = callback;
}

std::int32_t call_remembered()
{
    return remembered(1);
}
}
