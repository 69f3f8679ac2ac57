// The demo's number templates number the demo's objects and contracts: the category's letter and the
// next number of its counter, the contract's number with the year of its signing.
#include "FixtureSuite.h"

#include <gtest/gtest.h>

using namespace ormel::test;

namespace {

class DemoNumbering : public FixtureSuite {
protected:
    static void SetUpTestSuite() { Open("select 1"); } // the demo rows alone
};

TEST_F(DemoNumbering, TheDemoTemplatesNumberObjectsAndContracts)
{
    Check({
        // premises 121 of register 2 (category 1, counter at 3); land plot 200 (category 2, counter at 1)
        {"select concat_ws('|', v_resultnumber, v_resultsimplenumber, v_resultcode, v_errorstr) "
         "from GetReestrCategoryNumber(121, 0, 1, null, null, null, null, null, null)",
            "Н-0000004|4|0|"},
        {"select concat_ws('|', v_resultnumber, v_resultsimplenumber, v_resultcode, v_errorstr) "
         "from GetReestrCategoryNumber(200, 0, 1, null, null, null, null, null, null)",
            "З-0000002|2|0|"},
        // lease 2, signed in 2023, the first number of the leases' counter
        {"select concat_ws('|', v_resultnumber, v_resultsimplenumber, v_resultcode, v_errorstr) "
         "from GetDogTypeCategoryNumber(2, 1, null, null, null, null, null, null)",
            "001-А/2023|1|0|"},
    });
}

} // namespace
