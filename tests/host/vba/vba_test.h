/*
 * Lets a test list expressions that must each evaluate to kFailed, naming any that does not.
 */
#pragma once

#include "../host_test.h"

class VbaTest : public HostTest
{
protected:
    void expectFailures(std::initializer_list<QString> expressions)
    {
        for (const QString& code : expressions)
            EXPECT_EQ(evaluate(code), kFailed) << code;
    }
};
