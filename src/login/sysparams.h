#pragma once
// System parameters: the values declared per company, branch, user group and
// module, loaded at login into an in-memory table and read by scope key and
// number. Declarations and defaults come from the common database, the
// company's own values from the company database.
#include <QList>
#include <QString>
#include <QStringList>

// One declared or loaded parameter. ModCode is the scope key: "CO",
// "BRANCH", "USER" or a module code such as "STK".
struct ParamRow
{
    QString ModCode;
    int ParamNo = 0;
    QString ParamName;
    QString ParamValue;
};

// Rows in the order they were loaded.
inline QList<ParamRow> grdParams;

// The company and branch the last load was called for.
inline QString par_CO, par_Branch;

// Creates the empty in-memory parameter, access and VAT tables.
void sfslv_InitSystem();

// Fills grdParams and grdVATRate for a company and branch: declarations,
// company, branch, user-group and module values, then the VAT rates. A step
// whose query fails reports it and the following steps still run.
void par_LoadParameters(const QString &xCO, const QString &xBranch);

// The steps, in the order par_LoadParameters runs them.
void par_Load_ParamControl();
void par_LoadParam_CO();
void par_LoadParam_Branch();
void par_LoadParam_UserGroup();
void par_LoadParam_Module(const QString &xModCode, const QString &xBranch);
void par_LoadVATRates();

// The modules whose values are loaded, in load order.
const QStringList &par_ModuleOrder();

// Merges a value into grdParams under a scope key: the first row with that
// key and number takes the value (its declared name stays); without one a
// row is appended.
void par_MergeParam(const QString &xKey, int xParamNo, const QString &xParamName, const QString &xParamValue);

// The value of parameter xParamNo in scope xParamCode (upper-cased); the last
// matching row wins; empty when there is none.
QString sfslv_GetParam(const QString &xParamCode, int xParamNo);

// A whole number held as text; xDefault when the text is blank or is not a
// whole number ("2.5", "two").
int sfslv_WholeNumber(const QString &xText, int xDefault);
// A parameter read as a whole number, with the same rule.
int sfslv_GetParamInt(const QString &xParamCode, int xParamNo, int xDefault);
