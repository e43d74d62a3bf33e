// Asks a web server for a page, with XMLHttpRequest or with fetch():
//
//     ./zodar run examples/http.js -- http://localhost:8000/
//     ./zodar run examples/http.js --macro Fetch -- http://localhost:8000/

function Main(url = "http://localhost:8000/") {
    const request = new XMLHttpRequest();
    request.onload = () => Console.log(request.status + " " + request.statusText + "\n" + request.responseText);
    request.onerror = () => Console.log("No answer from " + url);
    request.open("GET", url);
    request.send();
}

async function Fetch(url = "http://localhost:8000/") {
    const { fetch } = await import("qeljs:fetch.js");
    const response = await fetch(url);
    return response.ok ? await response.text() : "The server answered " + response.status;
}
