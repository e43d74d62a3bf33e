// The constants of the PDF editor's own objects. The host that comes with Zodar has none.
