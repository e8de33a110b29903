/*
 * Adds nothing of its own; the bond sell does everything.
 */
#include "BondWithDrawTransactFrm.h"

#include "VtCalcEdit.h"
#include "VtOjectCombo.h"

TBondWithDrawTransactForm::TBondWithDrawTransactForm(QWidget *parent) : TBondSellTransactForm(parent) {}
