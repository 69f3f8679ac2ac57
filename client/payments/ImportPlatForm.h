#pragma once
// The import of payment files: the window that collects a run's scheme, files, receipt date and note,
// and the run that reads each file by the scheme on the workstation, asks for each file's totals and
// saves the operation, the documents and the raw files in one server call (the server refuses a file
// imported before and runs the register's post-import step in the same transaction).
#include "client/forms/DialogDecl.h"
#include "client/payments/ImportPlatParser.h"
#include "client/payments/SpreadsheetCells.h"

#include <QString>
#include <QStringList>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace ormel::db {
class TDataSet;
}

namespace ormel::client::payments {

// A scheme as the run reads it, elements in the order of their column.
struct TImportSchemeRow {
    int ID = 0;
    QString Name, Type, Separator, Data, DataFormat, WithoutStr, DelSubStr, FileMask;
    int Up = 0, Down = 0;
    Variant SpPlatState_ID;
    struct TElement {
        int Num = 0, Poz = 0, Length = 0, PozLen = 0;
        QString Name;
    };
    std::vector<TElement> Elements;
    bool IsED108() const { return Type.trimmed().toUpper() == QLatin1String("ED108"); }
    bool HasElement(const QString& AName) const;
    // The file mask the scheme accepts: its own, else by the file kind.
    QString Mask() const;
};

// The schemes of the database, ordered by name.
std::vector<TImportSchemeRow> ReadImportSchemes();
// Whether the file's short name matches a mask of "*" and "?" (letter case ignored).
bool FileMatchesMask(const QString& AFileName, const QString& AMask);
// The receipt date a file name begins with (yyyymmdd); raises with the cause when it does not.
QDate DateFromFileName(const QString& AFileName);

class TImportPlatFrm : public forms::TDialogForm {
public:
    explicit TImportPlatFrm(QWidget* AParent = nullptr);
    ~TImportPlatFrm() override;
    static const forms::TDialogDecl& Declaration();
    // The run dialog's contract: AReestr the payment register, AOperID the initial scheme, ADataSet
    // the journal dataset the documents go into.
    bool Init(QString ACaption, int AReestr, int ASubjID, int AObjID, int AOperID, int AState, int AArReestr, bool AFlag,
        QString AArName, QString AINN, QString ASubjName, db::TDataSet* ADataSet);
    Variant WindowValue(const QString& AName) const;

    // What the file dialog gives: full paths of the chosen files.
    void SetFiles(const QStringList& AFiles);
    void ChooseScheme(int AID);
    // The run of " Пуск": the new operation's ID, or 0 after a refusal or a stop (shown).
    int RunImport();

    int UNPReestr = 0, PlatOper_ID = 0, DateImpType = 0;
    db::TDataSet* ppJournalCDS = nullptr;
    std::vector<TImportSchemeRow> Schemes;
    QStringList Files;
    QLineEdit *UserNameEdit = nullptr, *FileNameEdit = nullptr;
    QComboBox* SchemeCombo = nullptr;
    QPushButton *FileBtn = nullptr, *ClearDateBtn = nullptr, *TodayBtn = nullptr;
    QDateEdit* DateEdit = nullptr;
    QLabel *DateSourceLabel = nullptr, *DateHintLabel = nullptr;
    QPlainTextEdit* PrimEdit = nullptr;
    QCheckBox *ProtocolCB = nullptr, *PlatDogCB = nullptr;

protected:
    bool OkBtnClick() override;
    void closeEvent(QCloseEvent* AEvent) override;

private:
    const TImportSchemeRow* Current() const;
    void SchemeChanged();
    void DateFromName();
    // True when the choice of scheme changed (and with it the date source).
    bool OfferSchemes();
    void FileBtnClick();
    QDate RunDate() const;
    void SetRunDate(const QDate& ADate);
    void SaveSettings();
    bool FSettingsSaved = false, FOffering = false;
};

} // namespace ormel::client::payments
