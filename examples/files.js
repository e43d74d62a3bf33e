// Writes, lists and removes files in a temporary folder:
//
//     ./zodar run examples/files.js

function Main() {
    const folder = FileSystem.mkdtempSync(FileSystem.tmpdir() + "/zodar-");
    FileSystem.WriteFile(folder + "/notes.txt", "one\n");
    FileSystem.AppendFile(folder + "/notes.txt", "two\n");
    FileSystem.WriteFile(folder + "/bytes.bin", new Uint8Array([0, 128, 255]));

    for (const name of FileSystem.readdirSync(folder)) {
        const path = folder + "/" + name;
        Console.log(name + ": " + FileSystem.stat(path).size + " bytes");
        FileSystem.unlinkSync(path);
    }
    FileSystem.rmdirSync(folder);
}
