#pragma once

#include "../host_test.h"

// What a script sees of a failure without a text of its own.
inline const QString kFailed = "error: Error: Function excute faild";

class VbaTest : public HostTest
{
protected:
    struct Case
    {
        QString code;
        QString expected;
    };

    // Evaluates the expressions in order.
    void expectAll(std::initializer_list<Case> cases)
    {
        for (const auto& [code, expected] : cases)
            EXPECT_EQ(evaluate(code), expected) << code;
    }

    void expectFailures(std::initializer_list<QString> expressions)
    {
        for (const QString& code : expressions)
            EXPECT_EQ(evaluate(code), kFailed) << code;
    }
};
