// Uses the add-on of counter.cpp. Register it first:
//
//     folder=${XDG_DATA_HOME:-~/.local/share}/zodar/qel/jsaddons/binary
//     mkdir -p "$folder"
//     printf '[Counter]\npath=%s\n' "$PWD/build/examples/libcounter.so" >> "$folder/QELNativeX.conf"
//     ./zodar run examples/addon/counter.js

function Main() {
    const first = CreateObject("Counter");
    first.Value = 40;
    const second = first.Clone();
    second.Add(2);
    Console.log(`${first.Value} and ${second.Value} make ${first.Add(second)}`);
}
