/*
 * Fills a combo box through sld_LoadComboItems; a lookup code without a query leaves the old
 * entries and the visible row limit untouched.
 */
#include "lookups.h"
#include <QComboBox>

void sld_LoadCombo(const QString &xTable, QComboBox *cmbCombo, const QString &xALL, const QString &xParam1,
                   const QString &xParam2, const QString &xParam3)
{
    const bool loaded = sld_LoadComboItems(
        xTable, xALL, xParam1, xParam2, xParam3, [cmbCombo] { cmbCombo->clear(); },
        [cmbCombo](const QString &item) { cmbCombo->addItem(item); });
    if (loaded)
        cmbCombo->setMaxVisibleItems(std::min(cmbCombo->count(), 20));
}
