// Fills in a form, and handles the document's events.
//
//     zodar run examples/order.js examples/OrderForm.uf

function Workbook_Open()
{
    OrderForm.Sizes.AddItem(["small", "medium", "large"]);
}

function Main()
{
    OrderForm.Customer.Text = "Ada";
    OrderForm.Sizes.Selected(1, true);
    OrderForm.Controls("Quantity").Value = 3;
    OrderForm.Express.Value = true;
    OrderForm.Show();

    const delivery = OrderForm.Express.Value ? OrderForm.Express : OrderForm.Standard;
    return `${OrderForm.Caption}: ${OrderForm.Quantity.Value} ${OrderForm.Sizes.Text} `
        + `for ${OrderForm.Customer.Text}, ${delivery.Caption}`;
}

function Workbook_BeforeClose(Cancel)
{
    OrderForm.Close();
}
