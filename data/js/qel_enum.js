// The constants of the word processor's own objects. The host that comes with Zodar has none.
