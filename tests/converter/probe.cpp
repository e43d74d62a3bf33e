// A host that converts twice: before and after it puts the library named by its argument into place.

#include "host/host.h"

#include <suite/dirs.h>

#include <QDir>

#include <iostream>

int main(int, char** argv)
{
    Host host;
    IKJSProject& project = host.open("Test");
    const auto convert = [&] {
        void* document = nullptr;
        const HRESULT result = project.ConvertVbaProject(&document);
        std::cout << std::hex << result << (document == project.GetHost() ? " converted\n" : "\n");
    };

    convert();
    QDir(vrx::dirs::frameworks()).mkdir("vba2js");
    QFile::copy(argv[1], vrx::dirs::frameworks("vba2js/libvba2js.so"));
    convert();
}
