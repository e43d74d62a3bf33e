// A small fetch() over XMLHttpRequest:
//
//     const { fetch } = await import("qeljs:fetch.js");
//     const response = await fetch(url, { method: "POST", headers: { Accept: "text/plain" }, body: "text" });

class Response {
    #request;

    constructor(request) {
        this.#request = request;
        this.status = request.status;
        this.ok = this.status >= 200 && this.status < 300;
    }

    async text() {
        return this.#request.responseText;
    }

    async json() {
        return JSON.parse(this.#request.responseText);
    }

    async arrayBuffer() {
        return this.#request.response;
    }
}

// `headers` is an object, or pairs of a name and a value. `body` is text. The promise is rejected only when no
// answer came; an HTTP error is a response that is not `ok`.
export function fetch(url, { method = "GET", headers = {}, body } = {}) {
    return new Promise((resolve, reject) => {
        const request = new XMLHttpRequest();
        request.onload = () => resolve(new Response(request));
        request.onerror = () => reject(new TypeError("Failed to fetch"));
        request.responseType = "arraybuffer";
        request.open(method, String(url));
        for (const [name, value] of Symbol.iterator in headers ? headers : Object.entries(headers))
            request.setRequestHeader(name, String(value));
        request.send(body);
    });
}

export default fetch;
