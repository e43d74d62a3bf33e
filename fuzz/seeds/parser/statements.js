import a, {b as c} from 'm'; export default class A extends B { static async *m() {} get x() {} }
async function* f({a = 1}, [b], ...c) { for await (const x of y) yield* `a${x}\u{41}`; }
l: do switch (a) { case 1e5: break l; default: try { /[/]/g } catch (e) {} finally {} } while (a ? b : c)
x = {get a() {}, [k]: 0x1Fn, ...r, m() {}}, (p, q) => new p.q(...q) ** 2 /* c */ // \u0061
