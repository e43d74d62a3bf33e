// The constants of the spreadsheet application's own objects. The host that comes with Zodar has none.
