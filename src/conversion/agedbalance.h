#pragma once
// The aged balance of a debtor or creditor record: the seven amounts of
// fields 41 to 47 (current, 30, 60, 90, 120, 150 and 180 days), each read as
// it stands (anything that is not a plain number, blanks around it included,
// is 0), and their total.
#include "run/fieldreader.h"

struct AgedBalance
{
    double amounts[7] = {};
    double total = 0;

    explicit AgedBalance(const FieldReader &field)
    {
        for (int i = 0; i < 7; ++i) {
            amounts[i] = field.rawNumber(41 + i);
            total += amounts[i];
        }
    }
};
