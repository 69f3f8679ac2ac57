#pragma once
// The import of tables of an outside database reached through an ODBC connection text: each table of the
// list becomes a table of its own on the server, filled as the DBF import fills one, then the script runs.
#include "client/reports/ImportForm.h"

#include <QSqlDatabase>

namespace ormel::client::reports {

// The connection text as it may be kept: without its password.
QString ConnectionTextWithoutPassword(const QString& AText);
// A list line's table name: its last part, after the schema ("dbo.\"Платежи.2020\"" gives Платежи_2020).
QString ImportExBaseName(const QString& ALine);
// The default names of the lines' tables, each its own: a name an earlier line already has keeps its
// schema ("a.t", "b.t" give t, b_t), and one still taken a number.
QStringList ImportExTableNames(const QStringList& ALines);

class TImportExFrm : public TImportFrm {
public:
    explicit TImportExFrm(QWidget* AParent = nullptr);
    ~TImportExFrm() override;
    bool Init();

    void CStringBtnClick();
    void ConnectBtnClick();
    void LoadFileBtnClick();
    void SaveFileBtnClick();
    bool LoadListFrom(const QString& AFile);
    bool SaveListTo(const QString& AFile);
    // Every line's entry made anew: its table name by the rule, its state 0.
    void RebuildEntries();
    void lstOfFilesKeyDown(int AKey) override;
    std::unique_ptr<TImportSource> OpenSource(int ALine) override;

    QLineEdit* cStringEdit = nullptr;
    QPushButton *CStringBtn = nullptr, *ConnectBtn = nullptr, *LoadFileBtn = nullptr, *SaveFileBtn = nullptr;

protected:
    void ApplyEnabling() override;

private:
    QString FConnectionName;
};

} // namespace ormel::client::reports
