/*
 * Builds the two dialog designs as plain values, new at each call. Each button lists a name, the
 * vendor it stands for and a picture path, which is empty for a text button.
 */
#include "VtSyncDesigns.h"

TSyncPlugInDesign VtSyncoraDesign()
{
    TSyncPlugInDesign design;
    // Equals the vendor text of the first button.
    design.DefaultVendor = QStringLiteral("随手记");
    design.Buttons = {
        {QStringLiteral("btnfeidee"), QStringLiteral("随手记"), QString()},
        {QStringLiteral("btnjizhangla"), QStringLiteral("记账啦"), QString()},
        {QStringLiteral("btnnetbig"), QStringLiteral("网大账本"), QString()},
    };
    design.PanelWidth = 161;
    design.ClientSize = QSize(711, 520);
    return design;
}

TSyncPlugInDesign VtQuilmorDesign()
{
    TSyncPlugInDesign design;
    design.DefaultVendor = QStringLiteral("中国农业银行");
    // Syncora's design leaves this field unset, and there an unknown service opens no form.
    design.FallbackVendor = QStringLiteral("中国农业银行");
    // The pictures are Quilmor's own resources.
    design.Buttons = {
        {QStringLiteral("btnabc"), QStringLiteral("中国农业银行"), QStringLiteral(":/quilmor/abc.svg")},
        {QStringLiteral("btnicbc"), QStringLiteral("中国工商银行"), QStringLiteral(":/quilmor/icbc.svg")},
        {QStringLiteral("btnccb"), QStringLiteral("中国建设银行"), QStringLiteral(":/quilmor/ccb.svg")},
        {QStringLiteral("btnboc"), QStringLiteral("中国银行"), QStringLiteral(":/quilmor/boc.svg")},
        {QStringLiteral("btnbankcomm"), QStringLiteral("交通银行"), QStringLiteral(":/quilmor/bankcomm.svg")},
    };
    design.PanelWidth = 177;
    // Takes the place of a ClientSize, which stays at its default here.
    design.Maximised = true;
    return design;
}
