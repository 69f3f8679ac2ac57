#pragma once
// A table of calls of stored functions that answer a status and a text (the steps of mass operations
// and their kin): each call's answer, then a query of what it left.
#include "FixtureSuite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ormel::test {

struct StepCall {
    std::string Sql; // from ...: the call, its answer selected as "status|text"
    std::string Result;
    std::string AfterSql; // empty: nothing more to look at
    std::string After;
};

class StepCallSuite : public FixtureSuite {
protected:
    // "<status>|<text>" of a call that answers v_spoperstatus_id and v_resstr
    static std::string Step(const std::string& ACall) { return V("select v_spoperstatus_id || '|' || v_resstr from " + ACall); }
    static void RunCalls(const std::vector<StepCall>& ACalls, const std::string& AResultSql = "")
    {
        for (const StepCall& c : ACalls) {
            try {
                EXPECT_EQ(AResultSql.empty() ? Step(c.Sql) : V(AResultSql + c.Sql), c.Result) << c.Sql;
                if (!c.AfterSql.empty()) {
                    EXPECT_EQ(V(c.AfterSql), c.After) << c.Sql;
                }
            } catch (const std::exception& e) {
                ADD_FAILURE() << c.Sql << ": " << e.what();
            }
        }
    }
};

} // namespace ormel::test
