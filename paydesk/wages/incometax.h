#pragma once

#include <optional>
#include <string>
#include <vector>

// Income tax withheld from wages, from the company's tax brackets (GZ_Grsds).
namespace paydesk::wages {

struct TTaxBracket {
    int jc = 0;                 // level; the brackets are taken in level order
    double xx = 0;              // lower bound, whole yuan
    std::optional<double> sx;   // upper bound, none for the last bracket
    double sl = 0;              // rate in percent
    double kcs = 0;             // quick deduction
    double js = 0;              // deduction base
    double fjf = 0;             // addition to the base for foreign staff
};

struct TBracketRate {
    double rate = 0;  // percent
    double quickDeduction = 0;
};

// The bracket of a taxable amount: the last one from its lower bound up, else the first with
// xx <= amount < sx; rate and deduction 0 when none contains the amount.
TBracketRate FindTaxBracket(const std::vector<TTaxBracket>& brackets, double amount);

// The tax on an employee's total taxable pay by the employee's tax method (null: no record, so
// no deduction): method "0" none; "1" the base js deducted; "2" js + fjf. Kept with four
// decimals, never below 0.
double ComputeEmployeeIncomeTax(const std::vector<TTaxBracket>& brackets, double total,
                                const std::string* jsff);

// The tax rounded half up to `decimals`: the whole part of tax × 10^d + 0.5, over 10^d.
double RoundTaxHalfUp(double tax, int decimals);

}  // namespace paydesk::wages
