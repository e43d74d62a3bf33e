// The constants of the presentation application's own objects. The host that comes with Zodar has none.
