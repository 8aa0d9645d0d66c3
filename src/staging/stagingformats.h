#pragma once
// The export formats of the staging loaders: the columns of each staging
// table that the fields of an export line go into, field i into column i.

extern const char *const kIQInvoicesColumns;
extern const char *const kIQInvItemsColumns;
extern const char *const kIQSalesColumns;
extern const char *const kIQStocTranColumns;
extern const char *const kIQDebtTranColumns;
extern const char *const kIQCredTranColumns;
extern const char *const kIQTenderDetailColumns;
extern const char *const kIQTillHistColumns;
