class A { constructor(x) { this.x = x; } m() { return this; } }
class B extends A { constructor() { super(); } static s() { return new B(); } }
var o = {__proto__: new A(), f: () => o, ...B.s()}, {f: g} = o;
function h(a, b) { let d = new Date(); a = a; h.prototype.p = [];  return h; }
o.m().x = h(1, "a".trim()).prototype.p.map(g).
