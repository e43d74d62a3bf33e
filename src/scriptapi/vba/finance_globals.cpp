#include "scriptapi/vba/globals.h"

#include "script/variant_array.h"
#include "scriptapi/core/argument_check.h"
#include "scriptapi/vba/finance.h"

#include <cmath>

namespace VbaGlobal {
namespace {

double number(JSApiCall* call, int index, double fallback = 0)
{
    JSApiArguments& arguments = call->arguments;
    return index < arguments.count && !IsOmitted(arguments[index]) ? arguments[index].ToDouble() : fallback;
}

std::vector<double> cashFlow(JSApiCall* call, int index)
{
    std::vector<KJSVariant> elements;
    SafeArrayToVariants(call->arguments[index], elements);
    std::vector<double> values(elements.size());
    std::ranges::transform(elements, values.begin(), &KJSVariant::ToDouble);
    return values;
}

// An infinity or NaN is no amount either: it fails as a problem without a solution does.
HRESULT answer(JSApiCall* call, VbaFinance::Amount amount)
{
    constexpr int kDigits = 15;

    if (!amount || !std::isfinite(*amount))
        return E_FAIL;
    call->result.SetDouble(VbaFinance::RoundToDigits(*amount, kDigits));
    return S_OK;
}

// For a routine that takes the call's numbers in order, with 0 for those that are left out.
template <class Result, class... Numbers>
HRESULT compute(JSApiCall* call, Result (*routine)(Numbers...))
{
    return [&]<std::size_t... index>(std::index_sequence<index...>)
    {
        return answer(call, routine(number(call, index)...));
    }
    (std::index_sequence_for<Numbers...>());
}

} // namespace

HRESULT DDB(JSApiCall* call)
{
    constexpr double kDoubleDeclining = 2;
    return answer(call, VbaFinance::DDB(number(call, 0), number(call, 1), number(call, 2), number(call, 3),
                                        number(call, 4, kDoubleDeclining)));
}

HRESULT FV(JSApiCall* call)
{
    return compute(call, VbaFinance::FV);
}

HRESULT IPmt(JSApiCall* call)
{
    return compute(call, VbaFinance::IPmt);
}

HRESULT IRR(JSApiCall* call)
{
    return answer(call, VbaFinance::IRR(cashFlow(call, 0), number(call, 1)));
}

HRESULT MIRR(JSApiCall* call)
{
    return answer(call, VbaFinance::MIRR(cashFlow(call, 0), number(call, 1), number(call, 2)));
}

HRESULT NPer(JSApiCall* call)
{
    return compute(call, VbaFinance::NPer);
}

HRESULT NPV(JSApiCall* call)
{
    return answer(call, VbaFinance::Npv(cashFlow(call, 1), number(call, 0)));
}

HRESULT Pmt(JSApiCall* call)
{
    return compute(call, VbaFinance::Pmt);
}

HRESULT PPmt(JSApiCall* call)
{
    return compute(call, VbaFinance::PPmt);
}

HRESULT PV(JSApiCall* call)
{
    return compute(call, VbaFinance::PV);
}

HRESULT Rate(JSApiCall* call)
{
    return answer(call, VbaFinance::Rate(number(call, 0), number(call, 1), number(call, 2), number(call, 3),
                                         number(call, 4), number(call, 5, VbaFinance::kUsualRate)));
}

HRESULT SLN(JSApiCall* call)
{
    return compute(call, VbaFinance::SLN);
}

HRESULT SYD(JSApiCall* call)
{
    return compute(call, VbaFinance::SYD);
}

} // namespace VbaGlobal
