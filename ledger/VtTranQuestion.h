// What a screen asks before it deletes a stored record.
#pragma once

#include <QString>

class TTransact;

// The question asked before a stored record is deleted, naming it by its
// date, type and category, amount and account ("确实要删除这笔记录吗？"
// and a line each), so a user who picked the wrong row sees it before
// answering. The bare question when the record is not stored.
QString VtTranDeleteQuestion(const TTransact &transact);
