#pragma once
// The correction and the refusal of a payment document: the dialogs take the new budget code, sum,
// dates, OKTMO and payee (or the refusal's date and sum) with the document basis, and the server's
// stored functions write the correction or refusal rows; a refused call keeps the dialog open with
// the server's text.
#include "client/forms/DialogDecl.h"
#include "client/services/money/PlatRec.h"
#include "core/DateTime.h"

#include <QString>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ormel::db {
class TDataSet;
}

namespace ormel::client::payments {

// The document basis both dialogs ask for.
struct TDocBasis {
    int Docs_ID = 0;
    QString Docs_NDoc, Docs_DDoc;
    QString Text() const;
};

class TppCorrectFrm : public forms::TDialogForm {
public:
    explicit TppCorrectFrm(QWidget* AParent = nullptr);
    static const forms::TDialogDecl& Declaration();
    void init(db::TDataSet* ACDS, services::TPlatRec* APlatChoice);
    // The checks and the server call of "Выполнить"; empty when the correction was made.
    QString Execute();

    db::TDataSet* CDS = nullptr;
    services::TPlatRec* PlatChoice = nullptr;
    TDocBasis Doc;
    QLineEdit *KBKEdit = nullptr, *SummaEdit = nullptr, *OKTMODBLEdit = nullptr, *INNEdit = nullptr, *KPPEdit = nullptr,
              *DocEdit = nullptr;
    QDateEdit *DatePostEdit = nullptr, *DatEdit = nullptr;
    QPushButton *KBKBtn = nullptr, *DocBtn = nullptr, *DocClearBtn = nullptr;
    QLabel* InfoLabel = nullptr;

protected:
    bool OkBtnClick() override;
};

class TppCancelFrm : public forms::TDialogForm {
public:
    explicit TppCancelFrm(QWidget* AParent = nullptr);
    static const forms::TDialogDecl& Declaration();
    void Init(db::TDataSet* ACDS);
    QString Execute();

    db::TDataSet* CDS = nullptr;
    TDocBasis Doc;
    QDateEdit* DateEdit = nullptr;
    QLineEdit *SummaEdit = nullptr, *DocEdit = nullptr;
    QPushButton* DocBtn = nullptr;
    QLabel* InfoLabel = nullptr;

protected:
    bool OkBtnClick() override;
};

// Sets the program's correction and refusal dialogs into the service layer, unless set before.
void InstallCorrectionDialogs();

} // namespace ormel::client::payments
