#pragma once
// The modal panel that shows a register's own SQL text read-only, with SQL highlighting: the
// administration windows show it for a system query ("SQL-запрос реестра").
#include <QDialog>

class QPlainTextEdit;

namespace ormel::client::refbooks {

class TEtalonSQLFrm : public QDialog {
public:
    explicit TEtalonSQLFrm(QWidget* AParent = nullptr);
    QPlainTextEdit* EtalonSQLEdit = nullptr;

    // The text of system query ACode under ACaptionPrefix + " [" + the query's caption + "]"; raises for
    // a code that is not registered.
    void ShowSysQuery(int ACode, const QString& ACaptionPrefix);
};

} // namespace ormel::client::refbooks
