// Starts the word processor as a second process, and drives it from the spreadsheet:
//
//     ./zodar run examples/remote.js

function Main() {
    const other = CreateObject("kqel.application");
    other.Caption = "Driven by " + Application.Name;

    const where = other.ProcessId === Application.ProcessId ? "this" : "another";
    Console.log(`${other.Name} runs in ${where} process, and shows ${other.ActiveDocument.Name}`);
    Console.log(other.Caption);
    Console.log(JSON.stringify(other.Echo([[1, 2], [3, 4]])));
    other.Quit();
}
